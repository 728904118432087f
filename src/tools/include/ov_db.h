/* ov_db.h - the table layer: xBase tables (.dbf, with .fpt memo files) and their compound
 * index files (.cdx) behind small integer handles.
 *
 * The layer owns the one engine context of the process, made by the first create or open
 * and kept until the process ends. Open tables get the handles 0, 1, 2, ... (one above the
 * largest handle in use, so a freed highest handle is given again); open index files get
 * 100, 200, ... (100 above the largest in use), and an index handle is looked up by the
 * multiple of 100 at or below it (150 names the index 100).
 *
 * Tag numbers: the tags this layer creates are named "TAG%03d" of their position (0, 1, ...)
 * in the list of expressions. An operation given tag number n selects, on its table: for n
 * below 0, record order; else the tag "TAG%03d" of n mod 100, else "TAG%03d" of n, else
 * "TAG%04d" of n mod 100, else record order. So an index handle plus a position selects a
 * tag of that index (101 is "TAG001").
 *
 * Text: tables hold 8-bit text in the Windows code page their code-page mark names (437, 850,
 * 866, 1251 ...; 1252 for a table marked with none), and tables this layer creates are marked
 * 1252. Values, seek keys and query expressions go in through the table's code page and come
 * out through the same code page, so every text the code page can hold comes back as it
 * went in; a character it cannot hold is stored as '?'. Field names, tag names and tag
 * expressions are ASCII in xBase. File names are Windows paths, found without regard to
 * case; ".dbf" and ".cdx" are added to names without an extension.
 *
 * Results: operations on a table handle return the engine's status (0 success, small
 * positive values for where a move or seek ended, negative values for failures; see the
 * engine's status list) and 1 for a handle that is not registered, unless noted. The engine
 * shows no message of its own. Host main thread only: the context, the registrations and
 * the static buffers are process-wide and unguarded. */
#pragma once

#include "ov_dbfld.h"
#include "ov_strlist.h"
#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
namespace ov::xbase {
class Context;
class Table;
class Field;
class Index;
class Tag;
} // namespace ov::xbase
typedef ov::xbase::Context ov_CbContext;
typedef ov::xbase::Table ov_CbTable;
typedef ov::xbase::Field ov_CbField;
typedef ov::xbase::Index ov_CbIndex;
typedef ov::xbase::Tag ov_CbTag;
#else
typedef struct ov_CbContext ov_CbContext;
typedef struct ov_CbTable ov_CbTable;
typedef struct ov_CbField ov_CbField;
typedef struct ov_CbIndex ov_CbIndex;
typedef struct ov_CbTag ov_CbTag;
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A field description for creating a table; arrays of them end with an entry whose name is
 * NULL. Texts are 8-bit and owned by the array (ov_Malloc). */
typedef struct ov_DbFieldInfo {
    char* name;
    char type;
    unsigned int width;
    unsigned int decimals;
} ov_DbFieldInfo;

/* A tag description for creating an index file; arrays of them end with an entry whose
 * name is NULL. Texts are 8-bit and owned by the array (ov_Malloc); filter may be NULL. */
typedef struct ov_CbTagInfo {
    char* name;
    char* expression;
    char* filter;
    int unique;
    int descending;
} ov_CbTagInfo;

/* ---- the engine context ---- */

/* Makes the engine context (ov_Cb_init) and the registrations when they do not exist yet:
 * 1, or 0 when memory runs out. The create and open operations call it. */
OV_TLS_API int ov_Db_init(void);
/* Sets up an engine context for this layer: the engine's own error reports off (every
 * failure comes back only as a status), a create replaces an existing file of the same name,
 * new tables are marked as code page 1252. Index files are never opened with their table.
 * 0, or a failure status for NULL. */
OV_TLS_API int ov_Cb_init(ov_CbContext* context);

/* ---- opening and closing ---- */

/* Creates the table with one field per node of list, in order (name, type letter, width,
 * decimals), without index, and registers it. The table handle; -1 for a NULL list, a name
 * or field the engine refuses, or when memory runs out. */
