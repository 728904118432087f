/* Several openings of one table, in this process and in others, write in turn and lose
 * nothing (or are refused with kErrLock); appends on a full disk are in the file and counted
 * when they answer kOk, and leave no row when they fail. */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "xbase_test_util.h"

using namespace ov::xbase;

namespace {

std::vector<FieldSpec> noteFields() {
    return {{"ITEM", 'C', 10, 0}, {"NOTE", 'M', 4, 0}};
}

/* Appends a record ITEM item, NOTE note. */
int addItem(Table& table, const std::string& item, const std::string& note) {
    int status = table.appendStart(false);
    if (status == kOk)
        status = table.field("ITEM")->assign(item.c_str());
    if (status == kOk)
        status = table.field("NOTE")->assign(note.c_str());
    return status == kOk ? table.append() : status;
}

/* The current record as "ITEM=NOTE;". */
std::string row(Table& table) {
    std::string item(table.field("ITEM")->text());
    return item.erase(item.find_last_not_of(' ') + 1) + "=" +
           std::string(table.field("NOTE")->text()) + ";";
}

/* Every record as "ITEM=NOTE;", read through a fresh opening. */
std::string contents(const std::string& path) {
    Context context;
    Table* table = context.open(path, true);
    if (!table)
        return "error " + context.errorText();
    std::string all;
    for (int status = table->top(); status == kOk; status = table->skip(1))
        all += row(*table);
    return all;
}

/* Runs body in a child process; its exit status. */
int inChild(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/* A new table at path holding r1 with the memo "first". */
void makeTable(const std::string& path) {
    Context context;
    Table* table = context.create(path, noteFields());
    ASSERT_NE(table, nullptr) << context.errorText();
    ASSERT_EQ(addItem(*table, "r1", "first"), kOk);
    ASSERT_EQ(context.close(table), kOk);
}

class Sharing : public testing::Test {
protected:
    void SetUp() override {
        dir = xbase_test::freshDir();
        path = dir + "/shared.dbf";
        makeTable(path);
    }
    std::string dir, path;
};

} // namespace

TEST_F(Sharing, TwoOpeningsInOneProcessWriteInTurn) {
    Context context;
    context.settings().reportErrors = false;
    Table* one = context.open(path);
    Table* two = context.open(path);
    ASSERT_TRUE(one && two) << context.errorText();
    /* Both read r1; the first to write holds the table until it closes. */
    ASSERT_EQ(one->field("NOTE")->assign("first, changed"), kOk);
    ASSERT_EQ(one->write(), kOk);
    EXPECT_EQ(addItem(*two, "r2", "second"), kErrLock);
    EXPECT_EQ(two->recordCount(), 1u);
    ASSERT_EQ(context.close(one), kOk);
    /* Now the other writes after what the first left: its record and memo blocks are new. */
    EXPECT_EQ(addItem(*two, "r2", "second"), kOk) << context.errorText();
    EXPECT_EQ(two->recordNumber(), 2u);
    ASSERT_EQ(context.close(two), kOk);
    EXPECT_EQ(contents(path), "r1=first, changed;r2=second;");
}

TEST_F(Sharing, AnOpeningThatMissedAPackOrHoldsAnOutdatedIndexIsRefused) {
    Context context;
    context.settings().reportErrors = false;
    /* Another opening packs while this one is open: its file is no longer the table. */
    Table* late = context.open(path);
    Table* packer = context.open(path);
    ASSERT_TRUE(late && packer);
    ASSERT_EQ(addItem(*packer, "gone", "x"), kOk);
    ASSERT_EQ(packer->deleteRecord(), kOk);
    ASSERT_EQ(packer->pack(), kOk);
    ASSERT_EQ(context.close(packer), kOk);
    EXPECT_EQ(addItem(*late, "lost", "y"), kErrLock);
    ASSERT_EQ(context.close(late), kOk);
    EXPECT_EQ(contents(path), "r1=first;");

    /* An opening whose index missed another's append may not write with it. */
    Table* indexed = context.open(path);
    ASSERT_NE(indexed, nullptr);
    ASSERT_NE(indexed->createIndex(dir + "/shared", {{"ITEM", "ITEM", "", false, false}}), nullptr);
    ASSERT_EQ(context.close(indexed), kOk);
    indexed = context.open(path);
    ASSERT_NE(indexed->openIndex(dir + "/shared"), nullptr) << context.errorText();
    Table* other = context.open(path);
    ASSERT_EQ(addItem(*other, "r2", "second"), kOk);
    ASSERT_EQ(context.close(other), kOk);
    EXPECT_EQ(addItem(*indexed, "r3", "third"), kErrLock);
    ASSERT_EQ(context.close(indexed), kOk);
    EXPECT_EQ(contents(path), "r1=first;r2=second;");
}

TEST_F(Sharing, AReadingOpeningsSeekAnswersOnlyRecordsThatHoldTheKey) {
    /* A reading opening keeps the keys it read; another changes r1's key to r9 and closes.
     * Seeking the old key answers the stale status instead of the changed record; keys that
     * still hold are found. */
    Context context;
    context.settings().reportErrors = false;
    Table* writer = context.open(path);
    ASSERT_EQ(addItem(*writer, "r2", "second"), kOk);
    ASSERT_NE(writer->createIndex(dir + "/shared", {{"ITEM", "ITEM", "", false, false}}), nullptr);
    ASSERT_EQ(context.close(writer), kOk);
    Table* reader = context.open(path, true);
    ASSERT_NE(reader->openIndex(dir + "/shared"), nullptr) << context.errorText();
    reader->selectTag(reader->tag("ITEM"));
    writer = context.open(path);
    ASSERT_NE(writer->openIndex(dir + "/shared"), nullptr);
    ASSERT_EQ(writer->top(), kOk);
    ASSERT_EQ(writer->field("ITEM")->assign("r9"), kOk);
    ASSERT_EQ(context.close(writer), kOk);
    EXPECT_EQ(reader->seek("r1"), kErrIndex);
    ASSERT_EQ(reader->seek("r2"), kOk);
    EXPECT_EQ(row(*reader), "r2=second;");
}

TEST_F(Sharing, TwoProcessesAppendingLoseNothing) {
    /* Each process opens the table and appends its records, opening it again while the other
     * holds it; both processes' records and memos are kept. */
    const int kRecords = 300;
    auto appender = [&](const char* who) {
        Context context;
        context.settings().reportErrors = false;
        for (;;) {
            Table* table = context.open(path);
            if (!table)
                return 1;
            int status = addItem(*table, std::string(who) + "0", std::string(who) + " memo 0");
            if (status == kErrLock) {
                context.close(table);
                usleep(1000);
                continue;
            }
            for (int n = 1; status == kOk && n < kRecords; n++)
                status = addItem(*table, who + std::to_string(n),
                                 std::string(who) + " memo " + std::to_string(n));
            return context.close(table) == kOk && status == kOk ? 0 : 2;
        }
    };
    pid_t first = fork();
    if (first == 0)
        _exit(appender("a"));
    EXPECT_EQ(inChild([&] { return appender("b"); }), 0);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string all = contents(path);
    for (const char* who : {"a", "b"})
        for (int n = 0; n < kRecords; n++) {
            std::string row =
                who + std::to_string(n) + "=" + who + " memo " + std::to_string(n) + ";";
            EXPECT_NE(all.find(row), std::string::npos) << row;
        }
    EXPECT_EQ(std::count(all.begin(), all.end(), ';'), 2 * kRecords + 1);
}

TEST_F(Sharing, OpeningsWhileAnotherProcessAppendsSeeWholeCountedRecords) {
    /* While another process appends, every opening succeeds and its last record (the last
     * one counted when it opened) is whole, with its memo. Record n + 2 holds wn. */
    const uint32_t kRecords = 5000;
    auto item = [](uint32_t number) {
        return number == 1 ? std::string("r1") : "w" + std::to_string(number - 2);
    };
    auto note = [&](uint32_t number) {
        return number == 1 ? std::string("first") : "memo of " + item(number);
    };
    auto written = [&](uint32_t number) { return item(number) + "=" + note(number) + ";"; };
    pid_t writer = fork();
    if (writer == 0) {
        Context context;
        Table* table = context.open(path);
        int status = table ? kOk : kErrOpen;
        for (uint32_t number = 2; status == kOk && number < kRecords + 2; number++)
            status = addItem(*table, item(number), note(number));
        _exit(status == kOk && context.close(table) == kOk ? 0 : 1);
    }
    bool whole = true;
    int status = 0;
    pid_t ended = 0;
    while (whole && (ended = waitpid(writer, &status, WNOHANG)) == 0) {
        Context context;
        context.settings().reportErrors = false;
        Table* table = context.open(path, true);
        whole = table && table->bottom() == kOk && row(*table) == written(table->recordNumber());
        EXPECT_TRUE(whole) << (table ? row(*table) : context.errorText());
    }
    if (ended == 0)
        waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string expected;
    for (uint32_t number = 1; number < kRecords + 2; number++)
        expected += written(number);
    EXPECT_TRUE(contents(path) == expected);
}

TEST_F(Sharing, AppendsOnAFullDiskAreCountedOrLeaveNoRow) {
    /* The files may not grow past a limit (as on a full disk): every append that answered kOk
     * is in the reopened table with its memo, and the failed one left no row. The limit lies
     * below the room appends reserve ahead, which is never asked past it (the process would
     * end by SIGXFSZ). Long memos fill
     * the memo file first; without memos the table file fills. */
    const int kMost = 5000;
    for (size_t memoLength : {2000, 0}) {
        SCOPED_TRACE(memoLength);
        const std::string path = dir + "/full" + std::to_string(memoLength) + ".dbf";
        makeTable(path);
        auto note = [&](int n) { return memoLength ? std::string(memoLength + n, 'm') : ""; };
        const std::string countFile = path + ".count";
        ASSERT_EQ(inChild([&] {
                      const rlim_t kLimit = 48 * 1024;
                      struct rlimit limit = {kLimit, kLimit};
                      setrlimit(RLIMIT_FSIZE, &limit);
                      Context context;
                      context.settings().reportErrors = false;
                      Table* table = context.open(path);
                      int added = 0;
                      while (added < kMost &&
                             addItem(*table, "n" + std::to_string(added), note(added)) == kOk)
                          added++;
                      context.close(table);
                      xbase_test::writeFile(countFile, std::to_string(added));
                      return 0;
                  }),
                  0);
        const int answered = std::stoi(xbase_test::readFile(countFile));
        ASSERT_GT(answered, 0);
        ASSERT_LT(answered, kMost);
        std::string expected = "r1=first;";
        for (int n = 0; n < answered; n++)
            expected += "n" + std::to_string(n) + "=" + note(n) + ";";
        const std::string found = contents(path);
        EXPECT_TRUE(found == expected) << answered << " answered; read back " << found.size()
                                       << " bytes, ending " << found.substr(found.size() - 60);
        /* An outside reader finds the same records. */
        std::string seen;
        ASSERT_EQ(xbase_test::runPeer({"read", path}, &seen), 0);
        size_t records = 0;
        for (size_t at = seen.find("record "); at != std::string::npos;
             at = seen.find("\nrecord ", at + 1))
            records++;
        EXPECT_EQ(records, size_t(answered) + 1);
    }
}

namespace {

/* The step at which the pack hook acts, and whether it stops the process there or pauses
 * (telling so through a file) while another process opens the table. */
int gPackStep = 0;
bool gPackPauses = false;
std::string gPauseFlag;

void atPackStep(int step) {
    if (step != gPackStep)
        return;
    if (!gPackPauses)
        raise(SIGKILL);
    xbase_test::writeFile(gPauseFlag, "paused");
    const useconds_t kPause = 10000;
    usleep(kPause);
}

} // namespace

TEST_F(Sharing, APackStoppedAtAnyStepLeavesOnePairAndOpeningsNeverMixThem) {
    /* Records r2..r13 with memos of their own, every third deleted; a pack is killed at each
     * step of replacing the table and memo file, or paused there while another process opens
     * the table. Each opening reads the old table whole or the packed one, every record with
     * its own memo; an outside reader then agrees. */
    const int kRecords = 12;
    std::string before = "r1=first;", after = "r1=first;";
    auto build = [&](const std::string& path) {
        makeTable(path);
        Context context;
        Table* table = context.open(path);
        for (int n = 2; n < kRecords + 2; n++) {
            std::string item = "r" + std::to_string(n);
            ASSERT_EQ(addItem(*table, item, "memo of " + item + std::string(n * 7, '.')), kOk);
            if (n % 3 == 0) {
                ASSERT_EQ(table->deleteRecord(), kOk);
            }
        }
        ASSERT_EQ(context.close(table), kOk);
    };
    for (int n = 2; n < kRecords + 2; n++) {
        std::string item = "r" + std::to_string(n);
        std::string row = item + "=memo of " + item + std::string(n * 7, '.') + ";";
        before += row;
        if (n % 3 != 0)
            after += row;
    }
    gPauseFlag = dir + "/paused";
    std::vector<std::string> tables = {"read"};
    std::string dumps;
    bool finished = false;
    for (int step = 1; !finished; step++) {
        for (bool pauses : {false, true}) {
            SCOPED_TRACE("step " + std::to_string(step) + (pauses ? " paused" : " killed"));
            const std::string path =
                dir + "/pack" + std::to_string(step) + (pauses ? "p" : "k") + ".dbf";
            build(path);
            unlink(gPauseFlag.c_str());
            gPackStep = step;
            gPackPauses = pauses;
            pid_t packer = fork();
            if (packer == 0) {
                Context context;
                context.settings().packStep = atPackStep;
                Table* table = context.open(path);
                _exit(table && table->pack() == kOk && context.close(table) == kOk ? 0 : 1);
            }
            std::string seen;
            if (pauses) {
                while (access(gPauseFlag.c_str(), F_OK) != 0 &&
                       waitpid(packer, nullptr, WNOHANG) == 0)
                    usleep(100);
                seen = contents(path);
            }
            int status = 0;
            waitpid(packer, &status, 0);
            if (!pauses && WIFEXITED(status)) {
                ASSERT_EQ(WEXITSTATUS(status), 0);
                finished = true;
            }
            if (pauses) {
                EXPECT_TRUE(seen == before || seen == after) << seen;
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) || finished);
            }
            seen = contents(path);
            EXPECT_TRUE(seen == before || seen == after) << seen;
            EXPECT_TRUE(!finished || seen == after);
            tables.push_back(path);
            Context context;
            Table* table = context.open(path, true);
            ASSERT_NE(table, nullptr);
            dumps += xbase_test::dump(*table);
        }
    }
    /* The outside readers read every table left as this engine did. */
    std::string peer;
    ASSERT_EQ(xbase_test::runPeer(tables, &peer), 0) << peer;
    EXPECT_TRUE(peer == dumps);
}

