/* test_db_line.cpp - the host's line: drawing into a display list, editing, extents, the
 * curve protocol with projection, and filing through both filers with malformed input. */
#include <algorithm>
#include <cmath>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_line.h"
#include "db_test_angles.h"
#include "db_test_util.h"
#include "gi_displaylist.h"

namespace {

class LineTest : public DbTest {
protected:
    /* A line from (1,2,3) to (4,6,3), colour 1, thickness 2. */
    AcDbLine* thickLine() {
        // Both ends sit at z = 3, so with thickness 2 swept along the default z normal the line's
        // box reaches up to z = 5, which the drawing and extents tests below rely on.
        auto* line = new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 6, 3));
        line->setColorIndex(1);
        line->setThickness(2.0);
        return line;
    }
};

/* The first item of a list with the code (and, for text items, the text), or null. */
resbuf* findItem(resbuf* items, int code, const TCHAR* text = nullptr) {
    // Walks the rbnext chain from the head; the string value is compared only when a text is
    // given, so for a plain code search the value is never read as a string.
    for (resbuf* item = items; item != nullptr; item = item->rbnext) {
        if (item->restype == code && (text == nullptr || _tcscmp(item->resval.rstring, text) == 0))
            return item;
    }
    return nullptr;
}

} // namespace

// Each pass builds its own line, records it into a fresh display list with default draw settings,
// and expects exactly one primitive in colour 1, drawn outside any viewport draw.
TEST_F(LineTest, DrawsASegmentOrWithThicknessTheSweptFace) {
    for (double thickness : {0.0, 2.0}) {
        SCOPED_TRACE(thickness);
        AcDbLine* line = thickLine();
        line->setThickness(thickness);
        ovgi::DisplayList list;
        ovgi::Recorder recorder(list, ovgi::DrawSettings());
        recorder.draw(line->drawable());
        ASSERT_EQ(list.primitives.size(), 1u);
        const ovgi::Primitive& drawn = list.primitives[0];
        EXPECT_EQ(drawn.traits.color.colorIndex(), 1);
        EXPECT_FALSE(drawn.inViewportDraw);
        if (thickness == 0.0) {
            // With no thickness the line is a two-point polyline whose second point is the end
            // point.
            EXPECT_EQ(drawn.kind, ovgi::PrimitiveKind::kPolyline);
            ASSERT_EQ(drawn.points.size(), 2u);
            EXPECT_EQ(drawn.points[1], AcGePoint3d(4, 6, 3));
        } else {
            // With thickness the sides are swept into one four-point polygon; point 2 is the end
            // raised along the normal, (4,6,3) + 2·(0,0,1) = (4,6,5).
            EXPECT_EQ(drawn.kind, ovgi::PrimitiveKind::kPolygon);
            ASSERT_EQ(drawn.points.size(), 4u);
            EXPECT_EQ(drawn.points[2], AcGePoint3d(4, 6, 5));
        }
        delete line;
    }
}

