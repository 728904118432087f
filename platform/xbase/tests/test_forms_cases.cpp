/* The last forms other programs write, one case each: a dBASE III table with stray bytes in
 * the reserved part of its descriptors, index tags keyed on integer, currency, double and
 * date-time fields, blob fields, a memo pointer into the memo file's header, a type this
 * engine does not know, and a key naming a long field name that only a database container
 * holds. Tables are read as dbfread reads them; tag orders are those XBase::Index lists,
 * and both agree with the order of the values dbfread reads. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "xbase_test_util.h"

using namespace ov::xbase;
using xbase_test::dump;
using xbase_test::readFile;
using xbase_test::runPeer;
using xbase_test::runTool;
using xbase_test::testSource;
using xbase_test::writeFile;

namespace {

/* XBase::Index's listing of a tag: its header line, then "key|record" with the key bytes in
 * hexadecimal. */
std::string listTag(const std::string& cdx, const std::string& tag) {
    std::string out;
    EXPECT_EQ(runTool("/usr/bin/perl", {testSource("peer_index.pl"), cdx, tag + ":X"}, &out), 0);
    return out;
}

/* The record numbers of a listing, in its order. */
std::vector<uint32_t> listedRecords(const std::string& listing) {
    std::vector<uint32_t> records;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        size_t bar = line.rfind('|');
        if (line.compare(0, 3, "tag") != 0 && bar != std::string::npos)
            records.push_back(uint32_t(std::strtoul(line.c_str() + bar + 1, nullptr, 10)));
    }
    return records;
}

/* The record numbers in the order of the selected tag. */
std::vector<uint32_t> tagOrder(Table& table, const std::string& tag) {
    table.selectTag(table.tag(tag.c_str()));
    std::vector<uint32_t> records;
    for (int status = table.top(); status == kOk; status = table.skip(1))
        records.push_back(table.recordNumber());
    table.selectTag(nullptr);
    return records;
}

/* The record numbers ordered by the values a dump shows for field (numbers by value, other
 * values by their text, which is fixed-width for dates and date-times), equal values in
 * record order. */
std::vector<uint32_t> orderOfValues(const std::string& dumped, const std::string& field,
                                    bool numeric) {
    std::vector<std::pair<std::string, uint32_t>> values;
    std::istringstream lines(dumped);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 7, "record ") == 0)
            values.push_back({"", uint32_t(values.size() + 1)});
        else if (line.compare(0, field.size() + 3, "  " + field + "=") == 0)
            values.back().first = line.substr(field.size() + 3);
    }
    std::stable_sort(values.begin(), values.end(), [&](const auto& a, const auto& b) {
        if (numeric)
            return std::strtod(a.first.c_str(), nullptr) < std::strtod(b.first.c_str(), nullptr);
        return a.first < b.first;
    });
    std::vector<uint32_t> records;
    for (const auto& value : values)
        records.push_back(value.second);
    return records;
}

/* A table written here in the types other programs write: integer, currency, double,
 * date-time, blob and memo. */
void writeOwnTable(const std::string& dir) {
    Context context;
    Table* table = context.create(dir + "/made.dbf", {{"ID", 'I', 0, 0},
                                                      {"PRICE", 'Y', 0, 0},
                                                      {"RATIO", 'B', 0, 2},
                                                      {"STAMP", 'T', 0, 0},
                                                      {"BLOB", 'W', 0, 0},
                                                      {"NOTE", 'M', 0, 0}});
    ASSERT_NE(table, nullptr) << context.errorText();
    const char* rows[][6] = {
        {"5", "1.25", "-0.5", "20240105103015.250", "\x01\x02", "five"},
        {"-3", "-99.9999", "1e10", "19991231235959", "", ""},
        {"5", "0", "0", "", "blob", "again"},
        {"-2147483648", "7", "-1e-10", "19000101", "\xff", ""},
    };
    for (const auto& row : rows) {
        ASSERT_EQ(table->appendBlank(), kOk);
        for (int i = 0; i < 6; i++)
            ASSERT_EQ(table->field(i + 1)->assign(row[i]), kOk) << row[i];
    }
    ASSERT_EQ(context.close(table), kOk);
}

