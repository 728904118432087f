/* Tests of reading a file whole and replacing one whole. */
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "os_wholefile.h"
#include "scratch.h"

using namespace ov::os;
namespace fs = std::filesystem;

class WholeFile : public ScratchTest {
protected:
    std::string at(const std::string& relative) { return scratch + "/" + relative; }
    /* The names in the scratch folder, so that a left temporary file shows. */
    std::vector<std::string> names() {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(scratch))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(WholeFile, ReadsWholeOrAnswersWhyNot) {
    std::string big(200000, 'x');
    big[123456] = '\0';
    writeFile("big.bin", big);
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0644), 0);
    std::string bytes = "old";
    ASSERT_TRUE(readWholeFile(at("big.bin"), &bytes));
    EXPECT_EQ(bytes, big);

    struct Case {
        std::string path;
        size_t limit;
        int error;
    } cases[] = {{at("none.txt"), kWholeFileLimit, ENOENT},
                 {"", kWholeFileLimit, ENOENT},
                 {scratch, kWholeFileLimit, EISDIR},
                 {at("fifo"), kWholeFileLimit, EINVAL}, // never waits for a writer
                 {"/dev/zero", kWholeFileLimit, EINVAL},
                 {at("big.bin"), big.size() - 1, EFBIG}};
    for (const Case& c : cases) {
        bytes = "old";
        errno = 0;
        EXPECT_FALSE(readWholeFile(c.path, &bytes, c.limit)) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
        EXPECT_TRUE(bytes.empty()) << c.path;
    }
    EXPECT_TRUE(readWholeFile(at("big.bin"), &bytes, big.size()));
    /* a command line's own input may be a device, read up to the limit */
    EXPECT_TRUE(readWholeFile("/dev/null", &bytes, kWholeFileLimit, WholeFileKinds::anyStream));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(readWholeFile("/dev/zero", &bytes, 100, WholeFileKinds::anyStream));
    EXPECT_EQ(errno, EFBIG);
}

