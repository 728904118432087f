/* Tests of database field lists, field description files, cursors and the conversions to
 * and from the COM field lists and variables lists of the outside components. */
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include "alloc_fault.h"
#include "cfg_settings.h"
#include "com_text.h"
#include "os_text.h"
#include "ov_dbfld.h"
#include "ov_diag.h"
#include "ov_fld.h"
#include "ov_oxfld.h"
#include "ox_fields.h"

using ov::os::tstring;

namespace {

/* The nodes as NAME:T(width.decimals)=value, "~" for no value. */
tstring describe(ov_DbFldList* list) {
    tstring out;
    // A null list gives an empty string; otherwise the nodes are walked from first through next,
    // each element being a database field node.
    for (ov_LnkNode* link = list ? list->first : NULL; link; link = link->next) {
        const ov_DbFldNode* node = static_cast<const ov_DbFldNode*>(link->element);
        TCHAR text[64];
        // For example a numeric field SIZE of width 8 with 2 decimals gives "SIZE:N(8.2)=", to
        // which the value is then added.
        _sntprintf(text, 64, _T("%s:%c(%u.%u)="), node->name, node->type, node->width,
                   node->decimals);
        // Nodes are separated by one space, with none before the first.
        if (!out.empty())
            out += _T(' ');
        out += text;
        // A null value prints as "~", so the tests can tell a freed value from an empty string,
        // which prints nothing after "=".
        out += node->value ? node->value : _T("~");
    }
    return out;
}

} // namespace

// Numeric values lose blanks on both sides and a lowercase type letter is raised, while character
// values keep leading blanks and lose only trailing blanks and tabs.
TEST(DbFldNode, ValuesAreTrimmedByType) {
    ov_DbFldNode* number = ov_DbFldNode_new(_T("SIZE"), _T("  7.5  "), 8, 2, _T('n'));
    EXPECT_EQ(number->type, _T('N'));
    EXPECT_STREQ(number->value, _T("7.5"));
    ov_DbFldNode* text = ov_DbFldNode_new(_T("NAME"), _T("  ab \t "), 8, 0, _T('C'));
    EXPECT_STREQ(text->value, _T("  ab"));
    // Setting a null value returns 0 and leaves the value null; a string returns 1.
    EXPECT_EQ(ov_DbFldNode_setValue(text, NULL), 0);
    EXPECT_EQ(text->value, nullptr);
    EXPECT_EQ(ov_DbFldNode_setValue(text, _T("x")), 1);
    EXPECT_EQ(ov_DbFldNode_destroy(text), 1);
    /* With the database field lists' bit at level 3 the log shows the destruction. */
    ov_Diag_setOutput(1, NULL);
    // With output set to 1 just above, level 3 and the database field list condition, destroy
    // writes its entry line to stdout.
    ov_Diag_setLevel(3);
    ov_Diag_setCondition(OV_DIAG_DBFLD);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ov_DbFldNode_destroy(number), 1);
    // Stdout is flushed before the capture is read so that buffered log text is part of it.
    fflush(stdout);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Entering ov_DbFldNode_destroy.\n"),
              std::string::npos);
    // Diagnostics are turned off so the following calls and tests are not logged.
    ov_Diag_disable();
    EXPECT_EQ(ov_DbFldNode_destroy(NULL), 0);

    // A 70-character name checks that stored names are cut to 63 characters.
    tstring longName(70, _T('A'));
    ov_DbFldNode* cut = ov_DbFldNode_new(longName.c_str(), NULL, 1, 0, _T('C'));
    EXPECT_EQ(tstring(cut->name), longName.substr(0, 63));
    ov_DbFldNode_destroy(cut);
}

