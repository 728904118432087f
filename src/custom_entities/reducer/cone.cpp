/* cone.cpp - Ov_Cone: construction, copies, the drawStyle bits, filing in both filers,
 * listing, transformation, explode, grips, stretching, object snaps, extents, the ring points
 * and the outline search, and the factory. The drawing is cone_draw.cpp, the surfaces
 * cone_shell.cpp, the conversions cone_convert.cpp. */
#include "ov_cone.h"

#include <algorithm>
#include <iterator>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "cust_centerline.h"
#include "cust_custui.h"
#include "cust_draw.h"
#include "cust_meshes.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "db_circle.h"
#include "db_database.h"
#include "db_line.h"
#include "ov_cust_settings.h"

OV_CUST_DEFINE_MEMBERS(Ov_Cone, "AcDbEntity", 21)

namespace {

const TCHAR* const kSubclass = _T("Ov_Cone");

/* The point of the unbounded line through a and b nearest to pick as seen along view. */
AcGePoint3d nearOnLine(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& pick,
                       const AcGeVector3d& view) {
    if (a.isEqualTo(b) || view.isZeroLength())
        return a;
    return AcGeLine3d(a, b).projClosestPointTo(pick, view);
}

/* The point of the unbounded line through a and b nearest to point. */
AcGePoint3d perpOnLine(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& point) {
    if (a.isEqualTo(b))
        return a;
    return AcGeLine3d(a, b).closestPointTo(point);
}

} // namespace

Ov_Cone::Ov_Cone() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

Ov_Cone::Ov_Cone(const AcGePoint3d& base, double baseRadius, const AcGePoint3d& apex,
                 double apexRadius, const AcGeVector3d& offset, short mDensity, short nDensity,
                 short drawStyle, short drawPersistant)
    : mBase(base), mBaseRadius(baseRadius), mApex(apex), mApexRadius(apexRadius), mOffset(offset),
      mMDensity(mDensity), mNDensity(nDensity), mDrawStyle(drawStyle),
      mDrawPersistant(drawPersistant) {}

AcGePoint3d Ov_Cone::getTopPoint() const {
    assertReadEnabled();
    return mApex + mOffset;
}

AcGePoint3d Ov_Cone::getCenterPoint() const {
    assertReadEnabled();
    return mBase + (getTopPoint() - mBase) / 2.0;
}

int Ov_Cone::startRimIsOn() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kStartRimOn);
}
int Ov_Cone::endRimIsOn() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kEndRimOn);
}
int Ov_Cone::rimsAreOn() const {
    assertReadEnabled();
    return (mDrawStyle & (kStartRimOn | kEndRimOn)) == (kStartRimOn | kEndRimOn) ? 1 : 0;
}
int Ov_Cone::isStretchable() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kIsStretchable);
}
int Ov_Cone::showCenterlineOnHide() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kShowCenterlineOnHide);
}
int Ov_Cone::startRimIsInvisible() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kStartRimInvisible);
}
int Ov_Cone::endRimIsInvisible() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kEndRimInvisible);
}

int Ov_Cone::setStartRimOn() {
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn, true);
}
int Ov_Cone::setStartRimOff() {
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn, false);
}
int Ov_Cone::setStartRim(int value) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kStartRimOn, value);
}
int Ov_Cone::setEndRimOn() {
    return ov_Cust_setFlag(this, mDrawStyle, kEndRimOn, true);
}
int Ov_Cone::setEndRimOff() {
    return ov_Cust_setFlag(this, mDrawStyle, kEndRimOn, false);
}
int Ov_Cone::setEndRim(int value) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kEndRimOn, value);
}
int Ov_Cone::setRimsOn() {
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn | kEndRimOn, true);
}
int Ov_Cone::setRimsOff() {
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn | kEndRimOn, false);
}
int Ov_Cone::setRims(int value) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kStartRimOn | kEndRimOn, value);
}
int Ov_Cone::setShowCenterlineOnHide(int value) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kShowCenterlineOnHide, value);
}

