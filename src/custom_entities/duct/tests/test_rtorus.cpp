/* Tests of the rectangular elbow's record, registration, filing, listing, section corners,
 * centre-line points, drawing by draw mode, and its grips, snaps, stretching, sub-entities,
 * transformation, extents and explode. */
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "cust_startup.h"
#include "cust_test_util.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_duct.h"
#include "ov_line.h"
#include "ov_rtorus.h"
#include "ov_sq2rd.h"
#include "rx_host.h"
#include "cust_angles.h"

namespace {

struct RTorusTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_RTorus::rxInit();
    }
    ovgi::DisplayList drawList(Ov_RTorus& elbow, AcGiRegenType regenType) {
        ovgi::DisplayList list;
        ovgi::DrawSettings drawSettings = settings;
        drawSettings.regenType = regenType;
        ovgi::Recorder(list, drawSettings).draw(&elbow);
        return list;
    }
    /* What the elbow draws, one word a primitive: c centre-line arc, a run of polylines as
     * its count and "p", m mesh followed by the visibility of its second station's first
     * section edge and of its second. */
    std::string drawn(Ov_RTorus& elbow, AcGiRegenType regenType = kAcGiStandardDisplay) {
        std::string summary;
        int polylines = 0;
        for (const ovgi::Primitive& primitive : drawList(elbow, regenType).primitives) {
            if (primitive.kind == ovgi::PrimitiveKind::kPolyline) {
                ++polylines;
                continue;
            }
            if (polylines > 0)
                summary += std::to_string(polylines) + "p ";
            polylines = 0;
            if (primitive.kind == ovgi::PrimitiveKind::kCircularArc)
                summary += "c ";
            else if (primitive.kind == ovgi::PrimitiveKind::kMesh)
                summary += "m" + std::to_string(primitive.edgeVisibility.at(4)) +
                           std::to_string(primitive.edgeVisibility.at(5)) + " ";
        }
        if (polylines > 0)
            summary += std::to_string(polylines) + "p ";
        if (!summary.empty())
            summary.pop_back();
        return summary;
    }
};

/* A quarter bend about (1, 2, 3) in the XY plane from the X axis, radius 10, a 2 wide and
 * 1 high section, 4 segments. */
Ov_RTorus quarterBend(double endWidth = 2.0, double endHeight = 1.0, short drawStyle = 0) {
    return Ov_RTorus(AcGePoint3d(1, 2, 3), 10.0, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 0.0,
                     kPi / 2.0, 2.0, 1.0, endWidth, endHeight, 4, 4, drawStyle, 0);
}

TEST_F(RTorusTest, ConstructionOpensTheSectionByOneEdge) {
    const Ov_RTorus plain;
    EXPECT_EQ(plain.centerPoint(), AcGePoint3d(0, 0, 0));
    EXPECT_TRUE(plain.normal().isZeroLength());
    EXPECT_EQ(plain.radius() + plain.sweepAngle() + plain.tubeEndHeight(), 0.0);
    EXPECT_EQ(plain.mDensity(), 8);
    EXPECT_EQ(plain.nDensity(), 4);
    EXPECT_EQ(plain.drawStyle(), 0);

    const Ov_RTorus open = quarterBend(2.0, 1.0, 0x1);
    EXPECT_EQ(open.nDensity(), 3);
    EXPECT_EQ(open.pointsPerStation(), 4);
    Ov_RTorus closed = quarterBend();
    EXPECT_EQ(closed.nDensity(), 4);
    EXPECT_EQ(closed.setShowCenterlineOnHide(1), 0);
    EXPECT_EQ(closed.setShowCenterlineOnHide(2), 0x20); // neither 0 nor 1: unchanged
    EXPECT_TRUE(closed.showCenterlineOnHide());
    closed.setNDensity(7); // stored as given
    EXPECT_EQ(closed.nDensity(), 7);
    closed.set(AcGePoint3d(5, 5, 5), 3.0, AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1), 0.5, 1.0, 4,
               3, 2, 1);
    EXPECT_EQ(closed.tubeEndHeight(), 1.0);
    EXPECT_EQ(closed.mDensity(), 4);

    const double c[3] = {1, 2, 3}, n[3] = {0, 0, 2}, x[3] = {3, 0, 0};
    Ov_RTorus* made = ov_RTorus_new(c, 5, n, x, 0.1, 1.0, 1, 2, 3, 4, 6, 4, 0x9, -2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->normal(), AcGeVector3d(0, 0, 2)); // not normalised
    EXPECT_EQ(made->nDensity(), 3);
    EXPECT_EQ(made->tubeEndHeight(), 4.0);
    EXPECT_EQ(made->drawPersistant(), -2);
    delete made;
    EXPECT_EQ(ov_RTorus_new(c, 5, nullptr, x, 0, 1, 1, 1, 1, 1, 8, 4, 0, 0), nullptr);
}

