/* singleline_shell.h - the half-tube shells that the single-line runs draw in shaded views:
 * the half of a tube circle between its crossings with the view plane, two such half rings
 * as a strip of triangles, and the strip drawn as a shell on the near or the far side. The
 * module values below are shared by the single-line classes (one copy per process, main
 * thread only). */
#pragma once

#include <optional>
#include <vector>

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "gi_draw.h"

/* The circle segment count last chosen for a single-line shell (0 until one is drawn). */
extern int gShellSegmentCount;
/* The edge visibility (0 invisible, 1 visible) that strip faces give every edge for which no
 * value is passed; 0 at load. */
extern int gShellEdgeVisibility;
/* Half a turn. */
extern const double kOvSingleLinePi;

/* Intersects the circle (centre, normal, radius) with the plane through origin with the
 * normal, trying the equal-point tolerances 1e-6, 1e-5, ... 0.1 in turn: true with the two
 * points of the first success in the host's order, else false with the points unchanged. */
bool ov_SingleLine_cutCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                             const AcGePoint3d& origin, const AcGeVector3d& planeNormal,
                             AcGePoint3d& p1, AcGePoint3d& p2);

/* The frame of a break symbol at p of a run along dir, sized by r, seen along view: u the
 * radius of the break circle that lies in the view plane (a perpendicular of dir when the
 * circle lies in that plane), v the view direction tilted by 0.45 of half a turn about
 * view x dir, w = u * physRadius / 2 and h = r / 2, the radius of the loops. */
struct OvBreakFrame {
    AcGeVector3d u, v, w;
    double h;
};
OvBreakFrame ov_SingleLine_breakFrame(const AcGeVector3d& view, const AcGePoint3d& p,
                                      const AcGeVector3d& dir, double r, double physRadius);

/* The half of the tube circle (centre c, radius r, normal axis) between its two crossings with
 * the plane through c normal to viewDir that lies on the far side of that plane, sampled at n
 * points appended to out (the half from angle 0 to pi when the circle does not cross the
 * plane). Answers true. */
bool getHalfRingPts(const AcGePoint3d& c, double r, const AcGeVector3d& axis,
                    const AcGeVector3d& viewDir, int n, AcGePoint3dArray& out);
/* The half rings at P and at Q, the second running the same way as the first, appended to
 * out; out is unchanged when either is empty. */
void getHalfTubePts(double r, const AcGePoint3d& P, const AcGePoint3d& Q, int n,
                    AcGePoint3dArray& out, const AcGeVector3d& axis, const AcGeVector3d& viewDir);
/* The triangles between the two equal rows of the points (first half, second half): faces
 * gets (3, i, i + 1, m + 1 + i) and (3, m + 1 + i, i + 1, m + 2 + i) for quad i of m, and
 * visibility per quad the row-1 edge, the diagonal, the longitudinal edge at i, two invisible
 * inner edges and the row-2 edge; the first and last longitudinal edges take outer. A value
 * not given takes gShellEdgeVisibility. Answers the face-list length 8m (0 for fewer than
 * four points). */
int getStripFaceData(const AcGePoint3dArray& points, std::vector<Adesk::Int32>& faces,
                     std::vector<Adesk::UInt8>& visibility,
                     std::optional<int> longitudinal = std::nullopt,
                     std::optional<int> diagonal = std::nullopt,
                     std::optional<int> outer = std::nullopt);
/* The half tube of radius r from P to Q with n samples per half ring, as shells with selection
 * marker 2: the half turned away from the viewer first when second is set and the strip's
 * middle lies towards the viewer, then, when first is set, the strip turned by half a turn
 * again. Fewer than 6 points draw nothing. Answers 1. */
int viewportDrawHalfTube(AcGiViewportDraw* vd, const AcGePoint3d& P, const AcGePoint3d& Q, int n,
                         double r, bool first, bool second, std::optional<int> longitudinal,
                         std::optional<int> diagonal, std::optional<int> outer);
/* The tube shell of radius r from P to Q with n / 2 samples per half ring, every edge
 * gShellEdgeVisibility: with back, the half on the far side of the plane through P is drawn
 * first (else the half as sampled); with front, the other half is drawn as well. Answers 1. */
int viewportDrawTubeShell(AcGiViewportDraw* vd, const AcGePoint3d& P, const AcGePoint3d& Q, int n,
                          double r, bool front, bool back);
