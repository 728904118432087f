/* ov_grid.h - Ov_Grid: a three-dimensional reference grid of regularly spaced locations
 * spanned from an origin by three axis vectors. It draws grid lines, a circle at every
 * location and coordinate labels at every or at selected locations. The class is complete
 * but the module does not register it. */
#pragma once

#include <array>

#include "ov_cust_entity.h"

class OV_CUSTDB_API Ov_Grid : public AcDbEntity {
    OV_CUST_DECLARE_MEMBERS(Ov_Grid)

    enum DrawBits { kLines = 0x1, kPoints = 0x2, kCoords = 0x4, kSelectCoords = 0x8 };
    /* The most locations a grid holds; larger grids are refused when read. */
    static constexpr double kMaxLocations = 1.0e6;

    /* Origin (0,0,0), axes (5,0,0), (0,3,0), (0,0,0.5), spacings 1, symbol size 0.05, the
     * module's default draw style: 24 locations. */
    Ov_Grid();
    /* Version 0, no selected coordinates. */
    Ov_Grid(const AcGePoint3d& origin, const AcGeVector3d& xVector, const AcGeVector3d& yVector,
            const AcGeVector3d& zVector, double xSpacing, double ySpacing, double zSpacing,
            double symbolSize, short drawStyle);
    Ov_Grid(const Ov_Grid& other) = default;
    Ov_Grid& operator=(const Ov_Grid& other) = default;
    ~Ov_Grid() override = default;

    int linesAreOn() const { return ov_Cust_flagIsSet(mDrawStyle, kLines); }
    int pointsAreOn() const { return ov_Cust_flagIsSet(mDrawStyle, kPoints); }
    int coordsAreOn() const { return ov_Cust_flagIsSet(mDrawStyle, kCoords); }
    int selectCoordsAreOn() const { return ov_Cust_flagIsSet(mDrawStyle, kSelectCoords); }
    /* Forgets every selected coordinate. */
    void clearCoordsArray() {
        assertWriteEnabled();
        mCoordsArray.setLogicalLength(0);
    }
    /* Appends the location numbers of the given points, in their order, and answers 1, when
     * every point is a location and no two points meet the same location and the filed
     * count stays within 32767; otherwise changes nothing and answers 0. */
    int addGridLocationsToCoordsArray(const AcGePoint3dArray& points);
    /* Every grid location: X fastest, then Y, then Z. */
    const AcGePoint3dArray& gridLocations() const { return mGridVertexList; }
    const AcDbIntArray& coordsArray() const { return mCoordsArray; }
    double xSpacing() const { return mXSpacing; }
    AcGeVector3d xVector() const { return mXVector; }
    AcGePoint3d origin() const { return mOrigin; }

    /* The entity part; true only when the regeneration is aborted. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* Lines, circles and labels as the draw style says; selected labels before all. */
    void viewportDraw(AcGiViewportDraw* mode) override;
    /* The fields, then the count and numbers of the selected coordinates (Int16 each). A
     * spacing of 0 or less or a grid of more than kMaxLocations is refused with eDwgCorrupt. */
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    /* The fields only; the selected coordinates stay. A spacing of 0 or less or a grid
     * of more than kMaxLocations is refused with eBadDxfSequence. */
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    /* Origin and the three axis ends. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* Every location for node snap on a picked grid; nothing otherwise. Always eOk. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform,
                                     AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    /* Origin, the three axis ends, the three first spacing points. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    /* One grip: the origin, an axis end (a zero axis is ignored) or a spacing point (a zero
     * spacing is ignored); two grips move the grid; otherwise nothing. Always eOk. */
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* Origin and axes transformed; spacings and symbol size kept. Always eOk. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* Version, origin, the axes, the spacings and the draw style. */
    void list() const override;

private:
    std::array<OvCustField, 10> filedFields() const;
    /* Fills list with the grid locations; answers 1. A grid whose spacings are not all
     * positive, or that would hold more than kMaxLocations, has no locations. */
    int getGridVertexList(AcGePoint3dArray& list) const;
    bool sizeIsSound() const;
    void drawLines(AcGiViewportDraw* mode) const;
    void drawPoints(AcGiViewportDraw* mode) const;
    void drawCoords(AcGiViewportDraw* mode) const;
    void drawSelectCoords(AcGiViewportDraw* mode) const;
    void drawLabel(AcGiViewportDraw* mode, const AcGePoint3d& location) const;

    Adesk::UInt8 mVersion = 0;
    AcGePoint3d mOrigin;
    AcGeVector3d mXVector = AcGeVector3d(5.0, 0.0, 0.0);
    AcGeVector3d mYVector = AcGeVector3d(0.0, 3.0, 0.0);
    AcGeVector3d mZVector = AcGeVector3d(0.0, 0.0, 0.5);
    double mXSpacing = 1.0;
    double mYSpacing = 1.0;
    double mZSpacing = 1.0;
    double mSymbolSize = 0.05;
    AcGePoint3dArray mGridVertexList;
    AcDbIntArray mCoordsArray;
    Adesk::Int16 mDrawStyle;
};
