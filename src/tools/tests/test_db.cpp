/* Tests of the table layer: table and index handles, tag selection by number, records as
 * database field lists, whole tables and queries into cursors, the code page of field text
 * (judged by python3-dbf), the engine-level operations and the message tables. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "alloc_fault.h"
#include "child_process.h"
#include "os_text.h"
#include "ov_db.h"
#include "ov_env.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ovhost_run.h"
#include "server_fixture.h"
#include "xbase.h"

using ov::os::tstring;

namespace {

/* Runs the peer script with its arguments; its standard output, "exit N" on failure. */
std::string runPeer(const std::vector<std::string>& arguments) {
    // status stays -1 unless scriptOutput sets it; a nonzero status is put in front of the text,
    // so a comparison with the expected output shows the failure.
    int status = -1;
    const std::string output =
        ovtest::scriptOutput("src/tools/tests/peer_db.py", arguments, &status);
    return status == 0 ? output : "exit " + std::to_string(status) + ": " + output;
}

/* The fields of the test tables: NAME C 10, CITY C 20, SIZE N 8.2, COUNT N 5, OK L. */
ov_DbFldList* pipeFields() {
    // CITY is the only field declared with a lower-case type letter; the tests still read it back
    // as text, e.g. "Bern".
    ov_DbFldList* list = ov_LnkList_create(nullptr);
    ov_DbFldList_insEnd(list, _T("NAME"), NULL, 10, 0, _T('C'));
    ov_DbFldList_insEnd(list, _T("CITY"), NULL, 20, 0, _T('c'));
    ov_DbFldList_insEnd(list, _T("SIZE"), NULL, 8, 2, _T('N'));
    ov_DbFldList_insEnd(list, _T("COUNT"), NULL, 5, 0, _T('N'));
    ov_DbFldList_insEnd(list, _T("OK"), NULL, 1, 0, _T('L'));
    return list;
}

/* The rows of a cursor as "NAME=value|..." lines, for comparisons. */
tstring describe(ov_DbCursor* cursor) {
    // Walks the cursor's rows and each row's field list; a field with no value prints "~" and a
    // row with no table name "(null)", e.g. "b: NAME=p1\n".
    tstring out;
    for (ov_LnkNode* link = cursor ? cursor->first : NULL; link; link = link->next) {
        const ov_DbCursorNode* row = static_cast<const ov_DbCursorNode*>(link->element);
        out += row->tableName ? row->tableName : _T("(null)");
        out += _T(":");
        for (ov_LnkNode* field = row->row->first; field; field = field->next) {
            const ov_DbFldNode* node = static_cast<const ov_DbFldNode*>(field->element);
            out += tstring(_T(" ")) + node->name + _T("=") + (node->value ? node->value : _T("~"));
        }
        out += _T("\n");
    }
    return out;
}

} // namespace

// Every test closes all tables and resets the session values before the server fixture tears down,
// so no handle or session value reaches the next test.
class Db : public ServerTest {
protected:
    void TearDown() override {
        ov_Db_closeAll();
        ov_Env_resetSes();
        ServerTest::TearDown();
    }
    /* A new table at path with the pipe fields and the rows (name, city, size). */
    int makeTable(const TCHAR* path, const std::initializer_list<const TCHAR*>& rows) {
        ov_DbFldList* fields = pipeFields();
        int table = ov_Db_createDb(path, fields);
        ov_DbFldList_destroy(fields);
        // rows is flat, three texts per record, so its length must be a multiple of three; each
        // record is appended, filled, then written, and each step must answer 0. The field names
        // match whatever their case, as "name" shows.
        for (auto it = rows.begin(); it != rows.end(); it += 3) {
            EXPECT_EQ(ov_Db_appRec(table), 0);
            EXPECT_EQ(ov_Db_assignFldStr(table, _T("name"), it[0]), 0);
            EXPECT_EQ(ov_Db_assignFldStr(table, _T("CITY"), it[1]), 0);
            EXPECT_EQ(ov_Db_assignFldStr(table, _T("SIZE"), it[2]), 0);
            EXPECT_EQ(ov_Db_writeRec(table), 0);
        }
        return table;
    }
};

TEST_F(Db, TableHandlesAreOneAboveTheLargestInUse) {
    EXPECT_EQ(makeTable(_T("X:\\First"), {}), 0);
    EXPECT_EQ(makeTable(_T("X:\\Second"), {}), 1);
    // First gets 0 and Second 1; Second, reopened after its close while 0 is still open, gets 1
    // again, and First, reopened while only 1 is open, gets 2.
    EXPECT_EQ(ov_Db_closeDb(1), 0);
    EXPECT_EQ(ov_Db_openDb(_T("x:\\SECOND.DBF")), 1); /* found without regard to case */
    EXPECT_EQ(ov_Db_closeDb(0), 0);
    EXPECT_EQ(ov_Db_openDb(_T("X:\\first")), 2);
    EXPECT_EQ(ov_Db_openDb(_T("X:\\missing")), -1);
    EXPECT_EQ(ov_Db_closeDb(0), 1); /* no longer registered */
    // A create with no field list answers -1.
    EXPECT_EQ(ov_Db_createDb(_T("X:\\Third"), NULL), -1);
}

TEST_F(Db, IndexHandlesAreHundredsAndNameTheirRange) {
    int table = makeTable(_T("X:\\Pipes"), {_T("b"), _T("Zurich"), _T("1")});
    // The table's first index file gets 100 and its second 200. The expression on an absent field
    // answers -1 without taking a handle, since the open below still gets 300.
    EXPECT_EQ(ov_Db_createNdx(table, _T("X:\\Pipes"), _T("NAME"), 0, 0), 100);
    EXPECT_EQ(ov_Db_createNdx(table, _T("X:\\Cities"), _T("CITY"), 0, 0), 200);
    EXPECT_EQ(ov_Db_createNdx(table, _T("X:\\Bad"), _T("NOSUCH"), 0, 0), -1);
    EXPECT_EQ(ov_Db_closeNdx(150), 0); /* closes 100 */
    // The range of 100 is already closed, so a second close answers 1.
    EXPECT_EQ(ov_Db_closeNdx(100), 1);
    EXPECT_EQ(ov_Db_openNdx(table, _T("x:\\pipes")), 300); /* 100 above the largest: 200 */
    // Table handle 7 was never opened, so no index is made for it.
    EXPECT_EQ(ov_Db_createNdx(7, _T("X:\\Other"), _T("NAME"), 0, 0), -1);
    EXPECT_EQ(ov_Db_openNdx(table, _T("X:\\Missing")), -1);
    /* Closing the table forgets its index files. */
    EXPECT_EQ(ov_Db_closeDb(table), 0);
    // 200 was dropped together with its table, so closing it answers 1.
    EXPECT_EQ(ov_Db_closeNdx(200), 1);
}

