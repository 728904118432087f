/* The start-up application in the console host, as users meet it: the Lisp functions it
 * lists and defines in every drawing, the script engine kept over new drawings, the
 * application list with its reload choice, and the document-management commands' script. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host_script.h"
#include "server_registry.h"

namespace {

namespace fs = std::filesystem;
using cadtest::shown;
using ovtest::readFile;

const char kModule[] = "ov_start.arx";
/* Shows "name: value" on a line of its own; defined again in each new drawing. */
const char kShow[] = "(defun show (name value) (princ (strcat \"\\n\" name \": \")) (prin1 value) "
                     "(princ \"\\n\") (princ))\n";

std::vector<std::string> lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

/* The console host with the configuration server registered, a main ini file of its own and
 * the help library's system support on the path. */
class StartInHost : public ::testing::Test {
protected:
    StartInHost() : registry_("start.reg") {
        fs::create_directories("cfg");
        setenv("OV_CFG_DIR", (fs::current_path() / "cfg").c_str(), 1);
    }

    /* Writes the main ini file ov.ini. */
    static void mainIni(const std::string& text) { std::ofstream("cfg/ov.ini") << text; }

    /* Runs the host with the application loaded on the script, the dialogs answered from
     * answers; the log's text, the transcript in *transcript when asked. */
    static std::string run(const std::string& name, const std::string& script, int* status,
                           const std::string& answers = "", std::string* transcript = nullptr) {
        std::ofstream(name + ".scr") << script;
        std::ofstream(name + ".answers") << answers;
        for (const char* kind : {".log", ".transcript"})
            std::remove((name + kind).c_str());
        *status =
            ovtest::runHost({"--load", kModule, "--answers", name + ".answers", "--transcript",
                             name + ".transcript", "--log", name + ".log", name + ".scr"});
        if (transcript)
            *transcript = readFile(name + ".transcript");
        return readFile(name + ".log");
    }

private:
    cadtest::ServerRegistry registry_;
};

} // namespace

TEST_F(StartInHost, DisplayLispListsEveryFunctionSorted) {
    mainIni("");
    int status = -1;
    const std::string log = run("display", "OV_START_DISPLAYLISP\n", &status);
    ASSERT_EQ(status, 0) << log;
    std::vector<std::string> expected;
    for (const std::string& line : lines(
             readFile(ovtest::fromEnv("OV_TEST_SOURCE_DIR") + "/src/startup/tests/lisp_names.txt")))
        if (!line.empty())
            expected.push_back(line);
    std::sort(expected.begin(), expected.end());
    /* Everything the command printed: the lines after the load message. */
    const std::vector<std::string> logged = lines(log);
    auto loadedLine = std::find(logged.begin(), logged.end(), std::string(kModule) + " loaded.");
    ASSERT_NE(loadedLine, logged.end()) << log;
    EXPECT_EQ(std::vector<std::string>(loadedLine + 1, logged.end()), expected) << log;
}

/* A script loaded into the engine in the first drawing still runs after two NEW drawings:
 * the engine was made once and kept. Each drawing has the application's, the bridge's and
 * the library's functions, and the script buffer outlives the drawings. */
