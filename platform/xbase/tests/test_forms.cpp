/* Tables of the other forms and types other programs write: Visual FoxPro's binary, null
 * and variable-length fields, dBASE III and IV memos, wide character fields, field lists
 * ended by a line feed, and index keys that name their own table. Tables written by
 * python3-dbf and by Perl's XBase are read as dbfread (or, for null values, python3-dbf)
 * reads them; tables written here read back in them. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "xbase_test_util.h"

using namespace ov::xbase;
using xbase_test::dump;
using xbase_test::readFile;
using xbase_test::runPeer;
using xbase_test::runTool;
using xbase_test::testSource;

namespace {

/* Every file of the folder with its bytes. */
std::map<std::string, std::string> snapshot(const std::string& dir) {
    // The map is ordered by path, so comparing two snapshots with == also catches a file added,
    // removed or changed by even one byte.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files[entry.path().string()] = readFile(entry.path().string());
    return files;
}

/* The current record's bytes of the table file. */
std::string storedRecord(const std::string& path, Table& table) {
    // The header length is a little-endian 16-bit value at bytes 8 and 9, and record n starts at
    // headerLength + (n - 1) * recordLength; with a header of 97 bytes and records of 15, record 2
    // starts at byte 112.
    std::string bytes = readFile(path);
    size_t headerLength =
        static_cast<unsigned char>(bytes[8]) | (size_t(static_cast<unsigned char>(bytes[9])) << 8);
    return bytes.substr(headerLength + (table.recordNumber() - 1) * table.recordLength(),
                        table.recordLength());
}

} // namespace

TEST(Forms, TablesOtherProgramsWriteAreReadAsTheirReadersReadThem) {
    std::string dir = xbase_test::freshDir();
    std::string out;
    // Both writers fill the same folder before any case is read, so each case finds its table
    // already made.
    ASSERT_EQ(runPeer({"forms", dir}, &out), 0);
    ASSERT_EQ(runTool("/usr/bin/perl", {testSource("peer_forms.pl"), dir}, &out), 0);
    struct Case {
        const char* file;
        const char* reader; /* dbfread, or dbf where null values are to be seen */
    } cases[] = {
        {"vfptypes", "dbfread"}, {"vfpnull", "dbf"},       {"db3", "dbfread"},
        {"clipper", "dbfread"},  {"shape", "dbfread"},     {"perl_db3", "dbfread"},
        {"perl_db4", "dbfread"}, {"perl_wide", "dbfread"}, {"perl_fox", "dbfread"},
    };
    // One Context serves every case; each table is closed before the next one opens.
    Context context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = dir + "/" + c.file + ".dbf";
        std::string theirs;
        // The reader runs before the snapshot is taken, so only the open and close done here are
        // checked against it.
        ASSERT_EQ(runPeer({c.reader, path}, &theirs), 0);
        std::map<std::string, std::string> before = snapshot(dir);
        // Opening for writing would let close rewrite the header, memo or index, and the snapshot
        // comparison after close would catch any such change.
        Table* table = context.open(path); /* for writing, but only read */
        ASSERT_NE(table, nullptr) << context.errorText();
        EXPECT_EQ(dump(*table), theirs);
        ASSERT_EQ(context.close(table), kOk);
        EXPECT_TRUE(snapshot(dir) == before) << "a table only read has changed";
    }
}

TEST(Forms, MemosChangedInDbaseTablesReadBackInDbfread) {
    std::string dir = xbase_test::freshDir();
    std::string out;
    ASSERT_EQ(runTool("/usr/bin/perl", {testSource("peer_forms.pl"), dir}, &out), 0);
    for (const char* name : {"perl_db3", "perl_db4"}) {
        SCOPED_TRACE(name);
        std::string path = dir + "/" + name + ".dbf";
        Context context;
        Table* table = context.open(path);
        ASSERT_NE(table, nullptr) << context.errorText();
        ASSERT_EQ(table->go(1), kOk);
        // The whole 700-character value is looked for in the dump at the end, so a memo cut short
        // or split across blocks wrongly would fail that search.
        std::string longMemo(700, 'q');
        ASSERT_EQ(table->field("NOTE")->assign(longMemo.c_str()), kOk);
        // The value is assigned between appendStart and append, so the new record is written with
        // its memo already set.
        ASSERT_EQ(table->appendStart(true), kOk);
        ASSERT_EQ(table->field("NOTE")->assign("added here"), kOk);
        ASSERT_EQ(table->append(), kOk);
        /* A dBASE III memo ends at 0x1A, so it cannot hold one. */
        if (std::string(name) == "perl_db3") {
            ASSERT_EQ(table->go(3), kOk);
            ASSERT_EQ(table->field("NOTE")->assign("a\x1a"), kOk);
            // write refuses a memo holding 0x1A and returns kErrFieldValue.
            EXPECT_EQ(table->write(), kErrFieldValue);
            // The refused value is still in the record buffer, so a value that can be stored
            // replaces it before pack writes the record.
            ASSERT_EQ(table->field("NOTE")->assign("two\r\nlines"), kOk);
        }
        // pack runs before the dump, so ours shows the table as dbfread finds it after close.
        ASSERT_EQ(table->pack(), kOk);
        std::string ours = dump(*table);
        ASSERT_EQ(context.close(table), kOk);
        std::string theirs;
        ASSERT_EQ(runPeer({"dbfread", path}, &theirs), 0);
        EXPECT_EQ(ours, theirs);
        EXPECT_NE(ours.find("NOTE=" + longMemo), std::string::npos);
        EXPECT_NE(ours.find("NOTE=added here"), std::string::npos);
    }
}

