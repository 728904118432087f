/* Tests of index tags: creating several at once, navigation in tag order, keys kept
 * current by appends, writes, deletes, recalls and packs, seek statuses, reopening the
 * file, and corrupt index files. */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "xbase_test_util.h"

using namespace ov::xbase;

namespace {

// One fixture row, assigned to the NAME, CITY, QTY and BORN fields in that order by add().
struct Row {
    const char* name;
    const char* city;
    double qty;
    const char* born;
};

// SetUp appends these in order, so kRows[i] becomes record i+1: Miller 1, adams 2, Baker 3, Adams
// 4, Zorn 5, Abel 6. Record 4 has an empty date, and lower and upper case are mixed so that
// UPPER() in the tag expressions matters.
const Row kRows[] = {
    {"Miller", "Graz", 12, "19800229"}, {"adams", "Wien", 3.5, "19751231"},
    {"Baker", "graz", -7, "20000101"},  {"Adams", "Linz", 12, ""},
    {"Zorn", "Wien", 100, "19990909"},  {"Abel", "Linz", 0, "19800101"},
};

// Each test gets a fresh directory holding people.dbf with the six rows above and no index; every
// test creates or opens the index it needs.
class Indexes : public testing::Test {
protected:
    void SetUp() override {
        context.settings().reportErrors = false;
        dir = xbase_test::freshDir();
        // NAME is 10 characters and CITY 8, so keys built from them are blank-padded to those
        // widths; QTY is numeric with 2 decimals and BORN a date.
        table = context.create(
            dir + "/people.dbf",
            {{"NAME", 'C', 10, 0}, {"CITY", 'C', 8, 0}, {"QTY", 'N', 8, 2}, {"BORN", 'D', 8, 0}});
        ASSERT_NE(table, nullptr) << context.errorText();
        for (const Row& row : kRows)
            add(row);
    }

    // Appends a blank record and fills the new current record. No write() is called here; the
    // later moves, writes, flushes and closes in the tests are what the expected orders rely on.
    void add(const Row& row) {
        ASSERT_EQ(table->appendBlank(), kOk);
        table->field("NAME")->assign(row.name);
        table->field("CITY")->assign(row.city);
        table->field("QTY")->assignDouble(row.qty);
        table->field("BORN")->assign(row.born);
    }

    // TagSpec fields are name, key expression, filter, unique and descending, as the checks on
    // tag(3)->unique() and tag(2)->descending() confirm. LONGKEY's key is STR(QTY,20,2) plus eight
    // NAME+CITY pairs: 20 + 8 × (10 + 8) = 164 bytes, the length checked in the corrupt-file test.
    std::vector<TagSpec> specs() const {
        return {{"byname", "UPPER(NAME)", "", false, false},
                {"CITYNAME", "UPPER(CITY)+NAME", "", false, false},
                {"QTYDOWN", "QTY", "", false, true},
                {"CITY1", "UPPER(CITY)", "", true, false},
                {"BIG", "DTOS(BORN)", "QTY >= 10 .AND. .NOT. DELETED()", false, false},
                {"BORN", "BORN", "", false, false},
                {"LONGKEY",
                 "STR(QTY,20,2)+NAME+CITY+NAME+CITY+NAME+CITY+NAME+CITY+NAME+CITY+NAME+CITY+NAME+"
                 "CITY+NAME+CITY",
                 "", false, false}};
    }

    /* The record numbers of the table in the order of the tag, walked from the top with
     * skip(1), then checked against a walk from the bottom with skip(-1). */
    std::string order(const char* tagName) {
        // A missing tag gives the text "no tag" rather than a crash, so the expectation fails
        // readably.
        Tag* tag = table->tag(tagName);
        if (!tag)
            return "no tag";
        // Selecting the tag makes top(), bottom() and skip() follow key order instead of record
        // order.
        table->selectTag(tag);
        std::string forward, backward;
        for (int status = table->top(); status == kOk; status = table->skip(1))
            forward += std::to_string(table->recordNumber()) + " ";
        for (int status = table->bottom(); status == kOk; status = table->skip(-1))
            backward = std::to_string(table->recordNumber()) + " " + backward;
        // Deselecting leaves the table in record order for whatever the test does next, as the
        // top() check after the orders relies on.
        table->selectTag(nullptr);
        // On a mismatch both walks go into the result, so the failing expectation shows where
        // forward and backward navigation disagree.
        return forward == backward ? forward : forward + "| backward " + backward;
    }

