/* Tests of the console host run as a separate program where data could be lost: a save
 * killed at any moment, or stopped by a file-size limit as by a full disk, leaves the
 * previous drawing as it was; unsaved changes are never dropped without a word; input that
 * ends and folders that are missing give errors and a failing exit status. */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../db/tests/saved_dxf_text.h"
#include "ovhost_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/* Lines in the large drawing: enough that its save takes a while. */
constexpr int kLargeDrawingLines = 100000;
/* Moments at which a save is killed. */
constexpr int kKillPoints = 12;
/* The file-size limit of the save that runs out of room (the drawings are far larger). */
constexpr rlim_t kFileSizeLimit = 2 * 1024 * 1024;

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/* How the console host is started: its arguments, where its output goes, what it reads as its
 * standard input, an optional limit on the size of the files it writes (the signal of that
 * limit ignored, so that a write fails as on a full disk), and an optional program that runs
 * it (with the host and its arguments after the program's own). */
struct HostRun {
    std::vector<std::string> arguments;
    std::string output = "/dev/null";
    std::string input = "/dev/null";
    rlim_t fileSizeLimit = 0;
    std::vector<std::string> runner = {};
};

/* The console host of the build. */
std::string hostProgram() {
    const char* bin = std::getenv("OV_BIN_DIR");
    return std::string(bin ? bin : ".") + "/ovhost";
}

/* Starts the console host; its process id, or -1. */
pid_t startHost(const HostRun& run) {
    std::string program = hostProgram();
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    int in = open(run.input.c_str(), O_RDONLY);
    int out = open(run.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0)
        _exit(127);
    if (run.fileSizeLimit) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {run.fileSizeLimit, run.fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<std::string> arguments = run.runner;
    arguments.push_back(program);
    arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

/* Waits for the host: its exit status, or 128 + the signal that ended it. */
int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int runHost(const HostRun& run) {
    pid_t pid = startHost(run);
    return pid < 0 ? -1 : waitFor(pid);
}

/* Names in a folder that start with a dot: the temporary files of saves. */
std::vector<std::string> hiddenFiles(const std::string& folder) {
    std::vector<std::string> hidden;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string()[0] == '.')
            hidden.push_back(entry.path().filename().string());
    return hidden;
}

/* The large drawing as a DXF file of its entities alone: line i runs from (i,0) to (i,1).
 * Reading it is quicker than making the lines one by one in Lisp. */
std::string largeDrawingDxf() {
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < kLargeDrawingLines; i++) {
        const std::string x = std::to_string(i);
        dxf += "0\nLINE\n8\n0\n10\n" + x + "\n20\n0\n30\n0\n11\n" + x + "\n21\n1\n31\n0\n";
    }
    return dxf + "0\nENDSEC\n0\nEOF\n";
}

/* A folder with the large drawing (large.dwg) and the previous versions of the drawings the
 * saves replace (plant.dwg and plant.dxf, one line), made once for the tests. */
class DrawingSaves : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fs::remove_all("saves");
        fs::create_directory("saves");
        put("saves/large.dxf", largeDrawingDxf());
        put("saves/large.scr", "SAVEAS Dwg saves/large.dwg\n");
        put("saves/small.scr",
            "LINE 0,0 1,1\n\nSAVEAS Dwg saves/plant.dwg\nSAVEAS DXf saves/plant.dxf\n");
        // The saves replace the drawings there: with FILEDIA 0 the script says Yes to that.
        put("saves/save.scr", "(setvar \"FILEDIA\" 0)\nSAVEAS Dwg saves/plant.dwg\nYes\n"
                              "SAVEAS DXf saves/plant.dxf\nYes\n");
        ASSERT_EQ(runHost({{"--open", "saves/large.dxf", "saves/large.scr"}}), 0);
        ASSERT_EQ(runHost({{"saves/small.scr"}}), 0);
        previousDwg() = contentOf("saves/plant.dwg");
        previousDxf() = contentOf("saves/plant.dxf");
        ASSERT_FALSE(previousDwg().empty());
        ASSERT_FALSE(previousDxf().empty());
    }

    static std::string& previousDwg() {
        static std::string bytes;
        return bytes;
    }
    static std::string& previousDxf() {
        static std::string bytes;
        return bytes;
    }

    /* Puts the previous drawings back and removes the backup. */
    static void restorePrevious() {
        put("saves/plant.dwg", previousDwg());
        put("saves/plant.dxf", previousDxf());
        fs::remove("saves/plant.bak");
    }

    static HostRun saveLarge() { return {{"--open", "saves/large.dwg", "saves/save.scr"}}; }
};

