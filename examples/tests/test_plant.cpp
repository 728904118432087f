/* Tests of the plant example, run as the main job runs it: the console host starts the
 * product, draws and groups a small plant, files its data from the component table, moves a
 * group, shows the Properties palette, saves, reopens and plots it per draw mode; outside
 * readers (ezdxf, dbfread) judge the DXF file against the table. The plant copied whole
 * gives groups of copies; the plant copied into blocks gives none. */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ovhost_run.h"

namespace {

using ovtest::fromEnv;
using ovtest::readFile;
using ovtest::run;

const std::uint32_t kWhite = 0xFFFFFF; // the colour bits of a cairo RGB24 or ARGB32 pixel
const int kBytesPerPixel = 4;

/* The colour bits of a plot's pixels row by row (empty when it is no readable PNG), and its
 * width. */
std::vector<std::uint32_t> plotPixels(const std::string& path, int& width) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    std::vector<std::uint32_t> pixels;
    width = 0;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint32_t pixel;
                std::memcpy(&pixel, data + static_cast<size_t>(y) * stride + kBytesPerPixel * x,
                            sizeof pixel);
                pixels.push_back(pixel & kWhite);
            }
    }
    cairo_surface_destroy(surface);
    return pixels;
}

/* How many pixels of a plot are drawn on (not white); -1 when it is no readable PNG. */
long inkedPixels(const std::string& path) {
    int width = 0;
    const std::vector<std::uint32_t> pixels = plotPixels(path, width);
    if (pixels.empty())
        return -1;
    return static_cast<long>(std::count_if(pixels.begin(), pixels.end(),
                                           [](std::uint32_t pixel) { return pixel != kWhite; }));
}

/* How many pieces the pixels the test picks make in a plot (touching pixels, diagonals
 * included, are one piece): a dashed line falls into many, a continuous one is one. */
long piecesOf(const std::string& path, const std::function<bool(std::uint32_t)>& picked) {
    int width = 0;
    const std::vector<std::uint32_t> pixels = plotPixels(path, width);
    std::vector<bool> seen(pixels.size(), false);
    long pieces = 0;
    for (size_t start = 0; start < pixels.size(); ++start) {
        if (seen[start] || !picked(pixels[start]))
            continue;
        ++pieces;
        std::vector<size_t> open = {start};
        seen[start] = true;
        while (!open.empty()) {
            const long at = static_cast<long>(open.back());
            open.pop_back();
            const long x = at % width, y = at / width;
            for (long dy = -1; dy <= 1; ++dy)
                for (long dx = -1; dx <= 1; ++dx) {
                    const long nx = x + dx, next = (y + dy) * width + nx;
                    if (nx < 0 || nx >= width || next < 0 ||
                        next >= static_cast<long>(pixels.size()) || seen[next] ||
                        !picked(pixels[next]))
                        continue;
                    seen[next] = true;
                    open.push_back(static_cast<size_t>(next));
                }
        }
    }
    return pieces;
}

/* A pixel of the centre-line colour the example gives the solid plot, palette colour 1
 * (red), over white or the cyan pipes: red above green, green and blue alike. */
const int kRedAbove = 64;
bool isCentreLineRed(std::uint32_t pixel) {
    const int red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
    return red > green + kRedAbove && std::abs(green - blue) <= 2;
}

const char kClosingMessage[] =
    "drew, grouped, filled, stretched, saved, reopened and plotted the plant";

/* The plant example's folder. */
std::string plantFolder() {
    return fromEnv("OV_TEST_SOURCE_DIR") + "/examples/plant";
}

/* Installs the product of a bin folder as the main job installs it (scripts/install: the user
 * interface's module path and the configuration server, with a configuration folder of the
 * test's own, registered in a registry of the test's own) beside the component table; false
 * when the installation failed. The registry stays in use until the test unsets
 * OV_REGISTRY_FILE. */
bool installPlant(const std::string& bin) {
    std::filesystem::copy_file(plantFolder() + "/components.dbf", "components.dbf",
                               std::filesystem::copy_options::overwrite_existing);
    std::remove("plant_registry.txt");
    setenv("OV_REGISTRY_FILE",
           (std::filesystem::current_path() / "plant_registry.txt").string().c_str(), 1);
    return run("/bin/bash",
               {fromEnv("OV_TEST_SOURCE_DIR") + "/scripts/install", bin, "plant_cfg"}) == 0;
}