OV_TLS_API int ov_Db_createDb(const TCHAR* fileName, ov_DbFldList* list);
/* ov_Db_openDbEx(fileName, 0). */
OV_TLS_API int ov_Db_openDb(const TCHAR* fileName);
/* Opens the table (for reading only when readOnly is 1, else for reading and writing) on its
 * first record, without its index files, and registers it. A table whose files may be read
 * but not written (a read-only file system or file) opens for reading only: its writes then
 * answer the engine's read-only status. The table handle, or -1. */
OV_TLS_API int ov_Db_openDbEx(const TCHAR* fileName, int readOnly);
/* Why the last table ov_Db_openDbEx could not open failed: the engine's reason with the file
 * ("cannot open the file (<path>)", a damaged header); "" before any such failure. */
OV_TLS_API const TCHAR* ov_Db_openError(void);
/* Creates the index file indexFile for the table with one tag per expression of
 * tagExpressions (separated by commas or blanks, so an expression holds neither), named
 * "TAG%03d" of its position, unique when unique is non-zero (ov_Cb_i4create), and registers
 * it. The index handle; -1 for an unregistered table or when the engine refuses. spare is
 * not used. */
OV_TLS_API int ov_Db_createNdx(int table, const TCHAR* indexFile, const TCHAR* tagExpressions,
                               int unique, int spare);
/* Opens an existing index file for the table and registers it: the index handle, or -1. */
OV_TLS_API int ov_Db_openNdx(int table, const TCHAR* indexFile);
/* Closes the table with its index files and removes their registrations: the engine's
 * status, 1 for an unregistered handle. */
OV_TLS_API int ov_Db_closeDb(int table);
/* Closes the index file and removes its registration: the engine's status, 1 for an
 * unregistered handle. */
OV_TLS_API int ov_Db_closeNdx(int index);
/* Closes every table and index file of the context and empties the registrations: the
 * engine's status; 1 when nothing was ever opened. The context stays usable. */
OV_TLS_API int ov_Db_closeAll(void);
/* Does nothing; -1. */
OV_TLS_API int ov_Db_rendx(void);
/* The element destructors of the table and index registrations: ov_Free of the record. */
OV_TLS_API void ov_DbRefNode_free(void* record);
OV_TLS_API void ov_DbTagRefNode_free(void* record);

/* ---- records and navigation ---- */

/* Select tag number tag, then go to the first or last record, or skip one record forward or
 * back. */
OV_TLS_API int ov_Db_topRec(int table, int tag);
OV_TLS_API int ov_Db_botRec(int table, int tag);
OV_TLS_API int ov_Db_nextRec(int table, int tag);
OV_TLS_API int ov_Db_prevRec(int table, int tag);
/* Select tag number tag and seek the key text (or number): 0 on an exact match; otherwise
 * the engine's status (5 on a key that starts with the text, 4 on the next key, 3 at end of
 * file; a failure status without a tag or for a NULL key). */
OV_TLS_API int ov_Db_seekStr(const TCHAR* key, int table, int tag);
OV_TLS_API int ov_Db_seekDouble(double value, int table, int tag);
/* The end-of-file, beginning-of-file and deleted flags (1 or 0); 1 for an unregistered
 * handle. */
OV_TLS_API int ov_Db_eof(int table);
OV_TLS_API int ov_Db_bof(int table);
OV_TLS_API int ov_Db_deleted(int table);
/* The number of records and the current record number (the count + 1 at end of file); 0 for
 * an unregistered handle. */
OV_TLS_API long ov_Db_getRecordCount(int table);
OV_TLS_API long ov_Db_getRecordNo(int table);
/* Appends a blank record, which becomes current, and writes it: the status of the append,
 * or of the writing when the append succeeded. */
OV_TLS_API int ov_Db_appRec(int table);
/* The engine's append start, memo texts taken over from the current record; then fields may
 * be assigned and ov_Db_append adds the record. */
