/* bolt.cpp - Ov_Bolt: the view-dependent bolt symbol, its filing, listing and edits. */
#include "ov_bolt.h"

#include "cust_custui.h"
#include "cust_draw.h"
#include "cust_frustum.h"
#include "db_circle.h"
#include "db_database.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_line.h"
#include "db_point.h"
#include "ed_api.h"
#include "gi_draw.h"
#include "gi_drawable.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "gi_viewport.h"

OV_CUST_DEFINE_MEMBERS(Ov_Bolt, "AcDbEntity", 21)

namespace {

// Subclass marker shared by DXF writing and reading.
const TCHAR* const kBoltSubclass = _T("Ov_Bolt");
/* How far from perpendicular a view may be for the head to still face the viewer. */
const double kFacingTolerance = 0.173649;

} // namespace

Ov_Bolt::Ov_Bolt() = default;

Ov_Bolt::Ov_Bolt(const AcGePoint3d& insPt, const AcGeVector3d& dirVec, double stemLength,
                 double radius, short drawStyle)
    : mInsPt(insPt), mDirVec(dirVec), mStemLength(stemLength), mRadius(radius),
      mDrawStyle(drawStyle) {}

// The stem lies across both the view and the bolt direction; when they are parallel their cross
// product is zero, so any vector perpendicular to the view is used instead.
Ov_Bolt::Symbol Ov_Bolt::symbolFor(const AcGeVector3d& view) const {
    AcGeVector3d side = view.crossProduct(mDirVec);
    if (side.isZeroLength())
        side = view.perpVector();
    const AcGeVector3d u = side.normal();
    Symbol symbol;
    symbol.start = mInsPt;
    // The head sits beyond the stem by one radius, so it touches the stem's end; e.g. insertion at
    // the origin, u (1,0,0), stem 10, radius 2 gives end (10,0,0) and centre (12,0,0).
    symbol.end = mInsPt + u * mStemLength;
    symbol.center = symbol.end + u * mRadius;
    AcGeTol facing;
    facing.setEqualPoint(kFacingTolerance);
    facing.setEqualVector(kFacingTolerance);
    // The head faces the viewer when the view is close to perpendicular to the bolt direction, and
    // otherwise lies square to the bolt direction.
    symbol.normal = view.isPerpendicularTo(mDirVec, facing) ? view : mDirVec;
    return symbol;
}

// Shared by the proxy worldDraw and viewportDraw, so both draw the same stem and head for a given
// view.
void Ov_Bolt::drawSymbol(AcGiGeometry& geometry, const AcGeVector3d& view) const {
    const Symbol symbol = symbolFor(view);
    const AcGePoint3d stem[2] = {symbol.start, symbol.end};
    geometry.polyline(2, stem);
    geometry.circle(symbol.center, mRadius, symbol.normal);
}

// Rebuilt from scratch on each call for the current view; an allocation that fails just leaves
// that part out, and here the circle's normal is always the view direction.
void Ov_Bolt::getDrawables(AcGiViewportDraw* mode) {
    mDrawables.clear();
    const AcGeVector3d view = mode->viewport().viewDir();
    const Symbol symbol = symbolFor(view);
    if (auto* line = new (std::nothrow) AcDbLine(symbol.start, symbol.end))
        mDrawables.append(line);
    if (auto* circle = new (std::nothrow) AcDbCircle(symbol.center, view, mRadius))
        mDrawables.append(circle);
}

AcDb3dSolid* Ov_Bolt::getFrustumSolid(AcGePoint3d p1, AcGePoint3d p2, double r1, double r2,
                                      int color) const {
    return ov_Cust_frustumSolid(p1, p2, r1, r2, color);
}

// Marks the entity's viewport drawing as view-independent and its geometry as depending on the
// regen type.
Adesk::UInt32 Ov_Bolt::setAttributes(AcGiDrawableTraits* traits) {
    return ov_Cust_drawableFlags(this, traits,
                                 kDrawableIsAnEntity | kDrawableViewIndependentViewportDraw |
                                     kDrawableRegenTypeDependantGeometry);
}

bool Ov_Bolt::worldDraw(AcGiWorldDraw* mode) {
    // The base draw runs before the abort check; for any regen but a proxy save, false hands
    // drawing to viewportDraw.
    AcDbEntity::worldDraw(mode);
    if (mode->regenAbort())
        return true;
    if (mode->regenType() != kAcGiSaveWorldDrawForProxy)
        return false;
    // Proxy graphics have no viewport, so the symbol is drawn as seen along the Z axis.
    drawSymbol(mode->geometry(), AcGeVector3d::kZAxis);
    return true;
}

