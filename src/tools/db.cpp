/* db.cpp - the table layer's engine context and handles: registering, opening, creating and
 * closing tables and index files, and selecting tags by number (see ov_db.h). */
#include <errno.h>
#include <string.h>
#include <strings.h>

#include <memory>
#include <new>
#include <vector>

#include "at_unload.h"
#include "db_layer.h"
#include "ov_mem.h"

using ov::xbase::Index;
using ov::xbase::Table;

/* A registered table or index file. */
struct DbRef {
    Table* table;
    int handle;
};
struct DbTagRef {
    Index* index;
    int table;
    int handle;
};

/* The engine's context, made by the first ov_Db_init; the tables still open are closed
 * when the library goes. */
static std::unique_ptr<ov::xbase::Context> context;
static ov_LnkList* tableRefs;
static ov_LnkList* indexRefs;
/* Why the last table that failed to open failed (ov_Db_openError). */
static ov::os::tstring openError;

enum { kIndexStep = 100 };

int ov_Db_init(void) {
    if (!context) {
        context.reset(new (std::nothrow) ov::xbase::Context());
        if (!context)
            return 0;
        ov_Cb_init(context.get());
    }
    if (!tableRefs)
        tableRefs = ov_LnkList_create(nullptr);
    if (!indexRefs)
        indexRefs = ov_LnkList_create(nullptr);
    return tableRefs && indexRefs;
}

static DbRef* findTable(int handle) {
    for (ov_LnkNode* link = tableRefs ? tableRefs->first : NULL; link; link = link->next) {
        DbRef* ref = static_cast<DbRef*>(link->element);
        if (ref->handle == handle)
            return ref;
    }
    return NULL;
}

static DbTagRef* findIndex(int handle) {
    int base = handle - handle % kIndexStep;
    for (ov_LnkNode* link = indexRefs ? indexRefs->first : NULL; link; link = link->next) {
        DbTagRef* ref = static_cast<DbTagRef*>(link->element);
        if (ref->handle == base)
            return ref;
    }
    return NULL;
}

Table* dbTable(int handle) {
    DbRef* ref = findTable(handle);
    return ref ? ref->table : NULL;
}

static int sameRecord(const void* element, const void* record) {
    return element == record ? 0 : 1;
}

/* Removes a registration from its list and frees it. */
static void unregisterTable(DbRef* ref) {
    if (ov_LnkList_search(tableRefs, ref, sameRecord))
        ov_LnkList_delCurr(tableRefs, ov_DbRefNode_free);
}
static void unregisterIndex(DbTagRef* ref) {
    if (ov_LnkList_search(indexRefs, ref, sameRecord))
        ov_LnkList_delCurr(indexRefs, ov_DbTagRefNode_free);
}

/* Registers table under a new handle (one above the largest): the handle, or -1 when
 * memory runs out (the table is then closed). */
static int registerTable(Table* table) {
    DbRef* ref = static_cast<DbRef*>(ov_Malloc(sizeof(DbRef)));
    if (ref) {
        ref->table = table;
        ref->handle = 0;
        for (ov_LnkNode* link = tableRefs->first; link; link = link->next) {
            int handle = static_cast<DbRef*>(link->element)->handle;
            if (handle >= ref->handle)
                ref->handle = handle + 1;
        }
        if (ov_LnkList_insEnd(tableRefs, ref))
            return ref->handle;
        ov_Free(ref);
    }
    context->close(table);
    return -1;
}

/* A new index registration (100 above the largest handle) for table, without index yet;
 * NULL when memory runs out. */
static DbTagRef* registerIndex(int table) {
    DbTagRef* ref = static_cast<DbTagRef*>(ov_Malloc(sizeof(DbTagRef)));
    if (!ref)
        return NULL;
    ref->index = NULL;
    ref->table = table;
    ref->handle = kIndexStep;
    for (ov_LnkNode* link = indexRefs->first; link; link = link->next) {
        int handle = static_cast<DbTagRef*>(link->element)->handle;
        if (handle >= ref->handle)
            ref->handle = handle + kIndexStep;
    }
    if (ov_LnkList_insEnd(indexRefs, ref))
        return ref;
    ov_Free(ref);
    return NULL;
}

/* ---- tables ---- */

/* The field descriptions of list, ended by an empty entry; NULL when memory runs out. */
static ov_DbFieldInfo* fieldInfoOf(ov_DbFldList* list, int* count) {
    *count = ov_DbFldList_length(list);
    ov_DbFieldInfo* info = static_cast<ov_DbFieldInfo*>(
        ov_Calloc(static_cast<size_t>(*count) + 1, sizeof(ov_DbFieldInfo)));
    int i = 0;
    for (ov_LnkNode* link = list->first; info && link; link = link->next, i++) {
        const ov_DbFldNode* node = static_cast<const ov_DbFldNode*>(link->element);
        std::string name = dbLowBytes(node ? node->name : NULL);
        info[i].name = static_cast<char*>(ov_Malloc(name.size() + 1));
        if (!info[i].name) {
            ov_Db_freeFldInfo(info, i);
            return NULL;
        }
        memcpy(info[i].name, name.c_str(), name.size() + 1);
        info[i].type = node ? static_cast<char>(node->type & 0xFF) : 0;
        info[i].width = node ? node->width : 0;
        info[i].decimals = node ? node->decimals : 0;
    }
    return info;
}

