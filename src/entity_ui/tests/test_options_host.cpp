/* The module's tab of the Options dialog in the console host, worked by the scripted user of
 * an answers file: OK and Apply change the settings, Cancel changes none. The settings are
 * read back from the drawing's saved preferences (ezdxf reads them) and from the tab as the
 * next opening shows it (show properties as the Properties palette stored it in the
 * registry). */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host_script.h"
#include "server_registry.h"

namespace {

using cadtest::readFile;
using cadtest::runHost;

const char kRegistryFile[] = "options.reg";

/* Opens the module's tab and closes the dialog with Cancel: the transcript shows the tab as
 * it opened. */
const char kLookAtTheTab[] = "page \"Orvane KDX\"\nCancel\n";

/* The display preferences ezdxf reads from the saved drawing. */
std::string preferences(const std::string& dxfFile) {
    return cadtest::scriptOutput("src/entity_ui/tests/check_prefs.py", {dxfFile}, nullptr,
                                 ovtest::Streams::findings);
}

/* The states of the module's tab as each opening of the dialog first showed it, in order: of
 * the dialog question that follows each switch to the tab, the lines of its check boxes, radio
 * buttons and trackbars. */
std::vector<std::string> tabsShown(const std::string& transcript) {
    const std::string question = "dialog | Options | ";
    const std::string switched = "| page \"Orvane KDX\" (scripted)\n";
    std::vector<std::string> shown;
    for (size_t at = transcript.find(switched); at != std::string::npos;
         at = transcript.find(switched, at + 1)) {
        const size_t begin = at + switched.size() + question.size();
        const std::string text = transcript.substr(begin, transcript.find(" | ", begin) - begin);
        std::string states;
        for (size_t line = 0; line < text.size();) {
            size_t next = text.find("\\n", line);
            next = next == std::string::npos ? text.size() : next;
            const std::string item = text.substr(line, next - line);
            for (const char* state : {"[x]", "[ ]", "(o)", "trackbar"})
                if (item.find(state) != std::string::npos)
                    states += item + "\n";
            line = next + 2;
        }
        shown.push_back(states);
    }
    return shown;
}

const char kLoad[] = "(arxload \"ov_custdb.dbx\")\n(arxload \"Ov_CADProperties.arx\")\n";

class OptionsTabInHost : public ::testing::Test {
protected:
    void SetUp() override {
        std::remove(kRegistryFile);
        setenv("OV_REGISTRY_FILE", kRegistryFile, 1);
    }
    /* Runs the host on the script with the answers; the log. */
    std::string run(const std::string& script, const std::string& answers, int* status) {
        *status = writeAndRun(script, answers);
        return readFile("options.log");
    }

private:
    int writeAndRun(const std::string& script, const std::string& answers) {
        std::ofstream("options.scr") << script;
        std::ofstream("options.answers") << answers;
        std::remove("options.log");
        std::remove("options.tr");
        return runHost({"--answers", "options.answers", "--transcript", "options.tr", "--log",
                        "options.log", "options.scr"});
    }
};

} // namespace

