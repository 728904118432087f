/* Tests of the revolved profile solid's record: registration, round trips in both filers,
 * the legacy one-polyline record, refused and clamped counts and codes, DXF groups in any
 * order, the DXF record as an outside reader sees it, copies and the listing. */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "AcGeCircArc3d.h"
#include "AcGeEllipArc3d.h"
#include "AcGePolyline3d.h"
#include "entity_test_util.h"
#include "ov_revolved.h"
#include "rx_host.h"
#include "rx_resbuf.h"

namespace {

struct RevolvedTest : ::testing::Test {
    void SetUp() override { Ov_Revolved::rxInit(); }
};

/* One curve of each kind and an axis along z. */
Ov_Revolved sampleRevolved() {
    AcArray<AcGeCurve3d*> curves;
    const AcGePoint3d corners[2] = {AcGePoint3d(2, 0, 0), AcGePoint3d(3, 0, 1)};
    curves.append(new AcGePolyline3d(2, corners));
    curves.append(new AcGeCircArc3d(AcGePoint3d(3, 0, 2), AcGeVector3d(0, 1, 0),
                                    AcGeVector3d(1, 0, 0), 1.0, 0.0, 1.5));
    curves.append(new AcGeEllipArc3d(AcGePoint3d(4, 0, 4), AcGeVector3d(1, 0, 0),
                                     AcGeVector3d(0, 0, 1), 2.0, 1.0, 0.0, 3.0));
    curves.append(new AcGeLineSeg3d(AcGePoint3d(5, 0, 5), AcGePoint3d(5, 0, 7)));
    AcArray<int> densities;
    for (int density : {0, 6, 70000, -3})
        densities.append(density);
    return Ov_Revolved(curves, densities, AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 9)),
                       2.5, 12, 0x3, 7);
}

/* The record's DXF items rewritten by edit (which may drop, add or reorder them), read into
 * the entity; the reader's status. */
Acad::ErrorStatus readEditedDxf(const AcDbEntity& from, AcDbEntity& to,
                                const std::function<void(std::vector<resbuf*>&)>& edit) {
    AcDbDxfFiler written;
    EXPECT_EQ(from.dxfOutFields(&written), Acad::eOk);
    std::vector<resbuf*> items;
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext)
        items.push_back(acutCopyRb(item));
    edit(items);
    for (size_t i = 0; i + 1 < items.size(); ++i)
        items[i]->rbnext = items[i + 1];
    items.back()->rbnext = nullptr;
    AcDbDxfFiler reader;
    EXPECT_EQ(reader.setItems(items.front()), Acad::eOk);
    acutRelRb(items.front());
    return to.dxfInFields(&reader);
}

/* The index of the first item with the code. */
size_t firstOf(const std::vector<resbuf*>& items, int code) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->restype == code)
            return i;
    }
    return items.size();
}

TEST_F(RevolvedTest, RegistersAndFilesInBothFilersReadingBackEqual) {
    ASSERT_NE(Ov_Revolved::desc(), nullptr);
    EXPECT_STREQ(Ov_Revolved::desc()->dxfName(), _T("OV_REVOLVED"));

    const Ov_Revolved revolved = sampleRevolved();
    const std::vector<unsigned char> bytes = dwgBytes(revolved);
    for (int filer = 0; filer < 2; ++filer) {
        Ov_Revolved read = sampleRevolved(); // holds curves already: they are released
        ASSERT_EQ(filer == 0 ? readDwg(read, bytes) : dxfCopy(revolved, read), Acad::eOk);
        EXPECT_EQ(dwgBytes(read), bytes);
        EXPECT_EQ(read.version(), '1');
        EXPECT_EQ(read.curveArray().length(), 4);
        // A density is filed as 16 bits: 70000 comes back as 4464.
        EXPECT_EQ(read.meshDensityArray()[2], 4464);
        EXPECT_EQ(read.meshDensityArray()[3], -3);
        EXPECT_EQ(read.meshDensity(), 12);
        EXPECT_EQ(read.drawStyle(), 3);
        EXPECT_EQ(read.drawPersistant(), 7);
        EXPECT_DOUBLE_EQ(read.sweep(), 2.5);
        EXPECT_POINT_NEAR(read.axisEndPoint(), 0, 0, 9);
    }

    // A version other than 0 and '1' is read in the current layout and kept.
    Ov_Revolved seven = sampleRevolved();
    seven.setVersion('7');
    for (int filer = 0; filer < 2; ++filer) {
        Ov_Revolved read;
        ASSERT_EQ(filer == 0 ? readDwg(read, dwgBytes(seven)) : dxfCopy(seven, read), Acad::eOk);
        EXPECT_EQ(read.version(), '7');
        EXPECT_EQ(dwgBytes(read), dwgBytes(seven));
    }

    // The groups ezdxf finds, in order: 281 and the items of each curve, then one 172 per
    // curve, the axis, the sweep and the three words.
    expectOutsideReaderFinds(
        {new Ov_Revolved(revolved)},
        {_T("OV_REVOLVED:Ov_Revolved:280,170,281,171,10,10,281,10,10,10,140,140,140,281,10,10,")
         _T("10,140,140,140,140,281,10,10,172,172,172,172,11,12,141,173,174,175")});
}

