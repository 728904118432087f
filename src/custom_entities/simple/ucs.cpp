/* ucs.cpp - Ov_Ucs: the coordinate tripod's arrows, its end-on marker, filing, listing and
 * edits. */
#include "ov_ucs.h"

#include <cmath>

#include "cust_draw.h"
#include "cust_frustum.h"
#include "cust_list.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "ed_api.h"
#include "gi_draw.h"
#include "gi_drawable.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "gi_viewport.h"

// Defines the class's runtime members, with AcDbEntity as the parent.
OV_CUST_DEFINE_MEMBERS(Ov_Ucs, "AcDbEntity", 21)

namespace {

// The subclass marker written ahead of the DXF fields and expected ahead of them on input; the
// outside reader's record shows it after the DXF name.
const TCHAR* const kUcsSubclass = _T("Ov_Ucs");
// The default head length of every axis built by defaultAxis; the tests compute their expected
// arrow volumes from the same value.
const double kHeadLength = 0.8660254037844386;

// Fields in declaration order: colour, shaft radius 0.1, head radius 0.25, head length and axis;
// the axis vector is kept as given, neither normalised nor scaled.
Ov_Ucs::UcsAxis defaultAxis(Adesk::UInt16 color, const AcGeVector3d& axis) {
    return {color, 0.1, 0.25, kHeadLength, axis};
}

// True only when no component is NaN or infinite; dwgInFields uses it to reject an axis it has
// read.
bool isFinite(const AcGeVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

Ov_Ucs::Ov_Ucs()
    : Ov_Ucs(AcGePoint3d(), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis) {}

// Default colours are 1, 3 and 5 for X, Y and Z.
Ov_Ucs::Ov_Ucs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
               const AcGeVector3d& zAxis)
    : Ov_Ucs(origin, xAxis, yAxis, zAxis, 1, 3, 5) {}

// The colours are cast to 16-bit unsigned values, so a negative int wraps to a large value.
Ov_Ucs::Ov_Ucs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
               const AcGeVector3d& zAxis, int xColor, int yColor, int zColor)
    : mOrigin(origin), mAxes{defaultAxis(static_cast<Adesk::UInt16>(xColor), xAxis),
                             defaultAxis(static_cast<Adesk::UInt16>(yColor), yAxis),
                             defaultAxis(static_cast<Adesk::UInt16>(zColor), zAxis)} {}

// Each axis vector is normalised and then multiplied by its length, so only its direction is used:
// (2, 0, 0) with length 3 stores (3, 0, 0).
Ov_Ucs::Ov_Ucs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, double xLength,
               double xHeadLength, double xHeadRadius, double xShaftRadius, int xColor,
               const AcGeVector3d& yAxis, double yLength, double yHeadLength, double yHeadRadius,
               double yShaftRadius, int yColor, const AcGeVector3d& zAxis, double zLength,
               double zHeadLength, double zHeadRadius, double zShaftRadius, int zColor,
               int drawStyle)
    : mOrigin(origin), mAxes{{static_cast<Adesk::UInt16>(xColor), xShaftRadius, xHeadRadius,
                              xHeadLength, xAxis.normal() * xLength},
                             {static_cast<Adesk::UInt16>(yColor), yShaftRadius, yHeadRadius,
                              yHeadLength, yAxis.normal() * yLength},
                             {static_cast<Adesk::UInt16>(zColor), zShaftRadius, zHeadRadius,
                              zHeadLength, zAxis.normal() * zLength}},
      mDrawStyle(static_cast<Adesk::Int16>(drawStyle)) {}

// Only the colours change; the axis vectors and radii stay.
void Ov_Ucs::setColors(int x, int y, int z) {
    mAxes[0].color = static_cast<Adesk::UInt16>(x);
    mAxes[1].color = static_cast<Adesk::UInt16>(y);
    mAxes[2].color = static_cast<Adesk::UInt16>(z);
}

// Row i of the table holds the shaft and head radii of axis i, X first.
void Ov_Ucs::setRadii(double xShaft, double xHead, double yShaft, double yHead, double zShaft,
                      double zHead) {
    const double radii[3][2] = {{xShaft, xHead}, {yShaft, yHead}, {zShaft, zHead}};
    for (int i = 0; i < 3; ++i) {
        mAxes[i].shaftRadius = radii[i][0];
        mAxes[i].headRadius = radii[i][1];
    }
}