/* Installs the product of a bin folder and runs the plant example with the console host of
 * that folder; the host's exit status (-1 when the installation failed). */
int runPlant(const std::string& bin, const std::string& logName) {
    for (const char* file : {"plant.dwg", "plant.dxf", "plant_single_line.png",
                             "plant_double_line.png", "plant_solid.png"})
        std::remove(file);
    const int status = installPlant(bin)
                           ? run(bin + "/ovhost", {"--log", logName, plantFolder() + "/plant.scr"})
                           : -1;
    unsetenv("OV_REGISTRY_FILE");
    return status;
}

/* Whether a file is a program or shared object (begins with the ELF magic number). */
bool isElfFile(const std::string& path) {
    const char kMagic[] = {0x7f, 'E', 'L', 'F'};
    char head[sizeof kMagic] = {};
    std::ifstream(path, std::ios::binary).read(head, sizeof head);
    return std::equal(head, head + sizeof head, kMagic);
}

} // namespace

TEST(PlantExample, DrawsGroupsFillsMovesSavesReopensAndPlotsThePlant) {
    const std::string plant = plantFolder();
    ASSERT_EQ(runPlant(fromEnv("OV_BIN_DIR"), "plant.log"), 0) << readFile("plant.log");
    const std::string log = readFile("plant.log");
    // The log reads as a user would want it: every module loads, every file is read, and the
    // closing message comes once.
    const std::string closing = kClosingMessage;
    const size_t closed = log.find(closing);
    EXPECT_NE(closed, std::string::npos) << log;
    EXPECT_EQ(log.find(closing, closed + 1), std::string::npos) << log;
    // The example loads the palette before the user interface, which then says on no release
    // that it failed to load.
    for (const char* complaint :
         {"failed to load", "Unable to load", "Cannot read", "Unknown command"})
        EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << "\n" << log;
    // The palette shows the run's data for members selected without their master.
    EXPECT_NE(log.find("Properties of 3 objects (Ov_Cylinder, Ov_Cone):\n[Orvane Properties]\n"
                       "  [OV_SPEC]\n    TAG = P-101 (read-only)\n"),
              std::string::npos)
        << log;
    // Single line draws the centre lines, double line the outlines, solid the shaded faces.
    const long single = inkedPixels("plant_single_line.png");
    const long doubleLine = inkedPixels("plant_double_line.png");
    const long solid = inkedPixels("plant_solid.png");
    EXPECT_GT(single, 0);
    EXPECT_LT(single, doubleLine);
    EXPECT_LT(doubleLine, solid);
    // The centre lines are dashed: the single-line plot's lines, and the red centre lines over
    // the solid plot's bodies, fall into many pieces (continuous, they would make a few).
    const long kDashedPieces = 40;
    EXPECT_GT(
        piecesOf("plant_single_line.png", [](std::uint32_t pixel) { return pixel != kWhite; }),
        kDashedPieces);
    EXPECT_GT(piecesOf("plant_solid.png", isCentreLineRed), kDashedPieces);
    EXPECT_EQ(run("/usr/bin/python3",
                  {plant + "/check_plant_dxf.py", "plant.dxf", plant + "/components.dbf"}),
              0)
        << "check_plant_dxf.py found differences (printed above)";
}

/* Someone without the product opens the plant: its entities are proxies, drawn from the proxy
 * graphics the plant saved (the plot is not empty), and saved again as DXF, and through the
 * drawing file, they keep those graphics byte for byte. */
