/* revolved_shell.cpp - the triangle shell of one profile curve of Ov_Revolved: rings,
 * triangles, facing bytes and the edge rules that outline the surface. */
#include "revolved_shell.h"

#include <cmath>

#include "ov_revolved.h"
#include "cust_angles.h"

namespace {

/* A ring count no shell is built for (its rings exceed kOvMostRingVertices). */
const int kUncountableRings = 1 << 23;

} // namespace

// Counts ring-direction edges (columns × rings) plus profile-direction edges on each ring
// ((columns − 1) × (rings + 1)). With rings = 4 and columns = 3 that gives 12 + 10 = 22.
int revolvedMeshEdgeCount(int rings, int columns) {
    return columns * rings + (columns - 1) * (rings + 1);
}

// Scales the full-circle segment count by the swept fraction, truncates it, and rounds an odd
// result up to even. With 32 segments, a sweep of 3.0 gives 15.28, then 15, then 16. A NaN or very
// large value fails the comparison and returns kUncountableRings, which build then rejects.
int revolvedRingCount(int segments, double sweep) {
    const double scaled = std::fabs(sweep) / kTwoPi * segments;
    if (!(scaled < kUncountableRings))
        return kUncountableRings;
    const int rings = static_cast<int>(scaled);
    return rings % 2 != 0 ? rings + 1 : rings;
}

AcArray<Adesk::UInt8> revolvedBytes(int count, Adesk::UInt8 value) {
    AcArray<Adesk::UInt8> bytes;
    bytes.setLogicalLength(count);
    for (int i = 0; i < count; ++i)
        bytes[i] = value;
    return bytes;
}

// Returns false for fewer than 2 profile points, fewer than 1 ring, or too many vertices. Each
// quad between sweep points j and j+1 and rings r and r+1 yields two triangles, stored as 3
// followed by three indices, so face 2(r·mSteps + j) + 1 is the second triangle of that quad.
bool RevolvedShell::build(const Ov_Revolved& entity, const AcGePoint3dArray& sweepList, int rings,
                          const AcGeMatrix3d* toEye) {
    const int columns = sweepList.length();
    mSteps = columns - 1;
    mRings = rings;
    if (mSteps < 1 || rings < 1 || (rings + 1LL) * columns > kOvMostRingVertices)
        return false;
    entity.getVertexList(sweepList, mVertices, rings);
    const int faces = 2 * mSteps * rings;
    mFaces.setLogicalLength(0);
    mFaces.setPhysicalLength(4 * faces);
    for (int r = 0; r < rings; ++r) {
        for (int j = 0; j < mSteps; ++j) {
            const int v = r * columns + j;
            const Adesk::Int32 quad[8] = {3, v,           v + columns,     v + 1,
                                          3, v + columns, v + columns + 1, v + 1};
            for (Adesk::Int32 index : quad)
                mFaces.append(index);
        }
    }
    mFacing = revolvedBytes(faces, 0);
    if (toEye == nullptr)
        return true;
    // A triangle faces the viewer (1) when its normal, computed in the transformed space, has a
    // positive z; otherwise it stays 0.
    for (int f = 0; f < faces; ++f) {
        AcGePoint3d corner[3];
        for (int k = 0; k < 3; ++k) {
            corner[k] = mVertices[mFaces[4 * f + 1 + k]];
            corner[k].transformBy(*toEye);
        }
        const AcGeVector3d normal = (corner[0] - corner[1]).crossProduct(corner[2] - corner[1]);
        mFacing[f] = normal.z > 0.0 ? 1 : 0;
    }
    return true;
}

// Three edge bytes per triangle, in the order of its corner indices.
void RevolvedShell::startEdges(Adesk::UInt8 visibility) {
    mEdges = revolvedBytes(3 * mFacing.length(), visibility);
}

// Walks the second triangle of each quad. row is the number of faces in one band between rings,
// and lastRow is the first face of the last band. With mSteps = 3, row is 6 and faces 5, 11, …
// close their bands. Edges where facing changes, plus the open boundaries, are marked. For the
// second triangle, edge 3f+2 and edge 3f−2 of its partner are the shared diagonal.
void RevolvedShell::applyEdgeRules(const RevolvedShellRules& rules) {
    const int faces = mFacing.length();
    const int row = 2 * mSteps;
    const int lastRow = (mRings - 1) * row;
    AcArray<Adesk::UInt8>& edge = mEdges;
    int rowFirst = 0;
    for (int f = 1; f < faces - 1; f += 2) {
        const Adesk::UInt8 prev = mFacing[f - 1], cur = mFacing[f], next = mFacing[f + 1];
        // The diagonal of a quad whose two triangles face different ways.
        if (prev != cur)
            edge[3 * f + 2] = edge[3 * f - 2] = rules.diagonal;
        // The ring-direction edge at sweep point j + 1.
        if ((f + 1) % row == 0) {
            // At the end of a band, the last quad's edge pairs with the band's first edge. It is
            // hidden only for a closed non-polyline profile whose two sides face the same way.
            if (!rules.closed || cur != mFacing[rowFirst] || rules.polyline)
                edge[3 * f + 1] = edge[3 * rowFirst] = kAcGiVisible;
            rowFirst = f + 1;
        } else if (cur != next || rules.polyline) {
            edge[3 * f + 1] = edge[3 * f + 3] = kAcGiVisible;
        }
        // The sweep-list edges on the rings.
        if (f < row) {
            const int g = f - 1 + row;
            if (g < faces && cur != mFacing[g])
                edge[3 * f] = edge[3 * g + 2] = kAcGiVisible;
            // For a partial sweep, the edges on the first ring (3f − 1) and on the last ring (face
            // f + lastRow) are the open ends and are always shown.
            if (!rules.fullTurn)
                edge[3 * f - 1] = edge[3 * (f + lastRow)] = kAcGiVisible;
        } else if (f > lastRow) {
            const int g = f - 1 - lastRow;
            if (!rules.fullTurn)
                edge[3 * f] = kAcGiVisible;
            else if (cur != mFacing[g])
                edge[3 * f] = edge[3 * g + 2] = kAcGiSilhouette; // the seam
        } else {
            const int g = f - 1 + row;
            if (cur != mFacing[g])
                edge[3 * f] = edge[3 * g + 2] = rules.between;
        }
    }
}

// A null edges or faces pointer passes no data of that kind to shell.
bool RevolvedShell::draw(AcGiGeometry& geometry, const AcArray<Adesk::UInt8>* edges,
                         const AcArray<Adesk::UInt8>* faces) const {
    AcGiEdgeData edgeData;
    AcGiFaceData faceData;
    if (edges != nullptr)
        edgeData.setVisibility(edges->asArrayPtr());
    if (faces != nullptr)
        faceData.setVisibility(faces->asArrayPtr());
    return geometry.shell(mVertices.length(), mVertices.asArrayPtr(), mFaces.length(),
                          mFaces.asArrayPtr(), edges != nullptr ? &edgeData : nullptr,
                          faces != nullptr ? &faceData : nullptr);
}
