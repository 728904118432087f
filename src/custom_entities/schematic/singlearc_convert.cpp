/* singlearc_convert.cpp - Ov_SingleArc as host entities: explosion, its solids, and the
 * polyface meshes for hidden-line output along a view direction: the two halves of its tube and the
 * back shell behind it. */
#include "ov_singlearc.h"

#include <cmath>

#include "AcGePlane.h"
#include "cust_draw.h"
#include "cust_embedded.h"
#include "cust_meshes.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_geio.h"
#include "ov_torus.h"
#include "singlearc_shell.h"

// Builds one polyface mesh for half of a tube of radius r around the arc, on the side chosen by
// viewDir. Fewer than six sampled points or an empty face list append nothing. The face data holds
// four entries per face, hence the division by 4. A null mesh id is not appended.
void Ov_SingleArc::getShell(double r, AcGeVector3d viewDir, bool test, Adesk::UInt8 visibility,
                            int n, AcArray<AcDbObjectId>& ids) const {
    int m = n;
    AcGePoint3dArray points;
    getBendHalfTubePts(mArc, r, points, n, m, viewDir);
    if (points.length() < 6)
        return;
    std::vector<Adesk::Int32> faces;
    std::vector<Adesk::UInt8> edges;
    getFaceData(viewDir, mArc, mLineRadius, mHideRadius, points, test, visibility, m - 1, n - 1,
                faces, edges);
    if (faces.empty())
        return;
    AcArray<Adesk::Int32> faceData;
    // The vectors are copied into AcArray because the mesh helper takes that type.
    for (Adesk::Int32 value : faces)
        faceData.append(value);
    AcArray<Adesk::UInt8> edgeData;
    for (Adesk::UInt8 value : edges)
        edgeData.append(value);
    const AcDbObjectId id =
        ov_Cust_makePolyFaceMesh(points, faceData.length() / 4, faceData, &edgeData);
    if (!id.isNull())
        ids.append(id);
}

// Appends up to three meshes: the two halves of the line-radius tube, one facing viewDir and one
// facing away from it, both with visible edges, then the hide-radius shell, built with the test
// flag on and invisible edges. The count argument is not used.
void Ov_SingleArc::asAcDbPolyFaceMesh(AcGeVector3d viewDir, int, int n,
                                      AcArray<AcDbObjectId>& ids) const {
    assertReadEnabled();
    getShell(mLineRadius, viewDir, false, kAcGiVisible, n, ids);
    getShell(mLineRadius, -viewDir, false, kAcGiVisible, n, ids);
    getShell(mHideRadius, viewDir, true, kAcGiInvisible, n, ids);
}

// The object id is ignored; this forwards to the overload above.
void Ov_SingleArc::asAcDbPolyFaceMesh(AcGeVector3d viewDir, const AcDbObjectId&, int count, int n,
                                      AcArray<AcDbObjectId>& ids) const {
    asAcDbPolyFaceMesh(viewDir, count, n, ids);
}

// The solid is a torus elbow with the same centre, plane and start angle as the arc, a sweep of
// endAng minus startAng, and the line radius at both ends.
AcDb3dSolid* Ov_SingleArc::asAcDb3dSolid() const {
    assertReadEnabled();
    Ov_Torus elbow;
    elbow.set(mArc.center(), mArc.radius(), mArc.normal(), mArc.refVec(), mArc.startAng(),
              mArc.endAng() - mArc.startAng(), mLineRadius, mLineRadius);
    return elbow.asAcDb3dSolid();
}

// Both overloads ignore their arguments.
AcDb3dSolid* Ov_SingleArc::asAcDb3dSolid(int) const {
    return asAcDb3dSolid();
}

AcDb3dSolid* Ov_SingleArc::asAcDb3dSolid(int, const AcDbObjectId&) const {
    return asAcDb3dSolid();
}
