/* Tests of the reducer's record, edits and conversions: registration in the module's order,
 * filing in both filers (ezdxf reading the DXF record), listing, the rings on the end circles,
 * grips, stretching, snaps, transformation, explode, the solids against the frustum's volume,
 * the polyface mesh, the hidden-line centre line and the sub-entities. */
#include <algorithm>
#include <cmath>
#include <limits>

#include "cust_startup.h"
#include "cust_test_util.h"
#include "db_circle.h"
#include "db_line.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"
#include "entity_test_util.h"
#include "ov_box.h"
#include "ov_cone.h"
#include "ov_miteredcylinder.h"
#include "ov_cust_settings.h"
#include "ov_cylinder.h"
#include "cust_angles.h"

namespace {

using ConeTest = ZeroDrawModeTest<Ov_Cone>;

/* Base (0,0,0) radius 2, apex (0,0,10) radius 1, the end circle moved by (2,0,0). */
Ov_Cone eccentric(short drawStyle = 0) {
    // Arguments are base, base radius, apex, apex radius, offset, mDensity 2, nDensity 16, draw
    // style and draw-persistent value. The top point comes out as (2,0,10).
    return Ov_Cone(AcGePoint3d(0, 0, 0), 2.0, AcGePoint3d(0, 0, 10), 1.0, AcGeVector3d(2, 0, 0), 2,
                   16, drawStyle, 0);
}

/* The volume of a frustum of height h between radii a and b (any obliqueness). */
double frustumVolume(double h, double a, double b) {
    // For example, height 10 with radii 2 and 1 gives pi times 10 times 7 over 3, about 73.3.
    return kPi * h * (a * a + a * b + b * b) / 3.0;
}

// Checks the DXF name, the AcDbEntity parent, the cone's place between the box and the cylinder in
// the class list, and its place in the unregistration list. The default-made object has nDensity
// 16 and mDensity 2.
TEST_F(ConeTest, RegisteredAfterTheBoxAndBeforeThePipe) {
    ASSERT_NE(Ov_Cone::desc(), nullptr);
    EXPECT_STREQ(Ov_Cone::desc()->dxfName(), _T("OV_CONE"));
    EXPECT_STREQ(Ov_Cone::desc()->myParent()->name(), _T("AcDbEntity"));
    const auto& classes = ov_Cust_entityClasses();
    const auto at = [&classes](AcRxClass* (*desc)()) {
        return std::find_if(classes.begin(), classes.end(),
                            [desc](const CustEntityClass& c) { return c.desc == desc; });
    };
    ASSERT_NE(at(&Ov_Cone::desc), classes.end());
    // The iterators must be adjacent, so the box comes right before the cone and the cylinder
    // right after it.
    EXPECT_EQ(at(&Ov_Box::desc) + 1, at(&Ov_Cone::desc));
    EXPECT_EQ(at(&Ov_Cone::desc) + 1, at(&Ov_Cylinder::desc));
    EXPECT_TRUE(at(&Ov_Cone::desc)->dimensionAssociative);
    const auto& removed = ov_Cust_classesToUnregister();
    const auto cone = std::find(removed.begin(), removed.end(), &Ov_Cone::desc);
    ASSERT_NE(cone, removed.end());
    EXPECT_EQ(*(cone - 1), &Ov_Box::desc);
    EXPECT_EQ(*(cone + 1), &Ov_MiteredCylinder::desc); // the derived pipe before its base
    // create hands back a new object, which the test deletes itself.
    AcRxObject* made = Ov_Cone::desc()->create();
    ASSERT_NE(Ov_Cone::cast(made), nullptr);
    EXPECT_EQ(Ov_Cone::cast(made)->nDensity(), 16);
    EXPECT_EQ(Ov_Cone::cast(made)->mDensity(), 2);
    delete made;
}

TEST_F(ConeTest, FactoryAndDrawStyleBits) {
    const double base[3] = {1, 2, 3}, apex[3] = {1, 2, 13}, offset[3] = {0.5, 0, 0};
    Ov_Cone* made = ov_Cone_new(base, 2.0, apex, 1.0, offset, 2, 12, 0x3, 7);
    ASSERT_NE(made, nullptr);
    // The top point is the apex plus the offset: (1,2,13) + (0.5,0,0).
    EXPECT_EQ(made->getTopPoint(), AcGePoint3d(1.5, 2, 13));
    EXPECT_EQ(made->nDensity(), 12);
    EXPECT_EQ(made->drawPersistant(), 7);
    // Draw style 0x3 turns both rims on. Style 0x1 alone gives rimsAreOn 0, so both bits are
    // needed.
    EXPECT_EQ(made->rimsAreOn(), 1);
    delete made;
    // A null offset array makes the factory return nothing.
    EXPECT_EQ(ov_Cone_new(base, 2.0, apex, 1.0, nullptr, 2, 12, 0, 0), nullptr);

    Ov_Cone cone = eccentric(0x1);
    EXPECT_EQ(cone.rimsAreOn(), 0);
    EXPECT_EQ(cone.setRims(2), 0x1); // any value but 0 and 1 leaves the word
    // Each setter returns the word as it was before the change. setEndRimOn returns 0x1 and leaves
    // 0x3, which setShowCenterlineOnHide then returns before setting 0x8 to make 0xb.
    EXPECT_EQ(cone.setEndRimOn(), 0x1);
    EXPECT_EQ(cone.setShowCenterlineOnHide(1), 0x3);
    EXPECT_EQ(cone.setRimsOff(), 0xb);
    EXPECT_EQ(cone.drawStyle(), 0x8);
    EXPECT_EQ(cone.showCenterlineOnHide(), 1);
    // Word 0x34 sets the stretchable bit and both rim-invisible bits together.
    cone.setDrawStyle(0x34);
    EXPECT_EQ(cone.isStretchable(), 1);
    EXPECT_EQ(cone.startRimIsInvisible(), 1);
    EXPECT_EQ(cone.endRimIsInvisible(), 1);
}

TEST_F(ConeTest, FilesEveryFieldInBothFilersAndEzdxfReadsTheGroups) {
    // Every field has an unusual value, including a negative mDensity and draw-persistent value,
    // so each round trip can be told apart from the defaults.
    Ov_Cone cone(AcGePoint3d(1, -2, 3.25), 0.75, AcGePoint3d(4, 5, -6), 0.5,
                 AcGeVector3d(0.25, -1, 2), -3, 24, 0x3a, -9);
    cone.setVersion(200);
    // The working database is cleared for the filing checks and restored before the outside-reader
    // check.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    checkBothFilers(cone, [](const Ov_Cone& read) {
        EXPECT_EQ(read.version(), 200);
        EXPECT_EQ(read.offset(), AcGeVector3d(0.25, -1, 2));
        EXPECT_EQ(read.apexRadius(), 0.5);
        EXPECT_EQ(read.mDensity(), -3);
        EXPECT_EQ(read.drawPersistant(), -9);
    });
    expectCutRecordsRefused<Ov_Cone>(dwgBytes(cone));
    Ov_Cone corrupt = cone;
    // An infinite offset component makes the DWG read report eDwgCorrupt.
    corrupt.setOffset(AcGeVector3d(std::numeric_limits<double>::infinity(), 0, 0));
    Ov_Cone read;
    EXPECT_EQ(readDwg(read, dwgBytes(corrupt)), Acad::eDwgCorrupt);

    /* A group of another code stops the reading: the offset and the Int16 fields after it
     * keep their values and the group is left for the next reader. */
    Ov_Cone partial = eccentric();
    AcDbDxfFiler written;
    ASSERT_EQ(partial.dxfOutFields(&written), Acad::eOk);
    AcDbDxfFiler filer;
    // The groups are copied up to and including the Ov_Cone subclass marker. Then group 141 (the
    // apex radius) is added, followed by a group 40 that the reader does not take and an offset
    // group after it.
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext) {
        filer.writeItem(*item);
        if (item->restype == 100 && _tcscmp(item->resval.rstring, _T("Ov_Cone")) == 0)
            break;
    }
    filer.writeItem(141, 3.5);
    filer.writeItem(40, 1.0);
    filer.writeItem(12, AcGePoint3d(9, 9, 9));
    filer.rewind();
    // Reading stops at group 40. The apex radius is 3.5, the offset keeps its (2,0,0) and the next
    // item read is the 40 group.
    ASSERT_EQ(partial.dxfInFields(&filer), Acad::eOk);
    EXPECT_EQ(partial.apexRadius(), 3.5);
    EXPECT_EQ(partial.offset(), AcGeVector3d(2, 0, 0));
    resbuf next;
    ASSERT_EQ(filer.readItem(&next), Acad::eOk);
    EXPECT_EQ(next.restype, 40);
    AcDbDxfFiler other;
    // A subclass marker naming another class makes the read fail with eBadDxfSequence.
    other.writeItem(AcDb::kDxfSubclass, _T("Ov_Box"));
    other.rewind();
    EXPECT_EQ(Ov_Cone().dxfInFields(&other), Acad::eBadDxfSequence);
    acdbHostApplicationServices()->setWorkingDatabase(db);

    // The outside reader must find the OV_CONE record of subclass Ov_Cone with these group codes
    // in this order.
    expectOutsideReaderFinds({new Ov_Cone(eccentric(3))},
                             {_T("OV_CONE:Ov_Cone:280,10,140,11,141,12,170,171,172,173")});
}