TEST(PlantExample, WithoutTheProductThePlantIsDrawnFromItsProxyGraphics) {
    ASSERT_EQ(runPlant(fromEnv("OV_BIN_DIR"), "plant.log"), 0) << readFile("plant.log");
    for (const char* file : {"plant_proxy.png", "plant_proxy.dxf", "plant_proxy.dwg",
                             "plant_proxy_again.dxf", "no_product.txt"})
        std::remove(file);
    // A registry of its own, empty: no product is installed.
    setenv("OV_REGISTRY_FILE",
           (std::filesystem::current_path() / "no_product.txt").string().c_str(), 1);
    std::ofstream("plant_proxy.scr")
        << "OPEN plant.dwg\nPLOT plant_proxy.png\n\nWireframe\nSAVEAS DXf plant_proxy.dxf\n"
           "SAVEAS Dwg plant_proxy.dwg\nOPEN plant_proxy.dwg\nSAVEAS DXf plant_proxy_again.dxf\n";
    const int status =
        run(fromEnv("OV_BIN_DIR") + "/ovhost", {"--log", "plant_proxy.log", "plant_proxy.scr"});
    unsetenv("OV_REGISTRY_FILE");
    const std::string log = readFile("plant_proxy.log");
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("proxies; 15 of them are drawn from their proxy graphics."),
              std::string::npos)
        << log;
    EXPECT_GT(inkedPixels("plant_proxy.png"), 0);
    const std::string check =
        fromEnv("OV_TEST_SOURCE_DIR") + "/src/entity_ui/tests/check_proxy_graphics.py";
    for (const char* saved : {"plant_proxy.dxf", "plant_proxy_again.dxf"})
        EXPECT_EQ(run("/usr/bin/python3", {check, "same", "plant.dxf", saved}), 0)
            << saved << ": check_proxy_graphics.py found differences (printed above)";
}

// The bin folder is the installation: a copy of it elsewhere runs the plant example on its own
// libraries and modules. No run path of a program or module names the build tree, and every
// library the copy's host loads (the dynamic loader's own record of them) comes from the
// copy, never from the build's bin folder.
TEST(PlantExample, ACopyOfTheBinFolderRunsItOnItsOwn) {
    namespace fs = std::filesystem;
    const fs::path built = fs::canonical(fromEnv("OV_BIN_DIR"));
    const fs::path copy = fs::canonical(fs::current_path()) / "installed";
    fs::remove_all(copy);
    fs::copy(built, copy, fs::copy_options::recursive);
    int programs = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(copy)) {
        if (!entry.is_regular_file() || !isElfFile(entry.path().string()))
            continue;
        ++programs;
        const std::string dynamic = ovtest::outputOf("readelf", {"-d", entry.path().string()});
        std::istringstream lines(dynamic);
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find("path: [");
            if (at == std::string::npos)
                continue;
            // Each folder of the run path is one relative to the file's own.
            std::istringstream folders(line.substr(at + 7, line.rfind(']') - at - 7));
            for (std::string folder; std::getline(folders, folder, ':');)
                EXPECT_EQ(folder.rfind("$ORIGIN", 0), 0u) << entry.path() << ": " << line;
        }
    }
    EXPECT_GT(programs, 10);

    setenv("LD_DEBUG", "files", 1);
    setenv("LD_DEBUG_OUTPUT", "loaded", 1);
    const int status = runPlant(copy.string(), "copy.log");
    unsetenv("LD_DEBUG");
    unsetenv("LD_DEBUG_OUTPUT");
    const std::string log = readFile("copy.log");
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find(kClosingMessage), std::string::npos) << log;
    std::string loaded;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path()))
        if (entry.path().filename().string().rfind("loaded.", 0) == 0)
            loaded += readFile(entry.path().string());
    const std::string initialised = "calling init: ";
    std::set<std::string> fromCopy;
    std::istringstream lines(loaded);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(initialised);
        if (at == std::string::npos)
            continue;
        const fs::path file = fs::weakly_canonical(line.substr(at + initialised.size()));
        EXPECT_NE(file.string().rfind(built.string() + "/", 0), 0u) << file;
        if (file.string().rfind(copy.string() + "/", 0) == 0)
            fromCopy.insert(file.lexically_relative(copy).string());
    }
    const std::string tools = "ov_tls" + std::to_string(OV_RELEASE) + "an.so";
    for (const std::string& own :
         {std::string("libovos.so"), std::string("libhosted.so"), tools,
          std::string("ov_custdb.dbx"), std::string("ov_custui.arx"), std::string("ov_start.arx")})
        EXPECT_EQ(fromCopy.count(own), 1u) << own;
}

/* The plant's groups stretched after selecting: the example's plant, grouped and filled, has
 * its run P-101 stretched 1 unit along its axis by a crossing window round the reducer,
 * given at STRETCH's prompt, or selected with before STRETCH as that window or as a crossing
 * polygon; an outside reader finds the run stretched and the three drawings alike. */