std::array<OvCustField, 10> Ov_Cone::filedFields() const {
    auto* self = const_cast<Ov_Cone*>(this);
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mBase},
             {140, OvCustField::kDouble, &self->mBaseRadius},
             {11, OvCustField::kPoint, &self->mApex},
             {141, OvCustField::kDouble, &self->mApexRadius},
             {12, OvCustField::kVector, &self->mOffset},
             {170, OvCustField::kInt16, &self->mMDensity},
             {171, OvCustField::kInt16, &self->mNDensity},
             {172, OvCustField::kInt16, &self->mDrawStyle},
             {173, OvCustField::kInt16, &self->mDrawPersistant}}};
}

Acad::ErrorStatus Ov_Cone::dwgOutFields(AcDbDwgFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Cone::dwgInFields(AcDbDwgFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Cone::dxfOutFields(AcDbDxfFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Cone::dxfInFields(AcDbDxfFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dxfInFields(this, filer, kSubclass, fields.data(), fields.size());
}

void Ov_Cone::list() const {
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Base Point       :", "CAD_908", OvCustField::kPoint, &mBase},
        {"Base Radius      :", "CAD_919", OvCustField::kDouble, &mBaseRadius},
        {"Apex Point       :", "CAD_920", OvCustField::kPoint, &mApex},
        {"Apex Radius      :", "CAD_921", OvCustField::kDouble, &mApexRadius},
        {"Offset Vector    :", "CAD_914", OvCustField::kVector, &mOffset},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant}};
    ov_Cust_listFields(this, lines, std::size(lines));
}

Acad::ErrorStatus Ov_Cone::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    const AcGeVector3d u = (mApex - mBase).perpVector().normal();
    const AcGePoint3d top = getTopPoint();
    const auto transformed = [&transform](const AcGePoint3d& point) {
        return AcGePoint3d(point).transformBy(transform);
    };
    mBaseRadius = transformed(mBase).distanceTo(transformed(mBase + u * mBaseRadius));
    mApexRadius = transformed(top).distanceTo(transformed(top + u * mApexRadius));
    mBase.transformBy(transform);
    mApex.transformBy(transform);
    mOffset.transformBy(transform);
    xDataTransformBy(transform);
    return Acad::eOk;
}

/* The wall lines lie at the radii along a unit perpendicular of the axis. The mesh is added
 * to model space on the current layer, as the drawing's own entity; it is not handed back. */
Acad::ErrorStatus Ov_Cone::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    const int word = ov_CustomDrawMode_get();
    const AcGePoint3d top = getTopPoint();
    const AcGeVector3d axis = mApex - mBase;
    if ((word & OV_CUSTDRAW_CENTERLINE) != 0) {
        if (auto* line = new (std::nothrow) AcDbLine(mBase, top))
            entities.append(line);
    }
    if ((word & OV_CUSTDRAW_WIREFRAME) != 0) {
        const AcGeVector3d p = axis.perpVector().normal();
        const AcGeVector3d vb = p * mBaseRadius, vt = p * mApexRadius;
        AcDbEntity* pieces[] = {new (std::nothrow) AcDbLine(mBase + vb, top + vt),
                                new (std::nothrow) AcDbLine(mBase - vb, top - vt),
                                new (std::nothrow) AcDbCircle(mBase, axis, mBaseRadius),
                                new (std::nothrow) AcDbCircle(top, axis, mApexRadius)};
        for (AcDbEntity* piece : pieces) {
            if (piece != nullptr)
                entities.append(piece);
        }
    }
    if ((word & OV_CUSTDRAW_MESH) != 0) {
        AcGePoint3dArray ring;
        const int n = getRingPoints(mNDensity, ring);
        ring.removeAt(n);
        ring.removeLast();
        if (AcDbPolygonMesh* mesh = ov_Cust_newPolygonMesh(2, n, false, true)) {
            ov_Cust_setMeshPropertiesFrom(mesh, this);
            AcDbObjectId id;
            ov_Cust_addPolygonMesh(id, mesh, ring);
        }
    }
    return Acad::eOk;
}

void Ov_Cone::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    if (ov_Cust_savesProxyGraphics())
        worldDrawMesh(mode, kAcGiVisible);
}