TEST_F(DrawingSaves, KilledSaveLeavesPreviousOrWholeNewDrawing) {
    /* One whole run gives the new files, and the moments where the saves run. */
    restorePrevious();
    Clock::time_point start = Clock::now();
    ASSERT_EQ(runHost({{"--open", "saves/large.dwg", "/dev/null"}}), 0);
    Clock::duration opening = Clock::now() - start;
    restorePrevious();
    start = Clock::now();
    ASSERT_EQ(runHost(saveLarge()), 0);
    Clock::duration whole = Clock::now() - start;
    const std::string newDwg = contentOf("saves/plant.dwg");
    const std::string newDxf = contentOf("saves/plant.dxf");
    ASSERT_GT(newDwg.size(), kFileSizeLimit);
    ASSERT_GT(newDxf.size(), kFileSizeLimit);
    EXPECT_TRUE(contentOf("saves/plant.bak") == previousDxf()); // the DXF save came last

    for (int point = 0; point < kKillPoints; point++) {
        restorePrevious();
        pid_t pid = startHost(saveLarge());
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(opening + (whole - opening) * point / kKillPoints);
        kill(pid, SIGKILL);
        waitFor(pid);
        std::string dwg = contentOf("saves/plant.dwg");
        std::string dxf = contentOf("saves/plant.dxf");
        EXPECT_TRUE(dwg == previousDwg() || dwg == newDwg)
            << "kill point " << point << ": a drawing of " << dwg.size() << " bytes";
        // The new file of another save: the same but for the dates and identifier of each.
        EXPECT_TRUE(dxf == previousDxf() || withoutSaveIdentity(dxf) == withoutSaveIdentity(newDxf))
            << "kill point " << point << ": a DXF file of " << dxf.size() << " bytes";
        if (fs::exists("saves/plant.bak")) {
            std::string backup = contentOf("saves/plant.bak");
            EXPECT_TRUE(backup == previousDwg() || backup == previousDxf()) << point;
        }
    }
    /* The next whole save of the drawings removes what the killed ones left. */
    restorePrevious();
    ASSERT_EQ(runHost(saveLarge()), 0);
    EXPECT_TRUE(hiddenFiles("saves").empty());
}

TEST_F(DrawingSaves, SaveThatRunsOutOfRoomFailsAndKeepsPreviousDrawing) {
    restorePrevious();
    HostRun run = saveLarge();
    run.output = "saves/limited.log";
    run.fileSizeLimit = kFileSizeLimit;
    EXPECT_EQ(runHost(run), 1);
    /* compared as a whole, without printing megabytes when they differ */
    EXPECT_TRUE(contentOf("saves/plant.dwg") == previousDwg());
    EXPECT_TRUE(contentOf("saves/plant.dxf") == previousDxf());
    std::string log = contentOf("saves/limited.log");
    EXPECT_NE(log.find("Cannot save the drawing as \"saves/plant.dwg\""), std::string::npos) << log;
    EXPECT_NE(log.find("File too large"), std::string::npos) << log;
    EXPECT_TRUE(hiddenFiles("saves").empty());
    EXPECT_FALSE(fs::exists("saves/plant.bak"));
}

