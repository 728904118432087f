/* db_li.cpp - the Lisp forms of the table layer (see ov_db_li.h). */
#include <algorithm>
#include <vector>

#include "db_lisp.h"
#include "ed_api.h"
#include "lisp_args.h"
#include "ov_db.h"
#include "ov_db_li.h"
#include "ov_rb.h"
#include "tool_answers.h"

namespace {

using ovcad::kAnswered;
using ovcad::LispArgs;
using ovcad::Text;

/* The handles the forms use when none is given. */
int currentTable = -1;
// Both handles start at -1 and persist between calls. Create and open forms reset them, and
// explicit handles replace them.
int currentIndex = -1;

/* A leading short is the table handle and becomes the current one. */
int takeTable(LispArgs& args) {
    // A leading short both picks the table and becomes the default for later forms. Without one,
    // the last table used is taken again.
    int handle;
    if (args.matchShort(handle))
        currentTable = handle;
    return currentTable;
}

/* A short, else the fallback. */
int shortOr(LispArgs& args, int fallback) {
    // Unlike takeTable, this never changes the remembered handles.
    int value;
    return args.matchShort(value) ? value : fallback;
}

int answerCode(int code) {
    // Answers the integer result code itself as the Lisp value.
    acedRetInt(code);
    return kAnswered;
}

/* The field list the arguments from the cursor give, owned by the holder. */
struct Fields {
    // Built from the argument at the cursor, which the cursor does not step past. The holder
    // destroys the list, and copying is deleted so it is destroyed only once.
    explicit Fields(const LispArgs& args) : list(ov_DbFldList_fromLisp(args.peek())) {}
    ~Fields() { ov_DbFldList_destroy(list); }
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;
    // True when there is no field-list argument or when it yields no fields.
    bool empty() const { return ov_DbFldList_length(list) == 0; }
    ov_DbFldList* list;
};

/* ([table]) -> the code of op on the table. */
int answerTableOp(int (*op)(int)) {
    LispArgs args;
    return answerCode(op(takeTable(args)));
}

/* ([table [index]]) -> the code of the move. */
int answerMove(int (*move)(int, int)) {
    LispArgs args;
    int table = takeTable(args);
    // An explicit index applies to this call only. currentIndex is read but not updated.
    return answerCode(move(table, shortOr(args, currentIndex)));
}

/* Reads the field descriptions of ov_Db_createDb from the cursor into list. */
void readDescriptions(LispArgs& args, ov_DbFldList* list) {
    const resbuf* at = args.peek();
    // Accepts the descriptions both as separate lists and wrapped in one outer list. Seeing two
    // list starts in a row steps inside the wrapper.
    if (at && at->restype == RTLB && at->rbnext && at->rbnext->restype == RTLB)
        at = at->rbnext; // the descriptions as one list
    // Width and decimals persist across descriptions. In ("A" "C" 10) followed by ("B" "C"), B
    // finds no short, so it keeps width 10.
    unsigned int width = 0, decimals = 0;
    for (; at; at = at->rbnext) {
        // Every node of the flat chain is visited. Each list start opens one description, and all
        // other nodes are skipped.
        if (at->restype != RTLB)
            continue;
        LispArgs description(at->rbnext);
        Text name, type;
        // A description needs a name and a non-empty type. Only the type's first character is
        // stored, and negative numbers become 0.
        if (description.matchText(name) && description.matchText(type) && !type.empty()) {
            int number;
            if (description.matchShort(number))
                width = static_cast<unsigned int>(std::max(number, 0));
            if (description.matchShort(number))
                decimals = static_cast<unsigned int>(std::max(number, 0));
            ov_DbFldList_insEnd(list, ovcad::upperText(name).c_str(), nullptr, width, decimals,
                                type[0]);
        }
    }
}

/* ([table] [fields]) -> the current record, typed or as text. */
int answerRecord(int asText) {
    LispArgs args;
    int table = takeTable(args);
    // Without a field list, fields is whatever ov_DbFldList_fromLisp answers for no argument. The
    // read may return that same list, so it is destroyed only once.
    ov_DbFldList* fields = ov_DbFldList_fromLisp(args.peek());
    ov_DbFldList* record = ov_Db_readRec(table, fields);
    ov_DbFldList_toLisp(record, asText);
    if (record != fields)
        ov_DbFldList_destroy(record);
    ov_DbFldList_destroy(fields);
    return kAnswered;
}

} // namespace

