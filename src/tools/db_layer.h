/* db_layer.h - what the sources of the table layer share inside the tools library: the
 * engine context and the table registrations, tag selection by number, and the text
 * conversions at the engine's boundary. Not exported. */
#pragma once

#include <stddef.h>

#include <string>

#include "os_text.h"
#include "ov_db.h"
#include "xbase.h"

/* The engine table registered under handle; NULL when none is. */
ov::xbase::Table* dbTable(int handle);

/* Selects tag number tag on table (see ov_db.h): record order when no tag answers to it. */
void dbSelectTag(ov::xbase::Table* table, int tag);

/* A text as the table holds it, in the code page its code-page mark names (1252 for a mark
 * of none or one the engine does not know): '?' for a character the code page cannot hold
 * (the 8-bit build's text is read as the system's UTF-8 first). NULL gives "". */
std::string dbToTable(const ov::xbase::Table& table, const TCHAR* text);
/* The first length characters of text in the same way. */
std::string dbToTable(const ov::xbase::Table& table, const TCHAR* text, size_t length);
/* Bytes of the table as text of the build's width; the way back of dbToTable. */
ov::os::tstring dbFromTable(const ov::xbase::Table& table, const char* bytes, size_t length);
/* A name or expression of the xBase language: the low byte of each character. */
std::string dbLowBytes(const TCHAR* text);
/* The native path of the Windows file name, with "." and extension added when the last
 * element has no extension. */
std::string dbNativeFile(const TCHAR* fileName, const TCHAR* extension);