void Ov_Bolt::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    // Drawing stops when the shared preparation declines it, and in hide or shade when the entity
    // ignores hiding.
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    if (mode->regenType() == kAcGiHideOrShadeCommand && ignoreHide())
        return;
    mode->subEntityTraits().setSelectionMarker(1);
    // The normalised view direction keeps the stem perpendicular to the line of sight in each
    // viewport.
    drawSymbol(mode->geometry(), ov_Cust_getGsViewDirection(mode).normal());
}

void Ov_Bolt::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    const AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // Proxy graphics are drawn only when the working database's setting is 1, and only with a
    // database open.
    if (db != nullptr && db->saveproxygraphics() == 1)
        worldDraw(mode);
}

// One table for DWG and DXF, read and write, so the field order stays the same for each of them.
std::array<OvCustField, 6> Ov_Bolt::filedFields() const {
    auto* self = const_cast<Ov_Bolt*>(this);
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mInsPt},
             {11, OvCustField::kVector, &self->mDirVec},
             {140, OvCustField::kDouble, &self->mStemLength},
             {141, OvCustField::kDouble, &self->mRadius},
             {170, OvCustField::kInt16, &self->mDrawStyle}}};
}

Acad::ErrorStatus Ov_Bolt::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    const auto fields = filedFields();
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Bolt::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    const auto fields = filedFields();
    // Read values are taken as filed; no range check is made on length or radius.
    return ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Bolt::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kBoltSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Bolt::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    const auto fields = filedFields();
    return ov_Cust_dxfInFields(this, filer, kBoltSubclass, fields.data(), fields.size());
}

// Extents follow the current view direction, since the symbol turns with the view; temporary line
// and circle supply their own extents, and a part that fails adds nothing while the call still
// returns eOk.
Acad::ErrorStatus Ov_Bolt::getGeomExtents(AcDbExtents& extents) const {
    AcGeVector3d view;
    ov_Cust_getCurrViewDir(view);
    const Symbol symbol = symbolFor(view);
    AcDbLine stem(symbol.start, symbol.end);
    AcDbCircle head(symbol.center, symbol.normal, mRadius);
    for (const AcDbEntity* part :
         {static_cast<const AcDbEntity*>(&stem), static_cast<const AcDbEntity*>(&head)}) {
        AcDbExtents partExtents;
        if (part->getGeomExtents(partExtents) == Acad::eOk) {
            extents.addPoint(partExtents.minPoint());
            extents.addPoint(partExtents.maxPoint());
        }
    }
    return Acad::eOk;
}

// Whatever path is asked for, the answer is a new point at the insertion point carrying this
// entity's properties, or null when allocation fails.
AcDbEntity* Ov_Bolt::subentPtr(const AcDbFullSubentPath&) const {
    assertReadEnabled();
    auto* point = new (std::nothrow) AcDbPoint(mInsPt);
    if (point != nullptr)
        point->setPropertiesFrom(this, true);
    return point;
}

Acad::ErrorStatus Ov_Bolt::getOsnapPoints(AcDb::OsnapMode, Adesk::GsMarker, const AcGePoint3d&,
                                          const AcGePoint3d&, const AcGeMatrix3d&,
                                          AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    assertReadEnabled();
    // Every snap mode and marker gives the insertion point alone.
    snapPoints.append(mInsPt);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Bolt::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                         AcDbIntArray&) const {
    return getStretchPoints(points);
}

Acad::ErrorStatus Ov_Bolt::getStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    points.append(mInsPt);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Bolt::moveGripPointsAt(const AcDbIntArray&, const AcGeVector3d& offset) {
    assertWriteEnabled();
    // The grip indices are ignored; the single grip is the insertion point, so any drag moves it.
    mInsPt += offset;
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Bolt::moveStretchPointsAt(const AcDbIntArray& indices,
                                               const AcGeVector3d& offset) {
    assertWriteEnabled();
    return moveGripPointsAt(indices, offset);
}

Acad::ErrorStatus Ov_Bolt::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    // Stem length and radius are not scaled; the direction is transformed without renormalising,
    // which symbolFor tolerates since it normalises the cross product.
    mInsPt.transformBy(transform);
    mDirVec.transformBy(transform);
    xDataTransformBy(transform);
    return Acad::eOk;
}

void Ov_Bolt::list() const {
    // Only the version number is listed.
    const OvCustListLine line = {"Version No       :", "CAD", OvCustField::kUInt8, &mVersion};
    ov_Cust_listFields(this, &line, 1);
}

extern "C" Ov_Bolt* ov_Bolt_new(const double* insPt, const double* dirVec, double stemLength,
                                double radius, short drawStyle) {
    // Each array is read as three doubles; a null one gives no entity.
    if (insPt == nullptr || dirVec == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_Bolt>(ov_Cust_asPoint3d(insPt[0], insPt[1], insPt[2]),
                                      ov_Cust_asVector3d(dirVec[0], dirVec[1], dirVec[2]),
                                      stemLength, radius, drawStyle);
}
