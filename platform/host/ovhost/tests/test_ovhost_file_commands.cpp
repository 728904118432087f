/* Tests of the console host's file commands run as a separate program: SAVE keeps the format
 * of the drawing's file whatever its name, SAVEAS asks before it replaces a file, names typed
 * in quotes or without an extension, PLOT's check of its file, and the modules of the command
 * line loaded before the drawing --open names. Saved drawings are judged by ezdxf. */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ovhost_run.h"

namespace {

using ovtest::readFile;
using ovtest::runHost;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/* How many lines ezdxf reads from a DXF file; -1 when it cannot read it as DXF. */
int dxfLines(const std::string& path) {
    int status = -1;
    const std::string out =
        ovtest::outputOf("/usr/bin/python3",
                         {"-c",
                          "import sys, ezdxf\n"
                          "print(len(ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')))",
                          path},
                         &status);
    return status == 0 ? std::stoi(out) : -1;
}

/* A drawing of one line saved as DXF under the name. */
void makeDxf(const std::string& name) {
    writeFile("make.scr", "LINE 0,0 1,1\n\nSAVEAS DXf made.dxf\n");
    std::remove("made.dxf");
    ASSERT_EQ(runHost({"make.scr"}), 0);
    std::filesystem::rename("made.dxf", name);
}

} // namespace

// A DXF drawing whose name says nothing of DXF, opened and saved, stays DXF.
TEST(OvhostFileCommands, SaveWritesTheFormatTheDrawingWasOpenedIn) {
    makeDxf("plan.txt");
    for (const char* command : {"SAVE", "QSAVE"}) {
        writeFile("save.scr", std::string("LINE 0,0 2,2\n\n") + command + "\n");
        ASSERT_EQ(runHost({"--open", "plan.txt", "--log", "save.log", "save.scr"}), 0)
            << readFile("save.log");
    }
    EXPECT_EQ(dxfLines("plan.txt"), 3);
}

