/* class_cases.h - what the console-host tests of the entity classes at their sizes share: one
 * entity of each class the module registers, the Lisp that makes it and prints what a test
 * shows of it. (The tee, grid and container classes are never registered, so no drawing
 * holds them.) */
#pragma once

#include <string>

namespace custuitest {

/* A case: what it shows, its entity's DXF name, subclass and data list, the solids
 * COPYASACIS makes of it and whether REPLACEWITHACIS takes it. */
struct ClassCase {
    const char* label;
    const char* name;
    const char* subclass;
    const char* data;
    int solids;
    bool replaced;
};

const ClassCase kClasses[] = {
    {"box", "OV_BOX", "Ov_Box",
     "(280 . 1) (10 -4 4 0) (140 . 3.0) (141 . 2.0) (11 -4 4 2.5) (142 . 2.0) (143 . 1.5) "
     "(12 0 0 0) (13 1 0 0) (170 . 6) (171 . 3) (172 . 0) (173 . 0)",
     1, true},
    {"reducer", "OV_CONE", "Ov_Cone",
     "(280 . 0) (10 12 6 0) (140 . 0.5) (11 12 8 0) (141 . 0.35) (12 0 0 0) (170 . 2) "
     "(171 . 16) (172 . 0) (173 . 0)",
     1, true},
    {"eccentric reducer", "OV_CONE", "Ov_Cone",
     "(280 . 0) (10 0 0 0) (140 . 1.0) (11 0 0 3) (141 . 0.5) (12 0.4 0 0) (170 . 2) "
     "(171 . 16) (172 . 0) (173 . 0)",
     1, true},
    {"pipe", "OV_CYLINDER", "Ov_Cylinder",
     "(280 . 0) (10 0 0 0) (11 10 0 0) (40 . 0.5) (170 . 2) (171 . 16) (172 . 0) (173 . 0)", 1,
     true},
    {"mitered pipe", "OV_MITEREDCYLINDER", "Ov_Cylinder",
     "(280 . 0) (10 0 0 0) (11 5 0 0) (40 . 0.5) (170 . 2) (171 . 16) (172 . 0) (173 . 0) "
     "(100 . \"Ov_MiteredCylinder\") (10 -1 0.3 0) (11 1 0.3 0)",
     1, true},
    {"vessel head", "OV_DOME", "Ov_Dome",
     "(280 . 0) (10 -8 4 0) (11 0 0 1) (140 . 1.5) (141 . 0.75) (170 . 1) (171 . 16) "
     "(172 . 8) (173 . 0) (174 . 0)",
     1, true},
    {"extruded profile", "OV_EXTRUDED", "Ov_Extruded",
     "(280 . 50) (90 . 1) (280 . 49) (70 . 5) (10 0 0 0) (10 1 0 0) (10 1 1 0) (10 0 1 0) "
     "(10 0 0 0) (70 . 2) (90 . 1) (280 . 53) (10 0 0 0) (10 0 0 3) (70 . 2) (40 . 1.0) "
     "(170 . 0)",
     1, true},
    {"reinforcing pad", "OV_REPAD", "Ov_RePad",
     "(280 . 48) (10 -8 8 0) (11 0 0 1) (40 . 2.0) (41 . 0.4) (12 1 0 0) (42 . 0.8) (43 . 0.1) "
     "(170 . 16) (171 . 0)",
     1, true},
    {"olet pad", "OV_REPAD", "Ov_RePad",
     "(280 . 48) (10 -14 8 0) (11 0 0 1) (40 . 2.0) (41 . 0.4) (12 1 0 0) (42 . 0.8) "
     "(43 . 0.1) (170 . 16) (171 . 1)",
     1, true},
    {"saddle pad", "OV_REPAD", "Ov_RePad",
     "(280 . 48) (10 -20 8 0) (11 0 0 1) (40 . 2.0) (41 . 0.4) (12 1 0 0) (42 . 0.8) "
     "(43 . 0.1) (170 . 16) (171 . 2)",
     1, true},
    {"swept torus", "OV_EXTRUDED", "Ov_Extruded",
     "(280 . 50) (90 . 1) (280 . 51) (10 26 0 0) (10 0 1 0) (10 1 0 0) (40 . 0.5) (40 . 0.0) "
     "(40 . 6.28318530717959) (70 . 16) (90 . 1) (280 . 51) (10 20 0 0) (10 0 0 1) (10 1 0 0) "
     "(40 . 6.0) (40 . 0.0) (40 . 1.5707963267949) (70 . 8) (40 . 1.0) (170 . 0)",
     1, true},
    {"revolved profile", "OV_REVOLVED", "Ov_Revolved",
     "(280 . 49) (170 . 1) (281 . 49) (171 . 5) (10 2 0 0) (10 3 0 0) (10 3 0 1) (10 2 0 1) "
     "(10 2 0 0) (172 . 8) (11 0 0 0) (12 0 0 1) (141 . 3.14159265358979) (173 . 16) "
     "(174 . 0) (175 . 0)",
     1, true},
    {"hemispherical head", "OV_DOME", "Ov_Dome",
     "(280 . 0) (10 -8 -4 0) (11 0 0 1) (140 . 1.5) (141 . 0.75) (170 . 0) (171 . 16) "
     "(172 . 8) (173 . 0) (174 . 0)",
     1, true},
    {"semi-elliptical head", "OV_DOME", "Ov_Dome",
     "(280 . 0) (10 -8 -8 0) (11 0.3 0.4 0.866) (140 . 1.5) (141 . 0.75) (170 . 2) (171 . 16) "
     "(172 . 8) (173 . 0) (174 . 0)",
     1, true},
    {"flat head", "OV_DOME", "Ov_Dome",
     "(280 . 0) (10 -8 -16 0) (11 0 0 1) (140 . 1.5) (141 . 0.75) (170 . 3) (171 . 16) "
     "(172 . 8) (173 . 0) (174 . 0)",
     1, true},
    {"tall head", "OV_DOME", "Ov_Dome",
     "(280 . 0) (10 -8 -12 0) (11 0 -1 0) (140 . 1.5) (141 . 2.5) (170 . 1) (171 . 16) "
     "(172 . 8) (173 . 0) (174 . 0)",
     1, true},
    {"sphere", "OV_SPHERE", "Ov_Sphere",
     "(280 . 0) (10 -4 4 3.5) (11 0 0 1) (140 . 1.0) (170 . 16) (171 . 16) (172 . 0) (173 . 0)", 1,
     true},
    {"elbow", "OV_TORUS", "Ov_Torus",
     "(280 . 0) (10 10 2 0) (140 . 2.0) (11 0 0 1) (12 0 -1 0) (141 . 0.0) (142 . 1.5707963267949) "
     "(143 . 0.5) (144 . 0.5) (170 . 8) (171 . 16) (172 . 0) (173 . 0)",
     1, true},
    {"duct", "OV_DUCT", "Ov_Duct",
     "(280 . 0) (10 0 -6 0) (11 8 -6 0) (40 . 1.0) (41 . 0.6) (42 . 1.0) (43 . 0.6) "
     "(12 0 1 0) (13 -1 0 0) (14 1 0 0) (170 . 2) (171 . 4) (172 . 0) (173 . 0)",
     1, true},
    {"duct bend", "OV_RTORUS", "Ov_RTorus",
     "(280 . 0) (10 0 0 0) (140 . 3.0) (11 0 0 1) (12 1 0 0) (141 . 0.0) (142 . 1.5707963267949) "
     "(143 . 1.0) (144 . 0.6) (145 . 1.0) (146 . 0.6) (170 . 8) (171 . 4) (172 . 0) (173 . 0)",
     1, true},
    {"square to round", "OV_SQ2RD", "Ov_Sq2Rd",
     "(280 . 0) (10 8 -6 0) (11 11 -6 0) (12 0 0.5 0.3) (40 . 0.4) (13 0 1 0) (170 . 16) "
     "(171 . 0) (172 . 0)",
     1, true},
    {"single line", "OV_SINGLELINE", "Ov_SingleLine",
     "(280 . 0) (10 0 0 0) (11 6 0 0) (140 . 0.5) (12 1 0 0) (141 . 6.0) (142 . 0.5) "
     "(143 . 0.1) (144 . 0.5) (145 . 0.5) (170 . 0)",
     1, false},
    {"single arc", "OV_SINGLEARC", "Ov_SingleArc",
     "(280 . 0) (10 0 0 0) (210 0 0 1) (11 1 0 0) (40 . 2.0) (50 . 0.0) (51 . 1.5707963267949) "
     "(40 . 0.5) (40 . 0.5) (40 . 0.1) (40 . 0.5) (40 . 0.5) (170 . 0)",
     1, false},
    {"line", "OV_LINE", "Ov_Line",
     "(280 . 0) (10 5 0 0) (11 0 0 1) (12 1 0 0) (13 0 0 0) (14 10 0 0) (170 . 0) (171 . 0)", 0,
     false},
    {"arc", "OV_ARC", "Ov_Arc",
     "(280 . 0) (10 10 2 0) (140 . 2.0) (11 0 0 1) (12 1 0 0) (13 0 -1 0) (141 . 0.0) "
     "(142 . 1.5707963267949) (170 . 0) (171 . 0)",
     0, false},
    {"circle", "OV_CIRCLE", "Ov_Circle",
     "(280 . 0) (10 12 10 0) (11 0 1 0) (140 . 1.5) (170 . 0) (171 . 0)", 0, false},
    {"port circle", "OV_PORTCIRCLE", "AcDbCircle", "(10 12 10 0) (40 . 0.8) (210 0 1 0)", 0, false},
    {"tripod", "OV_UCS", "Ov_Ucs", "(280 . 0) (10 0 0 0) (11 2 0 0) (12 0 2 0) (13 0 0 2)", 0,
     false},
    {"bolt", "OV_BOLT", "Ov_Bolt",
     "(280 . 0) (10 13.15 10 0) (11 0 1 0) (140 . 0.6) (141 . 0.1) (170 . 0)", 0, false},
};

/* The Lisp that makes the case's entity, set as e (the run ends when it cannot be made), with
 * the entity groups given (a colour, say) after its layer. */
inline std::string made(const ClassCase& c, const std::string& entityGroups = std::string()) {
    return std::string("(setq e (make '((0 . \"") + c.name +
           "\") (100 . \"AcDbEntity\") (8 . \"0\") " + entityGroups + " (100 . \"" + c.subclass +
           "\") " + c.data + ")))\n";
}

/* The Lisp that prints the label and what follows it on a line of its own. */
inline std::string told(const ClassCase& c, const std::string& what, const std::string& value) {
    return std::string("(princ (strcat \"\\n") + c.label + " " + what + ": \" " + value +
           " \"\\n\"))\n";
}

const char kHelpers[] =
    "(arxload \"ov_custdb.dbx\")\n"
    "(defun make (data) (if (not (entmake data)) (progn (princ (strcat \"\\ncannot make \" "
    "(cdr (assoc 0 data)))) (exit))) (entlast))\n"
    "(defun solids-after (mark / e n) (setq n 0 e (entnext mark)) (while e (if (= (cdr "
    "(assoc 0 (entget e))) \"3DSOLID\") (setq n (1+ n))) (setq e (entnext e))) n)\n";

/* The schematic runs (single line and arc) are left out of the sweeps: their drawn radius is a
 * size in drawing units that SCALE leaves as it is, so their solids do not scale as a cube. */
inline bool isSchematicRun(const ClassCase& c) {
    return std::string(c.name) == "OV_SINGLELINE" || std::string(c.name) == "OV_SINGLEARC";
}

} // namespace custuitest
