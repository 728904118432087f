/* Tests of the host commands, drawing files, host window and menu captions, run through the
 * console host: what the library sent and set is read from the host's transcript, and the
 * project record of a drawing it made is read by ezdxf. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host_script.h"
#include "server_registry.h"

namespace {

using cadtest::fromEnv;
using cadtest::readFile;
using cadtest::runHost;
using cadtest::shown;

/* The entries of the transcript of one kind, as "caption | text" (the text alone without a
 * caption). */
std::vector<std::string> entriesOf(const std::string& transcript, const std::string& kind) {
    std::vector<std::string> found;
    std::istringstream lines(transcript);
    std::string line;
    const std::string prefix = kind + " | ";
    while (std::getline(lines, line))
        if (line.compare(0, prefix.size(), prefix) == 0) {
            std::string rest = line.substr(prefix.size());
            rest = rest.substr(0, rest.rfind(" | "));
            found.push_back(rest.compare(0, 3, " | ") == 0 ? rest.substr(3) : rest);
        }
    return found;
}

/* Runs the script of the source tree in the console host (with the CAD service when asked);
 * answers its log and leaves the transcript in name.transcript. */
std::string runScript(const std::string& name, bool withService) {
    const std::string source =
        fromEnv("OV_TEST_SOURCE_DIR") + "/src/cad/app/tests/" + name + ".scr";
    std::remove((name + ".log").c_str());
    std::remove((name + ".transcript").c_str());
    std::vector<std::string> arguments = {"--log", name + ".log", "--transcript",
                                          name + ".transcript"};
    if (withService)
        arguments.insert(arguments.begin(), {"--load", "ov_cadsvc.arx"});
    arguments.push_back(source);
    EXPECT_EQ(runHost(arguments), 0) << readFile(name + ".log");
    return readFile(name + ".log");
}

struct HostCommands : ::testing::Test {
    static void SetUpTestSuite() {
        for (const char* file : {"made.dwg", "made.dxf", "copied.dwg"})
            std::remove(file);
        log = runScript("hostcmds_forms", true);
        transcript = readFile("hostcmds_forms.transcript");
    }
    static std::string log, transcript;
};

std::string HostCommands::log, HostCommands::transcript;

} // namespace

TEST_F(HostCommands, CommandSequencesAreSentAsTheyStand) {
    const std::vector<std::string> expected = {
        "\"_.ucs\" \"_New\" \"_View\"",
        "\"_.ucs\" \"_prev\"",
        "\"_.ucs\" \"_world\"",
        "\"._zoom\" \"_extent\"",
        "\"_.zoom\" \"_prev\"",
        "\"._zoom\" \"_e\"",
        // undo on: open a group, close and reopen it, close and undo it, reset
        "\"._undo\" \"_group\"",
        "\"_.undo\" \"_end\"",
        "\"_.undo\" \"_group\"",
        "\"_.undo\" \"_end\" \"_.undo\" \"1\"",
        "\"_.undo\" \"_c\" \"_n\" \"_.undo\" \"_a\"",
        // undo off: no group; the reset only turns undo on again
        "\"_.undo\" \"_a\"",
    };
    std::vector<std::string> sent = entriesOf(transcript, "command");
    ASSERT_GE(sent.size(), expected.size()) << transcript;
    sent.resize(expected.size());
    EXPECT_EQ(sent, expected) << transcript;
    EXPECT_EQ(shown(log, "ucs other"), "0");
    EXPECT_EQ(shown(log, "undo six"), "0");
    EXPECT_EQ(shown(log, "ucs world"), "1");
    EXPECT_EQ(shown(log, "undo off group"), "1");
}

