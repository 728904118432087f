/* Tests of the entity, table and file Lisp functions (entmake and entmod as users write
 * them, entdel, the table functions, nested picks, findfile and load), the input point
 * monitors, acedRedraw and the screen switches, the screen and drawing-data Lisp functions
 * and startapp. */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "ed_test_print.h"
#include "db_line.h"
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

struct Entities : ::testing::Test {
    void SetUp() override {
        ovrx_setPrinter(quiet);
        hosted::resetSystemVariables();
        hosted::clearInput();
        hosted::resetDisplay();
        ovgs_resetViews();
        db = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(db);
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* line = new AcDbLine({0, 0, 0}, {10, 0, 0});
        EXPECT_EQ(space->appendAcDbEntity(line), Acad::eOk);
        line->setColorIndex(3);
        line->close();
        space->close();
        text("(setq line (entlast))");
    }
    void TearDown() override {
        delete db;
        ovrx_setPrinter(nullptr);
        hosted::clearInput();
        hosted::resetSystemVariables();
    }
    // The value of Lisp text as prin1 shows it, or "error: <message>".
    std::string text(const std::string& expression) {
        hostlisp::Interpreter::Result r =
            hostlisp::currentInterpreter().evaluate(ov::os::fromDisk(expression));
        return r.ok ? ov::os::toDisk(hostlisp::toText(r.value, true))
                    : "error: " + ov::os::toDisk(r.error);
    }
    AcDbDatabase* db = nullptr;
};

} // namespace

TEST_F(Entities, EntmakeTakesTheHostsEntitiesAsUsersWriteThem) {
    struct Case {
        const char* list;   // made with entmake, no subclass markers
        const char* groups; // what entget answers of these codes
        const char* codes;
    };
    for (const Case& c : {
             Case{"((0 . \"LINE\") (10 0 0 0) (11 1 1 0))", "((10 0.0 0.0 0.0) (11 1.0 1.0 0.0))",
                  "'(10 11)"},
             // Any order; a missing layer is made; colour and linetype scale are the entity's.
             Case{"((0 . \"LINE\") (11 5 5 0) (62 . 1) (48 . 2.0) (10 2 2 0) (8 . \"NEW\"))",
                  "((8 . \"NEW\") (62 . 1) (48 . 2.0) (10 2.0 2.0 0.0) (11 5.0 5.0 0.0))",
                  "'(8 62 48 10 11)"},
             // Optional groups left out take their defaults (no thickness, normal Z).
             Case{"((0 . \"CIRCLE\") (40 . 2.5) (10 1 1 0))",
                  "((10 1.0 1.0 0.0) (40 . 2.5) (39) (210))", "'(10 40 39 210)"},
             // An ellipse without its normal lies in the XY plane, as the others do.
             Case{"((0 . \"ELLIPSE\") (10 1 1 0) (11 2 0 0) (40 . 0.5) (41 . 0.0) (42 . 3.0))",
                  "((10 1.0 1.0 0.0) (11 2.0 0.0 0.0) (210 0.0 0.0 1.0))", "'(10 11 210)"},
             Case{"((0 . \"TEXT\") (1 . \"P-101\") (40 . 2.5) (10 1 1 0) (72 . 1) (11 3 1 0))",
                  "((1 . \"P-101\") (72 . 1) (11 3.0 1.0 0.0))", "'(1 72 11)"},
         }) {
        ASSERT_NE(text(std::string("(entmake '") + c.list + ")"), "nil") << c.list;
        EXPECT_EQ(text(std::string("(mapcar '(lambda (code) (cond ((assoc code (entget "
                                   "(entlast)))) ((list code)))) ") +
                       c.codes + ")"),
                  c.groups)
            << c.list;
    }
    EXPECT_NE(text("(tblsearch \"LAYER\" \"NEW\")"), "nil");
    // A refused list makes nothing and leaves no layer behind.
    EXPECT_EQ(text("(entmake '((0 . \"LINE\") (10 0 0 0) (11 1 0 0) (8 . \"GONE\") (41 . 1.0)))"),
              "nil");
    EXPECT_EQ(text("(tblsearch \"LAYER\" \"GONE\")"), "nil");
}

