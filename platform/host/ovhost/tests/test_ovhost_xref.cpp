/* The console host with external references: a drawing attached directly and through another
 * drawing, picked into, plotted, detached, saved, changed on disk and reloaded; an outside
 * DXF reader judges the saved drawing. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "os_process.h"
#include "os_text.h"
#include "ovhost_run.h"

namespace {

using ov::os::tstring;

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int run(const tstring& program, const std::vector<tstring>& arguments) {
    int status = -1, error = 0;
    if (!ov::os::startProcess(program, arguments, true, &status, &error))
        return -1;
    return status;
}

int runHostWith(const std::vector<tstring>& arguments) {
    const char* bin = std::getenv("OV_BIN_DIR");
    return run(ov::os::fromDisk(bin ? bin : ".") + _T("/ovhost"), arguments);
}

/* How many saves the log says were refused as saves onto an attached drawing's file. */
size_t refusedSaves(const std::string& log) {
    return ovtest::countOf(log, "is the file of a drawing attached in this one, which would "
                                "refer back to itself: the drawing is not saved.");
}

/* The session: part.dwg holds one line; mid.dwg attaches it at (0,20) (a relative path,
 * found beside mid.dwg); the host attaches part.dwg (twice the size, turned a quarter) and
 * mid.dwg (at (50,0), turned a quarter), so that part shows directly and nested. */
const char* const kSession =
    "NEW\n"
    "LINE 0,0 10,0\n\n"
    "SAVEAS Dwg xrefs/part.dwg\n"
    "NEW\n"
    "SAVEAS Dwg xrefs/mid.dwg\n"
    "XREF Attach part=part.dwg\n0,20 1 1 0\n"
    "QSAVE\n"
    "CLOSE\n"
    "CLOSE\n"
    "XREF Attach part=xrefs/part.dwg\n100,0 2 2 90\n"
    "XREF Attach mid=xrefs/mid.dwg\n50,0 1 1 90\n"
    // The nested line lies from (30,0) to (30,10): picked there, the transform composes the
    // reference in mid and mid's own, and the containers are both references.
    "(setq p (nentselp \"\" '(30 5 0)))\n"
    "(princ (if (and p (= (length (cadddr p)) 2) (equal (caddr p) '((0.0 -1.0 0.0 30.0) "
    "(1.0 0.0 0.0 0.0) (0.0 0.0 1.0 0.0) (0.0 0.0 0.0 1.0)) 1e-9)) \"nested pick composed\" "
    "\"nested pick wrong\"))\n"
    "PLOT\nxrefs/both.svg\n0,0,1 Wireframe\n"
    "XREF Detach part\n"
    "PLOT\nxrefs/one.svg\n0,0,1 Wireframe\n"
    "SAVEAS DXf xrefs/host.dxf\n"
    // part.dwg changes on disk: a second line, from (0,0) down to (0,-10) ...
    "NEW\n"
    "OPEN xrefs/part.dwg\n"
    "LINE 0,0 0,-10\n\n"
    "QSAVE\n"
    "CLOSE\n"
    // ... which reloading mid shows from (30,0) to (40,0).
    "XREF Reload mid\n"
    "(princ (if (nentselp \"\" '(35 0 0)) \"reloaded line found\" \"reloaded line missing\"))\n"
    "PLOT\nxrefs/reloaded.svg\n0,0,1 Wireframe\n"
    "XREF ?\n*\n";

TEST(OvhostXref, AttachPickPlotDetachSaveAndReload) {
    std::filesystem::remove_all("xrefs");
    std::filesystem::create_directory("xrefs");
    std::ofstream("xrefs/session.scr") << kSession;
    ASSERT_EQ(runHostWith({_T("--log"), _T("xrefs/session.log"), _T("xrefs/session.scr")}), 0)
        << readText("xrefs/session.log");
    const std::string log = readText("xrefs/session.log");
    EXPECT_NE(log.find("nested pick composed"), std::string::npos) << log;
    EXPECT_NE(log.find("reloaded line found"), std::string::npos) << log;
    EXPECT_NE(log.find("\"mid\" loaded."), std::string::npos) << log;
    // One path per line drawn: part directly and through mid, then only through mid, then
    // mid's part with its new line.
    EXPECT_EQ(ovtest::countOf(readText("xrefs/both.svg"), "<path"), 2u);
    EXPECT_EQ(ovtest::countOf(readText("xrefs/one.svg"), "<path"), 1u);
    EXPECT_EQ(ovtest::countOf(readText("xrefs/reloaded.svg"), "<path"), 2u);
    EXPECT_NE(log.find("Total Xref(s): 1"), std::string::npos) << log;
    // The outside reader sees mid as an external reference with its path, written to name
    // mid.dwg from the folder the drawing was saved into; part no more.
    EXPECT_EQ(run(_T("/usr/bin/python3"),
                  {_T("-c"),
                   _T("import sys, ezdxf\n")
                   _T("doc = ezdxf.readfile(sys.argv[1])\n")
                   _T("mid = doc.blocks.get('mid')\n")
                   _T("ok = mid is not None and mid.block.is_xref and ")
                   _T("mid.block.dxf.xref_path == 'mid.dwg'\n")
                   _T("ok = ok and doc.blocks.get('part') is None\n")
                   _T("ok = ok and len(doc.modelspace().query('INSERT[name==\"mid\"]')) == 1\n")
                   _T("sys.exit(0 if ok else 1)"),
                   _T("xrefs/host.dxf")}),
              0);
}

/* The drawn lines of a plot: its path elements, in order. */
std::string pathsOf(const std::string& svg) {
    std::istringstream lines(svg);
    std::string line, paths;
    while (std::getline(lines, line))
        if (line.find("<path") != std::string::npos)
            paths += line + "\n";
    return paths;
}

/* Undo of a bind gives back the reference as it was, drawn with the reference it holds in
 * turn, and redo binds it again: the plots after the undo and the redo draw what the plots
 * before and after the bind drew. The same holds for a detach. */
