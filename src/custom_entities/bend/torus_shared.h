/* torus_shared.h - what the round elbow's source files share: the counts of its grids, held
 * where file data or a view could make them empty, negative or runaway; the polygon mesh of its
 * grid; the half turn and its quarter bends; the form of its centre line. */
#pragma once

#include "ov_torus.h"

/* The most stations or ring segments any grid of the elbow gets. */
const int kTorusMaxCount = 256;

/* The markers of the elbow's silhouettes and of its start and end rims (cust_markers.h holds
 * those of its centre line and body). */
const Adesk::GsMarker kFirstSilhouetteMarker = 3;
const Adesk::GsMarker kSecondSilhouetteMarker = 4;
const Adesk::GsMarker kStartRimMarker = 5;
const Adesk::GsMarker kEndRimMarker = 6;

/* A full turn and the difference in turn that counts as none, as the elbow's sweep is held. */
const double kFullTurn = 6.2831853071784;
const double kTurnTolerance = 0.0001;

/* A station count held within 1 to kTorusMaxCount. */
int ov_Torus_heldStations(int count);
/* A ring segment count held within 3 to kTorusMaxCount. */
int ov_Torus_heldSegments(int count);
/* An odd count raised by 1. */
int ov_Torus_evenCount(int count);
/* ceil(|sweep| / ov_Cust_degToRad(360) x perTurn), at most kTorusMaxCount: the stations of a
 * bend of the sweep when a full turn gets perTurn. */
int ov_Torus_sweepCount(double sweep, int perTurn);

/* A new polygon mesh in no database (the caller owns it) sized for the elbow's grid at its
 * held densities, open along the bend and closed round the tube, and its vertices (each ring
 * without its repeated point) in vertices; null when it cannot be allocated. */
AcDbPolygonMesh* ov_Torus_newMesh(const Ov_Torus& torus, AcGePoint3dArray& vertices);

/* The outer-point grips of a sweep: 0 for a full turn, 2 for a half turn, else 1. */
int ov_Torus_outerGripCount(double sweep);
/* True for a sweep within 0.0001 of a half turn. */
bool ov_Torus_isHalfTurn(double sweep);
/* Appends the start, outer and end point of each of the half turn's two quarter bends. */
void ov_Torus_quarterLegs(const Ov_Torus& torus, AcGePoint3dArray& points);

/* The centre line's form in the module's torus centre-line mode: 0 nothing (an unknown mode),
 * 1 the bend arc (a full circle for a full turn), 2 the point lists of legs in lists (one list
 * S, O, E in mode 0; two lists from each end past the corner in mode 2; the six points of the
 * quarter bends for a half turn). Sweeps above 1.5708 other than a half turn take the arc, and
 * so does a bend whose tangents meet in no corner. */
int ov_Torus_centerLineForm(const Ov_Torus& torus, AcArray<AcGePoint3dArray>& lists);

/* The bend's centre-line curve: the full circle within 0.0001 of a full turn, else the arc
 * along the bend. */
AcGeCircArc3d ov_Torus_bendCurve(const Ov_Torus& torus);

/* The triangles of the shells over a grid of stations x segments: per quad (i, j) the faces
 * 3, v(i, j), v(i, j + 1), v(i + 1, j) and 3, v(i + 1, j), v(i, j + 1), v(i + 1, j + 1), with
 * v(i, j) = i (segments + 1) + j; 2 stations segments faces of four entries. */
void ov_Torus_shellFaces(int stations, int segments, AcArray<Adesk::Int32>& faces);

/* The eye's z axis (toward the viewer) of the viewport in model coordinates, unit length. */
AcGeVector3d ov_Torus_eyeAxis(AcGiViewportDraw* mode);
/* The shell of the grid and faces with selection marker 2 and the edge data (may be null). */
void ov_Torus_drawShell(AcGiCommonDraw* mode, const AcGePoint3dArray& grid,
                        const AcArray<Adesk::Int32>& faces, const AcGiEdgeData* edgeData);