// Leaves factor as the caller set it unless the screen-size bit is on; otherwise factor = longer
// viewport side × mRelativeSize / longest axis length, so the longest arrow spans that share of
// the viewport. If every axis has zero length, factor is left unchanged.
void Ov_Ucs::getScaleFac(AcGiViewportDraw* mode, double& factor) const {
    if ((mDrawStyle & kScreenSize) == 0)
        return;
    AcGePoint2d lowerLeft, upperRight;
    mode->viewport().getViewportDcCorners(lowerLeft, upperRight);
    const double width = (upperRight.x - lowerLeft.x) * mRelativeSize;
    const double height = (upperRight.y - lowerLeft.y) * mRelativeSize;
    double longest = 0.0;
    for (const UcsAxis& axis : mAxes)
        longest = std::max(longest, axis.axis.length());
    if (longest > 0.0)
        factor = (width > height ? width : height) / longest;
}

// With no axis parallel to the view, gap keeps the caller's value; with one, gap becomes 0.25; if
// an axis also points against the view, the first such in X, Y, Z order sets the gap to its head
// radius and is marked by a cross at the origin in its colour.
void Ov_Ucs::viewportDrawIntoViewPlaneMarker(AcGiViewportDraw* mode, double& gap,
                                             double scale) const {
    const AcGeVector3d view = mode->viewport().viewDir();
    bool parallel = false;
    for (const UcsAxis& axis : mAxes)
        parallel = parallel || axis.axis.normal().isParallelTo(view);
    if (!parallel)
        return;
    gap = 0.25;
    const UcsAxis* against = nullptr;
    for (const UcsAxis& axis : mAxes) {
        if (against == nullptr && axis.axis.normal().isCodirectionalTo(-view))
            against = &axis;
    }
    if (against == nullptr)
        return;
    gap = against->headRadius;
    // The arm's half-length grows with the drawing scale: 1.5 × the larger radius × scale, e.g.
    // 1.5 × 0.25 × 1 = 0.375.
    const double arm = 1.5 * std::max(against->shaftRadius, against->headRadius) * scale;
    AcGeMatrix3d eyeToModel;
    mode->viewport().getEyeToModelTransform(eyeToModel);
    mode->subEntityTraits().setColor(against->color);
    // Screen x and y are carried into model space and turned a quarter of a right angle about the
    // view, so the two arms form a diagonal cross on screen.
    for (const AcGeVector3d& screen : {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis}) {
        AcGeVector3d u = screen;
        u.transformBy(eyeToModel);
        u.rotateBy(M_PI / 4.0, view);
        const AcGePoint3d ends[2] = {mOrigin + u * arm, mOrigin - u * arm};
        mode->geometry().polyline(2, ends);
    }
}

// Rebuilds the solid cache on every call; an axis whose solid fails or comes out null is drawn
// instead as a plain line from the origin to origin + axis × scale in its own colour, and the
// previous colour is restored afterwards.
void Ov_Ucs::getDrawables(AcGiViewportDraw* mode, double gap, double scale) {
    mDrawables.clear();
    for (const UcsAxis& axis : mAxes) {
        const int before = mDrawables.length();
        if (getAxisDrawable(axis, gap, scale) == Acad::eOk && mDrawables.length() > before &&
            !mDrawables[before]->isNull())
            continue;
        const Adesk::UInt16 color = mode->subEntityTraits().color();
        mode->subEntityTraits().setColor(axis.color);
        const AcGePoint3d line[2] = {mOrigin, mOrigin + axis.axis * scale};
        mode->geometry().polyline(2, line);
        mode->subEntityTraits().setColor(color);
    }
}

// Takes every arrow measure from the axis record.
Acad::ErrorStatus Ov_Ucs::getAxisDrawable(const UcsAxis& axis, double gap, double scale) {
    return getAxisDrawable(axis.shaftRadius, axis.headRadius, axis.headLength, axis.axis, gap,
                           scale, axis.color);
}