int ov_Db_createDb(const TCHAR* fileName, ov_DbFldList* list) {
    if (!list || !fileName || !ov_Db_init())
        return -1;
    int count = 0;
    ov_DbFieldInfo* info = fieldInfoOf(list, &count);
    if (!info)
        return -1;
    std::vector<ov::xbase::FieldSpec> specs;
    for (const ov_DbFieldInfo* entry = info; entry->name; entry++)
        specs.push_back({entry->name, entry->type, entry->width, entry->decimals});
    ov_Db_freeFldInfo(info, count);
    Table* table = context->create(dbNativeFile(fileName, _T("dbf")), specs);
    if (!table)
        return -1;
    table->top();
    return registerTable(table);
}

int ov_Db_openDb(const TCHAR* fileName) {
    return ov_Db_openDbEx(fileName, 0);
}

int ov_Db_openDbEx(const TCHAR* fileName, int readOnly) {
    if (!fileName || !ov_Db_init())
        return -1;
    std::string path = dbNativeFile(fileName, _T("dbf"));
    errno = 0;
    Table* table = context->open(path, readOnly == 1);
    /* A table that may be read but not written is read. */
    if (!table && readOnly != 1 && (errno == EROFS || errno == EACCES))
        table = context->open(path, true);
    if (!table) {
        openError = ov::os::fromDisk(context->errorText().empty() ? path + ": cannot be opened"
                                                                  : context->errorText());
        return -1;
    }
    table->top();
    return registerTable(table);
}

const TCHAR* ov_Db_openError(void) {
    return openError.c_str();
}

int ov_Db_closeDb(int table) {
    DbRef* ref = findTable(table);
    if (!ref)
        return 1;
    for (ov_LnkNode* link = indexRefs->first; link;) {
        DbTagRef* index = static_cast<DbTagRef*>(link->element);
        link = link->next;
        if (index->table == table)
            unregisterIndex(index);
    }
    int status = context->close(ref->table);
    unregisterTable(ref);
    return status;
}

/* ---- index files ---- */

int ov_Db_createNdx(int table, const TCHAR* indexFile, const TCHAR* tagExpressions, int unique,
                    int spare) {
    Table* engineTable = dbTable(table);
    if (!engineTable)
        return -1;
    DbTagRef* ref = registerIndex(table);
    if (!ref)
        return -1;
    ref->index = ov_Cb_i4create(engineTable, indexFile, tagExpressions, spare, unique);
    if (!ref->index) {
        unregisterIndex(ref);
        return -1;
    }
    return ref->handle;
}

int ov_Db_openNdx(int table, const TCHAR* indexFile) {
    Table* engineTable = dbTable(table);
    if (!engineTable || !indexFile)
        return -1;
    DbTagRef* ref = registerIndex(table);
    if (!ref)
        return -1;
    ref->index = engineTable->openIndex(dbNativeFile(indexFile, _T("cdx")));
    if (!ref->index) {
        unregisterIndex(ref);
        return -1;
    }
    return ref->handle;
}

int ov_Db_closeNdx(int index) {
    DbTagRef* ref = findIndex(index);
    if (!ref)
        return 1;
    int status = ref->index->table().closeIndex(ref->index);
    unregisterIndex(ref);
    return status;
}

int ov_Db_closeAll(void) {
    int status = 1;
    bool opened = context && (tableRefs || indexRefs);
    /* The registrations go with their lists; the next create or open makes new ones. */
    ov_LnkList_destroy(tableRefs, ov_DbRefNode_free);
    ov_LnkList_destroy(indexRefs, ov_DbTagRefNode_free);
    tableRefs = indexRefs = NULL;
    if (opened)
        status = context->closeAll();
    return status;
}

/* What is still open goes with the library: when the process ends or the last module that
 * loaded the library releases it. */
static const AtUnload closeTables([] { ov_Db_closeAll(); });

int ov_Db_rendx(void) {
    return -1;
}

/* ---- tags by number ---- */

/* The tag named name in the index file registered under handle, when that file is open on
 * table; NULL otherwise. */
static ov::xbase::Tag* tagOfIndex(Table* table, int handle, const char* name) {
    DbTagRef* ref = handle >= kIndexStep ? findIndex(handle) : NULL;
    if (!ref || !ref->index || &ref->index->table() != table)
        return NULL;
    for (int position = 0; position < ref->index->tagCount(); position++) {
        ov::xbase::Tag* tag = ref->index->tag(position);
        if (strcasecmp(tag->name().c_str(), name) == 0)
            return tag;
    }
    return NULL;
}

void dbSelectTag(Table* table, int tag) {
    ov::xbase::Tag* selected = NULL;
    if (tag >= 0) {
        char name[16];
        snprintf(name, sizeof name, "TAG%03d", tag % 100);
        /* Every index file this layer makes names its tags TAG000, TAG001, ...: an index
         * handle plus a position looks in that file first, not in the first file opened. */
        selected = tagOfIndex(table, tag, name);
        if (!selected)
            selected = table->tag(name);
        if (!selected) {
            snprintf(name, sizeof name, "TAG%03d", tag);
            selected = table->tag(name);
        }
        if (!selected) {
            snprintf(name, sizeof name, "TAG%04d", tag % 100);
            selected = table->tag(name);
        }
    }
    table->selectTag(selected);
}