TEST(OvhostXref, UndoAndRedoOfBindAndDetach) {
    std::filesystem::remove_all("xundo");
    std::filesystem::create_directory("xundo");
    const std::string script = "NEW\n"
                               "LINE 0,0 10,0 10,10\n\n"
                               "SAVEAS Dwg xundo/leaf.dwg\n"
                               "NEW\n"
                               "LINE 0,0 0,5\n\n"
                               "SAVEAS Dwg xundo/part.dwg\n"
                               "XREF Attach leaf=leaf.dwg\n0,20 1 1 0\n"
                               "QSAVE\n"
                               "CLOSE\n"
                               "CLOSE\n"
                               "LINE 0,0 -5,-5\n\n"
                               "XREF Attach part=xundo/part.dwg\n100,0 1 1 0\n"
                               "PLOT\nxundo/attached.svg\n0,0,1 Wireframe\n"
                               "XREF Bind part\n"
                               "PLOT\nxundo/bound.svg\n0,0,1 Wireframe\n"
                               "UNDO 1\n"
                               "XREF ?\n*\n"
                               "PLOT\nxundo/unbound.svg\n0,0,1 Wireframe\n"
                               "REDO\n"
                               "PLOT\nxundo/rebound.svg\n0,0,1 Wireframe\n"
                               "U\n"
                               "XREF Detach part\n"
                               "U\n"
                               "PLOT\nxundo/undetached.svg\n0,0,1 Wireframe\n";
    ASSERT_EQ(
        ovtest::runHost(ovtest::quitting({"--log", "xundo/session.log"}, "xundo/session", script)),
        0)
        << readText("xundo/session.log");
    const std::string log = readText("xundo/session.log");
    // The host's line, part's line and leaf's two lines.
    const std::string attached = pathsOf(readText("xundo/attached.svg"));
    EXPECT_EQ(ovtest::countOf(attached, "<path"), 4u);
    EXPECT_EQ(pathsOf(readText("xundo/unbound.svg")), attached);
    EXPECT_EQ(pathsOf(readText("xundo/undetached.svg")), attached);
    const std::string bound = pathsOf(readText("xundo/bound.svg"));
    EXPECT_EQ(ovtest::countOf(bound, "<path"), 4u);
    EXPECT_EQ(pathsOf(readText("xundo/rebound.svg")), bound);
    EXPECT_NE(log.find("part                    Attach    Loaded        xundo/part.dwg"),
              std::string::npos)
        << log;
}

/* A drawing that is not found is not attached; a drawing that attaches the host, through
 * another, is refused. The saved host opens again with its references resolved: one whose
 * file went missing since, and ones whose paths became network prefixes, stay unresolved,
 * reloaded too. */
TEST(OvhostXref, MissingFilesAndCyclesAreHandled) {
    std::filesystem::remove_all("xcycle");
    std::filesystem::create_directory("xcycle");
    std::ofstream("xcycle/session.scr") << "SAVEAS Dwg xcycle/host.dwg\n"
                                           "XREF Attach gone=xcycle/nowhere.dwg\n"
                                           "XREF Attach net=//\n"
                                           "XREF Attach server=\\\\server\n"
                                           "NEW\n"
                                           "SAVEAS Dwg xcycle/other.dwg\n"
                                           "XREF Attach host=host.dwg\n0,0 1 1 0\n"
                                           "QSAVE\n"
                                           "CLOSE\n"
                                           "XREF Attach other=xcycle/other.dwg\n"
                                           "XREF Attach self=xcycle/host.dwg\n"
                                           "NEW\n"
                                           "SAVEAS Dwg xcycle/kept.dwg\n"
                                           "CLOSE\n"
                                           "XREF Attach kept=xcycle/kept.dwg\n0,0 1 1 0\n"
                                           "XREF Attach net=xcycle/kept.dwg\n0,0 1 1 0\n"
                                           "XREF Attach server=xcycle/kept.dwg\n0,0 1 1 0\n"
                                           "XREF ?\n*\n"
                                           "SAVEAS DXf xcycle/host.dxf\n";
    // The refused attachments are cancelled commands: the run ends with a failure.
    EXPECT_EQ(runHostWith({_T("--log"), _T("xcycle/session.log"), _T("xcycle/session.scr")}), 1);
    const std::string log = readText("xcycle/session.log");
    for (const char* told :
         {"** Xref \"gone\" not attached: file \"xcycle/nowhere.dwg\" not found.",
          "** Xref \"net\" not attached: file \"//.dwg\" not found.",
          "** Xref \"server\" not attached: file \"\\\\server.dwg\" not found.",
          "** Xref \"other\" refers back to this drawing",
          "** Xref \"self\" refers back to this drawing", "Total Xref(s): 3"})
        EXPECT_EQ(ovtest::countOf(log, told), 1u) << told << "\n" << log;
    EXPECT_EQ(log.find("could not be loaded"), std::string::npos) << log;
    // kept.dwg goes; net's and server's paths become network prefixes.
    std::filesystem::remove("xcycle/kept.dwg");
    std::string dxf = readText("xcycle/host.dxf");
    const std::string path = "\n  1\nxcycle/kept.dwg\n";
    const std::string network[] = {"\n  1\n//\n", "\n  1\n\\\\server\n"};
    size_t at = dxf.find(path); // kept's, then net's and server's
    for (const std::string& prefix : network) {
        at = dxf.find(path, at + 1);
        ASSERT_NE(at, std::string::npos) << dxf;
        dxf.replace(at, path.size(), prefix);
    }
    std::ofstream("xcycle/host.dxf", std::ios::binary) << dxf;
    std::ofstream("xcycle/reopen.scr") << "XREF ?\n*\nXREF Reload *\n";
    EXPECT_EQ(runHostWith({_T("--open"), _T("xcycle/host.dxf"), _T("--log"),
                           _T("xcycle/reopen.log"), _T("xcycle/reopen.scr")}),
              0);
    const std::string reopened = readText("xcycle/reopen.log");
    EXPECT_NE(reopened.find("Total Xref(s): 3"), std::string::npos) << reopened;
    for (const char* unresolved :
         {"** Xref \"kept\" could not be loaded (Not found): xcycle/kept.dwg",
          "** Xref \"net\" could not be loaded (Not found): //",
          "** Xref \"server\" could not be loaded (Not found): \\\\server"})
        EXPECT_NE(reopened.find(unresolved), std::string::npos) << unresolved << "\n" << reopened;
}

