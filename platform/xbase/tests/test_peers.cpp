/* Tables judged by outside programs: python3-dbf and python3-dbfread read the tables
 * written here, and tables written by python3-dbf are read here the same. */
#include <gtest/gtest.h>

#include "xbase_test_util.h"

using namespace ov::xbase;
using xbase_test::dump;
using xbase_test::runPeer;

namespace {

// Seven fields, one of each kind C, N, F, L, D and M, plus a 254-wide C. The expected header below
// shows "name" stored as NAME and the memo's width 0 stored as 4.
std::vector<FieldSpec> peerFields() {
    return {{"name", 'C', 12, 0}, {"QTY", 'N', 9, 3},  {"RATE", 'F', 10, 2}, {"OK", 'L', 1, 0},
            {"BORN", 'D', 8, 0},  {"NOTE", 'M', 0, 0}, {"WIDE", 'C', 254, 0}};
}

/* Fills the current record; a NULL name leaves that field as it is. */
void fill(Table& table, const char* name, double qty, const char* ok, const char* born,
          const std::string& note) {
    if (name) {
        EXPECT_EQ(table.field("NAME")->assign(name), kOk);
    }
    // QTY is N 9 3, so -12.5 is read back as "-12.500" and 7 as "7.000".
    EXPECT_EQ(table.field("QTY")->assignDouble(qty), kOk);
    // RATE takes twice QTY, truncated by long(). For example -12.5 gives -25 ("-25.00"), and
    // 999.999 gives 1999.998, which truncates to 1999 ("1999.00").
    EXPECT_EQ(table.field("RATE")->assignLong(long(qty * 2)), kOk);
    EXPECT_EQ(table.field("OK")->assign(ok), kOk);
    EXPECT_EQ(table.field("BORN")->assign(born), kOk);
    EXPECT_EQ(table.field("NOTE")->assign(note.data(), note.size()), kOk);
}

std::string record(int number, int deleted, const std::string& values) {
    return "record " + std::to_string(number) + " deleted=" + std::to_string(deleted) + "\n" +
           values;
}

std::string values(const char* name, const char* qty, const char* rate, const char* ok,
                   const char* born, const std::string& note, const std::string& wide) {
    return std::string("  NAME=") + name + "\n  QTY=" + qty + "\n  RATE=" + rate + "\n  OK=" + ok +
           "\n  BORN=" + born + "\n  NOTE=" + note + "\n  WIDE=" + wide + "\n";
}

} // namespace

