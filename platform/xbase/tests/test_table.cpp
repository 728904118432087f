/* Tests of tables: create, open, navigation, appending, writing, deleting, packing,
 * read-only use, companion memo files and the record hooks. */
#include <gtest/gtest.h>

#include <filesystem>

#include "xbase_test_util.h"

using namespace ov::xbase;
using xbase_test::readFile;

namespace {

// The three fields give a character, a numeric with one decimal and a memo field, so every table
// made from them has a companion memo file; the header sizes checked further down count three
// 32-byte field descriptors, one per entry here.
std::vector<FieldSpec> itemFields() {
    return {{"ITEM", 'C', 8, 0}, {"SIZE", 'N', 6, 1}, {"NOTE", 'M', 10, 0}};
}

/* A table of count records ITEM "r<n>", SIZE n, NOTE "memo <n>", closed again. */
void makeItems(const std::string& path, int count) {
    // With replaceOnCreate set, create overwrites a table already at the path, so the helper can
    // build over an earlier table; unset, create answers kErrExists, as
    // CreateRefusesOrReplacesAnExistingTable shows.
    Context context;
    context.settings().replaceOnCreate = true;
    Table* table = context.create(path, itemFields());
    ASSERT_NE(table, nullptr) << context.errorText();
    for (int n = 1; n <= count; n++) {
        // Each appendBlank adds a blank record and makes it current; the assigns below only fill
        // its buffer, which reaches the file when the next appendBlank leaves the record or when
        // close runs.
        ASSERT_EQ(table->appendBlank(), kOk);
        ASSERT_EQ(table->field("ITEM")->assign(("r" + std::to_string(n)).c_str()), kOk);
        ASSERT_EQ(table->field("SIZE")->assignInt(n), kOk);
        ASSERT_EQ(table->field("NOTE")->assign(("memo " + std::to_string(n)).c_str()), kOk);
    }
    ASSERT_EQ(context.close(table), kOk);
}

// ITEM is padded with spaces to its width of 8, so the text is cut at its first blank: "r3      "
// gives "r3". A value that fills all 8 places has no blank, and find then returns npos, so substr
// keeps the whole text.
std::string item(Table& table) {
    std::string_view text = table.field(1)->text();
    return std::string(text.substr(0, text.find(' ')));
}

} // namespace

TEST(Table, NavigationReportsPositionAndEnds) {
    std::string dir = xbase_test::freshDir();
    makeItems(dir + "/items", 3);
    Context context;
    Table* table = context.open(dir + "/items"); /* ".dbf" added */
    ASSERT_NE(table, nullptr) << context.errorText();
    EXPECT_EQ(table->path(), dir + "/items.dbf");
    EXPECT_EQ(table->recordCount(), 3u);
    EXPECT_EQ(table->recordNumber(), 1u); /* open starts on the first record */

    EXPECT_EQ(table->bottom(), kOk);
    EXPECT_EQ(item(*table), "r3");
    // Skipping past the last record answers kEof and moves to record count + 1 (here 4), a record
    // that holds nothing: ITEM reads as 8 spaces and the memo as empty text.
    EXPECT_EQ(table->skip(1), kEof);
    EXPECT_TRUE(table->eof());
    EXPECT_EQ(table->recordNumber(), 4u);
    EXPECT_EQ(table->field("ITEM")->text(), "        ");
    EXPECT_EQ(table->field("NOTE")->text(), "");
    // From end of file, one step back lands on the last record rather than answering kBof.
    EXPECT_EQ(table->skip(-1), kOk); /* back from end of file: the last record */
    EXPECT_EQ(item(*table), "r3");
    // Stepping back past the first record answers kBof and stops on record 1 instead of going
    // below it.
    EXPECT_EQ(table->skip(-5), kBof);
    EXPECT_TRUE(table->bof());
    EXPECT_EQ(table->recordNumber(), 1u);
    EXPECT_EQ(table->skip(2), kOk);
    EXPECT_EQ(item(*table), "r3");
    EXPECT_EQ(table->field("NOTE")->text(), "memo 3");
    EXPECT_EQ(table->go(2), kOk);
    EXPECT_EQ(table->field("NOTE")->text(), "memo 2");
    // A go outside 1..recordCount fails with kErrRecordNumber, keeps the current record and leaves
    // the code in the context.
    EXPECT_EQ(table->go(4), kErrRecordNumber);
    EXPECT_EQ(table->go(0), kErrRecordNumber);
    EXPECT_EQ(table->recordNumber(), 2u); /* unchanged by a failed go */
    EXPECT_EQ(context.errorCode(), kErrRecordNumber);

    // A table with no records sits at record 1, which is count + 1: top and bottom answer kEof,
    // eof and bof are both true, and any change answers kErrNoRecord because no record is current.
    Table* empty = context.create(dir + "/empty", {{"A", 'C', 1, 0}});
    ASSERT_NE(empty, nullptr) << context.errorText();
    EXPECT_EQ(empty->top(), kEof);
    EXPECT_TRUE(empty->eof() && empty->bof());
    EXPECT_EQ(empty->bottom(), kEof);
    EXPECT_EQ(empty->skip(1), kEof);
    EXPECT_EQ(empty->recordNumber(), 1u);
    EXPECT_EQ(empty->field("A")->assign("x"), kErrNoRecord);
    EXPECT_EQ(empty->deleteRecord(), kErrNoRecord);
    EXPECT_EQ(empty->write(), kErrNoRecord);
    // The context keeps each table it opened or created until closeAll closes them all and empties
    // the list.
    EXPECT_EQ(context.tables().size(), 2u);
    EXPECT_EQ(context.closeAll(), kOk);
    EXPECT_TRUE(context.tables().empty());
}

