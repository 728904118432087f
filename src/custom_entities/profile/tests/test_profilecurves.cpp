/* Tests of the profile curves: their records in both filers (round trips, records built by
 * hand, refused counts and codes), the host entities made from them, the points sampled
 * along them checked against the analytic curves, the centroid, the spline centre line and
 * the listing line. */
#include <cmath>
#include <memory>
#include <string>

#include "db_arc.h"
#include "db_circle.h"
#include "db_ellipse.h"
#include "db_line.h"
#include "db_polyline3d.h"
#include "entity_test_util.h"
#include "ov_profilecurves.h"
#include "rx_host.h"
#include "cust_angles.h"

namespace {

/* One curve of each kind, in code order. */
std::vector<std::unique_ptr<AcGeCurve3d>> sampleCurves() {
    std::vector<std::unique_ptr<AcGeCurve3d>> curves;
    const AcGePoint3d corners[3] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 3),
                                    AcGePoint3d(-4, 5, 6)};
    curves.emplace_back(new AcGePolyline3d(3, corners));
    curves.emplace_back(new AcGeCircArc3d(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 0, 1),
                                          AcGeVector3d(1, 0, 0), 2.0, 0.25, 2.5));
    curves.emplace_back(new AcGeEllipArc3d(AcGePoint3d(0, 0, 1), AcGeVector3d(1, 0, 0),
                                           AcGeVector3d(0, 1, 0), 3.0, 1.5, 0.0, kPi));
    curves.emplace_back(new AcGeLineSeg3d(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)));
    return curves;
}

/* The DWG body of a curve. */
std::vector<unsigned char> dwgBody(const AcGeCurve3d& curve) {
    AcDbDwgFiler filer;
    EXPECT_EQ(dwgOutCurve(&filer, &curve), Acad::eOk);
    return filer.bytes();
}

TEST(ProfileCurves, TypeCodes) {
    const auto curves = sampleCurves();
    const char codes[] = {'1', '3', '4', '5'};
    for (size_t i = 0; i < curves.size(); ++i)
        EXPECT_EQ(getCurveTypeCode(curves[i].get()), codes[i]);
    const AcGeLine3d line;
    EXPECT_EQ(getCurveTypeCode(&line), 0);
    EXPECT_EQ(getCurveTypeCode(nullptr), 0);
}

TEST(ProfileCurves, EachKindFilesInBothFilersAndReadsBackEqual) {
    for (const auto& curve : sampleCurves()) {
        const char code = getCurveTypeCode(curve.get());
        const std::vector<unsigned char> bytes = dwgBody(*curve);
        AcDbDwgFiler reader(bytes, AcDb::kFileFiler, nullptr);
        std::unique_ptr<AcGeCurve3d> fromDwg(dwgInCurve(&reader, code));
        ASSERT_NE(fromDwg, nullptr) << code;
        EXPECT_TRUE(reader.atEnd());
        EXPECT_EQ(dwgBody(*fromDwg), bytes) << code;

        AcDbDxfFiler dxf;
        ASSERT_EQ(dxfOutCurve(&dxf, curve.get()), Acad::eOk);
        dxf.rewind();
        std::unique_ptr<AcGeCurve3d> fromDxf(dxfInCurve(&dxf, code));
        ASSERT_NE(fromDxf, nullptr) << code;
        EXPECT_TRUE(dxf.atEOF());
        EXPECT_EQ(dwgBody(*fromDxf), bytes) << code;
    }
}