TEST_F(Entities, EntmodChangesAnEntityOrNothing) {
    // Layer and colour alone; the rest stays.
    EXPECT_NE(text("(entmod (list (cons -1 line) '(8 . \"PIPES\") '(62 . 1)))"), "nil");
    EXPECT_EQ(text("(mapcar '(lambda (c) (cdr (assoc c (entget line)))) '(8 62 10 11))"),
              "(\"PIPES\" 1 (0.0 0.0 0.0) (10.0 0.0 0.0))");
    // The entity's own list with a group changed, subclass markers and all.
    EXPECT_NE(text("(entmod (subst '(11 4 4 0) (assoc 11 (entget line)) (entget line)))"), "nil");
    EXPECT_EQ(text("(cdr (assoc 11 (entget line)))"), "(4.0 4.0 0.0)");
    std::string before = text("(entget line)");
    for (const char* refused : {
             "(list (cons -1 line) '(40 . 2.0))",                   // no group of a line
             "(list (cons -1 line) '(0 . \"CIRCLE\") '(40 . 2.0))", // another type
             "(subst '(100 . \"AcDbCircle\") '(100 . \"AcDbLine\") (entget line))",
             "'((8 . \"0\"))", // no entity named
         }) {
        EXPECT_EQ(text(std::string("(entmod ") + refused + ")"), "nil") << refused;
        EXPECT_EQ(text("(entget line)"), before) << refused;
    }
    // An erased entity is restored by entdel, as the host does; entmod refuses it meanwhile.
    EXPECT_EQ(text("(entdel line)"), text("line"));
    EXPECT_EQ(text("(entget line)"), "nil");
    EXPECT_EQ(text("(entmod (list (cons -1 line) '(62 . 2)))"), "nil");
    EXPECT_EQ(text("(entdel line)"), text("line"));
    EXPECT_EQ(text("(entget line)"), before);
}

TEST_F(Entities, StepsThroughEntitiesAndTables) {
    text("(entmake '((0 . \"LINE\") (10 0 5 0) (11 1 5 0) (8 . \"B\")))");
    EXPECT_EQ(text("(entnext)"), text("line"));
    EXPECT_EQ(text("(entnext line)"), text("(entlast)"));
    EXPECT_EQ(text("(entnext (entlast))"), "nil");
    EXPECT_EQ(text("(handent (cdr (assoc 5 (entget line))))"), text("line"));
    EXPECT_EQ(text("(handent \"FFFFFF\")"), "nil");
    // Layers in the order they were made; tblsearch with setnext sets where tblnext goes on.
    EXPECT_EQ(text("(cdr (assoc 2 (tblnext \"layer\" T)))"), "\"0\"");
    EXPECT_EQ(text("(cdr (assoc 2 (tblnext \"LAYER\")))"), "\"B\"");
    EXPECT_EQ(text("(tblnext \"LAYER\")"), "nil");
    EXPECT_NE(text("(tblsearch \"LAYER\" \"0\" T)"), "nil");
    EXPECT_EQ(text("(cdr (assoc 2 (tblnext \"LAYER\")))"), "\"B\"");
    EXPECT_EQ(text("(tblnext \"NOSUCH\")"), "nil");
    // regapp answers nil for a name that is registered already.
    EXPECT_EQ(text("(regapp \"OV_PIPE\")"), "\"OV_PIPE\"");
    EXPECT_EQ(text("(regapp \"OV_PIPE\")"), "nil");
    EXPECT_EQ(text("(regapp \"bad<name\")"), "nil");
    // A pick at a point of an entity of the space: no transform, no containers.
    EXPECT_EQ(text("(car (nentselp '(5 0)))"), text("line"));
    EXPECT_EQ(text("(length (nentselp '(5 0)))"), "2");
    EXPECT_EQ(text("(nentselp '(5 50))"), "nil");
}