TEST_F(Sharing, CreatingOverATableAnotherOpeningWritesIsRefused) {
    /* While an opening of this process writes the table, creating a table of its name
     * (replacing on), here or in another process, answers the lock status and leaves the
     * table; the writing opening goes on appending. Once it closed, the create replaces it. */
    Context context;
    context.settings().reportErrors = false;
    context.settings().replaceOnCreate = true;
    Table* writer = context.open(path);
    ASSERT_EQ(addItem(*writer, "r2", "second"), kOk);
    EXPECT_EQ(context.create(path, noteFields()), nullptr);
    EXPECT_EQ(context.errorCode(), kErrLock);
    EXPECT_EQ(inChild([&] {
                  Context other;
                  other.settings().reportErrors = false;
                  other.settings().replaceOnCreate = true;
                  return other.create(path, noteFields()) ? 0 : -other.errorCode();
              }),
              -kErrLock);
    EXPECT_EQ(addItem(*writer, "r3", "third"), kOk);
    ASSERT_EQ(context.close(writer), kOk);
    EXPECT_EQ(contents(path), "r1=first;r2=second;r3=third;");
    Table* fresh = context.create(path, noteFields());
    ASSERT_NE(fresh, nullptr) << context.errorText();
    EXPECT_EQ(fresh->recordCount(), 0u);
}