TEST(ProfileCurves, DxfGroupsAsWrittenAndReadByPosition) {
    const auto curves = sampleCurves();
    AcDbDxfFiler dxf;
    ASSERT_EQ(dxfOutCurve(&dxf, curves[2].get()), Acad::eOk);
    std::vector<int> codes;
    for (const resbuf* item = dxf.items(); item != nullptr; item = item->rbnext)
        codes.push_back(item->restype);
    EXPECT_EQ(codes, (std::vector<int>{10, 10, 10, 40, 40, 40, 40}));

    // Other group codes of the same kinds read the same; a value of another kind keeps the
    // value it replaces (the centre stays at the origin).
    const double center[3] = {9, 9, 9}, normal[3] = {0, 0, 1}, reference[3] = {1, 0, 0};
    resbuf* items =
        acutBuildList(12, center, 11, normal, 210, reference, 140, 2.0, 141, 0.0, 142, 1.0, 0);
    AcDbDxfFiler reader;
    ASSERT_EQ(reader.setItems(items), Acad::eOk);
    std::unique_ptr<AcGeCurve3d> arc(dxfInCurve(&reader, '3'));
    ASSERT_NE(arc, nullptr);
    const auto* read = static_cast<const AcGeCircArc3d*>(arc.get());
    EXPECT_POINT_NEAR(read->center(), 9, 9, 9);
    EXPECT_EQ(read->radius(), 2.0);
    EXPECT_EQ(read->endAng(), 1.0);
    acutRelRb(items);

    const double point[3] = {1, 2, 3};
    items = acutBuildList(70, 2, 40, 1.0, 10, point, 0);
    ASSERT_EQ(reader.setItems(items), Acad::eOk);
    std::unique_ptr<AcGeCurve3d> polyline(dxfInCurve(&reader, '1'));
    ASSERT_NE(polyline, nullptr);
    const auto* points = static_cast<const AcGePolyline3d*>(polyline.get());
    ASSERT_EQ(points->numControlPoints(), 2);
    EXPECT_POINT_NEAR(points->controlPointAt(0), 0, 0, 0);
    EXPECT_POINT_NEAR(points->controlPointAt(1), 1, 2, 3);
    acutRelRb(items);
}

TEST(ProfileCurves, BadRecordsAreRefused) {
    // Codes of no kind read nothing.
    AcDbDwgFiler empty;
    empty.writeInt16(1);
    AcDbDwgFiler unknown(empty.bytes(), AcDb::kFileFiler, nullptr);
    EXPECT_EQ(dwgInCurve(&unknown, '2'), nullptr);
    EXPECT_EQ(dwgInCurve(&unknown, 0), nullptr);
    EXPECT_EQ(unknown.tell(), 0u);
    EXPECT_EQ(unknown.filerStatus(), Acad::eOk);

    // A negative count, a count beyond the data, and every cut body.
    for (Adesk::Int16 count : {Adesk::Int16(-1), Adesk::Int16(30000)}) {
        AcDbDwgFiler writer;
        writer.writeInt16(count);
        writer.writePoint3d(AcGePoint3d(1, 1, 1));
        AcDbDwgFiler reader(writer.bytes(), AcDb::kFileFiler, nullptr);
        EXPECT_EQ(dwgInCurve(&reader, '1'), nullptr);
        EXPECT_EQ(reader.filerStatus(), Acad::eInvalidCount);
    }
    for (const auto& curve : sampleCurves()) {
        const std::vector<unsigned char> bytes = dwgBody(*curve);
        for (size_t length = 0; length < bytes.size(); ++length) {
            AcDbDwgFiler reader(std::vector<unsigned char>(bytes.begin(), bytes.begin() + length),
                                AcDb::kFileFiler, nullptr);
            EXPECT_EQ(dwgInCurve(&reader, getCurveTypeCode(curve.get())), nullptr);
            EXPECT_NE(reader.filerStatus(), Acad::eOk);
        }
    }

    // A DXF count that is negative or missing.
    resbuf* items = acutBuildList(70, -3, 0);
    AcDbDxfFiler dxf;
    ASSERT_EQ(dxf.setItems(items), Acad::eOk);
    EXPECT_EQ(dxfInCurve(&dxf, '1'), nullptr);
    EXPECT_EQ(dxf.filerStatus(), Acad::eBadDxfSequence);
    acutRelRb(items);
    AcDbDxfFiler none;
    EXPECT_EQ(dxfInCurve(&none, '1'), nullptr);
    EXPECT_EQ(none.filerStatus(), Acad::eBadDxfSequence);

    // A polyline too long for its count is not filed.
    AcGePoint3dArray many;
    for (int i = 0; i <= kOvMaxPolylineRecordPoints; ++i)
        many.append(AcGePoint3d(i, 0, 0));
    const AcGePolyline3d tooLong(many);
    AcDbDwgFiler dwgOut;
    EXPECT_EQ(dwgOutCurve(&dwgOut, &tooLong), Acad::eInvalidCount);
    EXPECT_TRUE(dwgOut.bytes().empty());
    AcDbDxfFiler dxfOut;
    EXPECT_EQ(dxfOutCurve(&dxfOut, &tooLong), Acad::eInvalidCount);
    EXPECT_EQ(dxfOut.items(), nullptr);
    // An empty polyline files the count 0 and reads back empty.
    const AcGePolyline3d nothing;
    AcDbDwgFiler emptyReader(dwgBody(nothing), AcDb::kFileFiler, nullptr);
    std::unique_ptr<AcGeCurve3d> read(dwgInCurve(&emptyReader, '1'));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<AcGePolyline3d*>(read.get())->numControlPoints(), 0);
}