// The two lookups differ: find matches the raised query only against names stored in upper case,
// so it lands on the DIAMETER node, while findFld ignores case and stops at the first node,
// Diameter. Both make the found node current.
TEST(DbFldList, FindComparesUpperCaseNamesAndFindFldIgnoresCase) {
    ov_DbFldList* list = ov_LnkList_create(nullptr);
    ov_DbFldList_insEnd(list, _T("Diameter"), _T("mixed"), 10, 3, _T('N'));
    ov_DbFldList_insEnd(list, _T("DIAMETER"), _T("upper"), 10, 3, _T('N'));
    EXPECT_EQ(ov_DbFldList_find(list, _T("diameter")), 1);
    EXPECT_STREQ(ov_DbFldList_getCurrStr(list), _T("upper"));
    EXPECT_STREQ(ov_DbFldList_findFld(list, _T("diameter"))->value, _T("mixed"));
    EXPECT_STREQ(ov_DbFldList_getCurrStr(list), _T("mixed"));
    // A failed find leaves no current node, so getCurrFld then returns null.
    EXPECT_EQ(ov_DbFldList_find(list, _T("radius")), 0);
    EXPECT_EQ(ov_DbFldList_getCurrFld(list), nullptr);
    EXPECT_EQ(ov_DbFldList_findFld(list, _T("radius")), nullptr);
    EXPECT_EQ(ov_DbFldList_find(NULL, _T("x")), 0);
    // delFld matches like find, so it removes the DIAMETER node; the second call returns 0
    // although Diameter remains.
    EXPECT_EQ(ov_DbFldList_delFld(list, _T("diameter")), 1);
    EXPECT_EQ(describe(list), _T("Diameter:N(10.3)=mixed"));
    EXPECT_EQ(ov_DbFldList_delFld(list, _T("diameter")), 0);
    ov_DbFldList_destroy(list);
}

TEST(DbFldList, CurrentNodeReadersAndWriters) {
    // On an empty list the readers give defaults (type 'C', empty strings, width 0) and the
    // writers return 0.
    ov_DbFldList* empty = ov_LnkList_create(nullptr);
    EXPECT_EQ(ov_DbFldList_getCurrType(empty), _T('C'));
    EXPECT_STREQ(ov_DbFldList_getCurrStr(empty), _T(""));
    EXPECT_STREQ(ov_DbFldList_getCurrName(empty), _T(""));
    EXPECT_EQ(ov_DbFldList_getCurrWidth(empty), 0u);
    EXPECT_EQ(ov_DbFldList_modCurrVal(empty, _T("x")), 0);
    EXPECT_EQ(ov_DbFldList_modCurrWidth(empty, 5), 0u);
    EXPECT_EQ(ov_DbFldList_delCurr(empty), 0);
    ov_DbFldList_destroy(empty);

    // Arguments are name and value pairs ending at a NULL name; names are raised, the type is 'C'
    // and width and decimals are 0. COUNT has a null value and is shown with an empty one.
    ov_DbFldList* list =
        ov_DbFldList_create(_T("name"), _T("p1"), _T("size"), _T("2,5"), _T("count"), NULL, NULL);
    EXPECT_EQ(describe(list), _T("NAME:C(0.0)=p1 SIZE:C(0.0)=2,5 COUNT:C(0.0)="));
    // No node is current after create until start is called.
    EXPECT_EQ(ov_DbFldList_getCurrFld(list), nullptr);
    ov_DbFldList_start(list);
    // modCurrWidth returns the previous width, so the first call gives 0 and the second gives the
    // 6 just set.
    EXPECT_EQ(ov_DbFldList_modCurrWidth(list, 6), 0u);
    EXPECT_EQ(ov_DbFldList_modCurrWidth(list, 6), 6u);
    // modCurrPrec likewise returns the previous decimals, here 0.
    EXPECT_EQ(ov_DbFldList_modCurrPrec(list, 1), 0u);
    EXPECT_EQ(ov_DbFldList_getCurrPrec(list), 1u);
    // The padded string fills the value with spaces up to the width: "p1" plus four spaces makes
    // six.
    EXPECT_STREQ(ov_DbFldList_getCurrStrPadded(list), _T("p1    "));
    EXPECT_STREQ(ov_DbFldList_getCurrName(list), _T("NAME"));
    // Stepping back from the first node fails with 0 and leaves the list at its end, which eol
    // reports.
    EXPECT_EQ(ov_DbFldList_next(list), 1);
    EXPECT_EQ(ov_DbFldList_prev(list), 1);
    EXPECT_EQ(ov_DbFldList_prev(list), 0);
    EXPECT_EQ(ov_DbFldList_eol(list), 1);
    ov_DbFldList_start(list);
    // getNthStr counts from 0 and makes that node current, so getCurrDouble reads "2,5", which
    // gives 2.0.
    EXPECT_STREQ(ov_DbFldList_getNthStr(list, 1), _T("2,5"));
    EXPECT_DOUBLE_EQ(ov_DbFldList_getCurrDouble(list), 2.0);
    // Index 2 is COUNT; the value " 17 " is stored, and getCurrInt on that node gives 17.
    EXPECT_EQ(ov_DbFldList_modNthVal(list, 2, _T(" 17 ")), 1);
    EXPECT_EQ(ov_DbFldList_getCurrInt(list), 17);
    EXPECT_STREQ(ov_DbFldList_getNthStrPadded(list, 0), _T("p1    "));
    // An index beyond the list gives an empty string and makes modNthVal return 0.
    EXPECT_STREQ(ov_DbFldList_getNthStr(list, 9), _T(""));
    EXPECT_EQ(ov_DbFldList_modNthVal(list, 9, _T("x")), 0);
    // modFldVal matches names without regard to case, so "Size" reaches SIZE.
    EXPECT_EQ(ov_DbFldList_modFldVal(list, _T("Size"), _T("3.25")), 1);
    EXPECT_STREQ(ov_DbFldList_getFldVal(list, _T("SIZE")), _T("3.25"));
    EXPECT_STREQ(ov_DbFldList_getFldVal(list, _T("none")), _T(""));
    EXPECT_EQ(ov_DbFldList_modFldVal(list, _T("none"), _T("x")), 0);

    /* Copies are deep; freeing the values keeps the nodes. */
    ov_DbFldList* copy = ov_DbFldList_copy(list);
    // freeValues makes every value null but keeps names, types, widths and decimals.
    ov_DbFldList_freeValues(list);
    EXPECT_EQ(describe(list), _T("NAME:C(6.1)=~ SIZE:C(0.0)=~ COUNT:C(0.0)=~"));
    // The copy, taken before the values were freed, keeps them; " 17 " shows as " 17" since
    // character values lose trailing blanks.
    EXPECT_EQ(describe(copy), _T("NAME:C(6.1)=p1 SIZE:C(0.0)=3.25 COUNT:C(0.0)= 17"));
    EXPECT_EQ(ov_DbFldList_copy(NULL), nullptr);
    // insStart adds the node at the head and returns 1; a null list returns 0.
    EXPECT_EQ(ov_DbFldList_insStart(copy, _T("FIRST"), _T("f"), 1, 0, _T('L')), 1);
    EXPECT_EQ(ov_DbFldList_insStart(NULL, _T("FIRST"), _T("f"), 1, 0, _T('L')), 0);
    EXPECT_EQ(ov_DbFldList_length(copy), 4);
    ov_DbFldList_destroy(copy);
    ov_DbFldList_destroy(list);
    ov_DbFldList_destroy(NULL);
}