TEST_F(Entities, LoadEvaluatesLispFilesFoundOnTheSearchPath) {
    const char* folder = "ed_load_support";
    std::remove("ed_load_support/tools.lsp");
    std::remove("ed_load_support/broken.lsp");
    std::remove("ed_load_support/again.lsp");
    mkdir(folder, 0755);
    std::ofstream(std::string(folder) + "/tools.lsp")
        << "(defun double (x) (* 2 x))\n(setq loaded \"tools\")\n";
    std::ofstream(std::string(folder) + "/broken.lsp")
        << "(setq before 1)\n(car 1)\n(setq after 1)\n";
    std::ofstream(std::string(folder) + "/again.lsp") << "(load \"again\")\n";
    hosted::setSupportFolders({ov::os::fromDisk(folder)});
    EXPECT_EQ(text("(findfile \"tools.lsp\")"), "\"ed_load_support/tools.lsp\"");
    EXPECT_EQ(text("(findfile \"nosuch.lsp\")"), "nil");
    EXPECT_EQ(text("(load \"tools\")"), "\"tools\"");
    EXPECT_EQ(text("(double 21)"), "42");
    EXPECT_EQ(text("(load \"nosuch\" \"missing\")"), "\"missing\"");
    EXPECT_EQ(text("(load \"nosuch\")"), "error: LOAD failed: \"nosuch\"");
    // An error ends the load; what ran before it stays.
    EXPECT_EQ(text("(load \"broken.lsp\")"), "error: bad argument type: consp: 1");
    EXPECT_EQ(text("(list before after)"), "(1 nil)");
    // A file that loads itself ends in an error, not a crash.
    EXPECT_EQ(text("(load \"again\")"), "error: stack limit reached");
    hosted::setSupportFolders({});
}

namespace {

struct Monitor : AcEdInputPointMonitor {
    std::vector<AcGePoint3d> points;
    Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input,
                                        AcEdInputPointMonitorResult&) override {
        points.push_back(input.rawPoint());
        return Acad::eOk;
    }
};

} // namespace

TEST_F(Entities, InputPointMonitorsSeeEveryPointGiven) {
    AcEdInputPointManager manager(hostlisp::currentDocument());
    Monitor monitor;
    ASSERT_EQ(manager.addPointMonitor(&monitor), Acad::eOk);
    EXPECT_EQ(manager.addPointMonitor(&monitor), Acad::eDuplicateKey);
    // A point, a distance's two points, a keyword (no point) and a pick.
    hosted::feedInput(_T("1,2\n3,0,1 3,4,1\nUp\n5,0\n"));
    ads_point point;
    ads_real distance = 0;
    ads_name picked;
    EXPECT_EQ(acedGetPoint(nullptr, nullptr, point), RTNORM);
    EXPECT_EQ(acedGetDist(nullptr, nullptr, &distance), RTNORM);
    acedInitGet(0, _T("Up"));
    EXPECT_EQ(acedGetPoint(nullptr, nullptr, point), RTKWORD);
    EXPECT_EQ(acedEntSel(nullptr, picked, point), RTNORM);
    EXPECT_EQ(monitor.points,
              (std::vector<AcGePoint3d>{{1, 2, 0}, {3, 0, 1}, {3, 4, 1}, {5, 0, 0}}));
    ASSERT_EQ(manager.removePointMonitor(&monitor), Acad::eOk);
    hosted::feedInput(_T("7,7\n"));
    EXPECT_EQ(acedGetPoint(nullptr, nullptr, point), RTNORM);
    EXPECT_EQ(monitor.points.size(), 4u);
}

