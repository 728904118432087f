/* Tests of untrusted files: corrupt or truncated headers, record counts that disagree
 * with the file, broken memo files and memo pointers give a clear status, never a crash. */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "xbase_test_util.h"

using namespace ov::xbase;
using xbase_test::readFile;
using xbase_test::writeFile;

namespace {

/* ITEM C(8), SIZE N(6,1), NOTE M: header 392 bytes, records of 19 bytes. */
const unsigned kHeader = 392;
// kRecord is the deletion-flag byte plus the widths 8, 6 and 4. Within a record ITEM starts at
// byte 1, SIZE at 9 and the NOTE memo pointer at 15, which the cases below overwrite through
// kHeader + 15.
const unsigned kRecord = 19;

class BadInput : public testing::Test {
protected:
    // Each test starts from a freshly written table of two records, each with a memo. The bytes of
    // both files are kept in table0 and memo0, so every case damages a copy and rewrites the files
    // from it.
    void SetUp() override {
        dir = xbase_test::freshDir();
        context.settings().reportErrors = false;
        Table* table = context.create(
            dir + "/t.dbf", {{"ITEM", 'C', 8, 0}, {"SIZE", 'N', 6, 1}, {"NOTE", 'M', 4, 0}});
        ASSERT_NE(table, nullptr);
        for (const char* note : {"first memo", "second memo"}) {
            ASSERT_EQ(table->appendBlank(), kOk);
            ASSERT_EQ(table->field("ITEM")->assign("item"), kOk);
            ASSERT_EQ(table->field("NOTE")->assign(note), kOk);
        }
        ASSERT_EQ(context.close(table), kOk);
        table0 = readFile(dir + "/t.dbf");
        memo0 = readFile(dir + "/t.fpt");
        // 392 + 2 * 19 + 1 = 431 bytes: the extra byte is the end-of-file mark after the last
        // record.
        ASSERT_EQ(table0.size(), kHeader + 2 * kRecord + 1);
    }

    /* Opens the table and, when that works, reads every value of every record. */
    int openAndRead() {
        // Clearing first means the returned code belongs to this attempt alone, not to an earlier
        // case.
        context.clearError();
        Table* table = context.open(dir + "/t.dbf");
        if (!table)
            return context.errorCode();
        // Reading each field's text is what reaches the memo file, so a memo fault shows up as the
        // context's error code even when open succeeded.
        for (int s = table->top(); s == kOk; s = table->skip(1)) {
            for (int i = 1; i <= table->fieldCount(); i++)
                table->field(i)->text();
        }
        context.close(table);
        return context.errorCode();
    }

    std::string dir;
    Context context;
    std::string table0, memo0;
};

// Stores value little-endian: byte at + i gets bits 8i to 8i+7, so 3 becomes 03 00 00 00.
void put32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; i++)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

} // namespace

TEST_F(BadInput, CorruptTableFilesAreRefusedWithAStatus) {
    // The damages rely on this layout: field descriptors are 32 bytes each from offset 32, with
    // the type at 11 and the width at 16 inside one. Bytes 8 and 9 hold the header length, byte 10
    // the record length and bytes 4 to 7 the record count.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        int status;
    } cases[] = {
        {"truncated header", [](std::string& b) { b.resize(10); }, kErrHeader},
        {"empty file", [](std::string& b) { b.clear(); }, kErrHeader},
        {"unknown version", [](std::string& b) { b[0] = char(0x8c); }, kErrHeader},
        {"header longer than the file",
         [](std::string& b) { b[8] = char(0x60), b[9] = char(0xea); }, kErrHeader},
        {"header too short", [](std::string& b) { b[8] = 40, b[9] = 0; }, kErrHeader},
        {"no field end mark", [](std::string& b) { b[32 + 3 * 32] = 'X'; }, kErrHeader},
        {"no end mark in the header", [](std::string& b) { b[8] = char(128), b[9] = 0; },
         kErrHeader},
        {"field width 0", [](std::string& b) { b[32 + 16] = 0; }, kErrHeader},
        {"field width 255", [](std::string& b) { b[32 + 16] = char(255); }, kErrHeader},
        {"unknown field type", [](std::string& b) { b[32 + 11] = '?'; }, kErrHeader},
        {"memo width 7", [](std::string& b) { b[32 + 64 + 16] = 7; }, kErrHeader},
        {"empty field name", [](std::string& b) { b[32] = 0; }, kErrHeader},
        {"record length disagrees", [](std::string& b) { b[10] = 20; }, kErrHeader},
        {"record count too large", [](std::string& b) { put32(b, 4, 3); }, kErrRecordCount},
        {"record count huge", [](std::string& b) { put32(b, 4, 0xffffffff); }, kErrRecordCount},
        {"records cut short", [](std::string& b) { b.resize(kHeader + kRecord + 5); },
         kErrRecordCount},
    };
    // Each case starts from the intact bytes, so damages never accumulate, and the failure text
    // must name the file.
    for (const Case& c : cases) {
        std::string bytes = table0;
        c.damage(bytes);
        writeFile(dir + "/t.dbf", bytes);
        EXPECT_EQ(openAndRead(), c.status) << c.what;
        EXPECT_NE(context.errorText().find("t.dbf"), std::string::npos) << c.what;
    }
    // A refused open leaves no table registered in the context.
    EXPECT_TRUE(context.tables().empty());
}