    Context context;
    std::string dir;
    Table* table = nullptr;
};

} // namespace

TEST_F(Indexes, TagsOrderTheRecords) {
    // The path has no extension; the index file gets ".cdx" added, as the next check shows.
    Index* index = table->createIndex(dir + "/people", specs());
    ASSERT_NE(index, nullptr) << context.errorText();
    EXPECT_EQ(index->path(), dir + "/people.cdx");
    ASSERT_EQ(index->tagCount(), 7);
    // The spec named the tag "byname"; stored tag names are upper case.
    EXPECT_EQ(index->tag(0)->name(), "BYNAME");
    // nextTag(nullptr) yields the first tag and nextTag(last) yields nullptr, which is how the
    // other tests iterate every tag.
    EXPECT_EQ(table->nextTag(nullptr), index->tag(0));
    EXPECT_EQ(table->nextTag(index->tag(6)), nullptr);
    // Tag lookup ignores case.
    EXPECT_EQ(table->tag("citYName"), index->tag(1));
    EXPECT_EQ(table->tag("nope"), nullptr);
    // A failed lookup both returns nullptr and leaves kErrNoTag as the context's error.
    EXPECT_EQ(context.errorCode(), kErrNoTag);

    // Keys are ABEL(6), ADAMS(2), ADAMS(4), BAKER(3), MILLER(1), ZORN(5); the two equal ADAMS keys
    // come in ascending record order in this ascending tag.
    EXPECT_EQ(order("BYNAME"), "6 2 4 3 1 5 ");
    // Keys compare as bytes: WIEN    Zorn(5) precedes WIEN    adams(2) because 'Z' is 0x5A and 'a'
    // is 0x61.
    EXPECT_EQ(order("CITYNAME"), "3 1 6 4 5 2 "); /* 'Z' sorts before 'a' */
    // Descending: 100(5), then the two 12s with the higher record first (4 before 1), then 3.5(2),
    // 0(6), -7(3).
    EXPECT_EQ(order("QTYDOWN"), "5 4 1 2 6 3 ");
    // Unique keeps only the first record for each key: GRAZ from record 1 (not 3), LINZ from 4
    // (not 6), WIEN from 2 (not 5).
    EXPECT_EQ(order("CITY1"), "1 4 2 ");
    // Only records 1, 4 and 5 have QTY >= 10; record 4's empty date gives the lowest DTOS key, so
    // it comes first.
    EXPECT_EQ(order("BIG"), "4 1 5 ");
    EXPECT_EQ(order("BORN"), "4 2 6 1 5 3 ");
    EXPECT_EQ(table->top(), kOk);
    EXPECT_EQ(table->recordNumber(), 1u); /* record order again */
}