TEST_F(Entities, RedrawHidesHighlightsAndShowsAgain) {
    ads_name name;
    AcDbObjectId id;
    ASSERT_EQ(acdbEntLast(name), RTNORM);
    acdbGetObjectId(id, name);
    EXPECT_EQ(acedRedraw(name, kRedrawHide), RTNORM);
    EXPECT_EQ(acedRedraw(name, kRedrawHighlight), RTNORM);
    EXPECT_TRUE(hosted::isHidden(id));
    EXPECT_TRUE(hosted::isHighlighted(id));
    EXPECT_EQ(acedRedraw(name, kRedrawUnhighlight), RTNORM);
    EXPECT_FALSE(hosted::isHighlighted(id));
    // Redrawing the whole drawing shows what was hidden and drops the temporary graphics.
    AcGsManager* graphics = acgsGetGsManager();
    graphics->addAnonymousGraphics(2);
    AcGsView* view = acgsGetGsView(2, true);
    EXPECT_EQ(acedRedraw(nullptr, 0), RTNORM);
    EXPECT_FALSE(hosted::isHidden(id));
    EXPECT_EQ(graphics->anonymousGraphics(2), 0);
    EXPECT_EQ(view->invalidations(), 1);
    EXPECT_EQ(acedRedraw(name, kRedrawShow), RTNORM);
    EXPECT_EQ(graphics->getDBModel()->graphicsModified(), std::vector<std::intptr_t>{id.asOldId()});
    EXPECT_EQ(acedRedraw(name, 0), RTERROR);
    ads_name forged = {name[0] + 1000, name[1]};
    EXPECT_EQ(acedRedraw(forged, kRedrawShow), RTERROR);
    // The screens, and the long-file-name switch that is always on.
    EXPECT_EQ(acedTextScr(), RTNORM);
    EXPECT_EQ(text("(getvar \"SCREENMODE\")"), "0");
    EXPECT_EQ(acedGraphScr(), RTNORM);
    EXPECT_EQ(text("(getvar \"SCREENMODE\")"), "1");
    EXPECT_EQ(text("(getvar \"LONGFNAME\")"), "1");
}