TEST_F(StartInHost, NewDrawingsKeepTheEngineAndDefineTheFunctions) {
    mainIni("");
    std::ofstream("resident.ebs") << "Sub Resident\nov_Basic_setUserReturnStatus 1\nEnd Sub\n";
    const std::string defined = "(show \"defined\" (list (ov_AppList_addApp \"a\") (ov_Str_rtb "
                                "\"x  \") (ov_ScriptBuffer_getString \"kept\")))\n";
    int status = -1;
    const std::string log =
        run("drawings",
            std::string(kShow) + "(show \"load\" (ov_Basic_loadScript \"resident.ebs\"))\n" +
                "(ov_ScriptBuffer_putString \"v\" \"kept\")\nNEW\n" + kShow + defined + "NEW\n" +
                kShow + defined + "(show \"resident\" (ov_Basic_exeLoadedFunc \"Resident\"))\n",
            &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(shown(log, "load"), "T") << log;
    std::vector<std::string> definedLines;
    for (const std::string& line : lines(log))
        if (line.rfind("defined: ", 0) == 0)
            definedLines.push_back(line);
    EXPECT_EQ(definedLines, std::vector<std::string>(2, "defined: (T \"x\" \"v\")")) << log;
    EXPECT_EQ(shown(log, "resident"), "T") << log;
}

/* Names are kept upper-cased and once; a drawing load turns them into the reload list, which
 * APP_RELOAD_FLAG answers: 1 reloads none, 2 asks in the two-list dialog (answered from the
 * answers file), anything else or no key reloads all. */
TEST_F(StartInHost, ApplicationListAndReloadChoice) {
    const struct Case {
        const char* name;
        const char* ini;
        const char* answers;
        const char* reload;
    } cases[] = {
        {"missing", "", "", "((\"PIPE\" 1) (\"DUCT\" 1))"},
        {"other", "[GENERAL]\nAPP_RELOAD_FLAG = 7\n", "", "((\"PIPE\" 1) (\"DUCT\" 1))"},
        {"none", "[GENERAL]\nAPP_RELOAD_FLAG = 1\n", "", "((\"PIPE\" 0) (\"DUCT\" 0))"},
        {"asked", "[GENERAL]\nAPP_RELOAD_FLAG = 2\n",
         "select selection 0\npress subtract\naccept\n", "((\"PIPE\" 0) (\"DUCT\" 1))"},
        {"cancelled", "[GENERAL]\nAPP_RELOAD_FLAG = 2\n", "cancel\n",
         "((\"PIPE\" 0) (\"DUCT\" 0))"},
    };
    const std::string script =
        std::string(kShow) +
        "(show \"add\" (list (ov_AppList_addApp \"pipe\") (ov_AppList_addApp \"PIPE\") "
        "(ov_AppList_addApp \"Duct\") (ov_AppList_addApp 3) (ov_AppList_addApp)))\n"
        "(ov_AppList_addApp \"valve\")\n"
        "(show \"deleted\" (list (ov_AppList_delApp \"Valve\") (ov_AppList_delApp \"never\")))\n"
        "(show \"loaded\" (ov_AppList_getLoadedApps))\n"
        "(show \"reload before\" (ov_AppList_getReloadApps))\n"
        "NEW\n" +
        kShow +
        "(show \"loaded after\" (ov_AppList_getLoadedApps))\n"
        "(show \"reload\" (ov_AppList_getReloadApps))\n"
        "NEW\n" +
        kShow + "(show \"reload again\" (ov_AppList_getReloadApps))\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainIni(c.ini);
        int status = -1;
        std::string transcript;
        const std::string log = run(c.name, script, &status, c.answers, &transcript);
        ASSERT_EQ(status, 0) << log;
        EXPECT_EQ(shown(log, "add"), "(T T T nil nil)") << log;
        EXPECT_EQ(shown(log, "deleted"), "(T T)") << log;
        EXPECT_EQ(shown(log, "loaded"), "(\"PIPE\" \"DUCT\")") << log;
        EXPECT_EQ(shown(log, "reload before"), "nil") << log;
        EXPECT_EQ(shown(log, "loaded after"), "nil") << log;
        EXPECT_EQ(shown(log, "reload"), c.reload) << log << transcript;
        EXPECT_EQ(shown(log, "reload again"), "nil") << log;
        EXPECT_EQ(transcript.find("Select Applications to Reload") != std::string::npos,
                  *c.answers != 0)
            << transcript;
    }
}

/* The document-management system's script runs when DMSINIT or DMSTB ends: "oxkv.scr" only
 * from a product folder (here the local one, whose name holds a double quote and blanks),
 * else "kvodmav6.scr" below the temp folder of the main ini file. A script beside the
 * drawing is never run. The scripts left in those folders are deleted when the application
 * unloads at the end of the session; the one beside the drawing is not touched. */
TEST_F(StartInHost, DocumentManagementScriptRunsFromProductFoldersOnly) {
    const fs::path local = fs::current_path() / "dms \"q\" dir";
    const fs::path temp = fs::current_path() / "dmstemp";
    const fs::path localScript = local / "oxkv.scr", tempScript = temp / "odma" / "kvodmav6.scr";
    const fs::path besideScript = "oxkv.scr";
    const std::string commands = "(defun C:DMSINIT () (princ))\n(defun C:DMSTB () (princ))\n";
    const struct Case {
        const char* name;
        bool inLocal, inTemp, beside;
        const char* script;
        const char* ran; // the script that ran, or "" for none
    } cases[] = {
        {"beside only", false, false, true, "DMSINIT\n", ""},
        {"both", true, true, true, "DMSINIT\n", "oxkv"},
        {"temp only", false, true, false, "dmstb\n", "kvodmav6"},
        {"other command", true, true, false, "REGEN\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(local);
        fs::remove_all(temp);
        fs::remove(besideScript);
        fs::create_directories(local);
        fs::create_directories(tempScript.parent_path());
        if (c.inLocal)
            std::ofstream(localScript) << "(princ \"\\nran: oxkv\\n\")\n";
        if (c.inTemp)
            std::ofstream(tempScript) << "(princ \"\\nran: kvodmav6\\n\")\n";
        if (c.beside)
            std::ofstream(besideScript) << "(princ \"\\nran: beside\\n\")\n";
        mainIni("[GENERAL]\nOXWS = " + local.string() + "\nOXTMP = " + temp.string() + "\n");
        int status = -1;
        const std::string log = run("dms", commands + c.script, &status);
        EXPECT_EQ(status, 0) << log;
        EXPECT_EQ(shown(log, "ran"), *c.ran ? c.ran : "<not shown>") << log;
        EXPECT_FALSE(fs::exists(localScript));
        EXPECT_FALSE(fs::exists(tempScript));
        EXPECT_EQ(fs::exists(besideScript), c.beside);
    }
}