TEST_F(LineTest, TransformMovesPointsTurnsNormalAndScalesThicknessAndExtents) {
    AcDbLine* line = thickLine();
    AcDbExtents extents;
    // The extents take in the swept top as well as the two ends: the corners span z 3 to 3 + 2 =
    // 5.
    ASSERT_EQ(line->getGeomExtents(extents), Acad::eOk);
    EXPECT_EQ(extents.minPoint(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(extents.maxPoint(), AcGePoint3d(4, 6, 5));

    // A quarter turn about x, then twice the size.
    const AcGeMatrix3d transform =
        AcGeMatrix3d::scaling(2.0) * AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis);
    AcDbEntity* copy = nullptr;
    // getTransformedCopy hands back a new entity through the out parameter, which this test
    // deletes along with the original.
    ASSERT_EQ(line->getTransformedCopy(transform, copy), Acad::eOk);
    auto* moved = AcDbLine::cast(copy);
    ASSERT_NE(moved, nullptr);
    // The quarter turn about x maps (x,y,z) to (x,−z,y) and the scaling then doubles: (1,2,3)
    // gives (1,−3,2) and then (2,−6,4), and (4,6,3) gives (8,−6,12); the z normal turns to −y and
    // the thickness doubles to 4.
    EXPECT_EQ(moved->startPoint(), AcGePoint3d(2, -6, 4));
    EXPECT_EQ(moved->endPoint(), AcGePoint3d(8, -6, 12));
    EXPECT_EQ(moved->normal(), -AcGeVector3d::kYAxis);
    EXPECT_DOUBLE_EQ(moved->thickness(), 4.0);
    EXPECT_EQ(moved->entityColor().colorIndex(), 1);
    ASSERT_EQ(moved->getGeomExtents(extents), Acad::eOk);
    // The thickness of 4 now runs along −y, so from the ends at y = −6 the box reaches down to y =
    // −10.
    EXPECT_EQ(extents.minPoint(), AcGePoint3d(2, -10, 4));
    EXPECT_EQ(extents.maxPoint(), AcGePoint3d(8, -6, 12));
    delete copy;
    delete line;
}

TEST_F(LineTest, GripsAndStretchPointsMoveTheirEnds) {
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
    AcGePoint3dArray grips;
    AcDbIntArray modes;
    AcDbIntArray ids;
    ASSERT_EQ(line.getGripPoints(grips, modes, ids), Acad::eOk);
    // Three grips: the two ends and the midpoint at index 1, so moving grip 1 shifts the whole
    // line by (0,1,0).
    ASSERT_EQ(grips.length(), 3);
    EXPECT_EQ(grips[1], AcGePoint3d(1, 0, 0));
    AcDbIntArray middle;
    middle.append(1);
    line.moveGripPointsAt(middle, AcGeVector3d(0, 1, 0));
    EXPECT_EQ(line.startPoint(), AcGePoint3d(0, 1, 0));
    EXPECT_EQ(line.endPoint(), AcGePoint3d(2, 1, 0));
    AcDbIntArray end;
    end.append(1);
    end.append(7);
    // Stretch index 1 picks the end rather than the midpoint, moving it from (2,1,0) to (3,1,0);
    // index 7 leaves the start where it was.
    line.moveStretchPointsAt(end, AcGeVector3d(1, 0, 0));
    EXPECT_EQ(line.startPoint(), AcGePoint3d(0, 1, 0));
    EXPECT_EQ(line.endPoint(), AcGePoint3d(3, 1, 0));
}

TEST_F(LineTest, ParametersRunAlongTheLengthAndRefuseOffCurveInput) {
    // The segment is a 3-4-5 triangle, so its length is 5, its unit direction is (0.6, 0.8, 0),
    // and the parameter is the distance from the start.
    AcDbLine line(AcGePoint3d(1, 1, 0), AcGePoint3d(4, 5, 0));
    double param = -1.0;
    ASSERT_EQ(line.getEndParam(param), Acad::eOk);
    EXPECT_DOUBLE_EQ(param, 5.0);
    AcGePoint3d point;
    // Parameter 2.5 gives (1 + 0.6·2.5, 1 + 0.8·2.5) = (2.5, 3).
    ASSERT_EQ(line.getPointAtParam(2.5, point), Acad::eOk);
    EXPECT_EQ(point, AcGePoint3d(2.5, 3, 0));
    // Parameters past the end length, and NaN, are refused rather than extrapolated.
    EXPECT_EQ(line.getPointAtParam(5.1, point), Acad::eInvalidInput);
    EXPECT_EQ(line.getPointAtParam(NAN, point), Acad::eInvalidInput);
    // (3.4, 4.2) = (1,1) + 4·(0.6, 0.8), so the parameter is 4.
    ASSERT_EQ(line.getParamAtPoint(AcGePoint3d(3.4, 4.2, 0), param), Acad::eOk);
    EXPECT_NEAR(param, 4.0, 1e-12);
    // A point off the segment is refused: here lifted one unit in z, and next (7,9), which lies on
    // the infinite line at parameter 10, past the end at 5.
    EXPECT_EQ(line.getParamAtPoint(AcGePoint3d(3.4, 4.2, 1), param), Acad::eInvalidInput);
    EXPECT_EQ(line.getParamAtPoint(AcGePoint3d(7, 9, 0), param), Acad::eInvalidInput);
}

TEST_F(LineTest, ProjectionOntoAPlaneKeepsPropertiesAndRefusesDegenerateCases) {
    AcDbLine* line = thickLine();
    const AcGePlane ground(AcGePoint3d(0, 0, -1), AcGeVector3d::kZAxis);
    AcDbCurve* projected = nullptr;
    // The orthogonal projection drops both ends to z = −1 and gives a new line outside the
    // database, with no thickness but with the same colour.
    ASSERT_EQ(line->getOrthoProjectedCurve(ground, projected), Acad::eOk);
    auto* flat = AcDbLine::cast(projected);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->startPoint(), AcGePoint3d(1, 2, -1));
    EXPECT_EQ(flat->endPoint(), AcGePoint3d(4, 6, -1));
    EXPECT_EQ(flat->thickness(), 0.0);
    EXPECT_EQ(flat->colorIndex(), 1);
    EXPECT_TRUE(flat->objectId().isNull());
    delete projected;

    // Along a slanted direction the points slide along it.
    ASSERT_EQ(line->getProjectedCurve(ground, AcGeVector3d(1, 0, 1), projected), Acad::eOk);
    EXPECT_EQ(AcDbLine::cast(projected)->startPoint(), AcGePoint3d(-3, 2, -1));
    delete projected;

    // A direction parallel to the plane cannot reach it, so the call is refused and the out
    // pointer stays null.
    EXPECT_EQ(line->getProjectedCurve(ground, AcGeVector3d(1, 0, 0), projected),
              Acad::eInvalidInput);
    EXPECT_EQ(projected, nullptr);
    // This plane's normal (3,4,0) is the line's own direction, so the orthogonal projection would
    // collapse the segment to a point and is refused.
    const AcGePlane endOn(AcGePoint3d::kOrigin, AcGeVector3d(3, 4, 0));
    EXPECT_EQ(line->getOrthoProjectedCurve(endOn, projected), Acad::eInvalidInput);
    delete line;
}

