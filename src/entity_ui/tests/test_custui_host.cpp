/* End-to-end tests of the user-interface module in the console host: the entity module loads
 * it, pipes are broken, mended and saved under new names, plots show the gaps, and an outside
 * reader (ezdxf) reads the break records of the saved drawings. */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "class_cases.h"
#include "custui_host_util.h"

namespace {

using cadtest::readFile;
using cadtest::run;
using cadtest::runHost;
using custuitest::occurrences;
using custuitest::plot;
using custuitest::runScript;
using custuitest::strokes;

/* A round pipe of length 5 along x, its middle at (2.5, 0, 0). */
const char* const kPipeScript =
    "(arxload \"ov_custdb.dbx\")\n"
    "(entmake '((0 . \"OV_CYLINDER\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . "
    "\"Ov_Cylinder\") (280 . 0) (10 0 0 0) (11 5 0 0) (40 . 0.5) (170 . 2) (171 . 16) "
    "(172 . 0) (173 . 0)))\n"
    "SAVEAS Dwg pipe.dwg\n";

/* The break entries of a DXF file as ezdxf reads them (options as check_breaks.py takes). */
std::string breakEntries(const std::string& dxfFile, std::vector<std::string> options = {}) {
    options.push_back(dxfFile);
    return cadtest::scriptOutput("src/entity_ui/tests/check_breaks.py", options);
}

TEST(CustUiHost, BreakCylinderWritesTheRecordThePipeDrawsWithAGap) {
    int status = -1;
    const std::string log =
        runScript("break",
                  std::string(kPipeScript) + plot("break_whole.svg") +
                      /* 3 and 2 reach the length: refused and asked again. */
                      "BREAKCYLINDER\n2.5,0,0\n3\n2\n2.9\n2\n" + plot("break_one.svg") +
                      /* A second break with the style asked: both pairs, the second style. */
                      "SETBREAKSTYLEPROMPTON\n_BREAKCYLINDER\n1,0,0\nStraight\n0.5\n4\n" +
                      "SAVEAS DXf break.dxf\n",
                  &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(occurrences(log, "Sum of the two distances cannot exceed"), 1u) << log;
    EXPECT_EQ(strokes("break_whole.svg"), 4u);
    EXPECT_EQ(strokes("break_one.svg"), 10u);
    /* The handle (after the two viewport reactor objects), the model-space viewport's corner,
     * the file name backwards (re-keyed to the DXF file's name at its save). */
    EXPECT_EQ(breakEntries("break.dxf"),
              "17$M0_00_0_00$FXD_KAERB: 40=0.58 40=0.6 40=0.1 40=0.2 70=1\n");
}

TEST(CustUiHost, MendCylinderAndMendAllRemoveTheBreaks) {
    int status = -1;
    const std::string breakIt = "BREAKCYLINDER\n2.5,0,0\n1\n1\n";
    const std::string log = runScript(
        "mend",
        std::string(kPipeScript) + breakIt + "MENDCYLINDER\n2.5,0,0\n" + plot("mend_one.svg") +
            breakIt + "MENDALLCYLINDERS\n" + plot("mend_all.svg") + "SAVEAS DXf mend.dxf\n",
        &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(strokes("mend_one.svg"), 4u);
    EXPECT_EQ(strokes("mend_all.svg"), 4u);
    EXPECT_EQ(breakEntries("mend.dxf"), "no OV_BROKENPIPE\n");
}

/* A pipe saved in the drawing file and opened by a host without the entity module is a proxy;
 * saved as DXF there, it is a proxy record of its class that a strict reader takes, and opened
 * with the module loaded it is a pipe again: Lisp answers it as one, it plots, and the DXF
 * saved then writes the pipe's own record. */
TEST(CustUiHost, APipeThroughDxfAsAProxyComesBackAsAPipe) {
    const std::string pipe =
        "(entmake '((0 . \"OV_CYLINDER\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . "
        "\"Ov_Cylinder\") (280 . 0) (10 0 0 0) (11 5 0 0) (40 . 0.5) (170 . 2) (171 . 16) "
        "(172 . 0) (173 . 0)))\n";
    const std::string kind = "(princ (strcat \"\\nkind=\" (cdr (assoc 0 (entget (entlast)))) "
                             "\" \" (rtos (cdr (assoc 40 (entget (entlast)))) 2 2) \"\\n\"))\n";
    const std::string proxyKind =
        "(princ (strcat \"\\nkind=\" (cdr (assoc 0 (entget (entlast)))) \"\\n\"))\n";
    int status = -1;
    std::string log = runScript("proxy_make",
                                "(arxload \"ov_custdb.dbx\")\n" + pipe +
                                    "SAVEAS Dwg proxy_pipe.dwg\nSAVEAS DXf proxy_native.dxf\n",
                                &status);
    ASSERT_EQ(status, 0) << log;
    log = runScript("proxy_open",
                    "OPEN proxy_pipe.dwg\n" + proxyKind + "SAVEAS DXf proxy_pipe.dxf\n", &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("\nkind=ACAD_PROXY_ENTITY\n"), std::string::npos) << log;
    EXPECT_EQ(cadtest::scriptOutput("src/entity_ui/tests/check_proxy_dxf.py",
                                    {"proxy_pipe.dxf", "proxy_native.dxf", "OV_CYLINDER"}, nullptr,
                                    ovtest::Streams::findings),
              "");
    log = runScript("proxy_back",
                    // The module's load changes the new drawing: saved, OPEN asks nothing.
                    "(arxload \"ov_custdb.dbx\")\nSAVEAS Dwg proxy_empty.dwg\n"
                    "OPEN proxy_pipe.dxf\n" +
                        kind + plot("proxy_back.svg") + "SAVEAS DXf proxy_back.dxf\n",
                    &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("\nkind=OV_CYLINDER 0.50\n"), std::string::npos) << log;
    EXPECT_EQ(strokes("proxy_back.svg"), 4u);
    const std::string back = readFile("proxy_back.dxf");
    EXPECT_NE(back.find("  0\nOV_CYLINDER\n"), std::string::npos);
    EXPECT_EQ(back.find("ACAD_PROXY_ENTITY"), std::string::npos);
}

/* What check_proxy_graphics.py says of DXF files (nothing when all is as it wants). */
std::string proxyGraphicsFaults(const std::vector<std::string>& arguments) {
    return ovtest::scriptOutput("src/entity_ui/tests/check_proxy_graphics.py", arguments, nullptr,
                                ovtest::Streams::findings);
}

/* A pipe saved with the module carries the shell it draws as proxy graphics (none with
 * PROXYGRAPHICS 0). Opened without the module, from the drawing file or from DXF, its proxy
 * plots from them (PROXYSHOW 1; 0 plots nothing) and writes them back byte for byte, to DXF,
 * through the drawing file and when bound into another drawing; the proxy notice says how many
 * are drawn. */
TEST(CustUiHost, APipeOpenedWithoutTheModuleIsDrawnFromItsProxyGraphics) {
    int status = -1;
    std::string log = runScript("graphics_make",
                                std::string(kPipeScript) + "SAVEAS DXf graphics_pipe.dxf\n" +
                                    "(setvar \"PROXYGRAPHICS\" 0)\nSAVEAS Dwg graphics_none.dwg\n" +
                                    "SAVEAS DXf graphics_none.dxf\n",
                                &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(proxyGraphicsFaults({"none", "graphics_none.dxf"}), "");
    log = runScript("graphics_open",
                    "OPEN pipe.dwg\n" + plot("graphics_proxy.svg") +
                        "SAVEAS Dwg graphics_again.dwg\nSAVEAS DXf graphics_proxy.dxf\n" +
                        "OPEN graphics_again.dwg\nSAVEAS DXf graphics_again.dxf\n" +
                        "(setvar \"PROXYSHOW\" 0)\n" + plot("graphics_hidden.svg") +
                        "(setvar \"PROXYSHOW\" 1)\nOPEN graphics_pipe.dxf\n" +
                        plot("graphics_kept.svg") + "SAVEAS DXf graphics_kept.dxf\n" +
                        "OPEN graphics_none.dwg\n" + plot("graphics_none.svg"),
                    &status);
    ASSERT_EQ(status, 0) << log;
    // The drawing files hold the pipe and the module's two viewport reactors; the DXF file's
    // reactors are records kept as they are.
    const std::string three = "Proxy information: 3 object(s) of classes not loaded are kept as "
                              "proxies; ";
    EXPECT_EQ(occurrences(log, three + "1 of them are drawn from their proxy graphics."), 2u)
        << log;
    EXPECT_EQ(occurrences(log, "Proxy information: 1 object(s) of classes not loaded are kept as "
                               "proxies; 1 of them are drawn from their proxy graphics."),
              1u)
        << log;
    EXPECT_EQ(occurrences(log, three + "0 of them are drawn from their proxy graphics."), 1u)
        << log;
    EXPECT_GT(strokes("graphics_proxy.svg"), 0u);
    EXPECT_GT(strokes("graphics_kept.svg"), 0u);
    EXPECT_EQ(strokes("graphics_hidden.svg"), 0u);
    EXPECT_EQ(strokes("graphics_none.svg"), 0u);
    for (const char* saved : {"graphics_proxy.dxf", "graphics_again.dxf", "graphics_kept.dxf"})
        EXPECT_EQ(proxyGraphicsFaults({"same", "graphics_pipe.dxf", saved}), "") << saved;
    // Bound into another drawing, the proxy is copied into a block with its graphics.
    log = runScript("graphics_bind",
                    "XREF\nAttach\npipe.dwg\n0,0,0\n1\n1\n0\nXREF\nBind\npipe\n" +
                        plot("graphics_bound.svg") + "SAVEAS DXf graphics_bound.dxf\n",
                    &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_GT(strokes("graphics_bound.svg"), 0u);
    EXPECT_EQ(proxyGraphicsFaults({"within", "graphics_pipe.dxf", "graphics_bound.dxf"}), "");
}

/* Saving as DXF, where the module keys its breaks again as the save completes, leaves the
 * drawing unchanged: the OPEN that follows asks nothing (no answers are given). */
TEST(CustUiHost, SavingAsDxfLeavesNothingToSave) {
    int status = -1;
    const std::string log = runScript(
        "dxfquit",
        std::string(kPipeScript) + "BREAKCYLINDER\n2.5,0,0\n1\n1\nSAVEAS DXf dxfquit.dxf\n" +
            "(princ (strcat \"\\ndbmod=\" (itoa (getvar \"DBMOD\")) \"\\n\"))\n" +
            "OPEN pipe.dwg\n",
        &status);
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("\ndbmod=0\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Save changes"), std::string::npos) << log;
}

/* What mends and resets take out of the drawing leaves it: no dictionary or extension record
 * is filed without an owner that holds it (an outside reader, ezdxf, judges). */
TEST(CustUiHost, MendsAndResetsLeaveNoOwnerlessRecordsInTheSavedFile) {
    int status = -1;
    const std::string breakIt = "BREAKCYLINDER\n2.5,0,0\n1\n1\n";
    const std::string log = runScript(
        "orphans",
        std::string(kPipeScript) + breakIt + "MENDCYLINDER\n2.5,0,0\n" + breakIt +
            "MENDALLCYLINDERS\nSETVIEWPORTDRAWMODE\nCenterline\nRESETALLVIEWPORTDRAWMODES\n" +
            "SAVEAS DXf orphans.dxf\n",
        &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(cadtest::scriptOutput("src/entity_ui/tests/check_owners.py", {"orphans.dxf"}), "");
}

/* U after a command that takes a pipe's break or a viewport's draw mode out, with a save
 * between the command and U, gives the record back keyed to the file each later save writes
 * (the pipe reopened shows its gap, and mending it there takes the gap) and held by its
 * dictionary: an outside reader (ezdxf) finds every owner, and its audit finds nothing, in the
 * save after U and in the drawing reopened and saved again. */
TEST(CustUiHost, UndoAfterASaveGivesTheRecordBackKeyedAndOwned) {
    const std::string breakIt = "BREAKCYLINDER\n2.5,0,0\n2.9\n2\n";
    const struct {
        std::string name;
        std::string before, command;
        std::string keyed; // the break's entry in the saves after U, "" for no break
        size_t reopened;   // strokes of the plot reopened: the gap, or the centre line alone
    } cases[] = {
        {"um", breakIt, "MENDCYLINDER\n2.5,0,0\n", "17$M0_00_0_00$FXD_%sMU: 40=0.58 40=0.6 70=0\n",
         10},
        {"ua", breakIt, "MENDALLCYLINDERS\n", "17$M0_00_0_00$FXD_%sAU: 40=0.58 40=0.6 70=0\n", 10},
        {"ur", "SETVIEWPORTDRAWMODE\nCenterline\n", "RESETALLVIEWPORTDRAWMODES\n", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool pipeBreak = !c.keyed.empty();
        int status = -1;
        const std::string log = runScript(
            c.name,
            std::string(kPipeScript) + c.before + "SAVEAS DXf " + c.name + "b.dxf\n" + c.command +
                "SAVEAS DXf " + c.name + "a.dxf\nU\nSAVEAS DXf " + c.name + "u.dxf\nOPEN " +
                c.name + "u.dxf\n" + plot(c.name + "_reopened.svg") + "SAVEAS DXf " + c.name +
                "o.dxf\n" + (pipeBreak ? "MENDCYLINDER\n2.5,0,0\n" : "") +
                plot(c.name + "_mended.svg"),
            &status, {}, 1);
        ASSERT_EQ(status, 0) << log;
        for (const char* saved : {"u", "o"}) {
            const std::string file = c.name + saved + ".dxf";
            EXPECT_EQ(cadtest::scriptOutput("src/entity_ui/tests/check_owners.py", {file}), "")
                << file;
            if (!pipeBreak)
                continue;
            // The file's name backwards, upper case, ends the key.
            char entry[80];
            std::snprintf(entry, sizeof entry, c.keyed.c_str(), saved[0] == 'u' ? "U" : "O");
            EXPECT_EQ(breakEntries(file), entry) << file;
        }
        EXPECT_EQ(strokes(c.name + "_reopened.svg"), c.reopened) << log;
        EXPECT_EQ(strokes(c.name + "_mended.svg"), pipeBreak ? 4u : c.reopened) << log;
    }
}

/* U after a break or a mend gives back the drawing saved before it, object for object: the
 * first break of a drawing takes back the broken-pipe dictionary it made and its entry in the
 * named objects; REDO gives back the drawing saved after it. Each case runs on the drawing the
 * REDO of the one before left. */
TEST(CustUiHost, UndoAndRedoOfBreaksAndMendsGiveTheSavesBack) {
    const struct {
        const char* name;    // the name U shows
        const char* command; // the lines that run it
    } cases[] = {
        {"BREAKCYLINDER", "BREAKCYLINDER\n2.5,0,0\n2.9\n2\n"},
        {"MENDCYLINDER", "MENDCYLINDER\n2.5,0,0\n"},
        {"BREAKCYLINDER", "BREAKCYLINDER\n2.5,0,0\n1\n1\n"},
        {"MENDALLCYLINDERS", "MENDALLCYLINDERS\n"},
    };
    std::string script = kPipeScript;
    std::vector<std::string> pairs;
    for (size_t index = 0; index < std::size(cases); ++index) {
        const std::string base = "break_undo_" + std::to_string(index);
        script += custuitest::savedAround(base, cases[index].command);
        custuitest::addJudgedPairs(base, pairs);
    }
    int status = -1;
    const std::string log = runScript("break_undo", script, &status);
    ASSERT_EQ(status, 0) << log;
    for (size_t index = 0; index < std::size(cases); ++index) {
        const std::string undone =
            custuitest::undoneShown(log, "break_undo_" + std::to_string(index));
        EXPECT_NE(undone.find(std::string("\n") + cases[index].name + "\n"), std::string::npos)
            << index << undone;
    }
    EXPECT_EQ(custuitest::undoJudged(pairs), custuitest::judgedClean(pairs));
}

/* Each case saves the broken pipe under new names, plots, reopens the last one, plots, saves
 * more and ends with a DXF file named after the case, whose break key the case expects. */
TEST(CustUiHost, SaveAsRekeysTheBreaksSoTheReopenedDrawingShowsThem) {
    struct Case {
        std::string name;
        std::string saves;
        std::string reopened;
        std::string savesAfter;
        std::string entries;
    } cases[] = {
        {"rekey", "SAVEAS Dwg Plant.7-with-a-long-name.dwg\n", "Plant.7-with-a-long-name.dwg",
         "SAVEAS Dwg pipe-again.dwg\n", "17$M0_00_0_00$FXD_YEKER: 40=0.58 40=0.6 70=0\n"},
        /* Saved as an exchange file and then as a drawing again. */
        {"viadxf", "SAVEAS DXf exchange.dxf\nSAVEAS Dwg back.dwg\n", "back.dwg", "",
         "17$M0_00_0_00$FXD_FXDAIV: 40=0.58 40=0.6 70=0\n"},
    };
    for (const Case& c : cases) {
        int status = -1;
        const std::string log = runScript(
            c.name,
            std::string(kPipeScript) + "BREAKCYLINDER\n2.5,0,0\n2.9\n2\n" + c.saves +
                plot(c.name + "_saved.svg") + "OPEN " + c.reopened + "\n" +
                plot(c.name + "_reopened.svg") + c.savesAfter + "SAVEAS DXf " + c.name + ".dxf\n",
            &status);
        ASSERT_EQ(status, 0) << log;
        EXPECT_EQ(strokes(c.name + "_saved.svg"), 10u) << c.name;
        EXPECT_EQ(strokes(c.name + "_reopened.svg"), 10u) << c.name;
        EXPECT_EQ(breakEntries(c.name + ".dxf"), c.entries);
    }
}

/* A pipe of an attached drawing is broken in the host drawing; binding the reference re-keys
 * the break to the pipe's copy, which shows the gap from then on. */
TEST(CustUiHost, BindingAnAttachedDrawingRekeysItsPipesBreaks) {
    int status = -1;
    std::remove("attached.dwg");
    const std::string log =
        runScript("bind",
                  std::string(kPipeScript) + "SAVEAS Dwg attached.dwg\nNEW\nSAVEAS Dwg host.dwg\n" +
                      "XREF\nAttach\nattached.dwg\n0,0,0\n1\n1\n0\n" +
                      "BREAKCYLINDER\n2.5,0,0\n2.9\n2\n" + plot("bind_attached.svg") +
                      "XREF\nBind\nattached\n" + plot("bind_bound.svg") + "SAVEAS DXf bind.dxf\n",
                  &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(strokes("bind_attached.svg"), 10u);
    EXPECT_EQ(strokes("bind_bound.svg"), 10u);
    const std::string entries = breakEntries("bind.dxf");
    const std::string rekeyed = "$M0_00_0_00$FXD_DNIB: 40=0.58 40=0.6 70=0\n";
    EXPECT_EQ(occurrences(entries, "\n"), 1u) << entries;
    ASSERT_GT(entries.size(), rekeyed.size()) << entries;
    EXPECT_EQ(entries.substr(entries.size() - rekeyed.size()), rekeyed) << entries;
}

/* The script that saves a drawing holding one round pipe of length 5 along x at height y. */
std::string pipeDrawing(const std::string& y, const std::string& file) {
    return "NEW\n(entmake '((0 . \"OV_CYLINDER\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . "
           "\"Ov_Cylinder\") (280 . 0) (10 0 " +
           y + " 0) (11 5 " + y +
           " 0) (40 . 0.5) (170 . 2) (171 . 16) (172 . 0) (173 . 0)))\nSAVEAS Dwg " + file + "\n";
}

/* The whole product loaded as the plant example loads it; three drawings of one pipe each are
 * attached to a host drawing, their pipes broken there, and bound: two by the command-line
 * form in one command (renamed symbols), the third inserted (BINDTYPE 1). Every bound pipe
 * keeps its break: the plot shows the gaps, and the saved drawing keys each entry by the
 * bound pipe's own handle and the host drawing. */
TEST(CustUiHost, BoundAndInsertedReferencesKeepTheirPipesBreaks) {
    int status = -1;
    for (const char* file : {"pa.dwg", "pb.dwg", "pc.dwg", "ph.dwg"})
        std::remove(file);
    const std::string log = runScript(
        "bindall",
        "(arxload \"ov_cadsvc.arx\")\n(arxload \"ov_start.arx\")\n(arxload \"ov_custdb.dbx\")\n"
        "(arxload \"Ov_CADProperties.arx\")\n(arxload \"ovtestcad.arx\")\n" +
            pipeDrawing("0", "pa.dwg") + pipeDrawing("10", "pb.dwg") + pipeDrawing("20", "pc.dwg") +
            "NEW\nSAVEAS Dwg ph.dwg\n" +
            "-XREF\nAttach\npa.dwg\n0,0,0\n1\n1\n0\n-XREF\nAttach\npb.dwg\n0,0,0\n1\n1\n0\n" +
            "-XREF\nAttach\npc.dwg\n0,0,0\n1\n1\n0\n" +
            "BREAKCYLINDER\n2.5,0,0\n2.9\n2\nBREAKCYLINDER\n2.5,10,0\n1\n1\n" +
            "BREAKCYLINDER\n2.5,20,0\n1\n3\n" + plot("bindall_attached.svg") +
            "-XREF\nBind\npa,pb\n(setvar \"BINDTYPE\" 1)\n-XREF\nBind\npc\n" +
            plot("bindall_bound.svg") + "SAVEAS DXf pbound.dxf\n",
        &status);
    ASSERT_EQ(status, 0) << log;
    for (const char* name : {"pa", "pb", "pc"})
        EXPECT_NE(log.find("Xref \"" + std::string(name) + "\" bound."), std::string::npos) << log;
    EXPECT_EQ(strokes("bindall_attached.svg"), 30u);
    EXPECT_EQ(strokes("bindall_bound.svg"), 30u);
    const std::string entries = breakEntries("pbound.dxf", {"--owners"});
    for (const char* entry : {"OV_CYLINDER in pa [0-9A-F]+\\$M0_00_0_00\\$FXD_DNUOBP: "
                              "40=0.58 40=0.6 70=0",
                              "OV_CYLINDER in pb [0-9A-F]+\\$M0_00_0_00\\$FXD_DNUOBP: "
                              "40=0.2 40=0.8 70=0",
                              "OV_CYLINDER in pc [0-9A-F]+\\$M0_00_0_00\\$FXD_DNUOBP: "
                              "40=0.2 40=0.4 70=0"})
        EXPECT_TRUE(std::regex_search(entries, std::regex(entry))) << entry << "\n" << entries;
    EXPECT_EQ(occurrences(entries, "\n"), 3u) << entries;
}

/* The model-space entities of a DXF file as ezdxf reads them, with their OV_GRP texts. */
std::string modelSpaceEntities(const std::string& dxfFile) {
    return cadtest::scriptOutput("src/entity_ui/tests/check_entities.py", {dxfFile, "OV_GRP"});
}

/* The first pipe gets a solid copy beside it; the second is replaced by its solid under its
 * own handle (its extended data moving along is checked in process). */
TEST(CustUiHost, SolidCopiesAndReplacementsAreReadByAnOutsideReader) {
    int status = -1;
    const std::string log = runScript(
        "convert",
        std::string(kPipeScript) + "COPYASACIS\nL\n\n" +
            "(entmake '((0 . \"OV_CYLINDER\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . "
            "\"Ov_Cylinder\") (280 . 0) (10 0 2 0) (11 4 2 0) (40 . 0.25) (170 . 2) (171 . 16) "
            "(172 . 0) (173 . 0)))\n" +
            "(cdr (assoc 5 (entget (entlast))))\n" + "REPLACEWITHACIS\nL\n\n" +
            "SAVEAS DXf convert.dxf\n",
        &status);
    ASSERT_EQ(status, 0) << log;
    const std::string entities = modelSpaceEntities("convert.dxf");
    /* The replaced pipe's handle as the host printed it before the replacement. */
    const size_t quote = log.rfind("\"", log.find("REPLACEWITHACIS"));
    ASSERT_NE(quote, std::string::npos) << log;
    const size_t open = log.rfind("\"", quote - 1);
    const std::string handle = log.substr(open + 1, quote - open - 1);
    /* The copy is a new solid; the pipe it was made of stays. */
    const std::string copy = "OV_CYLINDER 17\n3DSOLID ";
    ASSERT_EQ(entities.substr(0, copy.size()), copy) << entities;
    const size_t copyEnd = entities.find('\n', copy.size());
    EXPECT_NE(entities.substr(copy.size(), copyEnd - copy.size()), handle);
    EXPECT_EQ(entities.substr(copyEnd + 1), "3DSOLID " + handle + "\n") << entities << log;
}

/* The viewport reactor objects are filed with the drawing and read back as their classes;
 * reopening the drawing gives no record a second reactor. */
TEST(CustUiHost, ViewportReactorsSurviveSaveAndReopenOnce) {
    int status = -1;
    const std::string log = runScript(
        "vpreact", std::string(kPipeScript) + "OPEN pipe.dwg\nSAVEAS DXf vpreact.dxf\n", &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(cadtest::scriptOutput("src/entity_ui/tests/check_vpreactors.py", {"vpreact.dxf"}),
              "OV__VIEWPORT_TABLE_REACTOR: OV_VIEWPORTTABLEREACTOR\n"
              "OV__VIEWPORT_TABLERECAORD_REACTOR: OV_VPTABLERECORD\n*Active: 1\n");
}

/* Each per-viewport draw mode changes the line segments a plot of the viewport holds (a mesh
 * pipe draws its facets as segments of one stroke); the mode is filed with the
 * drawing, and System or RESETALLVIEWPORTDRAWMODES give the module's mode back. */
TEST(CustUiHost, ViewportDrawModesChangeThePlotAndSurviveReopening) {
    int status = -1;
    const std::string mode = "SETVIEWPORTDRAWMODE\n";
    const std::string log =
        runScript("vpmode",
                  std::string(kPipeScript) + plot("vpmode_module.svg") + mode + "Centerline\n" +
                      plot("vpmode_centerline.svg") + "SAVEAS Dwg vpmode.dwg\nOPEN vpmode.dwg\n" +
                      plot("vpmode_reopened.svg") + mode + "centerwireFrame\n" +
                      plot("vpmode_centerwire.svg") + mode + "Mesh\n" + plot("vpmode_mesh.svg") +
                      mode + "Wireframe\n" + plot("vpmode_wireframe.svg") + mode + "System\n" +
                      plot("vpmode_system.svg") + mode + "Centerline\nRESETALLVIEWPORTDRAWMODES\n" +
                      plot("vpmode_reset.svg"),
                  &status, {}, 1);
    ASSERT_EQ(status, 0) << log;
    const std::pair<std::string, size_t> expected[] = {
        {"vpmode_module.svg", 4u},     {"vpmode_centerline.svg", 1u}, {"vpmode_reopened.svg", 1u},
        {"vpmode_centerwire.svg", 5u}, {"vpmode_mesh.svg", 49u},      {"vpmode_wireframe.svg", 4u},
        {"vpmode_system.svg", 4u},     {"vpmode_reset.svg", 4u},
    };
    for (const auto& [file, count] : expected)
        EXPECT_EQ(occurrences(readFile(file), " L "), count) << file << log;
}

/* A layout with three viewports (written by an outside writer, ezdxf): the mode chosen in one
 * viewport changes its plot and no other's; System there leaves the other its own mode. */
TEST(CustUiHost, EachViewportOfALayoutKeepsItsOwnDrawMode) {
    ASSERT_EQ(run("/usr/bin/python3",
                  {cadtest::fromEnv("OV_TEST_SOURCE_DIR") + "/src/entity_ui/tests/make_layout.py",
                   "layout.dxf"}),
              0);
    const auto inViewport = [](int window, const std::string& then) {
        return "(setvar \"CVPORT\" " + std::to_string(window) + ")\n" + then;
    };
    const std::string mode = "SETVIEWPORTDRAWMODE\n";
    int status = -1;
    const std::string log = runScript(
        "layout",
        "OPEN layout.dxf\n" + std::string(kPipeScript) + "(setvar \"TILEMODE\" 0)\n" +
            inViewport(2, mode + "Centerline\n") + inViewport(3, mode + "Mesh\n") +
            inViewport(2, plot("layout_2.svg")) + inViewport(3, plot("layout_3.svg")) +
            inViewport(4, plot("layout_4.svg")) + inViewport(2, mode + "System\n") +
            inViewport(2, plot("layout_2_system.svg")) + inViewport(3, plot("layout_3_kept.svg")),
        &status, {}, 1);
    ASSERT_EQ(status, 0) << log;
    const std::pair<std::string, size_t> expected[] = {
        {"layout_2.svg", 1u},        {"layout_3.svg", 49u},      {"layout_4.svg", 4u},
        {"layout_2_system.svg", 4u}, {"layout_3_kept.svg", 49u},
    };
    for (const auto& [file, count] : expected)
        EXPECT_EQ(occurrences(readFile(file), " L "), count) << file << log;
}

/* SETCENTERLINECOLOR takes the colour chosen in the host's colour dialog; a cancelled dialog
 * keeps it. */
TEST(CustUiHost, CentreLineColourFromTheColourDialog) {
    int status = -1;
    const std::string log = runScript(
        "cldialog",
        std::string(kPipeScript) + "SETCENTERLINE\nSETCENTERLINECOLOR\n" +
            plot("cldialog_chosen.svg") + "SETCENTERLINECOLOR\n" + plot("cldialog_cancelled.svg"),
        &status, {}, 1, "3\nCancel\n");
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(occurrences(log, " *Cancel*"), 1u) << log;
    for (const char* file : {"cldialog_chosen.svg", "cldialog_cancelled.svg"})
        EXPECT_EQ(occurrences(readFile(file), "stroke:rgb(0%,100%,0%)"), 1u) << file << log;
}

} // namespace

/* The module-wide draw modes: each command changes the line segments of the plot (SETMESH
 * then SETCENTERLINE leaves the centre line alone), and the centre line takes the colour
 * given by number from then on. */
TEST(CustUiHost, ModuleDrawModesChangeThePlotAndTheCentreLineTakesItsColour) {
    const struct {
        std::string commands;
        size_t segments;
        bool red;
    } steps[] = {
        {"SETMESH\n", 49u, false},
        {"SETCENTERLINE\n", 1u, false},
        {"SETCENTERLINECOLORNUM\n1\n", 1u, true},
        {"SETCENTERWIREFRAME\n", 5u, true},
        {"SETWIREFRAME\n", 4u, false},
    };
    std::string script = kPipeScript;
    for (size_t step = 0; step < std::size(steps); ++step)
        script += steps[step].commands + plot("drawmode_" + std::to_string(step) + ".svg");
    int status = -1;
    const std::string log = runScript("drawmode", script, &status, {}, 1);
    ASSERT_EQ(status, 0) << log;
    for (size_t step = 0; step < std::size(steps); ++step) {
        const std::string svg = readFile("drawmode_" + std::to_string(step) + ".svg");
        EXPECT_EQ(occurrences(svg, " L "), steps[step].segments) << steps[step].commands << log;
        EXPECT_EQ(svg.find("stroke:rgb(100%,0%,0%)") != std::string::npos, steps[step].red)
            << steps[step].commands;
    }
}

/* Rims, centre line on hide and clipped graphics go into the display word each class keeps
 * them in: two pipes and a bend, whose word an outside reader finds in the saved DXF. */
TEST(CustUiHost, DisplayBitsAreWrittenIntoTheEntitiesDisplayWord) {
    int status = -1;
    const std::string log = runScript(
        "bits",
        std::string(kPipeScript) +
            "(entmake '((0 . \"OV_CYLINDER\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . "
            "\"Ov_Cylinder\") (280 . 0) (10 0 3 0) (11 5 3 0) (40 . 0.5) (170 . 2) (171 . 16) "
            "(172 . 0) (173 . 0)))\n"
            "(entmake '((0 . \"OV_TORUS\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . "
            "\"Ov_Torus\") (280 . 0) (10 10 2 0) (140 . 2.0) (11 0 0 1) (12 0 -1 0) (141 . 0.0) "
            "(142 . 1.5707963267949) (143 . 0.5) (144 . 0.5) (170 . 8) (171 . 16) (172 . 0) "
            "(173 . 0)))\n"
            /* Enter: the start rims; then both rims of the second pipe off again. */
            "SETOBJECTRIMSON\n\nALL\n\n" +
            "SETOBJECTRIMSOFF\n2\n2.5,3,0\n\n" + "SETSHOWCENTERLINEONHIDE\nYes\nALL\n\n" +
            "SETCLIPPEDGRAPHICS\nYes\nALL\n\n" + "SAVEAS DXf bits.dxf\n",
        &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(
        cadtest::scriptOutput("src/entity_ui/tests/check_displayword.py", {"bits.dxf", "172"}),
        "OV_CYLINDER 17 25\nOV_CYLINDER 1A 24\nOV_TORUS 1B 5\n")
        << log;
}

/* What the product sets up in a drawing as it opens (the viewport reactors) is no step of the
 * user's: U right after the host started with the product in its start-up modules, or right
 * after opening a drawing another program wrote (which lacks them) or one saved with the
 * product after an edit, takes nothing; the saves after U keep the reactors. */
TEST(CustUiHost, UndoRightAfterOpeningTakesNothing) {
    ASSERT_EQ(run("/usr/bin/python3",
                  {cadtest::fromEnv("OV_TEST_SOURCE_DIR") + "/src/entity_ui/tests/make_layout.py",
                   "outside.dxf"}),
              0);
    const char* const opened[] = {"outside.dxf", "pipe.dwg"};
    std::string script = "U\nSAVEAS DXf undone_started.dxf\n" + std::string(kPipeScript);
    std::vector<std::string> saved = {"undone_started.dxf"};
    for (const char* file : opened) {
        saved.push_back(std::string("undone_") + file + ".dxf");
        script += std::string("OPEN ") + file + "\nU\nSAVEAS DXf " + saved.back() + "\n";
    }
    int status = -1;
    const std::string log = runScript("openundo", script, &status, {"--load", "ov_custdb.dbx"});
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(occurrences(log, "\nEverything has been undone\n"), saved.size()) << log;
    for (const std::string& file : saved)
        EXPECT_EQ(cadtest::scriptOutput("src/entity_ui/tests/check_vpreactors.py", {file}),
                  "OV__VIEWPORT_TABLE_REACTOR: OV_VIEWPORTTABLEREACTOR\n"
                  "OV__VIEWPORT_TABLERECAORD_REACTOR: OV_VPTABLERECORD\n*Active: 1\n")
            << file;
}

/* Each configuration of the host's start-up modules: none, or the product with the test
 * application that reaches ov_CADDrawing_open. */
struct StartUp {
    const char* name;
    std::vector<std::string> modules;
};

/* The script lines that print "<label>: <DBMOD>" on a line of their own, then undo once. */
std::string dbmodThenUndo(const std::string& label) {
    return "(princ (strcat \"\\n" + label + ": \" (itoa (getvar \"DBMOD\")) \"\\n\"))\nU\n";
}

/* What the product writes in a drawing as the host starts with it or opens a drawing (its
 * viewport reactors, preferences, the drawing's identity) is no change and no step of the
 * user's, with the product loaded as without it: a script whose first line is OPEN runs
 * without a question; in the start drawing and in each drawing opened (a drawing file, the
 * product's DXF, an outside DXF), and in one ov_CADDrawing_open opens, DBMOD reads 0 and the
 * first U takes nothing; QUIT then asks nothing. A save is no step of undo: after an edit,
 * COPY and SAVEAS, U takes the COPY. */
TEST(CustUiHost, DrawingsStartUnchangedAndASaveIsNoStepOfUndo) {
    ASSERT_EQ(run("/usr/bin/python3",
                  {cadtest::fromEnv("OV_TEST_SOURCE_DIR") + "/src/entity_ui/tests/make_layout.py",
                   "start_outside.dxf"}),
              0);
    int status = -1;
    std::string log = runScript(
        "start_make",
        std::string(kPipeScript) +
            "(entmake '((0 . \"LINE\") (10 0 0 0) (11 1 0 0)))\nSAVEAS Dwg start_plant.dwg\n"
            "SAVEAS DXf start_plant.dxf\n",
        &status);
    ASSERT_EQ(status, 0) << log;
    const char* const opened[] = {"start_plant.dwg", "start_plant.dxf", "start_outside.dxf"};
    const StartUp startUps[] = {
        {"bare", {}},
        {"product",
         {"--load", "ov_cadsvc.arx", "--load", "ov_start.arx", "--load", "ov_custdb.dbx", "--load",
          "ov_custui.arx", "--load", "ovtestcad.arx"}},
    };
    const std::string lines = "(sslength (ssget \"X\" '((0 . \"LINE\"))))";
    for (const StartUp& startUp : startUps) {
        SCOPED_TRACE(startUp.name);
        const bool product = !startUp.modules.empty();
        std::string script, edits = dbmodThenUndo("dbmod start") + "(setvar \"FILEDIA\" 0)\n";
        std::vector<std::string> labels = {"dbmod start"};
        for (const char* file : opened) {
            labels.push_back(std::string("dbmod ") + file);
            script += std::string("OPEN ") + file + "\n" + dbmodThenUndo(labels.back());
            // OPEN asks to discard the edits of the drawing before, from the second on.
            edits += std::string("OPEN\n") + (file == opened[0] ? "" : "Yes\n") + file +
                     "\n(entmake '((0 . \"LINE\") (10 0 5 0) (11 1 5 0)))\n(setq before " + lines +
                     " e (entlast))\nCOPY\n!e\n\n0,0\n0,10\nSAVEAS DXf start_copied.dxf\n" +
                     (file == opened[0] ? "" : "Yes\n") + "U\n(princ (strcat \"\\ncopy " + file +
                     ": \" (vl-princ-to-string (= before " + lines + ")) \"\\n\"))\n";
        }
        if (product) {
            script += "(princ (strcat \"\\nmade: \" (vl-princ-to-string (ovt_dwg_create nil "
                      "\"start_made.dwg\" \"MADE\" \"Plant A\" \"P-17\" 3 0 1)) \" \" (getvar "
                      "\"DWGNAME\") \"\\n\"))\n" +
                      dbmodThenUndo("dbmod start_made.dwg");
            labels.push_back("dbmod start_made.dwg");
        }
        script += "QUIT\n";
        log =
            runScript(std::string("start_open_") + startUp.name, script, &status, startUp.modules);
        EXPECT_EQ(status, 0) << log;
        EXPECT_EQ(occurrences(log, "\nEverything has been undone\n"), labels.size() - 1) << log;
        EXPECT_EQ(cadtest::shown(log, "made"), product ? "1 start_made.dwg" : "<not shown>") << log;
        const std::string started = log;
        log = runScript(std::string("start_edit_") + startUp.name, edits, &status, startUp.modules,
                        1);
        EXPECT_EQ(status, 0) << log;
        EXPECT_EQ(occurrences(log, "\nEverything has been undone\n"), 1u) << log;
        for (const std::string& label : labels)
            EXPECT_EQ(cadtest::shown(label == "dbmod start" ? log : started, label), "0")
                << label << "\n"
                << started << log;
        for (const char* file : opened)
            EXPECT_EQ(cadtest::shown(log, std::string("copy ") + file), "T") << file << "\n" << log;
    }
}

/* A copy whose group's master was not copied with it is in no plant group, also when the
 * master is gone from the drawing (erased, or moved into a block by BLOCK) and the group
 * keeps its state for the purge: the copy of a member carries no group record and answers no
 * group, and the group lists its own members alone. So it is once the drawing is saved and
 * opened again, as a drawing file and as DXF (which holds no erased entity, so that the
 * members' master handle names nothing there). */
TEST(CustUiHost, ACopyOfAMemberWhoseMasterIsGoneIsInNoGroup) {
    const struct {
        const char* label;
        const char* edit; // what takes the master away
    } cases[] = {
        {"erased", "ERASE\n!m\n\n"},
        {"blocked", "BLOCK\nMB\n0,0\n!m\n\n"},
    };
    std::string script = "(arxload \"ov_custdb.dbx\")\n(arxload \"ovtestcad.arx\")\n";
    std::vector<std::string> labels;
    for (const auto& c : cases) {
        for (const auto& reopen : cadtest::kReopens) {
            const std::string reopened = cadtest::reopenedLines(reopen, "gonecopy_", labels.size());
            labels.push_back(std::string(c.label) + " " + reopen.label);
            script += std::string("NEW\n(defun ln (y) (entmake (list '(0 . \"LINE\") (list 10 0.0 "
                                  "y 0.0) (list 11 10.0 y 0.0))) (entlast))\n"
                                  "(setq m (ln 0) a (ln 1) b (ln 2) g (ov_Group_createFromSelSet "
                                  "\"PIPE\" \"OV_P\" nil m (ssadd b (ssadd a))))\n"
                                  // kept aside where a drawing opened (whose Lisp starts
                                  // afresh) reads them
                                  "(mapcar 'setenv '(\"OV_GONE_A\" \"OV_GONE_B\") (mapcar "
                                  "'(lambda (e) (cdr (assoc 5 (entget e)))) (list a b)))\n") +
                      c.edit + reopened +
                      "(setq a (handent (getenv \"OV_GONE_A\")) b (handent (getenv "
                      "\"OV_GONE_B\")) g (ov_Group_getId \"OV_P\"))\n"
                      "COPY\n!a\n\n0,0\n0,10\n(setq c (entlast))\n(princ (strcat \"\\ncase " +
                      labels.back() +
                      ": \" (vl-princ-to-string (list (ov_Group_getFromMember c) "
                      "(ov_Group_isAMember c) (assoc -3 (entget c '(\"OV_GRP\"))) (equal "
                      "(ov_Group_getMemberList g) (list a b)))) \"\\n\"))\n";
        }
    }
    int status = -1;
    // Each case's drawing is left changed by its COPY.
    const std::string log =
        runScript("gonecopy", script, &status, {"--load", "ov_cadsvc.arx"}, labels.size());
    ASSERT_EQ(status, 0) << log;
    for (const std::string& label : labels)
        EXPECT_EQ(cadtest::shown(log, "case " + label), "(nil nil nil T)") << label << "\n" << log;
}

/* The drawing the undo and query tests open: a pipe, and no plant group, so that the drawing
 * knows no application of plant groups. */
const char* const kQueriedPipe =
    "(arxload \"ov_custdb.dbx\")\n"
    "(entmake '((0 . \"OV_CYLINDER\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . "
    "\"Ov_Cylinder\") (280 . 0) (10 0 0 0) (11 5 0 0) (40 . 0.5) (170 . 2) (171 . 16) "
    "(172 . 0) (173 . 0)))\n"
    "SAVEAS Dwg queried_pipe.dwg\n";

/* A question or a display command changes nothing, with the product loaded as without it:
 * after each, DBMOD reads 0 on the drawing of a pipe (e) that knows no plant group (the group
 * look-ups answer, and register no application). */
TEST(CustUiHost, QuestionsAndDisplayCommandsLeaveTheDrawingUnchanged) {
    int status = -1;
    std::string log = runScript("queried_make", kQueriedPipe, &status);
    ASSERT_EQ(status, 0) << log;
    const struct {
        const char* label;
        const char* lines;
        bool product; // a question of the product's, asked with it loaded alone
    } questions[] = {
        {"group of member", "(ov_Group_getFromMember e)\n", true},
        {"group of member to root", "(ov_Group_getFromMember e 1)\n", true},
        {"is a member", "(ov_Group_isAMember e)\n", true},
        {"group by name", "(ov_Group_getId \"OV_Q\")\n", true},
        {"hide", "HIDE\n", false},
        {"shade", "SHADE\n", false},
        {"hide all", "HIDEALL\n", true},
        {"list", "LIST\n!e\n\n", false},
    };
    const StartUp startUps[] = {
        {"bare", {}},
        {"product",
         {"--load", "ov_cadsvc.arx", "--load", "ov_start.arx", "--load", "ov_custdb.dbx", "--load",
          "ov_custui.arx", "--load", "ovtestcad.arx"}},
    };
    for (const StartUp& startUp : startUps) {
        SCOPED_TRACE(startUp.name);
        const bool product = !startUp.modules.empty();
        std::string script = "OPEN queried_pipe.dwg\n(setq e (entnext))\n";
        for (const auto& question : questions) {
            if (product || !question.product)
                script += question.lines + std::string("(princ (strcat \"\\ndbmod ") +
                          question.label + ": \" (itoa (getvar \"DBMOD\")) \"\\n\"))\n";
        }
        log = runScript(std::string("queried_") + startUp.name, script + "QUIT\n", &status,
                        startUp.modules);
        EXPECT_EQ(status, 0) << log;
        for (const auto& question : questions) {
            if (product || !question.product) {
                EXPECT_EQ(cadtest::shown(log, std::string("dbmod ") + question.label), "0")
                    << question.label << "\n"
                    << log;
            }
        }
    }
}

/* HIDE, SHADE, HIDEALL and SHADEALL draw every class and change nothing: DBMOD reads 0 after
 * each, on a drawing of one entity of the class just saved. */
TEST(CustUiHost, DisplayCommandsLeaveADrawingOfEveryClassUnchanged) {
    const char* const commands[] = {"HIDE", "SHADE", "HIDEALL", "SHADEALL"};
    std::string script;
    for (size_t i = 0; i < std::size(custuitest::kClasses); ++i) {
        const custuitest::ClassCase& c = custuitest::kClasses[i];
        script += std::string("NEW\n") + custuitest::kHelpers + custuitest::made(c) +
                  "SAVEAS Dwg displayed_" + std::to_string(i) + ".dwg\n";
        for (const char* command : commands)
            script += command + std::string("\n") +
                      custuitest::told(c, command, "(itoa (getvar \"DBMOD\"))");
    }
    int status = -1;
    const std::string log =
        runScript("displayed", script, &status,
                  {"--load", "ov_cadsvc.arx", "--load", "ov_start.arx", "--load", "ov_custdb.dbx",
                   "--load", "ov_custui.arx", "--load", "ovtestcad.arx"});
    ASSERT_EQ(status, 0) << log;
    for (const custuitest::ClassCase& c : custuitest::kClasses)
        for (const char* command : commands)
            EXPECT_EQ(cadtest::shown(log, std::string(c.label) + " " + command), "0")
                << c.label << " " << command;
}

/* SETCENTERLINECOLORNUM takes the colour numbers an entity takes (0 to 256) and refuses any
 * other, saying so: the drawing saves the last number taken. */
TEST(CustUiHost, ACentreLineColourNoEntityTakesIsRefused) {
    std::string script = "(arxload \"ov_custdb.dbx\")\nSETCENTERLINECOLORNUM\n3\n";
    for (const char* refused : {"30000", "257", "-1"})
        script += std::string("SETCENTERLINECOLORNUM\n") + refused + "\n";
    int status = -1;
    const std::string log =
        runScript("centre_colour", script + "SAVEAS DXF centre_colour.dxf\n", &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(occurrences(log, "is no colour number (0 to 256): the colour is not changed."), 3u)
        << log;
    const std::string saved =
        cadtest::scriptOutput("src/entity_ui/tests/check_prefs.py", {"centre_colour.dxf"}, nullptr,
                              ovtest::Streams::findings);
    EXPECT_NE(saved.find(" CENTERLINECOLOR=3 "), std::string::npos) << saved;
}

/* U after each of the product's settings commands and each command that changes nothing, with
 * a save between the command and U, names the command and gives back the drawing saved before
 * it, object for object; REDO the drawing saved after it. A setting is saved with the drawing,
 * so U gives back its value before (SETMESH: the pipe's graphics too); a command that changes
 * nothing is a step all the same, and the line drawn before it stays. */
TEST(CustUiHost, UndoAndRedoOfSettingsAndCommandsThatChangeNothingGiveTheSavesBack) {
    const struct {
        const char* label;
        const char* command; // the lines that run it
        const char* name;    // the name U shows
    } cases[] = {
        {"colour", "SETCENTERLINECOLORNUM\n3\n", "SETCENTERLINECOLORNUM"},
        {"torus", "SETTORUSCENTERLINEMODE\nExtended\n", "SETTORUSCENTERLINEMODE"},
        {"clip", "SETCLIPPEDGRAPHICSTYPE\nQuadrants\n", "SETCLIPPEDGRAPHICSTYPE"},
        {"straight", "SETBREAKSTYLESTRAIGHT\n", "SETBREAKSTYLESTRAIGHT"},
        {"prompt", "SETBREAKSTYLEPROMPTON\n", "SETBREAKSTYLEPROMPTON"},
        {"centre wireframe", "SETCENTERWIREFRAME\n", "SETCENTERWIREFRAME"},
        {"centre line", "SETCENTERLINE\n", "SETCENTERLINE"},
        {"mesh", "SETMESH\n", "SETMESH"},
        {"sphere", "SETSPHERERELATIVESIZE\n40\n", "SETSPHERERELATIVESIZE"},
        {"zoom", "ZOOM\nExtents\n", "ZOOM"},
        {"regen", "REGEN\n", "REGEN"},
        {"ucs save", "UCS\nSave\nKEPT\n", "UCS"},
        {"view save", "VIEW\nSave\nKEPT\n", "VIEW"},
        {"erase nothing", "ERASE\n\n", "ERASE"},
        {"list", "LIST\n!e\n\n", "LIST"},
        {"broken pipes", "UPDATEBROKENPIPEDICTIONARY\n", "UPDATEBROKENPIPEDICTIONARY"},
    };
    std::string script = std::string(kQueriedPipe) + "(setq e (entlast))\n";
    std::vector<std::string> pairs;
    for (size_t index = 0; index < std::size(cases); ++index) {
        const std::string base = "setting_undo_" + std::to_string(index);
        const std::string y = std::to_string(index + 2);
        script += "LINE\n0," + y + "\n1," + y + "\n\n" +
                  custuitest::savedAround(base, cases[index].command);
        custuitest::addJudgedPairs(base, pairs);
    }
    int status = -1;
    const std::string log = runScript("setting_undo", script, &status);
    ASSERT_EQ(status, 0) << log;
    for (size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].label);
        const std::string undone =
            custuitest::undoneShown(log, "setting_undo_" + std::to_string(index));
        EXPECT_NE(undone.find(std::string("\n") + cases[index].name + "\n"), std::string::npos)
            << undone;
    }
    EXPECT_EQ(custuitest::undoJudged(pairs), custuitest::judgedClean(pairs));
}