// Same table as above but the index path is given with its extension, which createIndex also
// accepts.
TEST_F(Indexes, KeysFollowWritesDeletesPacksAndReachTheFile) {
    ASSERT_NE(table->createIndex(dir + "/people.cdx", specs()), nullptr) << context.errorText();
    table->selectTag(table->tag("CITY1"));
    ASSERT_EQ(table->go(1), kOk);
    // CITY1 is unique, so after this change the GRAZ key has to move to record 3, which also has
    // the city "graz".
    table->field("CITY")->assign("Bregenz"); /* Graz is now held by record 3 */
    ASSERT_EQ(table->go(5), kOk);
    ASSERT_EQ(table->deleteRecord(), kOk);
    add({"Young", "Aigen", 50, "20100101"}); /* record 7 */
    ASSERT_EQ(table->go(4), kOk);
    ASSERT_EQ(table->deleteRecord(), kOk);
    ASSERT_EQ(table->write(), kOk);
    // Keys now AIGEN(7), BREGENZ(1), GRAZ(3), LINZ(4), WIEN(2); records 4 and 5 are deleted yet
    // still present, since CITY1 has no DELETED() filter.
    EXPECT_EQ(order("CITY1"), "7 1 3 4 2 ");
    // BIG's filter drops the deleted 4 and 5, leaving 1 (QTY 12) and the new 7 (QTY 50), ordered
    // by date.
    EXPECT_EQ(order("BIG"), "1 7 ");
    // Navigation does not skip deleted records: 4 and 5 are still walked in BYNAME.
    EXPECT_EQ(order("BYNAME"), "6 2 4 3 1 7 5 ");

    ASSERT_EQ(table->go(4), kOk);
    ASSERT_EQ(table->recall(), kOk);
    // Only record 5 is deleted at this point, since record 4 was just recalled.
    ASSERT_EQ(table->pack(), kOk); /* record 5 goes: 6 and 7 become 5 and 6 */
    // After the renumbering, Young is record 6 with AIGEN, and LINZ is held by record 4 ahead of
    // Abel, now record 5.
    EXPECT_EQ(order("CITY1"), "6 1 3 4 2 ");
    // The recalled record 4 passes BIG's filter again, and its empty date sorts it first.
    EXPECT_EQ(order("BIG"), "4 1 6 ");
    EXPECT_EQ(order("QTYDOWN"), "6 4 1 2 5 3 "); /* equal keys: higher record first */
    ASSERT_EQ(context.close(table), kOk);

    // A path without ".dbf" opens the table; the index is not opened with it and needs
    // openIndex().
    table = context.open(dir + "/people");
    ASSERT_NE(table, nullptr) << context.errorText();
    Index* index = table->openIndex(dir + "/people");
    ASSERT_NE(index, nullptr) << context.errorText();
    ASSERT_EQ(index->tagCount(), 7);
    // The filter text, the unique flag and the descending flag all survive the close and reopen.
    EXPECT_EQ(index->tag(4)->filter(), "QTY >= 10 .AND. .NOT. DELETED()");
    EXPECT_TRUE(index->tag(3)->unique());
    EXPECT_TRUE(index->tag(2)->descending());
    EXPECT_EQ(order("CITY1"), "6 1 3 4 2 ");
    EXPECT_EQ(order("BIG"), "4 1 6 ");
    // After the reopen: AIGEN Young(6), BREGENZ Miller(1), GRAZ Baker(3), then LINZ with Abel(5)
    // before Adams(4), then WIEN adams(2).
    EXPECT_EQ(order("CITYNAME"), "6 1 3 5 4 2 ");
    EXPECT_EQ(order("BORN"), "4 2 5 1 3 6 ");
    table->selectTag(table->tag("BYNAME"));
    ASSERT_EQ(table->closeIndex(index), kOk);
    // Closing the index that holds the selected tag clears the selection.
    EXPECT_EQ(table->selectedTag(), nullptr);
}