// SAVEAS onto a file that exists asks whether to replace it, Yes or No, No by default: from
// the answers file, by default in a batch run, and with FILEDIA 0 on the command line, where
// the script answers. No writes nothing and says so.
TEST(OvhostFileCommands, SaveAsAsksBeforeItReplacesAFile) {
    const struct {
        const char* name;
        const char* answers; // nullptr: no answers file
        const char* script;  // after the line drawn
        bool replaced;
    } cases[] = {
        {"yes", "Yes\n", "SAVEAS DXf kept.dxf\n", true},
        {"no", "No\n", "SAVEAS DXf kept.dxf\n", false},
        {"batch", nullptr, "SAVEAS DXf kept.dxf\n", false},
        {"typed_yes", nullptr, "(setvar \"FILEDIA\" 0)\nSAVEAS DXf kept.dxf\nYes\n", true},
        {"typed_enter", nullptr, "(setvar \"FILEDIA\" 0)\nSAVEAS DXf kept.dxf\n\n", false},
        {"new_drawing_save", "Yes\n", "SAVE kept.dxf\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeDxf("kept.dxf");
        writeFile("replace.scr", std::string("LINE 0,0 3,3\n\nLINE 0,0 4,4\n\n") + c.script);
        std::vector<std::string> arguments = {"--log", "replace.log", "--transcript", "replace.txt",
                                              "replace.scr"};
        if (c.answers) {
            writeFile("replace.answers", c.answers);
            arguments.insert(arguments.begin(), {"--answers", "replace.answers"});
        }
        std::remove("replace.txt");
        EXPECT_EQ(runHost(arguments), c.replaced ? 0 : 1) << readFile("replace.log");
        EXPECT_EQ(dxfLines("kept.dxf"), c.replaced ? 2 : 1);
        const std::string log = readFile("replace.log");
        EXPECT_EQ(log.find("\"kept.dxf\" is not replaced: the drawing is not saved.") !=
                      std::string::npos,
                  !c.replaced)
            << log;
        const std::string question = "kept.dxf already exists.\\nDo you want to replace it?";
        if (std::string(c.script).find("FILEDIA") == std::string::npos)
            EXPECT_NE(readFile("replace.txt").find("message 0x0134 | ovhost | " + question),
                      std::string::npos)
                << readFile("replace.txt");
        else
            EXPECT_NE(log.find("kept.dxf already exists.\nDo you want to replace it? [Yes/No] "
                               "<No>: "),
                      std::string::npos)
                << log;
    }
    // A file that does not exist is written without a question.
    std::remove("fresh.dxf");
    writeFile("fresh.scr", "LINE 0,0 1,0\n\nSAVEAS DXf fresh.dxf\n");
    EXPECT_EQ(runHost({"--transcript", "fresh.txt", "fresh.scr"}), 0);
    EXPECT_EQ(readFile("fresh.txt"), "");
    EXPECT_EQ(dxfLines("fresh.dxf"), 1);
}

// QUIT after changes to a drawing read from a file asks about it by the file's path on this
// system, and so does the reason printed where nobody answered.
TEST(OvhostFileCommands, QuitNamesTheDrawingsFileByItsPath) {
    makeDxf("quit.dxf");
    const std::string path = std::filesystem::absolute("quit.dxf").string();
    writeFile("quit.scr", "LINE 0,0 2,2\n\nQUIT\n");
    writeFile("quit.answers", "No\n");
    std::remove("quit.txt");
    EXPECT_EQ(runHost({"--open", "quit.dxf", "--answers", "quit.answers", "--transcript",
                       "quit.txt", "quit.scr"}),
              0);
    EXPECT_NE(readFile("quit.txt").find("| Save changes to " + path + "?"), std::string::npos)
        << readFile("quit.txt");
    EXPECT_EQ(runHost({"--open", "quit.dxf", "--log", "quit.log", "quit.scr"}), 1);
    EXPECT_NE(readFile("quit.log")
                  .find("Nobody answered whether to save the changes to \"" + path + "\""),
              std::string::npos)
        << readFile("quit.log");
}

// A file name typed in double quotes at SAVEAS, OPEN and PLOT is the name inside them; PLOT
// refuses a file it cannot write before it asks for the view.
TEST(OvhostFileCommands, NamesInQuotesAndPlotFilesThatCannotBeWritten) {
    namespace fs = std::filesystem;
    fs::remove_all("My Saves");
    fs::create_directory("My Saves");
    writeFile("quoted.scr", "LINE 0,0 5,0\n\nSAVEAS DXf \"My Saves/Pump Room\"\n"
                            "OPEN \"My Saves/Pump Room.dxf\"\n"
                            "PLOT \"My Saves/Pump Room.png\"\n\n\n"
                            "PLOT\nNo Folder/x.png\n(princ \"next line\")\n");
    EXPECT_EQ(runHost({"--log", "quoted.log", "quoted.scr"}), 1) // the second PLOT failed
        << readFile("quoted.log");
    const std::string log = readFile("quoted.log");
    EXPECT_EQ(dxfLines("My Saves/Pump Room.dxf"), 1) << log;
    EXPECT_EQ(readFile("My Saves/Pump Room.png").substr(0, 4), "\x89PNG") << log;
    EXPECT_NE(log.find("Cannot plot to \"No Folder/x.png\": cannot be written (No such file or "
                       "directory).\nnext line"),
              std::string::npos)
        << log;
    for (const auto& entry : fs::directory_iterator("My Saves"))
        EXPECT_EQ(entry.path().filename().string().find('"'), std::string::npos) << entry.path();
}

// Every prompt for a file name takes it in double quotes, blanks and all: SCRIPT's, XREF
// Attach's, INSERT's (whose name otherwise ends at a blank) and LINETYPE Load's; a name in
// quotes ends at its closing one.
TEST(OvhostFileCommands, EveryFilePromptTakesANameInQuotes) {
    namespace fs = std::filesystem;
    fs::remove_all("sub dir");
    fs::create_directory("sub dir");
    writeFile("sub dir/inner one.scr", "(princ \"inner ran\")\n");
    writeFile("sub dir/my lines.lin", "*DOTTY,Dots\nA,0,-.25\n");
    writeFile("part.scr", "LINE 0,0 1,1\n\nSAVEAS Dwg \"sub dir/part one\"\n");
    ASSERT_EQ(runHost({"part.scr"}), 0);
    const struct {
        const char* script;
        const char* shown; // what the log shows when the file was found and used
    } cases[] = {
        {"SCRIPT \"sub dir/inner one.scr\"\n", "inner ran"},
        {"XREF Attach \"sub dir/part one.dwg\"\n0,0\n\n\n\n"
         "(princ (strcat \"[\" (cdr (assoc 1 (tblsearch \"BLOCK\" \"part one\"))) \"]\"))\n",
         "part one.dwg]"},
        // A quoted name ends at its closing quote: the answers after it on its line go to
        // the prompts that follow.
        {"XREF Attach \"sub dir/part one.dwg\" 0,0 1 1 0\n"
         "(princ (strcat \"[\" (cdr (assoc 1 (tblsearch \"BLOCK\" \"part one\"))) \"]\"))\n",
         "part one.dwg]"},
        {"INSERT \"sub dir/part one.dwg\" 5,5 2 0\n"
         "(princ (strcat \"[\" (cdr (assoc 2 (entget (entlast)))) \"]\"))\n",
         "[part one]"},
        {"-LINETYPE Load DOTTY \"sub dir/my lines.lin\"\n\n", "Linetype \"DOTTY\" loaded."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runHost(ovtest::quitting({"--log", "file_prompt.log"}, "file_prompt", c.script)),
                  0)
            << c.script;
        const std::string log = readFile("file_prompt.log");
        EXPECT_NE(log.find(c.shown), std::string::npos) << c.script << log;
    }
}

// A name without an extension at a file prompt stands for the file with the prompt's own
// extension: XREF Attach's ".dwg" as OPEN's, INSERT's, SCRIPT's ".scr" and LINETYPE Load's
// ".lin". A drawing XREF Attach does not find is told once and nothing is attached.
TEST(OvhostFileCommands, ANameWithoutExtensionFindsTheCommandsFile) {
    namespace fs = std::filesystem;
    fs::remove_all("noext");
    fs::create_directory("noext");
    writeFile("noext/inner.scr", "(princ \"inner ran\")\n");
    writeFile("noext/dots.lin", "*DOTTY,Dots\nA,0,-.25\n");
    writeFile("noext_part.scr", "LINE 0,0 1,1\n\nSAVEAS Dwg noext/b\n");
    ASSERT_EQ(runHost({"noext_part.scr"}), 0);
    const struct {
        const char* script;
        int status;                     // the run's exit status
        std::vector<std::string> shown; // each in the log
    } cases[] = {
        {"XREF Attach noext/b\n0,0\n\n\n\nXREF Attach noext/b.dwg\n5,5\n\n\n\nXREF ?\n*\n",
         0,
         {"\"b\" loaded.", "b                       Attach    Loaded        noext/b.dwg\n"
                           "Total Xref(s): 1\n"}},
        {"XREF Attach noext/nosuch\nXREF Attach gone=noext/b.dxf\nXREF ?\n*\n",
         1,
         {"** Xref \"nosuch\" not attached: file \"noext/nosuch.dwg\" not found.\n",
          "** Xref \"gone\" not attached: file \"noext/b.dxf\" not found.\n",
          "Total Xref(s): 0\n"}},
        {"OPEN noext/b\n(princ (getvar \"DWGNAME\"))\n", 0, {"b.dwg"}},
        {"INSERT noext/b 5,5 2 0\n(princ (strcat \"[\" (cdr (assoc 2 (entget (entlast)))) "
         "\"]\"))\n",
         0,
         {"[b]"}},
        {"SCRIPT noext/inner\n", 0, {"inner ran"}},
        {"-LINETYPE Load DOTTY noext/dots\n\n", 0, {"Linetype \"DOTTY\" loaded."}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runHost(ovtest::quitting({"--log", "noext.log"}, "noext", c.script)), c.status)
            << c.script;
        const std::string log = readFile("noext.log");
        for (const std::string& shown : c.shown)
            EXPECT_NE(log.find(shown), std::string::npos) << c.script << shown << log;
        // Each drawing not found is told once, and no reference of it is made.
        EXPECT_EQ(ovtest::countOf(log, "not attached"), c.status == 0 ? 0u : 2u) << log;
        EXPECT_EQ(log.find("could not be loaded"), std::string::npos) << c.script << log;
    }
}

// The modules named on the command line load before the drawing --open names: its objects of
// a module's class are read as that class, not as proxies, and a DXF save keeps the class.
TEST(OvhostFileCommands, ModulesLoadBeforeTheDrawingOpens) {
    writeFile("post.scr",
              "(entmake '((0 . \"OVTESTPOST\") (100 . \"AcDbEntity\") (8 . \"0\") "
              "(100 . \"OvTestPost\") (10 1.0 2.0 0.0) (40 . 3.0) (70 . 4) (1 . \"post\")))\n"
              "SAVEAS DXf post.dxf\n");
    std::remove("post.dxf");
    ASSERT_EQ(runHost({"--load", "ovtestdb.dbx", "--log", "post.log", "post.scr"}), 0)
        << readFile("post.log");
    writeFile("reopen.scr", "(princ (cdr (assoc 0 (entget (entlast)))))\nSAVE\n");
    ASSERT_EQ(runHost({"--open", "post.dxf", "--load", "ovtestdb.dbx", "--log", "reopen.log",
                       "reopen.scr"}),
              0)
        << readFile("reopen.log");
    const std::string log = readFile("reopen.log");
    EXPECT_EQ(log.find("Proxy information"), std::string::npos) << log;
    EXPECT_NE(log.find("OVTESTPOST"), std::string::npos) << log;
    int status = -1;
    const std::string classes =
        ovtest::outputOf("/usr/bin/python3",
                         {"-c",
                          "import sys, ezdxf\n"
                          "doc = ezdxf.readfile(sys.argv[1])\n"
                          "print(sorted(c.dxf.name for c in doc.classes.classes.values()))\n"
                          "print(len(doc.modelspace().query('OVTESTPOST')))",
                          "post.dxf"},
                         &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(classes.find("'OVTESTPOST'"), std::string::npos) << classes;
    EXPECT_NE(classes.find("]\n1\n"), std::string::npos) << classes;
}