int ov_Db_createDb_li(void) {
    LispArgs args;
    Text file;
    // Reset first, so a missing file name, a failed list or no usable descriptions all answer -1.
    currentTable = -1;
    ov_DbFldList* list = ov_DbFldList_create(nullptr);
    if (args.matchText(file) && list) {
        readDescriptions(args, list);
        if (ov_DbFldList_length(list) > 0)
            currentTable = ov_Db_createDb(ovcad::lowerText(file).c_str(), list);
    }
    ov_DbFldList_destroy(list);
    return answerCode(currentTable);
}

int ov_Db_openDb_li(void) {
    LispArgs args;
    Text file;
    // Failure, including a missing name, leaves the current table at -1, so later forms without a
    // handle use -1.
    currentTable = args.matchText(file) ? ov_Db_openDb(file.c_str()) : -1;
    // A table that cannot be opened says why, once, beside its -1.
    if (currentTable == -1 && !file.empty())
        acutPrintf(_T("\nThe table %s cannot be opened: %s.\n"), file.c_str(), ov_Db_openError());
    return answerCode(currentTable);
}

int ov_Db_createNdx_li(void) {
    LispArgs args;
    int table = takeTable(args);
    Text file, expression;
    // Reset first so that missing texts answer -1 and leave no earlier index current.
    currentIndex = -1;
    if (args.matchText(file) && args.matchText(expression)) {
        // Two optional flags follow the expression. Each defaults to 0 when absent.
        int unique = args.takeFlag() ? 1 : 0;
        int spare = args.takeFlag() ? 1 : 0;
        currentIndex = ov_Db_createNdx(table, ovcad::lowerText(file).c_str(),
                                       ovcad::upperText(expression).c_str(), unique, spare);
    }
    return answerCode(currentIndex);
}

int ov_Db_openNdx_li(void) {
    LispArgs args;
    int table = takeTable(args);
    Text file;
    currentIndex = args.matchText(file) ? ov_Db_openNdx(table, file.c_str()) : -1;
    return answerCode(currentIndex);
}

int ov_Db_appRec_li(void) {
    LispArgs args;
    int table = takeTable(args);
    Fields fields(args);
    // With no field list, a plain append is done through ov_Db_appRec.
    if (fields.empty())
        return answerCode(ov_Db_appRec(table));
    /* A blank record from the end of the file, added only when every field takes its value:
     * an append that fails leaves no row. */
    ov_Db_botRec(table, -1);
    // Moving to the last record and then one past it positions the table at the end before the
    // append starts.
    ov_Db_nextRec(table, -1);
    int code = ov_Db_appendStart(table);
    // A non-zero code from the append start is answered as it is, and the fields are not written.
    return answerCode(code == 0 ? ov_Db_modRec(table, fields.list) : code);
}

int ov_Db_modRec_li(void) {
    LispArgs args;
    int table = takeTable(args);
    Fields fields(args);
    // An empty or missing field list answers 1 without touching the table.
    return answerCode(fields.empty() ? 1 : ov_Db_modRec(table, fields.list));
}

int ov_Db_delRec_li(void) {
    return answerTableOp(ov_Db_delRec);
}

int ov_Db_undelRec_li(void) {
    return answerTableOp(ov_Db_undelRec);
}

int ov_Db_packDb_li(void) {
    return answerTableOp(ov_Db_packDb);
}

int ov_Db_eof_li(void) {
    return answerTableOp(ov_Db_eof);
}

int ov_Db_deleted_li(void) {
    return answerTableOp(ov_Db_deleted);
}

int ov_Db_closeDb_li(void) {
    return answerTableOp(ov_Db_closeDb);
}

int ov_Db_topRec_li(void) {
    return answerMove(ov_Db_topRec);
}