// failEachAllocation runs the body again and again, failing one allocation after another; each
// create or copy must give either null or a complete list.
TEST(DbFldList, NothingLeaksWhenMemoryRunsOut) {
    ov_DbFldList* source = ov_DbFldList_create(_T("A"), _T("1"), _T("B"), _T("2"), NULL);
    int failures = alloc_fault::failEachAllocation([&] {
        ov_DbFldList* made = ov_DbFldList_create(_T("A"), _T("1"), _T("B"), _T("2"), NULL);
        EXPECT_TRUE(made == NULL || ov_DbFldList_length(made) == 2);
        ov_DbFldList_destroy(made);
        ov_DbFldList* copy = ov_DbFldList_copy(source);
        EXPECT_TRUE(copy == NULL || describe(copy) == describe(source));
        ov_DbFldList_destroy(copy);
    });
    // At least ten allocations were made to fail across create and copy.
    EXPECT_GE(failures, 10);
    ov_DbFldList_destroy(source);
}

// A description is a name, blanks, a type letter, then three digits of width and three of
// decimals, so "C030000" gives C, 30, 0.
TEST(DbFldList, FieldDescriptions) {
    const struct {
        const TCHAR* line;
        int result;
        const TCHAR* name;
        TCHAR type;
        unsigned width, decimals;
    } cases[] = {
        {_T("NAME C030000"), 1, _T("NAME"), _T('C'), 30, 0},
        {_T("  diameter \t n010003"), 1, _T("DIAMETER"), _T('N'), 10, 3},
        {_T("NAME C30"), 0, _T("NAME"), 0, 0, 0},
        {_T("NAME"), 0, _T("NAME"), 0, 0, 0},
        {_T(""), 0, _T(""), 0, 0, 0},
    };
    // Failing lines still write the name they read, but type, width and decimals keep their prior
    // zeros.
    for (const auto& c : cases) {
        // The name starts as "?" so the empty line's case shows the name is written even on
        // failure.
        TCHAR name[64] = _T("?");
        TCHAR type = 0;
        unsigned width = 0, decimals = 0;
        EXPECT_EQ(ov_DbFldList_parseFldDesc(c.line, name, &type, &width, &decimals), c.result)
            << c.line;
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(decimals, c.decimals);
    }

    // The template has a ';' comment line, a blank line and a bad line, which are skipped, and its
    // last line has no newline yet is still read.
    FILE* file = fopen("fields.txt", "w");
    fputs("; pipe catalogue\nNAME C030000\n\nDIAMETER N010003\nbad line\nOK L001000", file);
    fclose(file);
    ov_DbFldList* list = ov_DbFldList_fromTemplate(_T("fields.txt"));
    EXPECT_EQ(describe(list), _T("NAME:C(30.0)=~ DIAMETER:N(10.3)=~ OK:L(1.0)=~"));
    ov_DbFldList_destroy(list);
    file = fopen("none.txt", "w");
    fputs("nothing here\n", file);
    fclose(file);
    // A file with no valid description gives null, as does a file that cannot be opened.
    EXPECT_EQ(ov_DbFldList_fromTemplate(_T("none.txt")), nullptr);
    EXPECT_EQ(ov_DbFldList_fromTemplate(_T("missing.txt")), nullptr);
}