// Handle 5 was never opened: the status calls answer 1 (eof, bof and deleted all report true), the
// record count 0, field text an empty string, and the list and cursor calls null.
TEST_F(Db, UnregisteredHandlesAnswerWithoutTouchingAnything) {
    EXPECT_EQ(ov_Db_topRec(5, -1), 1);
    EXPECT_EQ(ov_Db_seekStr(_T("a"), 5, 0), 1);
    EXPECT_EQ(ov_Db_writeRec(5), 1);
    EXPECT_EQ(ov_Db_eof(5), 1);
    EXPECT_EQ(ov_Db_bof(5), 1);
    EXPECT_EQ(ov_Db_deleted(5), 1);
    EXPECT_EQ(ov_Db_getRecordCount(5), 0);
    EXPECT_EQ(ov_Db_assignFldStr(5, _T("NAME"), _T("x")), 1);
    EXPECT_STREQ(ov_Db_getFldStr(5, _T("NAME")), _T(""));
    EXPECT_EQ(ov_Db_readRec(5, NULL), nullptr);
    EXPECT_EQ(ov_Db_struct(5), nullptr);
    EXPECT_EQ(ov_Db_readTable(5, _T("T"), NULL), nullptr);
    EXPECT_EQ(ov_Db_query(5, _T(".T."), _T("T"), NULL), nullptr);
    EXPECT_EQ(ov_Db_modRec(5, NULL), 1);
    // With no index open anywhere, rendx answers -1.
    EXPECT_EQ(ov_Db_rendx(), -1);
    EXPECT_EQ(ov_Db_init(), 1);
    EXPECT_EQ(ov_Db_init(), 1); /* made once, kept */
}

TEST_F(Db, TagNumbersSelectTagsOfTheirPosition) {
    int table = makeTable(_T("X:\\Pipes"), {_T("b"), _T("Zurich"), _T("1"), _T("a"), _T("bern"),
                                            _T("2"), _T("c"), _T("Aarau"), _T("3")});
    // One index file with two tags, TAG000 on NAME and TAG001 on UPPER(CITY). Handle 100 selects
    // TAG000 and 101 TAG001, while 0 and 1 select them by position alone. The records in order are
    // b/Zurich, a/bern, c/Aarau.
    ASSERT_EQ(ov_Db_createNdx(table, _T("X:\\Pipes"), _T("NAME,UPPER(CITY)"), 0, 0), 100);
    const struct {
        int tag;
        const TCHAR* first;
    } cases[] = {
        {-1, _T("b")},                  /* record order */
        {100, _T("a")},                 /* TAG000: NAME */
        {0, _T("a")},   {101, _T("c")}, /* TAG001: UPPER(CITY), Aarau first */
        {1, _T("c")},   {57, _T("b")},  /* no such tag: record order */
    };
    // topRec answers 0 for every tag number; the first NAME shows which order it used.
    for (const auto& c : cases) {
        EXPECT_EQ(ov_Db_topRec(table, c.tag), 0) << c.tag;
        EXPECT_STREQ(ov_Db_getFldStr(table, _T("NAME")), c.first) << c.tag;
    }
    // In city order the records are c, a, b, so the one after Aarau is a.
    ov_Db_topRec(table, 101);
    EXPECT_EQ(ov_Db_nextRec(table, 101), 0);
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("NAME")), _T("a"));
    EXPECT_EQ(ov_Db_botRec(table, 100), 0);
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("NAME")), _T("c"));
    // In NAME order a, b, c: the step back from c gives b, the next gives a, and one more leaves
    // the table.
    EXPECT_EQ(ov_Db_prevRec(table, 100), 0);
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("NAME")), _T("b"));
    EXPECT_EQ(ov_Db_prevRec(table, 100), 0);
    EXPECT_EQ(ov_Db_bof(table), 0);
    // A step before the first record answers kBof, and the table stays on a, the first record in
    // NAME order.
    EXPECT_EQ(ov_Db_prevRec(table, 100), ov::xbase::kBof);
    EXPECT_EQ(ov_Db_bof(table), 1);
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("NAME")), _T("a"));
    ov_Db_botRec(table, 100);
    // A step past the last record answers kEof.
    EXPECT_EQ(ov_Db_nextRec(table, 100), ov::xbase::kEof);
    EXPECT_EQ(ov_Db_eof(table), 1);

    /* Seeking through a tag: exact, partial, after, and a numeric tag. */
    EXPECT_EQ(ov_Db_seekStr(_T("BERN"), table, 101), 0);
    // BERN equals the upper-cased key of bern exactly, so the seek lands on record a.
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("NAME")), _T("a"));
    // ZU is a prefix of ZURICH, so the answer is kPartial; ZZ sorts after every key, so the answer
    // is kEof; with no tag (-1) a seek answers kErrNoTag.
    EXPECT_EQ(ov_Db_seekStr(_T("ZU"), table, 101), ov::xbase::kPartial);
    EXPECT_EQ(ov_Db_seekStr(_T("ZZ"), table, 101), ov::xbase::kEof);
    EXPECT_EQ(ov_Db_seekStr(_T("a"), table, -1), ov::xbase::kErrNoTag);
    /* A second index file has its own TAG000, which its handle selects. */
    ASSERT_EQ(ov_Db_createNdx(table, _T("X:\\Sizes"), _T("SIZE"), 0, 0), 200);
    // Handle 200 is the TAG000 of the second file, on SIZE; 2.0 finds a, the second record
    // appended, so its record number is 2.
    EXPECT_EQ(ov_Db_seekDouble(2.0, table, 200), 0);
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("NAME")), _T("a"));
    EXPECT_EQ(ov_Db_getRecordNo(table), 2);
}