/* Programs that run the host where a save cannot write: as a user without rights to the
 * folder, and in a mount namespace of its own that has a small file system to fill. */
const char kSetPriv[] = "/usr/bin/setpriv";
const char kUnshare[] = "/usr/bin/unshare";
/* The user and group nobody. */
const char kNobody[] = "65534";

/* Mounts a small file system on the folder full, puts the previous drawing there, fills the
 * rest, runs the host (its arguments) and tells what is left in the folder. */
const char kFullDiskShell[] = "mount -t tmpfs -o size=1m tmpfs full || exit 97\n"
                              "cp saves/plant.dwg full/plant.dwg\n"
                              "dd if=/dev/zero of=full/filler bs=4096 2>/dev/null\n"
                              "\"$@\"\n"
                              "status=$?\n"
                              "cmp -s saves/plant.dwg full/plant.dwg && echo 'previous kept'\n"
                              "echo left: $(ls -A full)\n"
                              "exit $status\n";

/* A save into a folder its user may not write fails with the system's reason, the drawing
 * there kept whole and nothing left beside it. Root may write anywhere: as root the host runs
 * as nobody. */
TEST_F(DrawingSaves, SaveIntoAFolderThatCannotBeWrittenFailsAndKeepsPreviousDrawing) {
    put("saves/locked.scr",
        "(setvar \"FILEDIA\" 0)\nLINE 0,0 1,1\n\nSAVEAS Dwg locked/plant.dwg\nYes\n");
    HostRun run{{"saves/locked.scr"}, "saves/locked.log"};
    if (geteuid() == 0) {
        run.runner = {kSetPriv, std::string("--reuid=") + kNobody,
                      std::string("--regid=") + kNobody, "--clear-groups"};
        /* nobody must reach the host and the script (the build may lie in a closed folder) */
        std::vector<std::string> reach(run.runner.begin() + 1, run.runner.end());
        reach.insert(reach.end(), {"test", "-x", hostProgram(), "-a", "-r", run.arguments[0]});
        int reached = -1;
        if (fs::exists(kSetPriv))
            ovtest::outputOf(kSetPriv, reach, &reached, ovtest::Streams::withErrors);
        if (reached != 0)
            GTEST_SKIP() << "running as root, and the user nobody cannot run the host here";
    }
    if (fs::exists("locked"))
        fs::permissions("locked", fs::perms::owner_all, fs::perm_options::add); // an earlier run's
    fs::remove_all("locked");
    fs::create_directory("locked");
    put("locked/plant.dwg", previousDwg());
    fs::permissions("locked", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(runHost(run), 1);
    std::string log = contentOf("saves/locked.log");
    EXPECT_NE(log.find("Cannot save the drawing as \"locked/plant.dwg\""), std::string::npos)
        << log;
    EXPECT_NE(log.find("Permission denied"), std::string::npos) << log;
    EXPECT_TRUE(contentOf("locked/plant.dwg") == previousDwg());
    EXPECT_TRUE(hiddenFiles("locked").empty());
    EXPECT_FALSE(fs::exists("locked/plant.bak"));
}

/* A save to a full disk fails with the system's reason, the drawing there kept whole and no
 * temporary file left. The disk is a small file system mounted where only the host sees it. */
TEST_F(DrawingSaves, SaveToAFullDiskFailsAndKeepsPreviousDrawing) {
    restorePrevious();
    fs::create_directories("full");
    int mounted = -1;
    if (fs::exists(kUnshare))
        ovtest::outputOf(kUnshare, {"-rm", "mount", "-t", "tmpfs", "tmpfs", "full"}, &mounted,
                         ovtest::Streams::withErrors);
    if (mounted != 0)
        GTEST_SKIP() << "no mount namespace of the test's own here, so no full disk";
    put("saves/full.sh", kFullDiskShell);
    put("saves/full.scr",
        "(setvar \"FILEDIA\" 0)\nLINE 0,0 1,1\n\nSAVEAS Dwg full/plant.dwg\nYes\n");
    HostRun run{{"saves/full.scr"}, "saves/full.log"};
    run.runner = {kUnshare, "-rm", "/bin/sh", "saves/full.sh"};
    EXPECT_EQ(runHost(run), 1);
    std::string log = contentOf("saves/full.log");
    EXPECT_NE(log.find("Cannot save the drawing as \"full/plant.dwg\""), std::string::npos) << log;
    EXPECT_NE(log.find("No space left on device"), std::string::npos) << log;
    EXPECT_NE(log.find("previous kept"), std::string::npos) << log;
    EXPECT_NE(log.find("left: filler plant.dwg\n"), std::string::npos) << log;
}

/* A session over a drawing with unsaved changes (or a missing folder): its script, its
 * answers file ("" for none), the exit status, a text the output shows and one it does not
 * ("" for none). */
struct Session {
    const char* name;
    const char* script;
    const char* answers;
    int status;
    const char* shown;
    const char* notShown;
};

TEST(OvhostQuestions, UnsavedChangesAreSavedDroppedOnlyWhenSaidOrReported) {
    fs::remove_all("ask");
    fs::create_directory("ask");
    const Session sessions[] = {
        {"quit unanswered", "LINE 0,0 1,1\n\nQUIT\n(princ \"after\")\n", "", 1,
         "Nobody answered whether to save the changes to \"Drawing1.dwg\"", "after"},
        {"quit no", "LINE 0,0 1,1\n\nQUIT\n(princ \"after\")\n", "No\n", 0, "", "after"},
        {"quit cancel", "LINE 0,0 1,1\n\nQUIT\n(princ \"after\")\n", "Cancel\n", 1, "after", ""},
        {"quit yes", "LINE 0,0 1,1\n\nQUIT\nask/saved.dwg\n", "Yes\n", 0, "Save drawing as:", ""},
        {"close unanswered", "LINE 0,0 1,1\n\nCLOSE\n", "", 1, "Nobody answered", ""},
        {"close no", "LINE 0,0 1,1\n\nCLOSE\n(if (ssget \"X\") (exit))\n(princ \"closed\")\n",
         "No\n", 0, "closed", ""},
        {"open cancel", "LINE 0,0 1,1\n\nOPEN ask/saved.dwg\n(princ \"kept\")\n", "Cancel\n", 1,
         "kept", "Enter name of drawing"},
        {"answers run out", "LINE 0,0 1,1\n\nCLOSE\nLINE 0,0 2,2\n\nCLOSE\n", "No\n", 1,
         "1 question(s) found no answer left", ""},
        {"unchanged quit", "QUIT\n", "", 0, "", "Nobody answered"},
        {"save to a missing folder", "SAVEAS Dwg ask/none/x.dwg\n", "", 1,
         "Cannot save the drawing as \"ask/none/x.dwg\": cannot be written (No such file or "
         "directory)\n",
         ""},
        {"plot to a missing folder", "PLOT\nask/none/x.png\n\n\n", "", 1,
         "Cannot plot to \"ask/none/x.png\": cannot be written (No such file or directory).\n", ""},
        {"save to a network prefix", "SAVEAS Dwg //\n(princ \"goes on\")\n", "", 1, "goes on", ""},
        {"save to a server without share", "SAVEAS Dwg \\\\\\server\n(princ \"goes on\")\n", "", 1,
         "goes on", ""},
        {"save over a read-only drawing", "SAVEAS Dwg ask/readonly.dwg\n", "Yes\n", 1,
         "Cannot save the drawing as \"ask/readonly.dwg\": cannot be written (Permission "
         "denied)\n",
         ""},
        {"save into a folder that is a file", "SAVEAS Dwg ask/readonly.dwg/x.dwg\n", "", 1,
         "cannot be written (Not a directory)", ""},
        {"save into a folder nobody may write", "SAVEAS Dwg /proc/x.dwg\n", "", 1,
         "Cannot save the drawing as \"/proc/x.dwg\"", ""},
    };
    put("ask/readonly.dwg", "previous");
    fs::permissions("ask/readonly.dwg", fs::perms::owner_read | fs::perms::group_read);
    for (const Session& s : sessions) {
        put("ask/session.scr", s.script);
        HostRun run{{"--log", "ask/session.log"}, "ask/output.txt"};
        if (s.answers[0]) {
            put("ask/answers.txt", s.answers);
            run.arguments.insert(run.arguments.end(), {"--answers", "ask/answers.txt"});
        }
        run.arguments.push_back("ask/session.scr");
        EXPECT_EQ(runHost(run), s.status) << s.name;
        std::string output = contentOf("ask/output.txt");
        EXPECT_NE(output.find(s.shown), std::string::npos) << s.name << ":\n" << output;
        if (s.notShown[0]) {
            EXPECT_EQ(output.find(s.notShown), std::string::npos) << s.name << ":\n" << output;
        }
    }
    EXPECT_EQ(contentOf("ask/readonly.dwg"), "previous");
    EXPECT_TRUE(hiddenFiles("ask").empty());
    /* Yes saved the drawing under the name asked for; it holds the line. */
    put("ask/count.scr", "(if (/= (sslength (ssget \"X\")) 1) (exit))\n");
    EXPECT_EQ(runHost({{"--open", "ask/saved.dwg", "ask/count.scr"}}), 0);
}

TEST(OvhostQuestions, EndOfTerminalInputAndUnwritableFilesFailTheRun) {
    fs::remove_all("input");
    fs::create_directory("input");
    /* Standard input that ends with changes unsaved: no QUIT, so they are reported. */
    put("input/typed.txt", "LINE 0,0 1,1\n\n");
    HostRun typed{{}, "input/output.txt", "input/typed.txt"};
    EXPECT_EQ(runHost(typed), 1);
    EXPECT_NE(contentOf("input/output.txt").find("The input ended before QUIT"), std::string::npos);
    /* Input that ends where QUIT asks: nobody answers, nothing is dropped silently. */
    put("input/typed.txt", "LINE 0,0 1,1\n\nQUIT\n");
    EXPECT_EQ(runHost(typed), 1);
    EXPECT_NE(contentOf("input/output.txt").find("Nobody answered"), std::string::npos);
    put("input/typed.txt", "QUIT\n");
    EXPECT_EQ(runHost(typed), 0);
    /* The log or transcript in a missing folder: the run does not start. */
    put("input/empty.scr", "");
    EXPECT_EQ(runHost({{"--log", "input/none/x.log", "input/empty.scr"}}), 2);
    EXPECT_EQ(runHost({{"--transcript", "input/none/x.txt", "input/empty.scr"}}), 2);
    /* A log or transcript on a full disk: the run fails with a message. */
    put("input/shown.scr", "(princ \"shown\")\n(alert \"told\")\n");
    EXPECT_EQ(runHost({{"--log", "/dev/full", "input/shown.scr"}, "input/output.txt"}), 2);
    EXPECT_NE(contentOf("input/output.txt").find("ovhost: cannot write the log /dev/full"),
              std::string::npos);
    EXPECT_EQ(runHost({{"--transcript", "/dev/full", "input/shown.scr"}, "input/output.txt"}), 2);
    EXPECT_NE(contentOf("input/output.txt").find("ovhost: cannot write the transcript /dev/full"),
              std::string::npos);
    /* A drawing named by a network prefix alone is not opened. */
    EXPECT_EQ(runHost({{"--open", "//", "input/empty.scr"}, "input/output.txt"}), 2);
    EXPECT_NE(contentOf("input/output.txt").find("cannot open the drawing //"), std::string::npos);
}

} // namespace