TEST_F(ConeTest, ListsItsLinesWithoutTheDensities) {
    // The lines must appear in this order with the values of the eccentric cone. Neither density
    // is listed.
    const std::string listing = listingOf(eccentric(0x3));
    EXPECT_TRUE(listsInOrder(listing, {"Version No       : 0 \n", "Base Point       : X = 0",
                                       "Base Radius      : 2", "Apex Point       : X = 0",
                                       "Apex Radius      : 1", "Offset Vector    : X = 2",
                                       "Draw Style       : 3 \n", "Draw Persistant  : 0 \n"}));
    EXPECT_EQ(listing.find("Density"), std::string::npos);
}

/* Every ring point lies on its end circle: in the plane normal to the axis through its centre,
 * at its radius; point k of the start ring and point n + 1 + k of the end ring lie on one
 * generator, so they differ by the offset axis plus the radius difference along one
 * direction. */
TEST_F(ConeTest, RingsLieOnTheEndCirclesWithTheOffset) {
    // The axis runs along (3,4,0) and the offset (0,0,2) is perpendicular to it, so the top point
    // is (4,6,5).
    const Ov_Cone cone(AcGePoint3d(1, 2, 3), 3.0, AcGePoint3d(4, 6, 3), 1.5, AcGeVector3d(0, 0, 2),
                       2, 16, 0, 0);
    const AcGeVector3d axis = AcGeVector3d(3, 4, 0).normal();
    const AcGePoint3d top(4, 6, 5);
    AcGePoint3dArray ring;
    const int n = cone.getRingPoints(12, ring);
    ASSERT_EQ(n, 12);
    // Twelve segments give two rows of 13 points each. Each row ends on its own first point.
    ASSERT_EQ(ring.length(), 26);
    EXPECT_EQ(ring[0], ring[12]);
    EXPECT_EQ(ring[13], ring[25]);
    for (int k = 0; k < n; ++k) {
        const AcGeVector3d s = ring[k] - AcGePoint3d(1, 2, 3), e = ring[n + 1 + k] - top;
        EXPECT_NEAR(s.length(), 3.0, 1e-9);
        EXPECT_NEAR(e.length(), 1.5, 1e-9);
        EXPECT_NEAR(s.dotProduct(axis), 0.0, 1e-9);
        EXPECT_NEAR(e.dotProduct(axis), 0.0, 1e-9);
        EXPECT_TRUE((s.normal() - e.normal()).isZeroLength()) << k;
    }
    /* Densities read from a file never make an empty ring. */
    EXPECT_EQ(cone.getRingPoints(-5, ring), 3);
    EXPECT_EQ(ring.length(), 8);
}