// The screen functions show nothing in a console and answer nil, as the host's do; redraw
// hides and shows as acedRedraw does, textscr and graphscr switch SCREENMODE, and bad
// arguments fail as they do in the host.
TEST_F(Entities, ScreenFunctionsAnswerNilAndCheckTheirArguments) {
    ads_name name;
    AcDbObjectId id;
    ASSERT_EQ(acdbEntLast(name), RTNORM);
    acdbGetObjectId(id, name);
    const struct {
        const char* expression;
        const char* value;
    } cases[] = {
        {"(redraw line 2)", "nil"},
        {"(textscr)", "nil"},
        {"(grdraw '(0 0) '(10 10 0) 1)", "nil"},
        {"(grdraw '(0 0) '(10 10) 1 1)", "nil"},
        {"(grvecs '(1 (0 0) (1 1) 2 (1 1) (2 0)))", "nil"},
        {"(grvecs '((0 0) (1 1)) '((1 0 0 0) (0 1 0 0) (0 0 1 0) (0 0 0 1)))", "nil"},
        {"(grdraw '(0 0) \"up\" 1)", "error: bad argument type: 2D/3D point: \"up\""},
        {"(grdraw '(0 0) '(1 1) 1.5)", "error: bad argument type: fixnump: 1.5"},
        {"(grvecs '(1 (0 0)))", "error: bad argument value: the vectors' points do not pair up"},
        {"(grvecs '((0 0) (1 1)) '((1 0 0 0)))", "error: bad argument type: listp: ((1 0 0 0))"},
        {"(redraw \"line\")", "error: bad argument type: lentityp: \"line\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.expression), c.value) << c.expression;
    EXPECT_TRUE(hosted::isHidden(id));
    EXPECT_EQ(text("(getvar \"SCREENMODE\")"), "0");
    EXPECT_EQ(text("(list (redraw) (graphscr))"), "(nil nil)");
    EXPECT_FALSE(hosted::isHidden(id));
    EXPECT_EQ(text("(getvar \"SCREENMODE\")"), "1");
}

// entupd, ssnamex, namedobjdict, dictsearch, snvalid, xdsize and xdroom answer from the
// drawing.
TEST_F(Entities, DrawingDataFunctionsAnswerFromTheDrawing) {
    const std::string line = text("line");
    text("(regapp \"OV_PIPE\")");
    const struct {
        const char* expression;
        std::string value;
    } cases[] = {
        {"(entupd line)", line},
        {"(ssnamex (ssadd line))", "((0 " + line + " 0))"},
        {"(ssnamex (ssget '(5 0)) 0)", "((1 " + line + " 0 (0 (5.0 0.0 0.0))))"},
        {"(ssnamex (ssadd line) 1)", "nil"},
        {"(cdr (assoc 0 (dictsearch (namedobjdict) \"acad_group\")))", "\"DICTIONARY\""},
        {"(dictsearch (namedobjdict) \"NO_SUCH_ENTRY\")", "nil"},
        {"(dictsearch line \"ACAD_GROUP\")", "nil"}, // a line is no dictionary
        // A vertical bar only with flag 1, and not at either end.
        {"(mapcar 'snvalid '(\"PIPE-1\" \"with blank\" \"a<b\" \"\" \"A|B\"))",
         "(T T nil nil nil)"},
        {"(mapcar '(lambda (n) (snvalid n 1)) '(\"A|B\" \"|AB\" \"AB|\" \"a*b\"))",
         "(T nil nil nil)"},
        // An application 10 bytes, a text 4 and its bytes, a brace 2, a point 25, a real 9,
        // integers 3 and 5, a handle 9; with the -3 marker or without.
        {"(xdsize '((\"OV_PIPE\" (1000 . \"abc\") (1070 . 5))))", "20"},
        {"(xdsize '(-3 (\"OV_PIPE\" (1000 . \"abc\") (1070 . 5))))", "20"},
        {"(xdsize '((\"OV_PIPE\" (1002 . \"{\") (1010 1.0 2.0 3.0) (1040 . 2.5) (1071 . 70000) "
         "(1005 . \"1F\") (1002 . \"}\"))))",
         "62"},
        {"(xdsize '((\"NOT_REGISTERED\" (1000 . \"x\"))))", "nil"},
        {"(xdsize '((\"OV_PIPE\" (1002 . \"{\"))))",
         "error: bad argument value: the braces (1002) do not pair up"},
        {"(xdroom line)", "16383"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.expression), c.value) << c.expression;
    // The room left is the room less what the entity's extended data takes.
    ASSERT_NE(text("(entmod (append (entget line) '((-3 (\"OV_PIPE\" (1000 . \"abc\") "
                   "(1070 . 5))))))"),
              "nil");
    EXPECT_EQ(text("(xdroom line)"), "16363");
    EXPECT_EQ(text("(+ (xdroom line) (xdsize (assoc -3 (entget line '(\"*\")))))"), "16383");
    EXPECT_EQ(text("(entdel line)"), line);
    EXPECT_EQ(text("(list (entupd line) (xdroom line))"), "(nil nil)");
}

// startapp starts a program on a file without a shell: a name in double quotes is one
// argument, blanks and all, and nothing of it runs as a command.
TEST_F(Entities, StartappRunsAProgramWithItsArgumentsAndNoShell) {
    const char* const started = "started $(touch shelled).txt";
    std::remove(started);
    std::remove("shelled");
    EXPECT_EQ(text("(startapp \"touch\" \"\\\"started $(touch shelled).txt\\\"\")"), "1");
    for (int tick = 0; tick < 600 && !std::ifstream(started).good(); ++tick)
        usleep(10000);
    EXPECT_TRUE(std::ifstream(started).good());
    EXPECT_FALSE(std::ifstream("shelled").good());
    EXPECT_EQ(text("(startapp \"no_such_program_here\" \"x\")"), "nil");
    EXPECT_EQ(text("(startapp 7)"), "error: bad argument type: stringp: 7");
}
