/* test_db_hatch.cpp - the host's hatch: the "LINE" pattern's lines over arcs and lines with
 * holes, the filled circle the plant entities draw (exploded to lines), transforms, filing and
 * malformed records. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_hatch.h"
#include "db_line.h"
#include "db_test_angles.h"
#include "db_test_util.h"
#include "gi_displaylist.h"
#include "hatch_test_lines.h"

namespace {

/* A hatch of a whole circle about the origin, as the filled disc of a hidden drawing makes
 * one. */
AcDbHatch* circleHatch(double radius, double scale) {
    auto* hatch = new AcDbHatch;
    EXPECT_EQ(hatch->setPatternScale(scale), Acad::eOk);
    EXPECT_EQ(hatch->setPattern(AcDbHatch::kPreDefined, _T("LINE")), Acad::eOk);
    hatch->setHatchStyle(AcDbHatch::kNormal);
    hatch->setElevation(0.0);
    // A sweep from 0 to 2π about +Z with the reference along X makes a single edge that closes on
    // itself, so one arc is a whole loop.
    AcGeCircArc3d arc(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, radius, 0.0,
                      2.0 * kPi);
    AcGeVoidPointerArray edges;
    edges.append(&arc);
    AcGeIntArray types;
    types.append(AcDbHatch::kCirArc);
    EXPECT_EQ(hatch->appendLoop(AcDbHatch::kExternal, edges, types), Acad::eOk);
    EXPECT_EQ(hatch->evaluateHatch(false), Acad::eOk);
    return hatch;
}

/* A loop of segments through the points (closed back to the first). */
void appendPolygon(AcDbHatch* hatch, std::initializer_list<AcGePoint3d> corners) {
    std::vector<AcGeLineSeg3d> segments;
    const std::vector<AcGePoint3d> points(corners);
    for (size_t i = 0; i < points.size(); ++i)
        segments.emplace_back(points[i], points[(i + 1) % points.size()]);
    AcGeVoidPointerArray edges;
    AcGeIntArray types;
    // Addresses are taken only after every segment has been added, so no later reallocation of the
    // vector can leave an edge pointing at moved storage.
    for (AcGeLineSeg3d& segment : segments) {
        edges.append(&segment);
        types.append(AcDbHatch::kLine);
    }
    EXPECT_EQ(hatch->appendLoop(AcDbHatch::kDefault, edges, types), Acad::eOk);
}

} // namespace

TEST_F(DbTest, FilledCircleHatchExplodesToChordsOfTheCircleWhereverItIsMoved) {
    AcDbHatch* hatch = circleHatch(1.0, 1.0); // lines 0.125 apart
    hatch->setColorIndex(5);
    hatch->setNormal(AcGeVector3d(0, 0, 1));
    const AcGePoint3d center(5, 5, 2);
    // Translating by (5,5,2) moves the disc off the origin and lifts it to z = 2, so the checks
    // below measure against that centre.
    ASSERT_EQ(hatch->transformBy(AcGeMatrix3d::translation(center.asVector())), Acad::eOk);
    EXPECT_EQ(hatch->numHatchLines(), 15); // y = -0.875 ... 0.875 (the tangents give none)
    AcDbVoidPtrArray parts;
    ASSERT_EQ(hatch->explode(parts), Acad::eOk);
    ASSERT_EQ(parts.length(), 15);
    for (int i = 0; i < parts.length(); ++i) {
        auto* line = AcDbLine::cast(static_cast<AcDbEntity*>(parts[i]));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->colorIndex(), 5);
        EXPECT_NEAR(line->startPoint().distanceTo(center), 1.0, 1e-3);
        EXPECT_NEAR(line->endPoint().distanceTo(center), 1.0, 1e-3);
        EXPECT_NEAR(line->startPoint().y, line->endPoint().y, 1e-12);
        // Adding 10 keeps the fmod argument positive, so the remainder is never negative: for y =
        // 4.125 the argument is 9.125, and 9.125 mod 0.125 is 0.
        EXPECT_NEAR(std::fmod(line->startPoint().y - 5.0 + 10.0, 0.125), 0.0, 1e-9);
        delete line;
    }
    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, ovgi::DrawSettings());
    recorder.draw(hatch->drawable());
    EXPECT_EQ(list.primitives.size(), 15u);
    AcDbExtents box;
    ASSERT_EQ(hatch->getGeomExtents(box), Acad::eOk);
    // The lowest corner is the centre less the radius in x and y, (5-1, 5-1), at the translated z
    // of 2.
    EXPECT_TRUE(box.minPoint().isEqualTo(AcGePoint3d(4, 4, 2)));
    delete hatch;
}