TEST_F(ConeTest, GripsStretchAndTransform) {
    Ov_Cone cone = eccentric();
    EXPECT_EQ(cone.getTopPoint(), AcGePoint3d(2, 0, 10));
    // The centre is the midpoint of the base (0,0,0) and the top point (2,0,10).
    EXPECT_EQ(cone.getCenterPoint(), AcGePoint3d(1, 0, 5));
    const AcGePoint3dArray grips = gripPointsOf(cone);
    ASSERT_EQ(grips.length(), 3);
    EXPECT_EQ(grips[1], AcGePoint3d(2, 0, 10));
    EXPECT_EQ(grips[2], AcGePoint3d(1, 0, 5));

    // Grip 1 moves the apex by (0,0,5), and the top point follows to (2,0,15).
    ASSERT_EQ(cone.moveGripPointsAt(indexArray({1}), AcGeVector3d(0, 0, 5)), Acad::eOk);
    EXPECT_EQ(cone.apexPoint(), AcGePoint3d(0, 0, 15));
    EXPECT_EQ(cone.getTopPoint(), AcGePoint3d(2, 0, 15));
    /* The base may not land on the top point. */
    cone.moveGripPointsAt(indexArray({0}), AcGeVector3d(2, 0, 15));
    EXPECT_EQ(cone.basePoint(), AcGePoint3d(0, 0, 0));
    cone.moveGripPointsAt(indexArray({2}), AcGeVector3d(1, 1, 1)); // the centre moves all
    EXPECT_EQ(cone.basePoint(), AcGePoint3d(1, 1, 1));
    // The translation by (1,1,1) also moves the top point from (2,0,15) to (3,1,16).
    EXPECT_EQ(cone.getTopPoint(), AcGePoint3d(3, 1, 16));
    cone.moveGripPointsAt(indexArray({0, 1, 2}), AcGeVector3d(5, 5, 5)); // more than two: none
    EXPECT_EQ(cone.basePoint(), AcGePoint3d(1, 1, 1));

    AcGePoint3dArray stretch;
    ASSERT_EQ(cone.getStretchPoints(stretch), Acad::eOk);
    ASSERT_EQ(stretch.length(), 2);
    EXPECT_EQ(stretch[1], AcGePoint3d(3, 1, 16));
    // Stretch index 0 moves only the base. Indices 0 and 1 together move both ends by (0,0,-2).
    cone.moveStretchPointsAt(indexArray({0}), AcGeVector3d(0, 0, 1));
    EXPECT_EQ(cone.basePoint(), AcGePoint3d(1, 1, 2));
    cone.moveStretchPointsAt(indexArray({0, 1}), AcGeVector3d(0, 0, -2));
    EXPECT_EQ(cone.basePoint(), AcGePoint3d(1, 1, 0));
    EXPECT_EQ(cone.apexPoint(), AcGePoint3d(1, 1, 14));

    Ov_Cone scaled = eccentric();
    // A uniform scale of 2 doubles both radii, the apex and the offset.
    ASSERT_EQ(scaled.transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    EXPECT_DOUBLE_EQ(scaled.baseRadius(), 4.0);
    EXPECT_DOUBLE_EQ(scaled.apexRadius(), 2.0);
    EXPECT_EQ(scaled.apexPoint(), AcGePoint3d(0, 0, 20));
    EXPECT_EQ(scaled.offset(), AcGeVector3d(4, 0, 0));
    /* A translation moves the points and leaves the offset. */
    Ov_Cone moved = eccentric();
    moved.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)));
    EXPECT_EQ(moved.basePoint(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(moved.offset(), AcGeVector3d(2, 0, 0));
    EXPECT_DOUBLE_EQ(moved.baseRadius(), 2.0);

    AcDbExtents extents;
    // In x the extents run from the base circle's -2 to the end circle's 2 + 1 = 3. In z they run
    // from 0 to 10.
    ASSERT_EQ(eccentric().getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT_NEAR(extents.minPoint(), -2, -2, 0);
    EXPECT_POINT_NEAR(extents.maxPoint(), 3, 2, 10);
}

TEST_F(ConeTest, SnapsByModeAndMarker) {
    const Ov_Cone cone = eccentric();
    // Marker 0 gives nothing in any mode.
    EXPECT_TRUE(snapPointsOf(cone, AcDb::kOsModeEnd, 0).isEmpty());
    const AcGePoint3dArray end6 = snapPointsOf(cone, AcDb::kOsModeEnd, 6);
    ASSERT_EQ(end6.length(), 1);
    EXPECT_EQ(end6[0], AcGePoint3d(2, 0, 10));
    const AcGePoint3dArray mid2 = snapPointsOf(cone, AcDb::kOsModeMid, 2);
    ASSERT_EQ(mid2.length(), 1);
    EXPECT_EQ(mid2[0], AcGePoint3d(1, 0, 5));
    // The wall marker under the centre mode gives the base, the centre and the top point.
    EXPECT_EQ(snapPointsOf(cone, AcDb::kOsModeCen, 2).length(), 3);
    // The near mode has no branch for the wall marker, so nothing is returned.
    EXPECT_TRUE(snapPointsOf(cone, AcDb::kOsModeNear, 2).isEmpty());
    // A mode the switch does not handle adds no points.
    EXPECT_TRUE(snapPointsOf(cone, AcDb::kOsModeIns, 1).isEmpty());

    /* Seen from the front (along -y) the outline lines run from (3,0,10) to (2,0,0) and from
     * (1,0,10) to (-2,0,0). */
    AcGeMatrix3d front;
    front.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 1),
                         AcGeVector3d(0, -1, 0));
    // The inverse of this orthonormal frame has (0,-1,0) as its third row, so the view runs across
    // the axis.
    const AcGeMatrix3d view = front.inverse();
    const AcGePoint3dArray ends =
        snapPointsOf(cone, AcDb::kOsModeEnd, 3, AcGePoint3d(), AcGePoint3d(), view);
    // Two outline lines give four points. The end-ring points are x = 2 plus or minus 1 and the
    // start-ring points are x = 0 plus or minus 2.
    ASSERT_EQ(ends.length(), 4);
    std::vector<double> xs;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(ends[i].y, 0.0, 1e-9);
        xs.push_back(ends[i].x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], -2.0, 1e-9);
    EXPECT_NEAR(xs[1], 1.0, 1e-9);
    EXPECT_NEAR(xs[2], 2.0, 1e-9);
    EXPECT_NEAR(xs[3], 3.0, 1e-9);
    /* Looking along the axis there is no outline. */
    EXPECT_TRUE(snapPointsOf(cone, AcDb::kOsModeEnd, 3).isEmpty());
    // The perpendicular mode on an outline marker also finds nothing when the outline is empty.
    EXPECT_TRUE(snapPointsOf(cone, AcDb::kOsModePerp, 4).isEmpty());
}