TEST_F(HostCommands, ANewDrawingCarriesItsProjectRecord) {
    EXPECT_EQ(shown(log, "made"), "1") << log;
    EXPECT_EQ(shown(log, "made again"), "-1");
    EXPECT_EQ(shown(log, "replacing current"), "-2");
    EXPECT_EQ(shown(log, "filedia"), "1"); // restored after the open
    EXPECT_EQ(shown(log, "from template"), "1");
    EXPECT_EQ(shown(log, "converted"), "1");
    // a drawing path gets its extension and must exist: the missing one sends nothing
    EXPECT_EQ(shown(log, "no such drawing"), "0");
    const std::vector<std::string> sent = entriesOf(transcript, "command");
    EXPECT_NE(std::find(sent.begin(), sent.end(),
                        "\"._insert\" \"./made.dwg\" \"0,0,0\" \"1\" \"1\" \"0\""),
              sent.end())
        << transcript;
    EXPECT_EQ(transcript.find("parts/none"), std::string::npos);
    const std::string found =
        "\n" + cadtest::judged("app/tests/check_project_dxf.py", {"made.dxf"}, nullptr);
    EXPECT_EQ(shown(found, "project record"),
              "2:{ 1:OV_VELKO_APP_DB_PROJECTNAME 1:Plant A 2:} "
              "2:{ 1:OV_VELKO_APP_DB_PROJECTID 1:P-17 2:} "
              "2:{ 1:OV_VELKO_APP_DB_FORMAT 70:3 2:} 2:{ 1:OV_VELKO_APP_DB_FORCEMODE 70:3 2:} "
              "2:{ 1:OV_VELKO_APP_DB_NAME 1:MADE 2:}");
    // the drawing is opened as the current one after it was made
    bool opened = false;
    for (const std::string& command : sent)
        opened = opened || command.find("\"_.open\"") != std::string::npos;
    EXPECT_TRUE(opened) << transcript;
}

TEST_F(HostCommands, WindowTextsAndMenuCaptionsReachTheHost) {
    const std::vector<std::string> texts = {"main window | Title A", "drawing window | Caption A",
                                            "main window | Fixed Title",
                                            "drawing window | Caption B"};
    EXPECT_EQ(entriesOf(transcript, "window text"), texts) << transcript;
    EXPECT_EQ(shown(log, "fixed title"), "1");

    const std::vector<std::string> labels = {"&Orvane 3D | OV_PA = &Configration Editor",
                                             "&Orvane 3D | OV_PA = Project &Administrator"};
    EXPECT_EQ(entriesOf(transcript, "menu label"), labels) << transcript;
    EXPECT_EQ(shown(log, "briefcase"), "1");
    EXPECT_EQ(shown(log, "iso group"), "0"); // the isometrics menu is not loaded
    const std::vector<std::string> checks = entriesOf(transcript, "menu check");
    ASSERT_EQ(checks.size(), 2u) << transcript;
    EXPECT_NE(checks[0], checks[1]); // the toggle switched the mark over
    EXPECT_EQ(shown(log, "isometrics"), "nil");
}

TEST(HostCommandsWithoutService, ADrawingWithoutItsRecordIsNotReportedMade) {
    const std::string name = "hostcmds_noservice";
    {
        std::FILE* script = std::fopen((name + ".scr").c_str(), "w");
        ASSERT_NE(script, nullptr);
        std::fputs("(arxload \"ovtestcad.arx\")\n"
                   "(princ (strcat \"\\nmade: \" (itoa (ovt_dwg_create nil \"bare.dwg\" nil "
                   "\"P\" \"1\" 0 1 1)) \"\\n\"))\n",
                   script);
        std::fclose(script);
    }
    std::remove((name + ".log").c_str());
    ASSERT_EQ(runHost({"--log", name + ".log", name + ".scr"}), 0);
    EXPECT_EQ(shown(readFile(name + ".log"), "made"), "0");
}