TEST_F(Db, RecordsGoInAndComeOutAsFieldLists) {
    int table = makeTable(_T("X:\\Pipes"), {_T("p1"), _T("Bern"), _T("2.5")});
    ASSERT_EQ(ov_Db_topRec(table, -1), 0);

    /* A list with a field the table lacks: the others are written, the result is 1. */
    ov_DbFldList* change = ov_DbFldList_create(_T("name"), _T("p2"), _T("nosuch"), _T("x"),
                                               _T("count"), _T(" 42"), NULL);
    // Start and two steps make the third node, count, current, so only count is typed numeric and
    // " 42" goes in as a number.
    ov_DbFldList_start(change);
    ov_DbFldList_next(change);
    ov_DbFldList_next(change);
    ov_DbFldList_getCurrFld(change)->type = _T('N');
    EXPECT_EQ(ov_Db_modRec(table, change), 1);
    ov_DbFldList_destroy(change);
    // A null list answers 0 and changes nothing.
    EXPECT_EQ(ov_Db_modRec(table, NULL), 0);
    EXPECT_EQ(ov_Db_getFldInt(table, _T("COUNT")), 42);
    EXPECT_DOUBLE_EQ(ov_Db_getFldDouble(table, _T("SIZE")), 2.5);

    /* A template whose names do not all exist: the missing one is an empty C of width 1. */
    ov_DbFldList* row =
        ov_DbFldList_create(_T("NAME"), _T("old"), _T("GONE"), _T("old"), _T("SIZE"), NULL, NULL);
    // readRec fills the given template in place and answers it: each value becomes the current
    // record's, and SIZE, given no value, gets the table's text with its 2 decimals.
    EXPECT_EQ(ov_Db_readRec(table, row), row);
    EXPECT_STREQ(ov_DbFldList_getFldVal(row, _T("NAME")), _T("p2"));
    EXPECT_STREQ(ov_DbFldList_getFldVal(row, _T("SIZE")), _T("2.50"));
    ov_DbFldNode* gone = ov_DbFldList_findFld(row, _T("GONE"));
    EXPECT_STREQ(gone->value, _T(""));
    EXPECT_EQ(gone->type, _T('C'));
    EXPECT_EQ(gone->width, 1u);
    // A node the table has takes the table's type, width and decimals: SIZE becomes N 8.2.
    ov_DbFldNode* size = ov_DbFldList_findFld(row, _T("SIZE"));
    EXPECT_EQ(size->type, _T('N'));
    EXPECT_EQ(size->width, 8u);
    EXPECT_EQ(size->decimals, 2u);
    ov_DbFldList_destroy(row);

    /* Without template: every field in order; ov_Db_struct the same. */
    ov_DbFldList* all = ov_Db_readRec(table, NULL);
    // Both lists hold all five fields. getNthStr(list, 1) leaves CITY current, and COUNT at index
    // 3 reads "42" with no padding.
    ov_DbFldList* structure = ov_Db_struct(table);
    for (ov_DbFldList* list : {all, structure}) {
        ASSERT_EQ(ov_DbFldList_length(list), 5);
        EXPECT_STREQ(ov_DbFldList_getNthStr(list, 1), _T("Bern"));
        EXPECT_STREQ(ov_DbFldList_getCurrName(list), _T("CITY"));
        EXPECT_EQ(ov_DbFldList_getCurrWidth(list), 20u);
        EXPECT_STREQ(ov_DbFldList_getNthStr(list, 3), _T("42"));
        ov_DbFldList_destroy(list);
    }

    /* A logical field takes a number or a logical text, so that what was read goes back. */
    ov_DbFldList* flags = ov_DbFldList_create(_T("OK"), _T("T"), NULL);
    // Typed L, so the text T is taken as a logical; after the change to "0" the field reads F, a
    // number given to a logical.
    ov_DbFldList_start(flags);
    ov_DbFldList_getCurrFld(flags)->type = _T('L');
    EXPECT_EQ(ov_Db_modRec(table, flags), 0);
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("OK")), _T("T"));
    ov_DbFldList_modCurrVal(flags, _T("0"));
    EXPECT_EQ(ov_Db_modRec(table, flags), 0);
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("OK")), _T("F"));
    ov_DbFldList_destroy(flags);
}

/* Visual FoxPro fields appear as the nearest of the types field lists hold, with the
 * width of their text; a null value is a node without value. */
TEST_F(Db, VisualFoxProFieldsComeOutAsTheNearestTypes) {
    {
        // The table is made straight through the engine, in a block, so the context ends before
        // the layer opens the file. The one blank record's ID is assigned null.
        ov::xbase::Context context;
        ov::xbase::Table* made = context.create(scratch + "/Vfp.dbf", {{"ID", 'I', 0, 0, true},
                                                                       {"PRICE", 'Y', 0, 0},
                                                                       {"RATIO", 'B', 0, 2},
                                                                       {"STAMP", 'T', 0, 0},
                                                                       {"CODE", 'V', 8, 0},
                                                                       {"PIC", 'G', 0, 0}});
        ASSERT_NE(made, nullptr) << context.errorText();
        ASSERT_EQ(made->appendBlank(), ov::xbase::kOk);
        ASSERT_EQ(made->field("ID")->assignNull(), ov::xbase::kOk);
    }
    // The first table opened gets handle 0.
    int table = ov_Db_openDb(_T("X:\\Vfp"));
    ASSERT_EQ(table, 0);
    ov_DbFldList* change =
        ov_DbFldList_create(_T("PRICE"), _T("12.5"), _T("RATIO"), _T("0.25"), _T("STAMP"),
                            _T("20240105103015"), _T("CODE"), _T("ab"), _T("PIC"), _T("g"), NULL);
    // Every value is written as text, and each field converts it, so the change answers 0.
    EXPECT_EQ(ov_Db_modRec(table, change), 0);
    ov_DbFldList_destroy(change);

    ov_DbFldList* row = ov_Db_readRec(table, NULL);
    struct {
        const TCHAR* name;
        TCHAR type;
        unsigned width, decimals;
        const TCHAR* value; /* NULL: no value */
    } expected[] = {
        {_T("ID"), _T('N'), 11, 0, NULL},
        {_T("PRICE"), _T('N'), 21, 4, _T("12.5000")},
        {_T("RATIO"), _T('F'), 24, 2, _T("0.25")},
        {_T("STAMP"), _T('C'), 18, 0, _T("20240105103015")},
        {_T("CODE"), _T('C'), 8, 0, _T("ab")},
        {_T("PIC"), _T('M'), 4, 0, _T("g")},
    };
    ASSERT_EQ(ov_DbFldList_length(row), 6);
    for (const auto& e : expected) {
        ov_DbFldNode* node = ov_DbFldList_findFld(row, e.name);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->type, e.type) << node->name;
        EXPECT_EQ(node->width, e.width) << node->name;
        EXPECT_EQ(node->decimals, e.decimals) << node->name;
        if (e.value)
            EXPECT_STREQ(node->value, e.value);
        else
            EXPECT_EQ(node->value, nullptr) << node->name;
    }
    /* What was read goes back unchanged, the currency through its number. */
    ov_DbFldList_findFld(row, _T("PRICE"));
    // findFld made PRICE the current node, so modCurrVal changes PRICE.
    ov_DbFldList_modCurrVal(row, _T("-3.25"));
    EXPECT_EQ(ov_Db_modRec(table, row), 1); /* ID has no value, so it is not written */
    // -3.25 goes in through the currency's number and reads back with four decimals.
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("PRICE")), _T("-3.2500"));
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("STAMP")), _T("20240105103015"));
    // The null ID reads as 0 through getFldInt.
    EXPECT_EQ(ov_Db_getFldInt(table, _T("ID")), 0);
    ov_DbFldList_destroy(row);
}

TEST_F(Db, FieldsByName) {
    int table = makeTable(_T("X:\\Pipes"), {_T("p1"), _T("Bern"), _T("2.5")});
    ov_Db_topRec(table, -1);
    EXPECT_EQ(ov_Db_assignFldStr(table, _T("NOSUCH"), _T("x")), 1);
    // Only the first 6 characters are taken, giving "Geneva".
    EXPECT_EQ(ov_Db_assignFldStrN(table, _T("CITY"), _T("Genevaxyz"), 6), 0);
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("CITY")), _T("Geneva"));
    EXPECT_EQ(ov_Db_assignFldDouble(table, _T("SIZE"), 7.126), 0);
    // 7.126 is rounded to 2 decimals and right-aligned in SIZE's width of 8.
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("SIZE")), _T("    7.13"));
    // 123456 has six digits, more than the 5 that COUNT holds, and a null text is refused as an
    // argument error.
    EXPECT_EQ(ov_Db_assignFldInt(table, _T("COUNT"), 123456), ov::xbase::kErrFieldValue);
    EXPECT_EQ(ov_Db_assignFldStr(table, _T("NAME"), NULL), ov::xbase::kErrArgument);

    TCHAR copy[16];
    // cpyFldN copies 8 of CITY's 20 characters, blanks included, and answers the count; an unknown
    // field leaves an empty string and answers 0.
    EXPECT_EQ(ov_Db_cpyFldN(table, _T("CITY"), copy, 8), 8);
    EXPECT_STREQ(copy, _T("Geneva  "));
    EXPECT_EQ(ov_Db_cpyFldN(table, _T("NOSUCH"), copy, 8), 0);
    EXPECT_STREQ(copy, _T(""));
    TCHAR padded[32] = _T("ab");
    // padVal pads in place with blanks up to NAME's width of 10, so the buffer must hold that; an
    // unknown field answers 1.
    EXPECT_EQ(ov_Db_padVal(padded, table, _T("NAME")), 0);
    EXPECT_STREQ(padded, _T("ab        "));
    EXPECT_EQ(ov_Db_padVal(padded, table, _T("NOSUCH")), 1);
}

