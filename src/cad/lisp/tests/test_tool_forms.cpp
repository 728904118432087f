/* End-to-end tests of the Lisp forms of the tools library through the console host: a script
 * (tool_forms.scr) makes and fills a table, writes ini groups and calls the string, file,
 * session, diagnostics and system forms. Outside readers judge the table (python-dbf) and the
 * ini file (configparser); the other answers and the printed refusals are compared with what
 * the forms promise. */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "host_script.h"
#include "server_registry.h"

namespace {

using cadtest::fromEnv;
using cadtest::readFile;
using cadtest::runHost;
using cadtest::shown;

class ToolFormsScript : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* file : {"parts.dbf", "parts.cdx", "plant.ini", "tool_forms.log"})
            std::remove(file);
        // The plant's component table (4 records of 94 bytes after a header of 289) cut
        // within its third record, and with its header's first bytes written over.
        const std::string components =
            readFile(fromEnv("OV_TEST_SOURCE_DIR") + "/examples/plant/components.dbf");
        std::ofstream("cut.dbf", std::ios::binary) << components.substr(0, 500);
        std::ofstream("garbage.dbf", std::ios::binary)
            << "\xde\xad garbage" + components.substr(std::string("\xde\xad garbage").size());
        std::remove("length_pipe");
        mkfifo("length_pipe", 0644);
        cadtest::ServerRegistry registry("tool_forms.reg");
        status = runHost({"--log", "tool_forms.log",
                          fromEnv("OV_TEST_SOURCE_DIR") + "/src/cad/lisp/tests/tool_forms.scr"});
        log = readFile("tool_forms.log");
    }
    static int status;
    static std::string log;
};

int ToolFormsScript::status = -1;
std::string ToolFormsScript::log;

TEST_F(ToolFormsScript, TheScriptRuns) {
    EXPECT_EQ(status, 0) << log;
}

TEST_F(ToolFormsScript, ATableFilledFromLispReadsTheSameOutside) {
    std::string rows = cadtest::outputOf(
        "/usr/bin/python3",
        {fromEnv("OV_TEST_SOURCE_DIR") + "/src/tools/tests/peer_db.py", "rows", "parts.dbf"});
    EXPECT_EQ(rows, " NAME=bolt|QTY=70000|PRICE=1.5\n"
                    " NAME=nut|QTY=6|PRICE=0.25\n"
                    "*NAME=washer|QTY=12|PRICE=None\n");
}

TEST_F(ToolFormsScript, IniGroupsWrittenFromLispReadOutside) {
    std::string sections = cadtest::outputOf(
        "/usr/bin/python3", {"-c", "import configparser; c = configparser.ConfigParser(); "
                                   "c.read('plant.ini'); print(sorted((s, sorted(c[s].items())) "
                                   "for s in c.sections()))"});
    EXPECT_EQ(sections, "[('Pipes', [('empty', ''), ('size', '100')]), "
                        "('Valves', [('ball', '3'), ('gate', '2')])]\n");
}