TEST_F(BadInput, BrokenMemoFilesAndPointersGiveMemoErrors) {
    struct Case {
        const char* what;
        std::function<void(std::string& table, std::string& memo)> damage;
    } cases[] = {
        {"memo file cut inside its header", [](std::string&, std::string& m) { m.resize(100); }},
        {"memo block size 0", [](std::string&, std::string& m) { m[6] = m[7] = 0; }},
        {"pointer past the end",
         [](std::string& t, std::string&) { put32(t, kHeader + 15, 0x7fffffff); }},
        {"memo longer than the file",
         [](std::string&, std::string& m) { m[512 + 4] = char(0x7f); }},
    };
    // These faults are found only when NOTE is read, so each case expects kErrMemo from
    // openAndRead even though open may work.
    for (const Case& c : cases) {
        std::string table = table0, memo = memo0;
        c.damage(table, memo);
        writeFile(dir + "/t.dbf", table);
        writeFile(dir + "/t.fpt", memo);
        EXPECT_EQ(openAndRead(), kErrMemo) << c.what;
    }
    // With the memo file removed and the intact table written back, opening or reading must also
    // report kErrMemo.
    std::filesystem::remove(dir + "/t.fpt");
    writeFile(dir + "/t.dbf", table0);
    EXPECT_EQ(openAndRead(), kErrMemo) << "missing memo file";
}

TEST_F(BadInput, PackStopsAtABrokenMemoAndLeavesTheFilesAsTheyWere) {
    std::string table = table0;
    // Record 2's NOTE pointer is sent far past the end of the memo file, so pack must fail when it
    // carries that memo over.
    put32(table, kHeader + kRecord + 15, 0x7fffffff);
    writeFile(dir + "/t.dbf", table);
    Table* open = context.open(dir + "/t.dbf");
    ASSERT_NE(open, nullptr);
    // Reading the broken memo gives empty text and records kErrMemo, but the move itself succeeds.
    ASSERT_EQ(open->go(2), kOk);
    EXPECT_EQ(open->field("NOTE")->text(), "");
    EXPECT_EQ(context.errorCode(), kErrMemo);
    ASSERT_EQ(open->go(1), kOk);
    ASSERT_EQ(open->deleteRecord(), kOk);
    // pack fails at record 2's memo, so the record count stays 2 and the memo file keeps its old
    // bytes.
    EXPECT_EQ(open->pack(), kErrMemo);
    EXPECT_EQ(open->recordCount(), 2u);
    EXPECT_EQ(readFile(dir + "/t.fpt"), memo0);
    // A name starting with a dot is taken as a leftover temporary file of the pack.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) /* no new file left */
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    EXPECT_EQ(context.close(open), kOk);
    // The expected bytes are the damaged table with record 1's flag set to '*'. Comparing from
    // kHeader on checks only the records and the end mark.
    table[kHeader] = '*'; /* only the delete reached the file */
    EXPECT_EQ(readFile(dir + "/t.dbf").substr(kHeader), table.substr(kHeader));
}

TEST_F(BadInput, EveryTruncationAndEveryDamagedHeaderByteIsSurvived) {
    // Every prefix shorter than the whole file, 0 to 429 bytes, must be refused with a negative
    // status.
    for (size_t length = 0; length + 1 < table0.size(); length++) { /* all but the end mark */
        writeFile(dir + "/t.dbf", table0.substr(0, length));
        EXPECT_LT(openAndRead(), 0) << length;
    }
    // Memo prefixes are tried in steps of 7 bytes, while the table stays whole each time.
    for (size_t length = 0; length < memo0.size(); length += 7) {
        writeFile(dir + "/t.dbf", table0);
        writeFile(dir + "/t.fpt", memo0.substr(0, length));
        openAndRead(); /* may succeed for the memos still whole: only no crash counts */
    }
    writeFile(dir + "/t.fpt", memo0);
    // Each byte of the header and both records is set to 0xff in turn, with the intact memo file.
    // No status is checked.
    for (size_t at = 0; at < kHeader + 2 * kRecord; at++) {
        std::string bytes = table0;
        bytes[at] = char(0xff);
        writeFile(dir + "/t.dbf", bytes);
        openAndRead();
    }
}