/* A save onto the file of a drawing attached in the current one would make that file attach
 * itself: it is refused with a message and the file stays as it was, attached directly
 * (binary and DXF, the name given with its extension or without) or through another drawing;
 * a save elsewhere goes on. */
TEST(OvhostXref, SavesOntoAnAttachedDrawingsFileAreRefused) {
    std::filesystem::remove_all("xself");
    std::filesystem::create_directory("xself");
    std::ofstream("xself/make.scr") << "NEW\n"
                                       "LINE 0,0 10,0\n\n"
                                       "SAVEAS Dwg xself/plant.dwg\n"
                                       "CLOSE\n"
                                       "NEW\n"
                                       "SAVEAS DXf xself/mid.dxf\n"
                                       "XREF Attach plant=plant.dwg\n0,0 1 1 0\n"
                                       "QSAVE\n";
    ASSERT_EQ(runHostWith({_T("--log"), _T("xself/make.log"), _T("xself/make.scr")}), 0)
        << readText("xself/make.log");
    const std::string plant = readText("xself/plant.dwg"), mid = readText("xself/mid.dxf");
    std::ofstream("xself/session.scr") << "-XREF Attach \"xself/plant.dwg\" 0,0 1 1 0\n"
                                          "XREF Attach mid=xself/mid.dxf\n20,0 1 1 0\n"
                                          "SAVEAS Dwg xself/h3.dwg\n"
                                          "SAVEAS Dwg xself/plant.dwg\n"
                                          "SAVEAS Dwg xself/plant\n"
                                          "SAVEAS DXf xself/mid.dxf\n"
                                          "XREF Detach plant\n"
                                          "SAVEAS Dwg xself/plant.dwg\n"
                                          "SAVEAS Dwg xself/h4.dwg\n";
    // The refused saves are cancelled commands: the run ends with a failure.
    EXPECT_EQ(runHostWith({_T("--log"), _T("xself/session.log"), _T("xself/session.scr")}), 1);
    const std::string log = readText("xself/session.log");
    EXPECT_EQ(refusedSaves(log), 4u) << log;
    EXPECT_EQ(readText("xself/plant.dwg"), plant);
    EXPECT_EQ(readText("xself/mid.dxf"), mid);
    EXPECT_TRUE(std::filesystem::exists("xself/h4.dwg")) << log;
}

/* A reference that is not loaded still names its file, and a save onto it is refused: one
 * whose file was gone when the drawing was opened, and one whose file stopped being a drawing
 * and failed to reload (XREF Reload). The files stay as they were: gone, and emptied. */
TEST(OvhostXref, SavesOntoTheFileOfAReferenceNotLoadedAreRefused) {
    std::filesystem::remove_all("xlost");
    std::filesystem::create_directory("xlost");
    std::ofstream("xlost/make.scr") << "NEW\n"
                                       "LINE 0,0 10,0\n\n"
                                       "SAVEAS Dwg xlost/gone.dwg\n"
                                       "SAVEAS Dwg xlost/failed.dwg\n"
                                       "CLOSE\n"
                                       "NEW\n"
                                       "SAVEAS Dwg xlost/host.dwg\n"
                                       "XREF Attach gone=gone.dwg\n0,0 1 1 0\n"
                                       "XREF Attach failed=failed.dwg\n20,0 1 1 0\n"
                                       "QSAVE\n";
    ASSERT_EQ(runHostWith({_T("--log"), _T("xlost/make.log"), _T("xlost/make.scr")}), 0)
        << readText("xlost/make.log");
    std::filesystem::remove("xlost/gone.dwg");
    std::ofstream("xlost/session.scr") << "OPEN xlost/host.dwg\n"
                                          "(close (open \"xlost/failed.dwg\" \"w\"))\n"
                                          "XREF Reload *\n"
                                          "SAVEAS Dwg xlost/gone.dwg\n"
                                          "SAVEAS Dwg xlost/failed.dwg\n"
                                          "SAVEAS DXf xlost/failed.dwg\n"
                                          "SAVEAS Dwg xlost/h2.dwg\n";
    EXPECT_EQ(runHostWith({_T("--log"), _T("xlost/session.log"), _T("xlost/session.scr")}), 1);
    const std::string log = readText("xlost/session.log");
    EXPECT_NE(log.find("** Xref \"failed\" could not be loaded"), std::string::npos) << log;
    EXPECT_EQ(refusedSaves(log), 3u) << log;
    EXPECT_FALSE(std::filesystem::exists("xlost/gone.dwg"));
    EXPECT_EQ(std::filesystem::file_size("xlost/failed.dwg"), 0u);
    EXPECT_TRUE(std::filesystem::exists("xlost/h2.dwg")) << log;
}

/* Writes the drawings make_xref_drawings.py is given (each "<file>=<paths>") into the folder;
 * false when the script fails. */
bool makeDrawings(const std::string& folder, std::vector<std::string> drawings) {
    drawings.insert(drawings.begin(), folder);
    int status = -1;
    ovtest::scriptOutput("platform/host/ovhost/tests/make_xref_drawings.py", drawings, &status);
    return status == 0;
}

/* A chain P01 -> ... -> P20, "P<n+1>.dxf" beside each, in the folder. */
std::vector<std::string> chainOf(const std::string& folder, int depth) {
    std::vector<std::string> chain;
    for (int level = 1; level <= depth; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "/P%02d.dxf", level);
        std::string spec = folder + name;
        if (level < depth) {
            std::snprintf(name, sizeof name, "=P%02d.dxf", level + 1);
            spec += name;
        }
        chain.push_back(spec);
    }
    return chain;
}

/* Drawings attached from another folder: a chain 20 deep (read 16 levels down, the rest told),
 * a cycle below the drawing attached and a diamond (both cut or read as opening cuts and reads
 * them), and a drawing that attaches the host (refused, naming what it met); INSERT of the
 * cycle's drawing works. A save onto any file a reference names at any depth is refused:
 * one below the nesting guard, and one named by a drawing that is not loaded (an overlay
 * nested); a save elsewhere goes on, and ezdxf reads the references it holds. The cycle's
 * drawing saved in place is refused as a cycle. */