TEST(Forms, VisualFoxProTypesWrittenHereReadBackInDbfread) {
    std::string dir = xbase_test::freshDir();
    Context context;
    // The letters give integer, currency, double with 3 decimals, date-time, general, memo, a
    // character field of 300 and a varchar of 6; the length 300 does not fit in one byte.
    Table* table = context.create(dir + "/types.dbf", {{"ID", 'I', 0, 0},
                                                       {"PRICE", 'Y', 0, 0},
                                                       {"RATIO", 'B', 0, 3},
                                                       {"STAMP", 'T', 0, 0},
                                                       {"PIC", 'G', 0, 0},
                                                       {"NOTE", 'M', 0, 0},
                                                       {"WIDE", 'C', 300, 0},
                                                       {"CODE", 'V', 6, 0}});
    ASSERT_NE(table, nullptr) << context.errorText();
    struct Row {
        // Row one holds the smallest int32 and the smallest currency (the int64 minimum over
        // 10000), row two the largest. Row three has a leap day and a price that needs rounding.
        // Row four is all empty. STAMP is written both packed and with separators.
        const char *id, *price, *ratio, *stamp, *pic, *wide, *code;
    } rows[] = {
        {"-2147483648", "-922337203685477.5808", "0.1", "20240105103015.250", "bin\x01", "w",
         "abcdef"},
        {"2147483647", "922337203685477.5807", "-1e300", "19991231 23:59:59", "", "", ""},
        {"42", "12.34565", "2", "20000229", "g", "x", "123456"},
        {"", "", "", "", "", "", ""},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(table->appendBlank(), kOk);
        // NOTE takes the WIDE value, so the memo and the wide field are checked with the same
        // text.
        for (auto [name, value] : {std::pair{"ID", row.id},
                                   {"PRICE", row.price},
                                   {"RATIO", row.ratio},
                                   {"STAMP", row.stamp},
                                   {"PIC", row.pic},
                                   {"NOTE", row.wide},
                                   {"WIDE", row.wide},
                                   {"CODE", row.code}})
            EXPECT_EQ(table->field(name)->assign(value), kOk) << name << " " << value;
    }
    ASSERT_EQ(table->go(3), kOk);
    // Currency keeps four decimals, and 12.34565 rounds up in its fifth place to 12.3457.
    EXPECT_EQ(std::string(table->field("PRICE")->text()), "12.3457"); /* exact, rounded */
    // A date alone is stored with midnight as its time, 000000.
    EXPECT_EQ(std::string(table->field("STAMP")->text()), "20000229000000");
    // 3e9 is above 2147483647; the refused assignment leaves the stored 42 in place, which the
    // next line checks.
    EXPECT_EQ(table->field("ID")->assignDouble(3e9), kErrFieldValue); /* does not fit */
    EXPECT_EQ(table->field("ID")->toLong(), 42);
    // 2023 is not a leap year, so 20230229 is not a date.
    EXPECT_EQ(table->field("STAMP")->assign("20230229"), kErrFieldValue);
    EXPECT_EQ(table->field("STAMP")->assignDouble(1), kErrFieldValue);
    // 1e15 is above the currency maximum of about 9.22e14, so it is refused.
    EXPECT_EQ(table->field("PRICE")->assignLong(1000000000000000L), kErrFieldValue);
    // A double field takes a whole number through assignLong.
    EXPECT_EQ(table->field("RATIO")->assignLong(-7), kOk);
    std::string ours = dump(*table);
    ASSERT_EQ(context.close(table), kOk);
    std::string theirs;
    ASSERT_EQ(runPeer({"dbfread", dir + "/types.dbf"}, &theirs), 0);
    EXPECT_EQ(ours, theirs);
    // The smallest currency survives the write and dbfread's read with all its digits.
    EXPECT_NE(ours.find("PRICE=-922337203685477.5808"), std::string::npos);
}

