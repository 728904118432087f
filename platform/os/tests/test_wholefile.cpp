/* Tests of reading a file whole and replacing one whole. */
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "os_interrupt.h"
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
    /* a link that names no file yet (relative to its own folder, through a second link) has
     * the file it names made, the links kept */
    fs::create_directory(at("links"));
    fs::create_symlink("../real/made.ini", at("links/first.ini"));
    fs::create_symlink("first.ini", at("links/second.ini"));
    ASSERT_TRUE(replaceWholeFile(at("links/second.ini"), "made", 4));
    EXPECT_TRUE(fs::is_symlink(at("links/second.ini")));
    EXPECT_TRUE(fs::is_symlink(at("links/first.ini")));
    EXPECT_EQ(readFile("real/made.ini"), "made");
}

/* A replacement over the file as the caller read it keeps a save another program (one that
 * takes no lock) made meanwhile, in place or by a rename, and tells the file it wrote. */
TEST_F(WholeFile, AReplacementKeepsASaveMadeSinceTheFileWasRead) {
    writeFile("plant.ini", "read");
    FileIdentity read = fileIdentity(at("plant.ini"));
    writeFile("plant.ini", "edit");
    errno = 0;
    EXPECT_FALSE(replaceWholeFile(at("plant.ini"), "mine", 4, std::string(), &read));
    EXPECT_EQ(errno, ESTALE);
    EXPECT_EQ(readFile("plant.ini"), "edit");
    read = fileIdentity(at("plant.ini"));
    writeFile("editor.tmp", "renamed");
    ASSERT_EQ(rename(at("editor.tmp").c_str(), at("plant.ini").c_str()), 0);
    EXPECT_FALSE(replaceWholeFile(at("plant.ini"), "mine", 4, std::string(), &read));
    EXPECT_EQ(readFile("plant.ini"), "renamed");
    read = fileIdentity(at("plant.ini"));
    ASSERT_TRUE(replaceWholeFile(at("plant.ini"), "mine", 4, std::string(), &read));
    EXPECT_EQ(readFile("plant.ini"), "mine");
    EXPECT_TRUE(read == fileIdentity(at("plant.ini")));
    EXPECT_EQ(names(), (std::vector<std::string>{"plant.ini"}));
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

/* A writer stopped while it holds a folder's writers' lock keeps no other waiting for ever:
 * the wait says whom it waits for, ends at its bound, and an interrupt (Ctrl-C) cancels it. */
TEST_F(WholeFile, AStoppedHolderOfTheLockIsWaitedForBoundedlyAndNamed) {
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const int lock = lockNativeFolder(scratch);
        const char taken = lock >= 0 ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = write(told[1], &taken, 1);
        raise(SIGSTOP);
        _exit(0);
    }
    close(told[1]);
    char taken = 0;
    ASSERT_EQ(read(told[0], &taken, 1), 1);
    close(told[0]);
    ASSERT_EQ(taken, 'y');
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, WUNTRACED), holder);
    ASSERT_TRUE(WIFSTOPPED(status));

    /* what the waits say on standard error, caught in a file */
    fflush(stderr);
    const int savedErrors = dup(STDERR_FILENO);
    const int errors = open(at("errors.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(errors, STDERR_FILENO);
    close(errors);
    setLockWait(1.5);
    auto start = std::chrono::steady_clock::now();
    errno = 0;
    EXPECT_EQ(lockNativeFolder(scratch), -1);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    setLockWait(0);
    start = std::chrono::steady_clock::now();
    std::thread ctrlC([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        interruptScript();
    });
    errno = 0;
    EXPECT_EQ(lockNativeFolder(scratch), -1);
    EXPECT_EQ(errno, ECANCELED);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ctrlC.join();
    fflush(stderr);
    dup2(savedErrors, STDERR_FILENO);
    close(savedErrors);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);

    const std::string said = readFile("errors.txt");
    const std::string whom = "held by process " + std::to_string(holder) + " (";
    EXPECT_NE(said.find("Waiting for the lock of the folder " + scratch + ", " + whom),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Gave up waiting for the lock of the folder " + scratch + ", " + whom),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Cancelled the wait for the lock of the folder " + scratch),
              std::string::npos)
        << said;
    const int lock = lockNativeFolder(scratch); /* the holder gone, at once */
    EXPECT_GE(lock, 0);
    close(lock);
}