TEST_F(Indexes, SeekGivesExactPartialAfterAndEndStatuses) {
    std::vector<TagSpec> tags = specs();
    // A descending twin of BYNAME, for comparing seek statuses in both directions.
    tags.push_back({"NAMEDOWN", "UPPER(NAME)", "", false, true});
    ASSERT_NE(table->createIndex(dir + "/people", tags), nullptr) << context.errorText();
    // With no tag selected, seek has no order to search and returns kErrNoTag.
    EXPECT_EQ(table->seek("ADAMS"), kErrNoTag);
    const struct {
        const char* tag;
        const char* key;
        int status;
        uint32_t record;
    } cases[] = {
        {"BYNAME", "ADAMS", kOk, 2},
        {"BYNAME", "ADAMS     ", kOk, 2},
        {"BYNAME", "AB", kPartial, 6},
        {"BYNAME", "AC", kAfter, 2},
        {"BYNAME", "ZZ", kEof, 7},
        {"BYNAME", "", kPartial, 6},
        {"CITYNAME", "GRAZ    Miller", kOk, 1},
        {"CITY1", "WIEN", kOk, 2},
        {"QTYDOWN", "12", kOk, 4},
        {"QTYDOWN", "11", kAfter, 2},
        {"QTYDOWN", "-100", kEof, 7},
        {"BORN", "19751231", kOk, 2},
        {"BORN", "19751230", kAfter, 2},
        {"BIG", "1980", kPartial, 1},
        /* descending: ZORN MILLER BAKER ADAMS(4) ADAMS(2) ABEL */
        {"NAMEDOWN", "ADAMS", kOk, 4},
        {"NAMEDOWN", "A", kPartial, 4},
        {"NAMEDOWN", "AC", kAfter, 6},
        {"NAMEDOWN", "AA", kEof, 7},
        {"NAMEDOWN", "ZZ", kAfter, 5},
    };
    // The record is checked for every status; a kEof seek leaves record number 7, one past the six
    // records.
    for (const auto& c : cases) {
        table->selectTag(table->tag(c.tag));
        // Keys are compared blank-padded: "ADAMS     " is an exact match, "AB" is a kPartial
        // prefix of ABEL, and "AC" lands kAfter on the next key in tag order. For NAMEDOWN that
        // next key is the smaller ABEL, and past the smallest key the status is kEof.
        EXPECT_EQ(table->seek(c.key), c.status) << c.tag << " " << c.key;
        EXPECT_EQ(table->recordNumber(), c.record) << c.tag << " " << c.key;
    }
    table->selectTag(table->tag("QTYDOWN"));
    // A numeric tag is sought with a double; text such as "12" works too, as the cases above show.
    EXPECT_EQ(table->seekDouble(3.5), kOk);
    EXPECT_EQ(table->recordNumber(), 2u);
    // Record 6 holds QTY 0, the next smaller value after 3.5.
    EXPECT_EQ(table->skip(1), kOk); /* descending: the next is smaller */
    EXPECT_EQ(table->recordNumber(), 6u);
    table->selectTag(table->tag("BORN"));
    // A date tag is sought by its Julian day number passed as a double.
    EXPECT_EQ(table->seekDouble(double(dateToJulian("20000101"))), kOk);
    EXPECT_EQ(table->recordNumber(), 3u);
    table->selectTag(table->tag("BYNAME"));
    // A number cannot be sought in a character tag.
    EXPECT_EQ(table->seekDouble(1), kErrKeyType);
}

TEST_F(Indexes, BadTagDescriptionsAreRefused) {
    const struct {
        TagSpec spec;
        int status;
    } cases[] = {
        {{"1TAG", "NAME", "", false, false}, kErrTagSpec},
        {{"TOOLONGNAME", "NAME", "", false, false}, kErrTagSpec},
        {{"T", "NAME +", "", false, false}, kErrExpression},
        {{"T", "NAME", "QTY", false, false}, kErrTagSpec},
        {{"T", "NAME", "QTY >", false, false}, kErrExpression},
        {{"T",
          "NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+"
          "NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME",
          "", false, false},
         kErrTagSpec},
    };
    // Each bad spec is tried alone; the error code tells a malformed expression (kErrExpression)
    // from a bad tag description (kErrTagSpec).
    for (const auto& c : cases) {
        // The cases cover a name starting with a digit, an 11-character name, a filter that is
        // numeric rather than logical, and a 25 × 10 = 250-byte key where the 164-byte LONGKEY is
        // accepted.
        EXPECT_EQ(table->createIndex(dir + "/bad", {c.spec}), nullptr) << c.spec.name;
        EXPECT_EQ(context.errorCode(), c.status) << c.spec.name << ": " << context.errorText();
    }
    // An index with no tags at all is refused.
    EXPECT_EQ(table->createIndex(dir + "/bad", {}), nullptr);
    // Two tags with the same name are refused.
    EXPECT_EQ(table->createIndex(dir + "/bad", {specs()[0], specs()[0]}), nullptr);
    EXPECT_EQ(context.errorCode(), kErrTagSpec);
    ASSERT_NE(table->createIndex(dir + "/good", {specs()[0]}), nullptr);
    // Without replaceOnCreate, an existing index file is not overwritten.
    EXPECT_EQ(table->createIndex(dir + "/good", {specs()[1]}), nullptr);
    EXPECT_EQ(context.errorCode(), kErrExists);
}

