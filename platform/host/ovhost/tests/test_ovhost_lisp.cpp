/* Tests of the console host run as a separate program on scripts of the kind users write: Lisp
 * expressions and !names typed at the prompts of commands, selections by a point and of every
 * layout, printing to files, entity data lists with extended data and paper space, the entity
 * walk through vertices and attributes, the menus' expression language of menucmd, and the
 * screen and drawing-data functions. */
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "ovhost_run.h"

namespace {

using ovtest::readFile;
using ovtest::runHost;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/* Runs the script in the console host, ended by QUIT answered No for each of the drawings it
 * leaves changed; its exit status, and its command-line log in *log. */
int runScript(const std::string& name, const std::string& script, std::string& log,
              size_t changed = 0) {
    int status = runHost(ovtest::quitting({"--log", name + ".log"}, name, script, changed));
    log = readFile(name + ".log");
    return status;
}

} // namespace

// Each prompt of a command takes an expression or !name typed as its answer and uses its
// value; the rest of the script line goes on answering the prompts that follow.
TEST(OvhostLispAnswers, EveryKindOfPromptTakesAnExpressionOrAName) {
    const std::string drawn = "LINE 0,0 10,0\n\n(setq s (ssget \"X\") p '(3 4) e (entlast))\n";
    // The line's ends, each on a line of its own (the value echoed is the empty symbol).
    const std::string start = "(progn (princ (strcat \"\\nstart=\" (vl-princ-to-string (cdr "
                              "(assoc 10 (entget e)))) \"\\n\")) (princ))\n";
    const std::string end = "(progn (princ (strcat \"\\nend=\" (vl-princ-to-string (cdr "
                            "(assoc 11 (entget e)))) \"\\n\")) (princ))\n";
    struct Case {
        const char* name;
        std::string script;
        const char* shown; // what the log must show
    } const cases[] = {
        {"set_expression", drawn + "MOVE\n(ssget \"_C\" '(-1 -1) '(11 1))\n\n0,0\n5,0\n" + start,
         "start=(5.0 0.0 0.0)"},
        {"set_on_one_line", drawn + "MOVE !s  0,0 5,0\n" + start, "start=(5.0 0.0 0.0)"},
        {"entity_name", drawn + "MOVE (entlast)  0,0 0,2\n" + start, "start=(0.0 2.0 0.0)"},
        {"entity_prompt",
         drawn + "(setq picked (entsel))\n(entlast)\n(princ (list 'picked (eq (car picked) e)))\n",
         "(PICKED T)"},
        {"points", "(setq p '(3 4))\nLINE (list 1 1) !p\n\n(setq e (entlast))\n" + start + end,
         "start=(1.0 1.0 0.0)\n\nend=(3.0 4.0 0.0)"},
        {"distance", drawn + "SCALE !s  0,0 (+ 1 1)\n" + end, "end=(20.0 0.0 0.0)"},
        {"keyword",
         drawn +
             "MIRROR !s  0,1 10,1 (strcat \"Y\")\n(princ (list 'lines (sslength (ssget \"X\"))))\n",
         "(LINES 1)"},
        {"text",
         "LAYER M (strcat \"PI\" \"PES\")\n\n(princ (strcat \"\\nlayer=\" (getvar "
         "\"CLAYER\")))\n",
         "layer=PIPES"},
        {"integer",
         drawn + "LINE 0,0 0,5\n\nUNDO (+ 1 0)\n(princ (strcat \"\\nlast=\" "
                 "(vl-princ-to-string (cdr (assoc 11 (entget (entlast)))))))\n",
         "last=(10.0 0.0 0.0)"},
    };
    for (const Case& c : cases) {
        std::string log;
        runScript(c.name, c.script, log);
        EXPECT_NE(log.find(c.shown), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(log.find("*Invalid"), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(log.find("Unknown command"), std::string::npos) << c.name << "\n" << log;
    }
}

// Lisp's command hands a prompt to the user at pause (or "\\"), and a command it leaves active
// goes on at its prompt: the script's next lines answer both.
TEST(OvhostLispAnswers, PauseAndACommandLeftActiveTakeTheScriptsLines) {
    const std::string end = "(princ (strcat \"\\nend=\" (vl-princ-to-string (cdr (assoc 11 "
                            "(entget (entlast)))))))\n";
    struct Case {
        const char* name;
        const char* script;
    } const cases[] = {
        {"pause", "(command \"LINE\" pause pause \"\")\n0,0\n3,4\n"},
        {"backslash", "(command \"LINE\" \"\\\\\" \"\\\\\" \"\")\n0,0\n3,4\n"},
        {"left_active", "(command \"LINE\" \"0,0\")\n3,4\n\n"},
        {"pause_between", "(command \"LINE\" \"0,0\" pause \"\")\n3,4\n"},
    };
    for (const Case& c : cases) {
        std::string log;
        EXPECT_EQ(runScript(c.name, c.script + end, log, 1), 0) << c.name << "\n" << log;
        EXPECT_NE(log.find("Specify next point or [Undo]: 3,4\n"), std::string::npos)
            << c.name << "\n"
            << log;
        EXPECT_NE(log.find("end=(3.0 4.0 0.0)"), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(log.find("Unknown command"), std::string::npos) << c.name << "\n" << log;
    }
}

// A Lisp error at a prompt is reported and the prompt asks again; a program's selection set
// is echoed as Lisp prints it, never with the name's inner words.
TEST(OvhostLispAnswers, ErrorsAskAgainAndSetsEchoAsLispPrintsThem) {
    std::string log;
    runScript("again",
              "LINE 0,0 10,0\n\nMOVE (car 1)\n(entlast)\n\n0,0\n1,0\n"
              "(setq s (ssget \"X\"))\n(command \"MOVE\" s \"\" \"0,0\" \"1,0\")\n",
              log);
    EXPECT_NE(log.find("; error: bad argument type: consp: 1\nSelect objects: (entlast)\n1 found"),
              std::string::npos)
        << log;
    // The set as Lisp printed it (the value of the setq), then as MOVE echoed it.
    const size_t printed = log.find("\n<Selection set: ") + 1;
    ASSERT_NE(printed, 0u) << log;
    const std::string set = log.substr(printed, log.find('\n', printed) - printed);
    EXPECT_EQ(set.find(' ', std::string("<Selection set: ").size()), std::string::npos) << set;
    EXPECT_NE(log.find("Select objects: " + set + "\n1 found"), std::string::npos) << log;
}

// ssget with a point alone selects the object through it (nil where none passes) without
// asking, so the script's next lines run as commands; a list of points needs a polygon mode.
TEST(OvhostLispSelection, SsgetWithAPointPicksWithoutAsking) {
    std::string log;
    EXPECT_EQ(runScript("sspoint",
                        "LINE 0,0 10,0\n\nLINE 0,5 10,5\n\n"
                        "(setq s (ssget '(5 0)))\n"
                        "(princ (list 'picked (sslength s) (cdr (assoc 11 (entget (ssname s "
                        "0))))))\n"
                        "(princ (list 'missed (ssget '(5 2.5))))\n"
                        "(princ (vl-catch-all-error-message (vl-catch-all-apply 'ssget "
                        "'(((0 0) (1 0) (1 1))))))\n",
                        log, 1),
              0)
        << log;
    EXPECT_NE(log.find("(PICKED 1 (10.0 0.0 0.0))"), std::string::npos) << log;
    EXPECT_NE(log.find("(MISSED nil)"), std::string::npos) << log;
    EXPECT_NE(log.find("a list of points needs the mode"), std::string::npos) << log;
    EXPECT_EQ(log.find("Select objects"), std::string::npos) << log;
}

// ssget "X" takes the entities of every layout: of model space and of each paper-space
// layout of a drawing another program wrote with three of them; the entity walk steps
// through the same entities and each one in a paper-space layout lists (67 . 1).
TEST(OvhostLispSelection, SsgetXTakesTheEntitiesOfEveryLayout) {
    std::remove("layouts.dxf");
    int status = -1;
    const std::string written = ovtest::outputOf(
        "/usr/bin/python3",
        {"-c", "import ezdxf; d = ezdxf.new('R2010'); "
               "d.modelspace().add_line((0, 0), (1, 0), dxfattribs={'layer': 'M'}); "
               "d.layout('Layout1').add_line((0, 0), (1, 0), dxfattribs={'layer': 'L1'}); "
               "[d.layouts.new('Layout%d' % n).add_line((0, 0), (1, 0), "
               "dxfattribs={'layer': 'L%d' % n}) for n in (2, 3)]; d.saveas('layouts.dxf')"},
        &status);
    ASSERT_EQ(status, 0) << written;
    std::string log;
    EXPECT_EQ(runScript("layouts",
                        "OPEN layouts.dxf\n"
                        "(defun layers (s / i out) (setq i 0) (while (< i (sslength s)) (setq "
                        "out (cons (cdr (assoc 8 (entget (ssname s i)))) out) i (1+ i))) "
                        "(reverse out))\n"
                        "(prin1 (list 'all (layers (ssget \"X\"))))\n"
                        "(prin1 (list 'filtered (layers (ssget \"X\" '((8 . \"L2,L3\"))))))\n"
                        "(setq e (entnext) walked nil)\n"
                        "(while e (setq d (entget e) walked (cons (list (cdr (assoc 8 d)) "
                        "(cdr (assoc 67 d))) walked) e (entnext e)))\n"
                        "(prin1 (list 'walked (reverse walked)))\n",
                        log),
              0)
        << log;
    for (const char* shown : {"(ALL (\"M\" \"L1\" \"L2\" \"L3\"))", "(FILTERED (\"L2\" \"L3\"))",
                              "(WALKED ((\"M\" nil) (\"L1\" 1) (\"L2\" 1) (\"L3\" 1)))"})
        EXPECT_NE(log.find(shown), std::string::npos) << shown << "\n" << log;
}

// Filters on the space (67) and the layout (410) take each layout's entities: an entity
// without 67 is in model space, 410 is its layout's name ("Model" for model space), matched
// as a wildcard without regard to case, negated, and combined with other groups. entget lists
// each entity's layout, entmake puts an entity into the layout it names (nothing made for a
// layout the drawing lacks, or a paper-space flag the layout contradicts), entmod keeps it
// there; an outside reader finds every entity in its layout once the drawing is saved.
TEST(OvhostLispSelection, FiltersOnSpaceAndLayoutTakeEachLayoutsEntities) {
    std::remove("layout_filters.dxf");
    std::remove("layout_filters_saved.dxf");
    int status = -1;
    const std::string written = ovtest::outputOf(
        "/usr/bin/python3",
        {"-c", "import ezdxf; d = ezdxf.new('R2010'); d.layouts.new('Layout2'); "
               "d.layouts.new('Layout3'); m = d.modelspace(); "
               "m.add_line((0, 0), (1, 0), dxfattribs={'layer': 'M'}); "
               "m.add_circle((0, 0), 1, dxfattribs={'layer': 'MC'}); "
               "[d.layout('Layout%d' % n).add_line((0, 0), (1, 0), dxfattribs={'layer': "
               "'L%d' % n}) for n in (1, 2, 3)]; "
               "d.layout('Layout2').add_circle((0, 0), 1, dxfattribs={'layer': 'C2'}); "
               "d.saveas('layout_filters.dxf')"},
        &status);
    ASSERT_EQ(status, 0) << written;
    const struct {
        const char* filter;
        const char* layers; // of the entities selected, sorted
    } filters[] = {
        {"((67 . 0))", "(\"EM\" \"M\" \"MC\")"},
        {"((67 . 1))", "(\"C2\" \"E2\" \"E3\" \"L1\" \"L2\" \"L3\")"},
        {"((-4 . \"!=\") (67 . 1))", "(\"EM\" \"M\" \"MC\")"},
        {"((410 . \"Model\"))", "(\"EM\" \"M\" \"MC\")"},
        {"((410 . \"Layout2\"))", "(\"C2\" \"E2\" \"L2\")"},
        {"((410 . \"layout*\"))", "(\"C2\" \"E2\" \"E3\" \"L1\" \"L2\" \"L3\")"},
        {"((410 . \"~Model\"))", "(\"C2\" \"E2\" \"E3\" \"L1\" \"L2\" \"L3\")"},
        {"((410 . \"Layout1,Layout3\"))", "(\"E3\" \"L1\" \"L3\")"},
        {"((410 . \"Nowhere\"))", "nil"},
        {"((0 . \"CIRCLE\") (410 . \"~Layout2\"))", "(\"MC\")"},
        {"((8 . \"L*\") (67 . 1))", "(\"L1\" \"L2\" \"L3\")"},
        {"((-4 . \"<OR\") (410 . \"Layout3\") (-4 . \"<AND\") (67 . 0) (0 . \"CIRCLE\") "
         "(-4 . \"AND>\") (-4 . \"OR>\"))",
         "(\"E3\" \"L3\" \"MC\")"},
    };
    std::string script =
        "OPEN layout_filters.dxf\n"
        "(defun layers (s / i out) (setq i 0) (while (and s (< i (sslength s))) (setq out "
        "(cons (cdr (assoc 8 (entget (ssname s i)))) out) i (1+ i))) (if out (acad_strlsort "
        "out)))\n"
        "(defun line (groups) (entmake (append '((0 . \"LINE\") (10 0 0 0) (11 1 0 0)) "
        "groups)))\n"
        "(prin1 (list 'made (line '((8 . \"E2\") (410 . \"Layout2\"))) (line '((8 . \"EM\") "
        "(410 . \"model\"))) (line '((8 . \"E3\") (67 . 1) (410 . \"LAYOUT3\"))) (line '((8 "
        ". \"EX\") (410 . \"Nowhere\"))) (line '((8 . \"EY\") (67 . 0) (410 . "
        "\"Layout2\")))))\n"
        "(prin1 (list 'all (layers (ssget \"X\"))))\n";
    for (size_t n = 0; n < std::size(filters); ++n)
        script += "(prin1 (list 'filter" + std::to_string(n) + " (layers (ssget \"X\" '" +
                  filters[n].filter + "))))\n";
    script += "(defun of (layer) (ssname (ssget \"X\" (list (cons 8 layer))) 0))\n"
              "(prin1 (list 'listed (mapcar '(lambda (l) (list (cdr (assoc 67 (entget (of "
              "l)))) (cdr (assoc 410 (entget (of l)))))) '(\"M\" \"EM\" \"L1\" \"E2\" "
              "\"E3\"))))\n"
              "(prin1 (list 'entmod (and (entmod (entget (of \"E2\"))) t) (entmod (subst '(410 "
              ". \"Layout1\") '(410 . \"Layout2\") (entget (of \"E2\"))))))\n"
              "SAVEAS DXf layout_filters_saved.dxf\n";
    std::string log;
    ASSERT_EQ(runScript("layout_filters", script, log), 0) << log;
    const char* made = "(MADE ((0 . \"LINE\") (10 0 0 0) (11 1 0 0) (8 . \"E2\") (410 . "
                       "\"Layout2\")) ((0 . \"LINE\") (10 0 0 0) (11 1 0 0) (8 . \"EM\") (410 "
                       ". \"model\")) ((0 . \"LINE\") (10 0 0 0) (11 1 0 0) (8 . \"E3\") (67 . "
                       "1) (410 . \"LAYOUT3\")) nil nil)";
    EXPECT_NE(log.find(made), std::string::npos) << log;
    EXPECT_NE(log.find("(ALL (\"C2\" \"E2\" \"E3\" \"EM\" \"L1\" \"L2\" \"L3\" \"M\" "
                       "\"MC\"))"),
              std::string::npos)
        << log;
    for (size_t n = 0; n < std::size(filters); ++n) {
        const std::string shown = "(FILTER" + std::to_string(n) + " " + filters[n].layers + ")";
        EXPECT_NE(log.find(shown), std::string::npos) << filters[n].filter << "\n" << log;
    }
    EXPECT_NE(log.find("(LISTED ((nil \"Model\") (nil \"Model\") (1 \"Layout1\") (1 "
                       "\"Layout2\") (1 \"Layout3\")))"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("(ENTMOD T nil)"), std::string::npos) << log;
    // ezdxf finds each entity in its layout.
    const std::string found = ovtest::outputOf(
        "/usr/bin/python3",
        {"-c", "import ezdxf; d = ezdxf.readfile('layout_filters_saved.dxf'); "
               "[print(l.name, sorted(e.dxf.layer for e in l)) for l in sorted(d.layouts, "
               "key=lambda l: l.name)]"},
        &status);
    EXPECT_EQ(status, 0) << found;
    EXPECT_EQ(found, "Layout1 ['L1']\nLayout2 ['C2', 'E2', 'L2']\nLayout3 ['E3', 'L3']\n"
                     "Model ['EM', 'M', 'MC']\n");
}

// princ, prin1 and print with an open file write to it as they would to the screen and
// answer the value; a file closed is refused.
TEST(OvhostLispFiles, PrintingFunctionsWriteToAnOpenFile) {
    std::string log;
    EXPECT_EQ(runScript("printed",
                        "(setq f (open \"printed.txt\" \"w\"))\n"
                        "(princ (list 'answers (princ \"a\\\"b\" f) (prin1 \"a\\\"b\" f) "
                        "(print '(1 . 2.5) f) (princ 7 f)))\n"
                        "(close f)\n"
                        "(princ (vl-catch-all-error-message (vl-catch-all-apply 'princ (list 1 "
                        "f))))\n",
                        log),
              0)
        << log;
    EXPECT_EQ(readFile("printed.txt"), "a\"b\"a\\\"b\"\n(1 . 2.5) 7");
    EXPECT_NE(log.find("(ANSWERS a\"b a\"b (1 . 2.5) 7)"), std::string::npos) << log;
    EXPECT_NE(log.find("bad argument type: streamp: <FILE: "), std::string::npos) << log;
}

// entget with a list of applications answers their extended data as the -3 group; entmod
// takes that group back.
TEST(OvhostEntityData, EntgetWithApplicationsAnswersTheirExtendedData) {
    std::string log;
    EXPECT_EQ(
        runScript("xdata",
                  "LINE 0,0 10,0\n\n(regapp \"PLANT\")\n(regapp \"OTHER\")\n"
                  "(setq e (entlast))\n"
                  "(entmod (append (entget e) '((-3 (\"PLANT\" (1000 . \"pump\") (1070 . 7) "
                  "(1010 1.0 2.0 3.0)) (\"OTHER\" (1040 . 2.5))))))\n"
                  "(prin1 (list 'one (assoc -3 (entget e '(\"PLANT\")))))\n"
                  "(prin1 (list 'all (assoc -3 (entget e '(\"*\")))))\n"
                  "(prin1 (list 'none (assoc -3 (entget e)) (assoc -3 (entget e '(\"NOAPP\")))))\n"
                  "(prin1 (list 'back (and (entmod (subst '(-3 (\"PLANT\" (1000 . \"valve\"))) "
                  "(assoc -3 (entget e '(\"PLANT\"))) (entget e '(\"PLANT\")))) t)))\n"
                  "(setq x (cdr (assoc -3 (entget e '(\"*\")))))\n"
                  "(prin1 (list 'changed (assoc \"PLANT\" x) (assoc \"OTHER\" x)))\n"
                  "(entmod (append (entget e) '((-3 (\"PLANT\" (8 . \"0\"))))))\n",
                  log),
        1) // the last entmod is refused: a group that is not extended data
        << log;
    for (const char* shown :
         {"(ONE (-3 (\"PLANT\" (1000 . \"pump\") (1070 . 7) (1010 1.0 2.0 3.0))))",
          "(ALL (-3 (\"PLANT\" (1000 . \"pump\") (1070 . 7) (1010 1.0 2.0 3.0)) (\"OTHER\" "
          "(1040 . 2.5))))",
          "(NONE nil nil)", "(BACK T)",
          "(CHANGED (\"PLANT\" (1000 . \"valve\")) (\"OTHER\" (1040 . 2.5)))",
          "; error: bad argument type: consp: (8 . \"0\")"})
        EXPECT_NE(log.find(shown), std::string::npos) << shown << "\n" << log;
}

// An entity in paper space lists (67 . 1); entmake takes 67 to choose the space, and entmod
// takes the list entget gave.
TEST(OvhostEntityData, PaperSpaceEntitiesCarryTheirFlag) {
    std::string log;
    runScript("paper",
              "(setq m (entmake '((0 . \"LINE\") (10 0 0 0) (11 1 0 0))) m (entlast))\n"
              "(setq p (entmake '((0 . \"LINE\") (67 . 1) (10 0 0 0) (11 2 0 0))) p (entlast))\n"
              "(prin1 (list 'model (assoc 67 (entget m)) 'paper (assoc 67 (entget p))))\n"
              "(prin1 (list 'round (and (entmod (entget p)) t)))\n"
              "(prin1 (list 'moved (entmod (subst '(67 . 0) '(67 . 1) (entget p)))))\n"
              "(prin1 (list 'bad (entmake '((0 . \"LINE\") (67 . 2) (10 0 0 0) (11 1 0 0)))))\n"
              "SAVEAS DXF paper.dxf\n",
              log);
    for (const char* shown :
         {"(MODEL nil PAPER (67 . 1))", "(ROUND T)", "(MOVED nil)", "(BAD nil)"})
        EXPECT_NE(log.find(shown), std::string::npos) << shown << "\n" << log;
    // ezdxf finds the long line in paper space and the short one in model space.
    std::string found = ovtest::outputOf(
        "/usr/bin/python3",
        {"-c", "import ezdxf; d = ezdxf.readfile('paper.dxf'); "
               "print([round(l.dxf.end.x) for l in d.modelspace().query('LINE')], "
               "[round(l.dxf.end.x) for l in d.layouts.active_layout().query('LINE')])"});
    EXPECT_EQ(found, "[1] [2]\n");
}

// entmake and entmod refuse a real or a point that is no number or infinite, as every prompt
// refuses such a value: a Lisp error each time, and the drawing stays as it was (ezdxf finds
// the one line as drawn, and finite extents).
TEST(OvhostEntityData, EntmakeAndEntmodRefuseNumbersNoDrawingHolds) {
    const char* const badGroups[] = {"(list 11 inf 0 0)", "(list 10 0 nan 0)", "(cons 39 nan)",
                                     "(cons 39 (- inf))",
                                     "(list -3 (list \"OVT\" (cons 1040 nan)))"};
    std::string script = "(setq inf 1e400 nan (- inf inf))\n(regapp \"OVT\")\n"
                         "(entmake '((0 . \"LINE\") (10 0 0 0) (11 1 0 0)))\n(setq e (entlast))\n";
    for (const char* bad : badGroups)
        script += std::string("(entmake (list '(0 . \"LINE\") '(10 0 0 0) '(11 2 0 0) ") + bad +
                  "))\n(entmod (append (entget e) (list " + bad + ")))\n";
    script += "(prin1 (list 'last (equal (entlast) e)))\nSAVEAS DXF bad_numbers.dxf\n";
    std::string log;
    runScript("bad_numbers", script, log);
    EXPECT_EQ(ovtest::countOf(log, "; error: bad DXF group: "), 2 * std::size(badGroups)) << log;
    EXPECT_NE(log.find("(LAST T)"), std::string::npos) << log;
    EXPECT_EQ(ovtest::outputOf(
                  "/usr/bin/python3",
                  {"-c", "import math, ezdxf; d = ezdxf.readfile('bad_numbers.dxf'); "
                         "print([(tuple(l.dxf.start), tuple(l.dxf.end), float(l.dxf.thickness), "
                         "l.has_xdata('OVT')) for l in d.modelspace()], all(math.isfinite(v) "
                         "for n in ('$EXTMIN', '$EXTMAX') for v in d.header[n]))"}),
              "[((0.0, 0.0, 0.0), (1.0, 0.0, 0.0), 0.0, False)] True\n");
}

// setvar refuses NaN and infinities for every real and point variable, so that a line drawn
// after takes its height from ELEVATION as it was, and the header keeps its values.
TEST(OvhostEntityData, SystemVariablesRefuseNumbersNoDrawingHolds) {
    const char* const reals[] = {"ELEVATION", "LTSCALE", "PLINEWID", "FACETRES"};
    const char* const bad[] = {"nan", "inf", "(- inf)"};
    std::string script = "(setq inf 1e400 nan (- inf inf))\n";
    for (const char* name : reals)
        for (const char* value : bad)
            script += std::string("(setvar \"") + name + "\" " + value + ")\n";
    script += "(setvar \"LASTPOINT\" (list 0 nan 0))\n(setvar \"LASTPOINT\" (list inf 0 0))\n"
              "(prin1 (list 'kept (getvar \"ELEVATION\") (getvar \"LTSCALE\") (getvar "
              "\"PLINEWID\") (getvar \"FACETRES\") (getvar \"LASTPOINT\")))\n"
              "LINE 0,0 10,0\n\nSAVEAS DXF bad_variables.dxf\n";
    std::string log;
    runScript("bad_variables", script, log);
    EXPECT_EQ(ovtest::countOf(log, "; error: variable setting rejected: "),
              std::size(reals) * std::size(bad) + 2)
        << log;
    EXPECT_NE(log.find("(KEPT 0.0 1.0 0.0 0.5 (0.0 0.0 0.0))"), std::string::npos) << log;
    EXPECT_EQ(ovtest::outputOf("/usr/bin/python3",
                               {"-c", "import ezdxf; d = ezdxf.readfile('bad_variables.dxf'); "
                                      "print([(tuple(l.dxf.start), tuple(l.dxf.end)) for l in "
                                      "d.modelspace()], d.header['$ELEVATION'], "
                                      "d.header['$LTSCALE'])"}),
              "[((0.0, 0.0, 0.0), (10.0, 0.0, 0.0))] 0.0 1.0\n");
}

// The geometry and number functions at the ends of the range, judged against exact values
// (worked by hand, or the exact result rounded once): no overflow or underflow on the way, a
// figure of any size judged alike, NaN in nothing, and numbers no drawing holds refused.
TEST(OvhostLispFunctions, GeometryAndNumbersHoldAtTheEndsOfTheRange) {
    const struct {
        const char* expression;
        const char* shown;
    } cases[] = {
        // The exact length lies a hair (1e-86 units in the last place) short of half a unit
        // below 5e200: one unit in the last place either way is as near as the doubles get.
        {"(equal (distance '(0 0) '(3e200 4e200)) 5e200 7e184)", "T"},
        {"(= (distance '(0 0 0) '(3e-200 0 4e-200)) 5e-200)", "T"},
        {"(= (distance '(-1e308 0) '(1e308 0)) inf)", "T"}, // 2e308 is beyond the doubles
        {"(equal (angle '(-1e308 0) '(1e308 1e308)) 0.4636476090008061 1e-16)", "T"}, // atan 1/2
        {"(equal (inters '(0 0) '(1e-7 0) '(5e-8 -5e-8) '(5e-8 5e-8)) '(5e-8 0.0) 1e-22)", "T"},
        {"(equal (inters '(0 0) '(1e200 0) '(5e199 -5e199) '(5e199 5e199)) '(5e199 0.0) 1e185)",
         "T"},
        {"(equal (inters '(0 0 1e-7) '(2e-7 0 1e-7) '(1e-7 -1e-7 0) '(1e-7 1e-7 2e-7)) "
         "'(1e-7 0.0 1e-7) 1e-22)",
         "T"},
        {"(inters '(0 0) (list nan 1) '(0 1) '(1 0))", "nil"},
        {"(inters '(0 0) '(1 1) (list 0 inf) '(1 0) nil)", "nil"},
        {"(angtos 1e16 0 8)", "\"128.76798155\""}, // 1e16 less the whole turns of the true pi
        {"(angtos (* 4 pi) 0 8)", "\"0.00000000\""},
        {"(rtos 4e16 5 8)", "\"40000000000000000\""},
        {"(rtos -9e18 5 2)", "\"-9000000000000000000\""},
        {"(rtos 2.5 5 8)", "\"2 1/2\""},
        {"(list (equal inf inf) (equal inf (- inf)) (equal (- inf) (- inf) 1.0))", "(T nil T)"},
        {"(mapcar '(lambda (x) (/= x x)) (list (min nan 5) (min 5 nan) (max 5 nan 7) (min 5 3)))",
         "(T T T nil)"}, // NaN whatever its place
        {"(list (distof \"1e308'\" 4) (distof \"-1e308'\" 4) (distof \"2'\" 4))", "(nil nil 24.0)"},
    };
    std::string script = "(setq inf 1e400 nan (- inf inf))\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        script += "(prin1 (list 'case" + std::to_string(i) + " " + cases[i].expression + "))\n";
    std::string log;
    runScript("range_ends", script, log);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(log.find("(CASE" + std::to_string(i) + " " + cases[i].shown + ")"),
                  std::string::npos)
            << cases[i].expression << "\n"
            << log;
}

// entmake takes a polyline as the host's sequence: its POLYLINE record, its VERTEX records
// (nil for each, nothing is made yet), then SEQEND, which makes it and answers its name. A
// VERTEX or SEQEND with no polyline begun is refused, a new POLYLINE drops one not completed,
// and a vertex that cannot be read (here without its position) drops its polyline. An outside
// reader finds the two polylines made, whole, and nothing else.
TEST(OvhostEntityData, EntmakeMakesAPolylineFromItsSequenceOfRecords) {
    std::string log;
    ASSERT_EQ(
        runScript("sequence",
                  "(prin1 (list 'lone (entmake '((0 . \"SEQEND\"))) "
                  "(entmake '((0 . \"VERTEX\") (10 0 0 0)))))\n"
                  "(setq a (list (entmake '((0 . \"POLYLINE\") (66 . 1) (70 . 9) (8 . \"PL\")))\n"
                  "  (entmake '((0 . \"VERTEX\") (10 0 0 0) (70 . 32)))\n"
                  "  (entmake '((0 . \"VERTEX\") (10 4 0 0) (70 . 32)))\n"
                  "  (entmake '((0 . \"VERTEX\") (10 4 3 2) (70 . 32)))))\n"
                  "(setq p (entmake '((0 . \"SEQEND\"))))\n"
                  "(prin1 (list 'answers a (eq p (entlast)) (cdr (assoc 0 (entget p))) "
                  "(cdr (assoc 8 (entget p))) (cdr (assoc 70 (entget p)))))\n"
                  "(setq v (entnext p) walk nil)\n"
                  "(while v (setq walk (cons (list (cdr (assoc 0 (entget v))) (cdr (assoc 10 "
                  "(entget v))) "
                  "(eq (cdr (assoc 330 (entget v))) p)) walk) v (entnext v)))\n"
                  "(prin1 (cons 'walk (reverse walk)))\n"
                  // A new POLYLINE drops the one pending; a bad vertex drops its polyline.
                  "(entmake '((0 . \"POLYLINE\") (66 . 1) (70 . 8)))\n"
                  "(entmake '((0 . \"VERTEX\") (10 9 9 9) (70 . 32)))\n"
                  "(entmake '((0 . \"POLYLINE\") (66 . 1)))\n"
                  "(entmake '((0 . \"VERTEX\") (10 0 5 0) (42 . 1.0)))\n"
                  "(entmake '((0 . \"VERTEX\") (10 2 5 0)))\n"
                  "(setq q (entmake '((0 . \"SEQEND\"))))\n"
                  "(prin1 (list 'second (cdr (assoc 42 (entget (entnext q)))) "
                  "(cdr (assoc 10 (entget (entnext (entnext q)))))))\n"
                  "(entmake '((0 . \"POLYLINE\") (66 . 1)))\n"
                  "(entmake '((0 . \"VERTEX\") (10 0 7 0)))\n"
                  "(prin1 (list 'bad (entmake '((0 . \"VERTEX\") (42 . 1.0))) "
                  "(entmake '((0 . \"SEQEND\"))) (eq q (entlast))))\n"
                  "SAVEAS DXF sequence.dxf\n",
                  log),
        0)
        << log;
    for (const char* shown :
         {"(LONE nil nil)", "(ANSWERS (nil nil nil nil) T \"POLYLINE\" \"PL\" 9)",
          "(WALK (\"VERTEX\" (0.0 0.0 0.0) T) (\"VERTEX\" (4.0 0.0 0.0) T) "
          "(\"VERTEX\" (4.0 3.0 2.0) T) (\"SEQEND\" nil T))",
          "(SECOND 1.0 (2.0 5.0 0.0))", "(BAD nil nil T)"})
        EXPECT_NE(log.find(shown), std::string::npos) << shown << "\n" << log;
    int status = -1;
    const std::string found = ovtest::outputOf(
        "/usr/bin/python3",
        {"-c", "import ezdxf\n"
               "d = ezdxf.readfile('sequence.dxf'); a = d.audit()\n"
               "print(len(a.errors), len(a.fixes), [e.dxftype() for e in d.modelspace()])\n"
               "for p in d.modelspace().query('POLYLINE'):\n"
               "    print(p.get_mode(), p.is_closed, [tuple(v.dxf.location) for v in p.vertices])"},
        &status);
    EXPECT_EQ(status, 0) << found;
    EXPECT_EQ(found, "0 0 ['POLYLINE', 'POLYLINE']\n"
                     "AcDb3dPolyline True [(0.0, 0.0, 0.0), (4.0, 0.0, 0.0), (4.0, 3.0, 2.0)]\n"
                     "AcDb2dPolyline False [(0.0, 5.0, 0.0), (2.0, 5.0, 0.0)]\n");
}

// entnext walks from a polyline through its vertices to its SEQEND, and from a block
// reference through its attributes to theirs, as the host does.
TEST(OvhostEntityData, EntnextWalksVerticesAndAttributes) {
    int status = -1;
    ovtest::outputOf("/usr/bin/python3",
                     {"-c", "import ezdxf\n"
                            "d = ezdxf.new('R2000'); m = d.modelspace()\n"
                            "m.add_polyline3d([(0, 0, 0), (1, 0, 0), (1, 2, 3)])\n"
                            "b = d.blocks.new('TAG'); b.add_attdef('NO', (0, 0))\n"
                            "m.add_blockref('TAG', (5, 5)).add_attrib('NO', 'P-101', (5, 5))\n"
                            "m.add_line((0, 0), (1, 1))\n"
                            "d.saveas('walk.dxf')"},
                     &status);
    ASSERT_EQ(status, 0);
    std::string log;
    runScript("walk",
              "OPEN walk.dxf\n"
              "(setq e (entnext) kinds nil)\n"
              "(while e (setq kinds (cons (cdr (assoc 0 (entget e))) kinds) e (entnext e)))\n"
              "(prin1 (cons 'walk (reverse kinds)))\n"
              "(setq v (entnext (entnext (entnext (entnext)))))\n"
              "(prin1 (list 'third (cdr (assoc 10 (entget v))) 'owner (equal (cdr (assoc 330 "
              "(entget v))) (entnext))))\n"
              "(prin1 (list 'end (equal (cdr (assoc -2 (entget (entnext v)))) (entnext)) "
              "'entdel (entdel v) 'object (entmod (entget v))))\n",
              log);
    for (const char* shown : {"(WALK \"POLYLINE\" \"VERTEX\" \"VERTEX\" \"VERTEX\" \"SEQEND\" "
                              "\"INSERT\" \"ATTRIB\" \"SEQEND\" \"LINE\")",
                              "(THIRD (1.0 2.0 3.0) OWNER T)", "(END T ENTDEL nil OBJECT nil)"})
        EXPECT_NE(log.find(shown), std::string::npos) << shown << "\n" << log;
}

// menucmd "M=" evaluates the menus' expression language; mistakes give the host's error
// forms, and deep nesting and long values are bounded.
TEST(OvhostMenucmd, TheExpressionLanguageEvaluates) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string year = std::to_string(local.tm_year + 1900);
    struct Case {
        const char* expression;
        std::string value;
    } const cases[] = {
        {"$(edtime,0,yyyy)", year},
        {"$(edtime,2451545.5,DDDD\\\",\\\" D MONTH YYYY H:MM am/pm)",
         "Saturday, 1 January 2000 12:00 pm"},
        {"$(edtime,2451545.25,DD.MO.YY HH:MM:SS DDD MON A/P)", "01.01.00 06:00:00 Sat Jan A"},
        {"$(+,1,2)", "3"},
        {"$(-,10,4,1)", "5"},
        {"$(*,2,2.5)", "5"},
        {"$(/,9,2)", "4.5"},
        {"$(/,1,0)", "$(/,?\?)"},
        {"$(if,$(eq,a,b),yes,no)$(if,$(eq,a,a),Yes)", "noYes"},
        {"$(strlen,hello)", "5"},
        {"$(substr,abcdef,2,3)/$(substr,abcdef,4)", "bcd/def"},
        {"a$(upper,pipe)b", "aPIPEb"},
        {"$(nth,1,a,b,c)[$(nth,5,a)]", "b[]"},
        {"$(index,2,\\\"a,b,c\\\")", "c"},
        {"$(eval,\\\"$(+,1,1)\\\")", "2"},
        {"$(getvar,clayer)/$(getvar,cmdecho)", "0/1"},
        {"$(nosuch,1)", "$(nosuch)??"},
        {"$(strlen)", "$(strlen,?\?)"},
        {"x$(+,1", "x$?"},
        {"$(edtime,-5,YYYY)", "$(edtime,?\?)"},
    };
    std::string script;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        script += "(progn (princ (strcat \"\\n#" + std::to_string(i) +
                  "=\" (menucmd \"M=" + cases[i].expression + "\") \"#\\n\")) (princ))\n";
    script +=
        "(progn (setq d \"x\") (repeat 200 (setq d (strcat \"$(upper,\" d \")\")))\n"
        " (princ (strcat \"\\n#deep=\" (menucmd (strcat \"M=\" d)) \"#\\n\")) (princ))\n"
        "(progn (setq w \"$(upper,abcdefgh)\") (repeat 10 (setq w (strcat w w)))\n"
        " (setq w (menucmd (strcat \"M=\" w)))\n"
        " (princ (strcat \"\\n#long=\" (itoa (strlen w)) (substr w (- (strlen w) 4)) \"#\\n\"))\n"
        " (princ))\n"
        "(prin1 (list 'menu (menucmd \"P1=*\")))\n";
    std::string log;
    EXPECT_EQ(runScript("menucmd", script, log), 0) << log;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_NE(log.find("#" + std::to_string(i) + "=" + cases[i].value + "#\n"),
                  std::string::npos)
            << cases[i].expression << "\n"
            << log;
    EXPECT_NE(log.find("#deep=$?#\n"), std::string::npos) << log;
    EXPECT_NE(log.find("#long=4101$(++)#\n"), std::string::npos) << log;
    EXPECT_NE(log.find("(MENU nil)"), std::string::npos) << log;
}

// Lisp's alert is a message box of the answerer: it takes its OK from the answers file, so
// the answers after it reach the questions after it, and its text is printed on the command
// line, on a line of its own.
TEST(OvhostLispAlert, AnAlertPrintsItsTextAndTakesItsOKFromTheAnswers) {
    writeFile("alert.scr", "(princ \"before\")\n(alert \"Pump room ready\")\nLINE 0,0 1,1\n\n"
                           "QUIT\n");
    writeFile("alert.answers", "OK\nNo\n");
    EXPECT_EQ(runHost({"--answers", "alert.answers", "--transcript", "alert.txt", "--log",
                       "alert.log", "alert.scr"}),
              0)
        << readFile("alert.log");
    const std::string log = readFile("alert.log");
    EXPECT_NE(log.find("before\"before\"\nPump room ready\nnil\n"), std::string::npos) << log;
    const std::string transcript = readFile("alert.txt");
    EXPECT_NE(transcript.find("message | ovhost | Pump room ready | OK (scripted)\n"),
              std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("| No (scripted)\n"), std::string::npos) << transcript;
}

// The functions users' Lisp calls for the screen and the drawing's data are there in the
// console host: a script of them runs to its end without an error.
TEST(OvhostLispFunctions, ScreenAndDrawingDataFunctionsAreDefined) {
    std::string log;
    EXPECT_EQ(runScript("data_functions",
                        "LINE 0,0 10,0\n\n(setq e (entlast) s (ssget \"X\"))\n"
                        "(list (redraw) (redraw e 3) (textscr) (graphscr) "
                        "(grdraw '(0 0) '(1 1) 1) (grvecs '(1 (0 0) (1 1))))\n"
                        "(equal (entupd e) e)\n"
                        "(caar (ssnamex s))\n"
                        "(cdr (assoc 0 (dictsearch (namedobjdict) \"ACAD_GROUP\")))\n"
                        "(list (snvalid \"PIPE 1\") (snvalid \"A|B\"))\n"
                        "(list (xdroom e) (xdsize '((\"ACAD\" (1000 . \"a\")))))\n",
                        log, 1),
              0)
        << log;
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
    for (const char* shown :
         {"(nil nil nil nil nil nil)\n", "\nT\n0\n\"DICTIONARY\"\n(T nil)\n", "(16383 15)\n"})
        EXPECT_NE(log.find(shown), std::string::npos) << shown << "\n" << log;
}
