/* db_read.cpp - the table layer's records as database field lists: writing a list into the
 * current record, reading the current record, the whole table and the records a query
 * matches into cursors (see ov_db.h). */
#include "db_layer.h"
#include "ov_mem.h"
#include "ov_str.h"

using ov::xbase::Field;
using ov::xbase::Table;

/* ---- writing ---- */

/* True when text (after blanks) starts as a number: a sign, a digit or a decimal point. */
static bool looksNumeric(const TCHAR* text) {
    while (*text == _T(' '))
        text++;
    return (*text >= _T('0') && *text <= _T('9')) || *text == _T('-') || *text == _T('+') ||
           *text == _T('.');
}

int ov_Db_updFld(Table* table, ov_DbFldNode* node) {
    if (!table || !node || !node->value)
        return 1;
    Field* field = table->field(dbLowBytes(node->name).c_str());
    if (!field)
        return 1;
    std::string bytes = dbToTable(*table, node->value);
    int status;
    if (node->type == _T('N') || node->type == _T('F'))
        status = field->assignDouble(ov_c4atod(bytes.c_str(), static_cast<int>(bytes.size())));
    else if (node->type == _T('L') && looksNumeric(node->value))
        status = field->assignInt(ov_c4atoi(bytes.c_str(), static_cast<int>(bytes.size())));
    else
        status = field->assign(bytes.data(), bytes.size());
    return status == ov::xbase::kOk ? 0 : 1;
}

int ov_Db_modRec(int table, ov_DbFldList* list) {
    Table* t = dbTable(table);
    if (!t)
        return 1;
    if (!list)
        return 0;
    int result = 0;
    for (ov_LnkNode* link = list->first; link; link = link->next)
        if (ov_Db_updFld(t, static_cast<ov_DbFldNode*>(link->element)) != 0)
            result = 1;
    if (!t->appendPending())
        return t->write() == ov::xbase::kOk ? result : 1;
    /* A record being appended is added only when every field took its value: a failed
     * append leaves no row. */
    if (result == 0 && t->append() != ov::xbase::kOk)
        result = 1;
    t->cancelAppend();
    return result;
}

/* ---- reading ---- */

/* How a field appears in a database field list, whose types are those of the older xBase
 * forms: the Visual FoxPro types as the nearest of them, with the width of their text. */
struct NodeShape {
    TCHAR type;
    unsigned width;
    unsigned decimals;
};

enum {
    kIntegerTextWidth = 11,  /* -2147483648 */
    kCurrencyTextWidth = 21, /* -922337203685477.5808 */
    kCurrencyDecimals = 4,
    kDoubleTextWidth = 24,   /* -1.7976931348623157e+308 */
    kDateTimeTextWidth = 18, /* YYYYMMDDhhmmss.fff */
    kMemoWidth = 4
};

static NodeShape shapeOf(const Field* field) {
    switch (field->type()) {
    case 'I':
        return {_T('N'), kIntegerTextWidth, 0};
    case 'Y':
        return {_T('N'), kCurrencyTextWidth, kCurrencyDecimals};
    case 'B':
        if (field->width() == 8)
            return {_T('F'), kDoubleTextWidth, field->decimals()};
        return {_T('M'), kMemoWidth, 0};
    case 'T':
        return {_T('C'), kDateTimeTextWidth, 0};
    case 'V':
    case 'Q':
        return {_T('C'), field->width(), 0};
    case 'G':
        return {_T('M'), kMemoWidth, 0};
    default:
        return {static_cast<TCHAR>(field->type()), field->width(), field->decimals()};
    }
}

/* Gives node the field's shape and value: its text, or no value for a null. False when
 * the value cannot be read (a memo) or memory for it ran out. */
static bool readInto(ov_DbFldNode* node, const Field* field) {
    NodeShape shape = shapeOf(field);
    node->type = shape.type;
    node->width = shape.width;
    node->decimals = shape.decimals;
    if (field->isNull()) {
        ov_DbFldNode_setValue(node, NULL);
        return true;
    }
    std::string_view bytes;
    if (field->readText(&bytes) != ov::xbase::kOk)
        return false;
    return ov_DbFldNode_setValue(
               node, dbFromTable(field->table(), bytes.data(), bytes.size()).c_str()) == 1;
}

ov_DbFldNode* ov_DbFldNode_fromFld(Field* field) {
    if (!field)
        return NULL;
    ov::os::tstring name = dbFromTable(field->table(), field->name(), strlen(field->name()));
    ov_DbFldNode* node = ov_DbFldNode_new(name.c_str(), NULL, 0, 0, _T('C'));
    if (node && !readInto(node, field)) {
        ov_DbFldNode_destroy(node);
        return NULL;
    }
    return node;
}

/* Appends a node per field of table to list: false when a value cannot be read or memory
 * runs out. */