TEST_F(DbTest, HatchLinesFillBetweenLoopsAndFollowThePatternAngle) {
    AcDbHatch hatch;
    hatch.setPattern(AcDbHatch::kPreDefined, _T("line"));
    EXPECT_STREQ(hatch.patternName(), _T("LINE"));
    hatch.setPatternScale(8.0); // one unit apart
    appendPolygon(&hatch, {AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 4, 0),
                           AcGePoint3d(0, 4, 0)});
    appendPolygon(&hatch, {AcGePoint3d(1, 1, 0), AcGePoint3d(3, 1, 0), AcGePoint3d(3, 3, 0),
                           AcGePoint3d(1, 3, 0)});
    ASSERT_EQ(hatch.evaluateHatch(), Acad::eOk);
    int atTwo = 0;
    for (int i = 0; i < hatch.numHatchLines(); ++i) {
        AcGePoint2d start, end;
        ASSERT_EQ(hatch.getHatchLineDataAt(i, start, end), Acad::eOk);
        // With lines one unit apart, the line y = 2 falls exactly on the grid, so an exact
        // comparison picks it out; it crosses the outer square from x = 0 to 4 and the hole from x
        // = 1 to 3.
        if (start.y == 2.0) {
            ++atTwo;
            EXPECT_TRUE((start.x == 0.0 && end.x == 1.0) || (start.x == 3.0 && end.x == 4.0));
        }
    }
    EXPECT_EQ(atTwo, 2); // the hole is left out
    AcGePoint2d start, end;
    // An index equal to the count is one past the last line.
    EXPECT_EQ(hatch.getHatchLineDataAt(hatch.numHatchLines(), start, end), Acad::eInvalidInput);

    hatch.setPatternAngle(kPi / 2);
    hatch.setOriginPoint(AcGePoint2d(0.5, 0));
    ASSERT_EQ(hatch.evaluateHatch(), Acad::eOk);
    ASSERT_GT(hatch.numHatchLines(), 0);
    for (int i = 0; i < hatch.numHatchLines(); ++i) {
        hatch.getHatchLineDataAt(i, start, end);
        EXPECT_NEAR(start.x, end.x, 1e-12);
        // With an angle of π/2 the lines are vertical, and with the origin at x = 0.5 and spacing
        // 1 they fall at x = 0.5, 1.5, 2.5 and 3.5, so each remainder is 0.5.
        EXPECT_NEAR(std::fmod(start.x, 1.0), 0.5, 1e-9); // through the origin point
    }

    AcGeCircArc3d arc;
    AcGeVoidPointerArray edges;
    edges.append(&arc);
    AcGeIntArray types;
    types.append(AcDbHatch::kLine); // an arc passed as a line
    EXPECT_EQ(hatch.appendLoop(AcDbHatch::kExternal, edges, types), Acad::eInvalidInput);
    types[0] = AcDbHatch::kEllArc;
    EXPECT_EQ(hatch.appendLoop(AcDbHatch::kExternal, edges, types), Acad::eInvalidInput);
    // Neither refused appendLoop call added a loop, so only the two squares remain.
    EXPECT_EQ(hatch.numLoops(), 2);
    EXPECT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, _T("ANSI31")), Acad::eInvalidInput);
    EXPECT_EQ(hatch.setPatternScale(0.0), Acad::eInvalidInput);
    // At this scale the spacing is 1.25e-7, which over the 4-unit square would give about 3.2e7
    // lines.
    hatch.setPatternScale(1e-6);
    EXPECT_EQ(hatch.evaluateHatch(), Acad::eInvalidInput); // far too many lines
    // A refused evaluation leaves no lines from the earlier, successful one.
    EXPECT_EQ(hatch.numHatchLines(), 0);

    // Fewer lines, but over a boundary so long that working them out would take too long.
    AcDbHatch* rings = circleHatch(1.0, 1.0);
    AcGeCircArc3d ring(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 0.5);
    for (int i = 0; i < 2000; ++i) {
        AcGeVoidPointerArray ringEdges;
        ringEdges.append(&ring);
        AcGeIntArray ringTypes;
        ringTypes.append(AcDbHatch::kCirArc);
        rings->appendLoop(AcDbHatch::kDefault, ringEdges, ringTypes);
    }
    rings->setPatternScale(0.01); // 1600 lines over 2001 rings of 256 chords
    EXPECT_EQ(rings->evaluateHatch(), Acad::eInvalidInput);
    EXPECT_EQ(rings->numHatchLines(), 0);
    delete rings;
}