TEST_F(RTorusTest, RegisteredBetweenTheDuctAndTheTransition) {
    EXPECT_STREQ(Ov_RTorus::desc()->dxfName(), _T("OV_RTORUS"));
    EXPECT_STREQ(Ov_RTorus::desc()->myParent()->name(), _T("AcDbEntity"));
    const auto& classes = ov_Cust_entityClasses();
    const auto position = [&classes](AcRxClass* (*desc)()) {
        return std::find_if(classes.begin(), classes.end(),
                            [desc](const CustEntityClass& c) { return c.desc == desc; });
    };
    const auto elbow = position(&Ov_RTorus::desc);
    ASSERT_NE(elbow, classes.end());
    EXPECT_EQ(elbow - 1, position(&Ov_Duct::desc));
    EXPECT_EQ(elbow + 1, position(&Ov_Sq2Rd::desc));
    EXPECT_TRUE(elbow->dimensionAssociative);
    const auto& removed = ov_Cust_classesToUnregister();
    const auto at = std::find(removed.begin(), removed.end(), &Ov_RTorus::desc);
    ASSERT_NE(at, removed.end());
    EXPECT_EQ(*(at - 1), &Ov_Duct::desc);
    EXPECT_EQ(*(at + 1), &Ov_Sq2Rd::desc);
}

TEST_F(RTorusTest, FilesEveryFieldInBothFilersAndRefusesCutOrCorruptRecords) {
    Ov_RTorus elbow(AcGePoint3d(1, 2, 3), 7.5, AcGeVector3d(0, 0, 2), AcGeVector3d(1, 1, 0), -0.25,
                    1.5, 1.5, 2.5, 3.5, 4.5, 12, 4, 0x16, -9);
    elbow.setVersion(3);
    /* Without a working drawing, so that the DXF reader gives the entity part no linetype
     * record of its own and the bytes compare whole. */
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    const std::vector<unsigned char> bytes = dwgBytes(elbow);
    for (int filer = 0; filer < 2; ++filer) {
        Ov_RTorus read;
        ASSERT_EQ(filer == 0 ? readDwg(read, bytes) : dxfCopy(elbow, read), Acad::eOk);
        EXPECT_EQ(dwgBytes(read), bytes);
        EXPECT_EQ(read.startAxis(), AcGeVector3d(1, 1, 0));
        EXPECT_EQ(read.startAngle(), -0.25);
        EXPECT_EQ(read.drawPersistant(), -9);
        EXPECT_EQ(read.version(), 3);
    }
    for (size_t length = 0; length < bytes.size(); ++length) {
        Ov_RTorus read;
        EXPECT_NE(readDwg(read, std::vector<unsigned char>(bytes.begin(), bytes.begin() + length)),
                  Acad::eOk);
    }
    Ov_RTorus corrupt = quarterBend();
    corrupt.setSweepAngle(std::numeric_limits<double>::infinity());
    Ov_RTorus read;
    EXPECT_EQ(readDwg(read, dwgBytes(corrupt)), Acad::eDwgCorrupt);
    EXPECT_EQ(dxfCopy(corrupt, read), Acad::eBadDxfSequence);

    /* DXF groups in reverse order are read whole; a group of another code ends the record
     * and is left for the next reader; without the subclass marker nothing is read. */
    AcDbDxfFiler written;
    ASSERT_EQ(elbow.dxfOutFields(&written), Acad::eOk);
    std::vector<resbuf> entityPart, fields;
    bool inFields = false;
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext) {
        (inFields ? fields : entityPart).push_back(*item);
        if (item->restype == AcDb::kDxfSubclass &&
            std::basic_string<TCHAR>(item->resval.rstring) == _T("Ov_RTorus"))
            inFields = true;
    }
    AcDbDxfFiler reversed;
    for (const resbuf& item : entityPart)
        reversed.writeItem(item);
    for (auto item = fields.rbegin(); item != fields.rend(); ++item)
        reversed.writeItem(*item);
    reversed.writeItem(AcDb::kDxfReal, 9.0);
    reversed.rewind();
    Ov_RTorus backwards;
    ASSERT_EQ(backwards.dxfInFields(&reversed), Acad::eOk);
    EXPECT_EQ(dwgBytes(backwards), bytes);
    resbuf next;
    ASSERT_EQ(reversed.readItem(&next), Acad::eOk);
    EXPECT_EQ(next.restype, AcDb::kDxfReal);

    AcDbDxfFiler unmarked;
    for (const resbuf& item : entityPart) {
        if (item.restype != AcDb::kDxfSubclass ||
            std::basic_string<TCHAR>(item.resval.rstring) != _T("Ov_RTorus"))
            unmarked.writeItem(item);
    }
    for (const resbuf& item : fields)
        unmarked.writeItem(item);
    unmarked.rewind();
    Ov_RTorus refused;
    EXPECT_EQ(refused.dxfInFields(&unmarked), Acad::eBadDxfSequence);
    EXPECT_EQ(refused.radius(), 0.0);
    acdbHostApplicationServices()->setWorkingDatabase(db);

    expectOutsideReaderFinds(
        {new Ov_RTorus(elbow)},
        {_T("OV_RTORUS:Ov_RTorus:280,10,140,11,12,141,142,143,144,145,146,170,171,172,173")});
}

