/* The palette application in the console host: the stored switch, the commands, the
 * component data of selected plant members with "*VARIES*" where they differ, and unloading
 * the application while documents have it attached. The members carry the group field "MN"
 * of their master, written by the host-dependent library's extended-data forms. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <initializer_list>
#include <string>
#include <vector>

#include "os_registry.h"
#include "ovhost_run.h"
#include "script_library.h"

namespace {

const char kRegistryFile[] = "palette.reg";

/* Two masters with equipment data (TAG differs, LEN is the same) and a member of each. */
const char kComponents[] =
    "(arxload \"ovtestcad.arx\")\n"
    "(defun line-at (y) (entmake (list '(0 . \"LINE\") (list 10 0.0 y 0.0) (list 11 10.0 y 0.0)))"
    " (entlast))\n"
    "(defun hnd (e) (cdr (assoc 5 (entget e))))\n"
    "(defun master (y tag) (setq e (line-at y))\n"
    "  (ov_XData_initFldList e '((\"MT\" \"MS\")) \"OV_GRP\")\n"
    "  (ov_XData_initFldList e (list (list \"TAG\" tag) '(\"LEN\" 1.5)) \"OV_EQP\") e)\n"
    "(defun member (y m) (setq e (line-at y))\n"
    "  (ov_XData_initFldList e (list '(\"MT\" \"MM\") (list \"MN\" (cons 1005 (hnd m))))"
    " \"OV_GRP\") e)\n"
    "(setq m1 (master 0.0 \"P-1\") m2 (master 10.0 \"P-2\"))\n"
    "(setq a (member 20.0 m1) b (member 30.0 m2))\n"
    "(defun pick () (sssetfirst nil (ssget \"_W\" '(-1 19) '(11 31))))\n";

const char kShown[] = "Properties of 2 objects (AcDbLine):\n"
                      "[Orvane Properties]\n"
                      "  [OV_EQP]\n"
                      "    TAG = *VARIES* (read-only)\n"
                      "    LEN = 1.500000 (read-only)\n";
const char kNothingShown[] = "Properties of 2 objects (AcDbLine):\nEnter name=value";

/* Runs the host on the script with the registry in kRegistryFile, ended by QUIT answered No to
 * saving the drawing (the components drawn are not kept); the log in log. */
int runScript(const std::string& script, std::string& log) {
    std::remove("palette.log");
    setenv("OV_REGISTRY_FILE", kRegistryFile, 1);
    int status = ovtest::runHost(ovtest::quitting({"--log", "palette.log"}, "palette", script));
    log = ovtest::readFile("palette.log");
    return status;
}

/* The stored switch, or "<none>" when it is missing. */
std::string storedSwitch() {
    ov::os::setRegistryFile(kRegistryFile);
    HKEY key = nullptr;
    std::string answer = "<none>";
    if (RegOpenKeyEx(HKEY_CURRENT_USER, _T("SOFTWARE\\Harlenby\\Tarnwell\\KDX"), 0, KEY_QUERY_VALUE,
                     &key) == ERROR_SUCCESS) {
        TCHAR text[16] = {};
        DWORD size = sizeof text - sizeof(TCHAR), type = 0;
        if (RegQueryValueEx(key, _T("SHOWPROPS"), nullptr, &type, reinterpret_cast<BYTE*>(text),
                            &size) == ERROR_SUCCESS)
            answer = ov::os::toDisk(text);
        RegCloseKey(key);
    }
    return answer;
}

class PaletteInHost : public ::testing::Test {
protected:
    void SetUp() override { std::remove(kRegistryFile); }
};

} // namespace

/* True when each text is in the log after the one before. */
bool inOrder(const std::string& log, std::initializer_list<const char*> texts) {
    size_t from = 0;
    for (const char* text : texts) {
        from = log.find(text, from);
        if (from == std::string::npos)
            return false;
    }
    return true;
}

