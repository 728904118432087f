/* Tests of the host's editing and display commands: MOVE, COPY, ROTATE, MIRROR, SCALE and
 * STRETCH on lines (with a selection filter watching their batches, and UNDO taking each
 * back), refused and cancelled input, LIST, LAYER, LINETYPE with a linetype file, VIEW,
 * HIDE, SHADE, MSPACE, PSPACE and the extents ZOOM Extents keeps. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ed_test_print.h"
#include "db_database.h"
#include "db_line.h"
#include "db_point.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "ed_api.h"
#include "ed_host.h"
#include "ed_select.h"
#include "gs_view.h"
#include "lisp_interp.h"
#include "os_text.h"
#include "rx_host.h"

namespace {

// Records the command running at each batch a selection offers.
struct BatchWatcher : AcEdSSGetFilter {
    // One entry per batch, as "<CMDNAMES> <batch length>", for example "SCALE 2".
    std::vector<std::string> seen;
    void ssgetAddFilter(int, AcEdSelectionSetService&, const AcDbObjectIdArray&,
                        const AcDbObjectIdArray& batch) override {
        resbuf names{};
        acedGetVar(_T("CMDNAMES"), &names);
        seen.push_back(ov::os::toDisk(names.resval.rstring) + " " + std::to_string(batch.length()));
        free(names.resval.rstring);
    }
};

// Each test gets a new database as the working database and two lines: line from 0,0 to 10,0 and
// other from 20,20 to 30,20. The watcher is registered on the document. TearDown removes the
// reactor before it drops the document and deletes the database.
struct Editing : ::testing::Test {
    void SetUp() override {
        printed.clear();
        ovrx_setPrinter(capture);
        hosted::resetSystemVariables();
        hosted::clearInput();
        hosted::resetSelectionSets();
        hosted::resetUndo();
        db = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(db);
        hostlisp::setCurrentDocument(document());
        ASSERT_EQ(addSSgetFilterInputContextReactor(document(), &watcher), Acad::eOk);
        line = addLine({0, 0, 0}, {10, 0, 0});
        other = addLine({20, 20, 0}, {30, 20, 0});
    }
    void TearDown() override {
        removeSSgetFilterInputContextReactor(document(), &watcher);
        hostlisp::setCurrentDocument(nullptr);
        hosted::resetSelectionSets();
        hosted::resetUndo();
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        delete db;
        ovrx_setPrinter(nullptr);
        hosted::clearInput();
        hosted::resetSystemVariables();
        ovgs_resetViews();
    }
    // The same pointer goes to setCurrentDocument and to every reactor registration and removal,
    // so they all refer to one document.
    AcApDocument* document() { return reinterpret_cast<AcApDocument*>(this); }
    // Opens model space for write, appends the line and closes both objects. It uses EXPECT, not
    // ASSERT, so it still returns an id after a failure.
    AcDbObjectId addLine(AcGePoint3d from, AcGePoint3d to) {
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        auto* made = new AcDbLine(from, to);
        EXPECT_EQ(space->appendAcDbEntity(id, made), Acad::eOk);
        made->close();
        space->close();
        return id;
    }
    // Feeds the script as typed input and runs it. The tests expect RTNORM when the commands
    // finish and RTCAN when input runs out or is refused.
    int run(const char* script) {
        hosted::feedInput(ov::os::fromDisk(script));
        return hosted::runCommands();
    }
    // The lines of model space as "x1,y1-x2,y2" (rounded), in the order they were made.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
        AcDbObjectIdArray ids = space->entityIds();
        space->close();
        for (int i = 0; i < ids.length(); ++i) {
            AcDbLine* l = nullptr;
            // Entities that don't open as lines, such as MarkerFilter's points, are left out.
            if (acdbOpenObject(l, ids[i], AcDb::kForRead) != Acad::eOk)
                continue;
            char text[120];
            // Rounding to three decimals hides floating error, and adding 0.0 turns -0 into 0 so
            // %g never prints "-0". ROTATE by 90 is a case where x can come out a tiny negative
            // number.
            auto r = [](double v) { return std::round(v * 1000) / 1000 + 0.0; };
            std::snprintf(text, sizeof text, "%g,%g-%g,%g", r(l->startPoint().x),
                          r(l->startPoint().y), r(l->endPoint().x), r(l->endPoint().y));
            l->close();
            out.push_back(text);
        }
        return out;
    }
    AcDbDatabase* db = nullptr;
    AcDbObjectId line, other;
    BatchWatcher watcher;
};

typedef std::vector<std::string> Texts;

TEST_F(Editing, EachCommandChangesItsSelectionAndUndoTakesItBack) {
    struct Case {
        const char* script;
        Texts after;
        const char* batch; // what the selection filter saw
    };
    // MOVE with a window from -1,-1 to 11,1 takes only line, and 0,0 to 5,5 gives 5,5-15,5. MIRROR
    // about y = 1 puts the copy at y = 2 and keeps the source on a blank answer, but not on Y.
    // SCALE by 2 about 0,0 with a crossing over both lines gives "SCALE 2". STRETCH with a
    // crossing around 10,0 moves only that end, so 0,5 makes 0,0-10,5, and the CP polygon with 1,1
    // makes 0,0-11,1.
    const Case cases[] = {
        {"MOVE\nW\n-1,-1\n11,1\n\n0,0\n5,5\n", {"5,5-15,5", "20,20-30,20"}, "MOVE 1"},
        {"MOVE\n9,0\n\n3,4\n\n", {"3,4-13,4", "20,20-30,20"}, "MOVE 1"},
        {"COPY\n5,0\n\n0,0\n0,-2\n", {"0,0-10,0", "20,20-30,20", "0,-2-10,-2"}, "COPY 1"},
        {"ROTATE\n5,0\n\n0,0\n90\n", {"0,0-0,10", "20,20-30,20"}, "ROTATE 1"},
        {"MIRROR\n5,0\n\n0,1\n1,1\n\n", {"0,0-10,0", "20,20-30,20", "0,2-10,2"}, "MIRROR 1"},
        {"MIRROR\n5,0\n\n0,1\n1,1\nY\n", {"0,2-10,2", "20,20-30,20"}, "MIRROR 1"},
        {"SCALE\nC\n-1,-1\n31,21\n\n0,0\n2\n", {"0,0-20,0", "40,40-60,40"}, "SCALE 2"},
        {"STRETCH\nC\n8,-1\n12,1\n\n0,0\n0,5\n", {"0,0-10,5", "20,20-30,20"}, "STRETCH 1"},
        {"STRETCH\nCP\n8,-1\n12,-1\n12,1\n8,1\n\n\n0,0\n1,1\n",
         {"0,0-11,1", "20,20-30,20"},
         "STRETCH 1"},
        // Whole inside a crossing window, or picked: moved.
        {"STRETCH\nC\n-1,-1\n11,1\n\n0,0\n0,5\n", {"0,5-10,5", "20,20-30,20"}, "STRETCH 1"},
        {"STRETCH\n25,20\n\n0,0\n1,0\n", {"0,0-10,0", "21,20-31,20"}, "STRETCH 1"},
        // Selected before STRETCH: by the crossing window or polygon selected with, as at
        // its prompt; by a window: moved.
        {"(sssetfirst nil (ssget \"_C\" '(8 -1) '(12 1)))\nSTRETCH\n0,0\n0,5\n",
         {"0,0-10,5", "20,20-30,20"},
         "STRETCH 1"},
        {"(sssetfirst nil (ssget \"_CP\" '((8 -1) (12 -1) (12 1) (8 1))))\nSTRETCH\n0,0\n1,1\n",
         {"0,0-11,1", "20,20-30,20"},
         "STRETCH 1"},
        {"(sssetfirst nil (ssget \"_W\" '(-1 -1) '(11 1)))\nSTRETCH\n0,0\n0,5\n",
         {"0,5-10,5", "20,20-30,20"},
         "STRETCH 1"},
    };
    // Every case is undone with U, so each one starts from this same drawing.
    const Texts before = lines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        watcher.seen.clear();
        EXPECT_EQ(run(c.script), RTNORM) << printed;
        EXPECT_EQ(lines(), c.after);
        EXPECT_EQ(watcher.seen, Texts{c.batch});
        EXPECT_TRUE(hosted::pickfirstSet().empty()); // a command took it
        EXPECT_EQ(run("U\n"), RTNORM);
        EXPECT_EQ(lines(), before);
    }
    // Selected by a program alone, without windows: nothing to stretch.
    watcher.seen.clear();
    // ssget "_X" hands both lines to STRETCH as one batch of 2, but with no window or polygon no
    // end is moved.
    EXPECT_EQ(run("(sssetfirst nil (ssget \"_X\"))\nSTRETCH\n0,0\n0,5\n"), RTNORM) << printed;
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(watcher.seen, Texts{"STRETCH 2"});
}

// During STRETCH, puts a point entity at each marker position of a selected line into the
// selection, as a filter that keeps data positions with the stretch does; watches corners.
struct MarkerFilter : AcEdSSGetFilter {
    // Only batches containing this line get markers.
    AcDbObjectId line;
    std::vector<AcGePoint3d> markers;
    std::vector<AcDbObjectId> points;
    int corners = 0;
    // Acts only while STRETCH runs and the batch holds line. For each marker it appends an
    // invisible point, makes a one-entity selection set, takes its acedSSNameX description and
    // offers that to the service. The description and the set are freed each time.
    void ssgetAddFilter(int, AcEdSelectionSetService& service, const AcDbObjectIdArray&,
                        const AcDbObjectIdArray& batch) override {
        resbuf names{};
        acedGetVar(_T("CMDNAMES"), &names);
        bool stretching = ov::os::toDisk(names.resval.rstring) == "STRETCH";
        free(names.resval.rstring);
        if (!stretching || !batch.contains(line))
            return;
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        for (const AcGePoint3d& at : markers) {
            AcDbBlockTableRecord* space = nullptr;
            ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
            auto* point = new AcDbPoint(at);
            point->setVisibility(AcDb::kInvisible);
            AcDbObjectId id;
            ASSERT_EQ(space->appendAcDbEntity(id, point), Acad::eOk);
            point->close();
            space->close();
            points.push_back(id);
            ads_name name, one;
            acdbGetAdsName(name, id);
            ASSERT_EQ(acedSSAdd(name, nullptr, one), RTNORM);
            resbuf* description = nullptr;
            acedSSNameX(&description, one, 0);
            EXPECT_EQ(service.add(description), Acad::eOk);
            acutRelRb(description);
            acedSSFree(one);
        }
    }
    // Counts the corner inputs that end, which the test expects to be exactly one per script.
    void endGetCorner(Acad::PromptStatus, AcGePoint3d&, const TCHAR*&) override { ++corners; }
};

// The crossing window given at STRETCH's prompt, or selected with before the command.
TEST_F(Editing, PointsAFilterAddsToTheStretchSelectionStretchWithIt) {
    // The same crossing window is given once at STRETCH's prompt and once through ssget before the
    // command. Both must stretch the added points with the line.
    for (const char* script : {"STRETCH\nC\n8,-1\n12,1\n\n0,0\n0,5\n",
                               "(sssetfirst nil (ssget \"_C\" '(8 -1) '(12 1)))\n"
                               "STRETCH\n0,0\n0,5\n"}) {
        SCOPED_TRACE(script);
        MarkerFilter filter;
        filter.line = line;
        filter.markers = {{10, 0, 0}, {0, 0, 0}};
        // The manager registers the filter for endGetCorner, and addSSgetFilterInputContextReactor
        // registers it for ssgetAddFilter.
        AcEdInputPointManager manager(document());
        ASSERT_EQ(manager.addInputContextReactor(&filter), Acad::eOk);
        ASSERT_EQ(addSSgetFilterInputContextReactor(document(), &filter), Acad::eOk);
        EXPECT_EQ(run(script), RTNORM) << printed;
        EXPECT_EQ(filter.corners, 1);
        ASSERT_EQ(filter.points.size(), 2u);
        // The point at 10,0 lies in the window from 8,-1 to 12,1 and moves by 0,5. The point at
        // 0,0 does not move.
        const AcGePoint3d wanted[] = {{10, 5, 0}, {0, 0, 0}}; // inside the window / outside
        for (int i = 0; i < 2; ++i) {
            AcDbPoint* point = nullptr;
            ASSERT_EQ(acdbOpenObject(point, filter.points[size_t(i)], AcDb::kForRead), Acad::eOk);
            EXPECT_TRUE(point->position().isEqualTo(wanted[i])) << i;
            point->close();
        }
        EXPECT_EQ(lines(), (Texts{"0,0-10,5", "20,20-30,20"}));
        // filter is local to the loop body, so it is unregistered before it goes out of scope.
        removeSSgetFilterInputContextReactor(document(), &filter);
        EXPECT_EQ(run("U\n"), RTNORM);
    }
}

TEST_F(Editing, RefusedOrCancelledInputLeavesTheDrawingAsItWas) {
    const Texts before = lines();
    struct Case {
        const char* script;
        const char* complaint; // printed, or empty
    };
    // MOVE, STRETCH and ROTATE stop before their last point or value, so input runs out and the
    // command is cancelled.
    const Case cases[] = {
        {"SCALE\n5,0\n\n0,0\n0\n", "Value must be nonzero."},
        {"SCALE\n5,0\n\n0,0\n-2\n", "Value must be positive."},
        {"MIRROR\n5,0\n\n1,1\n1,1\n", "Invalid mirror line: the two points coincide."},
        {"MOVE\n5,0\n\n0,0\n", ""},
        {"STRETCH\nC\n8,-1\n12,1\n\n", ""},
        {"ROTATE\n5,0\n\n", ""},
        {"LAYER\nM\nPIPES\nC\nred\n\n", ""}, // the Enter of the colour's layers, then no end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        printed.clear();
        EXPECT_EQ(run(c.script), RTCAN);
        // An empty complaint is found at position 0, so those cases check only RTCAN and the
        // drawing.
        EXPECT_NE(printed.find(c.complaint), std::string::npos) << printed;
        EXPECT_EQ(lines(), before);
    }
    // The cancelled LAYER case did not leave PIPES behind.
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(layers->has(_T("PIPES")));
    layers->close();
}

TEST_F(Editing, ListPrintsWhatEachSelectedEntityHolds) {
    // The crossing covers both lines, so LIST gets one batch of 2.
    EXPECT_EQ(run("LIST\nC\n-1,-1\n31,21\n\n"), RTNORM);
    EXPECT_EQ(watcher.seen, Texts{"LIST 2"});
    size_t first = printed.find("LINE");
    ASSERT_NE(first, std::string::npos) << printed;
    // Searching again after the first "LINE" and its four letters proves that a second entity was
    // listed.
    EXPECT_NE(printed.find("LINE", first + 4), std::string::npos) << printed;
}

namespace {

std::vector<double> dashesOf(const AcDbLinetypeTableRecord* linetype) {
    std::vector<double> dashes;
    for (int i = 0; i < linetype->numDashes(); ++i)
        dashes.push_back(linetype->dashLengthAt(i));
    return dashes;
}

} // namespace

TEST_F(Editing, LayerMakesSetsAndChangesLayers) {
    // Pattern lengths sum the absolute dashes: DASHED is 0.5 + 0.25 = 0.75. GAS drops its text
    // element, so it is 0.5 + 0.2 + 0.25 = 0.95. The last five definitions are each expected to be
    // refused.
    std::ofstream("edits_test.lin") << ";; test linetypes\n"
                                       "*DASHED,Dashed __ __ __\nA,.5,-.25\n"
                                       "*GAS,Gas line ---GAS---\n"
                                       "A,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25\n"
                                       "*TOOMANY,\nA,1,1,1,1,1,1,1,1,1,1,1,1,1\n"
                                       "*NOTANUMBER,\nA,.5,nan\n"
                                       "*BAD:NAME,\nA,.5,-.5\n"
                                       "*NOPATTERN,\n*HUGE,\nA,1e300,-1\n";
    // "*" asks for every linetype in the file, and the final blank line ends the command.
    EXPECT_EQ(run("LINETYPE\nL\n*\nedits_test.lin\n\n"), RTNORM) << printed;
    AcDbLinetypeTable* linetypes = nullptr;
    ASSERT_EQ(db->getLinetypeTable(linetypes, AcDb::kForRead), Acad::eOk);
    AcDbLinetypeTableRecord* dashed = nullptr;
    ASSERT_EQ(linetypes->getAt(_T("DASHED"), dashed, AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(dashed->patternLength(), 0.75);
    EXPECT_STREQ(dashed->comments(), _T("Dashed __ __ __"));
    EXPECT_EQ(dashesOf(dashed), (std::vector<double>{0.5, -0.25}));
    dashed->close();
    AcDbLinetypeTableRecord* gas = nullptr;
    ASSERT_EQ(linetypes->getAt(_T("GAS"), gas, AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(gas->patternLength(), 0.95);
    EXPECT_EQ(dashesOf(gas), (std::vector<double>{0.5, -0.2, -0.25})); // the text is left out
    gas->close();
    for (const TCHAR* refused :
         {_T("TOOMANY"), _T("NOTANUMBER"), _T("BAD:NAME"), _T("NOPATTERN"), _T("HUGE")})
        EXPECT_FALSE(linetypes->has(refused)) << ov::os::toDisk(refused);
    linetypes->close();
    // A file name without an extension is read as ".lin", as the message for no_such_file shows.
    EXPECT_EQ(run("LINETYPE\nL\nDASHED\nedits_test.lin\nN\nL\nMISSING\nno_such_file\n\n"), RTNORM);
    EXPECT_NE(printed.find("Cannot read linetype file \"no_such_file.lin\"."), std::string::npos);
    // The host's linetype library is on its support path.
    hosted::resetSupportFolders();
    // After resetSupportFolders, "acad" is found on the host's support path. A comma list loads
    // several linetypes, and names in lower case work too.
    EXPECT_EQ(run("LINETYPE\nL\nCENTER,phantom\nacad\n\n"), RTNORM) << printed;
    ASSERT_EQ(db->getLinetypeTable(linetypes, AcDb::kForRead), Acad::eOk);
    AcDbLinetypeTableRecord* phantom = nullptr;
    ASSERT_EQ(linetypes->getAt(_T("PHANTOM"), phantom, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(dashesOf(phantom), (std::vector<double>{1.25, -0.25, 0.25, -0.25, 0.25, -0.25}));
    // 1.25 + 0.25 × 5 = 2.5.
    EXPECT_DOUBLE_EQ(phantom->patternLength(), 2.5);
    phantom->close();
    EXPECT_TRUE(linetypes->has(_T("CENTER")));
    linetypes->close();

    // Makes PIPES current with colour 1 and linetype DASHED. It then creates STEEL and HOLD, turns
    // STEEL off and freezes HOLD. Freezing PIPES is refused because it is current.
    EXPECT_EQ(run("LAYER\nM\nPIPES\nC\n1\n\nL\nDASHED\nPIPES\nN\nSTEEL,HOLD\nOFF\nSTEEL\n"
                  "F\nHOLD\nF\nPIPES\n\n"),
              RTNORM)
        << printed;
    EXPECT_NE(printed.find("Cannot freeze layer \"PIPES\".  It is the CURRENT layer."),
              std::string::npos);
    resbuf current{};
    ASSERT_EQ(acedGetVar(_T("CLAYER"), &current), RTNORM);
    EXPECT_EQ(ov::os::toDisk(current.resval.rstring), "PIPES");
    free(current.resval.rstring);
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    auto layer = [&](const TCHAR* name) {
        AcDbLayerTableRecord* record = nullptr;
        EXPECT_EQ(layers->getAt(name, record, AcDb::kForRead), Acad::eOk);
        return record;
    };
    AcDbLayerTableRecord* pipes = layer(_T("PIPES"));
    EXPECT_EQ(pipes->colorIndex(), 1);
    EXPECT_FALSE(pipes->isFrozen());
    AcDbLinetypeTableRecord* pattern = nullptr;
    ASSERT_EQ(acdbOpenObject(pattern, pipes->linetypeObjectId(), AcDb::kForRead), Acad::eOk);
    const TCHAR* name = nullptr;
    pattern->getName(name);
    EXPECT_STREQ(name, _T("DASHED"));
    pattern->close();
    pipes->close();
    AcDbLayerTableRecord* steel = layer(_T("STEEL"));
    EXPECT_TRUE(steel->isOff());
    steel->close();
    AcDbLayerTableRecord* hold = layer(_T("HOLD"));
    EXPECT_TRUE(hold->isFrozen());
    hold->close();
    layers->close();
    // UNDO takes the whole LAYER command back.
    EXPECT_EQ(run("U\n"), RTNORM);
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(layers->has(_T("PIPES")));
    layers->close();
    std::remove("edits_test.lin");
}

// -LINETYPE, the form users' scripts call: loads from the host's library, sets the current
// linetype and lists, always on the command line (also when a dialog is asked for).
TEST_F(Editing, DashLinetypeLoadsSetsAndListsOnTheCommandLine) {
    // The cases run in order on one drawing, so loaded linetypes and CELTYPE carry over. The last
    // case still expects HIDDEN, as set by the fourth.
    hosted::resetSupportFolders();
    bool dialogShown = false;
    // The callback only records that it was shown, and the test expects it never to be.
    hosted::setLinetypeDialog([&dialogShown](hosted::tstring&) { return dialogShown = true; });
    struct Case {
        const char* script;
        bool dialogAsked;     // acedInitDialog(1) before the script
        const char* printed;  // part of what the command prints
        const TCHAR* loaded;  // a linetype loaded after
        const TCHAR* current; // CELTYPE after
    };
    const Case cases[] = {
        {"-LINETYPE\nL\nDASHED\nacad\n\n", false, "Linetype \"DASHED\" loaded.", _T("DASHED"),
         _T("ByLayer")},
        {"(command \"_.-linetype\" \"_load\" \"center,hidden\" \"acad.lin\" \"\")\n", false,
         "Linetype \"HIDDEN\" loaded.", _T("CENTER"), _T("ByLayer")},
        {"-LINETYPE\n_s\nCENTER\n\n", false, "", _T("CENTER"), _T("CENTER")},
        {"-LINETYPE\nS\nHIDDEN\n\n", true, "", _T("HIDDEN"), _T("HIDDEN")},
        {"-LINETYPE\nL\nDASHED\nacad\nN\n?\n\n", false, "  DASHED  Dashed __ __", _T("DASHED"),
         _T("HIDDEN")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        printed.clear();
        // acedInitDialog(1) asks for a dialog, but -LINETYPE still stays on the command line.
        acedInitDialog(c.dialogAsked ? 1 : 0);
        EXPECT_EQ(run(c.script), RTNORM) << printed;
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        AcDbLinetypeTable* linetypes = nullptr;
        ASSERT_EQ(db->getLinetypeTable(linetypes, AcDb::kForRead), Acad::eOk);
        EXPECT_TRUE(linetypes->has(c.loaded));
        linetypes->close();
        resbuf current{};
        ASSERT_EQ(acedGetVar(_T("CELTYPE"), &current), RTNORM);
        EXPECT_EQ(ov::os::toDisk(current.resval.rstring), ov::os::toDisk(c.current));
        free(current.resval.rstring);
    }
    EXPECT_FALSE(dialogShown);
    hosted::setLinetypeDialog(nullptr);
}

TEST_F(Editing, ViewsShadeModesSpacesAndExtents) {
    // The view "first" is saved with centre 5,5. It is then restored under the name FIRST after a
    // zoom to 50,50, so VIEWCTR x must be 5 again.
    EXPECT_EQ(run("ZOOM\nC\n5,5\n4\nVIEW\nS\nfirst\nZOOM\nC\n50,50\n8\n"), RTNORM);
    EXPECT_EQ(run("VIEW\nR\nFIRST\n"), RTNORM);
    resbuf centre{};
    ASSERT_EQ(acedGetVar(_T("VIEWCTR"), &centre), RTNORM);
    EXPECT_DOUBLE_EQ(centre.resval.rpoint[0], 5.0);
    // Once "first" is deleted, restoring it prints that it was not found.
    EXPECT_EQ(run("VIEW\nD\nfirst\nVIEW\nR\nfirst\n"), RTNORM);
    EXPECT_NE(printed.find("View \"first\" not found."), std::string::npos);

    EXPECT_EQ(run("HIDE\n"), RTNORM);
    // View 2 is expected to exist after HIDE and to keep the shade mode through REGEN.
    ASSERT_NE(acgsGetGsView(2, false), nullptr);
    EXPECT_EQ(acgsGetGsView(2, false)->mode(), AcGsView::kHiddenLine);
    EXPECT_EQ(run("SHADE\nREGEN\n"), RTNORM);
    EXPECT_EQ(acgsGetGsView(2, false)->mode(), AcGsView::kFlatShaded);

    printed.clear();
    // With TILEMODE as reset, both MSPACE and PSPACE are refused.
    EXPECT_EQ(run("MSPACE\nPSPACE\n"), RTNORM);
    EXPECT_NE(printed.find("** Command not allowed unless TILEMODE is set to 0 **"),
              std::string::npos);
    resbuf tile{};
    tile.restype = RTSHORT;
    tile.resval.rint = 0;
    ASSERT_EQ(acedSetVar(_T("TILEMODE"), &tile), RTNORM);
    // With TILEMODE 0, PSPACE makes viewport 1 current, and MSPACE then finds no model space
    // viewport to enter.
    EXPECT_EQ(run("PSPACE\n"), RTNORM);
    resbuf window{};
    ASSERT_EQ(acedGetVar(_T("CVPORT"), &window), RTNORM);
    EXPECT_EQ(window.resval.rint, 1);
    EXPECT_EQ(run("MSPACE\n"), RTNORM);
    EXPECT_NE(printed.find("There are no active model space viewports."), std::string::npos);

    resbuf low{}, high{};
    // The two lines span 0,0 to 30,20, so ZOOM Extents is expected to leave EXTMIN x at 0 and
    // EXTMAX at 30,20.
    EXPECT_EQ(run("ZOOM\nE\n"), RTNORM);
    ASSERT_EQ(acedGetVar(_T("EXTMIN"), &low), RTNORM);
    ASSERT_EQ(acedGetVar(_T("EXTMAX"), &high), RTNORM);
    EXPECT_DOUBLE_EQ(low.resval.rpoint[0], 0.0);
    EXPECT_DOUBLE_EQ(high.resval.rpoint[0], 30.0);
    EXPECT_DOUBLE_EQ(high.resval.rpoint[1], 20.0);
}

} // namespace
