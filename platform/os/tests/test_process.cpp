/* Tests of starting programs: command-line splitting, program search, waiting, errors. */
#include <errno.h>

#include <filesystem>

#include "os_module.h"
#include "os_path.h"
#include "os_process.h"
#include "scratch.h"

using namespace ov::os;
namespace fs = std::filesystem;

// Clearing the bin directory after each test keeps the next test from inheriting one set here.
class Process : public ScratchTest {
protected:
    void TearDown() override {
        setBinDirectory(std::string());
        ScratchTest::TearDown();
    }
};

// Backslashes are literal except before a quote. An even run is halved and the quote still opens
// or closes, so c\\" gives c\. An odd run escapes the quote, so d\"e gives d"e. A doubled quote
// inside quotes gives one quote. ';' has no special meaning.
TEST(CommandLine, SplitsByWindowsRules) {
    struct Case {
        const TCHAR* line;
        std::vector<tstring> arguments;
    } cases[] = {
        {_T("prog a  b"), {_T("prog"), _T("a"), _T("b")}},
        {_T("\"C:\\Program Files\\x.exe\" \"two words\""),
         {_T("C:\\Program Files\\x.exe"), _T("two words")}},
        {_T("p a\\\\b \"c\\\\\" d\\\"e"), {_T("p"), _T("a\\\\b"), _T("c\\"), _T("d\"e")}},
        {_T("p \"say \"\"hi\"\"\" \"\""), {_T("p"), _T("say \"hi\""), _T("")}},
        {_T("p x;rm -rf y"), {_T("p"), _T("x;rm"), _T("-rf"), _T("y")}},
        {_T("   "), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommandLine(c.line), c.arguments) << toDisk(c.line);
}

TEST(CommandLine, JoinedArgumentsSplitBackAsTheyWere) {
    const struct {
        std::vector<tstring> arguments;
        const TCHAR* line;
    } cases[] = {
        {{_T("prog"), _T("a"), _T("b\\c")}, _T("prog a b\\c")},
        {{_T("p"), _T("C:\\Program Files\\x"), _T("")}, _T("p \"C:\\Program Files\\x\" \"\"")},
        {{_T("p"), _T("/IC:\\My Dir\\")}, _T("p \"/IC:\\My Dir\"\\")},
        {{_T("p"), _T("say \"hi\""), _T("a\\\"b")}, _T("p \"say \\\"hi\\\"\" \"a\\\\\\\"b\"")},
        {{_T("p"), _T("tab\there"), _T("line\nbreak")}, _T("p \"tab\there\" \"line\nbreak\"")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joinCommandLine(c.arguments), c.line);
        EXPECT_EQ(splitCommandLine(c.line), c.arguments) << toDisk(c.line);
    }
    /* This process's own line starts with its program. */
    std::vector<tstring> own = splitCommandLine(GetCommandLine());
    ASSERT_FALSE(own.empty());
    EXPECT_NE(own[0].find(_T("test_os_process")), tstring::npos);
}

TEST_F(Process, WaitsAndGivesTheExitCode) {
    // The script writes "$1|$2" into the file named by $3 and exits with 3.
    writeFile("out/script", "#!/bin/sh\necho \"$1|$2\" > \"$3\"\nexit 3\n");
    fs::permissions(scratch + "/out/script", fs::perms::owner_all);
    ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    int exitCode = -1, error = 0;
    // The upper-case Windows program name resolves through drive C. "$HOME" is passed literally
    // because no shell parses the line.
    ASSERT_TRUE(startCommandLine(_T("C:\\OUT\\SCRIPT \"a b\" $HOME ") + fromDisk(scratch) +
                                     _T("/out/result.txt"),
                                 true, &exitCode, &error));
    EXPECT_EQ(exitCode, 3);
    /* the arguments arrive as written: no shell expanded $HOME */
    EXPECT_EQ(readFile("out/result.txt"), "a b|$HOME\n");
    ASSERT_TRUE(startProcess(_T("true"), {}, true, &exitCode, &error));
    EXPECT_EQ(exitCode, 0);
    // The call does not wait, so no exit code is asked for. Starting succeeds even though false
    // exits with a non-zero code.
    ASSERT_TRUE(startProcess(_T("false"), {}, false, NULL, &error));
}

TEST_F(Process, ProgramsAreFoundInTheBinDirectoryNotTheCurrentFolder) {
    writeFile("bin/tool", "#!/bin/sh\nexit 7\n");
    fs::permissions(scratch + "/bin/tool", fs::perms::owner_all);
    writeFile("planted", "#!/bin/sh\nexit 9\n");
    fs::permissions(scratch + "/planted", fs::perms::owner_all);
    ASSERT_TRUE(setCurrentFolder(fromDisk(scratch)));
    setBinDirectory(scratch + "/bin");
    int exitCode = -1, error = 0;
    // The ".exe" suffix and the letter case are ignored when the program is looked up in the bin
    // directory.
    ASSERT_TRUE(startProcess(_T("TOOL.exe"), {}, true, &exitCode, &error));
    EXPECT_EQ(exitCode, 7);
    // The copy in the current folder is never searched, so the name is not found and ENOENT is
    // reported.
    EXPECT_FALSE(startProcess(_T("planted"), {}, true, &exitCode, &error));
    EXPECT_EQ(error, ENOENT);
    // An empty line has no program to start and is refused with EINVAL.
    EXPECT_FALSE(startCommandLine(_T(""), true, &exitCode, &error));
    EXPECT_EQ(error, EINVAL);
    EXPECT_EQ(systemErrorText(ENOENT), tstring(_T("No such file or directory")));
}