TEST_F(Indexes, CorruptIndexFilesGiveAnErrorNeverACrash) {
    // 706 records in all make the index span more than 20 pages of 512 bytes, which the size check
    // below requires.
    for (int i = 0; i < 700; i++)
        add({"Name", "City", double(i), "20200101"});
    std::vector<TagSpec> tags = specs();
    ASSERT_NE(table->createIndex(dir + "/people", tags), nullptr) << context.errorText();
    // The order is taken before the close so that the reread file can be compared with it.
    std::string longKeys = order("LONGKEY"); /* long keys fill leaves with few entries */
    ASSERT_EQ(context.close(table), kOk);
    std::string good = xbase_test::readFile(dir + "/people.cdx");
    ASSERT_GT(good.size(), 20u * 512);
    // Every opening in this test passes true; the later tests' comments call such an opening a
    // reading one.
    table = context.open(dir + "/people", true);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->openIndex(dir + "/people"), nullptr) << context.errorText();
    EXPECT_EQ(table->tag("LONGKEY")->keyLength(), 164u);
    EXPECT_EQ(order("LONGKEY"), longKeys);
    context.close(table);

    // A fixed seed makes every run apply the same corruptions.
    std::mt19937 random(7);
    int refused = 0;
    for (int round = 0; round < 300; round++) {
        std::string bad = good;
        // Rounds 0, 3, ..., 297 (exactly 100) cut the file at a random length; the other rounds
        // overwrite 1 to 8 random bytes with random values.
        if (round % 3 == 0) {
            bad.resize(random() % good.size());
        } else {
            for (int n = 0; n < 1 + round % 8; n++)
                bad[random() % bad.size()] = char(random());
        }
        xbase_test::writeFile(dir + "/bad.cdx", bad);
        table = context.open(dir + "/people", true);
        ASSERT_NE(table, nullptr);
        // The corrupt copy is opened under its own name, with its extension, so the good
        // people.cdx stays untouched.
        Index* index = table->openIndex(dir + "/bad.cdx");
        if (!index) {
            refused++;
            // A refusal must carry one of these three codes and no other.
            EXPECT_TRUE(context.errorCode() == kErrIndex || context.errorCode() == kErrExpression ||
                        context.errorCode() == kErrTagSpec)
                << context.errorText();
        } else {
            // An accepted corrupt index must survive a seek and a full walk of every tag; the loop
            // only has to end.
            for (Tag* tag = table->nextTag(nullptr); tag; tag = table->nextTag(tag)) {
                table->selectTag(tag);
                table->seek("C");
                for (int status = table->top(); status == kOk; status = table->skip(1)) {
                }
            }
        }
        context.close(table);
    }
    // There are exactly 100 truncating rounds, so the count needs more than that many refusals
    // overall.
    EXPECT_GT(refused, 100);

    /* A leaf whose right neighbour is itself must not loop. */
    std::string loop = good;
    // Scans 512-byte pages from offset 1024 for the first one that passes the test's own last-leaf
    // check.
    for (size_t page = 1024; page + 512 <= loop.size(); page += 512) {
        unsigned char* p = reinterpret_cast<unsigned char*>(&loop[page]);
        if ((p[0] & 2) && p[8] == 0xff) { /* a last leaf: point it at itself */
            for (int b = 0; b < 4; b++)
                p[8 + b] = static_cast<unsigned char>(page >> (8 * b));
            break;
        }
    }
    xbase_test::writeFile(dir + "/loop.cdx", loop);
    table = context.open(dir + "/people", true);
    ASSERT_NE(table, nullptr);
    // The self-reference is caught while the index opens, with kErrIndex and an error text
    // mentioning "loop".
    EXPECT_EQ(table->openIndex(dir + "/loop"), nullptr);
    EXPECT_EQ(context.errorCode(), kErrIndex);
    EXPECT_NE(context.errorText().find("loop"), std::string::npos) << context.errorText();
}

