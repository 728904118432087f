/* singlearc.cpp - Ov_SingleArc: the single-line bend's record, its filing with the embedded
 * entities, listing, extents and sub-entities. The drawing is singlearc_draw.cpp, the edits
 * singlearc_edit.cpp, the conversions singlearc_convert.cpp. */
#include "ov_singlearc.h"

#include <cmath>

#include "AcGePlane.h"
#include "cust_draw.h"
#include "cust_embedded.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_geio.h"
#include "ov_torus.h"

// Registers the class with the custom-entity framework under the host parent class "AcDbEntity";
// the number is passed as the macro gives it.
OV_CUST_DEFINE_MEMBERS(Ov_SingleArc, "AcDbEntity", 21)

namespace {

// The DXF subclass marker is written by dxfOutFields and expected by dxfInFields; both use this
// one constant, so a file written by one is accepted by the other.
const TCHAR* const kSingleArcSubclass = _T("Ov_SingleArc");

} // namespace

Ov_SingleArc::Ov_SingleArc() = default;

// The centre, normal, reference vector, radius and angles go to the embedded arc as given; the
// five radii and the draw style are stored without checks.
Ov_SingleArc::Ov_SingleArc(const AcGePoint3d& center, const AcGeVector3d& normal,
                           const AcGeVector3d& refVec, double radius, double startAngle,
                           double endAngle, double startRadius, double endRadius, double lineRadius,
                           double hideRadius, double physRadius, short drawStyle)
    : mArc(center, normal, refVec, radius, startAngle, endAngle), mLineRadius(lineRadius),
      mStartRadius(startRadius), mEndRadius(endRadius), mHideRadius(hideRadius),
      mPhysRadius(physRadius), mDrawStyle(drawStyle) {}

// Measures the angle from the start point to the end point about the arc's normal. For example, a
// start along the reference vector and an end a quarter turn further give pi/2. If the two points
// coincide, as on a full circle, the result is 0.
double Ov_SingleArc::sweep() const {
    assertReadEnabled();
    const AcGePoint3d c = mArc.center();
    return (mArc.startPoint() - c).angleTo(mArc.endPoint() - c, mArc.normal());
}

/* The fields after the arc, in the order of the file. */
std::array<OvCustField, 6> Ov_SingleArc::radiusFields() const {
    // One table serves both writing and reading, so the pointers must be writable even from this
    // const method. They point into this object, so the array must not outlive it.
    auto* self = const_cast<Ov_SingleArc*>(this);
    // Every real value uses group 40 and the draw style uses group 170. The order here is the file
    // order for DWG and DXF, for both input and output.
    return {{{40, OvCustField::kDouble, &self->mStartRadius},
             {40, OvCustField::kDouble, &self->mEndRadius},
             {40, OvCustField::kDouble, &self->mLineRadius},
             {40, OvCustField::kDouble, &self->mHideRadius},
             {40, OvCustField::kDouble, &self->mPhysRadius},
             {170, OvCustField::kInt16, &self->mDrawStyle}}};
}

Acad::ErrorStatus Ov_SingleArc::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    // The base entity's fields come first. After them come the version byte, the embedded
    // entities, the arc and the radius table, in exactly the order dwgInFields reads them.
    const Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeUInt8(mVersion);
    ov_Cust_dwgOutEmbedded(filer, mDrawables);
    AcGeDwgIO::outFields(filer, mArc);
    const auto fields = radiusFields();
    return ov_Cust_dwgOutFieldList(filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_SingleArc::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    // Each step returns at the first failure. Members that come later in the order keep the values
    // they had before the read.
    if ((status = filer->readUInt8(&mVersion)) != Acad::eOk)
        return status;
    if ((status = ov_Cust_dwgInEmbedded(filer, mDrawables, mDrawables.current)) != Acad::eOk)
        return status;
    if ((status = AcGeDwgIO::inFields(filer, mArc)) != Acad::eOk)
        return status;
    const auto fields = radiusFields();
    return ov_Cust_dwgInFieldList(filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_SingleArc::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    // The version goes out as group 280, right after this class's subclass marker. It is the only
    // field handed to the shared helper; the arc and radii follow it separately.
    const OvCustField version = {280, OvCustField::kUInt8, const_cast<Adesk::UInt8*>(&mVersion)};
    const Acad::ErrorStatus status =
        ov_Cust_dxfOutFields(this, filer, kSingleArcSubclass, &version, 1);
    if (status != Acad::eOk)
        return status;
    AcGeDxfIO::outFields(filer, mArc);
    const auto fields = radiusFields();
    return ov_Cust_dxfOutFieldList(filer, fields.data(), fields.size());
}

/* The five radii share group 40, so the groups after the arc are told apart by their
 * position alone; each position must hold its own group code. */
Acad::ErrorStatus Ov_SingleArc::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    const OvCustField version = {280, OvCustField::kUInt8, &mVersion};
    Acad::ErrorStatus status = ov_Cust_dxfInFields(this, filer, kSingleArcSubclass, &version, 1);
    if (status != Acad::eOk)
        return status;
    // The arc must come straight after the version, as dxfOutFields wrote it.
    if ((status = AcGeDxfIO::inFields(filer, mArc)) != Acad::eOk)
        return status;
    // Stops at the first filer error or failed read, so the fields after that point keep their old
    // values.
    for (const OvCustField& field : radiusFields()) {
        if (filer->filerStatus() != Acad::eOk)
            break;
        resbuf item;
        if (filer->readItem(&item) != Acad::eOk)
            break;
        // The item is pushed back so that a later reader still sees the group that did not belong
        // here.
        if (item.restype != field.dxfCode) {
            filer->pushBackItem();
            filer->setError(Acad::eBadDxfSequence, _T("%s: group %d where %d belongs"),
                            kSingleArcSubclass, item.restype, field.dxfCode);
            break;
        }
        // Only finite reals are stored. A NaN or an infinity leaves the field unchanged and
        // records an error on the filer.
        if (field.kind == OvCustField::kInt16) {
            *static_cast<Adesk::Int16*>(field.value) = item.resval.rint;
        } else if (std::isfinite(item.resval.rreal)) {
            *static_cast<double*>(field.value) = item.resval.rreal;
        } else {
            filer->setError(Acad::eBadDxfSequence, _T("%s: group %d is not a number"),
                            kSingleArcSubclass, item.restype);
        }
    }
    // Returns whatever status the filer holds after the loop, not the result of the last read.
    return filer->filerStatus();
}

