/* Index files judged by outside programs: tag orders, seeks and a query over a table of
 * 100,000 records agree with the answers a Python script computes from dbfread's rows,
 * and an index file written here is read by XBase::Index (libdbd-xbase-perl) with the
 * same tag names, expressions and keys. */
#include <gtest/gtest.h>

#include <cstdio>

#include "xbase_test_util.h"

using namespace ov::xbase;
using xbase_test::runTool;
using xbase_test::testSource;

namespace {

/* A small deterministic generator, so that every run tests the same table. */
class Numbers {
public:
    // A 64-bit linear congruential step with wraparound; returning bits 33 to 63 (31 bits) modulo
    // limit yields 0 to limit - 1, and limit must not be zero.
    uint32_t next(uint32_t limit) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state_ >> 33) % limit;
    }

private:
    // The fixed seed, so that a run makes the same table and a separate script can check it.
    uint64_t state_ = 42;
};

std::vector<FieldSpec> peopleFields() {
    return {{"ID", 'N', 7, 0}, {"NAME", 'C', 12, 0}, {"QTY", 'N', 10, 2}, {"BORN", 'D', 8, 0}};
}

void fillRecord(Table& table, Numbers& random, uint32_t id) {
    static const char kLetters[] = "ABCDEabcde";
    std::string name;
    // The length is drawn before the letters: 2 + next(9) gives 2 to 10, which fits the
    // 12-character NAME.
    for (uint32_t i = 0, length = 2 + random.next(9); i < length; i++)
        name += kLetters[random.next(10)];
    char born[16] = "";
    // Days go only up to 28, so every month gives a valid date; when next(10) is 0 the date stays
    // empty.
    if (random.next(10) != 0)
        std::snprintf(born, sizeof born, "%04u%02u%02u", 1950 + random.next(70),
                      1 + random.next(12), 1 + random.next(28));
    table.field("ID")->assignLong(long(id));
    table.field("NAME")->assign(name.c_str());
    // next(200001) gives 0 to 200000; minus 100000 and divided by 100, that is -1000.00 to
    // 1000.00, which fits the 10-wide field with 2 decimals.
    table.field("QTY")->assignDouble((double(random.next(200001)) - 100000) / 100);
    table.field("BORN")->assign(born);
}

/* The record numbers of the table in the order of a tag. */
std::string order(Table& table, const char* name) {
    // The output line "order NAME: n n ...", ended by a newline, is the format the comparison with
    // the script expects.
    table.selectTag(table.tag(name));
    std::string numbers = std::string("order ") + name + ":";
    for (int status = table.top(); status == kOk; status = table.skip(1))
        numbers += " " + std::to_string(table.recordNumber());
    return numbers + "\n";
}

} // namespace

TEST(IndexPeers, OrdersSeeksAndQueriesAgreeWithDbfreadOnManyRecords) {
    std::string dir = xbase_test::freshDir();
    Context context;
    Table* table = context.create(dir + "/many.dbf", peopleFields());
    ASSERT_NE(table, nullptr) << context.errorText();
    /* The tags exist before the records, so every key is added as records are written. */
    Index* index = table->createIndex(dir + "/many",
                                      {{"NAMEUP", "UPPER(NAME)", "", false, false},
                                       {"QTYDOWN", "QTY", "", false, true},
                                       {"BORNNAME", "DTOS(BORN)+NAME", "QTY > 0", false, false}});
    ASSERT_NE(index, nullptr) << context.errorText();
    Numbers random;
    const uint32_t kRecords = 100000;
    for (uint32_t id = 1; id <= kRecords; id++) {
        // Records go through appendStart/append, so each record's keys go into the three existing
        // tags as it is added.
        ASSERT_EQ(table->appendStart(false), kOk);
        fillRecord(*table, random, id);
        ASSERT_EQ(table->append(), kOk);
    }
    /* Rewrite and delete some records. */
    table->selectTag(table->tag("QTYDOWN"));
    // Every 37th record (1, 38, 75, ... , 2703 records in all) gets new values, and every third of
    // those that is divisible by 3 is also deleted.
    for (uint32_t n = 1; n <= kRecords; n += 37) {
        // go() positions by record number even though QTYDOWN is selected.
        ASSERT_EQ(table->go(n), kOk);
        fillRecord(*table, random, n);
        if (n % 3 == 0) {
            ASSERT_EQ(table->deleteRecord(), kOk);
        }
        int status = table->skip(1); /* writes the record, moves on in QTYDOWN order */
        // kEof is allowed because the rewritten record may be the last in QTYDOWN order.
        ASSERT_TRUE(status == kOk || status == kEof) << status;
    }
    ASSERT_EQ(context.close(table), kOk);

    table = context.open(dir + "/many.dbf", true);
    ASSERT_NE(table, nullptr) << context.errorText();
    // The index is reopened from the file written before the close; the table is opened with the
    // true flag.
    ASSERT_NE(table->openIndex(dir + "/many.cdx"), nullptr) << context.errorText();
    std::string ours =
        order(*table, "NAMEUP") + order(*table, "QTYDOWN") + order(*table, "BORNNAME");
    const char* seeks[] = {"ABCDE", "AB", "ABCDEABCDEAB", "B", "EEEEEEEEEEEEE", "0", "ABCDEX"};
    // The script gets the table and the same seek texts, and prints the same lines from its own
    // reading of the rows.
    std::vector<std::string> arguments = {testSource("peer_index.py"), dir + "/many.dbf"};
    table->selectTag(table->tag("NAMEUP"));
    for (const char* text : seeks) {
        int status = table->seek(text);
        // One line per seek: its text, the numeric status and the record it left current.
        ours += std::string("seek ") + text + ": " + std::to_string(status) + " " +
                std::to_string(table->recordNumber()) + "\n";
        arguments.push_back(text);
    }
    // The query runs in record order, as the script lists it.
    table->selectTag(nullptr);
    Relation relation(*table);
    ASSERT_EQ(relation.setQuery("QTY > 500 .AND. 'AB' $ NAME"), kOk);
    ours += "query:";
    for (int status = relation.top(); status == kOk; status = relation.skip())
        ours += " " + std::to_string(table->recordNumber());
    ours += "\n";

    std::string theirs;
    ASSERT_EQ(runTool("/usr/bin/python3", arguments, &theirs), 0);
    // On failure the byte offset of the first difference is shown, followed by both query lines.
    EXPECT_TRUE(ours == theirs)
        << "first difference at byte "
        << std::mismatch(ours.begin(), ours.end(), theirs.begin(), theirs.end()).first -
               ours.begin()
        << " of " << ours.size() << "\n"
        << ours.substr(ours.find("query")) << "\n---\n"
        << theirs.substr(theirs.find("query"));
    /* Every status occurs among the seeks. */
    for (const char* status : {": 0 ", ": 3 ", ": 4 ", ": 5 "})
        EXPECT_NE(ours.find(status), std::string::npos) << status;
}