TEST_F(PaletteInHost, IsOffOnTheFirstStartAndTheSwitchSurvivesTheSession) {
    const std::string load = std::string(kComponents) + "(arxload \"Ov_CADProperties.arx\")\n";
    std::string log;
    ASSERT_EQ(runScript(load + "(pick)\nPROPERTIES\n\n", log), 0) << log;
    EXPECT_EQ(storedSwitch(), "0");
    EXPECT_NE(log.find(kNothingShown), std::string::npos) << log;

    ASSERT_EQ(runScript(load + "OV_SHOW_KDXPROPS\nyes\n"
                               "(pick)\nPROPERTIES\n\n"
                               "OV_SHOW_KDXPROPS\nTrue\n"
                               "(pick)\nPROPERTIES\n\n",
                        log),
              0)
        << log;
    EXPECT_TRUE(inOrder(log, {"A valid value was not entered", kNothingShown, kShown})) << log;
    EXPECT_EQ(storedSwitch(), "1");

    // The next session attaches at the drawing's load.
    ASSERT_EQ(runScript(load + "(pick)\nPROPERTIES\n\n", log), 0) << log;
    EXPECT_NE(log.find(kShown), std::string::npos) << log;
}

TEST_F(PaletteInHost, ShowShowHideLeavesNothingRegisteredAndUnloadingLeavesNothingBehind) {
    const std::string script =
        std::string(kComponents) +
        "(arxload \"Ov_CADProperties.arx\")\n"
        "OV_SHOW_KDXPROPSET\nOV_SHOW_KDXPROPSET\n(pick)\nPROPERTIES\n\n"
        // Hiding clears the properties at once; later selections show nothing.
        "OV_HIDE_KDXPROPSET\nPROPERTIES\n\n(princ \"\\n#hidden\")\n(pick)\nPROPERTIES\n\n"
        // The module goes while attached: later selections and points reach nothing of it.
        "OV_SHOW_KDXPROPSET\n(pick)\n(arxunload \"Ov_CADProperties.arx\")\n(princ \"\\n#gone\")\n"
        "(pick)\nLINE\n5,30\n\nPROPERTIES\n\n";
    std::string log;
    ASSERT_EQ(runScript(script, log), 0) << log;
    EXPECT_TRUE(
        inOrder(log, {kShown, kNothingShown, "#hidden", kNothingShown, "#gone", kNothingShown}))
        << log;
    EXPECT_EQ(storedSwitch(), "1");
}

TEST_F(PaletteInHost, SelectionsShowTheirMainEntitiesOrNothing) {
    // Each case prints its name, then the palette of the selection made.
    const std::string script = std::string(kComponents) +
                               "(arxload \"Ov_CADProperties.arx\")\nOV_SHOW_KDXPROPSET\n"
                               "(defun case (name p1 p2) (princ (strcat \"\\n#\" name \"\\n\"))"
                               " (sssetfirst nil (ssget \"_W\" p1 p2)))\n"
                               "(case \"master alone\" '(-1 -1) '(11 1))\nPROPERTIES\n\n"
                               "(line-at 40.0)\n"
                               "(case \"member and plain line\" '(-1 29) '(11 41))\nPROPERTIES\n\n"
                               "(case \"members and masters\" '(-1 -1) '(11 31))\nPROPERTIES\n\n"
                               // With PICKADD 0 only the entity at the last point counts.
                               "(setvar \"PICKADD\" 0)\nLINE\n5,30\n\n"
                               "(case \"picked member\" '(-1 19) '(11 31))\nPROPERTIES\n\n";
    std::string log;
    ASSERT_EQ(runScript(script, log), 0) << log;
    EXPECT_TRUE(
        inOrder(log, {"#master alone\n", "Properties of 1 object (AcDbLine):\nEnter",
                      "#member and plain line\n", kNothingShown, "#members and masters\n",
                      "Properties of 4 objects (AcDbLine):\n[Orvane Properties]\n  [OV_EQP]\n"
                      "    TAG = *VARIES* (read-only)\n",
                      "#picked member\n", "[OV_EQP]\n    TAG = P-2 (read-only)\n"}))
        << log;
}

/* Console host sessions and ovreg runs at once on one registry file and one ini file: the
 * sessions set the palette's switch (in the registry) and keys of the ini file, the runs
 * register keys of their own, and every key each of them answered is found at the end. */