TEST_F(RTorusTest, ListsItsThirteenLabelledLines) {
    Ov_RTorus elbow = quarterBend(2.0, 1.0, 0x8);
    elbow.setDrawPersistant(5);
    capturedListing().clear();
    ovrx_setPrinter(captureListingText);
    elbow.list();
    ovrx_setPrinter(nullptr);
    size_t at = 0;
    for (const char* label :
         {"Version No       :", "Center Point     :", "Radius           :", "Normal Vector    :",
          "Start Axis Vector:", "Start Angle      :", "Sweep Angle      :", "StartWidth       :",
          "StartHeight      :", "EndWidth         :", "EndHeight        :", "Draw Style       :",
          "Draw Persistant  :"}) {
        at = capturedListing().find(std::string(18, ' ') + label, at);
        ASSERT_NE(at, std::string::npos) << label << " in\n" << capturedListing();
    }
    EXPECT_NE(capturedListing().find("Draw Style       : 8 \n"), std::string::npos)
        << capturedListing();
    EXPECT_NE(capturedListing().find("Draw Persistant  : 5 \n"), std::string::npos)
        << capturedListing();
    EXPECT_NE(capturedListing().find("Sweep Angle      : 1.57"), std::string::npos)
        << capturedListing();
}

/* Every station's corners lie in the radial plane of the station's angle, at the section's
 * width across and height along the normal; the sizes change linearly along the bend, and
 * the alignment bits keep the chosen face where the start section has it. */
