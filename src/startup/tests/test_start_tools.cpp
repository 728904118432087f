/* The start-up application's own handlers: the order of viewer versions, and through the
 * console host the aliases, the error list of its own error module, the language code, the
 * viewer's path from a registry fixture and the outside programs it starts, whose arguments
 * a stand-in program records. */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os_registry.h"
#include "os_text.h"
#include "ovhost_run.h"
#include "server_registry.h"
#include "start_module.h"

namespace fs = std::filesystem;

namespace {

/* The console host with the start-up application, the configuration server registered in a
 * registry file of its own (which tests may fill further) and a main ini file of its own. */
class StartToolsInHost : public ::testing::Test {
protected:
    StartToolsInHost() : registry_("tools.reg") {
        fs::create_directories("toolscfg");
        setenv("OV_CFG_DIR", (fs::current_path() / "toolscfg").c_str(), 1);
        mainIni("");
    }

    /* Writes the main ini file ov.ini. */
    static void mainIni(const std::string& text) { std::ofstream("toolscfg/ov.ini") << text; }

    /* Runs the host on the script (after a form "show" that prints "name: value" on a line
     * of its own), its boxes answered by default; the log into *log and the transcript into
     * *transcript. Answers the host's exit status. */
    static int run(const std::string& name, const std::string& script, std::string* log,
                   std::string* transcript) {
        std::ofstream(name + ".scr") << "(defun show (n v) (princ (strcat \"\\n\" n \": \"))"
                                        " (prin1 v) (princ))\n"
                                     << script;
        std::remove((name + ".log").c_str());
        std::remove((name + ".transcript").c_str());
        int status = ovtest::runHost({"--load", "ov_start.arx", "--log", name + ".log",
                                      "--transcript", name + ".transcript", name + ".scr"});
        *log = ovtest::readFile(name + ".log");
        *transcript = ovtest::readFile(name + ".transcript");
        return status;
    }

private:
    cadtest::ServerRegistry registry_;
};

void expectIn(const std::string& text, const std::string& part) {
    EXPECT_NE(text.find(part), std::string::npos) << "missing: " << part << "\nin:\n" << text;
}

} // namespace

TEST(StartVersions, CompareNumberByNumber) {
    struct Case {
        const TCHAR* version;
        const TCHAR* than;
        bool newer;
    } cases[] = {
        {_T("10.0"), _T("9.0"), true},
        {_T("9.0"), _T("10.0"), false},
        {_T("9.0"), _T("8.11"), true},
        {_T("8.11"), _T("8.9"), true},
        {_T("9"), _T("9.0"), false},
        {_T("9.0.1"), _T("9"), true},
        {_T("10 beta"), _T("9.9"), true},
        {_T("1.0"), _T("0"), true},
        {_T("0.0"), _T("0"), false},
        {_T("beta"), _T("0"), false},
        {_T("99999999999"), _T("4294967294"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ov_Start_versionIsNewer(c.version, c.than), c.newer)
            << ov::os::toDisk(c.version) << " against " << ov::os::toDisk(c.than);
}

namespace {

/* Writes a registry text value below HKEY_LOCAL_MACHINE. */
void registerText(const TCHAR* key, const TCHAR* name, const TCHAR* value) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &opened,
                             nullptr),
              ERROR_SUCCESS);
    DWORD size = static_cast<DWORD>((ov::os::tstring(value).size() + 1) * sizeof(TCHAR));
    EXPECT_EQ(RegSetValueEx(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), size),
              ERROR_SUCCESS);
    RegCloseKey(opened);
}

} // namespace

