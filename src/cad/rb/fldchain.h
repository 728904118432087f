/* fldchain.h - what extended data and drawing data share: the brace layout of fields in a
 * chain of extended-data codes (written, read whole, read through a template) and the edits
 * of one field's values that both make before they merge a field back. */
#pragma once

#include "ov_fld.h"
#include "rx_resbuf.h"

namespace ovcad {

/* Code of a field brace and of a field name or character value, in extended-data codes. */
const int kBraceCode = 1002;
const int kTextCode = 1000;

/* The name buffer of the field that item opens (a "{" followed by a text); null when item
 * opens none. */
resbuf* fieldNameAt(resbuf* item);

/* Writes the list's fields behind anchor, in order: a field already there (a "{" followed by
 * its name, without case) keeps its place and gets the new values and a new "}", a new
 * field is appended as "{", name, values, "}". The fields are looked up once, so n fields are
 * written in about n log n steps. 0, with the chain untouched, for a field holding a number
 * that is not finite (NaN or an infinity); 0 for a field the layout cannot hold or a
 * field already there whose name has no closing brace behind it; the chain is then only fit
 * to be released. */
int writeFields(resbuf* anchor, ov_FldList* list);

/* A new list of the fields stored from first on; null when there are none or a buffer cannot
 * be read. */
ov_FldList* readFields(resbuf* first);

/* The template read of the fields stored from first on: each template field found takes the
 * stored values (type included), the others are removed from the template with a trace that
 * names the caller. The template's first field is made current. */
void readTemplate(resbuf* first, ov_FldList* templ, const TCHAR* caller);

/* The pointer to a field node's value in the form ov_FldList_addVal takes. */
const void* nodeValue(const ov_FldNode* node);

/* The field fld of current (a list holding at most that field, taken over; null for none)
 * with one value set (replace) or added. With unique, when an equal value is already there,
 * *present is set and the current list is answered unchanged. A new or changed list the
 * caller owns, or null when memory runs out or the value cannot be stored. */
ov_FldList* fieldWithValue(ov_FldList* current, const TCHAR* fld, int type, const void* value,
                           int replace, int unique, bool* present);

/* The field fld of current (not taken over) without the first value equal to the given one
 * (every equal one with all): a new list holding the field with the remaining values, empty
 * when none remains. *removed tells whether a value was equal. Null when memory runs out. */
ov_FldList* fieldWithoutValue(ov_FldList* current, const TCHAR* fld, int type, const void* value,
                              int all, bool* removed);

} // namespace ovcad