TEST(Forms, NullValuesWrittenHereReadBackInDbf) {
    std::string dir = xbase_test::freshDir();
    Context context;
    // The fifth value, true, marks a field as one that may hold null; PLAIN leaves it out.
    Table* table = context.create(dir + "/nulls.dbf", {{"NAME", 'C', 10, 0, true},
                                                       {"QTY", 'N', 8, 2, true},
                                                       {"ID", 'I', 0, 0, true},
                                                       {"STAMP", 'T', 0, 0, true},
                                                       {"PLAIN", 'C', 4, 0}});
    ASSERT_NE(table, nullptr) << context.errorText();
    ASSERT_EQ(table->appendBlank(), kOk);
    EXPECT_FALSE(table->field("NAME")->isNull()); /* a blank record holds no null */
    EXPECT_EQ(table->field("NAME")->assignNull(), kOk);
    EXPECT_EQ(table->field("QTY")->assignNull(), kOk);
    EXPECT_EQ(table->field("ID")->assign("5"), kOk);
    EXPECT_EQ(table->field("STAMP")->assignNull(), kOk);
    // PLAIN cannot hold null, so assignNull is refused there.
    EXPECT_EQ(table->field("PLAIN")->assignNull(), kErrFieldValue);
    ASSERT_EQ(table->appendBlank(), kOk);
    EXPECT_EQ(table->field("NAME")->assign("named"), kOk);
    EXPECT_EQ(table->field("ID")->assignNull(), kOk);
    EXPECT_EQ(table->field("ID")->assignLong(9), kOk); /* a value clears the null */
    EXPECT_EQ(table->field("QTY")->assignNull(), kOk);
    // The first record is read back from the table, so the nulls must have been kept in the
    // record's null flags and not only in the field objects.
    ASSERT_EQ(table->go(1), kOk);
    EXPECT_TRUE(table->field("NAME")->isNull());
    // A null field reads as empty text, so only isNull tells it apart from an empty value.
    EXPECT_TRUE(table->field("NAME")->text().empty());
    EXPECT_FALSE(table->field("ID")->isNull());
    std::string ours = dump(*table);
    ASSERT_EQ(context.close(table), kOk);
    std::string theirs;
    // The dbf reader is used because it reports nulls, which dbfread does not.
    ASSERT_EQ(runPeer({"dbf", dir + "/nulls.dbf"}, &theirs), 0);
    EXPECT_EQ(ours, theirs);
    EXPECT_NE(ours.find("QTY=<null>"), std::string::npos);
}

/* Neither outside writer makes V or Q fields and dbfread keeps a short value's length
 * byte, so the layout is checked against the published one: the value, zeros, its
 * length in the last byte, and the field's length bit (then its null bit) in _NullFlags. */
TEST(Forms, VarcharAndVarbinaryKeepTheirLength) {
    std::string dir = xbase_test::freshDir();
    Context context;
    Table* table = context.create(
        dir + "/var.dbf", {{"CODE", 'V', 6, 0, true}, {"BLOB", 'Q', 4, 0}, {"FULL", 'V', 3, 0}});
    ASSERT_NE(table, nullptr) << context.errorText();
    ASSERT_EQ(table->appendBlank(), kOk);
    // The value's length is stored with it, so "ab " comes back with its trailing blank and not
    // trimmed.
    ASSERT_EQ(table->field("CODE")->assign("ab "), kOk); /* a trailing blank is kept */
    // The explicit length 2 keeps the leading zero byte from ending the value.
    ASSERT_EQ(table->field("BLOB")->assign("\0\1", 2), kOk);
    ASSERT_EQ(table->field("FULL")->assign("xyz"), kOk);
    ASSERT_EQ(table->appendBlank(), kOk);
    ASSERT_EQ(table->field("CODE")->assignNull(), kOk);
    ASSERT_EQ(context.close(table), kOk);

    table = context.open(dir + "/var.dbf");
    ASSERT_NE(table, nullptr) << context.errorText();
    EXPECT_EQ(std::string(table->field("CODE")->text()), "ab ");
    EXPECT_EQ(std::string(table->field("BLOB")->text()), std::string("\0\1", 2));
    EXPECT_EQ(std::string(table->field("FULL")->text()), "xyz");
    /* CODE: bits 0 (length) and 1 (null); BLOB: bit 2; FULL: bit 3, clear when full. */
    EXPECT_EQ(storedRecord(dir + "/var.dbf", *table), std::string(" ab \0\0\3\0\1\0\2xyz\5", 15));
    ASSERT_EQ(table->skip(1), kOk);
    EXPECT_TRUE(table->field("CODE")->isNull());
    EXPECT_EQ(table->field("BLOB")->text().size(), 0u);
    // In the second record every value byte is zero and the flags byte is 0x0f: CODE's length and
    // null bits, BLOB's length bit, and FULL's length bit, since an empty FULL is not full.
    EXPECT_EQ(storedRecord(dir + "/var.dbf", *table), " " + std::string(13, '\0') + "\x0f");
    ASSERT_EQ(context.close(table), kOk);
}