TEST_F(WholeFile, ReplacementKeepsPermissionsAndBackup) {
    writeFile("plant.dwg", "first");
    chmod(at("plant.dwg").c_str(), 0640);
    ASSERT_TRUE(replaceWholeFile(at("plant.dwg"), "second", 6, backupPathOf(at("plant.dwg"))));
    EXPECT_EQ(readFile("plant.dwg"), "second");
    EXPECT_EQ(readFile("plant.bak"), "first");
    struct stat st;
    ASSERT_EQ(stat(at("plant.dwg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_TRUE(replaceWholeFile(at("plant.dwg"), "third", 5, backupPathOf(at("plant.dwg"))));
    EXPECT_EQ(readFile("plant.bak"), "second");
    EXPECT_EQ(names(), (std::vector<std::string>{"plant.bak", "plant.dwg"}));
    /* a new file: no backup */
    ASSERT_TRUE(replaceWholeFile(at("new.dxf"), "n", 1, backupPathOf(at("new.dxf"))));
    EXPECT_FALSE(existsNative("new.bak"));
}

TEST_F(WholeFile, FailureLeavesTargetAndNoTemporaryFile) {
    writeFile("keep.ini", "[a]\nb=1\n");
    {
        FileReplacement file(at("keep.ini"));
        ASSERT_TRUE(file.ready());
        EXPECT_TRUE(file.write("partial", 7));
        file.fail(ENOSPC);
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(errno, ENOSPC);
    }
    {
        /* never committed: the object going abandons the new content */
        FileReplacement file(at("keep.ini"));
        ASSERT_TRUE(file.write("dropped", 7));
    }
    EXPECT_EQ(readFile("keep.ini"), "[a]\nb=1\n");
    EXPECT_EQ(names(), std::vector<std::string>{"keep.ini"});

    chmod(at("keep.ini").c_str(), 0444);
    EXPECT_FALSE(replaceWholeFile(at("keep.ini"), "x", 1));
    EXPECT_EQ(errno, EACCES);
    EXPECT_FALSE(replaceWholeFile(at("no/such/folder.ini"), "x", 1));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(replaceWholeFile(scratch, "x", 1));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(readFile("keep.ini"), "[a]\nb=1\n");
    EXPECT_EQ(names(), std::vector<std::string>{"keep.ini"});
}

TEST_F(WholeFile, LeftoversOfKilledSavesGoWithTheNextSave) {
    writeFile("plant.dwg", "first");
    /* what two killed saves left, a backup link of one, and names that only look alike */
    for (const char* name : {".plant.dwg.a1B2c3", ".plant.dwg.Zz9Yy8", ".plant.dwg.a1B2c3.bak",
                             ".plant.dwg.short", ".plant.dwg.toolong1", ".other.dwg.a1B2c3"})
        writeFile(name, "left");
    /* a save under way in another process holds its temporary file locked */
    writeFile(".plant.dwg.Held00", "busy");
    int held = open(at(".plant.dwg.Held00").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    ASSERT_TRUE(replaceWholeFile(at("plant.dwg"), "second", 6));
    close(held);
    EXPECT_EQ(readFile("plant.dwg"), "second");
    EXPECT_EQ(names(),
              (std::vector<std::string>{".other.dwg.a1B2c3", ".plant.dwg.Held00",
                                        ".plant.dwg.short", ".plant.dwg.toolong1", "plant.dwg"}));
}

TEST_F(WholeFile, FullDiskAndOddTargetsLeaveNothingBehind) {
    writeFile("plant.dwg", "first");
    /* a disk that takes no more than 4 KB of a file */
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit was;
    getrlimit(RLIMIT_FSIZE, &was);
    struct rlimit small = {4096, was.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    std::string big(100000, 'x');
    bool saved = replaceWholeFile(at("plant.dwg"), big.data(), big.size());
    int error = errno;
    setrlimit(RLIMIT_FSIZE, &was);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, EFBIG);
    /* a pipe is never replaced by a file */
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0644), 0);
    EXPECT_FALSE(replaceWholeFile(at("pipe"), "x", 1));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(readFile("plant.dwg"), "first");
    EXPECT_EQ(names(), (std::vector<std::string>{"pipe", "plant.dwg"}));
}

TEST_F(WholeFile, LinkedTargetHasItsFileReplaced) {
    writeFile("real/data.txt", "old");
    fs::create_symlink("real/data.txt", at("link.txt"));
    ASSERT_TRUE(replaceWholeFile(at("link.txt"), "new", 3));
    EXPECT_TRUE(fs::is_symlink(at("link.txt")));
    EXPECT_EQ(readFile("real/data.txt"), "new");
}

TEST(BackupPath, ReplacesTheExtension) {
    EXPECT_EQ(backupPathOf("/d/plant.dwg"), "/d/plant.bak");
    EXPECT_EQ(backupPathOf("/d/plant.v2.dxf"), "/d/plant.v2.bak");
    EXPECT_EQ(backupPathOf("/d.x/plant"), "/d.x/plant.bak");
    EXPECT_EQ(backupPathOf("/d/.hidden"), "/d/.hidden.bak");
}

/* A hang-up while a file is being written removes the writer's temporary file on its way
 * out: only the old file stays. */
TEST_F(WholeFile, AHangUpRemovesTheWritersTemporaryFile) {
    writeFile("plant.dwg", "old");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileReplacement file(at("plant.dwg"));
        bool ok = file.ready() && file.write("half of a new drawing", 12);
        ssize_t told = write(ready[1], ok ? "y" : "n", 1);
        for (;;)
            pause();
        _exit(told == 1 ? 0 : 1);
    }
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(names().size(), 2u); /* the temporary file is there while the writer lives */
    ASSERT_EQ(kill(child, SIGHUP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP);
    EXPECT_EQ(names(), std::vector<std::string>{"plant.dwg"});
    EXPECT_EQ(readFile("plant.dwg"), "old");
}

/* Writers of one target replacing it at once each find their temporary file where they left
 * it: every save succeeds, and the target is always one writer's whole content. */
TEST_F(WholeFile, WritersOfOneTargetNeverRemoveEachOthersTemporaryFiles) {
    const int kWriters = 4, kSaves = 40;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; w++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string content(1000, static_cast<char>('a' + w));
            int failed = 0;
            for (int i = 0; i < kSaves; i++)
                failed += !replaceWholeFile(at("plant.dwg"), content.data(), content.size());
            _exit(failed == 0 ? 0 : 1);
        }
        writers.push_back(child);
    }
    for (pid_t child : writers) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string last = readFile("plant.dwg");
    ASSERT_EQ(last.size(), 1000u);
    EXPECT_EQ(last, std::string(1000, last[0]));
    EXPECT_EQ(names(), std::vector<std::string>{"plant.dwg"});
}