TEST(Table, ChangesAreWrittenOnLeavingTheRecordAndByWrite) {
    std::string dir = xbase_test::freshDir();
    makeItems(dir + "/items.dbf", 3);
    Context context;
    Table* table = context.open(dir + "/items.dbf");
    ASSERT_NE(table, nullptr);
    // Both the new ITEM and the deleted mark stay in record 1's buffer until skip leaves the
    // record.
    ASSERT_EQ(table->field("ITEM")->assign("first"), kOk);
    ASSERT_EQ(table->deleteRecord(), kOk);
    ASSERT_EQ(table->skip(1), kOk); /* record 1 written here */
    ASSERT_EQ(table->field("NOTE")->assign("copied"), kOk);
    // write(3) stores the current buffer, still record 2's values and its new memo, into record 3,
    // and record 2 stays current.
    ASSERT_EQ(table->write(3), kOk); /* record 2's buffer, memo too, into record 3 */
    // This assign still belongs to record 2, so close writes it over record 2 while record 3 keeps
    // "copied".
    ASSERT_EQ(table->field("NOTE")->assign("second"), kOk);
    ASSERT_EQ(context.close(table), kOk); /* record 2 written on close */

    // The true argument opens the table read-only, so checking it changes neither file.
    table = context.open(dir + "/items.dbf", true);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(item(*table), "first");
    EXPECT_TRUE(table->deleted());
    ASSERT_EQ(table->skip(1), kOk);
    EXPECT_FALSE(table->deleted());
    EXPECT_EQ(table->field("NOTE")->text(), "second");
    ASSERT_EQ(table->skip(1), kOk);
    EXPECT_EQ(item(*table), "r2");
    EXPECT_EQ(table->field("NOTE")->text(), "copied");

    /* recall clears the flag again. */
    ASSERT_EQ(context.close(table), kOk);
    table = context.open(dir + "/items.dbf");
    ASSERT_EQ(table->recall(), kOk);
    // append without a pending appendStart answers kErrAppend.
    ASSERT_EQ(table->append(), kErrAppend);
    ASSERT_EQ(context.close(table), kOk);
    table = context.open(dir + "/items.dbf");
    // The recall reached the file when the table was closed.
    EXPECT_FALSE(table->deleted());
}