TEST_F(Indexes, QueriesFindTheMatchingRecordsInTagOrder) {
    std::vector<TagSpec> tags = specs();
    // CITYUP's key is exactly UPPER(CITY), the term the queries below compare.
    tags.push_back({"CITYUP", "UPPER(CITY)", "", false, false});
    ASSERT_NE(table->createIndex(dir + "/people", tags), nullptr) << context.errorText();
    // Runs a query through a Relation over the table, in the selected tag's order or in record
    // order when tagName is null, and lists the records found. A clean end must be kEof with the
    // table at eof; anything else is appended as "status N", and a failed setQuery or lock returns
    // the error text.
    auto matches = [&](const char* tagName, const char* query) {
        table->selectTag(tagName ? table->tag(tagName) : nullptr);
        Relation relation(*table);
        std::string found;
        if (relation.setQuery(query) != kOk || relation.lock() != kOk)
            return "error " + context.errorText();
        int status = relation.top();
        for (; status == kOk; status = relation.skip())
            found += std::to_string(table->recordNumber()) + " ";
        return status == kEof && table->eof() ? found : found + "status " + std::to_string(status);
    };
    const struct {
        const char* tag;
        const char* query;
        std::string expected;
    } cases[] = {
        {nullptr, "CITY = 'Wien' .OR. QTY < 0", "2 3 5 "},
        {"QTYDOWN", "CITY = 'Wien' .OR. QTY < 0", "5 2 3 "},
        {"BYNAME", "", "6 2 4 3 1 5 "},
        {nullptr, "'x' $ NAME", ""},
        {nullptr, "UPPER(CITY) = 'LI'", "4 6 "},       /* through CITYUP */
        {"CITYUP", "upper(city) == \"GRAZ\"", "1 3 "}, /* through CITYUP */
        {"BYNAME", "UPPER(CITY) = 'GRAZ'", "3 1 "},    /* BYNAME's order: by reading */
        {nullptr, "UPPER(CITY) = 'GRAZ' .AND. QTY > 0", "1 "},
    };
    // With no tag, "=" compares as a prefix ('LI' finds both LINZ records) while "==" needs the
    // whole value; a selected tag only sets the order, so BYNAME gives Baker(3) before Miller(1).
    for (const auto& c : cases)
        EXPECT_EQ(matches(c.tag, c.query), c.expected) << c.query;
    // The error text names the query and position 7, one past the end of the six-character "CITY
    // +".
    EXPECT_NE(matches(nullptr, "CITY +").find("query CITY +: position 7: an operand is missing"),
              std::string::npos);
    Relation relation(*table);
    // A query whose value is not logical is refused.
    EXPECT_EQ(relation.setQuery("QTY"), kErrExpression);
    // top() after a refused query repeats the same error instead of walking anything.
    EXPECT_EQ(relation.top(), kErrExpression);

    /* An opening that writes the table holds it locked: a reader's lock waits for its close. */
    Context readers;
    // A second Context stands for another program, opening the same table for reading.
    Table* reader = readers.open(dir + "/people.dbf", true);
    ASSERT_NE(reader, nullptr) << readers.errorText();
    Relation reading(*reader);
    // While the writing opening in context stays open, the reader's lock is refused with kErrLock.
    EXPECT_EQ(reading.lock(), kErrLock);
    ASSERT_EQ(context.close(table), kOk);
    EXPECT_EQ(reading.lock(), kOk);
}

