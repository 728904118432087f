/* fld_node.h - what the field-list sources share inside the tools library: making, filling
 * and releasing field nodes. Not exported. */
#pragma once

#include "ov_fld.h"

/* A new node named name (copied and upper-cased) with type letter type and no value; NULL
 * when memory runs out. */
ov_FldNode* fldNodeMake(const TCHAR* name, TCHAR type);

/* Releases what the node's value owns: a C or H text, a V or S list. The value is then
 * meaningless until stored again. */
void fldNodeReleaseValue(ov_FldNode* node);

/* The element destructor of field lists: the node's value, its name and the node. */
void fldNodeDestroy(void* node);

/* Appends node to list (not NULL). 1; -4 for a NULL node (a maker that ran out of memory)
 * or when the list node cannot be made: the field node is then destroyed, except for a
 * nested list it holds (that stays the caller's). */
int fldAppend(ov_FldList* list, ov_FldNode* node);

/* A text read as a decimal integer as the C runtime reads it (leading blanks and a sign
 * allowed, reading stops at the first other character), held to the i32 range. The text
 * must not be NULL. */
int fldTextToInt(const TCHAR* text);
