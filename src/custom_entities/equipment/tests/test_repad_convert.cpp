/* Tests of the reinforcing pad's editing and conversions: grips and their moves, stretch,
 * snaps, transformation, explosion, the meshes and the two-dimensional view in model space,
 * and the solid checked by the points it holds and by its volume integrated independently. */
#include <cmath>
#include <vector>

#include "cust_test_util.h"
#include "db_line.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"
#include "db_polyline3d.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_repad.h"
#include "cust_angles.h"

namespace {

class RePadConvertTest : public ZeroDrawModeTest<Ov_RePad> {};

/* Shell radius 500 about the y axis, nozzle along z, hole 50, outline 200 along the shell and
 * 150 round it, 20 thick, normal 600 long. */
Ov_RePad padToConvert(short drawStyle = 0, double holeRadius = 50.0) {
    return Ov_RePad(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 600), 500.0, holeRadius,
                    AcGeVector3d(0, 200, 0), 150.0, 20.0, 16, drawStyle);
}

TEST_F(RePadConvertTest, GripsAndWhatMovingThemChanges) {
    const AcGePoint3dArray grips = gripPointsOf(padToConvert());
    ASSERT_EQ(grips.length(), 7);
    EXPECT_POINT_NEAR(grips[0], 0, 200, 0);
    EXPECT_POINT_NEAR(grips[1], 0, 200, 500);
    EXPECT_POINT_NEAR(grips[2], 0, 50, 500);
    EXPECT_POINT_NEAR(grips[3], 150, 0, 0); // A^ x N^
    EXPECT_POINT_NEAR(grips[4], 0, 0, 0);
    EXPECT_POINT_NEAR(grips[5], 0, 0, 500);
    EXPECT_POINT_NEAR(grips[6], 0, 0, 520);

    for (int index : {4, 5, 6}) {
        Ov_RePad moved = padToConvert();
        moved.moveGripPointsAt(indexArray({index}), AcGeVector3d(7, 8, 9));
        EXPECT_EQ(dwgBytes(moved), dwgBytes(padToConvert())) << index;
    }
    Ov_RePad both = padToConvert();
    both.moveGripPointsAt(indexArray({0, 4}), AcGeVector3d(7, 8, 9));
    EXPECT_EQ(both.center(), AcGePoint3d(7, 8, 9));
    EXPECT_EQ(both.axialVec(), AcGeVector3d(0, 200, 0));

    // The radial length: kept for a drag onto Pc, capped at a quarter of the circumference.
    Ov_RePad radial = padToConvert();
    radial.moveGripPointsAt(indexArray({3}), AcGeVector3d(-150, 0, 0));
    EXPECT_EQ(radial.radialLen(), 150.0);
    radial.moveGripPointsAt(indexArray({3}), AcGeVector3d(5000, 0, 0));
    EXPECT_NEAR(radial.radialLen(), 250.0 * kPi, 1e-9);
    radial.moveGripPointsAt(indexArray({3}), AcGeVector3d(100.0 - 250.0 * kPi, 0, 0));
    EXPECT_NEAR(radial.radialLen(), 100.0, 1e-9);

    // The hole radius stays below |A|.
    Ov_RePad hole = Ov_RePad(AcGePoint3d(), AcGeVector3d(0, 0, 1), 500, 50, AcGeVector3d(0, 100, 0),
                             150, 20, 16, 0);
    hole.moveGripPointsAt(indexArray({2}), AcGeVector3d(0, 70, 0));
    EXPECT_EQ(hole.holeRadius(), 50.0);
    hole.moveGripPointsAt(indexArray({2}), AcGeVector3d(0, 30, 0));
    EXPECT_NEAR(hole.holeRadius(), 80.0, 1e-9);

    // Dragging the axial grips off the plane across the nozzle keeps the frame square.
    Ov_RePad axial = padToConvert();
    axial.moveGripPointsAt(indexArray({1}), AcGeVector3d(30, 100, 40));
    EXPECT_POINT_NEAR(axial.axialVec(), 30, 300, 0);
    EXPECT_EQ(axial.normal(), AcGeVector3d(0, 0, 600));
    axial.moveGripPointsAt(indexArray({0}), AcGeVector3d(-30, -300, 77));
    EXPECT_POINT_NEAR(axial.axialVec(), 30, 300, 0); // nothing left across the nozzle

    // No stretch points, but a stretch moves the whole pad.
    Ov_RePad stretched = padToConvert();
    AcGePoint3dArray none;
    EXPECT_EQ(stretched.getStretchPoints(none), Acad::eOk);
    EXPECT_EQ(none.length(), 0);
    EXPECT_EQ(stretched.moveStretchPointsAt(AcDbIntArray(), AcGeVector3d(1, 2, 3)), Acad::eOk);
    EXPECT_EQ(stretched.center(), AcGePoint3d(1, 2, 3));
}