TEST_F(ToolFormsScript, FormsAnswerWhatTheyPromise) {
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        // Tables.
        {"create", "0"},
        {"append list", "0"},
        {"append pairs", "0"},
        {"append arguments", "0"},
        /* A value that does not fit its field: no row is added (the count stays 3). */
        {"append too wide", "1"},
        {"append too precise", "1"},
        {"top", "0"},
        {"typed record", "((\"NAME\" . \"bolt\") (\"QTY\" . 70000) (\"PRICE\" . 1.5))"},
        {"text record", "((\"NAME\" . \"bolt\") (\"QTY\" . \"70000\") (\"PRICE\" . \"1.50\"))"},
        {"named fields", "((\"QTY\" . 70000) (\"NAME\" . \"bolt\") (\"NONE\" . \"\"))"},
        {"index", "100"},
        {"padded", "\"nut       \""},
        {"seek", "0"},
        {"sought", "\"nut\""},
        {"no fields", "1"},
        {"modify", "0"},
        {"seek string as number", "-1"},
        {"bottom", "0"},
        {"delete", "0"},
        {"deleted", "1"},
        {"struct", "((\"NAME\" \"C\" 10 0) (\"QTY\" \"N\" 8 0) (\"PRICE\" \"N\" 10 2))"},
        {"count", "3.0"},
        {"query", "((\"\" ((\"NAME\" . \"bolt\") (\"QTY\" . 70000) (\"PRICE\" . 1.5))) "
                  "(\"\" ((\"NAME\" . \"washer\") (\"QTY\" . 12) (\"PRICE\" . 0.0))))"},
        {"no query", "nil"},
        {"unknown handle", "1"},
        {"closed", "(0 0 1)"},
        {"reopened", "(0 100)"},
        {"rows", "(\"bolt\" \"nut\" \"washer\")"},
        /* While handle 0 holds the table for writing, another opening's appends are refused:
         * the engine's lock status without fields, 1 (the record not written) with them. */
        {"held", "(0 0)"},
        {"locked appends", "(1 -71 1)"},
        {"close", "0"},
        // Ini files: removing a group answers T only when it was removed.
        {"ini set", "\"100\""},
        {"ini empty", "nil"},
        {"ini group", "T"},
        {"ini temp", "\"1\""},
        {"ini removed", "T"},
        {"ini removed again", "nil"},
        {"ini read group", "((\"GATE\" \"2\") (\"BALL\" \"3\"))"},
        {"ini get", "\"100\""},
        // Session variables and texts.
        {"session set", "\"north\""},
        {"session list", "(\"PLANT = north\")"},
        {"expand", "\"north/a\""},
        {"split", "(\"a\" \"b\" \"c\")"},
        {"parse", "(\"key\" \"value\")"},
        {"session reset", "(nil nil)"},
        // Files: refused arguments never answer the success code 0.
        {"move refused", "-1"},
        {"folder refused", "-1"},
        {"missing length", "nil"},
        {"folder length", "nil"}, // only a regular file has a length
        {"pipe length", "nil"},   // and a pipe is never opened, which would wait for a writer
        {"time zero", "1"},
        {"change refused", "nil"},
        {"extension", "\"c:\\\\a\\\\b.dbf\""},
        {"fixed folder", "\"c:\\\\a\\\\\""},
        {"path", "\"c:\\\\a\\\\\""},
        {"no path", "\"b.txt\""},
        // Strings: any width.
        {"long pad", "30000"},
        {"long justify", "20000"},
        {"right", "\"  abc\""},
        {"left cut", "\"abc\""},
        {"no width", "\"abc\""},
        {"compare counted", "0"},
        {"compare", "-1"},
        {"compare case", "0"},
        {"substr", "\"cd\""},
        {"substr rest", "\"cdef\""},
        {"strstr", "\".dbf\""},
        {"tokens", "(\"a\" \"b\" nil)"},
        {"trim refused", "nil"},
        {"replace", "\"a+b+c\""},
        {"replace none", "nil"},
        {"substr far", "\"abcdefghij\""},
        {"pad far", "40000"},
        {"right far", "\"abc\""},
        {"compare far", "(0 -1)"},
        {"width refused", "nil"},
        {"replace far", "(80010 \"abcdefghijkl\")"},
        {"expand far", "\"ijklsouth\""},
        // Diagnostics and messages.
        {"output none", "nil"},
        {"output wrong", "nil"},
        {"level", "(0 2 2)"},
        {"condition", "(0.0 4096.0)"},
        {"condition wrong", "nil"},
        {"message", "\"Pipe\""},
        {"wide message", "1000"},
        {"wide message far", "40000"},
        {"long message refused", "nil"},
        {"messages", "((\"A\" . \"Alpha\") (\"B\" . \"Beta\"))"},
        {"degrees", "180.0"},
        // Geometry: finite wherever the answer is, and a 2 mm figure judged as a 1 m one.
        {"far length", "(5.0e+200 5.0e-200)"},
        {"far unit", "(0.6 0.8 0.0)"},
        {"far midpoint", "(1.0e+308 0.0 0.0)"},
        {"far parallel", "T"},
        {"far radians", "1.74533e+306"},
        {"small meeting", "(0.0015 0.0 0.0)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(log, c.name), c.value) << c.name;
}

TEST_F(ToolFormsScript, RefusedArgumentsPrintTheirReasons) {
    // Each reason stands on the line before the answer, after blank lines are left out.
    std::string lines;
    for (char c : log)
        if (c != '\n' || (!lines.empty() && lines.back() != '\n'))
            lines += c;
    for (const char* line : {
             "Insufficient args, function needs a file name\nreplace none: nil",
             "Incorrect data, first arg must be the target string\nreplace first: nil",
             "Incorrect data, second arg must be the string to replace\nreplace second: nil",
             "Incorrect data, third arg must be the replacement string\nreplace third: nil",
             "ERROR:  Insufficient arguments\n(ov_Diag_setOutput OptionCode [filename] )",
             "ERROR:  Incorrect arguments\n(ov_Diag_setOutput OptionCode [filename] )",
             "ERROR:  Incorrect arguments\n(ov_Diag_setCondition CondCode)",
             "ERROR:  Insufficient arguments\n(ov_Diag_putOutput   Message  [source_filename] )",
             "Unable to start the process as the process name argument is missing.\nprocess none: ",
             "Unable to determine the version number, the required module name is not a "
             "string.\nversion wrong: ",
             "The table nosuchtable cannot be opened: cannot open the file (",
             "nosuchtable.dbf).\nmissing table: -1",
             "The table empty cannot be opened: ",
             "The table cut cannot be opened: record count disagrees with the file size (",
             "cut.dbf: the header counts 4 records of 94 bytes, the file holds 2).\ncut table: -1",
             "The table garbage cannot be opened: corrupt or truncated table header (",
             "garbage.dbf: not a table of a known kind, or its header is corrupt).\n"
             "garbage table: -1",
         })
        EXPECT_NE(lines.find(line), std::string::npos) << line << "\n" << lines;
}

/* A little-endian number of the bytes at a table's header. */
uint32_t headerNumber(const std::string& bytes, size_t at, size_t size) {
    uint32_t number = 0;
    for (size_t i = size; i-- > 0;)
        number = number << 8 | static_cast<unsigned char>(bytes[at + i]);
    return number;
}

/* The console host appending to a table, ended by a hang-up or a termination while its
 * opening holds room past the records: the room goes back on the way out, also where a save
 * before (a drawing's) set the handler of ending signals. */
TEST(TableWriterEnded, GivesItsRoomBackWhenTheHostEndsOnASignal) {
    std::ofstream("ended.scr") << "(arxload \"ovtestcad.arx\")\nSAVEAS Dwg ended.dwg\n"
                                  "(ov_Db_createDb \"ended.dbf\" '((\"NAME\" \"C\" 10 0)))\n"
                                  "(ov_Db_appRec '((\"NAME\" \"first\")))\n"
                                  "(progn (close (open \"ended.ready\" \"w\"))\n"
                                  " (while T (ov_Db_appRec '((\"NAME\" \"more\")))))\n";
    const std::string host = fromEnv("OV_BIN_DIR") + "/ovhost";
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        for (const char* file : {"ended.dwg", "ended.dbf", "ended.ready"})
            std::remove(file);
        const char* const argv[] = {host.c_str(), "--log", "ended.log", "ended.scr", nullptr};
        pid_t pid = -1;
        ASSERT_EQ(
            posix_spawn(&pid, host.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ),
            0);
        int status = 0;
        while (access("ended.ready", F_OK) != 0) {
            ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << readFile("ended.log");
            usleep(10000);
        }
        kill(pid, signal);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << readFile("ended.log");
        // The file ends with the records its header counts and the end mark (one record more
        // where the signal came between a record and its count).
        const std::string table = readFile("ended.dbf");
        ASSERT_GE(table.size(), 12u);
        const size_t records = headerNumber(table, 4, 4), header = headerNumber(table, 8, 2),
                     length = headerNumber(table, 10, 2);
        EXPECT_GE(records, 1u);
        EXPECT_GE(table.size(), header + records * length + 1);
        EXPECT_LE(table.size(), header + (records + 1) * length + 1);
    }
}

} // namespace