TEST(DbFldList, PrintList) {
    ov_DbFldList* list = ov_LnkList_create(nullptr);
    ov_DbFldList_insEnd(list, _T("NAME"), _T("p1"), 10, 0, _T('C'));
    ov_DbFldList_insEnd(list, _T("SIZE"), NULL, 8, 2, _T('N'));
    testing::internal::CaptureStdout();
    // Each node prints its name padded to 17 columns, its type letter, a colon and its value, or
    // <NULL> for a null value.
    ov_DbFldList_printList(list);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "NAME             C:p1\nSIZE             N:<NULL>\n");
    ov_DbFldList_destroy(list);
}

TEST(DbCursor, RowsWithTableNames) {
    ov_DbCursor* cursor = ov_DbCursor_create();
    // Each row pairs a table name with a field list; inserts return 1, and a null cursor returns
    // 0, leaving the list with the caller.
    EXPECT_EQ(ov_DbCursor_insEnd(cursor, _T("b"), ov_DbFldList_create(_T("N"), _T("2"), NULL)), 1);
    EXPECT_EQ(ov_DbCursor_insStart(cursor, _T("a"), ov_DbFldList_create(_T("N"), _T("1"), NULL)),
              1);
    EXPECT_EQ(ov_DbCursor_insEnd(cursor, NULL, ov_DbFldList_create(_T("N"), _T("3"), NULL)), 1);
    ov_DbFldList* orphan = ov_DbFldList_create(NULL);
    EXPECT_EQ(ov_DbCursor_insEnd(NULL, _T("x"), orphan), 0);
    ov_DbFldList_destroy(orphan);
    EXPECT_EQ(ov_DbCursor_length(cursor), 3);

    // Nothing is current before start, and no table name has been returned yet.
    EXPECT_EQ(ov_DbCursor_getCurrFldList(cursor), nullptr);
    EXPECT_EQ(ov_DbCursor_getCurrTblName(cursor), nullptr); /* nothing returned yet */
    ov_DbCursor_start(cursor);
    EXPECT_STREQ(ov_DbCursor_getCurrTblName(cursor), _T("a"));
    EXPECT_STREQ(ov_DbFldList_getNthStr(ov_DbCursor_getCurrFldList(cursor), 0), _T("1"));
    ov_DbCursor_next(cursor);
    EXPECT_STREQ(ov_DbCursor_getCurrTblName(cursor), _T("b"));
    EXPECT_EQ(ov_DbCursor_prev(cursor), 1);
    // From row "a" a skip of 3 runs past the end, returning 0 and leaving the cursor at end of
    // list.
    EXPECT_EQ(ov_DbCursor_skip(cursor, 3), 0);
    EXPECT_EQ(ov_DbCursor_eol(cursor), 1);
    // At the end the cursor gives back the last table name it returned.
    EXPECT_STREQ(ov_DbCursor_getCurrTblName(cursor), _T("b")); /* the last name returned */
    EXPECT_STREQ(ov_DbCursor_getNthTblName(cursor, 0), _T("a"));
    // An index beyond the rows also gives the last name returned, now "a", while getNthFldList
    // gives null.
    EXPECT_STREQ(ov_DbCursor_getNthTblName(cursor, 7), _T("a"));
    EXPECT_EQ(ov_DbCursor_getNthFldList(cursor, 7), nullptr);
    EXPECT_STREQ(ov_DbFldList_getNthStr(ov_DbCursor_getNthFldList(cursor, 2), 0), _T("3"));

    /* Copies take the rows with a name and a row. */
    ov_DbCursor* copy = ov_DbCursor_copy(cursor);
    // The copy drops the row with a null name, so 3 rows give 2; an empty cursor copies to null.
    EXPECT_EQ(ov_DbCursor_length(copy), 2);
    ov_DbCursor* none = ov_DbCursor_create();
    EXPECT_EQ(ov_DbCursor_copy(none), nullptr);

    /* Replacing and deleting rows destroys them: the names read last are gone too. */
    ov_DbCursor_getNth(cursor, 1);
    // Replacing row 1 destroys the old row, so the remembered name now points into the new node.
    EXPECT_EQ(ov_DbCursor_modCurr(cursor, _T("c"), ov_DbFldList_create(NULL)), 1);
    EXPECT_EQ(ov_DbCursor_getCurrTblName(cursor), ov_DbCursor_getCurr(cursor)->tableName);
    EXPECT_EQ(ov_DbCursor_delNth(cursor, 0), 1);
    // After a delete the remembered name is cleared, so an out-of-range read gives null.
    EXPECT_EQ(ov_DbCursor_getNthTblName(cursor, 7), nullptr);
    ov_DbCursor_getNth(cursor, 0);
    EXPECT_EQ(ov_DbCursor_delCurr(cursor), 1);
    EXPECT_EQ(ov_DbCursor_length(cursor), 1);
    ov_DbCursor_end(cursor);
    // Reading the name at the end is done without checking it, before the cursor is destroyed.
    ov_DbCursor_getCurrTblName(cursor);
    EXPECT_EQ(ov_DbCursor_destroy(cursor), 1);
    EXPECT_EQ(ov_DbCursor_getCurrTblName(NULL), nullptr);
    EXPECT_EQ(ov_DbCursor_destroy(NULL), 0);
    EXPECT_EQ(ov_DbCursor_delCurr(NULL), 0);
    EXPECT_EQ(ov_DbCursor_modCurr(NULL, _T("c"), NULL), 0);

    // Joining an empty cursor returns 1 and a null one returns 0; the copy's remembered name stays
    // "a".
    EXPECT_EQ(ov_DbCursor_join(copy, none), 1);
    EXPECT_EQ(ov_DbCursor_join(copy, NULL), 0);
    EXPECT_STREQ(ov_DbCursor_getCurrTblName(copy), _T("a"));
    ov_DbCursor_destroy(copy);
}