TEST_F(RevolvedTest, LegacyRecordBecomesOnePolyline) {
    AcDbDwgFiler filer;
    const Ov_Revolved blank;
    ASSERT_EQ(blank.AcDbEntity::dwgOutFields(&filer), Acad::eOk);
    filer.writeUInt8(0);
    filer.writeUInt32(5);
    for (int i = 0; i < 5; ++i)
        filer.writePoint3d(AcGePoint3d(1 + i, 0, i));
    filer.writePoint3d(AcGePoint3d(0, 0, 0));
    filer.writePoint3d(AcGePoint3d(0, 0, 1));
    filer.writeDouble(1.25);
    for (Adesk::Int16 word : {99, 16, 2, 5})
        filer.writeInt16(word);

    Ov_Revolved read;
    ASSERT_EQ(readDwg(read, filer.bytes()), Acad::eOk);
    EXPECT_EQ(read.version(), '1');
    ASSERT_EQ(read.curveArray().length(), 1);
    const auto* polyline = static_cast<const AcGePolyline3d*>(read.curveArray()[0]);
    ASSERT_EQ(polyline->type(), AcGe::kPolyline3d);
    ASSERT_EQ(polyline->numControlPoints(), 5);
    EXPECT_POINT_NEAR(polyline->controlPointAt(4), 5, 0, 4);
    ASSERT_EQ(read.meshDensityArray().length(), 1);
    EXPECT_EQ(read.meshDensityArray()[0], 2);
    EXPECT_DOUBLE_EQ(read.sweep(), 1.25);
    EXPECT_EQ(read.meshDensity(), 16);
    EXPECT_EQ(read.drawStyle(), 2);
    EXPECT_EQ(read.drawPersistant(), 5);

    // Written back in the current layout with version '1': it reads back equal.
    Ov_Revolved again;
    ASSERT_EQ(readDwg(again, dwgBytes(read)), Acad::eOk);
    EXPECT_EQ(dwgBytes(again), dwgBytes(read));
    EXPECT_EQ(again.meshDensityArray()[0], 2);
}

TEST_F(RevolvedTest, BadDwgRecordsAreRefusedWithoutCurves) {
    const std::vector<unsigned char> bytes = dwgBytes(sampleRevolved());
    expectCutRecordsRefused<Ov_Revolved>(
        bytes, [](const Ov_Revolved& read) { EXPECT_EQ(read.curveArray().length(), 0); });

    // A huge count, in either layout, and curve codes of no kind (the older form with owned
    // host entities, 0 and 2, among them).
    const Ov_Revolved blank;
    const auto record = [&blank](Adesk::UInt8 version, Adesk::UInt32 count, Adesk::Int8 code) {
        AcDbDwgFiler filer;
        blank.AcDbEntity::dwgOutFields(&filer);
        filer.writeUInt8(version);
        filer.writeUInt32(count);
        filer.writeInt16(0);
        filer.writeInt8(code);
        for (int i = 0; i < 4; ++i) // the segment's ends, then the axis
            filer.writePoint3d(AcGePoint3d(i, 0, 0));
        filer.writeDouble(1.0);
        for (int i = 0; i < 3; ++i)
            filer.writeInt16(0);
        return filer.bytes();
    };
    Ov_Revolved read;
    EXPECT_EQ(readDwg(read, record('1', 1, '5')), Acad::eOk);
    EXPECT_EQ(read.curveArray().length(), 1);
    for (const auto& bad : {record('1', 0xffffffffu, '5'), record(0, 0x10000000u, '5'),
                            record('1', 1, 0), record('1', 1, '2'), record('1', 1, '9')}) {
        Ov_Revolved refused = sampleRevolved();
        EXPECT_NE(readDwg(refused, bad), Acad::eOk);
        EXPECT_EQ(refused.curveArray().length(), 0);
    }
}

