/* ed_api.h - the editor functions applications call: system variables, command-line output,
 * prompts, picks and object snaps, coordinate systems, the viewport list, file search and
 * queued Lisp.
 *
 * Prompts read their answers from the host's input: a script or the terminal, fed through
 * ed_host.h. As in a host script, an answer ends at a blank or a line end (a text prompt
 * that allows blanks ends only at a line end); an empty answer is Enter. A Lisp expression
 * "(...)" (it may span blanks and lines) or "!symbol" answers with its value at every prompt
 * but the text prompt. When the input runs out, a prompt answers RTCAN. */
#pragma once

#include "ed_export.h"
#include "rx_resbuf.h"
#include "rx_status.h"

/* acedInitGet bits: what the next prompt refuses or allows. */
#define RSG_NONULL 0x0001 /* no empty answer */
#define RSG_NOZERO 0x0002 /* no zero */
#define RSG_NONEG 0x0004  /* no negative number */
#define RSG_NOLIM 0x0008  /* points outside the limits allowed */
#define RSG_GETZ 0x0010   /* three-dimensional points */
#define RSG_DASH 0x0020   /* dashed rubber band (no effect here) */
#define RSG_2D 0x0040     /* distances in the XY plane */
#define RSG_OTHER 0x0080  /* any answer: what is not of the prompt's type is a keyword */

/* Reads a system variable into the caller's buffer (its restype and value; a text is a new
 * malloc block the caller frees). RTNORM, or RTERROR for a null argument or an unknown
 * name. Names are compared without regard to case. */
HOST_ED_API int acedGetVar(const TCHAR* name, resbuf* result);
/* Sets a system variable from a buffer of its type (a real variable takes an integer too).
 * RTNORM, or RTERROR for an unknown or read-only variable, another type or a value out of
 * the variable's range; the value is unchanged then. */
HOST_ED_API int acedSetVar(const TCHAR* name, const resbuf* value);

/* Asks the next command that runs (acedCommand, the command line) to show its dialog instead
 * of its command-line prompts, where it has one (LINETYPE). Answers 1 when a request was
 * pending before, else 0. */
HOST_ED_API int acedInitDialog(int useDialog = 1);

/* Queues a Lisp expression that the host evaluates when it is next back at the command
 * prompt (the command loop, ed_host.h). RTNORM, or RTERROR for null. */
HOST_ED_API int ads_queueexpr(const TCHAR* expression);

/* Prints on the command line. The format is the C library's with the Windows meaning of %s
 * and one addition: %q0 prints a real in the current linear units and precision (LUNITS,
 * LUPREC). Answers the number of characters printed, or -1 for a bad format. */
HOST_ED_API int acutPrintf(const TCHAR* format, ...);
/* Prints the text on the command line. RTNORM, or RTERROR for null. */
HOST_ED_API int acedPrompt(const TCHAR* text);

/* Sets the bits and keywords of the next prompt only. Keywords are separated by blanks;
 * the capital letters of a keyword are its short form; "local _ global" lists give each
 * local keyword the global keyword at the same place, which is what the prompt answers.
 * RTNORM. */
HOST_ED_API int acedInitGet(int bits, const TCHAR* keywords);
/* The prompts. Each prints its prompt and reads answers until one is valid (an invalid one
 * prints the host's complaint and asks again). RTNORM with the value; RTNONE for Enter
 * (unless RSG_NONULL); RTKWORD when the answer is a keyword (read it with acedGetInput);
 * RTCAN when the input has run out. Points are "x,y" or "x,y,z" (z from ELEVATION when
 * left out), "@dx,dy[,dz]" relative to the last point (LASTPOINT, which every point
 * answer sets), "@d<angle" and "d<angle" in polar form (angles in degrees). */
HOST_ED_API int acedGetInt(const TCHAR* prompt, int* result);
HOST_ED_API int acedGetReal(const TCHAR* prompt, ads_real* result);
/* A distance: a number in the current linear units (any of the forms acdbDisToF reads), or
 * a point whose distance from the base point (or from a first point asked for when base is
 * null) is answered. */
HOST_ED_API int acedGetDist(const ads_point base, const TCHAR* prompt, ads_real* result);
/* An angle in radians: a number in the current angular units (any of the forms acdbAngToF
 * reads; degrees by default), or a point whose direction from the base point (or from a
 * first point asked for) is answered. */
HOST_ED_API int acedGetAngle(const ads_point base, const TCHAR* prompt, ads_real* result);
HOST_ED_API int acedGetPoint(const ads_point base, const TCHAR* prompt, ads_point result);
/* The other corner of a rectangle from the base point (which is required). */
HOST_ED_API int acedGetCorner(const ads_point base, const TCHAR* prompt, ads_point result);
/* A keyword of the acedInitGet list, copied to result (at most 132 characters). */
HOST_ED_API int acedGetKword(const TCHAR* prompt, TCHAR* result);
/* A text: with allowBlanks 0 it ends at a blank, else only at a line end. At most 132
 * characters are copied to result. */