TEST(ProductEntries, DirectoriesNamesAndHelpFilesComeFromTheMainIni) {
    cadtest::ServerRegistry registry("app_forms.reg");
    std::remove("ov.ini"); // the main ini file the script fills
    const std::string log = runScript("app_forms", false);
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"net dir", "\"c:\\\\orvane\\\\piping\\\\\""},
        {"local dir", "\"d:\\\\local\\\\piping\\\\\""},
        {"net name", "\"c:\\\\orvane\\\\piping\\\\specs.ini\""},
        {"local name", "\"d:\\\\local\\\\piping\\\\specs.ini\""},
        // without PROGRAMDIR the system's network directory; without LOCALDIR the program's
        {"default net dir", "\"c:\\\\orvane\\\\net\\\\\""},
        {"default local dir", "\"c:\\\\orvane\\\\trim\\\\\""},
        {"help file", "\"piping.chm\""},
        {"no help file", "\"\""},
        {"help section", "\"pipes.chm\""},
        {"no help section", ""}, // no value
        // a directory of 503 characters with its backslash fits; the folder of 15 and a name
        // of 500 do not, nor does a product name of 600 characters: no value, nothing cut
        {"too long name", ""},
        {"too long argument", ""},
        {"loaded", "nil"},
        {"usage", "nil"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(log, c.name), c.value) << c.name << "\n" << log;
    EXPECT_EQ(shown(log, "long dir").size(), std::string("\"c:\\\\\\\\\"").size() + 500) << log;
    EXPECT_NE(log.find("Usage: (ov_App_isLoaded <Product Name>)"), std::string::npos) << log;

    // the splash screens and the about box show what the forms gave them, in order; a
    // message without a status splash goes nowhere
    const std::vector<std::string> boxes = {"splash | Piping | 5.1", "status splash | Piping | 5.1",
                                            "status splash | Piping | Message: Loading specs",
                                            "status splash | Piping | Hidden",
                                            "about box | Piping | 5.1\\nSystem information button"};
    std::vector<std::string> shownBoxes;
    for (const char* kind : {"splash", "status splash", "about box"})
        for (const std::string& entry : entriesOf(readFile("app_forms.transcript"), kind))
            shownBoxes.push_back(std::string(kind) + " | " + entry);
    EXPECT_EQ(shownBoxes, boxes);
    for (const char* usage :
         {"Usage: (ov_App_displayHelpAbout <Product Name> <Product Version> <Product "
          "Description> <Show System Info Button> <Left Position of Product Name> <Text File "
          "Path>)",
          "Usage: (ov_App_splash_show <Product Name> <Product Version>)"})
        EXPECT_NE(log.find(usage), std::string::npos) << usage;
}

TEST(ProductSelection, OnlySelectableProductsAreOffered) {
    cadtest::ServerRegistry registry("app_select.reg");
    std::remove("ov.ini"); // the main ini file starts without APPLICATIONS
    // the host finds the dialog file in the current folder, as beside the product
    std::ofstream("ov_start.dcl") << readFile(fromEnv("OV_BIN_DIR") + "/ov_start.dcl");
    const std::string source = fromEnv("OV_TEST_SOURCE_DIR") + "/src/cad/app/tests/";
    std::remove("app_select.log");
    std::remove("app_select.transcript");
    ASSERT_EQ(runHost({"--log", "app_select.log", "--transcript", "app_select.transcript",
                       "--answers", source + "app_select.answers", source + "app_select.scr"}),
              0);
    const std::string log = readFile("app_select.log");
    EXPECT_EQ(shown(log, "no applications"), "") << log;
    EXPECT_EQ(shown(log, "chosen"), "\"DUCTS\"") << log;
    EXPECT_EQ(shown(log, "cancelled"), "") << log;
    const std::string transcript = readFile("app_select.transcript");
    EXPECT_NE(transcript.find("APPLICATIONS was not defined in the"), std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("Help System is not currently active"), std::string::npos)
        << transcript;
    const std::vector<std::string> dialogs = entriesOf(transcript, "dialog");
    ASSERT_FALSE(dialogs.empty());
    const std::string& offered = dialogs.back();
    EXPECT_NE(offered.find("Piping Design"), std::string::npos) << offered;
    EXPECT_NE(offered.find("DUCTS"), std::string::npos) << offered;
    EXPECT_EQ(offered.find("HIDDEN"), std::string::npos) << offered;
}
