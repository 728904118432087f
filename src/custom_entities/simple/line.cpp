/* line.cpp - Ov_Line: its filing, drawing towards the viewer, grips, snaps and editing. */
#include "ov_line.h"

#include <cmath>

#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"
#include "cust_draw.h"
#include "cust_settings.h"
#include "db_line.h"
#include "gi_draw.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "gi_viewport.h"

OV_CUST_DEFINE_MEMBERS(Ov_Line, "AcDbEntity", 21)

namespace {

// DXF subclass marker written with the filed fields and expected back when reading.
const TCHAR* const kLineSubclass = _T("Ov_Line");

} // namespace

Ov_Line::Ov_Line() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

Ov_Line::Ov_Line(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& runVec,
                 const AcGePoint3d& start, const AcGePoint3d& end, short drawStyle,
                 short drawPersistant)
    : mCenterPoint(center), mNormal(normal), mRunVec(runVec), mStartPoint(start), mEndPoint(end),
      mDrawStyle(drawStyle), mDrawPersistant(drawPersistant) {}

// Only the ends change. The centre point, normal and run vector stay as they were, so viewportDraw
// still turns the segment about the old centre.
void Ov_Line::set(const AcGePoint3d& start, const AcGePoint3d& end) {
    mStartPoint = start;
    mEndPoint = end;
}

AcGePoint3d Ov_Line::getCenterPoint() const {
    // Midpoint of the two ends, which can differ from the stored centre point used for drawing.
    return mStartPoint + (mEndPoint - mStartPoint) * 0.5;
}

/* The filed fields in their order, with their DXF groups. */
std::array<OvCustField, 8> Ov_Line::filedFields() const {
    auto* self = const_cast<Ov_Line*>(this);
    // The const_cast lets the read functions store through the same pointers that the write
    // functions read from.
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mCenterPoint},
             {11, OvCustField::kVector, &self->mNormal},
             {12, OvCustField::kVector, &self->mRunVec},
             {13, OvCustField::kPoint, &self->mStartPoint},
             {14, OvCustField::kPoint, &self->mEndPoint},
             {170, OvCustField::kInt16, &self->mDrawStyle},
             {171, OvCustField::kInt16, &self->mDrawPersistant}}};
}