// Appends the new solid to the drawable cache only when one was built, and passes the status on.
Acad::ErrorStatus Ov_Ucs::getAxisDrawable(double shaftRadius, double headRadius, double headLength,
                                          const AcGeVector3d& axis, double gap, double scale,
                                          int color) {
    AcDb3dSolid* arrow = nullptr;
    Acad::ErrorStatus status =
        getAxisDrawable(arrow, shaftRadius, headRadius, headLength, axis, gap, scale, color);
    if (arrow != nullptr)
        mDrawables.append(arrow);
    return status;
}

/* Shaft from the set-back start to the head base, head cone from there to the tip, the
 * head never longer than the axis. */
Acad::ErrorStatus Ov_Ucs::getAxisDrawable(AcDb3dSolid*& drawable, double shaftRadius,
                                          double headRadius, double headLength,
                                          const AcGeVector3d& axis, double gap, double scale,
                                          int color) {
    // The head is cut to the unscaled axis length, then every distance and radius is multiplied by
    // scale, with the gap measured from the origin along the axis; for the default X axis with gap
    // 0 and scale 1, start (0,0,0), base (1 - 0.866, 0, 0), tip (1, 0, 0).
    const AcGeVector3d direction = axis.normal();
    const double head = std::min(axis.length(), headLength);
    const AcGePoint3d tip = mOrigin + axis * scale;
    const AcGePoint3d start = mOrigin + direction * gap * scale;
    const AcGePoint3d base = tip - direction * head * scale;
    // The drawable output of the next overload is not used here.
    AcGiDrawable* built = nullptr;
    return getAxisDrawable(drawable, built, start, base, tip, shaftRadius * scale,
                           headRadius * scale, color);
}

/* The shaft and the head united into one solid, which the caller then owns; both outputs
 * null when a solid cannot be made or the union fails. */
Acad::ErrorStatus Ov_Ucs::getAxisDrawable(AcDb3dSolid*& solid, AcGiDrawable*& drawable,
                                          const AcGePoint3d& shaftStart,
                                          const AcGePoint3d& headBase, const AcGePoint3d& tip,
                                          double shaftRadius, double headRadius, int color) {
    // Both outputs are cleared first, so the caller sees null on every failure path.
    solid = nullptr;
    drawable = nullptr;
    AcDb3dSolid* shaft = getFrustumSolid(shaftStart, headBase, shaftRadius, shaftRadius, color);
    AcDb3dSolid* head = getFrustumSolid(headBase, tip, headRadius, 0.0, color);
    // This status stands when either frustum could not be built.
    Acad::ErrorStatus status = Acad::eOutOfMemory;
    if (shaft != nullptr && head != nullptr)
        status = shaft->booleanOper(AcDb::kBoolUnite, head);
    // The head is deleted on every path; after a successful union its volume belongs to the shaft.
    delete head;
    if (status != Acad::eOk) {
        delete shaft;
        return status;
    }
    // Both outputs point to the one united solid, which the caller owns.
    solid = shaft;
    drawable = shaft;
    return status;
}

AcDb3dSolid* Ov_Ucs::getFrustumSolid(AcGePoint3d p1, AcGePoint3d p2, double r1, double r2,
                                     int color) const {
    // Forwards to the shared frustum builder; the result is the caller's to delete.
    return ov_Cust_frustumSolid(p1, p2, r1, r2, color);
}

// Passes the entity's drawable flags through the shared helper, which returns the attribute bits.
Adesk::UInt32 Ov_Ucs::setAttributes(AcGiDrawableTraits* traits) {
    return ov_Cust_drawableFlags(this, traits,
                                 kDrawableIsAnEntity | kDrawableUsesNesting |
                                     kDrawableViewIndependentViewportDraw |
                                     kDrawableRegenTypeDependantGeometry);
}

bool Ov_Ucs::worldDraw(AcGiWorldDraw* mode) {
    // Only the base entity's world draw runs; returning false when no abort is pending leaves the
    // tripod's geometry to viewportDraw.
    AcDbEntity::worldDraw(mode);
    return mode->regenAbort();
}