void Ov_SingleArc::list() const {
    // Only the version byte is passed as an extra line for the listing.
    const OvCustListLine line = {"Version No       :", "CAD", OvCustField::kUInt8, &mVersion};
    ov_Cust_listFields(this, &line, 1);
}

// The extents are the union of two circles, one at each end of the arc. Each circle lies across
// the arc's tangent at that end, with that end's radius. For an arc of radius 5 about the origin
// in the XY plane, starting at angle 0, the start circle is centred at (5,0,0), lies in the XZ
// plane and has mStartRadius.
Acad::ErrorStatus Ov_SingleArc::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    const double angles[2] = {mArc.startAng(), mArc.endAng()};
    const double radii[2] = {mStartRadius, mEndRadius};
    for (int end = 0; end < 2; ++end) {
        const AcGeVector3d tangent = mArc.derivativeAt(angles[end]);
        // A zero tangent, as on an arc of zero radius, skips that end. If both ends are skipped,
        // the extents are left as they were and eOk is still returned.
        if (tangent.isZeroLength())
            continue;
        AcDbCircle circle(mArc.evalPoint(angles[end]), tangent.normal(), radii[end]);
        AcDbExtents circleExtents;
        if (circle.getGeomExtents(circleExtents) == Acad::eOk)
            extents.addExt(circleExtents);
    }
    return Acad::eOk;
}

// The sub-entity path is ignored: every call returns a new host arc along the bend's centre line,
// or nullptr if allocation fails.
AcDbEntity* Ov_SingleArc::subentPtr(const AcDbFullSubentPath&) const {
    assertReadEnabled();
    /* The host arc measures its angles from the reference direction of its own plane. */
    const AcGePoint3d c = mArc.center();
    // The first axis of the plane through the centre with the arc's normal, taken as the point at
    // parameter (1,0) minus the centre.
    const AcGeVector3d xAxis = AcGePlane(c, mArc.normal()).evalPoint(1.0, 0.0) - c;
    // This is the turn from that axis to the arc's own reference vector. Adding it to both angles
    // puts the host arc's ends on mArc's ends. For example, a reference vector along the plane's
    // second axis gives pi/2, so a start of 0 becomes pi/2.
    const double offset = xAxis.angleTo(mArc.refVec(), mArc.normal());
    auto* arc = new (std::nothrow)
        AcDbArc(c, mArc.normal(), mArc.radius(), mArc.startAng() + offset, mArc.endAng() + offset);
    if (arc != nullptr)
        arc->setPropertiesFrom(this, true);
    return arc;
}

// C entry point: each pointer must hold three doubles. If any of the three pointers is null, the
// result is nullptr.
extern "C" Ov_SingleArc* ov_SingleArc_new(const double* center, const double* normal,
                                          const double* refVec, double radius, double startAngle,
                                          double endAngle, double startRadius, double endRadius,
                                          double lineRadius, double hideRadius, double physRadius,
                                          short drawStyle) {
    if (center == nullptr || normal == nullptr || refVec == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_SingleArc>(ov_Cust_asPoint3d(center[0], center[1], center[2]),
                                           ov_Cust_asVector3d(normal[0], normal[1], normal[2]),
                                           ov_Cust_asVector3d(refVec[0], refVec[1], refVec[2]),
                                           radius, startAngle, endAngle, startRadius, endRadius,
                                           lineRadius, hideRadius, physRadius, drawStyle);
}