TEST_F(Db, WritingDeletingAndPackingReportTheEngineStatus) {
    int table =
        makeTable(_T("X:\\Pipes"), {_T("p1"), _T("Bern"), _T("1"), _T("p2"), _T("Basel"), _T("2")});
    EXPECT_EQ(ov_Db_getRecordCount(table), 2);
    ov_Db_topRec(table, -1);
    // Deleting only marks the record, and undelRec clears the mark; the pack then removes the
    // marked p1, leaving p2 as the current record.
    EXPECT_EQ(ov_Db_delRec(table), 0);
    EXPECT_EQ(ov_Db_deleted(table), 1);
    EXPECT_EQ(ov_Db_undelRec(table), 0);
    EXPECT_EQ(ov_Db_deleted(table), 0);
    EXPECT_EQ(ov_Db_delRec(table), 0);
    EXPECT_EQ(ov_Db_packDb(table), 0);
    EXPECT_EQ(ov_Db_getRecordCount(table), 1);
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("NAME")), _T("p2"));

    /* appendStart/append copies the current record. */
    EXPECT_EQ(ov_Db_appendStart(table), 0);
    // Between appendStart and append the fields hold the current record's values (p2, Basel); only
    // NAME is changed, and append adds the result as a new record.
    EXPECT_EQ(ov_Db_assignFldStr(table, _T("NAME"), _T("p3")), 0);
    EXPECT_EQ(ov_Db_append(table), 0);
    EXPECT_EQ(ov_Db_getRecordCount(table), 2);
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("CITY")), _T("Basel"));

    /* At end of file there is no record to write, delete or recall. */
    ov_Db_botRec(table, -1);
    // botRec and then nextRec leave the table at end of file.
    ov_Db_nextRec(table, -1);
    EXPECT_EQ(ov_Db_writeRec(table), ov::xbase::kErrNoRecord);
    EXPECT_EQ(ov_Db_delRec(table), ov::xbase::kErrNoRecord);
    EXPECT_EQ(ov_Db_undelRec(table), ov::xbase::kErrNoRecord);
    EXPECT_EQ(ov_Db_closeDb(table), 0);

    /* A table opened for reading only refuses every change. */
    table = ov_Db_openDbEx(_T("X:\\Pipes"), 1);
    ASSERT_GE(table, 0);
    EXPECT_EQ(ov_Db_delRec(table), ov::xbase::kErrReadOnly);
    EXPECT_EQ(ov_Db_appRec(table), ov::xbase::kErrReadOnly);
    EXPECT_EQ(ov_Db_packDb(table), ov::xbase::kErrReadOnly);
    EXPECT_EQ(ov_Db_assignFldStr(table, _T("NAME"), _T("x")), ov::xbase::kErrReadOnly);
    ov_DbFldList* change = ov_DbFldList_create(_T("NAME"), _T("x"), NULL);
    // modRec answers 1 for the field it could not write, not the engine's kErrReadOnly.
    EXPECT_EQ(ov_Db_modRec(table, change), 1);
    ov_DbFldList_destroy(change);
}

TEST_F(Db, CreatingATableAnotherHandleWritesIsRefused) {
    /* The first handle holds the table for writing: a create of its name answers -1 and
     * leaves the table, whose handle goes on appending; once closed, the create replaces it. */
    int table = makeTable(_T("X:\\Held"), {_T("p1"), _T("Bern"), _T("1")});
    ASSERT_GE(table, 0);
    ov_DbFldList* fields = pipeFields();
    EXPECT_EQ(ov_Db_createDb(_T("X:\\Held"), fields), -1);
    EXPECT_EQ(ov_Db_appRec(table), 0);
    EXPECT_EQ(ov_Db_getRecordCount(table), 2);
    EXPECT_EQ(ov_Db_closeDb(table), 0);
    table = ov_Db_createDb(_T("X:\\Held"), fields);
    ov_DbFldList_destroy(fields);
    ASSERT_GE(table, 0);
    EXPECT_EQ(ov_Db_getRecordCount(table), 0);
}

TEST_F(Db, AQueryReadsATableAnotherHandleWrites) {
    /* While one handle holds the table for writing, a query through another reads it as
     * ov_Db_readTable does. */
    int writer =
        makeTable(_T("X:\\Busy"), {_T("p1"), _T("Bern"), _T("1"), _T("p2"), _T("Basel"), _T("2")});
    ASSERT_GE(writer, 0);
    int reader = ov_Db_openDbEx(_T("X:\\Busy"), 1);
    ASSERT_GE(reader, 0);
    ov_DbFldList* rowTemplate = ov_DbFldList_create(_T("NAME"), NULL, NULL);
    // The one-field template limits each row to NAME, and every row carries the table name given,
    // b.
    ov_DbCursor* bern = ov_Db_query(reader, _T("CITY = 'Bern'"), _T("b"), rowTemplate);
    EXPECT_EQ(describe(bern), _T("b: NAME=p1\n"));
    ov_DbCursor_destroy(bern);
    ov_DbFldList_destroy(rowTemplate);
}

TEST_F(Db, WholeTablesAndQueriesGiveCursors) {
    int table = makeTable(_T("X:\\Pipes"), {_T("p1"), _T("Bern"), _T("1"), _T("p2"), _T("Basel"),
                                            _T("2"), _T("p3"), _T("Bern"), _T("3")});
    ov_DbFldList* rowTemplate = ov_DbFldList_create(_T("NAME"), NULL, _T("SIZE"), NULL, NULL);
    // readTable with a template gives every record with only NAME and SIZE; SIZE comes as the
    // table's text with two decimals.
    ov_DbCursor* all = ov_Db_readTable(table, _T("pipes"), rowTemplate);
    EXPECT_EQ(describe(all), _T("pipes: NAME=p1 SIZE=1.00\npipes: NAME=p2 SIZE=2.00\n")
                             _T("pipes: NAME=p3 SIZE=3.00\n"));
    ov_DbCursor_destroy(all);

    ov_DbCursor* bern =
        ov_Db_query(table, _T("CITY = 'Bern' .AND. SIZE > 1"), _T("b"), rowTemplate);
    // Only p3 is in Bern with SIZE above 1; p1's SIZE is exactly 1.
    EXPECT_EQ(describe(bern), _T("b: NAME=p3 SIZE=3.00\n"));
    ov_DbCursor_destroy(bern);
    // Without a template a row holds all five fields.
    ov_DbCursor* whole = ov_Db_query(table, _T("SIZE < 2"), _T("w"), NULL);
    ASSERT_EQ(ov_DbCursor_length(whole), 1);
    EXPECT_EQ(ov_DbFldList_length(ov_DbCursor_getNthFldList(whole, 0)), 5);
    ov_DbCursor_destroy(whole);
    // A query that matches nothing answers null, not an empty cursor, and so does an expression
    // that cannot be parsed.
    EXPECT_EQ(ov_Db_query(table, _T("CITY = 'Paris'"), _T("p"), NULL), nullptr);
    EXPECT_EQ(ov_Db_query(table, _T("CITY = "), _T("p"), NULL), nullptr);
    ov_DbFldList_destroy(rowTemplate);

    ov_DbFldList* fields = pipeFields();
    int empty = ov_Db_createDb(_T("X:\\Empty"), fields);
    ov_DbFldList_destroy(fields);
    // A table with no records also answers null.
    EXPECT_EQ(ov_Db_readTable(empty, _T("e"), NULL), nullptr);
}