void Ov_Ucs::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    const AcGiRegenType standard = kAcGiStandardDisplay;
    const int shade = ov_Cust_getShadeMode(mode, &standard);
    const AcGiRegenType type = mode->regenType();
    // In a 2D-optimized view the hide and render regenerations obey their own ignore bits; a
    // flat-shaded view skips on the hide bit alone, and any shaded render mode skips on the shade
    // bit.
    const bool skip =
        (shade == AcGsView::k2DOptimized && type == kAcGiHideOrShadeCommand && ignoreHide()) ||
        (shade == AcGsView::k2DOptimized && type == kAcGiRenderCommand && ignoreRender()) ||
        (shade == AcGsView::kFlatShaded && ignoreHide()) ||
        (ov_Cust_isShadedRenderMode(shade) && ignoreShade());
    if (skip)
        return;
    mode->subEntityTraits().setSelectionMarker(1);
    // The order matters: the scale sets the cross's arm length, and the gap set by the cross must
    // be known before the arrows are built.
    double scale = 1.0;
    getScaleFac(mode, scale);
    double gap = 0.0;
    viewportDrawIntoViewPlaneMarker(mode, gap, scale);
    getDrawables(mode, gap, scale);
    for (int i = 0; i < mDrawables.length(); ++i)
        mode->geometry().draw(mDrawables[i]);
}

// Nothing is written for this save.
void Ov_Ucs::saveAs(AcGiWorldDraw*, AcDb::SaveType) {}

// The base fields go through the shared helper, then each axis writes its colour, head radius,
// head length, shaft radius and vector, in the order dwgInFields reads them; the casts only
// satisfy the non-const field table.
Acad::ErrorStatus Ov_Ucs::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    const OvCustField fields[] = {
        {280, OvCustField::kUInt8, const_cast<Adesk::UInt8*>(&mVersion)},
        {10, OvCustField::kPoint, const_cast<AcGePoint3d*>(&mOrigin)},
        {40, OvCustField::kDouble, const_cast<double*>(&mRelativeSize)},
        {70, OvCustField::kInt16, const_cast<Adesk::Int16*>(&mDrawStyle)}};
    Acad::ErrorStatus status = ov_Cust_dwgOutFields(this, filer, fields, 4);
    if (status != Acad::eOk)
        return status;
    for (const UcsAxis& axis : mAxes) {
        filer->writeUInt16(axis.color);
        filer->writeDouble(axis.headRadius);
        filer->writeDouble(axis.headLength);
        filer->writeDouble(axis.shaftRadius);
        filer->writeVector3d(axis.axis);
    }
    return filer->filerStatus();
}

// Reads in dwgOutFields's order and stops at the first bad status before the next axis; a
// non-finite radius, length or axis marks the filer corrupt, and values read before a failure stay
// in the entity.
Acad::ErrorStatus Ov_Ucs::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    const OvCustField fields[] = {{280, OvCustField::kUInt8, &mVersion},
                                  {10, OvCustField::kPoint, &mOrigin},
                                  {40, OvCustField::kDouble, &mRelativeSize},
                                  {70, OvCustField::kInt16, &mDrawStyle}};
    Acad::ErrorStatus status = ov_Cust_dwgInFields(this, filer, fields, 4);
    for (UcsAxis& axis : mAxes) {
        if (status != Acad::eOk)
            return status;
        filer->readUInt16(&axis.color);
        filer->readDouble(&axis.headRadius);
        filer->readDouble(&axis.headLength);
        filer->readDouble(&axis.shaftRadius);
        filer->readVector3d(&axis.axis);
        status = filer->filerStatus();
        if (status == Acad::eOk &&
            !(std::isfinite(axis.headRadius) && std::isfinite(axis.headLength) &&
              std::isfinite(axis.shaftRadius) && isFinite(axis.axis))) {
            filer->setFilerStatus(Acad::eDwgCorrupt);
            status = Acad::eDwgCorrupt;
        }
    }
    return status;
}

// The DXF form holds only the version, origin and three axis vectors, not the colours, radii, head
// lengths, relative size or draw style; one table serves output and input so codes and order
// match, and input writes through it, hence the const_cast.
std::array<OvCustField, 5> Ov_Ucs::dxfFields() const {
    auto* self = const_cast<Ov_Ucs*>(this);
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mOrigin},
             {11, OvCustField::kVector, &self->mAxes[0].axis},
             {12, OvCustField::kVector, &self->mAxes[1].axis},
             {13, OvCustField::kVector, &self->mAxes[2].axis}}};
}