TEST(IndexPeers, IndexFilesWrittenHereAreReadByXBaseIndex) {
    std::string dir = xbase_test::freshDir();
    Context context;
    Table* table = context.create(dir + "/few.dbf", peopleFields());
    ASSERT_NE(table, nullptr) << context.errorText();
    Numbers random;
    // Unlike the test above, the records exist before the index, so createIndex builds every key
    // from the stored records.
    for (uint32_t id = 1; id <= 3000; id++) {
        ASSERT_EQ(table->appendBlank(), kOk);
        fillRecord(*table, random, id);
    }
    ASSERT_NE(
        table->createIndex(dir + "/FEW.CDX", {{"NAME", "NAME", "", false, false},
                                              {"QTY", "QTY", "", false, false},
                                              {"BORN", "BORN", "", false, false},
                                              {"UPNAME", "UPPER(NAME)", "QTY < 0", false, false}}),
        nullptr)
        << context.errorText();

    std::string ours = "tags BORN NAME QTY UPNAME\n";
    // Passed to the script as "tag:kind"; the date tag BORN is given as N because its keys are
    // printed as numbers below.
    const char* kinds[] = {"NAME:C", "QTY:N", "BORN:N", "UPNAME:C"};
    std::vector<std::string> arguments = {testSource("peer_index.pl"), dir + "/FEW.CDX"};
    for (Tag* tag = table->nextTag(nullptr); tag; tag = table->nextTag(tag)) {
        ours += "tag " + tag->name() + " key=" + tag->expression() + " for=" + tag->filter() + "\n";
        table->selectTag(tag);
        for (int status = table->top(); status == kOk; status = table->skip(1)) {
            // The tag's own expression is parsed again and evaluated on the current record, so the
            // printed value is the record's key as this engine computes it.
            Value value;
            std::unique_ptr<Expression> key =
                Expression::parse(*table, tag->expression(), nullptr, nullptr);
            key->evaluate(table->recordBuffer(), table->recordNumber(), &value);
            char number[64];
            // Numeric and date keys are printed with %.15g, and character keys have trailing
            // blanks removed.
            std::snprintf(number, sizeof number, "%.15g", value.number);
            if (value.type == 'C')
                value.text.erase(value.text.find_last_not_of(' ') + 1);
            ours += (value.type == 'C' ? value.text : std::string(number)) + "|" +
                    std::to_string(table->recordNumber()) + "\n";
        }
    }
    for (const char* kind : kinds)
        arguments.push_back(kind);
    // The script reads the index file itself, so the index's changes have to be written to it
    // first.
    ASSERT_EQ(table->flush(), kOk); /* index changes reach the file */
    std::string theirs;
    ASSERT_EQ(runTool("/usr/bin/perl", arguments, &theirs), 0);
    EXPECT_TRUE(ours == theirs) << ours.substr(0, 400) << "\n---\n" << theirs.substr(0, 400);
    // The output must run past 60,000 bytes (3000 records × 4 tags × 5 bytes), so the script saw a
    // substantial index and not a nearly empty one.
    EXPECT_GT(ours.size(), 3000u * 4 * 5);
}
