/* Modules as an administrator meets them in the console host: module files cut short and a
 * copy of each module that registers classes under another name are refused with a message while
 * the session goes on, the drawings saved after are whole (judged by ezdxf, the binary one
 * reopened), and loading the entity module changes no drawing. */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "custui_host_util.h"

namespace {

using custuitest::runScript;

const char kEntityModule[] = "ov_custdb.dbx";

/* A round pipe, drawn before the other modules come and go. */
const char kPipe[] =
    "(entmake (list '(0 . \"OV_CYLINDER\") '(100 . \"AcDbEntity\") '(8 . \"0\")"
    " '(100 . \"Ov_Cylinder\") '(280 . 0) '(10 0.0 0.0 0.0) '(11 10.0 0.0 0.0) '(40 . 0.5)"
    " '(170 . 2) '(171 . 16) '(172 . 0) '(173 . 0)))\n";

/* Prints the drawing's entity types and its custom class names, both sorted. */
const char kJudge[] = "import sys, ezdxf\n"
                      "d = ezdxf.readfile(sys.argv[1])\n"
                      "print(sorted(e.dxftype() for e in d.modelspace()),"
                      " sorted(c.dxf.name for c in d.classes))\n";
const char kWhole[] = "['OV_CYLINDER'] ['OV_CYLINDER', 'OV_VIEWPORTTABLEREACTOR', "
                      "'OV_VPTABLERECORD']\n";

std::string judged(const std::string& dxf) {
    return ovtest::outputOf("/usr/bin/python3", {"-c", kJudge, dxf}, nullptr,
                            ovtest::Streams::findings);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(ModulesInHost, CutAndCopiedModulesAreRefusedAndTheSessionGoesOn) {
    const std::string image = fileBytes(ovtest::fromEnv("OV_BIN_DIR") + "/" + kEntityModule);
    ASSERT_GT(image.size(), 100000u);
    const std::string here = std::filesystem::current_path().string() + "/";
    std::string script = kPipe;
    // Cut inside its headers, across its code and just before its end: each is refused.
    for (size_t cut : {size_t(4096), size_t(50000), image.size() / 2, image.size() - 1}) {
        const std::string file = "cut" + std::to_string(cut) + ".arx";
        std::ofstream(file, std::ios::binary) << image.substr(0, cut);
        script += "(arxload \"" + here + file + "\" \"refused\")\n";
    }
    // A whole copy under another name of each module that registers classes (the entity
    // module, its user interface, the stretch filter), loaded after the edit, registers them
    // again: refused too, and its going leaves the first module's classes and commands whole.
    const std::string bin = ovtest::fromEnv("OV_BIN_DIR") + "/";
    const std::string stretch =
        std::filesystem::exists(bin + "ov_stretch.arx") ? "ov_stretch" : "ov_stretch_2009";
    const struct {
        std::string module, copy, heldClass;
    } copies[] = {{kEntityModule, "ov_custdb_copy.dbx", "Ov_Box"},
                  {"ov_custui.arx", "ov_custui_copy.arx", "OV_ViewPortTableReactor"},
                  {stretch + ".arx", stretch + "_copy.arx", "CFilterDocumentReactor"}};
    for (const auto& copy : copies) {
        std::ofstream(copy.copy, std::ios::binary) << fileBytes(bin + copy.module);
        script += "(arxload \"" + here + copy.copy + "\" \"refused\")\n";
    }
    script += "(foreach m (arx) (princ (strcat \"\\n#module \" m)))\n"
              "HIDEALL\nSAVEAS DXf copies.dxf\nSAVEAS Dwg copies.dwg\n";
    int status = -1;
    std::string log = runScript("copies", script, &status, {"--load", kEntityModule});
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(custuitest::occurrences(log, "the file is cut short"), 4u) << log;
    for (const auto& copy : copies) {
        EXPECT_NE(log.find(copy.copy + ": class " + copy.heldClass +
                           " is registered by another module.\n"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("#module " + copy.module), std::string::npos) << log;
        EXPECT_EQ(log.find("#module " + copy.copy), std::string::npos) << log;
    }
    EXPECT_EQ(custuitest::occurrences(log, "\"refused\""), 7u) << log;
    EXPECT_EQ(log.find("Unknown command"), std::string::npos) << log;
    EXPECT_EQ(judged("copies.dxf"), kWhole);

    std::remove("reopened.dxf");
    log = runScript("reopened", "SAVEAS DXf reopened.dxf\n", &status,
                    {"--load", kEntityModule, "--open", "copies.dwg"});
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(judged("reopened.dxf"), kWhole);
}

TEST(ModulesInHost, LoadingTheEntityModuleChangesNoDrawing) {
    // Its user interface attaches its reactors to the drawing as it loads: no change of the
    // user's and no step to undo, so an unchanged drawing stays unchanged; a changed one stays
    // changed.
    const char kDbmod[] = "(princ (strcat \"\\n#dbmod \" (itoa (getvar \"DBMOD\"))))\n";
    const struct {
        std::string script;
        const char* shown;
        size_t changed; // drawings QUIT asks about at the end
    } cases[] = {
        {std::string("(arxload \"ov_custdb.dbx\")\n") + kDbmod + "U\n" + kDbmod,
         "#dbmod 0\"\nEverything has been undone\n\n#dbmod 0", 0},
        {std::string("LINE\n0,0\n5,5\n\n(arxload \"ov_custdb.dbx\")\n") + kDbmod, "#dbmod 1", 1},
    };
    for (const auto& c : cases) {
        int status = -1;
        const std::string log = runScript("loadmod", c.script, &status, {}, c.changed);
        ASSERT_EQ(status, 0) << log;
        EXPECT_NE(log.find(c.shown), std::string::npos) << log;
    }
}