TEST(ProfileCurves, HostEntities) {
    auto curves = sampleCurves();
    curves.emplace_back(new AcGeCircArc3d(AcGePoint3d(5, 0, 0), AcGeVector3d(0, 1, 0), 1.5));
    curves.emplace_back(new AcGeEllipArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0),
                                           AcGeVector3d(-1, 0, 0), 2.0, 1.0, 1.0, 1.00005));
    AcArray<AcGeCurve3d*> list;
    for (const auto& curve : curves)
        list.append(curve.get());
    const AcGeLine3d other;
    list.append(const_cast<AcGeLine3d*>(&other));
    AcDbVoidPtrArray entities;
    curveToEntities(entities, list);
    ASSERT_EQ(entities.length(), 6);

    auto* polyline = AcDb3dPolyline::cast(static_cast<AcDbEntity*>(entities[0]));
    ASSERT_NE(polyline, nullptr);
    AcGePoint3d point;
    ASSERT_EQ(polyline->getEndPoint(point), Acad::eOk);
    EXPECT_POINT_NEAR(point, -4, 5, 6);

    // The open arc keeps its plane, centre and ends.
    auto* arc = AcDbArc::cast(static_cast<AcDbEntity*>(entities[1]));
    ASSERT_NE(arc, nullptr);
    const auto* geArc = static_cast<const AcGeCircArc3d*>(curves[1].get());
    ASSERT_EQ(arc->getStartPoint(point), Acad::eOk);
    EXPECT_TRUE(point.isEqualTo(geArc->startPoint(), AcGeTol()));
    ASSERT_EQ(arc->getEndPoint(point), Acad::eOk);
    EXPECT_LT(point.distanceTo(geArc->endPoint()), 1e-9);
    EXPECT_POINT_NEAR(arc->center(), 1, 1, 0);

    auto* ellipse = AcDbEllipse::cast(static_cast<AcDbEntity*>(entities[2]));
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->radiusRatio(), 0.5, 1e-12);
    ASSERT_EQ(ellipse->getEndPoint(point), Acad::eOk);
    EXPECT_POINT_NEAR(point, -3, 0, 1);

    auto* line = AcDbLine::cast(static_cast<AcDbEntity*>(entities[3]));
    ASSERT_NE(line, nullptr);
    EXPECT_POINT_NEAR(line->endPoint(), 4, 5, 6);

    // A closed arc becomes a circle, nearly equal ellipse angles a full ellipse.
    auto* circle = AcDbCircle::cast(static_cast<AcDbEntity*>(entities[4]));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->radius(), 1.5);
    EXPECT_POINT_NEAR(circle->normal(), 0, 1, 0);
    auto* full = AcDbEllipse::cast(static_cast<AcDbEntity*>(entities[5]));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->startAngle(), 0.0);
    EXPECT_NEAR(full->endAngle(), 2 * kPi, 1e-12);
    for (int i = 0; i < entities.length(); ++i)
        delete static_cast<AcDbEntity*>(entities[i]);
}

