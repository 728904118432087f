/* cb.cpp - the table layer's operations on engine objects: setting up a context, creating
 * index files from lists of tag expressions, finding tags, freeing description arrays and
 * the engine's number conversions (see ov_db.h). */
#include <string.h>

#include <vector>

#include "db_layer.h"
#include "ov_mem.h"
#include "ov_str.h"

using ov::xbase::Table;

/* Windows code page 1252, the code page of the text this layer writes. */
static const uint8_t kCodePageMark1252 = 0x03;

// Drives an xbase engine for the table layer. ov_Cb_createNdx opens a table in a context set up by
// ov_Cb_init, derives the index name from the table file and passes it to ov_Cb_i4create. That
// function splits the tag expressions, builds heap-owned tag descriptions, copies them into engine
// tag specs and frees them before creating the cdx index. The remaining functions look up tags by
// name, free description arrays and convert number text of a given length.
int ov_Cb_init(ov::xbase::Context* context) {
    if (!context)
        return ov::xbase::kErrArgument;
    ov::xbase::Settings& settings = context->settings();
    settings.reportErrors = false;
    settings.replaceOnCreate = true;
    settings.codePageMark = kCodePageMark1252;
    return ov::xbase::kOk;
}

ov_StrList* ov_Cb_parseTagInfo(const TCHAR* tagExpressions) {
    return ov_StrList_fromDelimitedString(tagExpressions, _T(", "));
}

// The terminator is copied too, so the result is a C string from ov_Malloc. It is NULL when the
// allocation fails.
static char* copyBytes(const std::string& bytes) {
    char* copy = static_cast<char*>(ov_Malloc(bytes.size() + 1));
    if (copy)
        memcpy(copy, bytes.c_str(), bytes.size() + 1);
    return copy;
}

/* The tag descriptions of the expressions, ended by an empty entry; NULL when memory runs
 * out. */
static ov_CbTagInfo* tagInfoOf(ov_StrList* expressions, int unique, int* count) {
    *count = ov_StrList_length(expressions);
    // One extra zeroed entry ends the array, and its NULL name is where ov_Cb_i4create's loop
    // stops. If ov_Calloc fails, info is NULL, the loop never runs and NULL is returned.
    ov_CbTagInfo* info = static_cast<ov_CbTagInfo*>(
        ov_Calloc(static_cast<size_t>(*count) + 1, sizeof(ov_CbTagInfo)));
    int i = 0;
    for (ov_LnkNode* link = expressions->first; info && link; link = link->next, i++) {
        char name[16];
        // Tags are named by position, so the third expression becomes TAG002.
        snprintf(name, sizeof name, "TAG%03d", i);
        info[i].name = copyBytes(name);
        info[i].expression =
            copyBytes(dbLowBytes(static_cast<ov_StrListNode*>(link->element)->text));
        info[i].unique = unique != 0;
        // On a failed copy, entries 0 through i are released, the partly filled one included,
        // before NULL is returned.
        if (!info[i].name || !info[i].expression) {
            ov_Cb_freeTags(info, i + 1);
            return NULL;
        }
    }
    return info;
}

ov::xbase::Index* ov_Cb_i4create(Table* table, const TCHAR* indexFile, const TCHAR* tagExpressions,
                                 int spare, int unique) {
    if (!table || !indexFile)
        return NULL;
    ov_StrList* expressions = ov_Cb_parseTagInfo(tagExpressions);
    if (!expressions)
        return NULL;
    int count = 0;
    ov_CbTagInfo* info = tagInfoOf(expressions, unique, &count);
    ov_StrList_destroy(expressions);
    if (!info)
        return NULL;
    std::vector<ov::xbase::TagSpec> tags;
    // Stops at the empty end entry. Filters are never set by tagInfoOf, so each spec gets an empty
    // filter here.
    for (const ov_CbTagInfo* entry = info; entry->name; entry++)
        tags.push_back({entry->name, entry->expression, entry->filter ? entry->filter : "",
                        entry->unique != 0, entry->descending != 0});
    ov_Cb_freeTags(info, count);
    return table->createIndex(dbNativeFile(indexFile, _T("cdx")), tags);
}

int ov_Cb_createNdx(const TCHAR* tableFile, const TCHAR* tagExpressions, int unique) {
    if (!tableFile)
        return 0;
    ov::xbase::Context context;
    ov_Cb_init(&context);
    Table* table = context.open(dbNativeFile(tableFile, _T("dbf")));
    if (!table)
        return 0;
    /* The index file takes the table's name without its extension. */
    ov::os::tstring indexFile = tableFile;
    // For C:\data\plant.dbf the last separator comes before the dot, so the index name becomes
    // C:\data\plant. In dir.v2\plant the dot comes before the separator, so nothing is cut.
    size_t element = indexFile.find_last_of(_T("\\/:"));
    size_t dot = indexFile.rfind(_T('.'));
    if (dot != ov::os::tstring::npos && (element == ov::os::tstring::npos || dot > element))
        indexFile.erase(dot);
    bool made = ov_Cb_i4create(table, indexFile.c_str(), tagExpressions, 0, unique) != NULL;
    // The table is closed even when the index could not be made. The result is 1 only when the
    // index was made and the close succeeded.
    return (context.close(table) == ov::xbase::kOk && made) ? 1 : 0;
}

void ov_Cb_freeTags(ov_CbTagInfo* tagInfo, int count) {
    if (!tagInfo)
        return;
    // Each of the count entries is freed field by field, filters included, and then the array
    // itself.
    for (int i = 0; i < count; i++) {
        ov_Free(tagInfo[i].name);
        ov_Free(tagInfo[i].expression);
        ov_Free(tagInfo[i].filter);
    }
    ov_Free(tagInfo);
}

ov::xbase::Tag* ov_Cb_findTag(Table* table, const TCHAR* name) {
    if (!table || !name)
        return NULL;
    // Each tag name is converted from the table's encoding and compared ignoring case, so the
    // first tag whose name matches in any case is returned.
    for (ov::xbase::Tag* tag = table->nextTag(NULL); tag; tag = table->nextTag(tag)) {
        ov::os::tstring tagName = dbFromTable(*table, tag->name().data(), tag->name().size());
        if (ov_Str_cmpi(tagName.c_str(), name) == 0)
            return tag;
    }
    return NULL;
}

void ov_Db_freeFldInfo(ov_DbFieldInfo* fieldInfo, int count) {
    if (!fieldInfo)
        return;
    for (int i = 0; i < count; i++)
        ov_Free(fieldInfo[i].name);
    ov_Free(fieldInfo);
}

double ov_c4atod(const char* text, int length) {
    // A length of zero or less gives 0 without calling the engine, and the same holds for the two
    // conversions below.
    return length > 0 ? ov::xbase::textToDouble(text, static_cast<size_t>(length)) : 0.0;
}

int ov_c4atoi(const char* text, int length) {
    return length > 0 ? ov::xbase::textToInt(text, static_cast<size_t>(length)) : 0;
}

long ov_c4atol(const char* text, int length) {
    return length > 0 ? ov::xbase::textToLong(text, static_cast<size_t>(length)) : 0;
}