OV_TLS_API int ov_Db_appendStart(int table);
OV_TLS_API int ov_Db_append(int table);
/* Write the current record, or mark it deleted or recall it and write it at once: the
 * engine's status, so that 0 means the file holds the change. A change that cannot be written
 * (-21 on a full disk) is dropped, and later moves answer what happens to them. */
OV_TLS_API int ov_Db_writeRec(int table);
OV_TLS_API int ov_Db_delRec(int table);
OV_TLS_API int ov_Db_undelRec(int table);
/* Removes the deleted records and goes to the first record: the pack's status (3 when no
 * record remains). */
OV_TLS_API int ov_Db_packDb(int table);
/* Writes the record buffer of an engine table to record recordNumber (0: the current
 * record): the engine's status. */
OV_TLS_API int ov_d4write(ov_CbTable* table, long recordNumber);

/* ---- fields of the current record ---- */

/* Assign the named field a text, the first length characters of a text, a number or a whole
 * number: 0 when assigned; 1 when the table or field does not exist; the engine's failure
 * status when it refuses (a NULL text, a read-only table, a number that does not fit). */
OV_TLS_API int ov_Db_assignFldStr(int table, const TCHAR* fieldName, const TCHAR* value);
OV_TLS_API int ov_Db_assignFldStrN(int table, const TCHAR* fieldName, const TCHAR* value,
                                   int length);
OV_TLS_API int ov_Db_assignFldDouble(int table, const TCHAR* fieldName, double value);
OV_TLS_API int ov_Db_assignFldInt(int table, const TCHAR* fieldName, int value);
/* The field's text without trailing white space, at most 511 characters, in a static
 * buffer; empty for an unregistered handle or field. */
OV_TLS_API const TCHAR* ov_Db_getFldStr(int table, const TCHAR* fieldName);
/* The field's value as a number; 0 for an unregistered handle or field. */
OV_TLS_API double ov_Db_getFldDouble(int table, const TCHAR* fieldName);
OV_TLS_API int ov_Db_getFldInt(int table, const TCHAR* fieldName);
/* Empties dst, then copies at most max characters (max at most 512; dst needs max + 1
 * places) of the field's text, blanks included, into dst: their count; 0 for an
 * unregistered handle or field. */
OV_TLS_API int ov_Db_cpyFldN(int table, const TCHAR* fieldName, TCHAR* dst, int max);
/* Pads value in place with blanks to the width of the named field (value needs room for
 * it): 0, or 1 for an unregistered handle or field. */
OV_TLS_API int ov_Db_padVal(TCHAR* value, int table, const TCHAR* fieldName);

/* Assigns a node's value to the engine table's field of the same name: 'N' and 'F' as the
 * number the text reads as (ov_c4atod); 'L' as the whole number of a numeric text
 * (ov_c4atoi), any other logical text as it is ("T", "F", "Y", "N"); other types as text.
 * 0 when assigned; 1 when the field is missing, the node has no value or the engine
 * refuses. */
OV_TLS_API int ov_Db_updFld(ov_CbTable* table, ov_DbFldNode* node);
/* ov_Db_updFld for every node of list, then writes the current record: 0; 1 when a field
 * failed (a NULL node counts as one; the other fields are still assigned) or the record
 * could not be written, and for an unregistered handle. 0, nothing written, for a NULL
 * list. While an append is pending (ov_Db_appendStart), the record is added only when every
 * field took its value; otherwise the append is abandoned and leaves no row (1). */
OV_TLS_API int ov_Db_modRec(int table, ov_DbFldList* list);
/* ov_Db_readCurrRec of the handle's table; NULL for an unregistered handle. */
OV_TLS_API ov_DbFldList* ov_Db_readRec(int table, ov_DbFldList* list);
/* Reads the current record. With a non-empty list, each node takes the width, decimals,
 * type letter and text (without trailing white space) of the table's field of its name, or
 * becomes an empty 'C' value of width 1 and decimals 0 when the table has no such field; the
 * list is returned. With an empty or NULL list, a node per field of the table is appended to
 * the list or to a new one, which is returned. NULL when memory runs out or a memo of the
 * record cannot be read (its memo file is cut short or damaged): no value is answered for
 * a memo that is not there. */