TEST(ProfileCurves, SamplingFollowsTheAnalyticCurves) {
    // A full circle without a context: 8 steps, from the end back to the start.
    const AcGeCircArc3d circle(AcGePoint3d(1, 2, 0), AcGeVector3d(0, 0, 1), 3.0);
    AcGePoint3dArray points;
    EXPECT_EQ(sampleCurvePoints(nullptr, &circle, points, 0), 1);
    ASSERT_EQ(points.length(), 9);
    for (int i = 0; i < 9; ++i) {
        const double angle = 2 * kPi * (8 - i) / 8;
        EXPECT_POINT_NEAR(points[i], 1 + 3 * std::cos(angle), 2 + 3 * std::sin(angle), 0);
    }

    // A 270 degree arc is scaled by the 90 degrees between its end radii: 2 steps.
    const AcGeCircArc3d arc(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 1.0,
                            0.0, 1.5 * kPi);
    points.setLogicalLength(0);
    sampleCurvePoints(nullptr, &arc, points, 0);
    ASSERT_EQ(points.length(), 3);
    EXPECT_POINT_NEAR(points[0], 0, -1, 0);
    EXPECT_POINT_NEAR(points[1], std::cos(0.75 * kPi), std::sin(0.75 * kPi), 0);
    EXPECT_POINT_NEAR(points[2], 1, 0, 0);

    // A count of the caller's is kept, odd or not; the drawing context's deviation chooses
    // the count otherwise (a radius of 100 at deviation 0.01 takes the most, 128).
    points.setLogicalLength(0);
    sampleCurvePoints(nullptr, &arc, points, 3);
    EXPECT_EQ(points.length(), 4);
    ovgi::DisplayList list;
    ovgi::DrawSettings settings;
    settings.deviation[kAcGiMaxDevForCircle] = 0.01;
    ovgi::Recorder recorder(list, settings);
    const AcGeCircArc3d big(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 100.0);
    points.setLogicalLength(0);
    sampleCurvePoints(&recorder.worldDraw(), &big, points, 0);
    EXPECT_EQ(points.length(), 129);

    // An ellipse: its points lie on it, in 8 steps scaled by the half turn (trunc 5 = 5, +1).
    const AcGeEllipArc3d ellipse(AcGePoint3d(0, 0, 1), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0),
                                 3.0, 1.5, 0.0, kPi);
    points.setLogicalLength(0);
    sampleCurvePoints(nullptr, &ellipse, points, 0);
    ASSERT_EQ(points.length(), 7);
    for (int i = 0; i < points.length(); ++i) {
        const double t = kPi * (6 - i) / 6;
        EXPECT_POINT_NEAR(points[i], 3 * std::cos(t), 1.5 * std::sin(t), 1);
    }

    // A line segment: its end, then its start; a polyline: its points backwards.
    const AcGeLineSeg3d segment(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
    points.setLogicalLength(0);
    sampleCurvePoints(nullptr, &segment, points, 0);
    ASSERT_EQ(points.length(), 2);
    EXPECT_POINT_NEAR(points[0], 4, 5, 6);
    EXPECT_POINT_NEAR(points[1], 1, 2, 3);
    points.setLogicalLength(0);
    sampleCurvePoints(nullptr, &segment, points, 4);
    ASSERT_EQ(points.length(), 5);
    EXPECT_POINT_NEAR(points[1], 3.25, 4.25, 5.25);
    points.setLogicalLength(0);
    sampleCurvePoints(nullptr, sampleCurves()[0].get(), points, 7);
    ASSERT_EQ(points.length(), 3);
    EXPECT_POINT_NEAR(points[0], -4, 5, 6);

    // A tiny arc whose count scales to 0 gives its two ends.
    const AcGeCircArc3d sliver(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0),
                               1.0, 0.0, 0.1);
    points.setLogicalLength(0);
    sampleCurvePoints(nullptr, &sliver, points, 0);
    ASSERT_EQ(points.length(), 2);
    EXPECT_POINT_NEAR(points[0], std::cos(0.1), std::sin(0.1), 0);
}

TEST(ProfileCurves, CentroidAndSplineCentreLine) {
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(2, 0, 0));
    points.append(AcGePoint3d(2, 0, 0));
    EXPECT_POINT_NEAR(getCentroid(points), 1, 0, 0);
    EXPECT_POINT_NEAR(getCentroid(AcGePoint3dArray()), 0, 0, 0);

    // Through evenly spaced points on a line the spline is the line, its parameter the
    // distance along it: points every 2 units and the end.
    points.setLogicalLength(0);
    for (int x = 0; x <= 10; x += 5)
        points.append(AcGePoint3d(x, 1, 0));
    points.append(AcGePoint3d(11, 1, 0));
    splineCenterLinePoints(points);
    ASSERT_EQ(points.length(), 7);
    for (int i = 0; i < 6; ++i)
        EXPECT_POINT_NEAR(points[i], 2.0 * i, 1, 0);
    EXPECT_POINT_NEAR(points[6], 11, 1, 0);

    AcGePoint3dArray single;
    single.append(AcGePoint3d(1, 1, 1));
    splineCenterLinePoints(single);
    EXPECT_EQ(single.length(), 1);
}

TEST(ProfileCurves, ListingLines) {
    capturedListing().clear();
    ovrx_setPrinter(captureListingText);
    for (const auto& curve : sampleCurves())
        listCurves(curve.get());
    const AcGeLine3d other;
    listCurves(&other);
    ovrx_setPrinter(nullptr);
    const std::string pad(18, ' '), zero = ": 0.0000    \n";
    EXPECT_EQ(capturedListing(), pad + "     Polyline3d" + zero + pad + "            Arc" + zero +
                                     pad + "        Ellipse" + zero + pad + "           Line" +
                                     zero);
}

} // namespace