TEST(OvhostXref, ChainsCyclesAndDiamondsFromAnotherFolder) {
    std::filesystem::remove_all("xdeep");
    std::vector<std::string> drawings = chainOf("deep", 20);
    drawings.insert(drawings.end(),
                    {"cy/A.dxf=B.dxf", "cy/B.dxf=C.dxf", "cy/C.dxf=A.dxf", "dia/D.dxf=E.dxf,F.dxf",
                     "dia/E.dxf=G.dxf", "dia/F.dxf=G.dxf", "dia/G.dxf", "back/H.dxf=../h/host.dxf",
                     "n/N1.dxf=~N2.dxf", "n/N2.dxf=N3.dxf", "n/N3.dxf"});
    ASSERT_TRUE(makeDrawings("xdeep", drawings));
    std::filesystem::create_directory("xdeep/h");
    const std::string deep18 = readText("xdeep/deep/P18.dxf");
    std::ofstream("xdeep/session.scr") << "NEW\n"
                                          "SAVEAS DXf xdeep/h/host.dxf\n"
                                          "XREF Attach chain=xdeep/deep/P01.dxf\n0,0 1 1 0\n"
                                          "XREF Attach cyc=xdeep/cy/A.dxf\n0,0 1 1 0\n"
                                          "XREF Attach dia=xdeep/dia/D.dxf\n0,0 1 1 0\n"
                                          "XREF Attach n1=xdeep/n/N1.dxf\n0,0 1 1 0\n"
                                          "XREF Attach back=xdeep/back/H.dxf\n"
                                          "INSERT xdeep/cy/A.dxf 0,0 1 0\n"
                                          "SAVEAS DXf xdeep/deep/P18.dxf\n"
                                          "SAVEAS DXf xdeep/deep/P20.dxf\n"
                                          "SAVEAS DXf xdeep/n/N3.dxf\n"
                                          "SAVEAS DXf xdeep/h/saved.dxf\n"
                                          "XREF ?\n*\n"
                                          "OPEN xdeep/cy/A.dxf\n"
                                          "QSAVE\n";
    // The refusals are cancelled commands: the run ends with a failure.
    EXPECT_EQ(runHostWith({_T("--log"), _T("xdeep/session.log"), _T("xdeep/session.scr")}), 1);
    const std::string log = readText("xdeep/session.log");
    EXPECT_EQ(refusedSaves(log), 3u) << log;
    EXPECT_EQ(readText("xdeep/deep/P18.dxf"), deep18);
    for (const char* told :
         {"Xref \"P16\" not loaded: \"C:", "deep\\P16.dxf\" is nested deeper than 16 drawings.",
          "Xref \"A\" not loaded: \"C:",
          "cy\\A.dxf\" is read already in the drawings that "
          "attach it (a cycle).",
          "Xref \"host\" not loaded: \"C:", "h\\host.dxf\" is read already",
          "** Xref \"back\" refers back to this drawing; not attached.", "Total Xref(s): 5",
          "A.dxf\" is attached by a drawing attached in this one, a cycle this save would write "
          "again: the drawing is not saved.",
          "Enter scale factor"})
        EXPECT_NE(log.find(told), std::string::npos) << told << "\n" << log;
    EXPECT_EQ(run(_T("/usr/bin/python3"),
                  {_T("-c"),
                   _T("import sys, ezdxf\n")
                   _T("doc = ezdxf.readfile(sys.argv[1])\n")
                   _T("found = {b.name: b.block.dxf.xref_path for b in doc.blocks ")
                   _T("if b.block.is_xref}\n")
                   // B, attached in A, is attached in the host as A is inserted.
                   _T("want = {'chain': 'xdeep/deep/P01.dxf', 'cyc': 'xdeep/cy/A.dxf', ")
                   _T("'dia': 'xdeep/dia/D.dxf', 'n1': 'xdeep/n/N1.dxf', ")
                   _T("'B': found.get('B', '')}\n")
                   _T("ok = found == want and not doc.blocks.get('A').block.is_xref\n")
                   _T("ok = ok and len(doc.modelspace().query('INSERT[name==\"A\"]')) == 1\n")
                   _T("sys.exit(0 if ok else print(found) or 1)"),
                   _T("xdeep/h/saved.dxf")}),
              0);
}

/* The ezdxf judge of saves: each file given with the paths its external references hold
 * (sorted, as "<block>=<path>", separated by "|"); prints those that differ. */
const char* const kXrefPathsJudge =
    "import sys, ezdxf\n"
    "for saved, want in zip(sys.argv[1::2], sys.argv[2::2]):\n"
    "    doc = ezdxf.readfile(saved)\n"
    "    found = '|'.join(sorted(b.name + '=' + b.block.dxf.xref_path for b in doc.blocks\n"
    "                            if b.block.is_xref))\n"
    "    if found != want:\n"
    "        print(saved, found, '!=', want)\n";

/* The drawing files one resolution reads for its references are held to 256 MiB together,
 * counted by their sizes before they are read: H attaches A (which attaches B), C and D, each
 * of those 100 MiB (a drawing padded with zeros after its end, a sparse file). Opening H reads
 * A and B; C would take the 200 MiB read past the bound and is not read, nor is D: one line
 * names C and counts D. A reload of them all, and an attachment of H, are resolutions of their
 * own, each read and cut alike. */