Acad::ErrorStatus Ov_Cone::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                         AcDbIntArray&) const {
    assertReadEnabled();
    points.append(mBase);
    points.append(getTopPoint());
    points.append(getCenterPoint());
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Cone::moveGripPointsAt(const AcDbIntArray& indices,
                                            const AcGeVector3d& offset) {
    assertWriteEnabled();
    if (indices.isEmpty() || indices.length() > 2)
        return Acad::eOk;
    if (indices.length() == 2 || (indices[0] != 0 && indices[0] != 1))
        return transformBy(AcGeMatrix3d::translation(offset));
    if (indices[0] == 0) {
        if (!(mBase + offset).isEqualTo(getTopPoint()))
            mBase += offset;
    } else if (!(mApex + offset).isEqualTo(mBase)) {
        mApex += offset;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Cone::getStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    points.append(mBase);
    points.append(getTopPoint());
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Cone::moveStretchPointsAt(const AcDbIntArray& indices,
                                               const AcGeVector3d& offset) {
    return ov_Cust_moveStretchPointsAt(this, indices, offset);
}

Acad::ErrorStatus Ov_Cone::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    const AcGeVector3d axis = mApex - mBase;
    const AcDbCircle start(mBase, axis, mBaseRadius), end(getTopPoint(), axis, mApexRadius);
    AcDbExtents box;
    start.getGeomExtents(box);
    const Acad::ErrorStatus status = extents.set(box.minPoint(), box.maxPoint());
    end.getGeomExtents(box);
    extents.addPoint(box.minPoint());
    extents.addPoint(box.maxPoint());
    return status;
}

int Ov_Cone::ringSegments(int n) {
    return std::min(std::max(n, 3), 1024);
}

int Ov_Cone::getRingPoints(int n, AcGePoint3dArray& ring) const {
    assertReadEnabled();
    const int count = ringSegments(n);
    ov_Cust_getCircleRingPoints(mBase, getTopPoint(), mApex - mBase, mBaseRadius, mApexRadius,
                                count, ring);
    return count;
}

/* The facing of each segment of the wall is the sign of its projected area in eye
 * coordinates (Newell's sum over the quadrilateral, which stays sound where one ring shrinks
 * to a point); the outline lies where the sign changes, the last segment compared with the
 * first too, so that a closed wall always gives an even count. */
void Ov_Cone::getWireFrameWallVertexArray(const AcGeMatrix3d& worldToEye,
                                          const AcGePoint3dArray& ring, int n,
                                          AcArray<int>& indices) const {
    indices.setLogicalLength(0);
    if (n < 3 || ring.length() < 2 * n + 2)
        return;
    std::vector<int> facing(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const AcGePoint3d quad[4] = {AcGePoint3d(ring[i]).transformBy(worldToEye),
                                     AcGePoint3d(ring[i + 1]).transformBy(worldToEye),
                                     AcGePoint3d(ring[i + n + 2]).transformBy(worldToEye),
                                     AcGePoint3d(ring[i + n + 1]).transformBy(worldToEye)};
        double area = 0.0;
        for (int k = 0; k < 4; ++k) {
            const AcGePoint3d& a = quad[k];
            const AcGePoint3d& b = quad[(k + 1) % 4];
            area += (a.x - b.x) * (a.y + b.y);
        }
        facing[static_cast<size_t>(i)] = area >= 0.0 ? 1 : 0;
    }
    for (int i = 0; i < n; ++i) {
        if (facing[static_cast<size_t>(i)] != facing[static_cast<size_t>((i + n - 1) % n)])
            indices.append(i);
    }
}

Acad::ErrorStatus Ov_Cone::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                          const AcGePoint3d& pickPoint,
                                          const AcGePoint3d& lastPoint,
                                          const AcGeMatrix3d& viewTransform,
                                          AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    assertReadEnabled();
    if (marker == 0)
        return Acad::eOk;
    const AcGePoint3d top = getTopPoint(), center = getCenterPoint();
    const AcGeVector3d axis = mApex - mBase;
    const AcGeVector3d view(viewTransform(2, 0), viewTransform(2, 1), viewTransform(2, 2));
    /* The outline lines, each as its end-circle point then its start-circle point. */
    AcGePoint3dArray outline;
    if ((mode == AcDb::kOsModeEnd || mode == AcDb::kOsModeMid || mode == AcDb::kOsModePerp ||
         mode == AcDb::kOsModeNear) &&
        !view.isZeroLength() && !axis.isParallelTo(view)) {
        AcGeVector3d current;
        ov_Cust_getCurrViewDir(current);
        const AcGePlane plane = ov_Cust_getUcsPlane(current.isZeroLength() ? view : current);
        AcGePoint3dArray ring;
        const int n = getRingPoints(200, ring);
        AcArray<int> found;
        getWireFrameWallVertexArray(AcGeMatrix3d::worldToPlane(plane), ring, n, found);
        for (int i = 0; i < found.length() && i < 2; ++i) {
            outline.append(ring[found[i] + n + 1]);
            outline.append(ring[found[i]]);
        }
    }
    const bool onOutline = marker == 3 || marker == 4;
    switch (mode) {
    case AcDb::kOsModeEnd:
        if (marker == 1 || marker == 2) {
            snapPoints.append(mBase);
            snapPoints.append(top);
        } else if (onOutline) {
            snapPoints.append(outline);
        } else if (marker == 5) {
            snapPoints.append(mBase);
        } else if (marker == 6) {
            snapPoints.append(top);
        }
        break;
    case AcDb::kOsModeMid:
        if (onOutline) {
            for (int i = 0; i + 1 < outline.length(); i += 2)
                snapPoints.append(outline[i] + (outline[i + 1] - outline[i]) / 2.0);
        } else {
            snapPoints.append(center);
        }
        break;
    case AcDb::kOsModeCen:
        if (marker == 1 || onOutline) {
            snapPoints.append(center);
        } else if (marker == 2) {
            snapPoints.append(mBase);
            snapPoints.append(center);
            snapPoints.append(top);
        } else if (marker == 5) {
            snapPoints.append(mBase);
        } else if (marker == 6) {
            snapPoints.append(top);
        }
        break;
    case AcDb::kOsModeNode:
        if (marker == 5) {
            snapPoints.append(mBase);
        } else if (marker == 6) {
            snapPoints.append(top);
        } else {
            snapPoints.append(mBase);
            snapPoints.append(top);
        }
        break;
    case AcDb::kOsModePerp:
        if (onOutline) {
            for (int i = 0; i + 1 < outline.length(); i += 2)
                snapPoints.append(perpOnLine(outline[i], outline[i + 1], lastPoint));
        } else {
            snapPoints.append(perpOnLine(mBase, top, lastPoint));
        }
        break;
    case AcDb::kOsModeNear: {
        const bool capAcross = (marker == 5 || marker == 6) && axis.isPerpendicularTo(view);
        if (marker == 1) {
            snapPoints.append(nearOnLine(mBase, top, pickPoint, view));
        } else if (onOutline || capAcross) {
            for (int i = 0; i + 1 < outline.length(); i += 2)
                snapPoints.append(nearOnLine(outline[i], outline[i + 1], pickPoint, view));
        } else if ((marker == 5 || marker == 6) && !view.isZeroLength()) {
            snapPoints.append(
                AcGeCircArc3d(top, axis, mApexRadius).projClosestPointTo(pickPoint, view));
            snapPoints.append(
                AcGeCircArc3d(mBase, axis, mBaseRadius).projClosestPointTo(pickPoint, view));
        }
        break;
    }
    default:
        break;
    }
    return Acad::eOk;
}

extern "C" Ov_Cone* ov_Cone_new(const double* base, double baseRadius, const double* apex,
                                double apexRadius, const double* offset, short mDensity,
                                short nDensity, short drawStyle, short drawPersistant) {
    if (base == nullptr || apex == nullptr || offset == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_Cone>(ov_Cust_asPoint3d(base[0], base[1], base[2]), baseRadius,
                                      ov_Cust_asPoint3d(apex[0], apex[1], apex[2]), apexRadius,
                                      ov_Cust_asVector3d(offset[0], offset[1], offset[2]), mDensity,
                                      nDensity, drawStyle, drawPersistant);
}
