/* Tests of the console host: its command line and start-up list, and whole sessions run as
 * a separate program, judged by exit status and the command-line log. */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "os_process.h"
#include "lineedit.h"
#include "textwidth.h"
#include "ovhost.h"
#include "ovhost_run.h"

namespace {

using ovhost::tstring;

tstring fromEnv(const char* name) {
    const char* value = std::getenv(name);
    return ov::os::fromDisk(value ? value : "");
}

void writeFile(const char* path, const char* text) {
    std::ofstream(path) << text;
}

std::string readFile(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs ovhost with the arguments; answers its exit status (-1 when it did not start).
int runHost(const std::vector<tstring>& arguments) {
    int status = -1, error = 0;
    if (!ov::os::startProcess(fromEnv("OV_BIN_DIR") + _T("/ovhost"), arguments, true, &status,
                              &error))
        return -1;
    return status;
}

} // namespace

TEST(OvhostOptions, CommandLineAndStartupList) {
    ovhost::Options options;
    tstring error;
    ASSERT_TRUE(ovhost::parseOptions({_T("--load"), _T("a.arx"), _T("--log"), _T("x.log"),
                                      _T("run.scr"), _T("--load"), _T("b.dbx")},
                                     options, error));
    EXPECT_EQ(options.modules, (std::vector<tstring>{_T("a.arx"), _T("b.dbx")}));
    EXPECT_EQ(options.script, _T("run.scr"));
    EXPECT_EQ(options.log, _T("x.log"));
    EXPECT_FALSE(ovhost::parseOptions({_T("--log")}, options, error));
    EXPECT_FALSE(ovhost::parseOptions({_T("--bogus")}, options, error));
    EXPECT_FALSE(ovhost::parseOptions({_T("one.scr"), _T("two.scr")}, options, error));
    writeFile("startup.lst", "# product modules\nov_custdb.dbx\n\n  ov_start.arx \r\n; off\n");
    std::vector<tstring> modules;
    ASSERT_TRUE(ovhost::readModuleList(_T("startup.lst"), modules));
    EXPECT_EQ(modules, (std::vector<tstring>{_T("ov_custdb.dbx"), _T("ov_start.arx")}));
    EXPECT_FALSE(ovhost::readModuleList(_T("missing.lst"), modules));
}

// Runs ovhost with the argument; answers its exit status and what it printed (with its
// errors).
int runHostOutput(const std::string& argument, std::string& output) {
    int status = -1;
    output = ovtest::outputOf(ovtest::fromEnv("OV_BIN_DIR") + "/ovhost", {argument}, &status,
                              ovtest::Streams::withErrors);
    return status;
}

TEST(OvhostOptions, HelpAndVersionPrintAndExit) {
    std::string output;
    EXPECT_EQ(runHostOutput("--help", output), 0);
    for (const char* option :
         {"usage: ovhost", "--open", "--answers", "--script-time", "--version", "PROPERTIES"})
        EXPECT_NE(output.find(option), std::string::npos) << option << "\n" << output;
    EXPECT_EQ(runHostOutput("--version", output), 0);
    EXPECT_EQ(output.rfind("ovhost ", 0), 0u) << output;
    EXPECT_NE(output.find("host release " + std::to_string(OV_RELEASE)), std::string::npos)
        << output;
    EXPECT_EQ(runHostOutput("--bogus", output), 2);
}

/* A judge's failure is one of its findings whatever it printed before it, and a judge refuses
 * a command line it cannot take with its usage and exit status 2. */
TEST(OvhostJudges, AFailureIsAFindingAndAWrongCommandLineIsRefused) {
    int status = -1;
    EXPECT_EQ(ovtest::outputOf("/bin/sh", {"-c", "echo fine; echo warned >&2"}, &status,
                               ovtest::Streams::findings),
              "fine\n");
    EXPECT_EQ(status, 0);
    const std::string failed = ovtest::outputOf(
        "/bin/sh", {"-c", "echo fine; echo trace >&2; exit 3"}, &status, ovtest::Streams::findings);
    EXPECT_EQ(failed, "fine\n/bin/sh failed with exit status 3\ntrace\n");
    const std::vector<std::pair<std::string, std::vector<std::string>>> wrong = {
        {"compare_saves.py", {}},
        {"compare_saves.py", {"read.dxf", "a.dxf"}},
        {"roundtrip_judge.py", {}},
        {"roundtrip_judge.py", {"--compare", "read.dxf"}},
        {"roundtrip_judge.py", {"--bogus", "read.dxf", "saved.dxf"}},
        {"xref_judge.py", {"--write"}},
    };
    for (const auto& [judge, arguments] : wrong) {
        const std::string said = ovtest::scriptOutput("platform/host/db/tests/" + judge, arguments,
                                                      &status, ovtest::Streams::withErrors);
        EXPECT_EQ(status, 2) << judge << " " << arguments.size() << "\n" << said;
        EXPECT_NE(said.find("usage: "), std::string::npos) << said;
    }
}

TEST(OvhostSession, TheExampleScriptDrawsSelectsUndoesSavesReopensAndPlots) {
    for (const char* file :
         {"select_undo.dwg", "select_undo.dxf", "select_undo.png", "select_undo.svg"})
        std::remove(file);
    tstring script = fromEnv("OV_TEST_SOURCE_DIR") + _T("/examples/host/select_undo.scr");
    ASSERT_EQ(runHost({_T("--log"), _T("example.log"), script}), 0) << readFile("example.log");
    std::string log = readFile("example.log");
    EXPECT_NE(log.find("drawn, selected, undone, saved, reopened and plotted"), std::string::npos)
        << log;
    // The plots: a PNG image, and an SVG drawing with a path for each of the five lines.
    EXPECT_EQ(readFile("select_undo.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    std::string svg = readFile("select_undo.svg");
    size_t paths = 0;
    for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1))
        ++paths;
    EXPECT_EQ(paths, 5u) << svg;
    EXPECT_NE(log.find("Specify next point or [Undo]: "), std::string::npos) << log;
    // An outside reader finds the five lines left after the undo in the DXF file.
    int status = -1, error = 0;
    ASSERT_TRUE(
        ov::os::startProcess(_T("/usr/bin/python3"),
                             {_T("-c"),
                              _T("import sys, ezdxf\n")
                              _T("lines = ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')\n")
                              _T("sys.exit(0 if len(lines) == 5 else 1)"),
                              _T("select_undo.dxf")},
                             true, &status, &error));
    EXPECT_EQ(status, 0);
    // The binary drawing opens as the first drawing of another session, with nothing to undo.
    writeFile("count.scr", "U\n(if (/= (sslength (ssget \"X\")) 5) (exit))\n");
    EXPECT_EQ(runHost({_T("--open"), _T("select_undo.dwg"), _T("count.scr")}), 0);
    EXPECT_EQ(runHost({_T("--open"), _T("select_undo.dxf"), _T("count.scr")}), 0);
    writeFile("open.scr", "OPEN select_undo.dxf\nU\n(if (/= (sslength (ssget \"X\")) 5) (exit))\n");
    EXPECT_EQ(runHost({_T("open.scr")}), 0);
    writeFile("broken.dwg", "not a drawing");
    EXPECT_EQ(runHost({_T("--open"), _T("broken.dwg"), _T("count.scr")}), 2);
}

TEST(OvhostSession, EntmodAndEntdelReachTheSavedDrawing) {
    std::remove("entmod.dxf");
    writeFile("entmod.scr", "LINE 0,0 10,0\n\n"
                            "(entmake '((0 . \"LINE\") (11 10 5 0) (10 0 5 0)))\n"
                            "(setq kept (entnext) gone (entnext kept))\n"
                            "(entmod (list (cons -1 kept) '(8 . \"PIPES\") '(62 . 1)))\n"
                            "(entdel gone)\n"
                            "SAVEAS DXf entmod.dxf\n");
    ASSERT_EQ(runHost({_T("--log"), _T("entmod.log"), _T("entmod.scr")}), 0)
        << readFile("entmod.log");
    int status = -1, error = 0;
    ASSERT_TRUE(ov::os::startProcess(
        _T("/usr/bin/python3"),
        {_T("-c"),
         _T("import sys, ezdxf\n")
         _T("lines = ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')\n")
         _T("ok = len(lines) == 1 and lines[0].dxf.layer == 'PIPES' and lines[0].dxf.color == 1\n")
         _T("ok = ok and tuple(lines[0].dxf.end) == (10, 0, 0)\n")
         _T("sys.exit(0 if ok else 1)"),
         _T("entmod.dxf")},
        true, &status, &error));
    EXPECT_EQ(status, 0);
}

TEST(OvhostSession, ModulesHearOfTheDrawingAndFailuresSetTheStatus) {
    writeFile("modules.lst", "ovtestap.arx\n");
    writeFile("check.scr", "(princ (aploads))\nNEW\n(princ (aploads))\n"
                           "SAVEAS DXf two.dxf\nOPEN two.dxf\n");
    EXPECT_EQ(runHost({_T("--startup"), _T("modules.lst"), _T("--log"), _T("modules.log"),
                       _T("check.scr")}),
              0);
    std::string log = readFile("modules.log");
    EXPECT_NE(log.find("ovtestap.arx loaded."), std::string::npos) << log;
    // One drawing, then two (princ shows the value, the command line shows it again).
    EXPECT_NE(log.find("11\n22\n"), std::string::npos) << log;
    // Saves and opens are told under the file's full Windows name.
    char folder[4096];
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    std::string full = "C:" + std::string(folder) + "/two.dxf";
    for (char& c : full)
        c = c == '/' ? '\\' : c;
    EXPECT_NE(log.find("saving " + full + "\nsaved " + full + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("opened " + full + "\n"), std::string::npos) << log;
    // Lisp that closes its own drawing stops there, with an error that fails the run.
    writeFile("close.scr", "(progn (command \"CLOSE\") (princ \"still here\"))\n");
    EXPECT_EQ(runHost({_T("--log"), _T("close.log"), _T("close.scr")}), 1);
    EXPECT_EQ(readFile("close.log").find("still here"), std::string::npos);
    // A failing expression, an unknown command and a missing module each fail the run.
    writeFile("fails.scr", "(princ \"before\")\n(car 1)\n(princ \"after\")\n");
    EXPECT_EQ(runHost({_T("--log"), _T("fails.log"), _T("fails.scr")}), 1);
    log = readFile("fails.log");
    EXPECT_NE(log.find("after"), std::string::npos) << log; // the script goes on
    writeFile("unknown.scr", "NOSUCHCOMMAND\n");
    EXPECT_EQ(runHost({_T("unknown.scr")}), 1);
    writeFile("empty.scr", "");
    EXPECT_EQ(runHost({_T("--load"), _T("nosuchmodule.arx"), _T("empty.scr")}), 1);
    EXPECT_EQ(runHost({_T("--bogus")}), 2);
    EXPECT_EQ(runHost({_T("missing.scr")}), 2);
}

// A folder whose path holds spaces, an apostrophe, a dollar sign and a letter outside ASCII
// is no different: a module copied there under a name of its own loads from there (named by
// a Windows path in a Lisp string) and hears the drawing saved there and opened again under
// its full Windows name (named by a script's whole line); the drawing opened holds its line,
// and its plot lands beside it.
TEST(OvhostSession, DrawingsPlotsAndModulesLiveInAFolderOfAnyName) {
    namespace fs = std::filesystem;
    const fs::path top = fs::current_path() / "Plant Work's $dir \xc3\xa9";
    const std::string folder = (top / "ov plant").string();
    fs::remove_all(top);
    fs::create_directories(folder);
    fs::copy_file(ov::os::toDisk(fromEnv("OV_BIN_DIR")) + "/ovtestap.arx",
                  folder + "/plant tools.arx");
    std::string windows = "C:" + folder, inLisp = windows;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    for (size_t at = inLisp.find('/'); at != std::string::npos; at = inLisp.find('/', at))
        inLisp.replace(at, 1, "\\\\");
    writeFile((folder + "/session.scr").c_str(),
              ("(arxload \"" + inLisp +
               "\\\\plant tools.arx\")\n"
               "LINE 0,0 10,0\n\nSAVEAS Dwg " +
               folder +
               "/plant.dwg\n"
               "OPEN " +
               folder +
               "/plant.dwg\n"
               "(princ (strcat \"lines=\" (itoa (sslength (ssget \"X\")))))\n"
               "PLOT\n" +
               folder + "/plant.png\n0,0,1\n\n")
                  .c_str());
    const std::string logFile = folder + "/session.log";
    ASSERT_EQ(runHost({_T("--log"), ov::os::fromDisk(logFile),
                       ov::os::fromDisk(folder + "/session.scr")}),
              0)
        << readFile(logFile.c_str());
    const std::string log = readFile(logFile.c_str());
    const std::string drawing = windows + "\\plant.dwg";
    for (const std::string& heard : {"saving " + drawing + "\nsaved " + drawing + "\n",
                                     "opened " + drawing + "\n", std::string("lines=1")})
        EXPECT_NE(log.find(heard), std::string::npos) << heard << "\n" << log;
    EXPECT_EQ(readFile((folder + "/plant.png").c_str()).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(OvhostSession, TheExampleDialogProgramAnswersWhatTheUserChose) {
    // The program, its dialog file and its script, where the host looks for them.
    std::string examples = ov::os::toDisk(fromEnv("OV_TEST_SOURCE_DIR")) + "/examples/host/";
    for (const char* file : {"pick_item.lsp", "pick_item.dcl", "pick_item.scr"})
        writeFile(file, readFile((examples + file).c_str()).c_str());
    struct {
        const char* answers;
        const char* told;
    } const cases[] = {
        {"select items 2\ntype note insulated\naccept\n", "Chosen: DN100, note: insulated"},
        {"select items 1\ncancel\n", "Nothing chosen."},
    };
    for (const auto& c : cases) {
        writeFile("pick_item.answers", c.answers);
        ASSERT_EQ(runHost({_T("--answers"), _T("pick_item.answers"), _T("--log"),
                           _T("pick_item.log"), _T("pick_item.scr")}),
                  0);
        std::string log = readFile("pick_item.log");
        EXPECT_NE(log.find(c.told), std::string::npos) << log;
        EXPECT_EQ(log.find("Unknown command"), std::string::npos) << log; // the comment line
    }
}

TEST(OvhostSession, LispMistakesGiveTheHostErrorAndTheSessionGoesOn) {
    writeFile("mistakes.scr", "(+ 0.2 nil)\n(/ 1.0 \"x\")\n(max 1.5 '(1))\n(strcat \"a\" 2.0)\n"
                              "(princ \"still running\")\n");
    EXPECT_EQ(runHost({_T("--log"), _T("mistakes.log"), _T("mistakes.scr")}), 1);
    std::string log = readFile("mistakes.log");
    for (const char* message : {"; error: bad argument type: numberp: nil\n",
                                "; error: bad argument type: numberp: \"x\"\n",
                                "; error: bad argument type: numberp: (1)\n",
                                "; error: bad argument type: stringp: 2.0\n", "still running"})
        EXPECT_NE(log.find(message), std::string::npos) << message << "\n" << log;
}

// A value nested deeper than the printer goes (built by a loop, so reading it is not the
// limit) is refused with the host's error wherever it would be printed or converted: the
// echo of a line's value, "!name", the print functions, a prompt answered with it, and a
// result buffer list handed to an application. The drawing's changes stay for the save.
TEST(OvhostSession, ValuesNestedTooDeeplyGiveAnErrorAndTheSessionGoesOn) {
    writeFile("deep.scr", "LINE 0,0 1,1\n\n"
                          "(progn (setq d nil e nil) (repeat 30000 (setq d (list d) e (list e)))"
                          " 1)\n"
                          "!d\n(princ d)\n(prin1 d)\n(print d)\n(vl-princ-to-string d)\n"
                          "(vl-prin1-to-string d)\n(equal d e)\n(apask d)\n"
                          "(getint \"Count: \")\n!d\n7\n"
                          "SAVEAS Dwg deep.dwg\n(princ \"still running\")\n");
    std::remove("deep.dwg");
    EXPECT_EQ(
        runHost({_T("--load"), _T("ovtestap.arx"), _T("--log"), _T("deep.log"), _T("deep.scr")}),
        1);
    std::string log = readFile("deep.log");
    size_t errors = 0;
    for (size_t at = log.find("; error: stack limit reached"); at != std::string::npos;
         at = log.find("; error: stack limit reached", at + 1))
        ++errors;
    EXPECT_EQ(errors, 9u) << log;
    EXPECT_NE(log.find("Count: !d\n; error: stack limit reached\nCount: 7\n7\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("still running"), std::string::npos) << log;
    EXPECT_TRUE(std::ifstream("deep.dwg").good());
}

// A prompt made by Lisp run from a script line (a built-in, a defined command function or an
// application's function) takes the next script line as its answer; the run succeeds only
// when no answer is left over to be run as a command.
TEST(OvhostSession, PromptsMadeByLispReadTheNextScriptLine) {
    struct Case {
        const char* script;
        const char* shown; // the prompt, the answer echoed and the value the expression gives
    };
    const Case cases[] = {
        {"(progn (initget \"Yes No\") (getkword \"Sure? [Yes/No] <No>: \"))\nYes\n",
         "Sure? [Yes/No] <No>: Yes\n\"Yes\"\n"},
        {"(progn (initget \"Yes No\") (getkword \"Sure? [Yes/No] <No>: \"))\nn\n",
         "Sure? [Yes/No] <No>: n\n\"No\"\n"},
        {"(progn (initget \"Yes No\") (getkword \"Sure? [Yes/No] <No>: \"))\n\n",
         "Sure? [Yes/No] <No>: \nnil\n"},
        {"(getstring \"Name: \")\nBob\n", "Name: Bob\n\"Bob\"\n"},
        {"(getstring T \"Title: \")\ntwo words\n", "Title: two words\n\"two words\"\n"},
        {"(getint \"Count: \")\n42\n", "Count: 42\n42\n"},
        {"(getint \"Count: \")\r\n7\r\n", "Count: 7\n7\n"},
        {"(getreal \"Scale: \")\n2.5\n", "Scale: 2.5\n2.5\n"},
        {"(getpoint \"At: \")\n1,2,3\n", "At: 1,2,3\n(1.0 2.0 3.0)\n"},
        {"(defun c:goon ()\n  (initget \"Yes No\")\n  (getkword \"Go on? [Yes/No]: "
         "\"))\n(c:goon)\nY\n",
         "Go on? [Yes/No]: Y\n\"Yes\"\n"},
        {"(apask)\nYes\n", "Go on? [Yes/No]: Yes\n\"Yes\"\n"},
        // Numbers are decimal or scientific, or in the units' forms; never C's hexadecimal.
        {"(getreal \"Scale: \")\n0x10\n1.5e1\n",
         "Scale: 0x10\nRequires numeric value.\nScale: 1.5e1\n15.0\n"},
        {"(getdist \"Length: \")\n0x10\n3\n",
         "Length: 0x10\nRequires numeric distance or two points.\nLength: 3\n3.0\n"},
        {"(getpoint \"At: \")\n0x10,0\n1,2\n",
         "At: 0x10,0\nInvalid point.\nAt: 1,2\n(1.0 2.0 0.0)\n"},
        {"(list (distof \"0x10\") (distof \"0x1p4\") (distof \"1.5E+1\") (distof \"1'-6\\\"\" "
         "4))\n",
         "(nil nil 15.0 18.0)\n"},
    };
    for (const Case& c : cases) {
        writeFile("prompts.scr", c.script);
        EXPECT_EQ(runHost({_T("--load"), _T("ovtestap.arx"), _T("--log"), _T("prompts.log"),
                           _T("prompts.scr")}),
                  0)
            << c.script << "\n"
            << readFile("prompts.log");
        std::string log = readFile("prompts.log");
        EXPECT_NE(log.find(c.shown), std::string::npos) << c.script << "\n" << log;
    }
}

// Starts ovhost on the script with its log in a child process; answers its pid.
static pid_t startHost(const char* script, const char* log) {
    std::string program = std::string(std::getenv("OV_BIN_DIR")) + "/ovhost";
    pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), "--log", log, script, (char*)nullptr);
        _exit(127);
    }
    return pid;
}

// Waits for the child's exit status; kills it (and answers -1) when it does not end within
// a bound far beyond what the test needs, so that a fault fails the test instead of hanging.
static int waitForHost(pid_t pid) {
    for (int tick = 0; tick < 600; ++tick) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(100000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

TEST(OvhostSession, CtrlCStopsTheRunningLispAndTheHostGoesOn) {
    writeFile("loop.scr", "(progn (princ \"looping\") (while t))\n(princ \"goes on\")\n");
    std::remove("loop.log");
    pid_t pid = startHost("loop.scr", "loop.log");
    ASSERT_GT(pid, 0);
    for (int tick = 0; tick < 600 && readFile("loop.log").find("looping") == std::string::npos;
         ++tick)
        usleep(100000);
    kill(pid, SIGINT);
    EXPECT_EQ(waitForHost(pid), 1); // the cancelled expression failed; the rest ran
    std::string log = readFile("loop.log");
    EXPECT_NE(log.find("looping*Cancel*\n; error: Function cancelled\ngoes on"), std::string::npos)
        << log;
}

// A command that calls itself through (command) until the stack's limit reports that one error
// once, every level it ends cancelled quietly; so does a command whose Lisp fails inside
// another's (command). The session goes on.
TEST(OvhostSession, AnErrorInACommandRunByCommandIsReportedOnce) {
    writeFile("itself.scr", "(defun c:itself () (command \"ITSELF\"))\nITSELF\n"
                            "(defun c:inner () (car 1))\n(defun c:outer () (command \"INNER\"))\n"
                            "OUTER\n(princ \"goes on\")\n");
    EXPECT_EQ(runHost({_T("--log"), _T("itself.log"), _T("itself.scr")}), 1);
    const std::string log = readFile("itself.log");
    EXPECT_EQ(ovtest::countOf(log, "; error: "), 2u) << log.substr(0, 2000);
    EXPECT_NE(log.find("ITSELF\n; error: stack limit reached\n"), std::string::npos) << log;
    EXPECT_NE(log.find("OUTER\n; error: bad argument type: consp: 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("goes on"), std::string::npos) << log;
}

TEST(OvhostSession, TheScriptTimeBoundsEachExpression) {
    writeFile("bounded.scr", "(while t)\n(princ \"goes on\")\n");
    EXPECT_EQ(runHost({_T("--script-time"), _T("0.2"), _T("--log"), _T("bounded.log"),
                       _T("bounded.scr")}),
              1);
    std::string log = readFile("bounded.log");
    EXPECT_NE(log.find("*Cancel*\n; error: Function cancelled\ngoes on"), std::string::npos) << log;
    EXPECT_EQ(runHost({_T("--script-time"), _T("soon"), _T("bounded.scr")}), 2);
}

// Output that cannot be written (a reader that went away, a full disk) never ends the session:
// standard error says so once and the script runs to its end, its SAVEAS too.
TEST(OvhostSession, OutputThatCannotBeWrittenEndsNoSession) {
    writeFile("gone.scr", "(repeat 3000 (princ \"0123456789\\n\"))\nLINE 0,0 10,0\n\n"
                          "SAVEAS DXf gone.dxf\n(princ \"ran to its end\")\n");
    const char* const outputs[] = {"| head -c 2000 >/dev/null", ">/dev/full"};
    for (const char* output : outputs) {
        std::remove("gone.dxf");
        int status = -1;
        const std::string shown =
            ovtest::outputOf("/bin/bash",
                             {"-c",
                              std::string("\"$0\" --log gone.log gone.scr 2>gone.err ") + output +
                                  "; echo \"${PIPESTATUS[0]}\"",
                              ovtest::fromEnv("OV_BIN_DIR") + "/ovhost"},
                             &status);
        EXPECT_EQ(shown, "0\n") << output;
        EXPECT_TRUE(std::filesystem::exists("gone.dxf")) << output;
        EXPECT_NE(readFile("gone.log").find("ran to its end"), std::string::npos) << output;
        const std::string errors = readFile("gone.err");
        EXPECT_EQ(ovtest::countOf(errors, "ovhost: the output cannot be written ("), 1u)
            << output << ": " << errors;
    }
}

TEST(OvhostLineEditor, KeysEditTheLineAndWalkTheHistory) {
    ovhost::LineEditor editor;
    auto type = [&editor](std::initializer_list<const char*> keys) {
        ovhost::LineEditor::Outcome outcome = ovhost::LineEditor::kEditing;
        for (const char* key : keys)
            outcome = editor.key(key);
        return outcome;
    };
    // Typing, moving left over a two-byte character, inserting, deleting both ways.
    EXPECT_EQ(type({"L", "\xc3\xa4", "N", "E", "\x1b[D", "\x1b[D", "I", "\x1b[C", "\x7f", "\x1b[H",
                    "\x1b[3~", "x", "\x1b[F", "!"}),
              ovhost::LineEditor::kEditing);
    EXPECT_EQ(editor.line(), "x\xc3\xa4IE!");
    EXPECT_EQ(editor.cursor(), 6u);
    EXPECT_EQ(type({"\r"}), ovhost::LineEditor::kLine);
    editor.clear();
    EXPECT_EQ(type({"Z", "O", "O", "M", "\n"}), ovhost::LineEditor::kLine);
    editor.clear();
    // Up goes back through earlier lines, down comes forward to an empty line.
    type({"\x1b[A"});
    EXPECT_EQ(editor.line(), "ZOOM");
    type({"\x1b[A", "\x1b[A"});
    EXPECT_EQ(editor.line(), "x\xc3\xa4IE!");
    type({"\x1b[B", "\x1b[B"});
    EXPECT_EQ(editor.line(), "");
    EXPECT_EQ(type({"\x04"}), ovhost::LineEditor::kQuit);
    EXPECT_EQ(type({"a", "\x04"}), ovhost::LineEditor::kEditing); // Ctrl-D quits only when empty
    EXPECT_EQ(type({"\x1b"}), ovhost::LineEditor::kCancel);       // Escape alone
    EXPECT_EQ(type({"\x03"}), ovhost::LineEditor::kCancel);       // Ctrl-C
    std::string line;
    EXPECT_EQ(editor.readLine(-1, stdout, "", "", line), ovhost::LineEditor::kEnd); // no terminal
}

// Home, End, Delete and Insert in each form terminals send them (readKey gives ESC O x as
// ESC [ x): text typed after Home goes first, after End last; Insert changes nothing.
TEST(OvhostLineEditor, HomeEndDeleteAndInsertInEveryTerminalsForm) {
    const struct {
        const char* key;
        const char* line; // "bc" typed, Left, the key, "a" typed
    } cases[] = {
        {"\x1b[H", "abc"},  {"\x1b[1~", "abc"}, {"\x1b[7~", "abc"}, {"\x01", "abc"},
        {"\x1b[F", "bca"},  {"\x1b[4~", "bca"}, {"\x1b[8~", "bca"}, {"\x05", "bca"},
        {"\x1b[2~", "bac"}, // Insert: typing goes on at the cursor
    };
    for (const auto& c : cases) {
        ovhost::LineEditor editor;
        for (const char* key : {"b", "c", "\x1b[D", c.key, "a"})
            EXPECT_EQ(editor.key(key), ovhost::LineEditor::kEditing);
        EXPECT_EQ(editor.line(), c.line) << c.key + 1;
    }
    // Delete takes the character at the cursor, after Home the first.
    ovhost::LineEditor editor;
    for (const char* key : {"a", "b", "\x1b[1~", "\x1b[3~"})
        editor.key(key);
    EXPECT_EQ(editor.line(), "b");
}

// Where text goes on a terminal 10 columns wide, from a position: a position is a row times
// the width plus a column.
TEST(OvhostLineEditor, TextIsPlacedByDisplayWidthTabStopsAndRows) {
    constexpr size_t kWidth = 10;
    const struct {
        size_t from;
        const char* text;
        ovhost::Tabs tabs;
        size_t after;
    } cases[] = {
        {0, "abc", ovhost::Tabs::kSpaces, 3},
        {0, "\xe4\xb8\xad\xe6\x96\x87", ovhost::Tabs::kSpaces, 4}, // two wide characters
        {8, "\xe4\xb8\xad\xe6\x96\x87", ovhost::Tabs::kSpaces, 12},
        {9, "\xe4\xb8\xad", ovhost::Tabs::kSpaces, 12}, // leaves the row's last column
        {0, "e\xcc\x81", ovhost::Tabs::kSpaces, 1},     // a combining accent takes none
        {0, "a\tb", ovhost::Tabs::kSpaces, 9},          // to the tab stop
        {2, "\t", ovhost::Tabs::kSpaces, 8},
        {8, "\t", ovhost::Tabs::kSpaces, 10},          // spaces fill the row
        {8, "\t", ovhost::Tabs::kPrinted, 9},          // a tab stops at its last column
        {12, "\t", ovhost::Tabs::kPrinted, 18},        // the stops of each row
        {0, "\xff\xe4\xb8", ovhost::Tabs::kSpaces, 3}, // bytes that form no character
        {0, "\x1b", ovhost::Tabs::kSpaces, 0},         // a control character
    };
    for (const auto& c : cases)
        EXPECT_EQ(ovhost::positionAfter(c.from, c.text, kWidth, c.tabs), c.after)
            << c.from << " " << c.text;
}

// Keys the editor does not know change nothing, nor do C1 control characters and bytes that
// form no character; a tab is kept.
TEST(OvhostLineEditor, UnknownKeysChangeNothingAndATabIsKept) {
    ovhost::LineEditor editor;
    for (const char* key : {"a", "\x1b[[A", "\x1b[15~", "\x1b[1;5C", "\x1b[P", "\x1b[Z",
                            "\x1b"
                            "b",
                            "\x1b\x7f", "\x02", "\xc2\x9b", "\xc2\x80", "\xc2\x9f", "\x9b",
                            "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\t", "b"})
        EXPECT_EQ(editor.key(key), ovhost::LineEditor::kEditing) << key + 1;
    EXPECT_EQ(editor.line(), "a\tb");
}

// The cursor moves over a character with its combining marks, and Backspace and Delete take
// them together.
TEST(OvhostLineEditor, ACharacterGoesWithItsCombiningMarks) {
    const std::string accented = "e\xcc\x81\xcc\xa7"; // e, acute accent, cedilla
    ovhost::LineEditor editor;
    for (const std::string& key : {std::string("a"), accented, std::string("\x1b[D"),
                                   std::string("x"), std::string("\x1b[C"), std::string("y")})
        editor.key(key);
    EXPECT_EQ(editor.line(), "ax" + accented + "y");
    for (const std::string& key : {std::string("\x7f"), std::string("\x7f")})
        editor.key(key);
    EXPECT_EQ(editor.line(), "ax");
    for (const std::string& key : {accented, std::string("\x1b[D"), std::string("\x1b[3~")})
        editor.key(key);
    EXPECT_EQ(editor.line(), "ax");
}

TEST(OvhostSession, OptionsDialogWithAnApplicationTabIsDrivenByAnswers) {
    writeFile("options.scr", "OPTIONS\n(tabstate)\nOPTIONS\n(tabstate)\n");
    // The first opening applies the tab's settings with OK; the second changes everything
    // and is cancelled, except the linetype, which the tab writes when it is chosen. Help
    // reaches the tab shown, and only an application's tab; each end is announced.
    writeFile("options.answers", "page Test\nuncheck Enabled\nslide 2117 70\nclick Color\n"
                                 "3\nOK\n"
                                 "click Help\npage #1\ncheck Enabled\nslide 2117 10\nclick Color\n"
                                 "bad\n5\nclick Linetype\nByBlock\nclick Help\nCancel\n");
    ASSERT_EQ(runHost({_T("--load"), _T("ovtesttab.arx"), _T("--answers"), _T("options.answers"),
                       _T("--transcript"), _T("options.tr"), _T("--log"), _T("options.log"),
                       _T("options.scr")}),
              1);
    std::string log = readFile("options.log");
    // The answer refused is reported on the command line too, and fails the run.
    EXPECT_NE(log.find("highlight=0 luminosity=70 color=3 linetype=Continuous applied=1 help=0 "
                       "ended=1\n"
                       "color error: Select Color: not a color: bad\n"
                       "highlight=0 luminosity=70 color=3 linetype=ByBlock applied=1 help=1 "
                       "ended=2\n"),
              std::string::npos)
        << log;
    std::string transcript = readFile("options.tr");
    // What the user saw: the host's tab first, then the application's with its state.
    EXPECT_EQ(transcript.find("dialog | Options | Dialog \"Options\"\\n101 \"Current drawing\""),
              0u)
        << transcript;
    EXPECT_NE(transcript.find("2116 [ ] Enabled\\n2117 trackbar 70 of 0..100\\n2148 push button "
                              "\"Color\"\\n2150 push button \"Linetype\"\\n12320 tabs \"Test\" "
                              "of {System|Test}"),
              std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("color | Select Color | Color 3; index 1..255 or Cancel | 5"),
              std::string::npos);
    EXPECT_NE(transcript.find("color error | Select Color | not a color: bad"), std::string::npos);
    EXPECT_NE(transcript.find("linetype | Select Linetype | Linetype | ByBlock (scripted)"),
              std::string::npos);
}

// An alert of the dialog language is answered by OK or by clicking its button, as --help
// says; an answer it cannot take is reported on the command line, the next one taken and the
// run fails.
TEST(OvhostSession, AnAlertTakesOKAndARefusedAnswerIsReported) {
    writeFile("note.dcl", "note : dialog { label = \"Note\"; : text { value = \"Saved.\"; } "
                          "ok_only; }\n");
    writeFile("note.scr", "(setq id (load_dialog \"note.dcl\"))\n"
                          "(new_dialog \"note\" id)\n(princ (list 'first (start_dialog)))\n"
                          "(new_dialog \"note\" id)\n(princ (list 'second (start_dialog)))\n");
    writeFile("note.answers", "OK\nbogus\nclick OK\n");
    EXPECT_EQ(
        runHost({_T("--answers"), _T("note.answers"), _T("--log"), _T("note.log"), _T("note.scr")}),
        1); // the refused answer fails the run
    std::string log = readFile("note.log");
    EXPECT_NE(log.find("(FIRST 1)"), std::string::npos) << log;
    EXPECT_NE(log.find("dialog error: Note: unknown command \"bogus\""), std::string::npos) << log;
    EXPECT_NE(log.find("(SECOND 1)"), std::string::npos) << log;
}

// PLOT refuses a zero view direction, or a file name of another kind than PNG or SVG, at its
// prompt and asks again.
TEST(OvhostSession, PlotAsksAgainForAZeroViewDirectionOrAnotherKindOfFile) {
    struct {
        const char* name;
        const char* answers;
        const char* shown;
    } const cases[] = {
        {"zero", "zero.png\n0,0,0\n1,1,1\n\n",
         "<0,0,1>: 0,0,0\nThe view direction cannot be 0,0,0.\n"
         "Enter view direction <0,0,1>: 1,1,1\n"},
        {"named", "named.jpg\nnamed.png\n\n\n",
         "(.png or .svg): named.jpg\nA plot file is named .png or .svg.\n"
         "Enter plot file name (.png or .svg): named.png\n"},
    };
    for (const auto& c : cases) {
        const std::string name = c.name;
        std::remove((name + ".png").c_str());
        EXPECT_EQ(
            ovtest::runHost(ovtest::quitting({"--log", "plot.log"}, "plot",
                                             std::string("LINE 0,0 10,0\n\nPLOT\n") + c.answers)),
            0)
            << name;
        std::string log = readFile("plot.log");
        EXPECT_NE(log.find(c.shown), std::string::npos) << log;
        EXPECT_NE(log.find("Plotted to \"" + name + ".png\"."), std::string::npos) << log;
        EXPECT_TRUE(std::ifstream(name + ".png").good()) << name;
    }
}

// A scripted answer that a message box, a dialog or a dialog-language dialog cannot take is
// reported and fails the run, though the run goes on with the next answer.
TEST(OvhostSession, ARefusedAnswerOfTheAnswersFileFailsTheRun) {
    std::string examples = ov::os::toDisk(fromEnv("OV_TEST_SOURCE_DIR")) + "/examples/host/";
    for (const char* file : {"pick_item.lsp", "pick_item.dcl"})
        writeFile(file, readFile((examples + file).c_str()).c_str());
    struct {
        const char* script;
        const char* answers;
        const char* reported;
    } const cases[] = {
        {"OPTIONS\n", "check Nothing\nCancel\n", "dialog error: Options: "},
        {"(load \"pick_item\")\nPICKITEM\n", "select items 9\ncancel\n",
         "dialog error: Pick an item: "},
        {"LINE 0,0 1,1\n\nCLOSE\n", "Perhaps\nNo\n", "answer refused: ovhost: \"Perhaps\""},
    };
    for (const auto& c : cases) {
        writeFile("refusal.scr", c.script);
        writeFile("refusal.answers", c.answers);
        EXPECT_EQ(runHost({_T("--answers"), _T("refusal.answers"), _T("--log"), _T("refusal.log"),
                           _T("refusal.scr")}),
                  1)
            << c.answers;
        const std::string log = readFile("refusal.log");
        EXPECT_NE(log.find(c.reported), std::string::npos) << c.answers << "\n" << log;
    }
}

// U, UNDO and REDO name what they take back or give back: a command by its name, a Lisp
// expression typed at the prompt as GROUP; an undo that runs out says so.
TEST(OvhostSession, UndoAndRedoNameWhatTheyTook) {
    EXPECT_EQ(
        ovtest::runHost(ovtest::quitting(
            {"--log", "named_undo.log"}, "named_undo",
            "LINE 0,0 10,0\n\n(command \"LINE\" \"0,0\" \"0,5\" \"\")\nU\nREDO\nUNDO 3\nREDO\n")),
        0);
    const std::string log = readFile("named_undo.log");
    size_t at = 0;
    for (const char* shown : {"\nGROUP\n", "\nGROUP\n",
                              "\nGROUP LINE\nEverything has been undone\n", "\nLINE GROUP\n"}) {
        at = log.find(shown, at);
        ASSERT_NE(at, std::string::npos) << shown << "\n" << log;
        ++at;
    }
}

// Each command of a script is one step of undo, whether the host runs the script or the
// SCRIPT command does: U inside the script, or after SCRIPT, takes back its last LINE only.
// A script's empty lines repeat nothing.
TEST(OvhostSession, EachCommandOfAScriptIsOneStepOfUndo) {
    const std::string lines = "LINE 0,0 10,0\n\nLINE 0,0 0,5\n\n\n\n";
    const std::string count =
        "(princ (strcat \"lines=\" (itoa (if (setq all (ssget \"X\")) (sslength all) 0))))\n";
    writeFile("two_lines.scr", lines.c_str());
    writeFile("two_lines_undone.scr", (lines + "U\n").c_str());
    const struct {
        const char* name;
        std::string script;
        const char* shown; // U names what it took back, and what is left
    } cases[] = {
        {"run by the host", lines + "U\n" + count, "\nLINE\nlines=1"},
        {"run by SCRIPT", "SCRIPT two_lines_undone\n" + count, "\nLINE\nlines=1"},
        {"U after SCRIPT", "SCRIPT two_lines\nU\n" + count, "\nLINE\nlines=1"},
        {"UNDO 2 after SCRIPT", "SCRIPT two_lines\nUNDO 2\n" + count, "\nLINE LINE\nlines=0"},
        {"empty lines", lines + count, "lines=2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            ovtest::runHost(ovtest::quitting({"--log", "undo_steps.log"}, "undo_steps", c.script)),
            0)
            << c.name;
        const std::string log = readFile("undo_steps.log");
        EXPECT_NE(log.find(c.shown), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(log.find("\nSCRIPT\n"), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(ovtest::countOf(log, "Specify first point: "), 2u) << c.name << "\n" << log;
    }
}

// A system variable's name typed as a command asks for its new value, as SETVAR does: Enter
// keeps the value, one out of range or refused is told and asked again, a read-only one is
// shown; scripts begin so ("FILEDIA 0").
TEST(OvhostSession, AVariablesNameOrSetvarSetsTheVariable) {
    const struct {
        const char* script;
        const char* shown;
        const char* value; // (getvar name) printed after the script
        const char* name;
    } cases[] = {
        {"FILEDIA 0\n", "Enter new value for FILEDIA <1>: 0\n", "0", "FILEDIA"},
        {"cmdecho 0\n", "Enter new value for CMDECHO <1>: 0\n", "0", "CMDECHO"},
        {"SETVAR OSMODE 7\n",
         "Enter variable name or [?]: OSMODE\nEnter new value for OSMODE <0>: 7\n", "7", "OSMODE"},
        {"SETVAR\nltscale\n2.5\n", "Enter new value for LTSCALE <1.0000>: 2.5\n", "2.5", "LTSCALE"},
        {"FILEDIA 5\n0\n",
         "FILEDIA <1>: 5\nRequires an integer between 0 and 1.\nEnter new value for FILEDIA <1>: "
         "0\n",
         "0", "FILEDIA"},
        {"LTSCALE 0\n3\n", "LTSCALE <1.0000>: 0\nValue must be positive and nonzero.\n", "3.0",
         "LTSCALE"},
        {"OSMODE\n\n", "Enter new value for OSMODE <0>: \n", "0", "OSMODE"},
        {"CLAYER nosuch\n0\n",
         "CLAYER <\"0\">: nosuch\nCannot set CLAYER to that value.\n"
         "Enter new value for CLAYER <\"0\">: 0\n",
         "\"0\"", "CLAYER"},
        {"LASTPOINT 1,2,3\n", "Enter new value for LASTPOINT <0.0000,0.0000,0.0000>: 1,2,3\n",
         "(1.0 2.0 3.0)", "LASTPOINT"},
        {"DWGNAME\n", "DWGNAME = \"Drawing1.dwg\" (read only)\n", "\"Drawing1.dwg\"", "DWGNAME"},
        {"SETVAR ?\nFILE*\n", "Enter variable(s) to list <*>: FILE*\nFILEDIA         1\n", "1",
         "FILEDIA"},
        {"(command \"_.OSMODE\" 4)\n", "Enter new value for OSMODE <0>: 4\n", "4", "OSMODE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            ovtest::runHost(ovtest::quitting(
                {"--log", "setvar.log"}, "setvar",
                c.script + std::string("(princ (list 'value (getvar \"") + c.name + "\")))\n")),
            0)
            << c.script;
        const std::string log = readFile("setvar.log");
        EXPECT_NE(log.find(c.shown), std::string::npos) << c.script << "\n" << log;
        EXPECT_NE(log.find("(VALUE " + std::string(c.value) + ")"), std::string::npos)
            << c.script << "\n"
            << log;
        EXPECT_EQ(log.find("Unknown command"), std::string::npos) << c.script << "\n" << log;
    }
    writeFile("setvar.scr", "SETVAR NOSUCH\n");
    EXPECT_EQ(runHost({_T("--log"), _T("setvar.log"), _T("setvar.scr")}), 1);
    EXPECT_NE(readFile("setvar.log")
                  .find("Unknown variable name.  Type SETVAR ? for a list of "
                        "variables.\n"),
              std::string::npos)
        << readFile("setvar.log");
}

// LAYER tells a layer name it cannot find at once, before its next prompt, and leaves it
// out; a layer an earlier option of the same command makes is found.
TEST(OvhostSession, LayerTellsANameItCannotFindAtOnce) {
    const std::string next = "Enter an option [";
    const struct {
        const char* script;
        const char* shown; // empty: nothing is reported
        const char* walls; // the colour of layer walls after the command
    } cases[] = {
        {"LAYER\nC\nred\n3\n\n",
         "Enter name list of layer(s) for color red <current>: 3\nCannot find layer \"3\".\n",
         "nil"},
        {"LAYER S nosuch\n\n",
         "Enter layer name to make current: nosuch\nCannot find layer "
         "\"nosuch\".\n",
         "nil"},
        {"LAYER N walls C red WALLS,3\n\n",
         "for color red <current>: WALLS,3\nCannot find layer "
         "\"3\".\n",
         "1"},
        {"LAYER M walls C blue walls S walls\n\n", "", "5"},
    };
    for (const auto& c : cases) {
        writeFile("layer_names.scr",
                  (c.script + std::string("(princ (list 'walls (cdr (assoc 62 (tblsearch \"LAYER\" "
                                          "\"walls\")))))\n"))
                      .c_str());
        runHost({_T("--log"), _T("layer_names.log"), _T("layer_names.scr")});
        const std::string log = readFile("layer_names.log");
        const size_t told = log.find("Cannot find layer");
        if (*c.shown) {
            EXPECT_NE(log.find(c.shown + next), std::string::npos) << c.script << "\n" << log;
            EXPECT_EQ(ovtest::countOf(log, "Cannot find layer"), 1u) << c.script << "\n" << log;
        } else {
            EXPECT_EQ(told, std::string::npos) << c.script << "\n" << log;
        }
        EXPECT_NE(log.find("(WALLS " + std::string(c.walls) + ")"), std::string::npos)
            << c.script << "\n"
            << log;
    }
}

// -LINETYPE tells each answer at once, before its next prompt, whether the options come a line
// each or on the command's line; Set and ? see a linetype loaded earlier in the same command.
TEST(OvhostSession, LinetypeTellsEachAnswerAtOnce) {
    writeFile("answers.lin", "*MYDASH,My dashes\nA,.5,-.25\n");
    const std::string next = "Enter an option [";
    const struct {
        const char* script;
        const char* shown;  // told before the next prompt
        size_t told;        // how often the log shows 'Linetype "'
        const char* result; // CELTYPE, and whether MYDASH is loaded, after the command
    } cases[] = {
        {"-LINETYPE\nSet\nnosuch\n\n",
         "Specify linetype name: nosuch\nLinetype \"nosuch\" is not loaded.\n", 1,
         "\"ByLayer\" nil"},
        {"-LINETYPE S nosuch\n\n", "Linetype \"nosuch\" is not loaded.\n", 1, "\"ByLayer\" nil"},
        {"-LINETYPE\nLoad\nMYDASH\nanswers\n\n",
         "Enter name of linetype file: answers\nLinetype \"MYDASH\" loaded.\n", 1, "\"ByLayer\" T"},
        {"-LINETYPE L mydash answers.lin\nS MYDASH\n\n", "Linetype \"MYDASH\" loaded.\n", 1,
         "\"MYDASH\" T"},
        {"-LINETYPE L MYDASH answers\n?\n\n", "  MYDASH  My dashes\n", 1, "\"ByLayer\" T"},
        {"-LINETYPE L MYDASH answers\nL MYDASH answers\nYes\n\n",
         "Reload it? [Yes/No] <Y>: Yes\nLinetype \"MYDASH\" reloaded.\n", 3, "\"ByLayer\" T"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ovtest::runHost(ovtest::quitting(
                      {"--log", "linetype_answers.log"}, "linetype_answers",
                      c.script + std::string("(princ (list 'after (getvar \"CELTYPE\") (if "
                                             "(tblsearch \"LTYPE\" \"MYDASH\") T)))\n"))),
                  0)
            << c.script;
        const std::string log = readFile("linetype_answers.log");
        EXPECT_NE(log.find(c.shown + next), std::string::npos) << c.script << "\n" << log;
        EXPECT_EQ(ovtest::countOf(log, "Linetype \""), c.told) << c.script << "\n" << log;
        EXPECT_NE(log.find("(AFTER " + std::string(c.result) + ")"), std::string::npos)
            << c.script << "\n"
            << log;
    }
}

// HELP and ? list the commands a line each: the host's own and those a module registered.
TEST(OvhostSession, HelpListsTheCommands) {
    writeFile("help.scr", "HELP\n?\n");
    EXPECT_EQ(
        runHost({_T("--load"), _T("ovtested.arx"), _T("--log"), _T("help.log"), _T("help.scr")}),
        0);
    const std::string log = readFile("help.log");
    const std::string listed = "\n  LINE\n";
    const size_t first = log.find(listed);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(listed, first + 1), std::string::npos) << log; // ? lists them too
    for (const char* command :
         {"\n  HELP\n", "\n  SAVEAS\n", "\n  UNDO\n", "\n  MODCMD (EDTEST_MODULE)\n"})
        EXPECT_NE(log.find(command), std::string::npos) << command << "\n" << log;
}

// The command prompt starts a line of its own after output that left one open, as a command
// whose Lisp ends with (princ) leaves it.
TEST(OvhostSession, TheCommandPromptStartsItsOwnLine) {
    writeFile("open_line.txt", "(defun c:got () (princ \"Got LINE\") (princ))\nGOT\n(princ)\n");
    const std::string output =
        ovtest::outputOf("/bin/sh", {"-c", "exec \"$0\" < open_line.txt",
                                     ov::os::toDisk(fromEnv("OV_BIN_DIR")) + "/ovhost"});
    EXPECT_NE(output.find("Got LINE\nCommand: "), std::string::npos) << output;
    EXPECT_EQ(output.find("Command: Command:"), std::string::npos) << output;
}

TEST(OvhostSession, LinesAndTextsOfASurveyFileAreSelectedByTypeAndLayer) {
    // As survey instruments write them: only entities, no layer records, an elevation group
    // (38) and 2D points.
    writeFile("survey.dxf", "0\nSECTION\n2\nENTITIES\n"
                            "0\nLINE\n8\nSTATIONS\n62\n3\n38\n12.5\n10\n1000\n20\n2000\n"
                            "11\n1010\n21\n2005\n"
                            "0\nTEXT\n8\nSTATIONS\n10\n1000\n20\n2000\n40\n0.8\n1\nST-1\n"
                            "0\nENDSEC\n0\nEOF\n");
    writeFile("survey.scr",
              "(setq found (ssget \"_X\" '((0 . \"LINE,TEXT\") (8 . \"STATIONS\"))))\n"
              "(if (/= (sslength found) 2) (exit))\n"
              "(if (/= (last (assoc 11 (entget (ssname (ssget \"_X\" '((0 . "
              "\"LINE\"))) 0)))) 12.5) (exit))\n"
              "(if (not (tblsearch \"LAYER\" \"STATIONS\")) (exit))\n");
    EXPECT_EQ(
        runHost({_T("--log"), _T("survey.log"), _T("--open"), _T("survey.dxf"), _T("survey.scr")}),
        0)
        << readFile("survey.log");
}

TEST(OvhostSession, ReferencesWithAttributesAndGridsAreSelectedListedAndSavedBack) {
    // ezdxf writes a reference with two attributes, a grid of references, a grid with
    // attributes and a line.
    int status = -1, error = 0;
    ASSERT_TRUE(ov::os::startProcess(
        _T("/usr/bin/python3"),
        {_T("-c"), _T("import ezdxf\n")
                   _T("d = ezdxf.new('R2000'); m = d.modelspace()\n")
                   _T("b = d.blocks.new('TAG'); b.add_line((0, 0), (1, 0))\n")
                   _T("b.add_attdef('NUMBER', (0, 1)); b.add_attdef('SIZE', (0, 2))\n")
                   _T("m.add_blockref('TAG', (5, 5)).add_auto_attribs({'NUMBER': 'P-101', ")
                   _T("'SIZE': 'DN50'})\n")
                   _T("m.add_blockref('TAG', (20, 20)).grid(size=(2, 3), spacing=(4, 5))\n")
                   _T("g = m.add_blockref('TAG', (40, 40)); g.grid(size=(3, 2), spacing=(1, 1))\n")
                   _T("g.add_auto_attribs({'NUMBER': 'M-7', 'SIZE': 'DN80'})\n")
                   _T("m.add_line((0, 0), (1, 1))\n")
                   _T("d.saveas('attributes.dxf')")},
        true, &status, &error));
    ASSERT_EQ(status, 0);
    std::remove("attributes-saved.dxf");
    // "_X" finds the three references and the line, nothing of their attributes.
    writeFile("attributes.scr",
              "(setq all (ssget \"_X\"))\n"
              "(if (/= (sslength all) 4) (exit))\n"
              "(setq refs (ssget \"_X\" '((0 . \"INSERT\"))) i 0 flagged 0)\n"
              "(if (/= (sslength refs) 3) (exit))\n"
              // Those with attributes say so in their data, as the host lists them.
              "(repeat 3 (if (assoc 66 (entget (ssname refs i))) (setq flagged (1+ flagged)))"
              " (setq i (1+ i)))\n"
              "(if (/= flagged 2) (exit))\n"
              "LIST !all\n\n"
              "SAVEAS DXf attributes-saved.dxf\n");
    ASSERT_EQ(runHost({_T("--log"), _T("attributes.log"), _T("--open"), _T("attributes.dxf"),
                       _T("attributes.scr")}),
              0)
        << readFile("attributes.log");
    const std::string log = readFile("attributes.log");
    for (const char* shown :
         {"Attribute Tag: NUMBER  Value: P-101", "Attribute Tag: SIZE  Value: DN80"})
        EXPECT_NE(log.find(shown), std::string::npos) << shown << "\n" << log;
    // ezdxf reads back each reference with its grid and attributes, in the file's order.
    ASSERT_TRUE(ov::os::startProcess(
        _T("/usr/bin/python3"),
        {_T("-c"),
         _T("import sys, ezdxf\n")
         _T("d = ezdxf.readfile(sys.argv[1])\n")
         _T("found = [(i.dxf.row_count, i.dxf.column_count, [(a.dxf.tag, a.dxf.text) for a in ")
         _T("i.attribs]) for i in d.modelspace().query('INSERT')]\n")
         _T("ok = found == [(1, 1, [('NUMBER', 'P-101'), ('SIZE', 'DN50')]), (2, 3, []), ")
         _T("(3, 2, [('NUMBER', 'M-7'), ('SIZE', 'DN80')])]\n")
         _T("sys.exit(0 if ok and not d.audit().has_errors else 1)"),
         _T("attributes-saved.dxf")},
        true, &status, &error));
    EXPECT_EQ(status, 0);
}