TEST(Table, AppendStartCopiesTheRecordAndItsMemosOrNot) {
    std::string dir = xbase_test::freshDir();
    makeItems(dir + "/items.dbf", 2);
    Context context;
    Table* table = context.open(dir + "/items.dbf");
    ASSERT_EQ(table->go(2), kOk);
    // The pending record copies record 2's fields; with true its memo comes along too, and append
    // adds it as record 3.
    ASSERT_EQ(table->appendStart(true), kOk);
    ASSERT_EQ(table->append(), kOk);
    // With false the fields are still copied from the current record but the memo is not: record 4
    // later comes out as "r1:" with an empty note.
    ASSERT_EQ(table->appendStart(false), kOk);
    ASSERT_EQ(table->field("ITEM")->assign("r4"), kOk);
    // Moving away drops the pending record, so the edit to "r4" never reaches the file and the
    // count stays 3.
    ASSERT_EQ(table->go(1), kOk); /* abandons the pending append */
    EXPECT_EQ(table->recordCount(), 3u);
    ASSERT_EQ(table->appendStart(false), kOk);
    ASSERT_EQ(table->append(), kOk);
    EXPECT_EQ(table->recordNumber(), 4u);
    /* The copy's memo is its own: changing it leaves the original's. */
    ASSERT_EQ(table->go(3), kOk);
    EXPECT_EQ(item(*table), "r2");
    EXPECT_EQ(table->field("NOTE")->text(), "memo 2");
    ASSERT_EQ(table->field("NOTE")->assign("memo 3"), kOk);
    ASSERT_EQ(context.close(table), kOk);

    table = context.open(dir + "/items.dbf");
    std::vector<std::string> notes;
    for (int s = table->top(); s == kOk; s = table->skip(1))
        notes.push_back(item(*table) + ":" + std::string(table->field("NOTE")->text()));
    EXPECT_EQ(notes, (std::vector<std::string>{"r1:memo 1", "r2:memo 2", "r2:memo 3", "r1:"}));
}

TEST(Table, PackRemovesExactlyTheDeletedRecordsAndCompactsMemos) {
    std::string dir = xbase_test::freshDir();
    makeItems(dir + "/items.dbf", 6);
    Context context;
    Table* table = context.open(dir + "/items.dbf");
    // Records 1, 4 and 5 are marked, so 2, 3 and 6 should survive with their memos.
    for (uint32_t n : {1u, 4u, 5u}) {
        ASSERT_EQ(table->go(n), kOk);
        ASSERT_EQ(table->deleteRecord(), kOk);
    }
    uintmax_t memoBefore = std::filesystem::file_size(table->memoPath());
    // pack keeps 3 records and leaves record 1 current.
    ASSERT_EQ(table->pack(), kOk);
    EXPECT_EQ(table->recordCount(), 3u);
    EXPECT_EQ(table->recordNumber(), 1u);
    std::vector<std::string> kept;
    for (int s = table->top(); s == kOk; s = table->skip(1))
        kept.push_back(item(*table) + ":" + std::string(table->field("NOTE")->text()));
    EXPECT_EQ(kept, (std::vector<std::string>{"r2:memo 2", "r3:memo 3", "r6:memo 6"}));
    // The memos of the removed records are dropped from the memo file, which shrinks.
    EXPECT_LT(std::filesystem::file_size(table->memoPath()), memoBefore);
    // No ".pack" working file is left beside the table.
    EXPECT_FALSE(std::filesystem::exists(dir + "/items.dbf.pack"));

    /* Packing everything away leaves an empty table at end of file. */
    for (int s = table->top(); s == kOk; s = table->skip(1))
        ASSERT_EQ(table->deleteRecord(), kOk);
    // Removing every record answers kEof, since the table is left with no record to stand on.
    EXPECT_EQ(table->pack(), kEof);
    EXPECT_EQ(table->recordCount(), 0u);
    ASSERT_EQ(context.close(table), kOk);
    // With no records the table file is its header (32 bytes, three 32-byte descriptors, 1 byte
    // and 263 more) plus one trailing byte.
    EXPECT_EQ(std::filesystem::file_size(dir + "/items.dbf"), 32u + 3 * 32 + 1 + 263 + 1);
}