TEST_F(Indexes, LockedSeeksSeeTheTablesOwnWritesAndOthersOnceUnlocked) {
    ASSERT_NE(table->createIndex(dir + "/people", specs()), nullptr) << context.errorText();
    ASSERT_EQ(table->flush(), kOk);
    table->selectTag(table->tag("BYNAME"));
    // Seeks a name in the selected BYNAME tag and returns the record's city with trailing blanks
    // removed, or "none" for any status but an exact match. For an all-blank city find_last_not_of
    // gives npos, and npos + 1 wraps to 0, so the whole string is erased.
    auto cityOf = [&](const char* name) {
        if (table->seek(name) != kOk)
            return std::string("none");
        std::string city(table->field("CITY")->text());
        return city.erase(city.find_last_not_of(' ') + 1);
    };
    ASSERT_EQ(table->lock(), kOk);
    EXPECT_EQ(cityOf("MILLER"), "Graz");
    /* The table's own writes, in place and appended, are read back while it stays locked. */
    table->field("CITY")->assign("Bregenz");
    ASSERT_EQ(table->write(), kOk);
    // The appended Young record is sought through the index before any flush, while the lock is
    // still held.
    add({"Young", "Aigen", 50, "20100101"});
    EXPECT_EQ(cityOf("ZORN"), "Wien");
    EXPECT_EQ(cityOf("MILLER"), "Bregenz");
    EXPECT_EQ(cityOf("YOUNG"), "Aigen");
    ASSERT_EQ(table->flush(), kOk);
    EXPECT_EQ(cityOf("YOUNG"), "Aigen");
    EXPECT_EQ(cityOf("BAKER"), "graz");
    table->unlock();
    ASSERT_EQ(context.close(table), kOk);

    /* Another program's write is seen by a reading opening once it is locked again. */
    table = context.open(dir + "/people", true);
    ASSERT_NE(table, nullptr) << context.errorText();
    ASSERT_NE(table->openIndex(dir + "/people"), nullptr) << context.errorText();
    table->selectTag(table->tag("BYNAME"));
    ASSERT_EQ(table->lock(), kOk);
    EXPECT_EQ(cityOf("BAKER"), "graz");
    table->unlock();
    // A separate Context acts as another program writing the table.
    Context other;
    Table* writer = other.open(dir + "/people");
    ASSERT_NE(writer, nullptr) << other.errorText();
    ASSERT_EQ(writer->go(3), kOk);
    writer->field("CITY")->assign("Steyr");
    // No write() is called; the change to Baker, record 3, reaches the file when the writer is
    // closed.
    ASSERT_EQ(other.close(writer), kOk);
    // Taking the lock again is what makes the reader see the other program's write.
    ASSERT_EQ(table->lock(), kOk);
    EXPECT_EQ(cityOf("BAKER"), "Steyr");
    table->unlock();

    /* A table cut short by another program gives a read error, locked or not. */
    ASSERT_EQ(truncate((dir + "/people.dbf").c_str(), 100), 0);
    ASSERT_EQ(table->lock(), kOk);
    EXPECT_EQ(table->seek("ZORN"), kErrRead);
    table->unlock();
    EXPECT_EQ(table->seek("ZORN"), kErrRead);
}

TEST_F(Indexes, AWritingOpeningHoldsTheTableLockedUntilItCloses) {
    ASSERT_NE(table->createIndex(dir + "/people", specs()), nullptr) << context.errorText();
    const std::string path = dir + "/people.dbf";
    /* Whether another program could lock the table file for writing, or for reading. */
    auto othersMayLock = [&](int how) {
        const int other = ::open(path.c_str(), O_RDWR);
        const bool taken = other >= 0 && flock(other, how | LOCK_NB) == 0;
        if (other >= 0)
            ::close(other);
        return taken;
    };
    // Even a shared lock is refused, so the writing opening holds the table locked from the moment
    // it opens.
    EXPECT_FALSE(othersMayLock(LOCK_SH));
    ASSERT_EQ(table->go(1), kOk);
    ASSERT_EQ(table->deleteRecord(), kOk);
    ASSERT_EQ(table->pack(), kOk) << context.errorText();
    /* The packed file took the table's place: the lock goes with it. */
    EXPECT_FALSE(othersMayLock(LOCK_SH));
    // The table's own lock and unlock do not release that hold, which the next check confirms.
    ASSERT_EQ(table->lock(), kOk);
    table->unlock();
    EXPECT_FALSE(othersMayLock(LOCK_EX));
    ASSERT_EQ(context.close(table), kOk);
    // Only closing the table frees the file for another program's exclusive lock.
    EXPECT_TRUE(othersMayLock(LOCK_EX));
}