TEST_F(PaletteInHost, SessionsAndRegistryRunsAtOnceKeepEachOthersKeys) {
    namespace fs = std::filesystem;
    const int kSessions = 2, kRuns = 3, kRounds = 4;
    const std::string folder = (fs::current_path() / "shared").string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string registry = folder + "/registry.txt", ini = folder + "/shared.ini";
    std::ofstream(ini) << "[GENERAL]\nLanguage=ENG\n";
    setenv("OV_REGISTRY_FILE", registry.c_str(), 1);
    const std::string bin = ovtest::fromEnv("OV_BIN_DIR");
    // The configuration server is installed as scripts/install does it (its ini service).
    int status = -1;
    std::string output = ovtest::outputOf(bin + "/ovreg", {bin + "/libovoutside.so"}, &status);
    ASSERT_EQ(status, 0) << output;

    std::vector<std::string> libraries;
    for (int r = 0; r < kRuns; r++)
        libraries.push_back(ovtest::libraryWithScript(
            folder, "run" + std::to_string(r) + ".so",
            "HKLM\n{\n  NoRemove Software\n  {\n    'Run " + std::to_string(r) +
                "'\n    {\n      val Done = s 'yes'\n    }\n  }\n}\n"));
    for (int s = 0; s < kSessions; s++) {
        std::string script = "(arxload \"ovtestcad.arx\")\n(arxload \"Ov_CADProperties.arx\")\n";
        for (int k = 0; k < kRounds; k++)
            script += "(ov_Ini_set \"C:" + ini + "\" \"S" + std::to_string(s) + "\" \"K" +
                      std::to_string(k) + "\" \"v\")\nOV_SHOW_KDXPROPS\n" + (k % 2 ? "1" : "0") +
                      "\n";
        std::ofstream(folder + "/session" + std::to_string(s) + ".scr") << script;
    }
    std::vector<std::future<int>> all;
    for (int s = 0; s < kSessions; s++)
        all.push_back(std::async(std::launch::async, [&, s] {
            return ovtest::runHost({"--log", folder + "/session" + std::to_string(s) + ".log",
                                    folder + "/session" + std::to_string(s) + ".scr"});
        }));
    for (const std::string& library : libraries)
        all.push_back(std::async(std::launch::async, [&, library] {
            int ran = -1;
            ovtest::outputOf(bin + "/ovreg", {library}, &ran);
            return ran;
        }));
    for (auto& one : all)
        EXPECT_EQ(one.get(), 0);
    unsetenv("OV_REGISTRY_FILE");

    const std::string text = ovtest::readFile(registry);
    for (int r = 0; r < kRuns; r++)
        EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Run " + std::to_string(r) +
                            "]\n\"Done\"=sz:yes\n"),
                  std::string::npos)
            << text;
    EXPECT_NE(text.find("\"SHOWPROPS\"=sz:1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("InprocServer32"), std::string::npos) << text;
    // configparser judges the ini file: every session's keys, the first line kept.
    const std::string parsed = ovtest::outputOf(
        "/usr/bin/python3",
        {"-c",
         "import configparser,sys\nc=configparser.ConfigParser(interpolation=None)\n"
         "c.optionxform=str\nc.read(sys.argv[1])\n"
         "for s in c.sections(): print(s, ' '.join(k+'='+v for k,v in c.items(s)))",
         ini});
    EXPECT_NE(parsed.find("GENERAL Language=ENG\n"), std::string::npos) << parsed;
    for (int s = 0; s < kSessions; s++)
        EXPECT_NE(parsed.find("S" + std::to_string(s) + " K0=v K1=v K2=v K3=v\n"),
                  std::string::npos)
            << parsed;
}

/* A registry file with a line the store cannot read (typed by hand, with CR LF ends) is
 * named at the host's start and stays as it was, whatever the session sets. */
TEST_F(PaletteInHost, ARegistryFileNotReadWholeIsReportedAndLeftAsItIs) {
    const std::string broken = "OV REGISTRY 1\r\n[HKEY_CURRENT_USER\\Software\\Plant]\r\n"
                               "\"Kept\"=sz:yes\r\nTyped=by hand\r\n";
    std::ofstream(kRegistryFile, std::ios::binary) << broken;
    std::string log;
    runScript("(arxload \"Ov_CADProperties.arx\")\nOV_SHOW_KDXPROPS\n1\n", log);
    EXPECT_NE(log.find("The registry file cannot be read whole, so it is left as it is and no "
                       "setting is kept: "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("palette.reg: line 4: not a value line"), std::string::npos) << log;
    EXPECT_EQ(ovtest::readFile(kRegistryFile), broken);
}

TEST_F(PaletteInHost, ThePaletteShowsTheDataOfTheSelectionItLists) {
    // Selections the palette does not list (a program's, a later one) leave what it lists its
    // own data; members of two groups listed together differ where their masters do.
    const std::string script = std::string(kComponents) +
                               "(arxload \"Ov_CADProperties.arx\")\nOV_SHOW_KDXPROPSET\n"
                               "(setq both (ssget \"_W\" '(-1 19) '(11 31)))\n"
                               "(sssetfirst nil (ssget \"_W\" '(-1 19) '(11 21)))\n"
                               "(ssget \"_W\" '(-1 29) '(11 31))\n"
                               "(princ \"\\n#one listed\")\nPROPERTIES\n\n"
                               "(sssetfirst nil both)\n(ssget \"_W\" '(-1 19) '(11 21))\n"
                               "(princ \"\\n#two listed\")\nPROPERTIES\n\n";
    std::string log;
    ASSERT_EQ(runScript(script, log), 0) << log;
    EXPECT_TRUE(inOrder(log, {"#one listed",
                              "Properties of 1 object (AcDbLine):\n[Orvane Properties]\n"
                              "  [OV_EQP]\n    TAG = P-1 (read-only)\n",
                              "#two listed", kShown}))
        << log;
}

TEST_F(PaletteInHost, UnloadingItFromItsOwnPromptOrPaletteIsRefusedWhileInUse) {
    // Lisp typed at the switch's prompt and at the palette's runs inside the module's command
    // and palette: the module stays; once they end it goes.
    const char kInUse[] = "Unable to unload Ov_CADProperties.arx: the module is in use.";
    const std::string script =
        std::string(kComponents) +
        "(arxload \"Ov_CADProperties.arx\")\n"
        "OV_SHOW_KDXPROPS\n(progn (arxunload \"Ov_CADProperties.arx\" nil) \"1\")\n"
        "(pick)\nPROPERTIES\n(progn (arxunload \"Ov_CADProperties.arx\" nil) \"\")\n"
        "(princ \"\\n#palette ended\")\n(arxunload \"Ov_CADProperties.arx\")\n"
        "(princ \"\\n#gone\")\n(pick)\nPROPERTIES\n\n";
    std::string log;
    ASSERT_EQ(runScript(script, log), 0) << log;
    EXPECT_TRUE(inOrder(log, {kInUse, kShown, kInUse, "#palette ended", "#gone", kNothingShown}))
        << log;
}

TEST_F(PaletteInHost, ASwitchTheRegistryCannotKeepSaysSo) {
    // The registry file is a folder: nothing can be written, and the switch holds for the
    // session all the same.
    std::filesystem::create_directory(kRegistryFile);
    const std::string script = std::string(kComponents) +
                               "(arxload \"Ov_CADProperties.arx\")\nOV_SHOW_KDXPROPSET\n"
                               "(pick)\nPROPERTIES\n\nOV_HIDE_KDXPROPSET\n";
    std::string log;
    ASSERT_EQ(runScript(script, log), 0) << log;
    const char kNotKept[] =
        "The setting could not be stored in the registry: it holds for this session only.";
    EXPECT_TRUE(inOrder(log, {kNotKept, kShown, kNotKept})) << log;
    // The switch's key could not be made as the module loaded: said once.
    EXPECT_EQ(ovtest::countOf(
                  log,
                  "The palette's switch (SHOWPROPS of HKEY_CURRENT_USER) could not be stored in "
                  "the registry: the palette stays off until it can be."),
              1u)
        << log;
    std::filesystem::remove(kRegistryFile);
}