TEST_F(RePadConvertTest, SnapsByModeAndMarker) {
    struct Case {
        AcDb::OsnapMode mode;
        Adesk::GsMarker marker;
        std::vector<double> z;
    } cases[] = {
        {AcDb::kOsModeEnd, 1, {520, 0}},    {AcDb::kOsModeEnd, 2, {520, 500}},
        {AcDb::kOsModeCen, 1, {}},          {AcDb::kOsModeCen, 2, {500, 520}},
        {AcDb::kOsModeNode, 1, {500, 520}}, {AcDb::kOsModeMid, 2, {}},
        {AcDb::kOsModeNode, 0, {}},
    };
    for (const Case& c : cases) {
        AcGePoint3dArray points;
        AcDbIntArray ids;
        EXPECT_EQ(padToConvert().getOsnapPoints(c.mode, c.marker, AcGePoint3d(), AcGePoint3d(),
                                                AcGeMatrix3d(), points, ids),
                  Acad::eOk);
        ASSERT_EQ(points.length(), static_cast<int>(c.z.size())) << c.mode << " " << c.marker;
        for (int i = 0; i < points.length(); ++i)
            EXPECT_POINT_NEAR(points[i], 0, 0, c.z[i]);
    }
}

TEST_F(RePadConvertTest, TransformScalesEveryLength) {
    Ov_RePad scaled = padToConvert();
    AcGeMatrix3d scale;
    scale.setToScaling(2.0, AcGePoint3d(10, -5, 3));
    EXPECT_EQ(scaled.transformBy(scale), Acad::eOk);
    EXPECT_NEAR(scaled.radius(), 1000.0, 1e-9);
    EXPECT_NEAR(scaled.holeRadius(), 100.0, 1e-9);
    EXPECT_NEAR(scaled.radialLen(), 300.0, 1e-9);
    EXPECT_NEAR(scaled.thickness(), 40.0, 1e-9);
    EXPECT_NEAR(scaled.normal().length(), 1200.0, 1e-9);
    EXPECT_NEAR(scaled.axialVec().length(), 400.0, 1e-9);
    EXPECT_POINT_NEAR(scaled.center(), -10, 5, -3);
    // Without a shell radius the lengths keep their values.
    Ov_RePad flat = padToConvert();
    flat.setRadius(0.0);
    flat.transformBy(scale);
    EXPECT_EQ(flat.radialLen(), 150.0);
}