Acad::ErrorStatus Ov_Ucs::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    const auto fields = dxfFields();
    return ov_Cust_dxfOutFields(this, filer, kUcsSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Ucs::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    const auto fields = dxfFields();
    return ov_Cust_dxfInFields(this, filer, kUcsSubclass, fields.data(), fields.size());
}

// Adds nothing, so the extents come back as the caller passed them.
Acad::ErrorStatus Ov_Ucs::getGeomExtents(AcDbExtents&) const {
    return Acad::eOk;
}

// Every mode, marker and pick gives the same single snap at the origin, appended to whatever the
// array already holds.
Acad::ErrorStatus Ov_Ucs::getOsnapPoints(AcDb::OsnapMode, Adesk::GsMarker, const AcGePoint3d&,
                                         const AcGePoint3d&, const AcGeMatrix3d&,
                                         AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    assertReadEnabled();
    snapPoints.append(mOrigin);
    return Acad::eOk;
}

// The origin is the only grip; the modes and ids are left untouched.
Acad::ErrorStatus Ov_Ucs::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                        AcDbIntArray&) const {
    return getStretchPoints(points);
}

Acad::ErrorStatus Ov_Ucs::getStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    points.append(mOrigin);
    return Acad::eOk;
}

// The indices are ignored: any call, even with none, moves the origin.
Acad::ErrorStatus Ov_Ucs::moveGripPointsAt(const AcDbIntArray&, const AcGeVector3d& offset) {
    assertWriteEnabled();
    mOrigin += offset;
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Ucs::moveStretchPointsAt(const AcDbIntArray& indices,
                                              const AcGeVector3d& offset) {
    assertWriteEnabled();
    return moveGripPointsAt(indices, offset);
}

// Moves the origin and turns and scales the axis vectors, which ignore translation; radii and head
// lengths are not changed, so scaling lengthens the arrows without thickening them. The xdata
// follows the same matrix.
Acad::ErrorStatus Ov_Ucs::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    mOrigin.transformBy(transform);
    for (UcsAxis& axis : mAxes)
        axis.axis.transformBy(transform);
    xDataTransformBy(transform);
    return Acad::eOk;
}

// Lists the version line alone, through the shared listing helper.
void Ov_Ucs::list() const {
    const OvCustListLine line = {"Version No       :", "CAD", OvCustField::kUInt8, &mVersion};
    ov_Cust_listFields(this, &line, 1);
}

extern "C" Ov_Ucs* ov_UcsEntity_new(const double* origin, const double* xAxis, double xLength,
                                    double xHeadLength, double xHeadRadius, double xShaftRadius,
                                    short xColor, const double* yAxis, double yLength,
                                    double yHeadLength, double yHeadRadius, double yShaftRadius,
                                    short yColor, const double* zAxis, double zLength,
                                    double zHeadLength, double zHeadRadius, double zShaftRadius,
                                    short zColor, short drawStyle) {
    // Any null coordinate array gives null; each array passed must hold three doubles.
    if (origin == nullptr || xAxis == nullptr || yAxis == nullptr || zAxis == nullptr)
        return nullptr;
    // Goes through the long constructor, so each direction is normalised and scaled by its length.
    return ov_Cust_newEntity<Ov_Ucs>(ov_Cust_asPoint3d(origin[0], origin[1], origin[2]),
                                     ov_Cust_asVector3d(xAxis[0], xAxis[1], xAxis[2]), xLength,
                                     xHeadLength, xHeadRadius, xShaftRadius, xColor,
                                     ov_Cust_asVector3d(yAxis[0], yAxis[1], yAxis[2]), yLength,
                                     yHeadLength, yHeadRadius, yShaftRadius, yColor,
                                     ov_Cust_asVector3d(zAxis[0], zAxis[1], zAxis[2]), zLength,
                                     zHeadLength, zHeadRadius, zShaftRadius, zColor, drawStyle);
}