TEST_F(RTorusTest, SectionCornersSweepTheBend) {
    struct Case {
        short style;
        double inner, outer, bottom, top; // expected at the end section, about the centre line
    } cases[] = {
        {0x0, -1.5, 1.5, -1.0, 1.0}, {0x2, -1.0, 2.0, -1.0, 1.0},  {0x4, -2.0, 1.0, -1.0, 1.0},
        {0x8, -1.5, 1.5, -0.5, 1.5}, {0x10, -1.5, 1.5, -1.5, 0.5}, {0x1, -1.5, 1.5, -1.0, 1.0},
    };
    for (const Case& c : cases) {
        /* From 2 by 1 at the start to 3 by 2 at the end. */
        const Ov_RTorus elbow = quarterBend(3.0, 2.0, c.style);
        AcGePoint3dArray points;
        ASSERT_EQ(elbow.getVertexList(points, 0), 4);
        const int perStation = c.style == 0x1 ? 4 : 5;
        ASSERT_EQ(points.length(), 5 * perStation) << c.style;
        for (int s = 0; s <= 4; ++s) {
            const double angle = kPi / 2.0 * s / 4.0, t = s / 4.0;
            const AcGeVector3d r(std::cos(angle), std::sin(angle), 0.0);
            const auto radial = [&](int corner) {
                return (points[s * perStation + corner] - AcGePoint3d(1, 2, 3)).dotProduct(r) -
                       10.0;
            };
            const auto level = [&](int corner) { return points[s * perStation + corner].z - 3.0; };
            for (int corner = 0; corner < perStation; ++corner) {
                const AcGeVector3d offset = points[s * perStation + corner] - AcGePoint3d(1, 2, 3);
                EXPECT_NEAR(offset.crossProduct(r).z, 0.0, 1e-9) << "off the station's plane";
            }
            /* Outer top, outer bottom, inner bottom, inner top. */
            const double inner = -1.0 + (c.inner + 1.0) * t, outer = 1.0 + (c.outer - 1.0) * t;
            const double bottom = -0.5 + (c.bottom + 0.5) * t, top = 0.5 + (c.top - 0.5) * t;
            EXPECT_NEAR(radial(0), outer, 1e-9) << c.style << " station " << s;
            EXPECT_NEAR(radial(1), outer, 1e-9);
            EXPECT_NEAR(radial(2), inner, 1e-9) << c.style << " station " << s;
            EXPECT_NEAR(radial(3), inner, 1e-9);
            EXPECT_NEAR(level(0), top, 1e-9) << c.style << " station " << s;
            EXPECT_NEAR(level(1), bottom, 1e-9) << c.style << " station " << s;
            EXPECT_NEAR(level(2), bottom, 1e-9);
            EXPECT_NEAR(level(3), top, 1e-9);
            if (perStation == 5) {
                EXPECT_EQ(points[s * 5 + 4], points[s * 5]);
            }
        }
    }

    /* A negative sweep lists its stations from the end angle with the end sizes; a negative
     * start angle is the same bend a turn further on. */
    Ov_RTorus backwards = quarterBend(3.0, 2.0);
    backwards.setStartAngle(kPi / 2.0);
    backwards.setSweepAngle(-kPi / 2.0);
    AcGePoint3dArray points;
    ASSERT_EQ(backwards.getVertexList(points, 2), 2);
    EXPECT_POINT_NEAR(points[0], 1 + 11.5, 2, 3 + 1.0);  // angle 0: the end section, 3 by 2
    EXPECT_POINT_NEAR(points[10], 1, 2 + 11.0, 3 + 0.5); // angle 90: the start section
    Ov_RTorus negative = quarterBend(), positive = quarterBend();
    negative.setStartAngle(-kPi / 4.0);
    positive.setStartAngle(7.0 * kPi / 4.0);
    AcGePoint3dArray a, b;
    negative.getVertexList(a, 3);
    positive.getVertexList(b, 3);
    ASSERT_EQ(a.length(), b.length());
    for (int i = 0; i < a.length(); ++i)
        EXPECT_TRUE(a[i].isEqualTo(b[i], AcGeTol())) << i;

    /* No bend segments (a nonsense density from a file): no stations, nothing to address. */
    Ov_RTorus none = quarterBend();
    none.setMDensity(-3);
    points.setLogicalLength(0);
    EXPECT_EQ(none.getVertexList(points, 0), 0);
    EXPECT_TRUE(points.isEmpty());
    AcDbExtents extents;
    EXPECT_EQ(none.getGeomExtents(extents), Acad::eInvalidExtents);
    ASSERT_EQ(quarterBend().getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT_NEAR(extents.minPoint(), 1 + 0.0, 2 + 0.0, 3 - 0.5);
    EXPECT_POINT_NEAR(extents.maxPoint(), 1 + 11.0, 2 + 11.0, 3 + 0.5);
}

TEST_F(RTorusTest, CentreLinePointsAndGrips) {
    /* Centre (0,0,0), start axis along -y (below the x axis), a quarter turn from 0. */
    Ov_RTorus elbow(AcGePoint3d(0, 0, 0), 4.0, AcGeVector3d(0, 0, 1), AcGeVector3d(0, -1, 0), 0.0,
                    kPi / 2.0, 2.0, 1.0, 1.0, 1.0, 8, 4, 0, 0);
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(elbow.getGripPoints(grips, modes, ids), Acad::eOk);
    ASSERT_EQ(grips.length(), 7);
    EXPECT_POINT_NEAR(grips[0], 0, 0, 0);
    EXPECT_POINT_NEAR(grips[1], 0, -4, 0);                                   // start
    EXPECT_POINT_NEAR(grips[2], 4, 0, 0);                                    // end
    EXPECT_POINT_NEAR(grips[3], 4, -4, 0);                                   // outer
    EXPECT_POINT_NEAR(grips[4], 4 * std::sqrt(0.5), -4 * std::sqrt(0.5), 0); // mid
    EXPECT_POINT_NEAR(grips[5], 0, -5, 0);                                   // start + w/2
    EXPECT_POINT_NEAR(grips[6], 4.5, 0, 0);                                  // end + w/2
    Ov_RTorus half = elbow;
    half.setSweepAngle(kPi);
    EXPECT_EQ(half.getOuterPoint(), AcGePoint3d(0, 0, 0)); // parallel end tangents

    struct Snap {
        AcDb::OsnapMode mode;
        int count;
    } snaps[] = {{AcDb::kOsModeEnd, 2},  {AcDb::kOsModeMid, 1},  {AcDb::kOsModeCen, 3},
                 {AcDb::kOsModeNode, 0}, {AcDb::kOsModeQuad, 0}, {AcDb::kOsModeNear, 0}};
    for (const Snap& snap : snaps) {
        for (Adesk::GsMarker marker : {0, 1}) {
            AcGePoint3dArray points;
            ASSERT_EQ(elbow.getOsnapPoints(snap.mode, marker, AcGePoint3d(), AcGePoint3d(),
                                           AcGeMatrix3d(), points, ids),
                      Acad::eOk);
            ASSERT_EQ(points.length(), marker == 0 ? 0 : snap.count) << snap.mode;
            if (marker != 0 && snap.mode == AcDb::kOsModeCen) {
                EXPECT_EQ(points[2], AcGePoint3d(0, 0, 0));
            }
        }
    }

    /* A grip drag changes nothing; a stretch moves the whole, whatever the indices. */
    AcDbIntArray two;
    two.append(1);
    two.append(2);
    Ov_RTorus moved = elbow;
    EXPECT_EQ(moved.moveGripPointsAt(two, AcGeVector3d(1, 0, 0)), Acad::eOk);
    EXPECT_EQ(dwgBytes(moved), dwgBytes(elbow));
    for (const AcDbIntArray& indices : {AcDbIntArray(), two}) {
        Ov_RTorus stretched = elbow;
        EXPECT_EQ(stretched.moveStretchPointsAt(indices, AcGeVector3d(0, 0, 2)), Acad::eOk);
        EXPECT_EQ(stretched.centerPoint(), AcGePoint3d(0, 0, 2));
        EXPECT_EQ(stretched.tubeStartWidth(), 2.0);
    }

    struct Path {
        AcDb::SubentType type;
        int index;
        std::vector<int> markers;
    } paths[] = {{AcDb::kEdgeSubentType, 0, {1}},
                 {AcDb::kEdgeSubentType, 4, {5}},
                 {AcDb::kVertexSubentType, 0, {1}},
                 {AcDb::kVertexSubentType, 3, {3}},
                 {AcDb::kFaceSubentType, 2, {}}};
    for (const Path& path : paths) {
        AcDbIntArray markers;
        EXPECT_EQ(
            elbow.getGsMarkersAtSubentPath(
                AcDbFullSubentPath(AcDbObjectId(), AcDbSubentId(path.type, path.index)), markers),
            Acad::eOk);
        EXPECT_EQ(std::vector<int>(markers.asArrayPtr(), markers.asArrayPtr() + markers.length()),
                  path.markers);
    }
}

/* The arc handed out as sub-entity and by explode runs along the centre line from the start
 * point to the end point, whatever the start axis and the normal. */
TEST_F(RTorusTest, CentreLineArcFollowsTheBend) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE);
    const AcGeVector3d tilted = AcGeVector3d(1, 2, 2).normal();
    const Ov_RTorus elbows[] = {
        Ov_RTorus(AcGePoint3d(1, 1, 0), 4.0, AcGeVector3d(0, 0, 1), AcGeVector3d(0, -1, 0), 0.3,
                  kPi / 2.0, 1, 1, 1, 1, 8, 4, 0, 0),
        Ov_RTorus(AcGePoint3d(0, 2, 5), 3.0, tilted, tilted.perpVector().rotateBy(1.0, tilted),
                  -0.5, 2.0, 1, 1, 1, 1, 8, 4, 0, 0),
        Ov_RTorus(AcGePoint3d(0, 0, 0), 2.0, AcGeVector3d(0, 0, -1), AcGeVector3d(1, 0, 0), 0.0,
                  -kPi / 3.0, 1, 1, 1, 1, 8, 4, 0, 0),
    };
    for (const Ov_RTorus& elbow : elbows) {
        AcDbVoidPtrArray parts;
        ASSERT_EQ(elbow.explode(parts), Acad::eOk);
        ASSERT_EQ(parts.length(), 1);
        std::unique_ptr<AcDbEntity> subent(elbow.subentPtr(AcDbFullSubentPath()));
        for (auto* entity : {static_cast<AcDbEntity*>(parts[0]), subent.get()}) {
            auto* arc = AcDbArc::cast(entity);
            ASSERT_NE(arc, nullptr);
            AcGePoint3d start, end;
            ASSERT_EQ(arc->getStartPoint(start), Acad::eOk);
            ASSERT_EQ(arc->getEndPoint(end), Acad::eOk);
            const AcGePoint3d ends[2] = {elbow.getStartPoint(), elbow.getEndPoint()};
            const bool backwards = elbow.sweepAngle() < 0.0;
            EXPECT_TRUE(start.isEqualTo(ends[backwards ? 1 : 0])) << start.x << " " << start.y;
            EXPECT_TRUE(end.isEqualTo(ends[backwards ? 0 : 1])) << end.x << " " << end.y;
            AcGePoint3d middle;
            double from = 0.0, to = 0.0;
            arc->getStartParam(from);
            arc->getEndParam(to);
            ASSERT_EQ(arc->getPointAtParam((from + to) / 2.0, middle), Acad::eOk);
            EXPECT_TRUE(middle.isEqualTo(elbow.getMidPoint()));
        }
        delete static_cast<AcDbEntity*>(parts[0]);
    }
}