TEST_F(ConeTest, ExplodesByTheDrawModeWord) {
    // With the centre-line and wireframe bits set, explode gives five entities: the axis line
    // first, two wall lines, and circles after them.
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(eccentric().explode(pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 5);
    auto* axis = static_cast<AcDbLine*>(pieces[0]);
    EXPECT_EQ(axis->endPoint(), AcGePoint3d(2, 0, 10));
    /* The wall lines join the two circles at the radii. */
    for (int i = 1; i <= 2; ++i) {
        auto* wall = static_cast<AcDbLine*>(pieces[i]);
        EXPECT_NEAR(wall->startPoint().distanceTo(AcGePoint3d(0, 0, 0)), 2.0, 1e-9);
        EXPECT_NEAR(wall->endPoint().distanceTo(AcGePoint3d(2, 0, 10)), 1.0, 1e-9);
    }
    // The last piece is the end circle, with the apex radius 1.
    EXPECT_DOUBLE_EQ(static_cast<AcDbCircle*>(pieces[4])->radius(), 1.0);
    for (int i = 0; i < pieces.length(); ++i)
        delete static_cast<AcDbEntity*>(pieces[i]);

    // In mesh mode explode returns no pieces. Instead it adds one polygon mesh to model space: 2
    // by 16 and closed in N.
    ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
    pieces.setLogicalLength(0);
    eccentric().explode(pieces);
    EXPECT_TRUE(pieces.isEmpty());
    const std::vector<AcDbObjectId> ids = modelSpaceIds(db);
    ASSERT_EQ(ids.size(), 1u);
    AcDbPolygonMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->mSize(), 2);
    EXPECT_EQ(mesh->nSize(), 16);
    EXPECT_TRUE(mesh->isNClosed());
    mesh->close();
}