TEST_F(Db, QuotedValuesMatchThemselvesWhateverQuotesTheyHold) {
    const TCHAR* values[] = {_T("plain"),      _T("it's"), _T("say \"x\""),
                             _T("it's \"x\""), _T("'\"'"), _T("")};
    int table = makeTable(_T("X:\\Quotes"), {});
    // Each value goes in its own record, with NAME filled as well.
    for (const TCHAR* value : values) {
        ov_Db_appRec(table);
        ov_Db_assignFldStr(table, _T("CITY"), value);
        ov_Db_assignFldStr(table, _T("NAME"), _T("row"));
        ov_Db_writeRec(table);
    }
    for (const TCHAR* value : values) {
        // quoteStr makes a literal that the expression reads as the value itself, whatever quotes
        // it holds, and the result is freed with ov_Free. TRIM drops CITY's padding to width 20,
        // so the empty value matches too.
        TCHAR* quoted = ov_Db_quoteStr(value);
        tstring expression = tstring(_T("TRIM(CITY) == ")) + quoted;
        ov_Free(quoted);
        ov_DbCursor* found = ov_Db_query(table, expression.c_str(), _T("q"), NULL);
        ASSERT_EQ(ov_DbCursor_length(found), 1) << expression;
        EXPECT_STREQ(ov_DbFldList_getFldVal(ov_DbCursor_getNthFldList(found, 0), _T("CITY")),
                     value);
        ov_DbCursor_destroy(found);
    }
    TCHAR* quoted = ov_Db_quoteStr(_T("it's \"x\""));
    // The expected literal: a double-quoted part holding the apostrophe, joined with + to a
    // single-quoted part holding the double quotes.
    EXPECT_STREQ(quoted, _T("\"it's \"+'\"x\"'"));
    ov_Free(quoted);
}

TEST_F(Db, TextRoundTripsThroughCodePage1252) {
    ov_DbFldList* fields = pipeFields();
    int table = ov_Db_createDb(_T("X:\\Text"), fields);
    ov_DbFldList_destroy(fields);
    // Each text is written and must read back unchanged.
    const TCHAR* texts[] = {_T("caf\u00e9"), _T("\u20ac 5 \u2013 \u0153"), _T("\u00ff\u0081")};
    for (const TCHAR* text : texts) {
        ov_Db_appRec(table);
        ov_Db_assignFldStr(table, _T("CITY"), text);
        ov_Db_writeRec(table);
        EXPECT_STREQ(ov_Db_getFldStr(table, _T("CITY")), text);
    }
    /* A character the code page cannot hold is stored as '?'. */
    ov_Db_appRec(table);
    ov_Db_assignFldStr(table, _T("CITY"), _T("a\u4e2db"));
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("CITY")), _T("a?b"));
    /* Seek keys and query texts go the same way. */
    ASSERT_EQ(ov_Db_createNdx(table, _T("X:\\Text"), _T("CITY"), 0, 0), 100);
    // The euro sign alone is a prefix of the stored "€ 5 – œ", so the answer is kPartial.
    EXPECT_EQ(ov_Db_seekStr(_T("\u20ac"), table, 100), ov::xbase::kPartial);
    // Query texts are converted the same way, so café finds its one record.
    ov_DbCursor* found = ov_Db_query(table, _T("CITY = 'caf\u00e9'"), _T("t"), NULL);
    EXPECT_EQ(ov_DbCursor_length(found), 1);
    ov_DbCursor_destroy(found);
}

TEST_F(Db, TablesOfEveryCodePageKeepTheirCharacters) {
    /* Tables another program marked with their code pages read as it wrote them, and a
     * change reads back outside as it was made. */
    ASSERT_EQ(runPeer({"codepages", scratch}), "");
    const struct {
        const char* file;
        const TCHAR* path;
        const TCHAR* stored;
        const TCHAR* changed;
    } cases[] = {
        {"cp437", _T("X:\\cp437"), _T("Gr\u00f6\u00dfe \u00f1"), _T("changed \u00e9")},
        {"cp850", _T("X:\\CP850"), _T("Gr\u00f6\u00dfe \u00f1"), _T("changed \u00e9\u00c9")},
        {"cp866", _T("X:\\cp866"), _T("\u041f\u0440\u0438\u0432\u0435\u0442"),
         _T("\u0438\u0437\u043c\u0435\u043d\u0435\u043d\u043e")},
        {"cp1251", _T("X:\\cp1251"), _T("\u041f\u0440\u0438\u0432\u0435\u0442"),
         _T("\u0438\u0437\u043c\u0435\u043d\u0435\u043d\u043e \u20ac")},
    };
    // For each table: check the stored NAME, change it, write, close, then have the peer read the
    // file and print the changed text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        int table = ov_Db_openDb(c.path);
        ASSERT_GE(table, 0);
        EXPECT_STREQ(ov_Db_getFldStr(table, _T("NAME")), c.stored);
        EXPECT_EQ(ov_Db_assignFldStr(table, _T("NAME"), c.changed), 0);
        EXPECT_EQ(ov_Db_writeRec(table), 0);
        EXPECT_EQ(ov_Db_closeDb(table), 0);
        // The peer prints one line per row; the leading blank marks a live row, and a deleted row
        // gets "*", as the Python comparison below shows.
        EXPECT_EQ(runPeer({"rows", scratch + "/" + c.file + ".dbf"}),
                  " NAME=" + ov::os::toDisk(c.changed) + "\n");
    }
}