/* A table of a database container's form: its field keeps 10 characters of the long name
 * CUSTOMER_NAME, and its tag's key names the long name, as the container's program writes
 * it. The tag is made here on the short name, then its key text is changed in the file. */
void writeContainerTable(const std::string& dir) {
    Context context;
    Table* table = context.create(dir + "/cust.dbf", {{"CUSTOMER_N", 'C', 10, 0}});
    ASSERT_NE(table, nullptr) << context.errorText();
    for (const char* name : {"zeta", "alpha"}) {
        ASSERT_EQ(table->appendBlank(), kOk);
        ASSERT_EQ(table->field("CUSTOMER_N")->assign(name), kOk);
    }
    ASSERT_EQ(context.close(table), kOk);
}

void nameLongKey(const std::string& dir) {
    std::string bytes = readFile(dir + "/cust.cdx");
    const std::string shortKey = "CUSTOMER_N+'abc'", longKey = "CUSTOMER_NAME+''";
    size_t at = bytes.find(shortKey);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, shortKey.size(), longKey);
    writeFile(dir + "/cust.cdx", bytes);
}

struct Case {
    const char* what;
    const char* table;                            /* base name in the folder */
    std::function<void(const std::string&)> make; /* writes the table here; none: the peer's */
    std::vector<TagSpec> tags;                    /* made here on the table, then read again */
    std::function<void(const std::string&)> edit; /* changes the index file before it is read */
    int status;                                   /* of opening the table, else the index */
    const char* error;                            /* what the error text names */
    const char* listed;                           /* an entry XBase::Index must list */
};

} // namespace

TEST(FormsCases, TheLastFormsReadAsDbfreadAndXBaseIndexReadThem) {
    std::string dir = xbase_test::freshDir();
    std::string out;
    ASSERT_EQ(runPeer({"last", dir}, &out), 0);
    auto tag = [](const char* name, const char* key) {
        return TagSpec{name, key, "", false, false};
    };
    const Case cases[] = {
        {"dBASE III with stray bytes in the reserved descriptor bytes",
         "db3flags",
         nullptr,
         {tag("NAME", "NAME"), tag("QTY", "QTY"), tag("BORN", "BORN")},
         nullptr,
         kOk,
         "",
         ""},
        {"integer, currency, double and date-time keys",
         "vfpkeys",
         nullptr,
         {tag("ID", "ID"), tag("PRICE", "PRICE"), tag("RATIO", "RATIO"), tag("STAMP", "STAMP")},
         nullptr,
         kOk,
         "",
         "80000001|1"},
        {"blob field read as the bytes of its memo", "vfpblob", nullptr, {}, nullptr, kOk, "", ""},
        {"memo pointer inside the memo file's header",
         "hdrmemo",
         nullptr,
         {},
         nullptr,
         kOk,
         "",
         ""},
        {"field of a type this engine does not know",
         "vfpunknown",
         nullptr,
         {},
         nullptr,
         kErrFieldType,
         "field BLOB: type Z not supported",
         ""},
        {"those types written here",
         "made",
         writeOwnTable,
         {tag("ID", "ID"), tag("STAMP", "STAMP"), tag("RATIO", "RATIO")},
         nullptr,
         kOk,
         "",
         "00000000|4"},
        {"key naming a long name only a database container holds",
         "cust",
         writeContainerTable,
         {tag("CUST", "CUSTOMER_N+'abc'")},
         nameLongKey,
         kErrExpression,
         "'CUSTOMER_NAME'",
         "tag CUST key=CUSTOMER_NAME+''"},
    };
    Context context;
    context.settings().reportErrors = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir + "/" + c.table + ".dbf", cdx = dir + "/" + c.table + ".cdx";
        if (c.make)
            c.make(dir);
        Table* table = context.open(path);
        if (c.status == kErrFieldType) {
            EXPECT_EQ(table, nullptr);
            EXPECT_EQ(context.errorCode(), c.status);
            EXPECT_NE(context.errorText().find(c.error), std::string::npos) << context.errorText();
            continue;
        }
        ASSERT_NE(table, nullptr) << context.errorText();
        std::string theirs;
        ASSERT_EQ(runPeer({"dbfread", path}, &theirs), 0);
        std::string ours = dump(*table);
        EXPECT_EQ(ours, theirs);
        if (c.tags.empty()) {
            ASSERT_EQ(context.close(table), kOk);
            continue;
        }
        ASSERT_NE(table->createIndex(cdx, c.tags), nullptr) << context.errorText();
        ASSERT_EQ(context.close(table), kOk);
        if (c.edit)
            c.edit(dir);
        std::string listings;
        for (const TagSpec& spec : c.tags)
            listings += listTag(cdx, spec.name);
        EXPECT_NE(listings.find(c.listed), std::string::npos) << listings;

        table = context.open(path, true);
        ASSERT_NE(table, nullptr) << context.errorText();
        Index* index = table->openIndex(cdx);
        if (c.status != kOk) {
            EXPECT_EQ(index, nullptr);
            EXPECT_EQ(context.errorCode(), c.status);
            EXPECT_NE(context.errorText().find(c.error), std::string::npos) << context.errorText();
            ASSERT_EQ(context.close(table), kOk);
            continue;
        }
        ASSERT_NE(index, nullptr) << context.errorText();
        for (const TagSpec& spec : c.tags) {
            SCOPED_TRACE(spec.name);
            char type = table->field(spec.expression.c_str())->type();
            std::vector<uint32_t> listed = listedRecords(listTag(cdx, spec.name));
            EXPECT_EQ(tagOrder(*table, spec.name), listed);
            EXPECT_EQ(listed, orderOfValues(theirs, spec.expression,
                                            type != 'C' && type != 'D' && type != 'T'));
        }
        ASSERT_EQ(context.close(table), kOk);
    }
}