OV_TLS_API ov_DbFldList* ov_Db_readCurrRec(ov_CbTable* table, ov_DbFldList* list);
/* A new list with a node per field of the table, in field order, holding the current
 * record; NULL for an unregistered handle, when memory runs out or a memo cannot be read. */
OV_TLS_API ov_DbFldList* ov_Db_struct(int table);
/* A new node with the field's name, current text, width, decimals and type letter; NULL
 * when memory runs out or the field's memo cannot be read. */
OV_TLS_API ov_DbFldNode* ov_DbFldNode_fromFld(ov_CbField* field);

/* ---- whole tables ---- */

/* Every record from the first, in the order of the selected tag, read (ov_Db_readCurrRec)
 * into a copy of rowTemplate (or a new list for NULL) and appended to a new cursor as a row
 * named tableName. NULL for an unregistered handle, a table without records, when memory
 * runs out or a record cannot be read (a memo among them). */
OV_TLS_API ov_DbCursor* ov_Db_readTable(int table, const TCHAR* tableName,
                                        ov_DbFldList* rowTemplate);
/* The records for which the xBase expression holds, read as ov_Db_readTable reads them.
 * The expression is only evaluated over the records: it cannot change anything or reach a
 * file. A caller that puts a value of its user into an expression passes it through
 * ov_Db_quoteStr. NULL for an unregistered handle, an expression the engine cannot read,
 * when nothing matches, memory runs out or a record cannot be read. */
OV_TLS_API ov_DbCursor* ov_Db_query(int table, const TCHAR* expression, const TCHAR* tableName,
                                    ov_DbFldList* rowTemplate);
/* An xBase text expression whose value is exactly value (NULL counts as empty), whatever
 * quotes it holds: runs of it between quotes that do not occur in them, joined with '+'. A
 * new text the caller frees with ov_Free; NULL when memory runs out. */
OV_TLS_API TCHAR* ov_Db_quoteStr(const TCHAR* value);

/* ---- engine level: engine objects and file names instead of handles ---- */

/* Opens the table tableFile (".dbf" added when it has no extension) in an engine context of
 * its own, creates the index file of the same name without extension (ov_Cb_i4create), and
 * closes both: 1 when the index was created, else 0. */
OV_TLS_API int ov_Cb_createNdx(const TCHAR* tableFile, const TCHAR* tagExpressions, int unique);
/* Creates the index file indexFile of the table with a tag per expression of tagExpressions
 * (ov_Cb_parseTagInfo), named "TAG%03d" of its position, without filter, unique when unique
 * is non-zero, ascending. The index (the table's), or NULL when the engine refuses or memory
 * runs out. spare is not used. */
OV_TLS_API ov_CbIndex* ov_Cb_i4create(ov_CbTable* table, const TCHAR* indexFile,
                                      const TCHAR* tagExpressions, int spare, int unique);
/* The expressions split at commas and blanks, in order, as a new string list; NULL for NULL
 * or when there is none. */
OV_TLS_API ov_StrList* ov_Cb_parseTagInfo(const TCHAR* tagExpressions);
/* Frees the texts of count entries and the array; NULL is ignored. */
OV_TLS_API void ov_Cb_freeTags(ov_CbTagInfo* tagInfo, int count);
/* The table's tag named name without regard to case, over its open index files in the
 * engine's order; NULL when there is none. */
OV_TLS_API ov_CbTag* ov_Cb_findTag(ov_CbTable* table, const TCHAR* name);
/* Frees the names of count entries and the array; NULL is ignored. */
OV_TLS_API void ov_Db_freeFldInfo(ov_DbFieldInfo* fieldInfo, int count);
/* The number at the start of an 8-bit text, looking at no more than length characters (and
 * no more than 49, 127 and 127); 0 for NULL or a text without a number. */
OV_TLS_API double ov_c4atod(const char* text, int length);
OV_TLS_API int ov_c4atoi(const char* text, int length);
OV_TLS_API long ov_c4atol(const char* text, int length);

#ifdef __cplusplus
}
#endif
