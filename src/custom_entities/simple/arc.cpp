/* arc.cpp - Ov_Arc: its filing, drawing tilted towards the viewer, grips, snaps and
 * transformation. */
#include "ov_arc.h"

#include "AcGeCircArc3d.h"
#include "AcGePlane.h"
#include "AcGeVector2d.h"
#include "cust_draw.h"
#include "cust_settings.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "gi_draw.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "gi_viewport.h"

OV_CUST_DEFINE_MEMBERS(Ov_Arc, "AcDbEntity", 21)

namespace {

// Subclass marker handed to both DXF writing and reading, so the marker written is the one the
// reader looks for.
const TCHAR* const kArcSubclass = _T("Ov_Arc");

} // namespace

// Only the draw style comes from the current settings; the geometry keeps its member defaults
// until set() or filing fills it in.
Ov_Arc::Ov_Arc() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

Ov_Arc::Ov_Arc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
               const AcGeVector3d& runVec, const AcGeVector3d& startAxis, double startAngle,
               double sweepAngle, short drawStyle, short drawPersistant)
    : mCenterPoint(center), mRadius(radius), mNormal(normal), mRunVec(runVec),
      mStartAxis(startAxis), mStartAngle(startAngle), mSweepAngle(sweepAngle),
      mDrawStyle(drawStyle), mDrawPersistant(drawPersistant) {}

// Leaves the run vector, draw style and persistence flag as they were, so an arc drawn after set()
// still tilts about its old run vector.
void Ov_Arc::set(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                 const AcGeVector3d& startAxis, double startAngle, double sweepAngle) {
    mCenterPoint = center;
    mRadius = radius;
    mNormal = normal;
    mStartAxis = startAxis;
    mStartAngle = startAngle;
    mSweepAngle = sweepAngle;
}

/* The point turned about the normal through the centre; unturned while the normal is zero
 * (a default arc), which defines no turn. */
AcGePoint3d Ov_Arc::turned(AcGePoint3d point, double angle) const {
    return mNormal.isZeroLength() ? point : point.rotateBy(angle, mNormal, mCenterPoint);
}

// Scales the unit start axis to the radius, then turns it by the start angle about the normal;
// e.g. axis (2,0,0), radius 3, angle pi/2, normal (0,0,1) gives (3,0,0) turned to (0,3,0).
AcGeVector3d Ov_Arc::startRadial() const {
    AcGeVector3d radial = mStartAxis.normal() * mRadius;
    return mNormal.isZeroLength() ? radial : radial.rotateBy(mStartAngle, mNormal);
}

AcGePoint3d Ov_Arc::getStartPoint() const {
    return mCenterPoint + startRadial();
}

// Half the sweep from the start point, turned about the normal by the right-hand rule; with the
// centre at the origin, start (3,0,0), normal (0,0,1) and sweep pi, the midpoint is (0,3,0).
AcGePoint3d Ov_Arc::getMidPoint() const {
    return turned(getStartPoint(), mSweepAngle / 2.0);
}

AcGePoint3d Ov_Arc::getEndPoint() const {
    return turned(getStartPoint(), mSweepAngle);
}

/* The filed fields in their order, with their DXF groups. */
std::array<OvCustField, 10> Ov_Arc::filedFields() const {
    // The const_cast lets one table serve both writing from a const object and reading into
    // members; every filer walks this same table, so its order fixes the order of fields in DWG
    // and DXF alike.
    auto* self = const_cast<Ov_Arc*>(this);
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mCenterPoint},
             {140, OvCustField::kDouble, &self->mRadius},
             {11, OvCustField::kVector, &self->mNormal},
             {12, OvCustField::kVector, &self->mRunVec},
             {13, OvCustField::kVector, &self->mStartAxis},
             {141, OvCustField::kDouble, &self->mStartAngle},
             {142, OvCustField::kDouble, &self->mSweepAngle},
             {170, OvCustField::kInt16, &self->mDrawStyle},
             {171, OvCustField::kInt16, &self->mDrawPersistant}}};
}