TEST_F(RTorusTest, TransformScalesByTheNormalAndMirrorsTheSense) {
    Ov_RTorus scaled = quarterBend();
    ASSERT_EQ(scaled.transformBy(AcGeMatrix3d::scaling(2.0, AcGePoint3d(0, 0, 0))), Acad::eOk);
    EXPECT_DOUBLE_EQ(scaled.radius(), 20.0);
    EXPECT_DOUBLE_EQ(scaled.tubeStartWidth(), 4.0);
    EXPECT_DOUBLE_EQ(scaled.tubeEndHeight(), 2.0);
    EXPECT_EQ(scaled.sweepAngle(), kPi / 2.0);
    EXPECT_POINT_NEAR(scaled.centerPoint(), 2, 4, 6);
    EXPECT_POINT_NEAR(scaled.normal(), 0, 0, 1);

    /* Mirrors in a plane along the normal and in the bend plane: the corners of the result
     * are the mirror images of the corners, the bottom alignment becomes the top one. */
    const AcGePlane mirrors[] = {AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)),
                                 AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1)),
                                 AcGePlane(AcGePoint3d(2, 1, 0), AcGeVector3d(1, 1, 1))};
    for (const AcGePlane& plane : mirrors) {
        Ov_RTorus original = quarterBend(3.0, 2.0, 0x8 | 0x2);
        Ov_RTorus mirrored = original;
        ASSERT_EQ(mirrored.transformBy(AcGeMatrix3d::mirroring(plane)), Acad::eOk);
        EXPECT_EQ(mirrored.drawStyle(), 0x10 | 0x2);
        AcGePoint3dArray before, after;
        original.getVertexList(before, 0);
        mirrored.getVertexList(after, 0);
        ASSERT_EQ(before.length(), after.length());
        for (int s = 0; s < 5; ++s) {
            /* Top and bottom change places: corner 0 of the image is corner 1 mirrored. */
            const int swapped[4] = {1, 0, 3, 2};
            for (int c = 0; c < 4; ++c) {
                AcGePoint3d image = before[s * 5 + swapped[c]];
                image.mirror(plane);
                EXPECT_TRUE(after[s * 5 + c].isEqualTo(image, AcGeTol()))
                    << "station " << s << " corner " << c;
            }
        }
    }

    Ov_RTorus turned = quarterBend(2.0, 1.0, 0x8);
    ASSERT_EQ(turned.transformBy(AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 0, 0))), Acad::eOk);
    EXPECT_EQ(turned.drawStyle(), 0x8);
    EXPECT_NEAR(turned.radius(), 10.0, 1e-12);

    /* A default elbow has no normal to measure the scale by: sizes kept, nothing undefined. */
    Ov_RTorus plain;
    plain.setRadius(3.0);
    ASSERT_EQ(plain.transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    EXPECT_EQ(plain.radius(), 3.0);
    EXPECT_TRUE(plain.normal().isZeroLength());
}