TEST_F(LineTest, FilesThroughBothFilersAndRefusesMalformedRecords) {
    AcDbLine* line = thickLine();
    // The normal is set unnormalised; every copy below reads it back as the unit vector (0,3,4)/5
    // = (0, 0.6, 0.8).
    line->setNormal(AcGeVector3d(0, 3, 4));
    AcDbDwgFiler dwg(AcDb::kCopyFiler, db);
    ASSERT_EQ(line->dwgOutFields(&dwg), Acad::eOk);
    // The binary filer must be moved back to its start before the same bytes are read in.
    dwg.seek(0);
    AcDbLine fromDwg;
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
    AcDbDxfFiler dxf(AcDb::kFileFiler, db);
    ASSERT_EQ(line->dxfOutFields(&dxf), Acad::eOk);
    AcDbLine fromDxf;
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    for (const AcDbLine* copy : {&fromDwg, &fromDxf}) {
        EXPECT_EQ(copy->startPoint(), line->startPoint());
        EXPECT_EQ(copy->endPoint(), line->endPoint());
        EXPECT_EQ(copy->thickness(), 2.0);
        EXPECT_EQ(copy->normal(), AcGeVector3d(0, 0.6, 0.8));
        EXPECT_EQ(copy->colorIndex(), 1);
    }
    EXPECT_STREQ(AcDbLine::desc()->dxfName(), _T("LINE"));

    // Each case damages one copy of the written DXF items; the original list stays intact for the
    // next case and for the huge-normal check below.
    struct Case {
        const char* name;
        void (*spoil)(resbuf* items);
    };
    const Case malformed[] = {
        {"zero normal",
         [](resbuf* items) {
             double* normal = findItem(items, AcDb::kDxfNormalX)->resval.rpoint;
             normal[0] = normal[1] = normal[2] = 0.0;
         }},
        {"subclass marker missing",
         [](resbuf* items) {
             // Turning the AcDbLine subclass marker into a comment item hides it from the reader.
             findItem(items, AcDb::kDxfSubclass, _T("AcDbLine"))->restype = AcDb::kDxfComment;
         }},
    };
    for (const Case& c : malformed) {
        SCOPED_TRACE(c.name);
        resbuf* items = acutCopyRbList(dxf.items());
        c.spoil(items);
        AcDbDxfFiler bad(AcDb::kFileFiler, db);
        ASSERT_EQ(bad.setItems(items), Acad::eOk);
        acutRelRb(items);
        AcDbLine read;
        EXPECT_EQ(read.dxfInFields(&bad), Acad::eBadDxfSequence);
        // A refused read leaves the normal at its default z axis rather than a half-read value.
        EXPECT_EQ(read.normal(), AcGeVector3d::kZAxis);
    }
    // A normal too long to measure directly still gives its direction (it once read as
    // the zero vector, which the line wrote out and could not read back).
    resbuf* items = acutCopyRbList(dxf.items());
    double* normal = findItem(items, AcDb::kDxfNormalX)->resval.rpoint;
    // Squaring 4e300 gives 1.6e601, far beyond the largest double (about 1.8e308), so a plain sum
    // of squares would overflow; the direction (0, 0.6, 0.8) must still come back.
    normal[0] = 0.0;
    normal[1] = 3e300;
    normal[2] = 4e300;
    AcDbDxfFiler huge(AcDb::kFileFiler, db);
    ASSERT_EQ(huge.setItems(items), Acad::eOk);
    acutRelRb(items);
    AcDbLine read;
    ASSERT_EQ(read.dxfInFields(&huge), Acad::eOk);
    EXPECT_NEAR(read.normal().y, 0.6, 1e-12);
    EXPECT_NEAR(read.normal().z, 0.8, 1e-12);

    // Binary records: the normal is the last item; a zero one and a cut record are refused.
    std::vector<unsigned char> zeroNormal = dwg.bytes();
    // The last 3·sizeof(double) bytes, 24 with 8-byte doubles, are the normal's three components.
    std::fill(zeroNormal.end() - 3 * sizeof(double), zeroNormal.end(), 0);
    // The cut record lacks only its final byte.
    std::vector<unsigned char> cut(dwg.bytes().begin(), dwg.bytes().end() - 1);
    for (const std::vector<unsigned char>* bytes : {&zeroNormal, &cut}) {
        AcDbDwgFiler bad(*bytes, AcDb::kCopyFiler, db);
        AcDbLine read;
        // Either damaged record gives some error, and the line keeps its default z normal.
        EXPECT_NE(read.dwgInFields(&bad), Acad::eOk);
        EXPECT_EQ(read.normal(), AcGeVector3d::kZAxis);
    }
    delete line;
}
