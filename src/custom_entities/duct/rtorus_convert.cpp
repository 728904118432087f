/* rtorus_convert.cpp - Ov_RTorus's conversions: explosion, its solid, polygon and polyface
 * meshes, flat view and centre lines as host entities. */
#include "ov_rtorus.h"

#include <cmath>
#include <new>

#include "cust_centerline.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "db_database.h"
#include "db_line.h"
#include "db_region.h"
#include "ov_cust_settings.h"

namespace {

/* Deletes the entities of the array and empties it. */
void deleteEntities(AcDbVoidPtrArray& entities) {
    for (int i = 0; i < entities.length(); ++i)
        delete static_cast<AcDbEntity*>(entities[i]);
    entities.setLogicalLength(0);
}

/* Projects the curves onto the plane and appends each projection there is to model space
 * (projections model space refuses are deleted); the curves are deleted. The centre-line
 * properties go to the projections when asked for. */
void appendProjections(AcArray<AcDbCurve*>& curves, const AcGePlane& plane, bool centerLine) {
    AcArray<AcDbCurve*> projected;
    ov_Cust_projectCurves(projected, curves, plane);
    for (int i = 0; i < projected.length(); ++i) {
        if (centerLine)
            ov_Cust_setCenterLineProperties(projected[i]);
        AcDbObjectId id;
        if (!ov_Cust_appendToModelSpace(id, projected[i]))
            delete projected[i];
    }
    for (int i = 0; i < curves.length(); ++i)
        delete curves[i];
    curves.setLogicalLength(0);
}

} // namespace

int Ov_RTorus::copyAsMesh() const {
    return getMesh().isNull() ? 0 : 1;
}

int Ov_RTorus::asAcDbPolyFaceMesh(int stations, AcArray<AcDbObjectId>& ids) const {
    AcGePoint3dArray points;
    const int segments = getVertexList(points, stations);
    if (segments == 0 || points.length() > kOvCustMostMeshNumber)
        return 0;
    const Adesk::Int32 columns = pointsPerStation(), sectionEdges = columns - 1;
    AcArray<Adesk::Int32> faces;
    for (Adesk::Int32 s = 0; s < segments; ++s) {
        for (Adesk::Int32 c = 0; c < sectionEdges; ++c) {
            const Adesk::Int32 k = s * columns + c;
            for (Adesk::Int32 index :
                 {3, k, k + 1, k + columns, 3, k + columns, k + 1, k + columns + 1})
                faces.append(index);
        }
    }
    const AcDbObjectId id =
        ov_Cust_makePolyFaceMesh(points, 2 * sectionEdges * segments, faces, nullptr);
    if (id.isNull())
        return 0;
    ids.append(id);
    return 1;
}

AcDb3dSolid* Ov_RTorus::asAcDb3dSolid() const {
    if (mStartWidth != mEndWidth || mStartHeight != mEndHeight)
        return nullptr;
    /* The full rectangle at the lower of the two bend angles, revolved upwards about the
     * bend axis by the size of the sweep. */
    const AcGeVector3d n = unitNormal();
    const AcGeVector3d r = radialAt(mSweep < 0.0 ? mStartAngle + mSweep : mStartAngle);
    const AcGeVector3d across = r * (mStartWidth / 2.0), up = n * (mStartHeight / 2.0);
    const AcGePoint3d middle = mCenter + r * mRadius;
    const AcGePoint3d corners[4] = {middle - across - up, middle + across - up,
                                    middle + across + up, middle - across + up};
    AcDbVoidPtrArray lines, regions;
    for (int i = 0; i < 4; ++i) {
        if (auto* line = new (std::nothrow) AcDbLine(corners[i], corners[(i + 1) % 4]))
            lines.append(line);
    }
    AcDb3dSolid* solid = nullptr;
    if (AcDbRegion::createFromCurves(lines, regions) == Acad::eOk && !regions.isEmpty()) {
        solid = new (std::nothrow) AcDb3dSolid;
        if (solid != nullptr && solid->revolve(static_cast<AcDbRegion*>(regions[0]), mCenter, n,
                                               std::fabs(mSweep)) != Acad::eOk) {
            delete solid;
            solid = nullptr;
        }
    }
    deleteEntities(lines);
    deleteEntities(regions);
    return solid;
}

void Ov_RTorus::asAcDb3dSolid(const AcGeVector3d&, AcArray<void*>& entities) const {
    if (AcDb3dSolid* solid = asAcDb3dSolid())
        entities.append(solid);
}

int Ov_RTorus::copyAs2DView() const {
    const AcGePlane plane = ov_Cust_getViewPlane();
    AcGePoint3dArray points;
    const int segments = getVertexList(points, 0);
    AcArray<AcDbCurve*> curves;
    const auto addLine = [&curves, &points](int from, int to) {
        if (auto* line = new (std::nothrow) AcDbLine(points[from], points[to]))
            curves.append(line);
    };
    if (segments > 0) {
        const int columns = pointsPerStation(), last = columns * segments;
        for (int i = 0; i + 1 < columns; ++i) {
            addLine(i, i + 1);
            addLine(last + i, last + i + 1);
        }
        /* The four corners' edges along the bend (a closed section's repeated corner would
         * only draw the first one again). */
        for (int i = 0; i < last; ++i) {
            if (i % columns < 4)
                addLine(i, i + columns);
        }
    }
    appendProjections(curves, plane, false);
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0) {
        if (AcDbArc* arc = newCenterLineArc())
            curves.append(arc);
        appendProjections(curves, plane, true);
    }
    return 1;
}

Acad::ErrorStatus Ov_RTorus::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    const int word = ov_CustomDrawMode_get();
    if ((word & OV_CUSTDRAW_CENTERLINE) != 0) {
        if (AcDbArc* arc = newCenterLineArc())
            entities.append(arc);
    }
    if ((word & OV_CUSTDRAW_MESH) != 0)
        getMesh();
    return Acad::eOk;
}
