/* Tests of the reference grid: its locations, filing in both filers with the selected
 * coordinates, the refusal of grids that would never end, drawing by draw style, grips,
 * snaps, the listing and the DXF record as an outside reader sees it. */
#include <cmath>
#include <string>

#include "entity_test_util.h"
#include "ov_grid.h"
#include "rx_host.h"

namespace {

// Checks the reference grid, whose locations are computed from an origin, three axis vectors and
// three spacings, with x varying fastest. The fixture registers the class before each test.
// gridWith builds grids that differ only in the x vector, the x spacing and the draw style, and
// kindCount counts primitives of one kind in a drawing. A selected-coordinates array holds
// location indices; DWG filing carries it, while DXF filing leaves it as it was. Grids whose
// spacings never advance, or that would hold too many locations, end up with no locations and are
// refused on read.
struct GridTest : ::testing::Test {
    void SetUp() override { Ov_Grid::rxInit(); }
};

Ov_Grid gridWith(const AcGeVector3d& xVector, double xSpacing, short drawStyle = 0) {
    // The y axis is (0,3,0) and the z axis (0,0,0.5), both with spacing 1; the 0.05 argument shows
    // up halved as the circle radius 0.025 in the drawing tests.
    return Ov_Grid(AcGePoint3d(), xVector, AcGeVector3d(0, 3, 0), AcGeVector3d(0, 0, 0.5), xSpacing,
                   1.0, 1.0, 0.05, drawStyle);
}

int kindCount(const ovgi::DisplayList& list, ovgi::PrimitiveKind kind) {
    int count = 0;
    for (const auto& primitive : list.primitives)
        count += primitive.kind == kind ? 1 : 0;
    return count;
}

TEST_F(GridTest, LocationsRunXFastestAndTheSumOfSpacingsDecidesTheFarEnd) {
    Ov_Grid grid;
    // The default grid has six x steps 0 to 5 and four y steps 0 to 3 on one level, so index 1 is
    // (1,0,0), index 6 starts the second row at (0,1,0), and index 23 is (5,3,0).
    ASSERT_EQ(grid.gridLocations().length(), 24);
    EXPECT_POINT_NEAR(grid.gridLocations()[1], 1, 0, 0);
    EXPECT_POINT_NEAR(grid.gridLocations()[6], 0, 1, 0);
    EXPECT_POINT_NEAR(grid.gridLocations()[23], 5, 3, 0);
    // Locations are found by adding the spacing: three sums of 0.1 come to slightly more than 0.3,
    // so only 0, 0.1 and 0.2 fit; ten sums of 0.1 come to slightly less than 1, so 11 fit.
    EXPECT_EQ(gridWith(AcGeVector3d(0.3, 0, 0), 0.1).gridLocations().length(), 3 * 4);
    EXPECT_EQ(gridWith(AcGeVector3d(1, 0, 0), 0.1).gridLocations().length(), 11 * 4);
    // Spacings that never advance, or a grid too large to hold, give no locations.
    for (double spacing : {0.0, -1.0, std::nan(""), 1e-9})
        EXPECT_EQ(gridWith(AcGeVector3d(5, 0, 0), spacing).gridLocations().length(), 0);
    int dwgVersion = 0, maintenance = 0;
    Ov_Grid::desc()->getClassVersion(dwgVersion, maintenance);
    EXPECT_EQ(dwgVersion, 21);
}

TEST_F(GridTest, FilesInBothFilersAndRefusesCutOrEndlessRecords) {
    Ov_Grid grid = gridWith(AcGeVector3d(4, 0, 0), 2.0, 0x5);
    AcGePoint3dArray picked;
    picked.append(AcGePoint3d(4, 1, 0));
    picked.append(AcGePoint3d(0, 0, 0));
    // With columns at 0, 2 and 4, the point (4,1,0) is column 2 of row 1, index 1 * 3 + 2 = 5, and
    // (0,0,0) is index 0; a successful add returns 1.
    ASSERT_EQ(grid.addGridLocationsToCoordsArray(picked), 1);
    const std::vector<unsigned char> bytes = dwgBytes(grid);

    Ov_Grid dwg;
    AcGePoint3dArray first;
    first.append(AcGePoint3d(1, 0, 0));
    ASSERT_EQ(dwg.addGridLocationsToCoordsArray(first), 1);
    // The grid read into already holds index 1, yet the DWG read replaces it with exactly the
    // record's 5 and 0.
    ASSERT_EQ(readDwg(dwg, bytes), Acad::eOk);
    EXPECT_EQ(dwgBytes(dwg), bytes);
    ASSERT_EQ(dwg.coordsArray().length(), 2); // exactly the record's numbers
    EXPECT_EQ(dwg.coordsArray()[0], 5);
    EXPECT_EQ(dwg.coordsArray()[1], 0);
    EXPECT_EQ(dwg.gridLocations().length(), 3 * 4);

    Ov_Grid dxf;
    ASSERT_EQ(dxf.addGridLocationsToCoordsArray(first), 1);
    ASSERT_EQ(dxfCopy(grid, dxf), Acad::eOk);
    // A DXF copy rebuilds the twelve locations but leaves the coordinates array it already held.
    EXPECT_EQ(dxf.gridLocations().length(), 3 * 4); // rebuilt from the record
    ASSERT_EQ(dxf.coordsArray().length(), 1);       // kept: not part of the DXF form
    EXPECT_EQ(dxf.coordsArray()[0], 1);

    for (size_t length = 0; length < bytes.size(); ++length) {
        Ov_Grid read;
        EXPECT_NE(readDwg(read, std::vector<unsigned char>(bytes.begin(), bytes.begin() + length)),
                  Acad::eOk);
    }
    // A zero, negative or tiny spacing files out but is refused on both reads, and the DWG read
    // leaves no locations behind.
    for (double spacing : {0.0, -2.0, 1e-12}) {
        const Ov_Grid endless = gridWith(AcGeVector3d(4, 0, 0), spacing);
        Ov_Grid dwgRead, dxfRead;
        EXPECT_EQ(readDwg(dwgRead, dwgBytes(endless)), Acad::eDwgCorrupt);
        EXPECT_EQ(dxfCopy(endless, dxfRead), Acad::eBadDxfSequence);
        EXPECT_EQ(dwgRead.gridLocations().length(), 0);
    }
}

TEST_F(GridTest, SelectedCoordinatesAreAllOrNothing) {
    Ov_Grid grid;
    AcGePoint3dArray points;
    points.append(AcGePoint3d(2, 0, 0));
    points.append(AcGePoint3d(2.5, 0, 0)); // not a location
    // One point that is no location, or one location given twice, fails the whole call with 0 and
    // adds nothing.
    EXPECT_EQ(grid.addGridLocationsToCoordsArray(points), 0);
    points[1] = AcGePoint3d(2, 0, 0); // the same location twice
    EXPECT_EQ(grid.addGridLocationsToCoordsArray(points), 0);
    EXPECT_EQ(grid.coordsArray().length(), 0);
    points[1] = AcGePoint3d(5, 3, 0);
    EXPECT_EQ(grid.addGridLocationsToCoordsArray(points), 1);
    ASSERT_EQ(grid.coordsArray().length(), 2);
    // The second entry is index 23, the far corner (5,3,0), after index 2 for (2,0,0).
    EXPECT_EQ(grid.coordsArray()[1], 23);
    grid.clearCoordsArray();
    EXPECT_EQ(grid.coordsArray().length(), 0);
}

TEST_F(GridTest, DrawStyleChoosesLinesCirclesAndLabels) {
    Ov_Grid lines = gridWith(AcGeVector3d(5, 0, 0), 1.0, 0x1);
    // 4 rows along X and 6 columns along Y at the one Z level.
    EXPECT_EQ(kindCount(drawFrom(lines, AcGePoint3d(0, 0, 1)), ovgi::PrimitiveKind::kPolyline), 10);
    // Style 0x2 draws one circle per location, 24 in all, with selection markers counting from 1,
    // so the third circle has marker 3.
    Ov_Grid points = gridWith(AcGeVector3d(5, 0, 0), 1.0, 0x2);
    const ovgi::DisplayList circles = drawFrom(points, AcGePoint3d(0, 0, 1));
    ASSERT_EQ(kindCount(circles, ovgi::PrimitiveKind::kCircle), 24);
    EXPECT_EQ(circles.primitives[2].traits.selectionMarker, 3);
    EXPECT_DOUBLE_EQ(circles.primitives[2].radius, 0.025);

    Ov_Grid all = gridWith(AcGeVector3d(5, 0, 0), 1.0, 0x4);
    // Style 0x4 writes three labels at each of the 24 locations, 72 texts in all.
    EXPECT_EQ(kindCount(drawFrom(all, AcGePoint3d(0, 0, 1)), ovgi::PrimitiveKind::kText), 72);
    // Adding 0x8 limits the labels to the selected locations, so the single location (1,2,0) gets
    // its three.
    Ov_Grid selected = gridWith(AcGeVector3d(5, 0, 0), 1.0, 0x4 | 0x8);
    AcGePoint3dArray one;
    one.append(AcGePoint3d(1, 2, 0));
    ASSERT_EQ(selected.addGridLocationsToCoordsArray(one), 1);
    const ovgi::DisplayList labels = drawFrom(selected, AcGePoint3d(0, 0, 1));
    ASSERT_EQ(kindCount(labels, ovgi::PrimitiveKind::kText), 3);
    const double half = 0.025 / std::sqrt(2.0);
    // The first label sits half the circle radius along each of x and y from the location, 0.025
    // over root 2, and the third sits 0.15 higher in y than that.
    EXPECT_POINT_NEAR(labels.primitives[0].center, 1 + half, 2 + half, 0);
    EXPECT_POINT_NEAR(labels.primitives[2].center, 1 + half, 2 + half + 0.15, 0);
    EXPECT_NE(labels.primitives[0].text.find(_T("X=")), std::string::npos);
}

TEST_F(GridTest, GripsSnapsAndTransform) {
    Ov_Grid grid;
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(grid.getGripPoints(grips, modes, ids), Acad::eOk);
    // The default grid has seven grips; grip 1 is the end of the x vector at (5,0,0).
    ASSERT_EQ(grips.length(), 7);
    EXPECT_POINT_NEAR(grips[1], 5, 0, 0);
    EXPECT_POINT_NEAR(grips[6], 0, 0, 1);

    AcDbIntArray index;
    index.append(4);
    // Grip 4 starts one spacing along x, at (1,0,0); moving it to (1,2,0) makes the spacing root
    // 5, about 2.236, which leaves three columns in the 5-long x vector, so 3 * 4 locations.
    ASSERT_EQ(grid.moveGripPointsAt(index, AcGeVector3d(0, 2, 0)), Acad::eOk);
    EXPECT_DOUBLE_EQ(grid.xSpacing(), std::sqrt(5.0));
    EXPECT_POINT_NEAR(grid.xVector(), 5, 0, 0);
    EXPECT_EQ(grid.gridLocations().length(), 3 * 4);
    index[0] = 1;
    // Moving grip 1 back onto the origin would make a zero x vector, so the call succeeds but
    // nothing changes.
    ASSERT_EQ(grid.moveGripPointsAt(index, AcGeVector3d(-5, 0, 0)), Acad::eOk); // zero axis
    EXPECT_POINT_NEAR(grid.xVector(), 5, 0, 0);

    index.append(2);
    // With grips 1 and 2 selected, the move shifts the origin, and the locations follow it.
    ASSERT_EQ(grid.moveGripPointsAt(index, AcGeVector3d(1, 1, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(grid.origin(), 1, 1, 0);
    EXPECT_POINT_NEAR(grid.gridLocations()[0], 1, 1, 0);
    index.append(3);
    // With grip 3 added to the selection, the same move leaves the origin where it was.
    ASSERT_EQ(grid.moveGripPointsAt(index, AcGeVector3d(1, 1, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(grid.origin(), 1, 1, 0);

    AcGePoint3dArray snaps;
    ASSERT_EQ(grid.getOsnapPoints(AcDb::kOsModeNode, 0, AcGePoint3d(), AcGePoint3d(),
                                  AcGeMatrix3d(), snaps, ids),
              Acad::eOk);
    // A selection marker of 0 picks no location, so there are no node snaps; marker 3 gives all
    // twelve current locations.
    EXPECT_EQ(snaps.length(), 0); // nothing picked
    ASSERT_EQ(grid.getOsnapPoints(AcDb::kOsModeNode, 3, AcGePoint3d(), AcGePoint3d(),
                                  AcGeMatrix3d(), snaps, ids),
              Acad::eOk);
    EXPECT_EQ(snaps.length(), 12);

    // Scaling keeps the spacing, so the grid gains locations.
    Ov_Grid scaled;
    ASSERT_EQ(scaled.transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    // Doubled axes with unchanged spacings give 11 x steps, 7 y steps and 2 levels, and the
    // extents reach (10,6,1).
    EXPECT_EQ(scaled.gridLocations().length(), 11 * 7 * 2);
    AcDbExtents extents;
    ASSERT_EQ(scaled.getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT_NEAR(extents.maxPoint(), 10, 6, 1);
}

TEST_F(GridTest, ListingAndOutsideReader) {
    capturedListing().clear();
    ovrx_setPrinter(captureListingText);
    Ov_Grid().list();
    ovrx_setPrinter(nullptr);
    size_t last = 0;
    for (const char* label : {"Version No       :", "Origin Point     :", "X Vector         :",
                              "Y Vector         :", "Z Vector         :", "X Spacing        :",
                              "Y Spacing        :", "Z Spacing        :", "Draw Style       :"}) {
        // Each label must appear after the one before it, so the loop checks both presence and
        // order.
        const size_t at = capturedListing().find(label);
        ASSERT_NE(at, std::string::npos) << label << "\n" << capturedListing();
        EXPECT_GT(at, last) << label;
        last = at;
    }
    EXPECT_EQ(capturedListing().find("Symbol"), std::string::npos);

    // The outside reader finds the class record with these group codes in this order.
    expectOutsideReaderFinds({new Ov_Grid()},
                             {_T("OV_GRID:Ov_Grid:280,10,11,12,13,140,141,142,143,172")});
}

} // namespace