TEST(DbCursor, NodesOwnTheirRowAndCopyTheirName) {
    // The name is held in a writable buffer so that changing it after create shows the node has
    // its own copy.
    TCHAR name[] = _T("pipes");
    ov_DbFldList* row = ov_DbFldList_create(_T("N"), _T("1"), NULL);
    ov_DbCursorNode* node = ov_DbCursorNode_create(name, row);
    name[0] = _T('x');
    EXPECT_STREQ(node->tableName, _T("pipes"));
    EXPECT_EQ(node->row, row);
    // Destroying the node also destroys its row, which is why the test never destroys row itself.
    EXPECT_EQ(ov_DbCursorNode_destroy(node), 1); /* the row with it */
    node = ov_DbCursorNode_create(NULL, NULL);
    EXPECT_EQ(node->tableName, nullptr);
    EXPECT_EQ(ov_DbCursorNode_destroy(node), 1);
    EXPECT_EQ(ov_DbCursorNode_destroy(NULL), 0);
}

TEST(OXFieldList, RoundTripKeepsEveryAttribute) {
    // The outside classes must be registered for the COM field list to be created; unregistering
    // below makes the conversion fail.
    ov::outside::registerOutsideClasses();
    ov_DbFldList* list = ov_LnkList_create(nullptr);
    ov_DbFldList_insEnd(list, _T("NAME"), _T("P-101"), 30, 0, _T('C'));
    ov_DbFldList_insEnd(list, _T("SIZE"), _T("2.50"), 8, 2, _T('N'));
    ov_DbFldList_insEnd(list, _T("NOTE"), NULL, 10, 0, _T('M'));
    IOXFieldList* ox = NULL;
    ASSERT_EQ(ov_ConvertDBFldListToOXFldList(list, &ox), 1);
    LONG count = 0;
    ox->get_Count(&count);
    EXPECT_EQ(count, 3);
    IOXField* field = NULL;
    // Item 3 reaches the third field, NOTE, whose null value shows as IsNull.
    ASSERT_EQ(ox->Item(integerVariant(3), &field), S_OK);
    VARIANT_BOOL isNull = VARIANT_FALSE;
    field->get_IsNull(&isNull);
    EXPECT_NE(isNull, VARIANT_FALSE);
    field->Release();

    ov_DbFldList* back = NULL;
    ASSERT_EQ(ov_ConvertOXFldListToDBFldList(ox, &back), 1);
    // The round trip keeps name, type, width, decimals and the null value of every field.
    EXPECT_EQ(describe(back), describe(list));
    ov_DbFldList_destroy(back);

    /* A reference held in the out argument is released for the new list. */
    IOXFieldList* held = ox;
    // The extra reference lets the test see, through Release reaching 0, that the conversion
    // released the one held in ox.
    held->AddRef();
    // A null source list still succeeds with a new, empty COM list.
    ASSERT_EQ(ov_ConvertDBFldListToOXFldList(NULL, &ox), 1);
    EXPECT_NE(ox, held);
    EXPECT_EQ(held->Release(), 0u);
    ox->get_Count(&count);
    EXPECT_EQ(count, 0);
    ox->Release();

    EXPECT_EQ(ov_ConvertOXFldListToDBFldList(NULL, &back), 0);
    EXPECT_EQ(back, nullptr);
    // Without the registered class creation fails, the conversion returns 0 and ox stays null;
    // registration is restored for the later tests.
    ov::os::unregisterComClass(CLSID_OXFieldList);
    ox = NULL;
    EXPECT_EQ(ov_ConvertDBFldListToOXFldList(list, &ox), 0);
    EXPECT_EQ(ox, nullptr);
    ov::outside::registerOutsideClasses();
    ov_DbFldList_destroy(list);
}