TEST(OvhostXref, TheDrawingsReadForTheReferencesAreBounded) {
    std::filesystem::remove_all("xbound");
    ASSERT_TRUE(makeDrawings(
        "xbound", {"H.dxf=A.dxf,C.dxf,D.dxf", "A.dxf=B.dxf", "B.dxf", "C.dxf", "D.dxf"}));
    for (const char* padded : {"A", "B", "C", "D"})
        std::filesystem::resize_file(std::string("xbound/") + padded + ".dxf", std::uintmax_t(100)
                                                                                   << 20);
    EXPECT_EQ(ovtest::runHost(ovtest::quitting(
                  {"--open", "xbound/H.dxf", "--log", "xbound/session.log"}, "xbound/session",
                  "XREF ?\n*\n"
                  "XREF Reload *\n"
                  "NEW\n"
                  "XREF Attach h=xbound/H.dxf\n0,0 1 1 0\n")),
              0);
    const std::string log = readText("xbound/session.log");
    EXPECT_EQ(ovtest::countOf(log, "Xref \"C\" not loaded: \"C:"), 3u) << log;
    EXPECT_EQ(ovtest::countOf(log, "xbound\\C.dxf\" would take the drawings read for the "
                                   "references past 256 MiB; 1 more reference is not loaded "
                                   "for it.\n"),
              3u)
        << log;
    EXPECT_EQ(ovtest::countOf(log, "\" not loaded: "), 3u) << log;
    for (const char* told : {"A                       Attach    Loaded",
                             "C                       Attach    Unresolved",
                             "D                       Attach    Unresolved", "\"A\" loaded.",
                             "** Xref \"C\" could not be loaded (Unresolved)",
                             "** Xref \"D\" could not be loaded (Unresolved)"})
        EXPECT_NE(log.find(told), std::string::npos) << told << "\n" << log;
}

/* Paths written by saves into other folders keep naming the files they named, as spelt:
 * into a folder whose name differs only in case from the host's (another folder here) the
 * path climbs to the host's; a path through a linked folder (lib, a link to ../lib1) keeps
 * the link, so that pointing it elsewhere moves the reference; into a linked folder (L, a link
 * to A/deep/er) a path that would reach the file only through that spelling is written as
 * the file's full name, and the save opened from the real folder loads every reference. A
 * save onto the target of a reference's dangling link is refused. A reference nested in a
 * drawing of another folder, loaded or not, keeps naming its file once bound or inserted
 * into the host. An image definition's relative file name is rebased as a reference's path.
 * ezdxf reads the paths. */
TEST(OvhostXref, PathsThroughLinksCaseTwinsAndNestedFolders) {
    std::filesystem::remove_all("xlink");
    ASSERT_TRUE(makeDrawings("xlink", {"R/A/host.dxf=sub.dxf,lib/part.dxf,dl.dxf", "R/A/sub.dxf",
                                       "R/a/sub.dxf", "R/lib1/part.dxf", "F/X.dxf=missing.dxf",
                                       "G/missing.dxf", "n2o/P01.dxf=~P02.dxf", "n2o/P02.dxf"}));
    for (const char* folder : {"xlink/R/A/deep/er", "xlink/R/A/sub2", "xlink/R/a/n"})
        std::filesystem::create_directories(folder);
    std::filesystem::create_directory_symlink("../lib1", "xlink/R/A/lib");
    std::filesystem::create_directory_symlink("A/deep/er", "xlink/R/L");
    std::filesystem::create_symlink("tgt.dxf", "xlink/R/A/dl.dxf");
    // An image definition naming "pipe.png" beside its drawing.
    std::filesystem::copy_file(ovtest::fromEnv("OV_TEST_SOURCE_DIR") +
                                   "/platform/host/db/tests/files/image_unowned_definition.dxf",
                               "xlink/R/A/img.dxf");
    std::ofstream("xlink/save.scr") << "OPEN xlink/R/A/host.dxf\n"
                                       "SAVEAS DXf xlink/R/A/tgt.dxf\n"
                                       "SAVEAS DXf xlink/R/A/sub2/moved.dxf\n"
                                       "CLOSE\n"
                                       "OPEN xlink/R/A/img.dxf\n"
                                       "SAVEAS DXf xlink/R/A/sub2/img.dxf\n"
                                       "CLOSE\n"
                                       "OPEN xlink/R/A/host.dxf\n"
                                       "SAVEAS DXf xlink/R/a/n/twin.dxf\n"
                                       "CLOSE\n"
                                       "OPEN xlink/R/A/host.dxf\n"
                                       "SAVEAS DXf xlink/R/L/linked.dxf\n"
                                       "CLOSE\n"
                                       "NEW\n"
                                       "SAVEAS DXf xlink/G/h.dxf\n"
                                       "XREF Attach x=xlink/F/X.dxf\n0,0 1 1 0\n"
                                       "XREF Bind x\n"
                                       "INSERT xlink/n2o/P01.dxf 0,0 1 0\n"
                                       "SAVEAS DXf xlink/G/bound.dxf\n"
                                       "XREF ?\n*\n";
    // The refused save is a cancelled command: the run ends with a failure.
    EXPECT_EQ(runHostWith({_T("--log"), _T("xlink/save.log"), _T("xlink/save.scr")}), 1);
    const std::string log = readText("xlink/save.log");
    EXPECT_EQ(refusedSaves(log), 1u) << log;
    EXPECT_FALSE(std::filesystem::exists("xlink/R/A/tgt.dxf"));
    for (const char* told : {"P02                     Overlay   Loaded        ..\\n2o\\P02.dxf",
                             "x$0$missing             Attach    Not found     ..\\F\\missing.dxf"})
        EXPECT_NE(log.find(told), std::string::npos) << told << "\n" << log;
    const std::string real = std::filesystem::canonical("xlink/R/A").string();
    std::string full = "C:" + real;
    std::replace(full.begin(), full.end(), '/', '\\');
    const std::vector<std::string> judged = {
        "-c",
        kXrefPathsJudge,
        "xlink/R/A/sub2/moved.dxf",
        "dl=..\\dl.dxf|part=..\\lib\\part.dxf|sub=..\\sub.dxf",
        "xlink/R/a/n/twin.dxf",
        "dl=..\\..\\A\\dl.dxf|part=..\\..\\A\\lib\\part.dxf|sub=..\\..\\A\\sub.dxf",
        "xlink/R/L/linked.dxf",
        "dl=..\\A\\dl.dxf|part=" + full + "\\lib\\part.dxf|sub=" + full + "\\sub.dxf",
        "xlink/G/bound.dxf",
        "P02=..\\n2o\\P02.dxf|x$0$missing=..\\F\\missing.dxf"};
    int status = -1;
    EXPECT_EQ(ovtest::outputOf("/usr/bin/python3", judged, &status, ovtest::Streams::findings), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ovtest::outputOf("/usr/bin/python3",
                               {"-c",
                                "import sys, ezdxf\n"
                                "doc = ezdxf.readfile(sys.argv[1])\n"
                                "print([d.dxf.filename for d in doc.objects.query('IMAGEDEF')])\n",
                                "xlink/R/A/sub2/img.dxf"},
                               &status),
              "['..\\\\pipe.png']\n");
    // Opened from the real folders, the references load.
    std::ofstream("xlink/reopen.scr") << "OPEN xlink/R/A/deep/er/linked.dxf\n"
                                         "XREF ?\n*\n"
                                         "OPEN xlink/R/a/n/twin.dxf\n"
                                         "XREF ?\n*\n";
    EXPECT_EQ(runHostWith({_T("--log"), _T("xlink/reopen.log"), _T("xlink/reopen.scr")}), 0);
    const std::string reopened = readText("xlink/reopen.log");
    EXPECT_EQ(ovtest::countOf(reopened, "Attach    Loaded"), 4u) << reopened;
}