/* Seeks in integer and date-time tags find the records dbfread shows with those values;
 * integer tags of earlier versions still read. */
TEST(FormsCases, SeeksInIntegerAndDateTimeTagsAndEarlierIntegerTags) {
    std::string dir = xbase_test::freshDir();
    std::string out;
    ASSERT_EQ(runPeer({"last", dir}, &out), 0);
    Context context;
    Table* table = context.open(dir + "/vfpkeys.dbf");
    ASSERT_NE(table, nullptr) << context.errorText();
    ASSERT_NE(table->createIndex(dir + "/vfpkeys", {{"ID", "ID", "", false, false},
                                                    {"STAMP", "STAMP", "", false, false}}),
              nullptr)
        << context.errorText();
    struct Seek {
        const char* tag;
        const char* key;
        int status;
        uint32_t record;
    } seeks[] = {
        {"ID", "256", kOk, 7},
        {"ID", "-1", kOk, 2},
        {"ID", "2", kAfter, 7},
        {"ID", "3000000000", kEof, 8},
        {"STAMP", "19991231235959", kOk, 3},
        {"STAMP", "20240105103015.250", kOk, 1},
        {"STAMP", "20240105", kAfter, 6},
    };
    for (const Seek& s : seeks) {
        SCOPED_TRACE(std::string(s.tag) + " " + s.key);
        table->selectTag(table->tag(s.tag));
        EXPECT_EQ(table->seek(s.key), s.status);
        EXPECT_EQ(table->recordNumber(), s.record);
    }
    table->selectTag(table->tag("ID"));
    EXPECT_EQ(table->seekDouble(-2147483647), kOk);
    EXPECT_EQ(table->recordNumber(), 5u);

    /* Earlier versions keyed an integer field with doubles: such a tag still reads. Its
     * key "ID+0" gives 8-byte keys; the file then names the field alone. */
    ASSERT_NE(table->createIndex(dir + "/older", {{"OLDID", "ID+0", "", false, false}}), nullptr)
        << context.errorText();
    ASSERT_EQ(context.close(table), kOk);
    std::string bytes = readFile(dir + "/older.cdx");
    size_t at = bytes.find("ID+0");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 4, "ID  ");
    writeFile(dir + "/older.cdx", bytes);
    table = context.open(dir + "/vfpkeys.dbf", true);
    ASSERT_NE(table, nullptr) << context.errorText();
    ASSERT_NE(table->openIndex(dir + "/older"), nullptr) << context.errorText();
    EXPECT_EQ(table->tag("OLDID")->keyLength(), 8u);
    table->selectTag(table->tag("OLDID"));
    EXPECT_EQ(table->seek("256"), kOk);
    EXPECT_EQ(table->recordNumber(), 7u);
    ASSERT_EQ(context.close(table), kOk);
}