TEST_F(RTorusTest, ExplodeByTheModuleDrawMode) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    AcDbVoidPtrArray parts;
    ASSERT_EQ(quarterBend().explode(parts), Acad::eOk);
    EXPECT_TRUE(parts.isEmpty());

    /* The mesh goes into model space and is not handed back. */
    ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const int before = space->entityIds().length();
    space->close();
    ASSERT_EQ(quarterBend().explode(parts), Acad::eOk);
    EXPECT_TRUE(parts.isEmpty());
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(space->entityIds().length(), before + 1);
    space->close();
}

TEST_F(RTorusTest, DrawsByDrawModeRegenerationAndRenderMode) {
    struct Case {
        int word;
        AcGiRegenType regenType;
        int renderMode; // -1: no full host (render mode follows the regeneration type)
        const char* closed;
    } cases[] = {
        {0x10, kAcGiStandardDisplay, -1, "m11"},
        {0x11, kAcGiHideOrShadeCommand, -1, "m11"},
        {0x1, kAcGiHideOrShadeCommand, -1, "c"},
        {0x2, kAcGiStandardDisplay, -1, "6p"},
        {0x3, kAcGiStandardDisplay, AcGsView::kWireframe, "c"},
        {0x2, kAcGiStandardDisplay, AcGsView::kHiddenLine, "6p"},
        {0x3, kAcGiStandardDisplay, AcGsView::kFlatShaded, "m00 c"},
        {0x3, kAcGiStandardDisplay, AcGsView::kGouraudShadedWithWireframe, "m10 c"},
        {0x2, kAcGiStandardDisplay, AcGsView::kNone, "m10"},
        {0x2, kAcGiStandardDisplay, AcGsView::kWireframe, ""},
        /* A hide shows the shell only where the view shows flat shading (a hide of a
         * window without a full host's view counts as a standard display, so draws
         * nothing). */
        {0x3, kAcGiHideOrShadeCommand, -1, ""},
        {0x3, kAcGiHideOrShadeCommand, AcGsView::kFlatShaded, "m20 c"},
        {0x3, kAcGiHideOrShadeCommand, AcGsView::kHiddenLine, ""},
        {0x3, kAcGiRenderCommand, -1, "m20"},
        {0x2, kAcGiSaveWorldDrawForProxy, -1, ""},
    };
    for (const Case& c : cases) {
        ovgs_exportGetGsView(c.renderMode >= 0);
        ov_Cust_forgetGsViewFunction();
        if (c.renderMode >= 0)
            showInWindow(static_cast<AcGsView::RenderMode>(c.renderMode));
        ov_CustomDrawMode_set(c.word);
        Ov_RTorus elbow = quarterBend();
        EXPECT_EQ(drawn(elbow, c.regenType), c.closed) << c.word << " " << c.regenType;
    }
}