TEST(Table, ReadOnlyTableIsNeverWritten) {
    std::string dir = xbase_test::freshDir();
    makeItems(dir + "/items.dbf", 2);
    // The bytes of both files before opening, compared again after close.
    std::string table0 = readFile(dir + "/items.dbf"), memo0 = readFile(dir + "/items.fpt");
    Context context;
    // Every change below is expected to fail, so the context is told not to report errors.
    context.settings().reportErrors = false;
    Table* table = context.open(dir + "/items.dbf", true);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->readOnly());
    EXPECT_EQ(table->field("ITEM")->assign("x"), kErrReadOnly);
    EXPECT_EQ(table->field("SIZE")->assignDouble(1), kErrReadOnly);
    EXPECT_EQ(table->field("NOTE")->assign("x"), kErrReadOnly);
    EXPECT_EQ(table->deleteRecord(), kErrReadOnly);
    EXPECT_EQ(table->recall(), kErrReadOnly);
    EXPECT_EQ(table->appendBlank(), kErrReadOnly);
    EXPECT_EQ(table->appendStart(true), kErrReadOnly);
    EXPECT_EQ(table->write(1), kErrReadOnly);
    EXPECT_EQ(table->pack(), kErrReadOnly);
    // Reading a memo and moving still work on a read-only table.
    EXPECT_EQ(table->field("NOTE")->text(), "memo 1");
    EXPECT_EQ(table->skip(1), kOk);
    EXPECT_EQ(context.close(table), kOk);
    EXPECT_EQ(readFile(dir + "/items.dbf"), table0);
    EXPECT_EQ(readFile(dir + "/items.fpt"), memo0);
}

TEST(Table, CreateRefusesOrReplacesAnExistingTable) {
    std::string dir = xbase_test::freshDir();
    makeItems(dir + "/items.dbf", 2);
    Context context;
    context.settings().reportErrors = false;
    // Without replaceOnCreate, create refuses with kErrExists and the old table keeps its 2
    // records.
    EXPECT_EQ(context.create(dir + "/items.dbf", itemFields()), nullptr);
    EXPECT_EQ(context.errorCode(), kErrExists);
    EXPECT_EQ(context.open(dir + "/items.dbf")->recordCount(), 2u);
    context.closeAll();

    context.settings().replaceOnCreate = true;
    // The replacement has one character field and no memo field, so it gets no memo file: the old
    // one is deleted and memoPath is empty.
    Table* table = context.create(dir + "/items.dbf", {{"ONLY", 'C', 3, 0}});
    ASSERT_NE(table, nullptr) << context.errorText();
    EXPECT_EQ(table->recordCount(), 0u);
    EXPECT_EQ(table->fieldCount(), 1);
    /* The old memo file does not belong to the new table. */
    EXPECT_FALSE(std::filesystem::exists(dir + "/items.fpt"));
    EXPECT_EQ(table->memoPath(), "");
}

/* A new table's files hold their headers and nothing more, from the moment it is created,
 * and again after its appends: the room appends write into is given back. */
TEST(Table, NewTablesFilesHoldJustTheirContent) {
    std::string dir = xbase_test::freshDir();
    Context context;
    Table* table = context.create(dir + "/items.dbf", itemFields());
    ASSERT_NE(table, nullptr) << context.errorText();
    const uintmax_t header = 32u + 3 * 32 + 1 + 263, memoHeader = 512;
    // Right after create, each file holds only its header, plus the table file's one trailing
    // byte.
    EXPECT_EQ(std::filesystem::file_size(dir + "/items.dbf"), header + 1);
    EXPECT_EQ(std::filesystem::file_size(dir + "/items.fpt"), memoHeader);
    ASSERT_EQ(table->appendBlank(), kOk);
    ASSERT_EQ(table->field("NOTE")->assign("a memo"), kOk);
    const uintmax_t record = table->recordLength();
    ASSERT_EQ(context.close(table), kOk);
    // One record grows the table file by exactly recordLength bytes, and one short memo grows the
    // memo file by 64 bytes.
    EXPECT_EQ(std::filesystem::file_size(dir + "/items.dbf"), header + record + 1);
    EXPECT_EQ(std::filesystem::file_size(dir + "/items.fpt"), memoHeader + 64);
}

