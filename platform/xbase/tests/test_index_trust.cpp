/* An index is taken on the cheap checks (its key counts and a sample of keys) only when its
 * stamp says this engine wrote it with its table as the table is now: a table and index the
 * engine closed together open without reading every record, and tables another program
 * wrote, copied or restored since have every key checked, so that a stale index is refused. */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "xbase_test_util.h"

using namespace ov::xbase;
using xbase_test::readFile;
using xbase_test::writeFile;

namespace {

const int kRecords = 1000;
/* The key field, and a wide field whose reads tell a full check from the cheap one. */
const unsigned kPadWidth = 200;

std::string keyOf(int n) {
    char key[8];
    std::snprintf(key, sizeof key, "k%04d", n);
    return key;
}

/* The bytes this process has read from files so far. */
uint64_t bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string word;
    uint64_t value = 0;
    while (io >> word >> value) {
        if (word == "rchar:")
            return value;
    }
    return 0;
}

/* Sets the file's times to those given (as tar and cp -p do). */
void setTimes(const std::string& path, const struct stat& times) {
    const struct timespec both[2] = {times.st_atim, times.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), both, 0), 0);
}

/* Sets the file's modification time to now (touch). */
void touch(const std::string& path) {
    const struct timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), now, 0), 0);
}

/* Writes bytes over the file in place, keeping its times (a program that writes the table
 * and leaves no trace in its times but the change time no program can set). */
void writeInPlace(const std::string& path, const std::string& bytes) {
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    writeFile(path, bytes);
    setTimes(path, before);
}

class IndexTrust : public testing::Test {
public:
    void SetUp() override {
        context.settings().reportErrors = false;
        dir = xbase_test::freshDir();
        path = dir + "/t.dbf";
        index = dir + "/t.cdx";
        Table* table = context.create(path, {{"KEY", 'C', 8, 0}, {"PAD", 'C', kPadWidth, 0}});
        ASSERT_NE(table, nullptr) << context.errorText();
        for (int n = 0; n < kRecords; n++) {
            ASSERT_EQ(table->appendBlank(), kOk);
            ASSERT_EQ(table->field("KEY")->assign(keyOf(n).c_str()), kOk);
        }
        ASSERT_NE(table->createIndex(index, {{"KEY", "KEY", "", false, false}}), nullptr);
        ASSERT_EQ(context.close(table), kOk);
    }

    /* Opens the table and its index: kOk with *full set when the opening read about every
     * record, or the status of a refused index. */
    int openIndex(bool* full) {
        Table* table = context.open(path);
        if (!table)
            return context.errorCode();
        const uint64_t before = bytesRead();
        Index* opened = table->openIndex(index);
        const uint64_t read = bytesRead() - before;
        const int status = opened ? kOk : context.errorCode();
        *full = read > readFile(index).size() + uint64_t(kRecords) * table->recordLength() / 2;
        context.close(table);
        return status;
    }

    /* The table's bytes with record n's key replaced. */
    std::string withKey(int n, const std::string& key) {
        std::string bytes = readFile(path);
        const size_t at = bytes.find(keyOf(n));
        EXPECT_NE(at, std::string::npos);
        bytes.replace(at, key.size(), key);
        return bytes;
    }

    Context context;
    std::string dir, path, index;
};

} // namespace

TEST_F(IndexTrust, ATableAndIndexTheEngineClosedTogetherOpenOnTheCheapChecks) {
    const struct {
        const char* session;
        std::function<void(Table&)> make;
    } sessions[] = {
        {"made the index", [](Table&) {}},
        {"appended a record",
         [](Table& t) {
             ASSERT_EQ(t.appendBlank(), kOk);
             ASSERT_EQ(t.field("KEY")->assign("k9999"), kOk);
         }},
        {"changed a field outside the key",
         [](Table& t) {
             ASSERT_EQ(t.go(10), kOk);
             ASSERT_EQ(t.field("PAD")->assign("changed"), kOk);
             ASSERT_EQ(t.write(), kOk);
         }},
    };
    for (const auto& session : sessions) {
        SCOPED_TRACE(session.session);
        Table* table = context.open(path);
        ASSERT_NE(table, nullptr);
        ASSERT_NE(table->openIndex(index), nullptr) << context.errorText();
        session.make(*table);
        ASSERT_EQ(context.close(table), kOk);
        bool full = true;
        EXPECT_EQ(openIndex(&full), kOk) << context.errorText();
        EXPECT_FALSE(full);
    }
}

TEST_F(IndexTrust, AnIndexStaleByOtherProgramsChangesIsRefused) {
    /* Record 11's key lies outside the keys the cheap check samples. */
    const int kChanged = 10;
    const struct {
        const char* change;
        std::function<void(IndexTrust&)> make;
    } cases[] = {
        {"a key written by another program, the index touched",
         [](IndexTrust& t) {
             writeInPlace(t.path, t.withKey(kChanged, "zzzzz"));
             touch(t.index);
         }},
        {"the same, the pair then restored from an archive",
         [](IndexTrust& t) {
             writeInPlace(t.path, t.withKey(kChanged, "zzzzz"));
             touch(t.index);
             for (const std::string& file : {t.path, t.index}) {
                 struct stat times;
                 ASSERT_EQ(stat(file.c_str(), &times), 0);
                 writeFile(file + ".new", readFile(file));
                 setTimes(file + ".new", times);
                 ASSERT_EQ(rename((file + ".new").c_str(), file.c_str()), 0);
             }
         }},
        {"two records' keys swapped",
         [](IndexTrust& t) {
             std::string bytes = t.withKey(kChanged, keyOf(kChanged + 1));
             bytes.replace(bytes.rfind(keyOf(kChanged + 1)), 5, keyOf(kChanged));
             writeInPlace(t.path, bytes);
             touch(t.index);
         }},
        {"an older table of the same count copied back with its times",
         [](IndexTrust& t) {
             const std::string older = readFile(t.path);
             struct stat olderTimes;
             ASSERT_EQ(stat(t.path.c_str(), &olderTimes), 0);
             Table* table = t.context.open(t.path);
             ASSERT_NE(table->openIndex(t.index), nullptr);
             ASSERT_EQ(table->go(kChanged + 1), kOk);
             ASSERT_EQ(table->field("KEY")->assign("zzzzz"), kOk);
             ASSERT_EQ(t.context.close(table), kOk);
             writeFile(t.path, older);
             setTimes(t.path, olderTimes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        SetUp();
        c.make(*this);
        bool full = false;
        EXPECT_EQ(openIndex(&full), kErrIndex);
        EXPECT_TRUE(full);
    }
}
