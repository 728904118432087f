/* singlearc_shell.h - the half-tube shells of a bent tube along a circular arc, as the
 * single-line bend and the round elbow draw them in shaded views: half rings at stations
 * along the arc, their triangles, and the back shell kept only where the tube does not cover
 * it. */
#pragma once

#include <optional>
#include <vector>

#include "AcGeCircArc3d.h"
#include "gi_draw.h"

/* The half rings of radius r, n points each, at the m stations spread over the arc, appended
 * to out. A view along the arc's negated normal (tolerance 0.01) is first turned by 0.005
 * radians about the reference vector (viewDir changes); a station whose tangent is parallel
 * to the view is left out and m lowered by one. */
void getBendHalfTubePts(const AcGeCircArc3d& arc, double r, AcGePoint3dArray& out, int n, int& m,
                        AcGeVector3d& viewDir);
/* Whether the triangle of the back shell of radius rH stays: false when rH is not above rL or
 * when rays along view from its corners (or from its edge midpoints) pass close to the arc,
 * so that the tube of radius rL covers it; true for a view along the normal. */
bool faceTestAcGe(const AcGeCircArc3d& arc, const AcGeVector3d& view, double rL, double rH,
                  const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2);
/* The triangles of a grid of quadsAlong + 1 rings of quadsAround + 1 points, three edge bytes
 * each, all of the visibility; with test, the triangles that faceTestAcGe rejects are left
 * out. view is negated first (the caller's vector changes). Answers the face-list length. */
int getFaceData(AcGeVector3d& view, const AcGeCircArc3d& arc, double rL, double rH,
                const AcGePoint3dArray& points, bool test, Adesk::UInt8 visibility, int quadsAlong,
                int quadsAround, std::vector<Adesk::Int32>& faces,
                std::vector<Adesk::UInt8>& edges);
/* getFaceData with the face test and every edge gShellEdgeVisibility. */
int getBackFaceData(AcGeVector3d& view, const AcGeCircArc3d& arc, double rL, double rH,
                    const AcGePoint3dArray& points, int quadsAlong, int quadsAround,
                    std::vector<Adesk::Int32>& faces, std::vector<Adesk::UInt8>& edges);
/* The triangles of the grid without a face test: the ring edges take ring, the along-arc
 * edges alongArc (the first and last of every ring row outer), the diagonals diagonal and the
 * edges of the last ring are invisible; a value not given takes gShellEdgeVisibility. view is
 * negated first. Answers the face-list length 8 quadsAlong quadsAround. */
int getHLRFaceData(AcGeVector3d& view, const AcGePoint3dArray& points, int quadsAlong,
                   int quadsAround, std::vector<Adesk::Int32>& faces,
                   std::vector<Adesk::UInt8>& edges, std::optional<int> alongArc,
                   std::optional<int> diagonal, std::optional<int> outer, std::optional<int> ring);
/* The half tube of radius rL along the arc seen from the viewer, n points per half ring, as a
 * shell with selection marker 2 and the edge visibilities given. Answers 1. */
int viewportDrawBendHLR(AcGiViewportDraw* vd, const AcGeCircArc3d& arc, double rL, double rH,
                        double sweep, int n, std::optional<int> alongArc,
                        std::optional<int> diagonal, std::optional<int> outer,
                        std::optional<int> ring);
/* The back shell of radius r2 behind the bent tube of radius r1 along the arc, n points per
 * half ring, as a shell with selection marker 2; nothing when no triangle stays or the grid
 * has fewer than 6 points. Answers 1. */
int ov_SingleArc_drawBackShell(AcGiViewportDraw* vd, const AcGeCircArc3d& arc, double r1, double r2,
                               double sweep, int n);