int ov_Db_botRec_li(void) {
    return answerMove(ov_Db_botRec);
}

int ov_Db_nextRec_li(void) {
    return answerMove(ov_Db_nextRec);
}

int ov_Db_prevRec_li(void) {
    return answerMove(ov_Db_prevRec);
}

int ov_Db_seekStr_li(void) {
    LispArgs args;
    Text key;
    // The key comes first. Table and index are optional shorts after it and never change the
    // remembered handles.
    if (!args.matchText(key))
        return answerCode(-1);
    int table = shortOr(args, currentTable);
    return answerCode(ov_Db_seekStr(key.c_str(), table, shortOr(args, currentIndex)));
}

int ov_Db_seekDouble_li(void) {
    LispArgs args;
    double key;
    if (!args.matchNumber(key))
        return answerCode(-1);
    int table = shortOr(args, currentTable);
    return answerCode(ov_Db_seekDouble(key, table, shortOr(args, currentIndex)));
}

int ov_Db_padVal_li(void) {
    LispArgs args;
    int table = takeTable(args);
    Text value, field;
    if (!args.matchText(value) || !args.matchText(field))
        return ovcad::answerText(_T(""));
    field = ovcad::upperText(field);
    // The field's width decides the room the padded value needs.
    ov_DbFldList* probe = ov_DbFldList_create(field.c_str(), _T(""), nullptr);
    unsigned int width = 0;
    if (ov_Db_readRec(table, probe) && ov_DbFldList_start(probe))
        width = ov_DbFldList_getCurrWidth(probe);
    ov_DbFldList_destroy(probe);
    // Zeroed room for the longer of the value and the field. For value "AB" and width 6, that is 7
    // characters, which the pad fills in place.
    std::vector<TCHAR> padded(std::max<size_t>(value.size(), width) + 1, 0);
    std::copy(value.begin(), value.end(), padded.begin());
    ov_Db_padVal(padded.data(), table, field.c_str());
    return ovcad::answerText(padded.data());
}

int ov_Db_closeNdx_li(void) {
    LispArgs args;
    int handle;
    // A given handle becomes the current index. Without one, the remembered index is closed.
    if (args.matchShort(handle))
        currentIndex = handle;
    return answerCode(ov_Db_closeNdx(currentIndex));
}

int ov_Db_closeAll_li(void) {
    return answerCode(ov_Db_closeAll());
}

int ov_Db_readRec_li(void) {
    return answerRecord(0);
}

int ov_Db_readRecStr_li(void) {
    return answerRecord(1);
}

int ov_Db_struct_li(void) {
    LispArgs args;
    return ovcad::answerDbStructure(ov_Db_struct(takeTable(args)));
}

int ov_Db_getRecordCount_li(void) {
    LispArgs args;
    // The count is answered as a real, not as an integer.
    acedRetReal(static_cast<double>(ov_Db_getRecordCount(takeTable(args))));
    return kAnswered;
}

int ov_DbFldList_fromTemplate_li(void) {
    LispArgs args;
    Text file;
    // Without a template file name, the structure form is answered for a null list.
    return ovcad::answerDbStructure(args.matchText(file) ? ov_DbFldList_fromTemplate(file.c_str())
                                                         : nullptr);
}

int ov_Db_readTable_li(void) {
    LispArgs args;
    int table = takeTable(args);
    Fields fields(args);
    ov_DbCursor* cursor = ov_Db_readTable(table, nullptr, fields.list);
    ov_DbCursor_toLisp(cursor, 0, RTDOTE);
    ov_DbCursor_destroy(cursor);
    return kAnswered;
}

int ov_Db_query_li(void) {
    LispArgs args;
    int table = takeTable(args);
    Text query;
    // A query that is not a text answers nil. The field list after it is optional.
    if (!args.matchText(query))
        return ovcad::answerNil();
    Fields fields(args);
    ov_DbCursor* cursor = ov_Db_query(table, query.c_str(), nullptr, fields.list);
    ov_DbCursor_toLisp(cursor, 0, RTDOTE);
    ov_DbCursor_destroy(cursor);
    return kAnswered;
}