/* A drawing saved into another folder keeps its references: their relative paths are written
 * to name, from there, the files they named (a file beside it, one in a folder below, one
 * the saved drawing's own name once named elsewhere); reopened there, each loads, and saved
 * back beside them the paths name them from there again. */
TEST(OvhostXref, ASaveIntoAnotherFolderKeepsTheReferencesFiles) {
    std::filesystem::remove_all("xmove");
    std::filesystem::create_directories("xmove/a/parts");
    std::filesystem::create_directories("xmove/b");
    std::ofstream("xmove/make.scr")
        << "NEW\n"
           "LINE 0,0 10,0\n\n"
           "SAVEAS Dwg xmove/a/sub.dwg\n"
           "SAVEAS Dwg xmove/a/parts/p.dwg\n"
           "CLOSE\n"
           "NEW\n"
           "SAVEAS Dwg xmove/a/host.dwg\n"
           "XREF Attach sub=sub.dwg\n0,0 1 1 0\n"
           "XREF Attach p=xmove/a/parts/p.dwg\n0,20 1 1 0\n"
           "SAVEAS Dwg xmove/b/sub.dwg\n"
           "CLOSE\n"
           "OPEN xmove/b/sub.dwg\n"
           "XREF ?\n*\n"
           "SAVEAS DXf xmove/b/sub.dxf\n"
           "SAVEAS DXf xmove/a/back.dxf\n"
        // Drive D (the root, as C) is another drive: no relative
        // path reaches C from there.
        << "SAVEAS DXf D:" << std::filesystem::current_path().string() << "/xmove/b/d.dxf\n";
    ASSERT_EQ(runHostWith({_T("--log"), _T("xmove/make.log"), _T("xmove/make.scr")}), 0)
        << readText("xmove/make.log");
    const std::string log = readText("xmove/make.log");
    EXPECT_EQ(ovtest::countOf(log, "Loaded"), 2u) << log;
    EXPECT_EQ(ovtest::countOf(log, "\" from the new folder; its path \""), 2u) << log;
    EXPECT_EQ(log.find("refer back"), std::string::npos) << log;
    const tstring paths = _T("import sys, ezdxf\n")
                          _T("doc = ezdxf.readfile(sys.argv[1])\n")
                          _T("found = sorted(b.block.dxf.xref_path for b in doc.blocks ")
                          _T("if b.block.is_xref)\n")
                          _T("sys.exit(0 if found == sys.argv[2:] else print(found) or 1)");
    EXPECT_EQ(run(_T("/usr/bin/python3"), {_T("-c"), paths, _T("xmove/b/sub.dxf"),
                                           _T("..\\a\\parts\\p.dwg"), _T("..\\a\\sub.dwg")}),
              0);
    for (const TCHAR* saved : {_T("xmove/a/back.dxf"), _T("xmove/b/d.dxf")})
        EXPECT_EQ(run(_T("/usr/bin/python3"),
                      {_T("-c"), paths, saved, _T("parts\\p.dwg"), _T("sub.dwg")}),
                  0)
            << ov::os::toDisk(saved);
}

/* A drawing of text and dimension styles, a dimension whose picture's anonymous name the
 * host's dimension has too, an anonymous block, a 3D solid and a second layout, inserted by
 * INSERT and attached and bound by XREF into a drawing holding a dimension, and into one that
 * also holds each name binding gives first (of every kind of named record and entry): the saves
 * hold the drawing's entities with what they name, and the host's entities what they named
 * (the outside judge, xref_judge.py, compares them entity by entity). */
TEST(OvhostXref, InsertAndBindBringWhatTheDrawingNames) {
    std::filesystem::remove_all("xins");
    std::filesystem::create_directory("xins");
    const char* const judge = "platform/host/db/tests/xref_judge.py";
    int status = -1;
    ovtest::scriptOutput(judge, {"--write", "xins"}, &status);
    ASSERT_EQ(status, 0);
    std::filesystem::rename("xins/xref_part.dxf", "xins/part.dxf");
    std::string session;
    std::vector<std::string> pairs;
    for (const auto& [host, saved] :
         {std::pair("xref_host", ""), std::pair("xref_taken", "-taken")}) {
        session += std::string("OPEN xins/") + host + ".dxf\nINSERT xins/part.dxf 0,0 1 0\n" +
                   "SAVEAS DXf xins/inserted" + saved + "-part.dxf\nCLOSE\nOPEN xins/" + host +
                   ".dxf\nXREF Attach part=xins/part.dxf\n0,0 1 1 0\nXREF Bind part\n" +
                   "SAVEAS DXf xins/bound" + saved + "-part.dxf\nCLOSE\n";
        for (const char* came : {"inserted", "bound"})
            pairs.insert(pairs.end(), {"--compare", "xins/part.dxf",
                                       "xins/" + std::string(came) + saved + "-part.dxf"});
    }
    std::ofstream("xins/session.scr") << session;
    ASSERT_EQ(runHostWith({_T("--log"), _T("xins/session.log"), _T("xins/session.scr")}), 0)
        << readText("xins/session.log");
    const std::string log = readText("xins/session.log");
    EXPECT_EQ(ovtest::countOf(log, "Xref \"part\" bound."), 2u) << log;
    const std::string differences =
        ovtest::scriptOutput(judge, pairs, &status, ovtest::Streams::findings);
    EXPECT_EQ(status, 0) << differences;
}