TEST_F(Db, TablesOnAReadOnlyFileSystemOpenForReading) {
    const std::string folder = scratch + "/ro";
    ASSERT_EQ(system(("mkdir -p " + folder).c_str()), 0);
    int table = makeTable(_T("X:\\ro\\Pipes"), {_T("p1"), _T("Bern"), _T("1")});
    ASSERT_EQ(ov_Db_closeDb(table), 0);
    /* A read-only bind mount where root may mount; file modes otherwise (root ignores them). */
    const bool root = geteuid() == 0;
    // A failed bind skips the test at once; a failed remount first undoes the bind that succeeded.
    if (root &&
        system(("mount --bind '" + folder + "' '" + folder + "' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "no read-only mount can be made here";
    }
    if (root && system(("mount -o remount,ro,bind '" + folder + "' 2>/dev/null").c_str()) != 0) {
        EXPECT_EQ(system(("umount '" + folder + "'").c_str()), 0);
        GTEST_SKIP() << "no read-only mount can be made here";
    }
    if (!root) {
        // Without root the files lose their write permission instead.
        ASSERT_EQ(system(("chmod a-w '" + folder + "'/*").c_str()), 0);
    }
    // The results are only collected here and checked after the mount or the modes are restored,
    // so a failed assertion cannot leave the folder read-only.
    table = ov_Db_openDb(_T("X:\\ro\\Pipes"));
    const std::string name = table >= 0 ? ov::os::toDisk(ov_Db_getFldStr(table, _T("NAME"))) : "";
    const int append = ov_Db_appRec(table);
    const int closed = ov_Db_closeDb(table);
    EXPECT_EQ(system((root ? "umount '" + folder + "'" : "chmod u+w '" + folder + "'/*").c_str()),
              0);
    ASSERT_GE(table, 0);
    EXPECT_EQ(name, "p1");
    // The open succeeds, but the append answers kErrReadOnly and the close still answers 0.
    EXPECT_EQ(append, ov::xbase::kErrReadOnly);
    EXPECT_EQ(closed, 0);
}

TEST_F(Db, TablesWrittenHereReadTheSameInPython) {
    int table =
        makeTable(_T("X:\\Peer"), {_T("\u00e9t\u00e9"), _T("Z\u00fcrich \u20ac"), _T("2.5"),
                                   _T("p2"), _T("gone"), _T("1"), _T("p3"), _T("it's"), _T("-3")});
    // The first record gets COUNT 7 and OK true, and the second is deleted; the other records
    // leave COUNT and OK unset, which the peer reads as None.
    ov_Db_topRec(table, -1);
    ov_Db_assignFldInt(table, _T("COUNT"), 7);
    ov_Db_assignFldStr(table, _T("OK"), _T("T"));
    ov_Db_writeRec(table);
    ov_Db_nextRec(table, -1);
    ov_Db_delRec(table);
    EXPECT_EQ(ov_Db_closeDb(table), 0);
    // SIZE comes back as Python floats, e.g. 2.5 and -3.0, and the euro and accented texts as they
    // were written.
    EXPECT_EQ(runPeer({"rows", scratch + "/Peer.dbf"}),
              " NAME=\u00e9t\u00e9|CITY=Z\u00fcrich \u20ac|SIZE=2.5|COUNT=7|OK=True\n"
              "*NAME=p2|CITY=gone|SIZE=1.0|COUNT=None|OK=None\n"
              " NAME=p3|CITY=it's|SIZE=-3.0|COUNT=None|OK=None\n");
}

TEST_F(Db, PeerTablesReadBackByteForCharacter) {
    std::string path = scratch + "/msg_eng.dbf";
    ASSERT_EQ(runPeer({"msgtable", path}), "");
    int table = ov_Db_openDb(_T("X:\\MSG_ENG"));
    ASSERT_EQ(table, 0);
    ov_Db_botRec(table, -1);
    // The last record of the peer's table reads back with one character for each stored byte.
    EXPECT_STREQ(ov_Db_getFldStr(table, _T("MSG_NAME")), _T("Caf\u00e9 ouvert")); /* 0xE9 */
}

TEST_F(Db, RunningOutOfMemoryLosesNothingAndLeaksNothing) {
    int table =
        makeTable(_T("X:\\Pipes"), {_T("p1"), _T("Bern"), _T("1"), _T("p2"), _T("Basel"), _T("2")});
    ov_DbFldList* rowTemplate = ov_DbFldList_create(_T("NAME"), NULL, NULL);
    // alloc_fault::failEachAllocation runs the body and answers a count of failures. Each call may
    // answer null or fail to open, but a cursor or list it answers must be whole, and an open that
    // succeeds must close with 0.
    int failures = alloc_fault::failEachAllocation([&] {
        ov_DbCursor* rows = ov_Db_readTable(table, _T("pipes"), rowTemplate);
        EXPECT_TRUE(rows == NULL || ov_DbCursor_length(rows) == 2);
        ov_DbCursor_destroy(rows);
        ov_DbFldList* all = ov_Db_readRec(table, NULL);
        EXPECT_TRUE(all == NULL || ov_DbFldList_length(all) == 5);
        ov_DbFldList_destroy(all);
        int other = ov_Db_openDb(_T("X:\\Pipes"));
        if (other >= 0) {
            EXPECT_EQ(ov_Db_closeDb(other), 0);
        }
    });
    // More than 10 failures shows that the body's allocations were really failed.
    EXPECT_GT(failures, 10);
    ov_DbFldList_destroy(rowTemplate);
}

TEST_F(Db, EngineLevelOperations) {
    makeTable(_T("X:\\Pipes"), {_T("p1"), _T("Bern"), _T("1"), _T("p2"), _T("Basel"), _T("2")});
    // The table is closed, so the engine-level calls below work on the files alone.
    ov_Db_closeAll();

    // Commas and blanks both separate expressions, and repeated separators make no empty items:
    // three expressions here, the second UPPER(CITY).
    ov_StrList* expressions = ov_Cb_parseTagInfo(_T(" NAME, UPPER(CITY)  SIZE"));
    ASSERT_EQ(ov_StrList_length(expressions), 3);
    EXPECT_STREQ(ov_StrList_getNth(expressions, 1), _T("UPPER(CITY)"));
    ov_StrList_destroy(expressions);
    // Separators alone, or a null text, give null.
    EXPECT_EQ(ov_Cb_parseTagInfo(_T(" , ")), nullptr);
    EXPECT_EQ(ov_Cb_parseTagInfo(NULL), nullptr);

    /* An index file made for a table file, then opened through the layer. */
    EXPECT_EQ(ov_Cb_createNdx(_T("X:\\pipes.dbf"), _T("NAME"), 1), 1);
    // The index of pipes.dbf is pipes.cdx beside it. ov_Cb_createNdx answers 1 on success and 0
    // for a missing table or a bad expression.
    EXPECT_TRUE(existsNative("pipes.cdx"));
    EXPECT_EQ(ov_Cb_createNdx(_T("X:\\Missing"), _T("NAME"), 1), 0);
    EXPECT_EQ(ov_Cb_createNdx(_T("X:\\Pipes"), _T("NOSUCH"), 1), 0);
    int table = ov_Db_openDb(_T("X:\\Pipes"));
    // The file made above opens as handle 100, and its NAME tag finds p2.
    EXPECT_EQ(ov_Db_openNdx(table, _T("X:\\Pipes")), 100);
    EXPECT_EQ(ov_Db_seekStr(_T("p2"), table, 100), 0);
    ov_Db_closeAll();

    /* Engine objects of a context of the caller's. */
    EXPECT_LT(ov_Cb_init(NULL), 0);
    ov::xbase::Context context;
    // ov_Cb_init refuses a null context with a negative answer; on a real context it turns error
    // reporting off and replace-on-create on.
    EXPECT_EQ(ov_Cb_init(&context), 0);
    EXPECT_FALSE(context.settings().reportErrors);
    EXPECT_TRUE(context.settings().replaceOnCreate);
    ov::xbase::Table* engineTable = context.open(scratch + "/Pipes.dbf");
    ASSERT_NE(engineTable, nullptr);
    // "NAME CITY" gives two tags, TAG000 and TAG001. findTag matches tag names whatever their
    // case, and there is no TAG002.
    ov::xbase::Index* index = ov_Cb_i4create(engineTable, _T("X:\\Other"), _T("NAME CITY"), 0, 0);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->tagCount(), 2);
    ov::xbase::Tag* tag = ov_Cb_findTag(engineTable, _T("tag001"));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->expression(), "CITY");
    EXPECT_EQ(ov_Cb_findTag(engineTable, _T("TAG002")), nullptr);

    // " 3.5" into the 8.2 SIZE field answers 0; once the node has no value, the update answers 1.
    ov_DbFldNode* size = ov_DbFldNode_new(_T("size"), _T(" 3.5"), 8, 2, _T('N'));
    EXPECT_EQ(ov_Db_updFld(engineTable, size), 0);
    ov_DbFldNode_setValue(size, NULL);
    EXPECT_EQ(ov_Db_updFld(engineTable, size), 1);
    ov_DbFldNode_destroy(size);
    EXPECT_EQ(ov_d4write(engineTable, 0), 0);
    // Record number 9 lies beyond the table's two records, and a null table is refused as an
    // argument error.
    EXPECT_EQ(ov_d4write(engineTable, 9), ov::xbase::kErrRecordNumber);
    EXPECT_EQ(ov_d4write(NULL, 1), ov::xbase::kErrArgument);
    // readCurrRec reads the engine table's current record, which shows SIZE as 3.50 after the
    // update.
    ov_DbFldList* record = ov_Db_readCurrRec(engineTable, NULL);
    EXPECT_STREQ(ov_DbFldList_getFldVal(record, _T("SIZE")), _T("3.50"));
    ov_DbFldList_destroy(record);
    // field(1) is NAME, the table's first field.
    ov_DbFldNode* name = ov_DbFldNode_fromFld(engineTable->field(1));
    EXPECT_STREQ(name->name, _T("NAME"));
    EXPECT_STREQ(name->value, _T("p1"));
    EXPECT_EQ(name->width, 10u);
    ov_DbFldNode_destroy(name);

    // The c4 conversions read at most the given length: "42" limited to 1 gives 4, and a null text
    // or a negative length gives 0.
    EXPECT_DOUBLE_EQ(ov_c4atod("  12.5xyz", 9), 12.5);
    EXPECT_EQ(ov_c4atoi("42", 1), 4);
    EXPECT_EQ(ov_c4atol("-77", 3), -77);
    EXPECT_EQ(ov_c4atol(NULL, 3), 0);
    EXPECT_EQ(ov_c4atoi("5", -1), 0);

    /* The description arrays own their texts. */
    ov_CbTagInfo* tags = static_cast<ov_CbTagInfo*>(ov_Calloc(2, sizeof(ov_CbTagInfo)));
    tags[0].name = static_cast<char*>(ov_Malloc(8));
    tags[0].expression = static_cast<char*>(ov_Malloc(8));
    ov_Cb_freeTags(tags, 1);
    ov_DbFieldInfo* fieldInfo = static_cast<ov_DbFieldInfo*>(ov_Calloc(2, sizeof(ov_DbFieldInfo)));
    fieldInfo[0].name = static_cast<char*>(ov_Malloc(8));
    ov_Db_freeFldInfo(fieldInfo, 1);
    // The ref node frees take plain blocks from ov_Malloc, and null as well.
    ov_DbRefNode_free(ov_Malloc(16));
    ov_DbTagRefNode_free(ov_Malloc(16));
    ov_DbRefNode_free(NULL);
}