TEST_F(DbTest, TransformedHatchLinesAreTheTransformedLines) {
    struct Case {
        const char* name;
        AcGeMatrix3d transform;
    };
    // The product applies right to left: the rotation acts first, then the doubling, then the
    // move.
    const Case cases[] = {
        {"turned, scaled and moved", AcGeMatrix3d::translation(AcGeVector3d(3, -2, 7)) *
                                         AcGeMatrix3d::scaling(2.0) *
                                         AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3))},
        {"mirrored",
         AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(1, 0, 0), AcGeVector3d(1, 1, 0)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbHatch* hatch = circleHatch(1.0, 2.0);
        // A half disc beside it, so that arc directions matter.
        AcGeCircArc3d half(AcGePoint3d(3, 0, 0), AcGeVector3d(0, 0, -1), AcGeVector3d::kXAxis, 1.0,
                           0.0, kPi);
        AcGeLineSeg3d chord(AcGePoint3d(2, 0, 0), AcGePoint3d(4, 0, 0));
        AcGeVoidPointerArray edges;
        edges.append(&half);
        edges.append(&chord);
        AcGeIntArray types;
        types.append(AcDbHatch::kCirArc);
        types.append(AcDbHatch::kLine);
        ASSERT_EQ(hatch->appendLoop(AcDbHatch::kExternal, edges, types), Acad::eOk);
        hatch->setPatternAngle(0.3);
        hatch->evaluateHatch();
        // The lines are taken before the hatch is transformed; moving them by the same matrix
        // gives what the transformed hatch must produce.
        HatchLines expected = explodedLines(*hatch);
        ASSERT_GT(expected.size(), 10u);
        for (auto& line : expected) {
            line.first.transformBy(c.transform);
            line.second.transformBy(c.transform);
        }
        ASSERT_EQ(hatch->transformBy(c.transform), Acad::eOk);
        EXPECT_TRUE(sameLines(explodedLines(*hatch), expected));
        delete hatch;
    }
    AcDbHatch* hatch = circleHatch(1.0, 1.0);
    // A default matrix is the identity, so setting only (0,0) doubles x alone, which is a
    // non-uniform scale.
    AcGeMatrix3d stretch;
    stretch(0, 0) = 2.0;
    EXPECT_EQ(hatch->transformBy(stretch), Acad::eCannotScaleNonUniformly);
    delete hatch;
}