TEST(PlantExample, StretchAfterSelectingStretchesAGroupAsAtItsPrompt) {
    const std::string example = readFile(plantFolder() + "/plant.scr");
    const size_t edits = example.find(";; STRETCH by a crossing window");
    ASSERT_NE(edits, std::string::npos);
    const std::string plant = example.substr(0, edits);
    struct Case {
        const char* name;
        const char* stretch;
    };
    const Case cases[] = {
        {"stretch_prompt", "STRETCH\nC\n11,5\n13,9\n\n0,0\n0,1\n"},
        {"stretch_crossing",
         "(sssetfirst nil (ssget \"_C\" '(11 5) '(13 9)))\nSTRETCH\n0,0\n0,1\n"},
        {"stretch_polygon", "(sssetfirst nil (ssget \"_CP\" '((11 5) (13 5) (13 9) (11 9))))\n"
                            "STRETCH\n0,0\n0,1\n"},
    };
    ASSERT_TRUE(installPlant(fromEnv("OV_BIN_DIR")));
    std::vector<std::string> drawings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        std::remove((name + ".dxf").c_str());
        std::ofstream(name + ".scr") << plant << c.stretch << "SAVEAS DXF " << name << ".dxf\n";
        EXPECT_EQ(ovtest::runHost({"--log", name + ".log", name + ".scr"}), 0)
            << readFile(name + ".log");
        drawings.push_back(name + ".dxf");
    }
    unsetenv("OV_REGISTRY_FILE");
    std::vector<std::string> arguments = {plantFolder() + "/check_plant_stretch.py"};
    arguments.insert(arguments.end(), drawings.begin(), drawings.end());
    EXPECT_EQ(run("/usr/bin/python3", arguments), 0)
        << "check_plant_stretch.py found differences (printed above)";
}

/* The plant handed on as solids: the example's plant, grouped and filled, converted to the
 * host's solids by COPYASACIS, its own entities then erased and the drawing saved as DXF;
 * the judge of ACIS bodies finds every body loading in another reader, its shells closed and
 * its vertices and edges on its faces. Opened again, every body reads back (none is kept as
 * it was read), and saved again the drawing holds the same bodies. */
TEST(PlantExample, ThePlantConvertedToSolidsSavesBodiesAnotherReaderLoads) {
    const std::string example = readFile(plantFolder() + "/plant.scr");
    const size_t edits = example.find(";; STRETCH by a crossing window");
    ASSERT_NE(edits, std::string::npos);
    ASSERT_TRUE(installPlant(fromEnv("OV_BIN_DIR")));
    std::remove("plant_solids.dxf");
    std::remove("plant_solids_again.dxf");
    std::ofstream("plant_solids.scr")
        << example.substr(0, edits)
        << "(setq plant (ssget \"X\" '((0 . \"OV_*\"))))\nCOPYASACIS\n!plant\n\nERASE\n!plant\n\n"
           "(princ (strcat \"\\nsolids: \" (itoa (sslength (ssget \"X\" '((0 . \"3DSOLID\"))))) "
           "\"\\n\"))\nSAVEAS DXf plant_solids.dxf\nOPEN plant_solids.dxf\n"
           "SAVEAS DXf plant_solids_again.dxf\n";
    const int status = ovtest::runHost({"--log", "plant_solids.log", "plant_solids.scr"});
    unsetenv("OV_REGISTRY_FILE");
    const std::string log = readFile("plant_solids.log");
    ASSERT_EQ(status, 0) << log;
    // One solid of each of the plant's 15 entities.
    EXPECT_NE(log.find("\nsolids: 15\n"), std::string::npos) << log;
    EXPECT_EQ(ovtest::scriptOutput("platform/host/db/tests/acis_judge.py", {"plant_solids.dxf"},
                                   nullptr, ovtest::Streams::findings),
              "== plant_solids.dxf\n");
    EXPECT_EQ(log.find("does not read back"), std::string::npos) << log;
    EXPECT_EQ(log.find("are kept as they are"), std::string::npos) << log;
    EXPECT_EQ(ovtest::scriptOutput("platform/host/db/tests/same_bodies.py",
                                   {"plant_solids.dxf", "plant_solids_again.dxf"}, nullptr,
                                   ovtest::Streams::findings),
              "== plant_solids_again.dxf\n");
}