static bool appendFields(Table* table, ov_DbFldList* list) {
    for (int position = 1; position <= table->fieldCount(); position++) {
        ov_DbFldNode* node = ov_DbFldNode_fromFld(table->field(position));
        if (!node || !ov_LnkList_insEnd(list, node)) {
            ov_DbFldNode_destroy(node);
            return false;
        }
    }
    return true;
}

ov_DbFldList* ov_Db_readCurrRec(Table* table, ov_DbFldList* list) {
    if (!table)
        return NULL;
    if (ov_DbFldList_length(list) > 0) {
        for (ov_LnkNode* link = list->first; link; link = link->next) {
            ov_DbFldNode* node = static_cast<ov_DbFldNode*>(link->element);
            if (!node)
                continue;
            Field* field = table->field(dbLowBytes(node->name).c_str());
            if (field) {
                if (!readInto(node, field))
                    return NULL;
            } else {
                node->width = 1;
                node->decimals = 0;
                node->type = _T('C');
                ov_DbFldNode_setValue(node, _T(""));
            }
        }
        return list;
    }
    ov_DbFldList* made = list ? list : ov_LnkList_create(nullptr);
    if (made && appendFields(table, made))
        return made;
    if (made != list)
        ov_DbFldList_destroy(made);
    return NULL;
}

ov_DbFldList* ov_Db_readRec(int table, ov_DbFldList* list) {
    Table* t = dbTable(table);
    return t ? ov_Db_readCurrRec(t, list) : NULL;
}

ov_DbFldList* ov_Db_struct(int table) {
    Table* t = dbTable(table);
    if (!t)
        return NULL;
    ov_DbFldList* list = ov_LnkList_create(nullptr);
    if (list && !appendFields(t, list)) {
        ov_DbFldList_destroy(list);
        return NULL;
    }
    return list;
}

/* Reads the current record into a copy of rowTemplate (a new list for NULL) and appends it
 * to *cursor, made at the first row. False when it cannot be read or memory runs out. */
static bool appendRow(Table* table, ov_DbCursor** cursor, const TCHAR* tableName,
                      ov_DbFldList* rowTemplate) {
    if (!*cursor && !(*cursor = ov_DbCursor_create()))
        return false;
    ov_DbFldList* row = rowTemplate ? ov_DbFldList_copy(rowTemplate) : ov_LnkList_create(nullptr);
    if (row && ov_Db_readCurrRec(table, row) && ov_DbCursor_insEnd(*cursor, tableName, row))
        return true;
    ov_DbFldList_destroy(row);
    return false;
}

/* The rows gathered, or NULL (the cursor destroyed) when a row could not be read. */
static ov_DbCursor* finish(ov_DbCursor* cursor, bool complete) {
    if (complete)
        return cursor;
    ov_DbCursor_destroy(cursor);
    return NULL;
}

ov_DbCursor* ov_Db_readTable(int table, const TCHAR* tableName, ov_DbFldList* rowTemplate) {
    Table* t = dbTable(table);
    if (!t)
        return NULL;
    ov_DbCursor* cursor = NULL;
    bool complete = true;
    for (int status = t->top(); status == ov::xbase::kOk && !t->eof(); status = t->skip(1))
        if (!(complete = appendRow(t, &cursor, tableName, rowTemplate)))
            break;
    return finish(cursor, complete);
}

ov_DbCursor* ov_Db_query(int table, const TCHAR* expression, const TCHAR* tableName,
                         ov_DbFldList* rowTemplate) {
    Table* t = dbTable(table);
    if (!t)
        return NULL;
    ov::xbase::Relation relation(*t);
    if (relation.setQuery(dbToTable(*t, expression)) != ov::xbase::kOk)
        return NULL;
    /* The shared lock only lets the walk keep the records it read; while another opening
     * writes the table, the walk reads each record as the record readers do. */
    relation.lock();
    ov_DbCursor* cursor = NULL;
    bool complete = true;
    for (int status = relation.top(); status == ov::xbase::kOk; status = relation.skip())
        if (!(complete = appendRow(t, &cursor, tableName, rowTemplate)))
            break;
    relation.unlock();
    return finish(cursor, complete);
}

/* ---- quoting ---- */

TCHAR* ov_Db_quoteStr(const TCHAR* value) {
    ov::os::tstring text = value ? value : _T("");
    ov::os::tstring expression;
    size_t start = 0;
    do {
        /* The longest run from start without one of the two quotes, between the other. */
        size_t single = text.find(_T('\''), start);
        size_t dbl = text.find(_T('"'), start);
        TCHAR quote = single >= dbl ? _T('\'') : _T('"');
        size_t end = single >= dbl ? single : dbl;
        if (end == ov::os::tstring::npos)
            end = text.size();
        if (!expression.empty())
            expression += _T('+');
        expression += quote;
        expression += text.substr(start, end - start);
        expression += quote;
        start = end;
    } while (start < text.size());
    return ov_Str_dup(expression.c_str());
}