TEST_F(OptionsTabInHost, OkAndApplyChangeTheSettingsAndCancelNone) {
    const std::string script = std::string(kLoad) +
                               "OPTIONS\nOPTIONS\nSAVEAS DXf options_ok.dxf\nOPTIONS\n"
                               "OPTIONS\nSAVEAS DXf options_cancel.dxf\nOPTIONS\n"
                               "OPTIONS\nSAVEAS DXf options_apply.dxf\n";
    const std::string answers =
        std::string(kLookAtTheTab) +
        // Every setting changed from what the modules start with, then OK.
        "page \"Orvane KDX\"\ncheck 2116\nslide 2117 29\nslide 2170 80\ncheck 2165\n"
        "check 2166\nclick Wireframe\nclick Extended\nclick Quadrants\n"
        "check \"Prompt For Style\"\nclick Straight\ncheck \"Show Properties\"\nclick Color\n3\n"
        "click Linetype\nContinuous\nOK\n" +
        kLookAtTheTab +
        // Every setting changed again, the linetype and colour too, then Cancel.
        "page \"Orvane KDX\"\nslide 2117 90\nuncheck 2116\nslide 2170 10\nclick Mesh\n"
        "click Modified\nclick Baseball\nuncheck 2153\nuncheck \"Prompt For Style\"\n"
        "click Invisible\nuncheck \"Show Properties\"\nclick Color\n5\nclick Linetype\n"
        "ByBlock\nCancel\n" +
        kLookAtTheTab +
        // Apply takes effect although the dialog is cancelled afterwards.
        "page \"Orvane KDX\"\nclick Mesh\nclick Apply\nCancel\n";
    int status = -1;
    const std::string log = run(script, answers, &status);
    ASSERT_EQ(status, 0) << log;

    const std::string applied = "DRAWMODE=130 CENTERLINETYPE=Continuous CENTERLINECOLOR=3 "
                                "TORUSCENTERLINEMODE=2 MAINTENANCEFLAGS=0 CLIPPEDGRAPHICSTYPE=1 "
                                "SPHERERELATIVESIZEPERCENT=5 BREAKSTYLE=1 PROMPTFORBREAKSTYLE=1\n";
    EXPECT_EQ(preferences("options_ok.dxf"), applied);
    EXPECT_EQ(preferences("options_cancel.dxf"), applied);
    EXPECT_EQ(preferences("options_apply.dxf"),
              "DRAWMODE=144 CENTERLINETYPE=Continuous CENTERLINECOLOR=3 "
              "TORUSCENTERLINEMODE=2 MAINTENANCEFLAGS=0 CLIPPEDGRAPHICSTYPE=1 "
              "SPHERERELATIVESIZEPERCENT=5 BREAKSTYLE=1 PROMPTFORBREAKSTYLE=1\n");

    const std::vector<std::string> shown = tabsShown(readFile("options.tr"));
    ASSERT_EQ(shown.size(), 6u);
    // What the modules start with: highlight mode off disables its controls but not the
    // transparency.
    EXPECT_EQ(shown[0], "2116 [ ] Enabled\n2117 trackbar 25 of 0..100 (disabled)\n"
                        "2170 trackbar 50 of 0..100\n"
                        "2165 [ ] Do not Display Non-Selected (disabled)\n"
                        "2166 [ ] Auto Zoom after Selection (disabled)\n2137 (o) Wireframe\n"
                        "2153 [x] Enabled\n2151 (o) Baseball\n2156 [ ] Prompt For Style\n"
                        "2157 (o) Curved\n2141 (o) True\n2168 [ ] Show Properties\n");
    // The settings the drawing does not keep, as the tab reads them back after OK (the
    // luminosity 0.29 shows as 29 again; the palette stored its switch on) and after Cancel
    // (which did not switch the palette off).
    const std::string afterOk =
        "2116 [x] Enabled\n2117 trackbar 29 of 0..100\n2170 trackbar 80 of 0..100\n"
        "2165 [x] Do not Display Non-Selected\n2166 [x] Auto Zoom after Selection\n"
        "2137 (o) Wireframe\n2153 [x] Enabled\n2152 (o) Quadrants\n2156 [x] Prompt For Style\n"
        "2158 (o) Straight\n2142 (o) Extended\n2168 [x] Show Properties\n";
    EXPECT_EQ(shown[2], afterOk);
    EXPECT_EQ(shown[4], afterOk);
}

TEST_F(OptionsTabInHost, HelpOfTheDialogShowsTheTabsTopic) {
    namespace fs = std::filesystem;
    // The main ini file names the common help file; the help library finds the system's HTML
    // support along PATH.
    cadtest::ServerRegistry registry(kRegistryFile);
    fs::create_directories("optionscfg/sys");
    std::ofstream("optionscfg/ov.ini") << "[HELP]\nCOMMON-HELP=C:\\Plant\\Common.chm\n";
    std::ofstream("optionscfg/sys/MSHTML.DLL");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("OV_CFG_DIR", (fs::current_path() / "optionscfg").c_str(), 1);
    setenv("PATH", ((fs::current_path() / "optionscfg/sys").string() + ":" + path).c_str(), 1);
    int status = -1;
    const std::string log =
        run(std::string(kLoad) + "OPTIONS\n", "page \"Orvane KDX\"\nclick Help\nCancel\n", &status);
    setenv("PATH", path.c_str(), 1);
    unsetenv("OV_CFG_DIR");
    ASSERT_EQ(status, 0) << log;
    const std::string transcript = readFile("options.tr");
    EXPECT_NE(transcript.find("help | c:\\plant\\common.chm | context 7001 COMMON-HELP"),
              std::string::npos)
        << transcript;
}