TEST_F(RePadConvertTest, ExplodeHandsBackEntitiesOutsideTheDrawing) {
    ov_CustomDrawMode_set(0x13);
    const size_t before = modelSpaceIds(db).size();
    AcDbVoidPtrArray entities;
    EXPECT_EQ(padToConvert().explode(entities), Acad::eOk);
    ASSERT_EQ(entities.length(), 6);
    auto* line = static_cast<AcDbEntity*>(entities[0]);
    ASSERT_TRUE(line->isKindOf(AcDbLine::desc()));
    EXPECT_POINT_NEAR(static_cast<AcDbLine*>(line)->endPoint(), 0, 0, 520);
    for (int i = 1; i <= 4; ++i) {
        auto* polyline = AcDb3dPolyline::cast(static_cast<AcRxObject*>(entities[i]));
        ASSERT_NE(polyline, nullptr);
        EXPECT_EQ(polyline->numVerts(), 17);
    }
    auto* mesh = AcDbPolygonMesh::cast(static_cast<AcRxObject*>(entities[5]));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mSize(), 4);
    EXPECT_EQ(mesh->nSize(), 17);
    EXPECT_EQ(mesh->numVertices(), 68);
    EXPECT_TRUE(mesh->objectId().isNull());
    EXPECT_EQ(modelSpaceIds(db).size(), before);
    for (int i = 0; i < entities.length(); ++i)
        delete static_cast<AcDbEntity*>(entities[i]);

    AcDbVoidPtrArray broken;
    EXPECT_EQ(padToConvert(0, 600.0).explode(broken), Acad::eOk);
    ASSERT_EQ(broken.length(), 1); // the centre line alone
    delete static_cast<AcDbEntity*>(broken[0]);
}

