/* ov_ucs.h - Ov_Ucs: the coordinate tripod, three solid arrows (a cylindrical shaft and a
 * conical head each, in the axis's colour) from a common origin. It can keep a constant
 * size on the screen, and marks an axis seen end-on against the view with a cross. */
#pragma once

#include <array>

#include "db_3dsolid.h"
#include "ov_cust_drawables.h"
#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Ucs : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Ucs)

    /* One arrow: colour index, shaft radius, head cone base radius and length, and the
     * vector from the origin to the tip. */
    struct UcsAxis {
        Adesk::UInt16 color;
        double shaftRadius;
        double headRadius;
        double headLength;
        AcGeVector3d axis;
    };
    enum DrawBits { kScreenSize = 0x1, kIgnoreShade = 0x2, kIgnoreHide = 0x4, kIgnoreRender = 0x8 };

    /* Unit axes coloured 1, 3 and 5, shaft radius 0.1, head radius 0.25, head length
     * 2 x 0.25 x sqrt(3), relative size 0.1, draw style 0. */
    Ov_Ucs();
    /* The axis vectors as given; everything else as the default tripod. */
    Ov_Ucs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
           const AcGeVector3d& zAxis);
    /* The same with the three colours (low 16 bits kept). */
    Ov_Ucs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
           const AcGeVector3d& zAxis, int xColor, int yColor, int zColor);
    /* Each axis the given direction normalised times its length, with its own head length,
     * head radius, shaft radius and colour. */
    Ov_Ucs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, double xLength, double xHeadLength,
           double xHeadRadius, double xShaftRadius, int xColor, const AcGeVector3d& yAxis,
           double yLength, double yHeadLength, double yHeadRadius, double yShaftRadius, int yColor,
           const AcGeVector3d& zAxis, double zLength, double zHeadLength, double zHeadRadius,
           double zShaftRadius, int zColor, int drawStyle);
    /* A copy starts with an empty cache of its own. */
    Ov_Ucs(const Ov_Ucs& other) = default;
    Ov_Ucs& operator=(const Ov_Ucs& other) = default;

    AcGePoint3d origin() const {
        assertReadEnabled();
        return mOrigin;
    }
    void setOrigin(const AcGePoint3d& origin) {
        assertWriteEnabled();
        mOrigin = origin;
    }
    const UcsAxis& XAxis() const { return mAxes[0]; }
    const UcsAxis& YAxis() const { return mAxes[1]; }
    const UcsAxis& ZAxis() const { return mAxes[2]; }
    /* The X and Y axis directions as given, and their cross product x x y, not normalised,
     * as the Z axis direction; lengths of the arrows follow the vectors. */
    void setXYAxis(const AcGeVector3d& x, const AcGeVector3d& y) {
        assertWriteEnabled();
        mAxes[0].axis = x;
        mAxes[1].axis = y;
        mAxes[2].axis = x.crossProduct(y);
    }
    int version() const { return mVersion; }
    int drawStyle() const { return mDrawStyle; }
    void setDrawStyle(int style) {
        assertWriteEnabled();
        mDrawStyle = static_cast<Adesk::Int16>(style);
    }
    double relativeSize() const { return mRelativeSize; }
    void setRelativeSize(double size) {
        assertWriteEnabled();
        mRelativeSize = size;
    }
    int ignoreShade() const { return ov_Cust_flagIsSet(mDrawStyle, kIgnoreShade); }
    int ignoreHide() const { return ov_Cust_flagIsSet(mDrawStyle, kIgnoreHide); }
    int ignoreRender() const { return ov_Cust_flagIsSet(mDrawStyle, kIgnoreRender); }
    /* The three colours, each kept as its low 16 bits. */
    void setColors(int x, int y, int z);
    /* The shaft and head radii of the X, Y and Z axes. */
    void setRadii(double xShaft, double xHead, double yShaft, double yHead, double zShaft,
                  double zHead);

    /* With the constant-screen-size bit set, factor becomes the relative size of the
     * viewport's larger side divided by the longest axis (unchanged when every axis is of
     * zero length); otherwise factor is left as it is. */
    void getScaleFac(AcGiViewportDraw* mode, double& factor) const;
    /* When an axis lies along the view direction, gap becomes 0.25; when one points against
     * it, gap becomes that axis's head radius and an X in its colour is drawn at the origin. */
    void viewportDrawIntoViewPlaneMarker(AcGiViewportDraw* mode, double& gap, double scale) const;
    /* Rebuilds the cache with one arrow solid per axis; an arrow the host cannot build (one
     * too small for the solid kernel) is left out and its axis drawn as a line in its colour
     * instead. */
    void getDrawables(AcGiViewportDraw* mode, double gap, double scale);
    /* Appends the arrow of one axis to the cache; answers eOk or the host's failure. */
    Acad::ErrorStatus getAxisDrawable(const UcsAxis& axis, double gap, double scale);
    /* The same from the axis's values. */
    Acad::ErrorStatus getAxisDrawable(double shaftRadius, double headRadius, double headLength,
                                      const AcGeVector3d& axis, double gap, double scale,
                                      int color);
    /* The arrow of an axis, not cached (the caller owns it; null on failure): its shaft starts
     * gap along the axis from the origin, its tip lies at the axis's end, lengths and radii
     * times scale. */
    Acad::ErrorStatus getAxisDrawable(AcDb3dSolid*& drawable, double shaftRadius, double headRadius,
                                      double headLength, const AcGeVector3d& axis, double gap,
                                      double scale, int color);
    /* The arrow from its three points and radii: a shaft cylinder and a head cone united into
     * one solid, given both as the solid and as its drawable (the caller owns it; both null
     * and the host's status when the union fails). */
    Acad::ErrorStatus getAxisDrawable(AcDb3dSolid*& solid, AcGiDrawable*& drawable,
                                      const AcGePoint3d& shaftStart, const AcGePoint3d& headBase,
                                      const AcGePoint3d& tip, double shaftRadius, double headRadius,
                                      int color);
    /* A coloured frustum solid from p1 (radius r1) to p2 (radius r2); the caller owns it;
     * null when it cannot be allocated. */
    AcDb3dSolid* getFrustumSolid(AcGePoint3d p1, AcGePoint3d p2, double r1, double r2,
                                 int color) const;
    /* The arrow solids of the last drawing. */
    const AcArray<AcDb3dSolid*>& drawables() const { return mDrawables; }

    /* The entity's traits; the flags of a view-dependent entity, marked invisible when the
     * tripod is. */
    Adesk::UInt32 setAttributes(AcGiDrawableTraits* traits) override;
    /* The entity part; true only when the regeneration is aborted. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* The three arrows, scaled and pulled back as the view asks, unless the shade mode and
     * the draw style's ignore bits skip the drawing. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* No proxy graphics. */
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    /* Only the version, origin and the three axis vectors are in the DXF form. */
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* eOk; the tripod adds no extents. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* The origin, for every mode. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    /* The origin moves by offset, whatever the indices. eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    /* Origin, axis vectors and extended data transformed; radii and head lengths kept. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* The entity part and the version. */
    void list() const override;

private:
    std::array<OvCustField, 5> dxfFields() const;

    AcGePoint3d mOrigin;
    UcsAxis mAxes[3];
    double mRelativeSize = 0.1;
    Adesk::Int16 mDrawStyle = 0;
    Adesk::UInt8 mVersion = 0;
    OvCustDrawables<AcDb3dSolid> mDrawables;
};

/* A new tripod from the last constructor's arguments, the origin and directions as three
 * doubles each; null when the allocation fails or a pointer is null. The caller owns it. */
extern "C" OV_CUSTDB_API Ov_Ucs*
ov_UcsEntity_new(const double* origin, const double* xAxis, double xLength, double xHeadLength,
                 double xHeadRadius, double xShaftRadius, short xColor, const double* yAxis,
                 double yLength, double yHeadLength, double yHeadRadius, double yShaftRadius,
                 short yColor, const double* zAxis, double zLength, double zHeadLength,
                 double zHeadRadius, double zShaftRadius, short zColor, short drawStyle);
