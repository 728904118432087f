/* The bytes the engine leaves in its files do not depend on when changes reach the disk:
 * a sequence of appends, rewrites, copies and deletions leaves the bytes of fixtures that
 * were written with every change reaching the file at once, and the same bytes as a run
 * that flushes after every change (without an index, which a flush writes whole), also
 * for large tables and for dBASE III memos. */
#include <gtest/gtest.h>

#include <filesystem>

#include "xbase_test_util.h"

using namespace ov::xbase;
using xbase_test::readFile;
using xbase_test::runPeer;
using xbase_test::testSource;

namespace {

/* Header bytes 1 to 3 hold the date of the last change. */
const size_t kDateAt = 1;
const size_t kDateSize = 3;

/* An index file's bytes 16 to 63 hold the identity of its table file (device, inode, times)
 * as the engine last wrote both. */
const size_t kTableStampAt = 16;
const size_t kTableStampSize = 48;

/* The bytes without those that name when or where they were written: a table's date, an
 * index's stamp of its table. */
std::string withoutDate(std::string bytes, const std::string& ext) {
    const bool index = ext == ".cdx";
    const size_t at = index ? kTableStampAt : kDateAt;
    const size_t size = index ? kTableStampSize : kDateSize;
    if (bytes.size() >= at + size)
        bytes.replace(at, size, size, '\0');
    return bytes;
}

/* Appends count records with memos to an open table (fields NAME, QTY and NOTE, and in
 * a table made here PIC), with the other changes the engine gathers or writes at
 * once in between; flushes after every change when flushEach is set. */
void changeTable(Table& table, uint32_t count, bool flushEach) {
    auto changed = [&](int status) {
        ASSERT_EQ(status, kOk);
        if (flushEach) {
            ASSERT_EQ(table.flush(), kOk);
        }
    };
    const int kMadeFields = 4;
    Field* qty = table.field("QTY");
    Field* pic = table.fieldCount() == kMadeFields ? table.field("PIC") : nullptr;
    for (uint32_t n = 1; n <= count; n++) {
        std::string note = "note " + std::to_string(n) + std::string(n % 200, 'n');
        ASSERT_EQ(table.appendStart(false), kOk);
        ASSERT_EQ(table.field("NAME")->assign(("name" + std::to_string(n % 97)).c_str()), kOk);
        ASSERT_EQ(table.field("NOTE")->assign(note.data(), note.size()), kOk);
        ASSERT_EQ(qty->assignDouble(n * 0.5), kOk);
        if (pic) {
            ASSERT_EQ(pic->assign(std::string(n % 3, '\x01').c_str()), kOk);
        }
        changed(table.append());
        if (n % 7 == 0) { /* a blank record, then its values: a new record rewritten */
            changed(table.appendBlank());
            ASSERT_EQ(table.field("NOTE")->assign("filled later"), kOk);
            changed(table.skip(-1));
        }
        if (n % 11 == 0) { /* a record in the middle, its memo rewritten */
            changed(table.go(n / 2 + 1));
            ASSERT_EQ(table.field("NOTE")->assign("rewritten"), kOk);
            changed(table.write());
        }
        if (n % 13 == 0) { /* a copy of the current record, memos included */
            changed(table.appendStart(true));
            changed(table.append());
        }
        if (n % 17 == 0)
            changed(table.deleteRecord());
    }
}

/* A new table, with an index when indexed is set, changed by changeTable, closed. */
void writeTable(const std::string& dir, uint32_t count, bool indexed, bool flushEach) {
    Context context;
    Table* table = context.create(
        dir + "/seq.dbf",
        {{"NAME", 'C', 10, 0}, {"QTY", 'N', 8, 2}, {"NOTE", 'M', 0, 0}, {"PIC", 'G', 0, 0}});
    ASSERT_NE(table, nullptr) << context.errorText();
    if (indexed) {
        ASSERT_NE(table->createIndex(dir + "/seq.cdx", {{"NAME", "NAME", "", false, false},
                                                        {"QTY", "QTY", "", false, true}}),
                  nullptr)
            << context.errorText();
    }
    changeTable(*table, count, flushEach);
    ASSERT_EQ(context.close(table), kOk);
}

void expectSameFiles(const std::string& dir, const std::string& other, const char* base) {
    for (const char* ext : {".dbf", ".fpt", ".dbt", ".cdx"}) {
        SCOPED_TRACE(std::string(base) + ext);
        std::string ours = readFile(dir + "/" + base + ext);
        EXPECT_TRUE(withoutDate(ours, ext) == withoutDate(readFile(other + "/" + base + ext), ext))
            << ours.size() << " bytes";
    }
}

} // namespace

TEST(WriteBytes, ASequenceOfChangesLeavesTheFixturesBytes) {
    std::string dir = xbase_test::freshDir();
    writeTable(dir, 60, true, false);
    expectSameFiles(dir, testSource("fixtures"), "seq");
}

TEST(WriteBytes, WritingLeavesTheBytesOfFlushingEveryChange) {
    std::string dir = xbase_test::freshDir();
    std::string batch = dir + "/batch", each = dir + "/each";
    std::string out;
    for (const std::string& folder : {batch, each}) {
        const bool flushEach = folder == each;
        std::filesystem::create_directories(folder);
        writeTable(folder, 40000, false, flushEach);
        /* A dBASE III table another program wrote, memos ending with their end marks. */
        ASSERT_EQ(runPeer({"forms", folder}, &out), 0);
        Context context;
        Table* table = context.open(folder + "/db3.dbf");
        ASSERT_NE(table, nullptr) << context.errorText();
        changeTable(*table, 300, flushEach);
        ASSERT_EQ(context.close(table), kOk);
    }
    expectSameFiles(batch, each, "seq");
    expectSameFiles(batch, each, "db3");
}
