/* revolved_shell.h - the triangle shell of one profile curve of Ov_Revolved: the vertex rings,
 * two triangles per quad between neighbouring rings, which triangles face the viewer, and the
 * edge visibilities that outline the surface where it turns away from the viewer.
 *
 * Layout, with c sweep points, P = c - 1 sweep steps and M ring steps: vertex (r, j) is at
 * r * c + j. Quad (r, j) has triangle A (v, v + c, v + 1) at index f - 1 and triangle B
 * (v + c, v + c + 1, v + 1) at index f, v = r * c + j, f = 2 (r P + j) + 1; F = 2 P M
 * triangles. Edges are three per triangle (first to second vertex, second to third, third to
 * first): A's are the ring-direction edge at j, the diagonal and the sweep-list edge on ring
 * r; B's the sweep-list edge on ring r + 1, the ring-direction edge at j + 1 and the
 * diagonal. */
#pragma once

#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "gi_geometry.h"

class Ov_Revolved;

/* The most vertices one curve's rings may hold; larger shells and meshes are not drawn. */
const long long kOvMostRingVertices = 1LL << 22;

/* The edges of a mesh of rings + 1 rows and the columns: columns * rings along the rings'
 * steps plus (columns - 1) * (rings + 1) along the rows. */
int revolvedMeshEdgeCount(int rings, int columns);
/* The ring steps of a shell: the segment count of a full circle scaled by |sweep| / 2 pi
 * (truncated), an odd count raised by one. A sweep too large to count gives a count no shell
 * is built for. */
int revolvedRingCount(int segments, double sweep);
/* count bytes of the value. */
AcArray<Adesk::UInt8> revolvedBytes(int count, Adesk::UInt8 value);

/* How the edge rules mark edges: the sweep list closes on itself, the sweep is a full turn,
 * the curve is a polyline (every vertex's ring-direction edge shows), and the values given to
 * diagonals where the facing changes and to sweep-list edges between the first and the last
 * ring row. */
struct RevolvedShellRules {
    bool closed;
    bool fullTurn;
    bool polyline;
    Adesk::UInt8 diagonal;
    Adesk::UInt8 between;
};

class RevolvedShell {
public:
    /* The rings of the sweep list turned by the entity, the triangles and, with a transform
     * to eye coordinates, the facing bytes (1 where the triangle's normal, (first - second)
     * x (third - second), points towards the viewer). False (nothing drawable) without
     * triangles or when the rings would be too large. */
    bool build(const Ov_Revolved& entity, const AcGePoint3dArray& sweepList, int rings,
               const AcGeMatrix3d* toEye);
    /* Every edge at the visibility. */
    void startEdges(Adesk::UInt8 visibility);
    /* Marks the outline edges by the facing bytes. The B triangles are visited in order up to
     * the last quad, which is not visited: its edges keep their starting values. */
    void applyEdgeRules(const RevolvedShellRules& rules);
    /* The shell primitive with the edge visibilities and the face visibilities when given. */
    bool draw(AcGiGeometry& geometry, const AcArray<Adesk::UInt8>* edges,
              const AcArray<Adesk::UInt8>* faces) const;

    int faceCount() const { return mFacing.length(); }
    const AcGePoint3dArray& vertices() const { return mVertices; }
    const AcArray<Adesk::Int32>& faceList() const { return mFaces; }
    const AcArray<Adesk::UInt8>& facing() const { return mFacing; }
    const AcArray<Adesk::UInt8>& edgeVisibility() const { return mEdges; }

private:
    AcGePoint3dArray mVertices;
    AcArray<Adesk::Int32> mFaces;
    AcArray<Adesk::UInt8> mFacing;
    AcArray<Adesk::UInt8> mEdges;
    int mSteps = 0; // P
    int mRings = 0; // M
};