TEST(Forms, KeysNamingTheirOwnTableOrderAsXBaseIndexReadsThem) {
    std::string dir = xbase_test::freshDir();
    Context context;
    Table* table = context.create(
        dir + "/COTACAO.DBF", {{"CDINDX", 'C', 4, 0}, {"DTCOTA", 'D', 8, 0}, {"VALOR", 'N', 8, 2}});
    ASSERT_NE(table, nullptr) << context.errorText();
    std::vector<std::string> keys;
    for (int i = 0; i < 60; i++) {
        char code[8], date[16];
        // For i = 1 the code is I02 and the date 20240612, so the key is "I02 20240612". The day
        // never passes 28, so every date is valid.
        std::snprintf(code, sizeof code, "I%02d", (i * 7) % 5);
        std::snprintf(date, sizeof date, "2024%02d%02d", 1 + (i * 5) % 12, 1 + (i * 11) % 28);
        ASSERT_EQ(table->appendBlank(), kOk);
        ASSERT_EQ(table->field("CDINDX")->assign(code), kOk);
        ASSERT_EQ(table->field("DTCOTA")->assign(date), kOk);
        // The code is padded with blanks to CDINDX's width of 4, which matches the key the index
        // builds from the field.
        keys.push_back(std::string(code) + std::string(4 - std::strlen(code), ' ') + date);
    }
    // The key names the table by its own alias twice, in upper and in lower case, so both
    // spellings must resolve to this table.
    const char* expression = "COTACAO->CDINDX+DTOS(cotacao->DTCOTA)";
    ASSERT_NE(table->createIndex(dir + "/COTACAO.CDX", {{"QUOTE", expression, "", false, false}}),
              nullptr)
        << context.errorText();
    // flush writes the index out before the Perl reader opens it.
    ASSERT_EQ(table->flush(), kOk);
    /* The order sorted here from the field values, equal keys in record order. */
    std::vector<uint32_t> sorted(keys.size());
    for (uint32_t i = 0; i < sorted.size(); i++)
        sorted[i] = i + 1;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](uint32_t a, uint32_t b) { return keys[a - 1] < keys[b - 1]; });
    // The listing begins with the tag list and the tag's header line, then gives each key and its
    // record number in index order.
    std::string expected = "tags QUOTE\ntag QUOTE key=" + std::string(expression) + " for=\n";
    for (uint32_t number : sorted)
        expected += keys[number - 1] + "|" + std::to_string(number) + "\n";
    std::string theirs;
    ASSERT_EQ(runTool("/usr/bin/perl",
                      {testSource("peer_index.pl"), dir + "/COTACAO.CDX", "QUOTE:C"}, &theirs),
              0);
    EXPECT_EQ(theirs, expected);

    std::vector<uint32_t> ours;
    table->selectTag(table->tag("QUOTE"));
    // The tag's order here must match both the sorted field values and the Perl listing.
    for (int status = table->top(); status == kOk; status = table->skip(1))
        ours.push_back(table->recordNumber());
    EXPECT_EQ(ours, sorted);
    ASSERT_EQ(context.close(table), kOk);

    /* The index opens again; another table's alias is refused. */
    table = context.open(dir + "/COTACAO.DBF");
    ASSERT_NE(table, nullptr) << context.errorText();
    ASSERT_NE(table->openIndex(dir + "/COTACAO.CDX"), nullptr) << context.errorText();
    // With reporting off, the refused expression below is seen only through errorCode.
    context.settings().reportErrors = false;
    // OTHER names a table that is not this one, so the expression is refused even though CDINDX
    // exists here.
    EXPECT_EQ(table->createIndex(dir + "/other.cdx", {{"X", "OTHER->CDINDX", "", false, false}}),
              nullptr);
    EXPECT_EQ(context.errorCode(), kErrExpression);
    ASSERT_EQ(context.close(table), kOk);
}