HOST_ED_API int acedGetString(int allowBlanks, const TCHAR* prompt, TCHAR* result);
HOST_ED_API int acedGetString(int allowBlanks, const TCHAR* prompt, TCHAR* result, size_t length);
/* Makes an entity from its data list, as the drawing reader reads a DXF record: (0 . type)
 * with the entity's DXF name, then its groups, subclass markers (100) included. The host's
 * own entities also take their groups in any order without subclass markers, as users
 * write them; groups they leave out take their defaults. Groups -1, 5 and 330 are passed
 * over: the entity gets a new handle and the current space as its owner; groups it does not
 * give take the current layer, linetype and colour. RTNORM, or RTERROR (nothing made) for
 * an unknown or unregistered type, a type that is no entity, a group code that is no DXF
 * group, a record the entity refuses or groups it leaves unread. */
HOST_ED_API int acdbEntMake(const resbuf* list);
/* Asks for an entity of the current space by a point: RTNORM with its name and the point
 * (UCS) picked; RTERROR (ERRNO 7) when nothing lies within PICKBOX pixels of the point;
 * RTNONE for Enter (ERRNO 52); RTKWORD and RTCAN as for every prompt. A null prompt shows
 * "Select object: ". */
HOST_ED_API int acedEntSel(const TCHAR* prompt, ads_name entity, ads_point point);
/* Asks for an entity as acedEntSel does (with pickflag non-zero the point is taken as the
 * pick without asking) and descends into block references to the innermost entity under the
 * point. RTNORM with its name, the point (UCS), the transform from the entity's coordinates
 * to the world in xformres (when not null) and, in *refstkres (when not null; the caller
 * releases it), the chain of RTENAME block references that hold the entity, innermost
 * first: null for an entity of the space itself. The statuses of acedEntSel otherwise;
 * RTERROR when a given pick point hits nothing. */
HOST_ED_API int acedNEntSelP(const TCHAR* prompt, ads_name entity, ads_point point, int pickflag,
                             ads_matrix xformres, resbuf** refstkres);
/* The graph of the working drawing's external references (db_xref.h,
 * acdbGetHostDwgXrefGraph): eOk, or eInvalidInput without a working drawing. */
class AcDbXrefGraph;
HOST_ED_API Acad::ErrorStatus acedGetCurDwgXrefGraph(AcDbXrefGraph& graph,
                                                     bool includeGhosts = false);
/* As acedNEntSelP, with the transform as four rows: the images of the x, y and z axes, then
 * of the origin. */
HOST_ED_API int acedNEntSel(const TCHAR* prompt, ads_name entity, ads_point point,
                            ads_point xformres[4], resbuf** refstkres);
/* The object snap nearest to a point (UCS) among the entities of the current space, within
 * APERTURE pixels: modes are a list of "end", "mid", "cen", "nod", "qua", "int", "ins",
 * "per", "tan", "nea" (the first three letters count) or "non" (the point itself). RTNORM
 * with the snapped point (UCS), or RTERROR for an unknown mode or when no snap is found. */
HOST_ED_API int acedOsnap(const ads_point point, const TCHAR* modes, ads_point result);

/* The viewports of the current layout: for each, RTSHORT its number, then RTPOINT its lower
 * left and upper right corners as fractions of the drawing area. Model space shows one tiled
 * viewport (number 2); a layout answers its paper-space viewport (number 1). The new list
 * goes to *list (the caller releases it). RTNORM, or RTERROR for a null pointer or when
 * memory runs out. */
HOST_ED_API int acedVports(resbuf** list);

/* Converts a point (or, with displacement non-zero, a vector) from one coordinate system
 * to another. Systems: RTSHORT 0 world, 1 the current UCS, 2 the display system of the
 * current view; RT3DPOINT the normal of an entity coordinate system (arbitrary-axis rule);
 * RTENAME an entity, whose coordinate system follows its normal (group 210 of its data, the
 * Z axis without one). RTNORM, or RTERROR for a null point or result, another system (the
 * paper-space display), a zero normal or a name that names no entity. */
HOST_ED_API int acedTrans(const ads_point point, const resbuf* from, const resbuf* to,
                          int displacement, ads_point result);

/* Looks a file up: as given (relative to the current folder), and, for a name without a
 * folder, in the drawing's folder (DWGPREFIX) and the host's support folders in turn.
 * Windows separators are accepted. The path found goes to result (length characters with
 * the terminator; 260 without a length). RTNORM, or RTERROR when no file is found or the
 * path does not fit. */
HOST_ED_API int acedFindFile(const TCHAR* name, TCHAR* result, size_t length);
HOST_ED_API int acedFindFile(const TCHAR* name, TCHAR* result);

/* Shows the text screen (SCREENMODE 0) or the graphics screen (SCREENMODE 1). RTNORM. */
HOST_ED_API int acedTextScr();
HOST_ED_API int acedGraphScr();
/* acedRedraw modes. */
enum { kRedrawShow = 1, kRedrawHide = 2, kRedrawHighlight = 3, kRedrawUnhighlight = 4 };
/* Without an entity (null or a nil name): redraws the current viewport, which shows the
 * hidden entities again and drops the temporary graphics (the mode is not looked at). With
 * an entity: 1 draws it again (shown if hidden), 2 hides it until it or the drawing is
 * redrawn, 3 highlights it, 4 ends its highlight. RTNORM, or RTERROR for another mode or a
 * name that names no live entity. */
HOST_ED_API int acedRedraw(const ads_name entity, int mode);

/* The keyword (or, with RSG_OTHER, the answer) of the last prompt that answered RTKWORD,
 * copied to result (at most 132 characters). RTNORM, or RTERROR when there is none. */
HOST_ED_API int acedGetInput(TCHAR* result);