TEST(Peers, TablesWrittenHereAreReadTheSameByDbfAndDbfread) {
    std::string dir = xbase_test::freshDir();
    Context context;
    Table* table = context.create(dir + "/Peer.DBF", peerFields());
    ASSERT_NE(table, nullptr) << context.errorText();
    std::string longMemo(3000, 'm');
    std::string wide(254, 'w');

    ASSERT_EQ(table->appendBlank(), kOk);
    // The 0xE9 byte in "caf\xe9" appears in both dumps as the escape text caf\xe9, as the expected
    // values show.
    fill(*table, "caf\xe9", -12.5, "T", "20240305", "two\r\nlines");
    ASSERT_EQ(table->field("WIDE")->assign(wide.c_str()), kOk);
    // Record 2 starts as a copy of record 1. fill then replaces every field except WIDE, so record
    // 2 keeps record 1's 254 w's.
    ASSERT_EQ(table->appendStart(true), kOk); /* a copy of record 1, memo included */
    fill(*table, "gone", 7, "n", "19991231", "to be packed");
    ASSERT_EQ(table->append(), kOk);
    // Marks the record just appended, record 2, which the dumps show as deleted=1.
    ASSERT_EQ(table->deleteRecord(), kOk);
    ASSERT_EQ(table->appendStart(false), kOk);
    // The expected values read "?" for OK back as blank and the empty date as blank.
    fill(*table, "long", 999.999, "?", "", longMemo);
    ASSERT_EQ(table->append(), kOk);
    ASSERT_EQ(table->appendBlank(), kOk); /* stays blank */
    ASSERT_EQ(table->go(1), kOk);
    // This changes record 1's memo after three more records were added. Record 2's copied memo is
    // "to be packed" by then, so only record 1 shows the new text.
    ASSERT_EQ(table->field("NOTE")->assign("rewritten memo"), kOk); /* written on leaving */
    ASSERT_EQ(context.close(table), kOk);

    std::string header = "field NAME C 12 0\nfield QTY N 9 3\nfield RATE F 10 2\n"
                         "field OK L 1 0\nfield BORN D 8 0\nfield NOTE M 4 0\n"
                         "field WIDE C 254 0\n";
    std::string first =
        values("caf\\xe9", "-12.500", "-25.00", "T", "20240305", "rewritten memo", wide);
    std::string third = values("long", "999.999", "1999.00", "", "", longMemo, wide);
    std::string blank = values("", "", "", "", "", "", "");
    std::string expected =
        header + record(1, 0, first) +
        record(2, 1, values("gone", "7.000", "14.00", "F", "19991231", "to be packed", wide)) +
        record(3, 0, third) + record(4, 0, blank);
    std::string seen;
    // The outside program prints in the same format as dump(), so one expected string checks both
    // peers and this engine.
    ASSERT_EQ(runPeer({"read", dir + "/Peer.DBF"}, &seen), 0);
    EXPECT_EQ(seen, expected);

    table = context.open(dir + "/Peer.DBF");
    ASSERT_NE(table, nullptr) << context.errorText();
    EXPECT_EQ(dump(*table), expected);
    // Packing drops deleted record 2 and renumbers the rest, so record 3 is reported as record 2
    // below.
    ASSERT_EQ(table->pack(), kOk);
    EXPECT_EQ(table->recordCount(), 3u);
    ASSERT_EQ(context.close(table), kOk);
    ASSERT_EQ(runPeer({"read", dir + "/Peer.DBF"}, &seen), 0);
    EXPECT_EQ(seen, header + record(1, 0, first) + record(2, 0, third) + record(3, 0, blank));
}

TEST(Peers, TablesWrittenByDbfAreReadTheSameHere) {
    std::string dir = xbase_test::freshDir();
    std::string seen;
    // The peer writes fox2.dbf and visual.dbf into dir. Each is then checked with the peer's own
    // read output as the reference.
    ASSERT_EQ(runPeer({"write", dir}, &seen), 0);
    for (const char* name : {"fox2", "visual"}) {
        SCOPED_TRACE(name);
        std::string path = dir + "/" + name + ".dbf";
        ASSERT_EQ(runPeer({"read", path}, &seen), 0);
        Context context;
        // The first opening passes true, as the reading openings elsewhere do. It checks the 1252
        // code page mark and compares the two dumps.
        Table* table = context.open(path, true);
        ASSERT_NE(table, nullptr) << context.errorText();
        EXPECT_EQ(codePageOfMark(table->codePageMark()), 1252u);
        EXPECT_EQ(dump(*table), seen);
        ASSERT_EQ(context.close(table), kOk);

        /* Changing memos and appending in the other program's table keeps it readable. */
        table = context.open(path);
        ASSERT_NE(table, nullptr) << context.errorText();
        ASSERT_EQ(table->go(1), kOk);
        ASSERT_EQ(table->field("NOTE")->assign("changed here"), kOk);
        // The appended record copies record 1, including the memo just changed, before NAME is
        // set.
        ASSERT_EQ(table->appendStart(true), kOk);
        ASSERT_EQ(table->field("NAME")->assign("added"), kOk);
        ASSERT_EQ(table->append(), kOk);
        // This dump is taken before close and compared with the peer's reading after close, so
        // whatever close writes must match what this opening showed.
        std::string ours = dump(*table);
        ASSERT_EQ(context.close(table), kOk);
        ASSERT_EQ(runPeer({"read", path}, &seen), 0);
        EXPECT_EQ(seen, ours);
        // This confirms the changed memo is present, not just that both readings agree.
        EXPECT_NE(ours.find("NOTE=changed here"), std::string::npos);
    }
}
