/* Drawing names as the host gives them, run through the console host with the CAD service: a
 * drawing saved by a relative name knows its whole folder, is found by its full name, and the
 * file of the drawing being edited is never deleted, however its name is spelt. */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host_script.h"

namespace {

namespace fs = std::filesystem;
using cadtest::readFile;
using cadtest::runHost;
using cadtest::shown;

/* The Windows name the platform gives a native folder when no drive is mapped: drive C at
 * the root, '\' between the folders, and a trailing '\'. */
std::string windowsFolder(const fs::path& native) {
    std::string name = "C:" + native.string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name + "\\";
}

const char* const kDrawingNamesScript = R"((arxload "ovtestcad.arx")
(defun show (name value) (princ (strcat "\n" name ": ")) (princ value) (princ "\n") (princ))
(defun full () (strcat (getvar "DWGPREFIX") (getvar "DWGNAME")))
(defun editing (name) (ov_CADDwgId_isEqual (ov_CADDwgId_create name) (ov_CADDwgId_create "")))
(show "new prefix" (getvar "DWGPREFIX"))
(show "new found" (editing (full)))
LINE 0,0 1,1

SAVEAS DXf names_dir/lookup.dxf
(show "prefix" (getvar "DWGPREFIX"))
(show "name" (getvar "DWGNAME"))
(show "found" (editing (full)))
(show "id name" (ov_CADDwgId_getName (ov_CADDwgId_create (full))))
(setq group (ov_Group_createFromSelSet "PIPE" "OV_NAMES" "" (entlast)))
(show "group drawing" (ov_Group_getDrawingName group))
(show "delete relative" (ovt_dwg_delete "names_dir/lookup.dxf"))
(show "delete case" (ovt_dwg_delete "NAMES_DIR\\Lookup.DXF"))
(show "delete dot" (ovt_dwg_delete "./names_dir/./lookup.dxf"))
(show "delete dot dot" (ovt_dwg_delete "names_dir/../names_dir/lookup.dxf"))
(show "delete full" (ovt_dwg_delete (full)))
(show "delete other" (ovt_dwg_delete "names_dir/other.dxf"))
)";

} // namespace

TEST(DrawingNames, SavedByARelativeNameTheDrawingIsKnownByItsFullName) {
    const fs::path folder = fs::current_path() / "names_dir";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "other.dxf") << "not the drawing\n";
    /* Names too long to resolve are refused, not read through. */
    std::ostringstream script;
    script << kDrawingNamesScript << "(show \"delete long\" (ovt_dwg_delete \""
           << std::string(512, 'a') << "\"))\n(show \"delete longer\" (ovt_dwg_delete \""
           << std::string(100000, 'b') << "\"))\n";
    std::remove("drawing_names.log");
    ASSERT_EQ(runHost(ovtest::quitting({"--load", "ov_cadsvc.arx", "--log", "drawing_names.log"},
                                       "drawing_names", script.str())),
              0)
        << readFile("drawing_names.log");
    const std::string log = readFile("drawing_names.log");

    // A new drawing lies in the working folder and is found there by its full name.
    EXPECT_EQ(shown(log, "new prefix"), windowsFolder(fs::current_path())) << log;
    EXPECT_EQ(shown(log, "new found"), "T") << log;

    // Saved by a relative name: the whole folder, the bare name, found by the two together.
    const std::string prefix = windowsFolder(folder);
    EXPECT_EQ(shown(log, "prefix"), prefix) << log;
    EXPECT_EQ(shown(log, "name"), "lookup.dxf") << log;
    EXPECT_EQ(shown(log, "found"), "T") << log;
    EXPECT_EQ(shown(log, "id name"), prefix + "lookup.dxf") << log;
    EXPECT_EQ(shown(log, "group drawing"), prefix + "lookup.dxf") << log;

    // The open drawing's file is refused in every spelling and stays; another file goes.
    for (const char* spelling :
         {"delete relative", "delete case", "delete dot", "delete dot dot", "delete full"})
        EXPECT_EQ(shown(log, spelling), "-2") << spelling << "\n" << log;
    EXPECT_TRUE(fs::exists(folder / "lookup.dxf"));
    EXPECT_EQ(shown(log, "delete other"), "1") << log;
    EXPECT_EQ(shown(log, "delete long"), "-2");
    EXPECT_EQ(shown(log, "delete longer"), "-2");
    EXPECT_FALSE(fs::exists(folder / "other.dxf"));
}