/* Lisp that asks every entity made after the entity in mark for its group: each must answer
 * a group, none of the plant's own (by their group objects); the run's master (p1) must still
 * answer the run. Prints how many were asked. */
const char kAskCopies[] =
    "(defun fail (text) (princ (strcat \"\\nplant copies stopped: \" text)) (exit))\n"
    "(setq own (mapcar 'ov_Group_getId '(\"OV_P101\" \"OV_P102\" \"OV_V201\" \"OV_D301\")) "
    "e (entnext mark) asked 0)\n"
    "(while e (setq g (ov_Group_getFromMember e)) (if (or (not g) (member g own)) (fail "
    "\"a copy answers no group or the plant's\")) (setq asked (1+ asked) e (entnext e)))\n"
    "(if (not (equal (ov_Group_getFromMember p1) (car own))) (fail \"the run's master left "
    "its group\"))\n"
    "(progn (princ (strcat \"\\ncopies asked: \" (itoa asked) \"\\n\")) (princ))\n";

/* The whole plant copied by COPY, and by MIRROR keeping the source: each plant group's copies
 * are a new plant group of their own whose extended data names the copies; asked through the
 * Lisp group functions, a copy answers its new group and an original its own. U gives back
 * the drawing before the edit and REDO the edited one; an outside reader judges the saves
 * entity by entity. */
TEST(PlantExample, CopiesOfTheWholePlantAreGroupsOfTheirOwn) {
    const std::string example = readFile(plantFolder() + "/plant.scr");
    const size_t edits = example.find(";; STRETCH by a crossing window");
    ASSERT_NE(edits, std::string::npos);
    struct Case {
        const char* name;
        const char* edit;
    };
    const Case cases[] = {
        {"plant_copy", "COPY\n!plant\n\n0,0\n40,0\n"},
        {"plant_mirror", "MIRROR\n!plant\n\n0,-30\n10,-30\nN\n"},
    };
    ASSERT_TRUE(installPlant(fromEnv("OV_BIN_DIR")));
    // The plant as each edit finds it: opened (opening a drawing sets its display
    // preferences' maintenance flag).
    std::string script = example.substr(0, edits) +
                         "SAVEAS DXf plant_saved.dxf\nOPEN plant_saved.dxf\n"
                         "SAVEAS DXf plant_before.dxf\n";
    std::vector<std::string> judged = {plantFolder() + "/check_plant_copies.py",
                                       "plant_before.dxf"};
    for (const Case& c : cases) {
        const std::string name = c.name;
        for (const ovtest::AfterEdit& then : ovtest::kUndoRedoSaves) {
            const std::string after = then.commands, suffix = then.suffix;
            script += "OPEN plant_before.dxf\n(setq mark (entlast) plant (ssget \"X\" "
                      "'((0 . \"OV_*\"))) p1 (ov_Group_getMasterObject (ov_Group_getId "
                      "\"OV_P101\")))\n" +
                      std::string(c.edit) + after + (after.empty() ? kAskCopies : "") +
                      "SAVEAS DXf " + name + suffix + ".dxf\n";
            judged.push_back(name + suffix + ".dxf");
        }
    }
    std::ofstream("plant_copies.scr") << script;
    const int status = ovtest::runHost({"--log", "plant_copies.log", "plant_copies.scr"});
    unsetenv("OV_REGISTRY_FILE");
    const std::string log = readFile("plant_copies.log");
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(log.find("plant copies stopped"), std::string::npos) << log;
    EXPECT_EQ(ovtest::countOf(log, "copies asked: 15"), 2u) << log;
    EXPECT_EQ(run("/usr/bin/python3", judged), 0)
        << "check_plant_copies.py found differences (printed above)";
}

/* Lisp that selects the transition and the whole vessel, and gives a group's master by name. */
const char kPickBlocks[] =
    "(defun master (name) (ov_Group_getMasterObject (ov_Group_getId name)))\n"
    "(setq transition (ssget \"X\" '((0 . \"OV_SQ2RD\"))) vessel (ssadd (master \"OV_V201\") "
    "(ov_Group_getMemberSelSet (ov_Group_getId \"OV_V201\"))))\n";