/* The solid's volume is the frustum's whatever the offset: each cut parallel to the ends is
 * the same circle moved sideways. */
TEST_F(ConeTest, SolidsHaveTheFrustumVolume) {
    // For the offset cases the expected radii are 1e-5 smaller than given. The tolerances are
    // relative to each expected volume.
    const double shrink = 1e-05;
    const struct {
        const char* name;
        Ov_Cone cone;
        double volume;
        double tolerance;
    } cases[] = {
        {"right frustum",
         Ov_Cone(AcGePoint3d(1, 2, 3), 2.0, AcGePoint3d(1, 2, 13), 1.0, AcGeVector3d(), 2, 16, 0,
                 0),
         frustumVolume(10, 2, 1), 1e-6},
        {"pointed base",
         Ov_Cone(AcGePoint3d(0, 0, 0), 0.0, AcGePoint3d(0, 6, 0), 3.0, AcGeVector3d(), 2, 16, 0, 0),
         frustumVolume(6, 0, 3), 1e-6},
        {"eccentric", eccentric(), frustumVolume(10, 2 - shrink, 1 - shrink), 1e-3},
        // At size 1 the radii's reduction is 2.6e-5 of the volume, which the solid keeps.
        {"eccentric of size 1",
         Ov_Cone(AcGePoint3d(0, 0, 0), 1.0, AcGePoint3d(0, 0, 3), 0.5, AcGeVector3d(0.4, 0, 0), 2,
                 16, 0, 0),
         frustumVolume(3, 1 - shrink, 0.5 - shrink), 1e-7},
        {"eccentric, described from the small end",
         Ov_Cone(AcGePoint3d(2, 0, 10), 1.0, AcGePoint3d(2, 0, 0), 2.0, AcGeVector3d(-2, 0, 0), 2,
                 16, 0, 0),
         frustumVolume(10, 2 - shrink, 1 - shrink), 1e-3},
        {"eccentric, tilted axis",
         Ov_Cone(AcGePoint3d(1, 1, 1), 10.5, AcGePoint3d(9, 1, 7), 10.0, AcGeVector3d(0, 3, 0), 2,
                 16, 0, 0),
         frustumVolume(10, 10.5 - shrink, 10 - shrink), 1e-2},
        {"eccentric, pointed end",
         Ov_Cone(AcGePoint3d(0, 0, 0), 2.0, AcGePoint3d(0, 0, 5), 0.0, AcGeVector3d(1, 0, 0), 2, 16,
                 0, 0),
         frustumVolume(5, 2 - shrink, 0), 1e-3},
        {"offset along the axis",
         Ov_Cone(AcGePoint3d(0, 0, 0), 2.0, AcGePoint3d(0, 0, 5), 1.0, AcGeVector3d(0, 0, 3), 2, 16,
                 0, 0),
         frustumVolume(8, 2, 1), 1e-6},
        {"oblique cylinder on a tilted axis",
         Ov_Cone(AcGePoint3d(0, 0, 0), 1.0, AcGePoint3d(0, 8, 0), 1.005, AcGeVector3d(2, 0, 0), 2,
                 16, 0, 0),
         frustumVolume(8, 1, 1), 1e-3},
        {"oblique cylinder standing upright",
         Ov_Cone(AcGePoint3d(0, 0, 0), 2.0, AcGePoint3d(0, 0, 10), 2.005, AcGeVector3d(1, 0, 0), 2,
                 16, 0, 0),
         frustumVolume(10, 2, 2), 1e-6},
        {"oblique cylinder on an axis out of every world plane",
         Ov_Cone(AcGePoint3d(1, 2, 3), 1.0, AcGePoint3d(3, 5, 9), 1.005, AcGeVector3d(3, -2, 0), 2,
                 16, 0, 0),
         frustumVolume(7, 1, 1), 1e-6},
    };
    // The tolerance is scaled by the expected volume, so it is relative. For example, 1e-3 on
    // about 73.3 allows about 0.073.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbExtents extents;
        // The helper returns the solid's volume and fills in its extents.
        const double volume = takeSolidVolume(c.cone.asAcDb3dSolid(), &extents);
        EXPECT_NEAR(volume, c.volume, c.tolerance * c.volume);
    }
    /* The eccentric solid reaches from the base circle to the moved end circle. */
    AcDbExtents extents;
    takeSolidVolume(eccentric().asAcDb3dSolid(), &extents);
    EXPECT_NEAR(extents.minPoint().x, -2.0, 1e-3);
    EXPECT_NEAR(extents.maxPoint().x, 3.0, 1e-3);
    EXPECT_NEAR(extents.minPoint().z, 0.0, 1e-6);
    EXPECT_NEAR(extents.maxPoint().z, 10.0, 1e-6);
    /* A cone of no height has no solid. */
    EXPECT_EQ(Ov_Cone().asAcDb3dSolid(), nullptr);
    AcArray<void*> entities;
    Ov_Cone().asAcDb3dSolid(AcGeVector3d::kZAxis, entities);
    EXPECT_TRUE(entities.isEmpty());
}