TEST(VarsList, VariablesBecomeFieldsByTheirType) {
    ov::outside::registerOutsideClasses();
    IVarsList* vars = NULL;
    ASSERT_EQ(
        CoCreateInstance(CLSID_VarsList, NULL, 23, IVarsList::iid, reinterpret_cast<void**>(&vars)),
        S_OK);
    struct Entry {
        const wchar_t* name;
        VARIANT value;
    };
    // Each VARIANT starts cleared with only its type set; payloads are filled in below.
    auto variant = [](VARTYPE type) {
        VARIANT v;
        VariantInit(&v);
        v.vt = type;
        return v;
    };
    // ERROR has a type the conversion does not handle, the last entry has an empty name, and TEXT
    // gets a 310-character string.
    Entry entries[10] = {{L"EMPTY", variant(VT_EMPTY)}, {L"SHORT", variant(VT_I2)},
                         {L"LONG", variant(VT_I4)},     {L"FLOAT", variant(VT_R4)},
                         {L"DOUBLE", variant(VT_R8)},   {L"TEXT", variant(VT_BSTR)},
                         {L"YES", variant(VT_BOOL)},    {L"BYTE", variant(VT_UI1)},
                         {L"ERROR", variant(VT_ERROR)}, {L"", variant(VT_I2)}};
    entries[1].value.iVal = -3;
    entries[2].value.lVal = 70000;
    entries[3].value.fltVal = 1.5f;
    entries[4].value.dblVal = 2.25;
    entries[5].value.bstrVal = SysAllocString(std::wstring(310, L'x').c_str());
    entries[6].value.boolVal = VARIANT_TRUE;
    entries[7].value.bVal = 200;
    for (Entry& entry : entries) {
        VARIANT noKey;
        VariantInit(&noKey);
        ASSERT_EQ(vars->Add(Text(entry.name), entry.value, noKey), S_OK);
        // The local VARIANT is cleared after each Add so the string allocated here is freed.
        VariantClear(&entry.value);
    }

    ov_FldList* fields = NULL;
    testing::internal::CaptureStdout();
    // VT_ERROR, whose type is 10, is reported on stdout and skipped, and the entry with the empty
    // name is absent too, so 8 of 10 become fields.
    ASSERT_EQ(ov_ConvertVarListToFldList(vars, &fields), 1);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nUnhandled Variable Type in COM FldList: 10");
    ASSERT_EQ(ov_FldList_count(fields), 8);
    const struct {
        const TCHAR* name;
        TCHAR type;
        double value;
    } expected[] = {{_T("EMPTY"), 'U', 0},   {_T("SHORT"), 'I', -3},    {_T("LONG"), 'L', 70000},
                    {_T("FLOAT"), 'N', 1.5}, {_T("DOUBLE"), 'N', 2.25}, {_T("TEXT"), 'C', 0},
                    {_T("YES"), 'I', 1},     {_T("BYTE"), 'I', 200}};
    // Types map as EMPTY to 'U', I2, BOOL and UI1 to 'I', I4 to 'L', R4 and R8 to 'N' and BSTR to
    // 'C'; VARIANT_TRUE reads as 1.
    for (const auto& e : expected) {
        ov_FldNode* node = ov_FldList_find(fields, e.name);
        ASSERT_NE(node, nullptr) << e.name;
        EXPECT_EQ(node->type, e.type) << e.name;
        if (e.type == 'I' || e.type == 'L') {
            EXPECT_EQ(node->value.integer, static_cast<int>(e.value)) << e.name;
        } else if (e.type == 'N') {
            EXPECT_DOUBLE_EQ(node->value.real, e.value) << e.name;
        }
    }
    // The 310-character string is cut to 300 characters.
    EXPECT_EQ(_tcslen(ov_FldList_find(fields, _T("TEXT"))->value.text), 300u);
    ov_FldList_destroy(fields);
    EXPECT_EQ(ov_ConvertVarListToFldList(NULL, &fields), 0);
    vars->Release();
}