TEST_F(Db, MessageTablesAreFoundAndIndexedOnFirstUse) {
    // OX in the session points at the plant folder, and the Language folder under it holds the
    // message table.
    ov_Env_setSes(_T("OX"), _T("X:\\Plant\\"));
    writeFile("Plant/Language/keep", "");
    ASSERT_EQ(runPeer({"msgtable", scratch + "/Plant/Language/Msg_Eng.dbf"}), "");
    int table = -2, index = -2;
    // The open answers 1, table handle 0 and index handle 100, and creates msg_eng.cdx beside the
    // table on first use; a key the table lacks gives null.
    ASSERT_EQ(ov_Msg_openDb(_T("msg"), _T("eng"), &table, &index), 1);
    EXPECT_EQ(table, 0);
    EXPECT_EQ(index, 100);
    EXPECT_TRUE(existsNative("Plant/Language/msg_eng.cdx"));
    EXPECT_STREQ(ov_Msg_getVal(table, index, _T("216")), _T("Unable to allocate"));
    EXPECT_STREQ(ov_Msg_getVal(table, index, _T("7")), _T("Caf\u00e9 ouvert"));
    EXPECT_EQ(ov_Msg_getVal(table, index, _T("21")), nullptr);
    EXPECT_EQ(ov_Msg_closeDb(table), 1);

    /* The second time the index is there. */
    ASSERT_EQ(ov_Msg_openDb(_T("MSG"), _T("ENG"), &table, &index), 1);
    EXPECT_STREQ(ov_Msg_getVal(table, index, _T("1085")), _T("Defaulting to log file:"));
    EXPECT_EQ(ov_Msg_closeDb(table), 1);

    /* A table in the network directory itself is found too; none anywhere gives -1. */
    ASSERT_EQ(runPeer({"msgtable", scratch + "/Plant/tip_eng.dbf"}), "");
    // tip_eng lies in the plant folder itself, not under Language.
    ASSERT_EQ(ov_Msg_openDb(_T("tip"), _T("eng"), &table, &index), 1);
    EXPECT_STREQ(ov_Msg_getVal(table, index, _T("216")), _T("Unable to allocate"));
    EXPECT_EQ(ov_Msg_closeDb(table), 1);
    // When the table is missing, the open answers 0 and sets both handles to -1.
    EXPECT_EQ(ov_Msg_openDb(_T("none"), _T("eng"), &table, &index), 0);
    EXPECT_EQ(table, -1);
    EXPECT_EQ(index, -1);
}