TEST_F(RevolvedTest, DxfGroupsInAnyOrderDensitiesMatchedToCurves) {
    const Ov_Revolved revolved = sampleRevolved();

    // The 172 groups first read the same as the written order.
    Ov_Revolved moved;
    ASSERT_EQ(readEditedDxf(revolved, moved,
                            [](std::vector<resbuf*>& items) {
                                const size_t first = firstOf(items, 172);
                                std::rotate(items.begin() + firstOf(items, 170),
                                            items.begin() + first, items.begin() + first + 4);
                            }),
              Acad::eOk);
    EXPECT_EQ(dwgBytes(moved), dwgBytes(revolved));

    // Fewer densities than curves are padded with 0, more are dropped; without 11 and 12 the
    // axis runs from the origin to the origin.
    const auto dropCode = [](std::vector<resbuf*>& items, int code, size_t keep) {
        size_t seen = 0;
        for (auto it = items.begin(); it != items.end();) {
            if ((*it)->restype == code && seen++ >= keep) {
                acutRelRb(*it);
                it = items.erase(it);
            } else {
                ++it;
            }
        }
    };
    Ov_Revolved fewer;
    ASSERT_EQ(readEditedDxf(revolved, fewer,
                            [&](std::vector<resbuf*>& items) {
                                dropCode(items, 172, 1);
                                dropCode(items, 11, 0);
                                dropCode(items, 12, 0);
                            }),
              Acad::eOk);
    ASSERT_EQ(fewer.meshDensityArray().length(), 4);
    EXPECT_EQ(fewer.meshDensityArray()[0], 0);
    EXPECT_EQ(fewer.meshDensityArray()[3], 0);
    EXPECT_POINT_NEAR(fewer.axisStartPoint(), 0, 0, 0);
    EXPECT_POINT_NEAR(fewer.axisEndPoint(), 0, 0, 0);
    Ov_Revolved more;
    ASSERT_EQ(readEditedDxf(revolved, more,
                            [](std::vector<resbuf*>& items) {
                                const size_t at = firstOf(items, 172) + 4;
                                for (int i = 0; i < 3; ++i)
                                    items.insert(items.begin() + at, acutBuildList(172, 9, 0));
                            }),
              Acad::eOk);
    ASSERT_EQ(more.meshDensityArray().length(), 4);
    EXPECT_EQ(more.meshDensityArray()[3], -3);

    // A curve code of no kind, and a record without the subclass marker, are refused.
    Ov_Revolved unknown;
    EXPECT_EQ(readEditedDxf(revolved, unknown,
                            [](std::vector<resbuf*>& items) {
                                items[firstOf(items, 281)]->resval.rint = '2';
                            }),
              Acad::eBadDxfSequence);
    EXPECT_EQ(unknown.curveArray().length(), 0);
    Ov_Revolved unmarked;
    EXPECT_EQ(readEditedDxf(revolved, unmarked,
                            [](std::vector<resbuf*>& items) {
                                for (resbuf* item : items) {
                                    if (item->restype == 100 &&
                                        std::basic_string<TCHAR>(item->resval.rstring) ==
                                            _T("Ov_Revolved"))
                                        item->restype = 999;
                                }
                            }),
              Acad::eBadDxfSequence);
}

TEST_F(RevolvedTest, CopiesOwnTheirCurvesFactoryAndListing) {
    Ov_Revolved revolved = sampleRevolved();
    Ov_Revolved copy(revolved);
    Ov_Revolved assigned;
    assigned = revolved;
    for (const Ov_Revolved* other : {&copy, &assigned}) {
        ASSERT_EQ(other->curveArray().length(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_NE(other->curveArray()[i], revolved.curveArray()[i]);
        EXPECT_EQ(dwgBytes(*other), dwgBytes(revolved));
    }

    // Handing the entity its own curves back keeps them; a curve left out is released.
    AcArray<AcGeCurve3d*> curves = revolved.curveArray();
    curves.removeLast();
    revolved.setCurveArray(curves);
    EXPECT_EQ(revolved.curveArray().length(), 3);

    AcArray<AcGeCurve3d*> one;
    one.append(new AcGeLineSeg3d(AcGePoint3d(1, 0, 0), AcGePoint3d(1, 0, 1)));
    AcArray<int> densities;
    densities.append(0);
    Ov_Revolved* made = ov_Revolved_new(one, densities, 0, 0, 0, 0, 0, 2, 1.0, 4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->drawStyle(), 0);
    EXPECT_EQ(made->drawPersistant(), 0);
    EXPECT_EQ(made->version(), '1');
    EXPECT_POINT_NEAR(made->axisEndPoint(), 0, 0, 2);
    EXPECT_EQ(made->meshDensity(), 4);

    const std::string printed = listingOf(*made);
    delete made;
    for (const char* line : {"Version No       : 49 \n", "Sweep Angle      : 1",
                             "Draw Style       : 0 \n", "Draw Persistant  : 0 \n"})
        EXPECT_NE(printed.find(line), std::string::npos) << line << printed;
    EXPECT_LT(printed.find("Axis Point 1     :"), printed.find("Axis Point 2     :"));
    EXPECT_EQ(printed.find("Line:"), std::string::npos);
}

} // namespace