/* Reads every field of every record; the first failure status (context error), else kOk. */
static int readAll(Context& context, const std::string& path) {
    // The error is cleared first, so the code returned comes only from this read.
    context.clearError();
    Table* table = context.open(path, true);
    if (!table)
        return context.errorCode();
    // Field text is read for its side effect: a damaged value sets the context's error, and the
    // loop ends once top or skip stops returning kOk.
    for (int status = table->top(); status == kOk; status = table->skip(1)) {
        for (int i = 1; i <= table->fieldCount(); i++)
            table->field(i)->text();
    }
    // The error code is taken before close, so the read's failure is what gets returned.
    int status = context.errorCode();
    context.close(table);
    return status;
}

TEST(Forms, DamagedNewFormsGiveAStatusNeverACrash) {
    std::string dir = xbase_test::freshDir();
    std::string out;
    ASSERT_EQ(runTool("/usr/bin/perl", {testSource("peer_forms.pl"), dir}, &out), 0);
    Context context;
    context.settings().reportErrors = false;
    // This table has ID as its first descriptor, CODE as its second and _NullFlags as its third,
    // which the offsets in the cases below rely on.
    Table* made = context.create(dir + "/n.dbf", {{"ID", 'I', 0, 0, true}, {"CODE", 'V', 5, 0}});
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->appendBlank(), kOk);
    ASSERT_EQ(context.close(made), kOk);
    const std::string nulls = readFile(dir + "/n.dbf"), db4 = readFile(dir + "/perl_db4.dbt");
    const std::string db3 = readFile(dir + "/perl_db3.dbf");
    // Descriptors start after the 32-byte header and are 32 bytes each, with the type at byte 11
    // and the length at byte 16. For example, 32 + 2 * 32 + 11 = 107 is the type byte of the third
    // descriptor, _NullFlags.
    const size_t kField = 32, kDescriptor = 32;
    struct Case {
        const char* what;
        const char* file; /* damaged, a copy of original, then table read */
        const std::string& original;
        const char* table;
        std::function<void(std::string&)> damage;
        int status;
    } cases[] = {
        {"no _NullFlags field", "n.dbf", nulls, "n.dbf",
         [&](std::string& b) { b[kField + 2 * kDescriptor + 11] = 'C'; }, kErrHeader},
        {"integer of 5 bytes", "n.dbf", nulls, "n.dbf", [&](std::string& b) { b[kField + 16] = 5; },
         kErrHeader},
        {"varchar of 255", "n.dbf", nulls, "n.dbf",
         [&](std::string& b) { b[kField + kDescriptor + 16] = char(255); }, kErrHeader},
        {"dBASE IV memo without its block mark", "perl_db4.dbt", db4, "perl_db4.dbf",
         [](std::string& m) { m[512] = 0; }, kErrMemo},
        {"dBASE IV memo length below its header", "perl_db4.dbt", db4, "perl_db4.dbf",
         [](std::string& m) { m[512 + 4] = 3; }, kErrMemo},
        {"dBASE IV memo longer than the file", "perl_db4.dbt", db4, "perl_db4.dbf",
         [](std::string& m) { m[512 + 7] = 0x7f; }, kErrMemo},
        {"dBASE III memo pointer past the end", "perl_db3.dbf", db3, "perl_db3.dbf",
         [&](std::string& b) { b.replace(b.size() - 1 - 4 * 32 + 22, 10, "  99999999"); },
         kErrMemo},
    };
    // Each case writes its damaged copy, reads the table, then puts back the original bytes, so
    // every case starts from undamaged files.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = c.original;
        c.damage(bytes);
        xbase_test::writeFile(dir + "/" + c.file, bytes);
        EXPECT_EQ(readAll(context, dir + "/" + c.table), c.status);
        xbase_test::writeFile(dir + "/" + c.file, c.original);
    }
    // After all the restores, perl_db4 reads with no error, which shows the original bytes were
    // put back.
    EXPECT_EQ(readAll(context, dir + "/perl_db4.dbf"), kOk);
}