Acad::ErrorStatus Ov_Line::dwgOutFields(AcDbDwgFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Line::dwgInFields(AcDbDwgFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Line::dxfOutFields(AcDbDxfFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kLineSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Line::dxfInFields(AcDbDxfFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dxfInFields(this, filer, kLineSubclass, fields.data(), fields.size());
}

bool Ov_Line::worldDraw(AcGiWorldDraw*) {
    // Always returns false, so all drawing happens per viewport in viewportDraw.
    return false;
}

void Ov_Line::saveAs(AcGiWorldDraw*, AcDb::SaveType) {}

/* The segment is turned about the run vector through the centre point by an angle that
 * follows the view: the angle between the view and the run vector on the line's plane,
 * scaled by how far the view is tilted from the normal. */
void Ov_Line::viewportDraw(AcGiViewportDraw* mode) {
    AcGeMatrix3d eyeToModel;
    mode->viewport().getEyeToModelTransform(eyeToModel);
    // The view direction in model coordinates, found by taking the eye's +Z axis through the
    // eye-to-model transform.
    AcGeVector3d eye = AcGeVector3d(0.0, 0.0, 1.0).transformBy(eyeToModel);
    AcGeMatrix3d turn;
    // With a zero normal or run vector, the turn stays the identity and the stored segment is
    // drawn unchanged.
    if (!mNormal.isZeroLength() && !mRunVec.isZeroLength()) {
        const AcGePlane plane(mCenterPoint, mNormal);
        // The normal is mirrored when the eye's z is negative and the run vector when its x is
        // negative. Each of the three sign tests below then negates the angle once more.
        const AcGeVector3d normal = eye.z < 0.0 ? -mNormal : mNormal;
        const AcGeVector3d run = eye.x < 0.0 ? -mRunVec : mRunVec;
        // A view 45 degrees from the normal scales the on-plane angle difference by 0.5. Looking
        // straight along the normal gives no turn.
        double angle = (eye.angleOnPlane(plane) - run.angleOnPlane(plane)) *
                       (eye.angleTo(normal) / ov_Cust_degToRad(90.0));
        if (eye.y > 0.0)
            angle = -angle;
        if (eye.x < 0.0)
            angle = -angle;
        if (eye.z < 0.0)
            angle = -angle;
        turn = AcGeMatrix3d::rotation(angle, run, mCenterPoint);
    }
    // Transformed copies are drawn, so the stored points stay unchanged.
    const AcGePoint3d points[2] = {AcGePoint3d(mStartPoint).transformBy(turn),
                                   AcGePoint3d(mEndPoint).transformBy(turn)};
    // Marker 1 is the only marker used, and getOsnapPoints answers only for it.
    mode->subEntityTraits().setSelectionMarker(1);
    mode->geometry().polyline(2, points);
}

Acad::ErrorStatus Ov_Line::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    // Uses the stored ends, not the turned ones that are drawn.
    extents.addPoint(mStartPoint);
    extents.addPoint(mEndPoint);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Line::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    mCenterPoint.transformBy(transform);
    // The normal and run vector are renormalised after the transform, so a scaling leaves them at
    // unit length.
    mNormal.transformBy(transform).normalize();
    mRunVec.transformBy(transform).normalize();
    mStartPoint.transformBy(transform);
    mEndPoint.transformBy(transform);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Line::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    // The caller takes ownership. The AcDbLine uses the stored ends, not the turned drawing.
    entities.append(new AcDbLine(mStartPoint, mEndPoint));
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Line::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                         AcDbIntArray&) const {
    assertReadEnabled();
    // Grip order is 0 for the start, 1 for the end and 2 for the midpoint.
    points.append(mStartPoint);
    points.append(mEndPoint);
    points.append(getCenterPoint());
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Line::moveGripPointsAt(const AcDbIntArray& indices,
                                            const AcGeVector3d& offset) {
    assertWriteEnabled();
    if (indices.length() == 0)
        return Acad::eOk;
    // An end grip moves only that end, and not at all if the move would land it on the other end.
    if (indices.length() == 1 && (indices[0] == 0 || indices[0] == 1)) {
        AcGePoint3d& moved = indices[0] == 0 ? mStartPoint : mEndPoint;
        const AcGePoint3d& other = indices[0] == 0 ? mEndPoint : mStartPoint;
        if (!(moved + offset).isEqualTo(other))
            moved += offset;
        return Acad::eOk;
    }
    // The midpoint grip, or several grips at once, move the whole line, centre, normal and run
    // vector included.
    return transformBy(AcGeMatrix3d::translation(offset));
}

Acad::ErrorStatus Ov_Line::getStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    points.append(mStartPoint);
    points.append(mEndPoint);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Line::moveStretchPointsAt(const AcDbIntArray& indices,
                                               const AcGeVector3d& offset) {
    // Stretch indices are 0 for the start and 1 for the end, as returned by getStretchPoints.
    return ov_Cust_moveStretchPointsAt(this, indices, offset);
}

Acad::ErrorStatus Ov_Line::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                          const AcGePoint3d& pickPoint,
                                          const AcGePoint3d& lastPoint,
                                          const AcGeMatrix3d& viewTransform,
                                          AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    assertReadEnabled();
    // Only picks on the drawn segment, which carries marker 1, give snap points.
    if (marker != 1)
        return Acad::eOk;
    const AcGeLine3d line(mStartPoint, mEndPoint);
    switch (mode) {
    case AcDb::kOsModeEnd:
        snapPoints.append(mStartPoint);
        snapPoints.append(mEndPoint);
        break;
    case AcDb::kOsModeMid:
        snapPoints.append(getCenterPoint());
        break;
    case AcDb::kOsModePerp:
        // A zero-length line gives no perpendicular point.
        if (!mStartPoint.isEqualTo(mEndPoint))
            snapPoints.append(line.closestPointTo(lastPoint));
        break;
    case AcDb::kOsModeNear:
        if (!mStartPoint.isEqualTo(mEndPoint)) {
            // The third row of the view transform serves as the viewing direction, and the pick
            // point is projected along it onto the line.
            const AcGeVector3d view(viewTransform(2, 0), viewTransform(2, 1), viewTransform(2, 2));
            snapPoints.append(line.projClosestPointTo(pickPoint, view));
        }
        break;
    default:
        break;
    }
    return Acad::eOk;
}

void Ov_Line::list() const {
    // The centre point, normal and run vector are not listed.
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Start Point      :", "CAD_926", OvCustField::kPoint, &mStartPoint},
        {"End Point        :", "CAD_927", OvCustField::kPoint, &mEndPoint},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant}};
    ov_Cust_listFields(this, lines, std::size(lines));
}

extern "C" Ov_Line* ov_Line_new(const double* center, const double* normal, const double* runVec,
                                const double* start, const double* end, short drawStyle,
                                short drawPersistant) {
    // Each pointer must address three doubles. Any null pointer gives null, and no entity is
    // created.
    if (center == nullptr || normal == nullptr || runVec == nullptr || start == nullptr ||
        end == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_Line>(ov_Cust_asPoint3d(center[0], center[1], center[2]),
                                      ov_Cust_asVector3d(normal[0], normal[1], normal[2]),
                                      ov_Cust_asVector3d(runVec[0], runVec[1], runVec[2]),
                                      ov_Cust_asPoint3d(start[0], start[1], start[2]),
                                      ov_Cust_asPoint3d(end[0], end[1], end[2]), drawStyle,
                                      drawPersistant);
}