TEST_F(RePadConvertTest, MeshesAndFlatViewInModelSpace) {
    Ov_RePad converted = padToConvert();
    size_t before = modelSpaceIds(db).size();
    EXPECT_EQ(converted.copyAsMesh(), 1);
    ASSERT_EQ(modelSpaceIds(db).size(), before + 1);
    AcDbPolygonMesh* grid = nullptr;
    ASSERT_EQ(acdbOpenObject(grid, modelSpaceIds(db).back(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(grid->mSize(), 4);
    EXPECT_EQ(grid->numVertices(), 68);
    grid->close();

    AcArray<AcDbObjectId> ids;
    EXPECT_EQ(converted.asAcDbPolyFaceMesh(AcGeVector3d(), AcDbObjectId(), 3, 16, ids), 1);
    ASSERT_EQ(ids.length(), 1);
    AcDbPolyFaceMesh* faces = nullptr;
    ASSERT_EQ(acdbOpenObject(faces, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(faces->numVertices(), 80);
    EXPECT_EQ(faces->numFaces(), 96);
    faces->close();

    before = modelSpaceIds(db).size();
    EXPECT_EQ(padToConvert(0x2).copyAsPolyFaceMesh(15), 1);
    ASSERT_EQ(modelSpaceIds(db).size(), before + 1);
    ASSERT_EQ(acdbOpenObject(faces, modelSpaceIds(db).back(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(faces->numVertices(), 7 * 16);
    EXPECT_EQ(faces->numFaces(), 5 * 16 * 2);
    Adesk::Int16 corner[3];
    for (Adesk::UInt16 k = 0; k < 3; ++k)
        faces->faceAt(31)->getVertexAt(k, corner[k]); // the second face of ring 1's last quad
    EXPECT_EQ(corner[0], 32);
    EXPECT_EQ(corner[1], 1);
    EXPECT_EQ(corner[2], 17);
    faces->close();

    // Failures answer 0 and leave nothing behind: no geometry, too many vertices for the
    // 16-bit face records.
    before = modelSpaceIds(db).size();
    EXPECT_EQ(padToConvert(0, 600.0).copyAsPolyFaceMesh(16), 0);
    EXPECT_EQ(padToConvert().copyAsPolyFaceMesh(8000), 0);
    EXPECT_EQ(padToConvert().asAcDbPolyFaceMesh(8000, ids), 0);
    EXPECT_EQ(padToConvert(0, 600.0).copyAsMesh(), 0);
    EXPECT_EQ(padToConvert(0, 600.0).copyAs2DView(), 0);
    EXPECT_EQ(modelSpaceIds(db).size(), before);

    // Seen from +z, a pad whose nozzle runs along x: rings and centre line flat in z = 0.
    custUi<const char* (*)()>("ovtestCustUi_log");
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE);
    Ov_RePad sideways(AcGePoint3d(0, 0, 0), AcGeVector3d(600, 0, 0), 500.0, 50.0,
                      AcGeVector3d(0, 200, 0), 150.0, 20.0, 16, 0);
    EXPECT_EQ(sideways.copyAs2DView(), 1);
    const std::vector<AcDbObjectId> after = modelSpaceIds(db);
    ASSERT_EQ(after.size(), before + 5);
    for (size_t i = before; i < before + 4; ++i) {
        AcDb3dPolyline* ring = nullptr;
        ASSERT_EQ(acdbOpenObject(ring, after[i], AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(ring->numVerts(), 17);
        EXPECT_EQ(ring->polyType(), AcDb::k3dQuadSplinePoly);
        AcDbExtents box;
        ASSERT_EQ(ring->getGeomExtents(box), Acad::eOk);
        EXPECT_NEAR(box.minPoint().z, 0.0, 1e-9);
        EXPECT_NEAR(box.maxPoint().z, 0.0, 1e-9);
        ring->close();
    }
    AcDbLine* axis = nullptr;
    ASSERT_EQ(acdbOpenObject(axis, after.back(), AcDb::kForRead), Acad::eOk);
    EXPECT_POINT_NEAR(axis->endPoint(), 520, 0, 0);
    axis->close();
}

TEST_F(RePadConvertTest, ExtentsHoldTheRingsAndTheSubEntityIsTheAxis) {
    AcDbExtents extents;
    EXPECT_EQ(padToConvert().getGeomExtents(extents), Acad::eOk);
    EXPECT_NEAR(extents.maxPoint().y, 200.0, 1e-9);
    EXPECT_NEAR(extents.maxPoint().z, 520.0, 1e-6);
    AcDbEntity* line = padToConvert().subentPtr(AcDbFullSubentPath());
    ASSERT_NE(line, nullptr);
    EXPECT_POINT_NEAR(static_cast<AcDbLine*>(line)->endPoint(), 0, 0, 520);
    delete line;
}

/* Whether the solid holds the point: a small cube about it keeps some volume. */
bool holds(const AcDb3dSolid& solid, const AcGePoint3d& point) {
    auto* probe = new AcDb3dSolid;
    probe->createBox(0.5, 0.5, 0.5);
    probe->transformBy(AcGeMatrix3d::translation(point.asVector()));
    auto* copy = new AcDb3dSolid;
    copy->setShape(solid.shape());
    const bool inside = copy->booleanOper(AcDb::kBoolIntersect, probe) == Acad::eOk &&
                        !copy->isNull() && takeSolidVolume(copy) > 0.1;
    if (!inside)
        delete copy;
    delete probe;
    return inside;
}

/* The plain pad's volume by a midpoint sum in cylindrical coordinates about the shell axis:
 * r from R to R + T, the angle from the nozzle, y along the shell; a point counts when it
 * lies within the outline ellipse, within the disc of radius Rh + L and outside the hole. */
double plainVolume() {
    const double R = 500, T = 20, Rh = 50, L = 150, A = 200;
    const int nr = 8, na = 800, ny = 800;
    const double da = 1.0 / na, dy = 2.0 * A / ny, dr = T / nr;
    double volume = 0.0;
    for (int i = 0; i < nr; ++i) {
        const double r = R + (i + 0.5) * dr;
        for (int j = 0; j < na; ++j) {
            const double angle = -0.5 + (j + 0.5) * da;
            const double x = r * std::sin(angle);
            for (int k = 0; k < ny; ++k) {
                const double y = -A + (k + 0.5) * dy;
                const double across = x * x + y * y;
                if (x * x / (L * L) + y * y / (A * A) <= 1.0 && across <= (Rh + L) * (Rh + L) &&
                    across >= Rh * Rh)
                    volume += r * dr * da * dy;
            }
        }
    }
    return volume;
}

TEST_F(RePadConvertTest, SolidHoldsThePlateAndNotTheHoleOrTheShell) {
    std::unique_ptr<AcDb3dSolid> plain(padToConvert().asAcDb3dSolid());
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(holds(*plain, AcGePoint3d(0, 120, 510)));
    EXPECT_TRUE(holds(*plain, AcGePoint3d(100, 0, std::sqrt(510.0 * 510.0 - 100.0 * 100.0))));
    EXPECT_FALSE(holds(*plain, AcGePoint3d(0, 0, 510)));   // the hole
    EXPECT_FALSE(holds(*plain, AcGePoint3d(0, 120, 490))); // the shell
    EXPECT_FALSE(holds(*plain, AcGePoint3d(0, 120, 530))); // above the plate
    EXPECT_FALSE(holds(*plain, AcGePoint3d(140, 150, std::sqrt(510.0 * 510.0 - 140.0 * 140.0))));
    EXPECT_NEAR(takeSolidVolume(plain.release()), plainVolume(), 0.005 * plainVolume());

    // An outline wider round the shell than along it still clips the plate.
    std::unique_ptr<AcDb3dSolid> wide(Ov_RePad(AcGePoint3d(), AcGeVector3d(0, 0, 600), 500.0, 50.0,
                                               AcGeVector3d(0, 100, 0), 150.0, 20.0, 16, 0)
                                          .asAcDb3dSolid());
    ASSERT_NE(wide, nullptr);
    EXPECT_TRUE(holds(*wide, AcGePoint3d(140, 0, std::sqrt(510.0 * 510.0 - 140.0 * 140.0))));
    EXPECT_FALSE(holds(*wide, AcGePoint3d(0, 120, 510)));

    // The saddle keeps the plate under its collar closed and has the collar's bore above.
    std::unique_ptr<AcDb3dSolid> saddle(padToConvert(0x2).asAcDb3dSolid());
    ASSERT_NE(saddle, nullptr);
    EXPECT_TRUE(holds(*saddle, AcGePoint3d(0, 0, 510)));
    EXPECT_TRUE(holds(*saddle, AcGePoint3d(0, 60, 580)));
    EXPECT_FALSE(holds(*saddle, AcGePoint3d(0, 0, 580)));
    EXPECT_FALSE(holds(*saddle, AcGePoint3d(0, 120, 490)));

    // The olet's boss grows with the normal's length, not with the thickness.
    std::unique_ptr<AcDb3dSolid> olet(padToConvert(0x1).asAcDb3dSolid());
    ASSERT_NE(olet, nullptr);
    EXPECT_TRUE(holds(*olet, AcGePoint3d(0, 0, 900)));
    EXPECT_FALSE(holds(*olet, AcGePoint3d(0, 0, 1010)));
    EXPECT_FALSE(holds(*olet, AcGePoint3d(0, 0, 480)));

    // Placed by the pad's frame: turned and moved, the solid follows.
    Ov_RePad turned = padToConvert();
    AcGeMatrix3d motion = AcGeMatrix3d::rotation(kPi / 2.0, AcGeVector3d::kXAxis);
    motion = AcGeMatrix3d::translation(AcGeVector3d(10, 20, 30)) * motion;
    turned.transformBy(motion);
    std::unique_ptr<AcDb3dSolid> moved(turned.asAcDb3dSolid());
    ASSERT_NE(moved, nullptr);
    AcGePoint3d inPlate(0, 120, 510);
    EXPECT_TRUE(holds(*moved, inPlate.transformBy(motion)));

    EXPECT_EQ(padToConvert(0, 600.0).asAcDb3dSolid(), nullptr);
    AcArray<void*> entities;
    padToConvert().asAcDb3dSolid(AcGeVector3d(0, 0, 1), entities);
    ASSERT_EQ(entities.length(), 1);
    delete static_cast<AcDb3dSolid*>(entities[0]);
}

} // namespace