TEST_F(DbTest, HatchFilesThroughBothFilersAndRefusesMalformedLoops) {
    AcDbHatch* hatch = circleHatch(2.0, 1.0);
    // The triangle lies wholly inside the radius-2 circle, giving a second loop inside the outer
    // one.
    appendPolygon(hatch, {AcGePoint3d(-1, -1, 0), AcGePoint3d(1, -1, 0), AcGePoint3d(0, 1, 0)});
    hatch->setNormal(AcGeVector3d(0, 1, 0));
    ASSERT_EQ(hatch->setElevation(3.0), Acad::eOk);
    hatch->setPatternAngle(kPi / 4);
    hatch->setOriginPoint(AcGePoint2d(0.05, 0));
    hatch->evaluateHatch();
    // The DWG side uses a copy filer and the DXF side a file filer, so both filing paths are
    // exercised by the same comparison.
    AcDbDwgFiler dwg(AcDb::kCopyFiler, db);
    ASSERT_EQ(hatch->dwgOutFields(&dwg), Acad::eOk);
    // Rewinding makes the read start at the first field written.
    dwg.seek(0);
    AcDbHatch fromDwg;
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
    AcDbDxfFiler dxf(AcDb::kFileFiler, db);
    ASSERT_EQ(hatch->dxfOutFields(&dxf), Acad::eOk);
    AcDbHatch fromDxf;
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    // The reference lines come from the original, so any field lost in filing shows up as
    // different lines.
    const auto expected = explodedLines(*hatch);
    ASSERT_GT(expected.size(), 20u);
    for (const AcDbHatch* copy : {&fromDwg, &fromDxf}) {
        EXPECT_EQ(copy->numLoops(), 2);
        EXPECT_DOUBLE_EQ(copy->elevation(), 3.0);
        EXPECT_TRUE(sameLines(explodedLines(*copy), expected));
    }

    // An elevation that is no finite number is refused when set, and when a damaged drawing
    // file holds one (nothing read).
    EXPECT_EQ(hatch->setElevation(std::nan("")), Acad::eInvalidInput);
    // The refused set leaves the earlier elevation in place.
    EXPECT_DOUBLE_EQ(hatch->elevation(), 3.0);
    std::vector<unsigned char> bytes = dwg.bytes();
    const double elevation = 3.0, infinite = HUGE_VAL;
    // The first run of bytes matching the double 3.0 is overwritten with infinity, leaving the
    // rest of the stream untouched.
    const auto at = std::search(bytes.begin(), bytes.end(), (const unsigned char*)&elevation,
                                (const unsigned char*)&elevation + sizeof elevation);
    ASSERT_NE(at, bytes.end());
    std::memcpy(&*at, &infinite, sizeof infinite);
    AcDbDwgFiler damaged(std::move(bytes), AcDb::kCopyFiler, db);
    AcDbHatch fromDamaged;
    EXPECT_EQ(fromDamaged.dwgInFields(&damaged), Acad::eDwgCorrupt);
    // A read that fails keeps no partly read loops.
    EXPECT_EQ(fromDamaged.numLoops(), 0);

    struct Case {
        const char* name;
        int code;
        void (*spoil)(resbuf* item);
    };
    // Each case spoils only the first item of its group code, so the rest of the record stays well
    // formed.
    const Case malformed[] = {
        {"unknown edge type", 72, [](resbuf* item) { item->resval.rint = 5; }},
        {"loop count beyond reason", 91, [](resbuf* item) { item->resval.rlong = 1 << 30; }},
        {"edge count beyond the data", 93, [](resbuf* item) { item->resval.rlong = 5000; }},
        {"arc without radius", 40, [](resbuf* item) { item->resval.rreal = 0.0; }},
        {"arc groups out of order", 50, [](resbuf* item) { item->restype = 52; }},
    };
    for (const Case& c : malformed) {
        SCOPED_TRACE(c.name);
        // Each case works on its own copy of the list, so the spoiled value never reaches the next
        // case.
        resbuf* items = acutCopyRbList(dxf.items());
        for (resbuf* item = items; item != nullptr; item = item->rbnext) {
            if (item->restype == c.code) {
                c.spoil(item);
                break;
            }
        }
        AcDbDxfFiler bad(AcDb::kFileFiler, db);
        ASSERT_EQ(bad.setItems(items), Acad::eOk);
        acutRelRb(items);
        AcDbHatch read;
        EXPECT_EQ(read.dxfInFields(&bad), Acad::eBadDxfSequence);
        // A refused DXF read, like the refused DWG read, leaves the hatch with no loops.
        EXPECT_EQ(read.numLoops(), 0);
    }
    delete hatch;
}