TEST_F(Indexes, AnIndexThatMissedChangesOfItsTableIsRefused) {
    /* Each change is made with the index closed; opening it again must not take keys that
     * name the wrong records. The record count stays the same in all but the first. Each is
     * made once as it comes and once with the table's time set back before the index's (a copy
     * that kept its times): then the keys themselves must tell. */
    const struct {
        // A label for the trace and the change, applied to the table while its index is closed.
        const char* change;
        std::function<void(Table&)> make;
    } cases[] = {
        {"append", [](Table& t) { ASSERT_EQ(t.appendBlank(), kOk); }},
        {"key changed in place",
         [](Table& t) {
             ASSERT_EQ(t.go(2), kOk);
             ASSERT_EQ(t.field("NAME")->assign("Renamed"), kOk);
             ASSERT_EQ(t.write(), kOk);
         }},
        {"delete, append, pack",
         [](Table& t) {
             ASSERT_EQ(t.go(1), kOk);
             ASSERT_EQ(t.deleteRecord(), kOk);
             // Delete, append and pack together keep the count at six while shifting every record
             // number after the first.
             ASSERT_EQ(t.appendBlank(), kOk);
             ASSERT_EQ(t.field("NAME")->assign("Newcomer"), kOk);
             ASSERT_EQ(t.pack(), kOk);
         }},
        {"deleted (a tag leaves deleted records out)",
         [](Table& t) {
             // The cases run in order on one table: the append made 7 records and the pack dropped
             // Miller, so Renamed, Baker, Adams, Zorn, Abel, blank and Newcomer are records 1 to 7
             // and record 4 is Zorn.
             ASSERT_EQ(t.go(4), kOk); /* Zorn, in the tag BIG */
             ASSERT_EQ(t.deleteRecord(), kOk);
         }},
    };
    // The second pass starts over with SetUp(), giving a new directory and the original six
    // records.
    for (bool timeSetBack : {false, true}) {
        /* Each pass changes a table of its own. */
        if (timeSetBack) {
            ASSERT_EQ(context.close(table), kOk);
            SetUp();
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.change) + (timeSetBack ? ", time set back" : ""));
            // Lets each case recreate the index over the one the previous case left behind, where
            // the earlier test got kErrExists.
            context.settings().replaceOnCreate = true;
            Index* index = table->createIndex(dir + "/people", specs());
            ASSERT_NE(index, nullptr) << context.errorText();
            // The index is closed before the change, so none of the change's keys reach it.
            ASSERT_EQ(table->closeIndex(index), kOk);
            c.make(*table);
            // The change has to be in the table file before the index is opened against it.
            ASSERT_EQ(table->flush(), kOk);
            if (timeSetBack) {
                // UTIME_OMIT keeps the access time, and the modification time is set to second 1
                // of the epoch, well before the index's.
                const struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
                ASSERT_EQ(utimensat(AT_FDCWD, table->path().c_str(), times, 0), 0);
            }
            // Each change, with or without the time set back, must leave the index refused with
            // kErrIndex and a "do not match" message.
            EXPECT_EQ(table->openIndex(dir + "/people"), nullptr);
            EXPECT_EQ(context.errorCode(), kErrIndex);
            EXPECT_NE(context.errorText().find("do not match"), std::string::npos)
                << context.errorText();
        }
    }
    /* Made again, it opens. */
    Index* made = table->createIndex(dir + "/people", specs());
    ASSERT_NE(made, nullptr) << context.errorText();
    ASSERT_EQ(table->closeIndex(made), kOk);
    EXPECT_NE(table->openIndex(dir + "/people"), nullptr) << context.errorText();
}