/* Lisp that picks entities inside block references at points and asks each for its group:
 * none may answer one; the masters of the drawing's groups (in masters, of the groups names
 * names) must still answer theirs, and OV_V201 must still be there. Prints how many were
 * asked. */
const char kAskBlocks[] =
    "(defun fail (text) (princ (strcat \"\\nplant blocks stopped: \" text)) (exit))\n"
    "(defun ungrouped (at / picked e) (setq picked (nentselp at) e (car picked))\n"
    "  (if (not (cadddr picked)) (fail \"nothing inside a block at the point\"))\n"
    "  (if (or (ov_Group_isAMember e) (ov_Group_getFromMember e) (ov_Group_getMasterFromMember "
    "e)) (fail \"an entity inside a block answers a group\")))\n"
    "(foreach at inside (ungrouped at))\n"
    "(mapcar '(lambda (name master) (if (not (ov_Group_isAMemberOf master (ov_Group_getId name) "
    "nil)) (fail (strcat \"a master left its group \" name)))) names masters)\n"
    "(if (not (ov_Group_getId \"OV_V201\")) (fail \"the vessel's group is gone\"))\n"
    "(progn (princ (strcat \"\\ninside blocks asked: \" (itoa (length inside)) \"\\n\")) "
    "(princ))\n";

/* Entities of the plant copied into blocks: the transition, or the whole vessel, by BLOCK
 * (the block inserted where they were), and the whole plant by INSERT of its drawing file and
 * by XREF Bind of its drawing attached, into the drawing that holds the plant. No entity
 * inside a block answers a plant group through the Lisp group functions, the drawing's groups
 * keep their masters, and the vessel's group, whose entities BLOCK erased, stays for the
 * purge. Each edit is one undo group: U gives back the drawing before it and REDO the edited
 * one; an outside reader judges the saves. */
TEST(PlantExample, CopiesInBlocksClaimNoPlantGroup) {
    const std::string example = readFile(plantFolder() + "/plant.scr");
    const size_t edits = example.find(";; STRETCH by a crossing window");
    ASSERT_NE(edits, std::string::npos);
    struct Case {
        const char* name;
        const char* edit;
        const char* names;  // the groups whose masters stay in the drawing
        const char* inside; // points on entities inside the block references
        const char* copies; // plant entities inside blocks
    };
    const Case cases[] = {
        {"block_transition",
         "BLOCK\nTRANSITION\n0,0\n!transition\n\nINSERT\nTRANSITION\n0,0\n1\n0\n",
         "\"OV_P101\" \"OV_P102\" \"OV_V201\" \"OV_D301\"", "(9.5 -10 0)", "1"},
        {"block_vessel", "BLOCK\nVESSEL\n0,0\n!vessel\n\nINSERT\nVESSEL\n0,0\n1\n0\n",
         "\"OV_P101\" \"OV_P102\" \"OV_D301\"", "(28.5 17 0)", "5"},
        {"insert_plant", "INSERT\nblocks_other.dxf\n0,-40\n1\n0\n",
         "\"OV_P101\" \"OV_P102\" \"OV_V201\" \"OV_D301\"", "(9.5 -50 0) (4 -50 0) (28.5 -23 0)",
         "15"},
        {"bind_plant", "XREF Attach other=blocks_other.dxf\n0,-40 1 1 0\nXREF Bind other\n",
         "\"OV_P101\" \"OV_P102\" \"OV_V201\" \"OV_D301\"", "(9.5 -50 0) (4 -50 0) (28.5 -23 0)",
         "15"},
    };
    ASSERT_TRUE(installPlant(fromEnv("OV_BIN_DIR")));
    for (const char* file : {"blocks_other.dxf", "blocks_before.dxf"})
        std::remove(file);
    std::string script =
        example.substr(0, edits) + "SAVEAS DXf blocks_other.dxf\nSAVEAS DXf blocks_before.dxf\n";
    std::vector<std::string> judged = {plantFolder() + "/check_plant_blocks.py",
                                       "blocks_before.dxf"};
    for (const Case& c : cases) {
        const std::string name = c.name;
        for (const ovtest::AfterEdit& then : ovtest::kUndoRedoSaves) {
            const std::string after = then.commands, suffix = then.suffix;
            script += "OPEN blocks_before.dxf\n" + std::string(kPickBlocks) + "(setq names (list " +
                      c.names + ") masters (mapcar 'master names) inside '(" + c.inside + "))\n" +
                      "UNDO\nBEgin\n" + c.edit + "UNDO\nEnd\n" + after +
                      (after.empty() ? kAskBlocks : "") + "SAVEAS DXf " + name + suffix + ".dxf\n";
            judged.push_back(name + suffix + ".dxf");
            if (after.empty())
                judged.push_back(c.copies);
        }
    }
    std::ofstream("plant_blocks.scr") << script;
    const int status = ovtest::runHost({"--log", "plant_blocks.log", "plant_blocks.scr"});
    unsetenv("OV_REGISTRY_FILE");
    const std::string log = readFile("plant_blocks.log");
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(log.find("plant blocks stopped"), std::string::npos) << log;
    EXPECT_EQ(ovtest::countOf(log, "inside blocks asked: "), std::size(cases)) << log;
    EXPECT_EQ(run("/usr/bin/python3", judged), 0)
        << "check_plant_blocks.py found differences (printed above)";
}