TEST(Table, CompanionMemoFileIsFoundWhateverTheCase) {
    std::string dir = xbase_test::freshDir();
    makeItems(dir + "/PIPE.DBF", 1);
    EXPECT_TRUE(std::filesystem::exists(dir + "/PIPE.FPT"));
    // The memo file now differs from the table's name in case only.
    std::filesystem::rename(dir + "/PIPE.FPT", dir + "/pipe.fpt");
    Context context;
    Table* table = context.open(dir + "/PIPE.DBF");
    ASSERT_NE(table, nullptr) << context.errorText();
    // open finds the lower-case memo file, and field names are matched whatever their case, as
    // "note" finding NOTE shows.
    EXPECT_EQ(table->memoPath(), dir + "/pipe.fpt");
    EXPECT_EQ(table->field("note")->text(), "memo 1");
    /* Replacing the table rewrites that memo file rather than adding a second one. */
    context.closeAll();
    context.settings().replaceOnCreate = true;
    table = context.create(dir + "/PIPE.DBF", itemFields());
    ASSERT_NE(table, nullptr);
    // The replacement writes its memo to the existing pipe.fpt, and no upper-case PIPE.FPT
    // appears.
    EXPECT_EQ(table->memoPath(), dir + "/pipe.fpt");
    EXPECT_FALSE(std::filesystem::exists(dir + "/PIPE.FPT"));
}

namespace {

/* Records every hook call; answers a failure while refuse is set. */
struct Recorder : RecordListener {
    // One line per hook call, in the order the table made them.
    std::vector<std::string> calls;
    bool refuse = false;
    // oldRecord is null for a newly appended record. The log skips each record's first byte and
    // takes the 8 bytes of ITEM after it, as the expected lines show.
    int recordWritten(Table&, uint32_t number, const char* oldRecord,
                      const char* newRecord) override {
        calls.push_back("write " + std::to_string(number) + " " +
                        (oldRecord ? std::string(oldRecord + 1, 8) : std::string("new")) + "->" +
                        std::string(newRecord + 1, 8));
        // The table hands this answer back from the call that wrote the record.
        return refuse ? kErrArgument : kOk;
    }
    int packed(Table& table) override {
        calls.push_back("packed " + std::to_string(table.recordCount()));
        return kOk;
    }
    void closing(Table&) override { calls.push_back("closing"); }
};

} // namespace

TEST(Table, ListenersSeeEveryRecordWriteAndPack) {
    std::string dir = xbase_test::freshDir();
    makeItems(dir + "/items.dbf", 2);
    Context context;
    Table* table = context.open(dir + "/items.dbf");
    Recorder recorder;
    table->addListener(&recorder);
    ASSERT_EQ(table->field("ITEM")->assign("one"), kOk);
    ASSERT_EQ(table->deleteRecord(), kOk);
    ASSERT_EQ(table->skip(1), kOk);
    ASSERT_EQ(table->appendBlank(), kOk);
    /* A listener's failure is answered; the record is written before it is told. */
    recorder.refuse = true;
    ASSERT_EQ(table->field("ITEM")->assign("refused"), kOk);
    EXPECT_EQ(table->write(), kErrArgument);
    recorder.refuse = false;
    ASSERT_EQ(table->field("ITEM")->assign("three"), kOk);
    ASSERT_EQ(table->pack(), kOk);
    ASSERT_EQ(context.close(table), kOk);
    // The appended record is logged as new and blank; the refused write still reached the file,
    // since the next entry's old value is "refused "; pack writes record 3 before packing, then 2
    // records remain, since record 1 was deleted; close tells the listener last.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"write 1 r1      ->one     ", "write 3 new->        ",
                                        "write 3         ->refused ", "write 3 refused ->three   ",
                                        "packed 2", "closing"}));
}