/* Names Unicode folds together (a final sigma and a sigma, a capital I with a dot and an i with
 * a combining dot) are one name when binding numbers what it brings: the drawing's blocks
 * bound beside the host's "W$0$..." take "W$1$...", and ezdxf, which lowers names, reads each
 * bound INSERT into the drawing's own block (a circle), not the host's (a line). */
TEST(OvhostXref, BindNumbersNamesUnicodeFoldsTogether) {
    std::filesystem::remove_all("xfold");
    std::filesystem::create_directory("xfold");
    int status = -1;
    ovtest::outputOf("/usr/bin/python3",
                     {"-c",
                      "import sys, ezdxf\n"
                      "pairs = [('B\\u0391\\u039e\\u039f\\u039d\\u0391\\u03a3', "
                      "'B\\u03b1\\u03be\\u03bf\\u03bd\\u03b1\\u03c2'), ('\\u0130X', 'i\\u0307x')]\n"
                      "host, part = ezdxf.new(), ezdxf.new()\n"
                      "for theirs, ours in pairs:\n"
                      "    host.blocks.new('W$0$' + theirs).add_line((0, 0), (1, 0))\n"
                      "    host.modelspace().add_blockref('W$0$' + theirs, (0, 0))\n"
                      "    part.blocks.new(ours).add_circle((0, 0), 1)\n"
                      "    part.modelspace().add_blockref(ours, (0, 0))\n"
                      "host.saveas(sys.argv[1] + '/host.dxf')\n"
                      "part.saveas(sys.argv[1] + '/W.dxf')\n",
                      "xfold"},
                     &status);
    ASSERT_EQ(status, 0);
    std::ofstream("xfold/session.scr") << "OPEN xfold/host.dxf\n"
                                          "XREF Attach W=xfold/W.dxf\n0,0 1 1 0\n"
                                          "XREF Bind W\n"
                                          "SAVEAS DXf xfold/bound.dxf\n";
    ASSERT_EQ(runHostWith({_T("--log"), _T("xfold/session.log"), _T("xfold/session.scr")}), 0)
        << readText("xfold/session.log");
    const std::string judged = ovtest::outputOf(
        "/usr/bin/python3",
        {"-c",
         "import sys, ezdxf\n"
         "doc = ezdxf.readfile(sys.argv[1])\n"
         "names = [b.name for b in doc.blocks]\n"
         "if len(set(n.lower() for n in names)) != len(names):\n"
         "    print('names joined', names)\n"
         "inserts = doc.blocks.get('W').query('INSERT')\n"
         "drawn = [e.dxftype() for i in inserts for e in doc.blocks.get(i.dxf.name)]\n"
         "if drawn != ['CIRCLE', 'CIRCLE'] or not all('W$1$' in i.dxf.name for i in inserts):\n"
         "    print('bound inserts draw', drawn, [i.dxf.name for i in inserts])\n",
         "xfold/bound.dxf"},
        &status, ovtest::Streams::findings);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(judged, "");
}

/* What a DXF save holds after its header: its classes, tables, blocks, entities, objects and
 * kept sections, each record with its handle. */
std::string recordsOf(const std::string& saved) {
    const std::string end = "\n  0\nENDSEC\n";
    const size_t header = saved.find(end);
    return header == std::string::npos ? saved : saved.substr(header + end.size());
}

/* Binding "part" gives a record or an entry of any kind the name "part$0$<name>", which may
 * take 255 characters: a drawing naming one of 249 characters is refused with the kind, the
 * name and the limit on the command line, before anything is cloned (the save after the
 * refusal holds the records of the save before it); one of 248 is bound. */
TEST(OvhostXref, BindRefusesNamesTooLongToMake) {
    struct Case {
        const char* kind;
        size_t length;
        bool bound;
    };
    const Case cases[] = {{"layer", 249, false},
                          {"linetype", 249, false},
                          {"block", 249, false},
                          {"text style", 249, false},
                          {"dimension style", 249, false},
                          {"multiline style", 249, false},
                          {"multileader style", 249, false},
                          {"image definition", 249, false},
                          {"layer", 248, true},
                          {"text style", 248, true}};
    std::filesystem::remove_all("xlong");
    std::filesystem::create_directory("xlong");
    std::vector<std::string> arguments = {"xlong"};
    std::string session;
    for (size_t i = 0; i < std::size(cases); ++i) {
        arguments.insert(arguments.end(), {cases[i].kind, std::to_string(cases[i].length)});
        const std::string saved = "SAVEAS DXf xlong/" + std::to_string(i);
        session += "OPEN xlong/host.dxf\nXREF Attach part=xlong/" + std::to_string(i) +
                   ".dxf\n0,0 1 1 0\n" + saved + "-attached.dxf\nXREF Bind part\n" + saved +
                   "-bind.dxf\nCLOSE\n";
    }
    int status = -1;
    ovtest::scriptOutput("platform/host/ovhost/tests/make_named_drawings.py", arguments, &status);
    ASSERT_EQ(status, 0);
    std::ofstream("xlong/session.scr") << session;
    ASSERT_EQ(runHostWith({_T("--log"), _T("xlong/session.log"), _T("xlong/session.scr")}), 0)
        << readText("xlong/session.log");
    const std::string log = readText("xlong/session.log");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name(cases[i].length, 'N'), saved = "xlong/" + std::to_string(i);
        const std::string refusal = std::string("** The ") + cases[i].kind + " \"" + name +
                                    "\" cannot be bound: its bound name would be longer than "
                                    "255 characters.";
        EXPECT_EQ(ovtest::countOf(log, refusal), cases[i].bound ? 0u : 1u) << cases[i].kind;
        const std::string attached = readText(saved + "-attached.dxf");
        const std::string bound = readText(saved + "-bind.dxf");
        if (cases[i].bound)
            EXPECT_NE(bound.find("\npart$0$" + name + "\n"), std::string::npos) << cases[i].kind;
        else
            EXPECT_TRUE(recordsOf(bound) == recordsOf(attached)) << cases[i].kind;
    }
    EXPECT_EQ(ovtest::countOf(log, "** Xref \"part\" could not be bound."), 8u) << log;
    EXPECT_EQ(ovtest::countOf(log, "Xref \"part\" bound."), 2u) << log;
}