TEST(VarsList, InsertAtEndKeysByCountAndResetRemovesThem) {
    ov::outside::registerOutsideClasses();
    IVarsList* vars = NULL;
    ASSERT_EQ(
        CoCreateInstance(CLSID_VarsList, NULL, 23, IVarsList::iid, reinterpret_cast<void**>(&vars)),
        S_OK);
    // Each added variable is keyed by the count after adding, so B gets the key "2"; a null name
    // or list returns 0.
    EXPECT_EQ(ov_VarsList_InsertAtEnd(vars, _T("A"), _T("one")), 1);
    EXPECT_EQ(ov_VarsList_InsertAtEnd(vars, _T("B"), _T("two")), 1);
    EXPECT_EQ(ov_VarsList_InsertAtEnd(vars, NULL, _T("x")), 0);
    EXPECT_EQ(ov_VarsList_InsertAtEnd(NULL, _T("C"), _T("x")), 0);
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    key.bstrVal = SysAllocString(L"2");
    IVar* item = NULL;
    ASSERT_EQ(vars->Item(key, &item), S_OK);
    Text name;
    item->get_Name(name.out());
    EXPECT_EQ(name.str(), L"B");
    item->Release();
    VariantClear(&key);

    ov_FldList* fields = NULL;
    ASSERT_EQ(ov_ConvertVarListToFldList(vars, &fields), 1);
    TCHAR text[16];
    // At most 15 characters are copied into the 16-character buffer.
    EXPECT_EQ(ov_FldList_getChar(fields, _T("B"), text, 15), 1);
    EXPECT_STREQ(text, _T("two"));
    ov_FldList_destroy(fields);

    // Reset removes every variable, so the count is 0; a null list returns 0.
    EXPECT_EQ(ov_VarsList_Reset(vars), 1);
    LONG count = -1;
    vars->get_Count(&count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ov_VarsList_Reset(NULL), 0);
    vars->Release();
}