TEST_F(StartToolsInHost, AliasesErrorListLanguageAndViewer) {
    // Three installations, the newest in the middle: 10.0 must beat 9.0 and 8.11.
    const TCHAR* installations[][3] = {{_T("A"), _T("8.11"), _T("C:\\Viewer8")},
                                       {_T("B"), _T("10.0"), _T("C:\\Viewer10\\")},
                                       {_T("C"), _T("9.0"), _T("C:\\Viewer9")}};
    for (const auto& i : installations) {
        ov::os::tstring key = ov::os::tstring(_T("Software\\Harlenby\\Wayfarer\\")) + i[0];
        registerText(key.c_str(), _T("Version"), i[1]);
        registerText(key.c_str(), _T("ProgramPath"), i[2]);
    }
    std::string log, transcript;
    ASSERT_EQ(run("start_queries",
                  "(show \"loaded\" (ov_Start_isLoaded))\n"
                  "(show \"put\" (ov_Alias_put \"PLANT\" \"north wing\"))\n"
                  "(show \"get\" (ov_Alias_get \"PLANT\"))\n"
                  "(show \"delete\" (ov_Alias_put \"PLANT\"))\n"
                  "(show \"deleted\" (ov_Alias_get \"PLANT\"))\n"
                  "(show \"list\" (ov_Alias_putFromFldList '((\"AREA\" \"A1\") "
                  "(\"UNIT\" 7))))\n"
                  "(show \"area\" (ov_Alias_get \"AREA\"))\n"
                  "(show \"unit\" (ov_Alias_get \"UNIT\"))\n"
                  "(show \"no list\" (ov_Alias_putFromFldList \"AREA\"))\n"
                  "(show \"mask 9\" (ov_Error_setDefaultOutput 9))\n"
                  "(show \"mask 6\" (ov_Error_setDefaultOutput 6))\n"
                  "(show \"mask 0\" (ov_Error_setDefaultOutput 0))\n"
                  "(show \"mask kept\" (ov_Error_setDefaultOutput 9))\n"
                  "(show \"mask text\" (ov_Error_setDefaultOutput \"2\"))\n"
                  "(show \"mask none\" (ov_Error_setDefaultOutput))\n"
                  "(ov_ErrorLogFile_set \"\")\n"
                  "(ov_ErrorLogFile_set 5)\n"
                  "(ov_Error_outputAll)\n"
                  "(show \"language\" (ov_GetAcadLangCode))\n"
                  "(show \"viewer\" (ov_GetWayfarerPath))\n",
                  &log, &transcript),
              0)
        << log;
    for (const char* line :
         {"loaded: T",
          "put: T",
          "get: \"north wing\"",
          "delete: T",
          "deleted: nil",
          "list: T",
          "area: \"A1\"",
          "unit: \"7\"",
          "no list: nil",
          "mask 9: 1",
          "mask 6: 1",
          "mask 0: 6",
          "mask kept: 6",
          "ERROR  Incorrect arguments\n(ov_Error_setDefaultOutput OptionCode )\nmask text: nil",
          "ERROR  Insufficient arguments\n(ov_Error_setDefaultOutput OptionCode )\nmask none: "
          "nil",
          "ov_ErrorLogFile_set: Error log file name specified is invalid.\n"
          "Defaulting to log file: OV_ERROR.LOG\n",
          "ERROR  Incorrect arguments\n(ov_ErrorLogFile_set  \"filename\" )",
          "ERROR  Insufficient arguments\n(ov_Error_outputAll OptionCode )",
          "language: \"409\"",
          "viewer: \"C:\\\\Viewer10\\\\Wayfarer.exe\""})
        expectIn(log, line);
}