namespace {

/* A change another program makes to a table's files: the file it changes (table or memo),
 * and the change. */
struct OutsideChange {
    const char* name;
    bool memo;
    std::function<void(const std::string& file, const std::string& older)> make;
};

const std::vector<OutsideChange>& outsideChanges() {
    static const std::vector<OutsideChange> changes = {
        {"table cut short", false,
         [](const std::string& file, const std::string&) {
             ASSERT_EQ(truncate(file.c_str(), 3000), 0);
         }},
        {"table emptied", false,
         [](const std::string& file, const std::string&) {
             ASSERT_EQ(truncate(file.c_str(), 0), 0);
         }},
        {"memo file cut short", true,
         [](const std::string& file, const std::string&) {
             ASSERT_EQ(truncate(file.c_str(), 30000), 0);
         }},
        /* As cp writes a file over another: the same file emptied, then written. */
        {"older copy over the table", false,
         [](const std::string& file, const std::string& older) {
             xbase_test::writeFile(file, older);
         }},
    };
    return changes;
}

/* The memo file of the shared table. */
std::string memoOf(const std::string& path) {
    return path.substr(0, path.size() - 4) + ".fpt";
}

/* The record count in the header of a table file's bytes (0 when shorter than a header). */
uint32_t countIn(const std::string& bytes) {
    if (bytes.size() < 8)
        return 0;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(bytes.data()) + 4;
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

/* The record count in the table file's header, read alone (the file may be long). */
uint32_t countInHeader(const std::string& path) {
    char bytes[8] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(bytes, sizeof bytes);
    return countIn(std::string(bytes, size_t(in.gcount())));
}

} // namespace

TEST_F(Sharing, FilesChangedUnderAnAppendingOpeningAnswerErrorsAndAreLeftAsChanged) {
    /* An opening appends records with memos; another program cuts the table or its memo file
     * short, or writes an older copy over the table. The opening's next appends answer an
     * error (never 0, never a signal), and neither they nor its close change the file as the
     * other program left it. */
    const std::string memo(1000, 'm');
    for (const OutsideChange& change : outsideChanges()) {
        SCOPED_TRACE(change.name);
        const std::string path =
            dir + "/" + std::to_string(&change - &outsideChanges()[0]) + ".dbf";
        makeTable(path);
        Context context;
        context.settings().reportErrors = false;
        Table* table = context.open(path);
        ASSERT_NE(table, nullptr);
        std::string older;
        for (int n = 2; n <= 50; n++) {
            ASSERT_EQ(addItem(*table, "r" + std::to_string(n), memo), kOk);
            if (n == 20)
                older = xbase_test::readFile(path);
        }
        const std::string file = change.memo ? memoOf(path) : path;
        change.make(file, older);
        const std::string left = xbase_test::readFile(file);
        for (int n = 51; n <= 52; n++) {
            const int status = addItem(*table, "r" + std::to_string(n), memo);
            EXPECT_TRUE(status == kErrLock || status == kErrWrite) << status;
        }
        context.close(table);
        EXPECT_TRUE(xbase_test::readFile(file) == left);
        if (change.memo) {
            /* The table itself was left whole: it counts the records answered. */
            EXPECT_EQ(countInHeader(path), 50u);
        } else if (!older.empty() && left == older) {
            /* The older copy reads in outside readers as it was written. */
            std::string seen;
            ASSERT_EQ(xbase_test::runPeer({"read", path}, &seen), 0) << seen;
            EXPECT_NE(seen.find("record 20 "), std::string::npos);
            EXPECT_EQ(seen.find("record 21 "), std::string::npos);
        }
    }
}

TEST_F(Sharing, FilesChangedWhileAnotherProcessAppendsNeverEndIt) {
    /* Another process appends without pause while this one changes the files under it: the
     * appending process lives on and its appends answer an error once it meets the change. */
    for (const OutsideChange& change : outsideChanges()) {
        SCOPED_TRACE(change.name);
        const std::string path =
            dir + "/" + std::to_string(&change - &outsideChanges()[0]) + ".dbf";
        makeTable(path);
        const std::string file = change.memo ? memoOf(path) : path;
        /* Where the appending process says how it ended. */
        const std::string ended = path + ".ended";
        pid_t writer = fork();
        if (writer == 0) {
            Context context;
            context.settings().reportErrors = false;
            Table* table = context.open(path);
            /* On a loaded machine this process may append this many before the other one
             * changes the files: it then appends on slowly (the files stay small) until it
             * meets the change, which it must. */
            const int kWithoutPause = 100000;
            const useconds_t kPause = 1000;
            int status = table ? kOk : kErrOpen;
            int n = 0;
            for (; status == kOk; n++) {
                if (n >= kWithoutPause)
                    usleep(kPause);
                status = addItem(*table, "w" + std::to_string(n), "memo " + std::to_string(n));
            }
            context.close(table);
            xbase_test::writeFile(ended, "status " + std::to_string(status) + " at append " +
                                             std::to_string(n));
            _exit(status == kErrLock || status == kErrWrite ? 0 : 1);
        }
        /* Room enough for every change: a memo file past 30,000 bytes, an older copy. The
         * change waits until the table counts more than the older copy does, so that the
         * copy written over it is never the file as the appending process left it. */
        const uint32_t kBefore = 2000;
        std::string older;
        uint32_t count = 0;
        while (((count = countInHeader(path)) < kBefore || count <= countIn(older)) &&
               waitpid(writer, nullptr, WNOHANG) == 0) {
            if (older.empty() && count >= kBefore / 2)
                older = xbase_test::readFile(path);
            usleep(100);
        }
        change.make(file, older);
        /* A writer that never meets the change is ended, and the test fails. */
        const int kMostSeconds = 120;
        int status = 0;
        for (int waited = 0; waitpid(writer, &status, WNOHANG) == 0; waited++) {
            if (waited == kMostSeconds * 10) {
                kill(writer, SIGKILL);
                waitpid(writer, &status, 0);
                ADD_FAILURE() << "the appending process never met the change";
                break;
            }
            usleep(100000);
        }
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << xbase_test::readFile(ended);
    }
}

TEST_F(Sharing, RoomAWriterLeftAfterOneAppendGoesBackAtTheNextWrite) {
    /* A writer ended after one append without closing (as a kill ends it) leaves the few
     * pages of room its first append reserved; the next opening's first write, a deletion
     * mark, gives them back before anything else. */
    const std::string memoPath = memoOf(path);
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_EQ(inChild([&]() -> int {
                  Context context;
                  Table* table = context.open(path);
                  _exit(table && addItem(*table, "k", "left") == kOk ? 0 : 1);
              }),
              0);
    struct stat table, memo;
    ASSERT_EQ(stat(path.c_str(), &table), 0);
    ASSERT_EQ(stat(memoPath.c_str(), &memo), 0);
    Context context;
    Table* opened = context.open(path);
    ASSERT_NE(opened, nullptr);
    const off_t records = before.st_size + off_t(opened->recordLength());
    ASSERT_GT(table.st_size, records) << "no room was left to give back";
    ASSERT_EQ(opened->top(), kOk);
    ASSERT_EQ(opened->deleteRecord(), kOk);
    ASSERT_EQ(opened->flush(), kOk);
    ASSERT_EQ(stat(path.c_str(), &table), 0);
    EXPECT_EQ(table.st_size, records);
    struct stat memoAfter;
    ASSERT_EQ(stat(memoPath.c_str(), &memoAfter), 0);
    EXPECT_LT(memoAfter.st_size, memo.st_size);
    EXPECT_EQ(context.close(opened), kOk);
    EXPECT_EQ(contents(path), "r1=first;k=left;");
}

TEST_F(Sharing, RoomEndedWritersHeldComesBack) {
    /* Writers append and are ended in turn by SIGKILL, SIGHUP, SIGTERM and SIGINT while they
     * hold room past the files' ends. One ended by SIGHUP, SIGTERM or SIGINT gives its room
     * back on the way out; a killed one's room is given back by the next writer, so the
     * files never outgrow one writer's room. Every answered append stays. */
    const std::string memoPath = memoOf(path);
    const std::string ready = dir + "/ready";
    const off_t kOneRoom = 2 * 1024 * 1024, kData = 64 * 1024;
    const int kSignals[] = {SIGKILL, SIGHUP, SIGTERM, SIGINT};
    const int kAppends = 10;
    int records = 1;
    for (int round = 0; round < 8; round++) {
        const int signal = kSignals[round % 4];
        SCOPED_TRACE(strsignal(signal));
        unlink(ready.c_str());
        pid_t writer = fork();
        if (writer == 0) {
            Context context;
            Table* table = context.open(path);
            for (int n = 0; n < kAppends; n++) {
                if (!table ||
                    addItem(*table, "k" + std::to_string(n), std::string(300, 'm')) != kOk)
                    _exit(1);
            }
            xbase_test::writeFile(ready, "ready");
            for (;;)
                pause();
        }
        while (access(ready.c_str(), F_OK) != 0 && waitpid(writer, nullptr, WNOHANG) == 0)
            usleep(1000);
        kill(writer, signal);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        records += kAppends;
        struct stat table, memo;
        ASSERT_EQ(stat(path.c_str(), &table), 0);
        ASSERT_EQ(stat(memoPath.c_str(), &memo), 0);
        const off_t most = signal == SIGKILL ? kOneRoom : kData;
        EXPECT_LE(table.st_size, most);
        EXPECT_LE(memo.st_size, most);
    }
    const std::string all = contents(path);
    EXPECT_EQ(std::count(all.begin(), all.end(), ';'), records);
    std::string seen;
    EXPECT_EQ(xbase_test::runPeer({"read", path}, &seen), 0) << seen;
}