/* Plant groups made with generated names keep the drawing's identity record (its identity
 * code and the next group code), which the product writes outside undo. U of an expression
 * that makes two groups in a drawing that has the record gives back the entities, groups and
 * records of the drawing before it, but for that record, kept as written; REDO gives the
 * groups back (an outside reader judges the saves); a group made after U is named with the
 * same identity code and the next group code. */
TEST(PlantExample, UndoOfMadeGroupsKeepsTheDrawingsIdentityRecord) {
    const std::string example = readFile(plantFolder() + "/plant.scr");
    const size_t edits = example.find(";; STRETCH by a crossing window");
    ASSERT_NE(edits, std::string::npos);
    // A group of the pipe made with a generated name, in Lisp.
    const auto grouped = [](const char* pipe) {
        return std::string("(ov_Group_createFromSelSet \"PIPE\" \"\" \"\" ") + pipe + " nil)";
    };
    std::string script = example.substr(0, edits);
    script += "(setq a (pipe '(0 20 0) '(5 20 0) 0.5) b (pipe '(0 24 0) '(5 24 0) 0.5) "
              "c (pipe '(0 28 0) '(5 28 0) 0.5) d (pipe '(0 32 0) '(5 32 0) 0.5))\n";
    script += "(setq first (ov_Group_getName " + grouped("a") + "))\n";
    script += "SAVEAS DXf made_before.dxf\n";
    script += "(setq made (list " + grouped("b") + " " + grouped("c") + "))\n";
    script += "SAVEAS DXf made.dxf\nU\nSAVEAS DXf made_u.dxf\nREDO\nSAVEAS DXf made_redo.dxf\nU\n";
    script += "(princ (strcat \"\\nnames: \" first \" \" (ov_Group_getName " + grouped("d") +
              ") \"\\n\"))\n";
    ASSERT_TRUE(installPlant(fromEnv("OV_BIN_DIR")));
    const int status =
        ovtest::runHost(ovtest::quitting({"--log", "plant_made.log"}, "plant_made", script));
    unsetenv("OV_REGISTRY_FILE");
    const std::string log = readFile("plant_made.log");
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(run("/usr/bin/python3", {plantFolder() + "/check_plant_undo.py", "made_before.dxf",
                                       "made.dxf", "made_u.dxf", "made_redo.dxf"}),
              0)
        << "check_plant_undo.py found differences (printed above)";
    // "OV_", the identity code, "_" and the group code (base 36): the two codes after the
    // first one were undone.
    const size_t at = log.find("\nnames: OV_");
    ASSERT_NE(at, std::string::npos) << log;
    std::istringstream names(log.substr(at + 8, log.find('\n', at + 1) - at - 8));
    std::string first, next;
    names >> first >> next;
    const size_t cut = first.rfind('_');
    ASSERT_NE(cut, std::string::npos) << first;
    const unsigned long code = std::stoul(first.substr(cut + 1), nullptr, 36);
    EXPECT_EQ(next.substr(0, cut + 1), first.substr(0, cut + 1));
    EXPECT_EQ(std::stoul(next.substr(cut + 1), nullptr, 36), code + 3) << next;
}