TEST_F(ConeTest, PolyfaceMeshCenterLineForHideAndSubentities) {
    AcArray<AcDbObjectId> ids;
    eccentric().asAcDbPolyFaceMesh(16, ids);
    ASSERT_EQ(ids.length(), 1);
    AcDbPolyFaceMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, ids[0], AcDb::kForRead), Acad::eOk);
    // Sixteen segments give 2 times 17 = 34 vertices and 2 times 16 = 32 triangular faces.
    EXPECT_EQ(mesh->numVertices(), 34);
    EXPECT_EQ(mesh->numFaces(), 32);
    mesh->close();

    AcArray<void*> lines;
    eccentric(0x8).getAcDbCenterlineForHide(AcGeVector3d(0, -1, 0), lines);
    EXPECT_TRUE(lines.isEmpty()); // the module draws no centre lines
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE);
    eccentric().getAcDbCenterlineForHide(AcGeVector3d(0, -1, 0), lines);
    EXPECT_TRUE(lines.isEmpty()); // drawStyle does not ask for it
    // This straight cone has no offset and draw style 0x8, which is the bit that asks for a centre
    // line on hide.
    const Ov_Cone straight(AcGePoint3d(0, 0, 0), 2.0, AcGePoint3d(0, 0, 10), 1.0, AcGeVector3d(), 2,
                           16, 0x8, 0);
    straight.getAcDbCenterlineForHide(AcGeVector3d(0, -1, 0), lines);
    // One view runs across the axis and one along it. Each call adds one line to the same list.
    straight.getAcDbCenterlineForHide(AcGeVector3d(0, 0, 1), lines);
    ASSERT_EQ(lines.length(), 2);
    auto* across = static_cast<AcDbLine*>(lines[0]);
    EXPECT_NEAR(across->startPoint().y, -2.0, 1e-9); // moved by the larger radius
    EXPECT_NEAR(across->endPoint().z, 10.0, 1e-9);
    // Seen along the axis, the line starts at the base.
    EXPECT_EQ(static_cast<AcDbLine*>(lines[1])->startPoint(), AcGePoint3d(0, 0, 0));
    for (int i = 0; i < lines.length(); ++i)
        delete static_cast<AcDbEntity*>(lines[i]);

    const Ov_Cone cone = eccentric();
    // Edge subentities are looked up by index with an empty object id.
    const auto subent = [&cone](int index) {
        return cone.subentPtr(
            AcDbFullSubentPath(AcDbObjectId(), AcDbSubentId(AcDb::kEdgeSubentType, index)));
    };
    // Indices 1 and 5 give no entity.
    EXPECT_EQ(subent(1), nullptr);
    EXPECT_EQ(subent(5), nullptr);
    // Edge 3 is the end circle, centred on the top point.
    AcDbEntity* end = subent(3);
    ASSERT_NE(AcDbCircle::cast(end), nullptr);
    EXPECT_EQ(AcDbCircle::cast(end)->center(), AcGePoint3d(2, 0, 10));
    delete end;
    // Edge 4 is the axis line, ending on the top point.
    AcDbEntity* axis = subent(4);
    ASSERT_NE(AcDbLine::cast(axis), nullptr);
    EXPECT_EQ(AcDbLine::cast(axis)->endPoint(), AcGePoint3d(2, 0, 10));
    delete axis;
}

} // namespace