TEST_F(RTorusTest, WireframeCentreLineAndMeshOverTheVertexList) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME);
    Ov_RTorus elbow = quarterBend();
    ovgi::DisplayList list = drawList(elbow, kAcGiStandardDisplay);
    ASSERT_EQ(list.primitives.size(), 7u);
    /* Stations by the view: an even number of segments. */
    const size_t stations = list.primitives[2].points.size();
    EXPECT_EQ(stations % 2, 1u);
    EXPECT_GE(stations, 3u);
    EXPECT_EQ(list.primitives[0].points.size(), 5u); // the start outline, closed
    EXPECT_EQ(list.primitives[0].points.front(), list.primitives[0].points.back());
    EXPECT_EQ(list.primitives[1].points.size(), 5u);
    for (int k = 2; k < 6; ++k)
        EXPECT_EQ(list.primitives[k].points.size(), stations);
    const ovgi::Primitive& arc = list.primitives[6];
    ASSERT_EQ(arc.kind, ovgi::PrimitiveKind::kCircularArc);
    EXPECT_POINT_NEAR(arc.center, 1, 2, 3);
    EXPECT_EQ(arc.radius, 10.0);
    EXPECT_POINT_NEAR(arc.startVector, 1, 0, 0);
    EXPECT_NEAR(arc.sweepAngle, kPi / 2.0, 1e-12);
    EXPECT_EQ(arc.traits.selectionMarker, 1);
    EXPECT_EQ(arc.traits.color.colorIndex(), ov_Cust_getCenterLineColor());

    /* A full turn of constant section draws no end outlines; an open one's are not closed. */
    Ov_RTorus ring = quarterBend();
    ring.setSweepAngle(2.0 * kPi);
    EXPECT_EQ(drawList(ring, kAcGiStandardDisplay).primitives.size(), 5u);
    Ov_RTorus open = quarterBend(2.0, 1.0, 0x1);
    list = drawList(open, kAcGiStandardDisplay);
    ASSERT_EQ(list.primitives.size(), 7u);
    EXPECT_EQ(list.primitives[0].points.size(), 4u);
    EXPECT_EQ(list.primitives[1].points.size(), 4u);

    /* The mesh: rows the stations, columns the corners, edge i marked i; the section edges
     * between the end sections take the visibility. The shell shows only the outer face's
     * section edge of each station, also for an open section whose filed density says 9. */
    ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
    for (short style : {0, 1}) {
        Ov_RTorus bend = quarterBend(2.0, 1.0, style);
        bend.setNDensity(9);
        list = drawList(bend, kAcGiStandardDisplay);
        ASSERT_EQ(list.primitives.size(), 1u);
        const ovgi::Primitive& mesh = list.primitives[0];
        const size_t columns = style == 1 ? 4 : 5, edges = columns - 1;
        EXPECT_EQ(mesh.rows, 5u);
        EXPECT_EQ(mesh.columns, columns);
        ASSERT_EQ(mesh.edgeVisibility.size(), 5 * edges + 4 * columns);
        ASSERT_EQ(mesh.edgeMarkers.size(), mesh.edgeVisibility.size());
        EXPECT_EQ(mesh.edgeMarkers.back(),
                  static_cast<Adesk::GsMarker>(mesh.edgeMarkers.size() - 1));
        EXPECT_EQ(mesh.traits.selectionMarker, 1);
    }
    ovgs_exportGetGsView(true);
    showInWindow(AcGsView::kFlatShaded);
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    for (short style : {0, 1}) {
        Ov_RTorus bend = quarterBend(2.0, 1.0, style);
        list = drawList(bend, kAcGiStandardDisplay);
        ASSERT_EQ(list.primitives.size(), 1u);
        const std::vector<Adesk::UInt8>& shown = list.primitives[0].edgeVisibility;
        const size_t edges = style == 1 ? 3 : 4, rows = list.primitives[0].rows;
        EXPECT_GE(rows, 3u);
        for (size_t row = 0; row < rows; ++row) {
            for (size_t c = 0; c < edges; ++c) {
                const bool end = row == 0 || row + 1 == rows;
                EXPECT_EQ(shown[row * edges + c], end ? 1 : 0) << style << " " << row << " " << c;
            }
        }
        for (size_t i = rows * edges; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], 1) << i;
    }
}

} // namespace