/* The ezdxf judge of two saves of one drawing, the second after a LINE was drawn, given as
 * pairs of files: each record of the first (the BLOCK and ENDBLK records of every block among
 * them) has its handle in the second, of the same type, and the second's model space holds one
 * LINE more, under a handle of its own. Prints a line for each save that differs. */
const char* const kSameHandlesJudge =
    "import sys, ezdxf\n"
    "for first, second in zip(sys.argv[1::2], sys.argv[2::2]):\n"
    "    before, after = ezdxf.readfile(first), ezdxf.readfile(second)\n"
    // Those of the file: ezdxf gives what it adds handles from the file's seed on.
    "    seed = int(before.header['$HANDSEED'], 16)\n"
    "    own = {h: e for h, e in before.entitydb.items() if int(h, 16) < seed}\n"
    "    moved = [h for h, e in own.items()\n"
    "             if after.entitydb.get(h) is None or after.entitydb[h].dxftype() != e.dxftype()]\n"
    "    drawn = [e.dxftype() for e in after.modelspace() if e.dxf.handle not in own]\n"
    "    if moved or drawn != ['LINE']:\n"
    "        print(second, 'moved', moved, 'drawn', drawn)\n";

/* U after INSERT of a drawing, and after XREF Bind of it attached, gives the host back as it
 * was: the save after U holds the very records of the save before, handles included (the
 * header apart, whose seed of new handles only grows), for a drawing of objects named by
 * handle, the drawings ezdxf writes in each version (3D solids whose bodies stand in the
 * ACDSDATA section among them), the DXF files of other writers the tests hold and a drawing of
 * pointers that name nothing, and for a drawing brought into a host that holds each name
 * binding gives first. The block
 * of the attached drawing keeps the handles of its BLOCK and ENDBLK records from when it is
 * made: a save after a LINE is drawn (and undone before the bind) gives every record the
 * handle of the save before. */
TEST(OvhostXref, UndoOfInsertAndBindGivesTheHostBack) {
    std::filesystem::remove_all("xback");
    std::filesystem::create_directory("xback");
    int status = -1;
    for (const char* writer : {"xref_judge.py", "dxf_corpus.py"}) {
        ovtest::scriptOutput(std::string("platform/host/db/tests/") + writer, {"--write", "xback"},
                             &status);
        ASSERT_EQ(status, 0) << writer;
    }
    const std::string files =
        ovtest::fromEnv("OV_TEST_SOURCE_DIR") + "/platform/host/db/tests/files/";
    std::vector<std::string> drawings = {"xref_part", "R12",   "R2000", "R2004",  "R2007",
                                         "R2010",     "R2013", "R2018", "locked", "R2018-binary"};
    for (const char* file :
         {"solid_acdsdata", "uncommon", "cc_dxflib", "dxflib_R12", "image_unowned_definition",
          "unlisted_images_plot_style", "dangling_pointers"}) {
        std::filesystem::copy_file(files + file + ".dxf", "xback/" + std::string(file) + ".dxf");
        drawings.push_back(file);
    }
    // Saved as xref_part-taken-*.dxf: xref_part brought into xref_taken.dxf.
    const std::string taken = "xref_part-taken";
    std::filesystem::copy_file("xback/xref_part.dxf", "xback/" + taken + ".dxf");
    drawings.push_back(taken);
    std::string session;
    for (const std::string& drawing : drawings) {
        const std::string saved = "SAVEAS DXf xback/" + drawing;
        const std::string host = drawing == taken ? "xref_taken" : "xref_host";
        session += "OPEN xback/" + host + ".dxf\n" + saved + "-before.dxf\nINSERT xback/" +
                   drawing + ".dxf 0,0 1 0\nU\n" + saved + "-insert-undone.dxf\n" +
                   "XREF Attach part=" + drawing + ".dxf\n0,0 1 1 0\n" + saved +
                   "-attached.dxf\nLINE 0,0 5,5\n\n" + saved + "-line.dxf\nU\n" +
                   "XREF Bind part\nU\n" + saved + "-bind-undone.dxf\nCLOSE\n";
    }
    std::ofstream("xback/session.scr") << session;
    ASSERT_EQ(runHostWith({_T("--log"), _T("xback/session.log"), _T("xback/session.scr")}), 0)
        << readText("xback/session.log");
    // Each drawing was inserted (INSERT asks for its scale) and bound.
    const std::string log = readText("xback/session.log");
    EXPECT_EQ(ovtest::countOf(log, "Enter scale factor"), drawings.size()) << log;
    EXPECT_EQ(ovtest::countOf(log, "Xref \"part\" bound."), drawings.size()) << log;
    for (const std::string& drawing : drawings) {
        const std::string saved = "xback/" + drawing;
        ASSERT_NE(readText(saved + "-before.dxf").find("\nEOF\n"), std::string::npos) << drawing;
        EXPECT_TRUE(recordsOf(readText(saved + "-insert-undone.dxf")) ==
                    recordsOf(readText(saved + "-before.dxf")))
            << drawing << " inserted";
        EXPECT_TRUE(recordsOf(readText(saved + "-bind-undone.dxf")) ==
                    recordsOf(readText(saved + "-attached.dxf")))
            << drawing << " bound";
    }
    std::vector<std::string> pairs = {"-c", kSameHandlesJudge};
    for (const std::string& drawing : drawings)
        pairs.insert(pairs.end(),
                     {"xback/" + drawing + "-attached.dxf", "xback/" + drawing + "-line.dxf"});
    const std::string moved =
        ovtest::outputOf("/usr/bin/python3", pairs, &status, ovtest::Streams::findings);
    EXPECT_EQ(status, 0) << moved;
    EXPECT_EQ(moved, "");
}

} // namespace