Acad::ErrorStatus Ov_Arc::dwgOutFields(AcDbDwgFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Arc::dwgInFields(AcDbDwgFiler* filer) {
    const auto fields = filedFields();
    Acad::ErrorStatus status = ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
    // A negative radius is rejected only after a successful read, so the members keep the values
    // just read and the filer is marked corrupt for the caller.
    if (status == Acad::eOk && mRadius < 0.0) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    return status;
}

Acad::ErrorStatus Ov_Arc::dxfOutFields(AcDbDxfFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kArcSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Arc::dxfInFields(AcDbDxfFiler* filer) {
    const auto fields = filedFields();
    Acad::ErrorStatus status =
        ov_Cust_dxfInFields(this, filer, kArcSubclass, fields.data(), fields.size());
    if (status == Acad::eOk && mRadius < 0.0) {
        // Same radius check as the DWG path, reported through the DXF filer with a message instead
        // of a corrupt status.
        filer->setError(Acad::eBadDxfSequence, _T("Ov_Arc: negative radius"));
        return Acad::eBadDxfSequence;
    }
    return status;
}

bool Ov_Arc::worldDraw(AcGiWorldDraw* mode) {
    // Returning false after the base draw asks for viewportDraw, where the view-dependent arc is
    // drawn; worldDraw itself adds no arc geometry.
    if (mode->regenAbort())
        return true;
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    return false;
}

void Ov_Arc::saveAs(AcGiWorldDraw*, AcDb::SaveType) {}

void Ov_Arc::viewportDraw(AcGiViewportDraw* mode) {
    viewportDrawArc(mode);
}

/* The stored plane is tilted about the run vector by the angle between the view and the run
 * vector on that plane, scaled by how far the view is from the normal. */
void Ov_Arc::viewportDrawArc(AcGiViewportDraw* mode) {
    // A zero normal gives no plane for the projection, and a zero run vector or start axis gives
    // no direction, so nothing is drawn.
    if (mNormal.isZeroLength() || mRunVec.isZeroLength() || mStartAxis.isZeroLength())
        return;
    AcGeMatrix3d eyeToModel;
    mode->viewport().getEyeToModelTransform(eyeToModel);
    // The eye-space Z axis mapped into model space, transformed as a vector, so only the rotating
    // and scaling part of the matrix applies.
    const AcGeVector3d eye = AcGeVector3d(0.0, 0.0, 1.0).transformBy(eyeToModel);
    const AcGePlane plane(mCenterPoint, mNormal);
    // Normal and run vector are flipped to the side the eye looks from so that the measured angle
    // keeps one meaning behind and in front of the plane.
    AcGeVector3d normal = eye.z < 0.0 ? -mNormal : mNormal;
    const AcGeVector3d run = eye.x < 0.0 ? -mRunVec : mRunVec;
    double angle = eye.convert2d(plane).angleTo(run.convert2d(plane));
    // Scales the tilt by how far the eye is from the normal over 90 degrees: an eye along the
    // normal gives 0 and no tilt, an eye 45 degrees off gives half the projected angle, and an eye
    // in the plane gives all of it.
    angle = angle * eye.angleTo(normal) / ov_Cust_degToRad(90.0);
    // Each negative component flips the sign once, so two flips cancel; e.g. with x < 0 and z < 0
    // and y not positive the angle keeps its sign.
    if (eye.y > 0.0)
        angle = -angle;
    if (eye.x < 0.0)
        angle = -angle;
    if (eye.z < 0.0)
        angle = -angle;
    normal.rotateBy(angle, run);
    // The start direction is turned by the start angle about the tilted normal, so start and sweep
    // are laid out in the tilted plane.
    const AcGeVector3d start = AcGeVector3d(mStartAxis).rotateBy(mStartAngle, normal);
    // Marker 1 is the only one getOsnapPoints answers, so snaps work only on what this draw
    // produces.
    mode->subEntityTraits().setSelectionMarker(1);
    mode->geometry().circularArc(mCenterPoint, mRadius, normal, start, mSweepAngle, kAcGiArcSimple);
}

Acad::ErrorStatus Ov_Arc::getGeomExtents(AcDbExtents&) const {
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Arc::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    // Measured before the centre, axis and normal change, because startRadial() reads the old
    // radius and axis; a uniform scale by 2 turns radius 3 into 6, while the angles stay as
    // stored.
    mRadius = (transform * startRadial()).length();
    mCenterPoint.transformBy(transform);
    // Renormalised so a scaling matrix leaves unit directions; their length would otherwise carry
    // the scale.
    mNormal.transformBy(transform).normalize();
    mRunVec.transformBy(transform).normalize();
    mStartAxis.transformBy(transform).normalize();
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Arc::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                        AcDbIntArray&) const {
    assertReadEnabled();
    // Three grips, in the order centre, start point, end point.
    points.append(mCenterPoint);
    points.append(getStartPoint());
    points.append(getEndPoint());
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Arc::moveGripPointsAt(const AcDbIntArray& indices,
                                           const AcGeVector3d& offset) {
    assertWriteEnabled();
    // With no grips chosen nothing moves; with any grip chosen, the whole arc is moved by the
    // offset.
    if (indices.length() == 0)
        return Acad::eOk;
    return transformBy(AcGeMatrix3d::translation(offset));
}

Acad::ErrorStatus Ov_Arc::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                         const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                         const AcGeMatrix3d& viewTransform,
                                         AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    assertReadEnabled();
    // Only the arc drawn with marker 1 snaps; a zero normal defines no circle, so it gives no
    // snaps.
    if (marker != 1 || mNormal.isZeroLength())
        return Acad::eOk;
    switch (mode) {
    case AcDb::kOsModeEnd:
        snapPoints.append(getStartPoint());
        snapPoints.append(getEndPoint());
        break;
    case AcDb::kOsModeMid:
        snapPoints.append(getMidPoint());
        break;
    case AcDb::kOsModePerp:
        // Built as a full circle, so the perpendicular foot may fall outside the swept part.
        snapPoints.append(AcGeCircArc3d(mCenterPoint, mNormal, mRadius).closestPointTo(lastPoint));
        break;
    case AcDb::kOsModeNear:
        // The near snap needs the start axis as the zero direction that the start and end angles
        // are measured from.
        if (!mStartAxis.isZeroLength()) {
            const AcGeCircArc3d arc(mCenterPoint, mNormal, mStartAxis, mRadius, mStartAngle,
                                    mStartAngle + mSweepAngle);
            // The third row of the view matrix is taken as the view direction, along which the
            // pick point is projected onto the arc.
            const AcGeVector3d view(viewTransform(2, 0), viewTransform(2, 1), viewTransform(2, 2));
            snapPoints.append(arc.projClosestPointTo(pickPoint, view));
        }
        break;
    default:
        break;
    }
    return Acad::eOk;
}

void Ov_Arc::list() const {
    // Each line holds a label, a translation key, a type and the member to print; the run vector
    // is not listed.
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Center Point     :", "CAD_901", OvCustField::kPoint, &mCenterPoint},
        {"Radius           :", "CAD_902", OvCustField::kDouble, &mRadius},
        {"Normal Vector    :", "CAD_903", OvCustField::kVector, &mNormal},
        {"Start Axis Vector:", "CAD_732", OvCustField::kVector, &mStartAxis},
        {"Start Angle      :", "CAD_904", OvCustField::kDouble, &mStartAngle},
        {"Sweep Angle      :", "CAD_905", OvCustField::kDouble, &mSweepAngle},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant}};
    ov_Cust_listFields(this, lines, std::size(lines));
}

extern "C" Ov_Arc* ov_Arc_new(const double* center, double radius, const double* normal,
                              const double* runVec, const double* startAxis, double startAngle,
                              double sweepAngle, short drawStyle, short drawPersistant) {
    // Each array is read as three doubles, and any null array gives no entity.
    if (center == nullptr || normal == nullptr || runVec == nullptr || startAxis == nullptr)
        return nullptr;
    // Radius and angles pass through unchecked here; a negative radius is rejected only when the
    // entity is read back from a file.
    return ov_Cust_newEntity<Ov_Arc>(ov_Cust_asPoint3d(center[0], center[1], center[2]), radius,
                                     ov_Cust_asVector3d(normal[0], normal[1], normal[2]),
                                     ov_Cust_asVector3d(runVec[0], runVec[1], runVec[2]),
                                     ov_Cust_asVector3d(startAxis[0], startAxis[1], startAxis[2]),
                                     startAngle, sweepAngle, drawStyle, drawPersistant);
}