namespace {

/* A table NAME C 10, NOTE M with count records "n<i>" whose notes are noteOf(i). */
tstring noteOf(int i) {
    // The notes differ in length: "note of n", the number, then i mod 50 plus signs, e.g.
    // noteOf(52) is "note of n52++".
    return _T("note of n") + ov::os::fromDisk(std::to_string(i)) + tstring(size_t(i % 50), _T('+'));
}

// Leaves the table open and answers its handle, so the caller closes it.
int makeNotes(const TCHAR* path, int count) {
    ov_DbFldList* fields = ov_LnkList_create(nullptr);
    ov_DbFldList_insEnd(fields, _T("NAME"), NULL, 10, 0, _T('C'));
    ov_DbFldList_insEnd(fields, _T("NOTE"), NULL, 4, 0, _T('M'));
    int table = ov_Db_createDb(path, fields);
    ov_DbFldList_destroy(fields);
    for (int i = 0; i < count; i++) {
        EXPECT_EQ(ov_Db_appRec(table), 0);
        ov_Db_assignFldStr(table, _T("NAME"),
                           (_T("n") + ov::os::fromDisk(std::to_string(i))).c_str());
        ov_Db_assignFldStr(table, _T("NOTE"), noteOf(i).c_str());
        EXPECT_EQ(ov_Db_writeRec(table), 0);
    }
    return table;
}

/* The NOTE of the current record read through ov_Db_readRec; "<failed>" when it answers NULL. */
tstring readNote(int table) {
    // findFld makes NOTE current, so getCurrStr reads it; a record without NOTE also gives
    // "<failed>".
    ov_DbFldList* record = ov_Db_readRec(table, NULL);
    tstring note = record && ov_DbFldList_findFld(record, _T("NOTE"))
                       ? ov_DbFldList_getCurrStr(record)
                       : _T("<failed>");
    ov_DbFldList_destroy(record);
    return note;
}

} // namespace

TEST_F(Db, MemosThatCannotBeReadAnswerFailureAndAreNeverPackedAway) {
    /* The memo file cut to half its size: the records whose memos are lost answer NULL, the
     * others their own memos; no memo is written into the gap, and a pack refuses, leaving
     * the files as they were. */
    const int kRecords = 200;
    // The table is written and closed, then its memo file is cut to half its size outside the
    // layer.
    ASSERT_EQ(ov_Db_closeDb(makeNotes(_T("X:\\Notes"), kRecords)), 0);
    const std::string memo = scratch + "/Notes.fpt";
    const std::string whole = readFile("Notes.fpt");
    ASSERT_EQ(truncate(memo.c_str(), off_t(whole.size() / 2)), 0);
    int table = ov_Db_openDb(_T("X:\\Notes"));
    ASSERT_GE(table, 0);
    int lost = 0;
    ov_Db_topRec(table, -1);
    // nextRec sits in the loop's step, so pass i reads the record written with noteOf(i).
    for (int i = 0; i < kRecords; i++, ov_Db_nextRec(table, -1)) {
        tstring note = readNote(table);
        lost += note == _T("<failed>");
        EXPECT_TRUE(note == noteOf(i) || note == _T("<failed>")) << i;
    }
    // The cut must lose some memos but not all of them.
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, kRecords);
    // readTable fails as a whole while any memo cannot be read.
    EXPECT_EQ(ov_Db_readTable(table, _T("notes"), NULL), nullptr);
    const std::string cut = readFile("Notes.fpt");
    EXPECT_EQ(cut.size(), whole.size() / 2);
    ov_Db_topRec(table, -1);
    EXPECT_EQ(ov_Db_delRec(table), 0);
    // The pack answers kErrMemo, and the count is unchanged, the deleted record included.
    EXPECT_EQ(ov_Db_packDb(table), ov::xbase::kErrMemo);
    EXPECT_EQ(ov_Db_getRecordCount(table), kRecords);
    EXPECT_EQ(ov_Db_appRec(table), 0);
    EXPECT_EQ(ov_Db_assignFldStr(table, _T("NOTE"), _T("a new memo")), 0);
    // The new memo is refused with kErrMemo rather than written into the missing half.
    EXPECT_EQ(ov_Db_writeRec(table), ov::xbase::kErrMemo);
    EXPECT_EQ(ov_Db_closeDb(table), 0);
    // The memo file is still byte for byte the cut one.
    EXPECT_TRUE(readFile("Notes.fpt") == cut);
}

TEST_F(Db, AnOpeningReadsTheMemosAnotherWroteAfterIt) {
    int writer = makeNotes(_T("X:\\Notes"), 2);
    // The reader opens read-only after the writer's two records; the writer then gives the first
    // record a 400-character note, which the reader must see.
    int reader = ov_Db_openDbEx(_T("X:\\Notes"), 1);
    ASSERT_GE(reader, 0);
    const tstring longer(400, _T('x'));
    ov_Db_topRec(writer, -1);
    ASSERT_EQ(ov_Db_assignFldStr(writer, _T("NOTE"), longer.c_str()), 0);
    ASSERT_EQ(ov_Db_writeRec(writer), 0);
    ov_Db_topRec(reader, -1);
    EXPECT_TRUE(readNote(reader) == longer);
}

TEST_F(Db, OnAFullDiskEachCallAnswersWhatHappenedToIt) {
    /* The files may not grow (as on a full disk): a change that needs a new memo fails once
     * and is dropped, the moves after it answer 0 and move, and a deletion answers 0 only
     * when the file holds it. */
    ASSERT_EQ(ov_Db_closeDb(makeNotes(_T("X:\\Full"), 3)), 0);
    // The body runs in a child process, so the file-size limit and the ignored signal end with it;
    // the child answers a transcript of each call's result.
    const std::string answers = inChildProcess([&] {
        // With SIGXFSZ ignored, a write past the limit fails instead of ending the process.
        signal(SIGXFSZ, SIG_IGN);
        int table = ov_Db_openDb(_T("X:\\Full"));
        // The limit is the memo file's present size, so the file cannot grow.
        const rlim_t kNoGrowth = rlim_t(readFile("Full.fpt").size());
        struct rlimit limit = {kNoGrowth, kNoGrowth};
        setrlimit(RLIMIT_FSIZE, &limit);
        // 300 characters is longer than any note makeNotes writes, so a change to it needs a new
        // memo.
        const tstring longer(300, _T('x'));
        ov_DbFldList* change = ov_DbFldList_create(_T("NOTE"), longer.c_str(), NULL);
        std::string said = "top " + std::to_string(ov_Db_topRec(table, -1));
        said += " mod " + std::to_string(ov_Db_modRec(table, change));
        said += " next " + std::to_string(ov_Db_nextRec(table, -1));
        said += " at " + std::to_string(ov_Db_getRecordNo(table));
        said += " del " + std::to_string(ov_Db_delRec(table));
        said += " next " + std::to_string(ov_Db_nextRec(table, -1));
        ov_Db_assignFldStr(table, _T("NOTE"), longer.c_str());
        said += " write " + std::to_string(ov_Db_writeRec(table));
        said += " top " + std::to_string(ov_Db_topRec(table, -1));
        said += " close " + std::to_string(ov_Db_closeDb(table));
        ov_DbFldList_destroy(change);
        return said;
    });
    // The memo change answers 1 and the moves after it answer 0. The deletion of record 2 answers
    // 0, and the second memo write answers the engine's error.
    EXPECT_EQ(answers, "top 0 mod 1 next 0 at 2 del 0 next 0 write -21 top 0 close 0");
    int table = ov_Db_openDb(_T("X:\\Full"));
    ov_Db_topRec(table, -1);
    // After the reopen every note is its original, and only record 2 (i == 1) is deleted: the
    // failed changes were dropped and the deletion kept.
    for (int i = 0; i < 3; i++, ov_Db_nextRec(table, -1)) {
        EXPECT_TRUE(readNote(table) == noteOf(i)) << i;
        EXPECT_EQ(ov_Db_deleted(table), i == 1) << i;
    }
}