namespace {

/* Installs a stand-in program that writes its own file name and each argument, each
 * followed by "|", as one line of a new file of the folder calls (renamed into place when
 * whole). */
void installRecorder(const fs::path& program) {
    const std::string calls = (fs::current_path() / "calls").string();
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\n"
                              "f=$(mktemp '"
                           << calls
                           << "/call.XXXXXX')\n"
                              "{ printf '%s|' \"$(basename \"$0\")\" \"$@\"; printf '\\n'; }"
                              " > \"$f\"\n"
                              "mv \"$f\" \"$f.rec\"\n";
    chmod(program.c_str(), 0755);
}

/* The lines of the first count records in calls/, sorted; waits for the programs, which
 * run on after the host, until count records are there (or a minute has gone by). */
std::vector<std::string> recordedCalls(size_t count) {
    std::vector<std::string> lines;
    for (int tries = 0; tries < 1200; tries++) {
        lines.clear();
        for (const auto& entry : fs::directory_iterator("calls"))
            if (entry.path().extension() == ".rec")
                lines.push_back(ovtest::readFile(entry.path()));
        if (lines.size() >= count)
            break;
        usleep(50000);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

TEST_F(StartToolsInHost, ProgramsGetEachArgumentWhole) {
    fs::remove_all("calls");
    fs::remove_all("net");
    fs::create_directories("calls");
    const fs::path net = fs::current_path() / "net";
    mainIni("[GENERAL]\nOX=" + net.string() + "\n");
    installRecorder(net / "lvw" / "lanternview.exe");
    installRecorder(net / "bin" / "stewardry.exe");
    installRecorder(net / "bin" / "oxrelationshipmanager.exe");
    // No class editor: its command shows why it could not be started.
    const std::string drawing = (fs::current_path() / "it's \"big\" plan.dwg").string();
    std::remove(drawing.c_str());
    std::string log, transcript;
    ASSERT_EQ(run("start_programs",
                  "(C:ov_VelkoLanternview)\n"
                  "(arxload \"ovtestcad.arx\")\n"
                  "(command \"_.SAVEAS\" \"Dwg\" \"" +
                      fs::current_path().string() +
                      "/it's \\\"big\\\" plan.dwg\")\n"
                      "(C:ov_VelkoLanternview)\n"
                      "(C:ov_VelkoClasher)\n"
                      "(C:ov_VelkoStewardry)\n"
                      "(C:ov_VelkoConfigurationEditor)\n"
                      "(ovt_menu_caption \"OV_ORVANE_KDX_MAIN\" \"BRIEFCASE\")\n"
                      "(C:ov_VelkoStewardry)\n"
                      "(C:ov_VelkoConfigurationEditor)\n"
                      "(ovt_menu_caption \"OV_ORVANE_KDX_MAIN\" \"Briefcase\")\n"
                      "(C:ov_VelkoStewardry)\n"
                      "(C:ov_VelkoConfigurationEditor)\n"
                      "(C:ov_OXRelationshipManager)\n"
                      "(C:ov_VelkoClassEditor)\n"
                      "(show \"viewer\" (ov_GetWayfarerPath))\n",
                  &log, &transcript),
              0)
        << log;
    expectIn(transcript, "Orvane Load Error | Untitled drawings must be saved before starting "
                         "this application");
    expectIn(transcript, "Orvane process creation failed | Unable to start the new process:");
    expectIn(log, "viewer: nil");

    std::vector<std::string> calls = recordedCalls(9);
    ASSERT_EQ(calls.size(), 9u) << log;
    // The drawing's full name (the Windows name the host gives it: drive C at the root) is
    // one argument, quotes and blanks included.
    std::string fullName = "C:" + drawing;
    std::replace(fullName.begin(), fullName.end(), '/', '\\');
    const std::string review = "lanternview.exe|-nomodule|qxclash|";
    std::vector<std::string> expected = {review + fullName + "|\n",
                                         "lanternview.exe|" + fullName + "|\n",
                                         "oxrelationshipmanager.exe|\n",
                                         "stewardry.exe|\n",
                                         "stewardry.exe|\n",
                                         "stewardry.exe|\n",
                                         "stewardry.exe|/StandAlone|\n",
                                         "stewardry.exe|/StandAlone|\n",
                                         "stewardry.exe|/StandAlone|\n"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(calls, expected);

    // Without the program in the network or the local directory, both places are named and
    // nothing starts.
    fs::remove_all("calls");
    fs::create_directories("calls");
    fs::remove_all(net / "lvw");
    ASSERT_EQ(run("start_no_review",
                  "(command \"_.OPEN\" \"" + fs::current_path().string() +
                      "/it's \\\"big\\\" plan.dwg\")\n(C:ov_VelkoClasher)\n",
                  &log, &transcript),
              0)
        << log;
    // The product names its directories in lower case, as its platform compares them.
    std::string place = net.string() + "\\lvw\\lanternview.exe";
    std::transform(place.begin(), place.end(), place.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    expectIn(transcript, "Orvane Load Error | \\nUnable to locate the Lanternview product\\nAfter "
                         "searching the following locations\\n" +
                             place + "\\n" + place + "\\n |");
    EXPECT_TRUE(fs::is_empty("calls"));
}
