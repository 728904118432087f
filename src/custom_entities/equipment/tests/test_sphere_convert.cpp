/* Tests of the sphere's edits and conversions: snaps, grips, stretching, extents, the
 * sub-entity, explode, polygon and polyface meshes in model space (the polyface read back by
 * ezdxf), the solid placed elsewhere, the flat view copied and drawn, and proxy graphics. */
#include <cmath>
#include <vector>

#include "cust_test_util.h"
#include "db_point.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_sphere.h"
#include "cust_angles.h"

namespace {

struct SphereConvertTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Sphere::rxInit();
    }
    DrawModeKeeper drawModeKept;
};

TEST_F(SphereConvertTest, SnapsAtThePolesTheCentreAndAlongTheAxis) {
    // The normal (0,0,5) is not of unit length, yet the poles come out at z = 2 and z = -2, so the
    // pole offset is the radius along the unit axis, not the stored vector.
    const Ov_Sphere sphere(AcGePoint3d::kOrigin, AcGeVector3d(0, 0, 5), 2.0, 16, 16, 0, 0);
    // The third argument is the selection marker; end snaps on marker 2 give exactly the two
    // poles, north first.
    AcGePoint3dArray points = snapPointsOf(sphere, AcDb::kOsModeEnd, 2);
    ASSERT_EQ(points.length(), 2);
    EXPECT_POINT_NEAR(points[0], 0, 0, 2);
    EXPECT_POINT_NEAR(points[1], 0, 0, -2);
    // Mid and centre snaps on marker 3 each give the single point (0,0,0), the centre.
    for (AcDb::OsnapMode mode : {AcDb::kOsModeMid, AcDb::kOsModeCen}) {
        points = snapPointsOf(sphere, mode, 3);
        ASSERT_EQ(points.length(), 1);
        EXPECT_POINT_NEAR(points[0], 0, 0, 0);
    }
    // Perpendicular and quadrant snaps on marker 1 give nothing, and so does an end snap on marker
    // 0.
    EXPECT_EQ(snapPointsOf(sphere, AcDb::kOsModePerp, 1).length(), 0);
    EXPECT_EQ(snapPointsOf(sphere, AcDb::kOsModeQuad, 1).length(), 0);
    EXPECT_EQ(snapPointsOf(sphere, AcDb::kOsModeEnd, 0).length(), 0);

    /* Near, in a plan view (the view transform's third row is z): the axis point under the
     * pick, for the centre line only. */
    const Ov_Sphere lying(AcGePoint3d(1, 1, 0), AcGeVector3d(3, 0, 0), 2.0, 16, 16, 0, 0);
    // The lying sphere's axis runs along x through (1,1,0), with poles at (-1,1,0) and (3,1,0);
    // the pick (2.5,4,7), passed as both pick and last point, drops onto the axis at x = 2.5,
    // giving (2.5,1,0).
    const AcGePoint3d pick(2.5, 4, 7);
    points = snapPointsOf(lying, AcDb::kOsModeNear, 1, pick, pick);
    ASSERT_EQ(points.length(), 1);
    EXPECT_POINT_NEAR(points[0], 2.5, 1, 0);
    // Markers 2 and 3 give no near point.
    EXPECT_EQ(snapPointsOf(lying, AcDb::kOsModeNear, 2, pick, pick).length(), 0);
    EXPECT_EQ(snapPointsOf(lying, AcDb::kOsModeNear, 3, pick, pick).length(), 0);
}

TEST_F(SphereConvertTest, GripsAndStretchesMoveTheWholeSphere) {
    // Centre (1,2,3), radius 2 and axis along z put the poles at (1,2,5) and (1,2,1).
    Ov_Sphere sphere(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 5), 2.0, 16, 16, 0, 0);
    AcGePoint3dArray grips, stretch;
    AcDbIntArray modes, ids;
    ASSERT_EQ(sphere.getGripPoints(grips, modes, ids), Acad::eOk);
    ASSERT_EQ(sphere.getStretchPoints(stretch), Acad::eOk);
    // Three grips and no osnap modes or geometry ids; grip 1 is the north pole, grip 2 the south
    // pole, and the stretch points are the same three points in the same order.
    ASSERT_EQ(grips.length(), 3);
    EXPECT_EQ(modes.length() + ids.length(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(grips[i], stretch[i]);
    EXPECT_POINT_NEAR(grips[1], 1, 2, 5);
    EXPECT_POINT_NEAR(grips[2], 1, 2, 1);

    // Moving index 1 alone (the north pole) by (1,0,0) shifts the centre from (1,2,3) to (2,2,3)
    // and both poles with it; the radius stays 2 and the normal reads back as the unit (0,0,1).
    AcDbIntArray one;
    one.append(1);
    ASSERT_EQ(sphere.moveGripPointsAt(one, AcGeVector3d(1, 0, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(sphere.centerPoint(), 2, 2, 3);
    EXPECT_POINT_NEAR(sphere.getNorthPole(), 2, 2, 5);
    EXPECT_POINT_NEAR(sphere.getSouthPole(), 2, 2, 1);
    EXPECT_DOUBLE_EQ(sphere.radius(), 2.0);
    EXPECT_POINT_NEAR(AcGePoint3d::kOrigin + sphere.normal(), 0, 0, 1);

    // Stretching with index 1 alone leaves the centre in place; with indices 1 and 2 together the
    // whole sphere moves by (0,5,0), from (2,2,3) to (2,7,3).
    ASSERT_EQ(sphere.moveStretchPointsAt(one, AcGeVector3d(0, 5, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(sphere.centerPoint(), 2, 2, 3);
    AcDbIntArray two = one;
    two.append(2);
    ASSERT_EQ(sphere.moveStretchPointsAt(two, AcGeVector3d(0, 5, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(sphere.centerPoint(), 2, 7, 3);
}

TEST_F(SphereConvertTest, ExtentsAndSubEntity) {
    // The box is the centre plus or minus the radius on each axis, here (0,1,2) to (2,3,4),
    // whatever the tilt of the axis (1,1,0).
    Ov_Sphere sphere(AcGePoint3d(1, 2, 3), AcGeVector3d(1, 1, 0), 1.0, 16, 16, 0, 0);
    sphere.setColorIndex(4);
    AcDbExtents extents;
    ASSERT_EQ(sphere.getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT_NEAR(extents.minPoint(), 0, 1, 2);
    EXPECT_POINT_NEAR(extents.maxPoint(), 2, 3, 4);
    // An empty path yields a new AcDbPoint at the centre with the sphere's colour 4; the test owns
    // it and deletes it.
    AcDbEntity* sub = sphere.subentPtr(AcDbFullSubentPath());
    ASSERT_NE(AcDbPoint::cast(sub), nullptr);
    EXPECT_EQ(AcDbPoint::cast(sub)->position(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(sub->colorIndex(), 4);
    delete sub;
}

/* Every vertex of the mesh of the id lies on the sphere; its M and N sizes. */
void expectPolygonMeshOnSphere(const AcDbObjectId& id, const Ov_Sphere& sphere, int m, int n) {
    // Opens the mesh for read, checks it is closed in M and open in N with m × n vertices, each
    // the radius from the centre within 1e-9, then closes it.
    AcDbPolygonMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->mSize(), m);
    EXPECT_EQ(mesh->nSize(), n);
    EXPECT_TRUE(mesh->isMClosed());
    EXPECT_FALSE(mesh->isNClosed());
    ASSERT_EQ(mesh->numVertices(), m * n);
    for (int i = 0; i < mesh->numVertices(); ++i)
        EXPECT_NEAR(mesh->vertexAt(i)->position().distanceTo(sphere.centerPoint()), sphere.radius(),
                    1e-9);
    mesh->close();
}

TEST_F(SphereConvertTest, MeshesInModelSpace) {
    Ov_Sphere sphere(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 1), 2.0, 16, 16, 0, 0);
    const size_t before = modelSpaceIds(db).size();
    // With densities 16 and 16 the copy is one new model-space polygon mesh: 16 rows closed around
    // the axis, 17 points per row from pole to pole, 272 vertices.
    EXPECT_EQ(sphere.copyAsMesh(), 1);
    ASSERT_EQ(modelSpaceIds(db).size(), before + 1);
    expectPolygonMeshOnSphere(modelSpaceIds(db).back(), sphere, 16, 17);

    /* Densities that make no body are raised to the fewest that do. */
    sphere.setMDensity(0);
    sphere.setNDensity(-5);
    EXPECT_EQ(sphere.copyAsMesh(), 1);
    expectPolygonMeshOnSphere(modelSpaceIds(db).back(), sphere, 3, 3);

    AcArray<AcDbObjectId> ids;
    // The polyface follows its own density argument, not the stored densities: 15 is taken up to
    // 16, giving 17 × 17 = 289 vertices and 2 × 16 × 16 = 512 triangles.
    sphere.asAcDbPolyFaceMesh(15, ids);
    ASSERT_EQ(ids.length(), 1);
    AcDbPolyFaceMesh* polyface = nullptr;
    ASSERT_EQ(acdbOpenObject(polyface, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(polyface->numVertices(), 289);
    EXPECT_EQ(polyface->numFaces(), 512);
    polyface->close();
    Ov_Sphere starburst(AcGePoint3d(), AcGeVector3d(0, 0, 1), 1.0, 16, 16, 0x40, 0);
    // ids still holds a single id after this second call, so the call does not add to what the
    // array held; draw style 0x40 does not stop the conversion.
    starburst.asAcDbPolyFaceMesh(16, ids);
    EXPECT_EQ(ids.length(), 1);

    /* The outside reader finds the polyface mesh: 289 vertices and 512 faces. */
    ASSERT_EQ(db->dxfOut(_T("sphere_meshes.dxf")), Acad::eOk);
    // The test stops here unless OV_TEST_SOURCE_DIR is set.
    const char* source = getenv("OV_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // ezdxf lists a polyface mesh's face records among its vertices, so the single polyface must
    // report 289 + 512 = 801; the script's exit status carries the result.
    const std::string script =
        "import ezdxf,sys\n"
        "m=[e for e in ezdxf.readfile('sphere_meshes.dxf').modelspace().query('POLYLINE')"
        " if e.is_poly_face_mesh]\n"
        "sys.exit(0 if len(m)==1 and len(m[0].vertices)==289+512 else 1)\n";
    int exitCode = -1, error = 0;
    // python3 runs the script through -c; the call itself must succeed and the child's exit code
    // lands in exitCode.
    ASSERT_TRUE(ov::os::startProcess(_T("/usr/bin/python3"), {_T("-c"), ov::os::fromDisk(script)},
                                     true, &exitCode, &error));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(SphereConvertTest, ExplodeHandsOverAMeshOfItsOwn) {
    // mDensity 32 and nDensity 16, colour 5; in wireframe mode explode returns eOk and hands back
    // no pieces.
    Ov_Sphere sphere(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), 2.0, 32, 16, 0, 0);
    sphere.setColorIndex(5);
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(sphere.explode(pieces), Acad::eOk);
    EXPECT_EQ(pieces.length(), 0);

    // In mesh mode the single piece is a new polygon mesh given to the caller and not added to the
    // database (null id), so the test deletes it.
    ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
    const size_t before = modelSpaceIds(db).size();
    ASSERT_EQ(sphere.explode(pieces), Acad::eOk);
    EXPECT_EQ(modelSpaceIds(db).size(), before); // handed to the caller, not added
    ASSERT_EQ(pieces.length(), 1);
    auto* mesh = AcDbPolygonMesh::cast(static_cast<AcRxObject*>(pieces[0]));
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->objectId().isNull());
    // 32 rows from mDensity and 17 = 16 + 1 points per row, each vertex 2 from (1,2,3).
    EXPECT_EQ(mesh->mSize(), 32); // more meridians than nDensity: no reading past the points
    EXPECT_EQ(mesh->nSize(), 17);
    EXPECT_TRUE(mesh->isMClosed());
    ASSERT_EQ(mesh->numVertices(), 32 * 17);
    for (int i = 0; i < mesh->numVertices(); ++i)
        EXPECT_NEAR(mesh->vertexAt(i)->position().distanceTo(AcGePoint3d(1, 2, 3)), 2.0, 1e-9);
    // The mesh takes the sphere's colour and the database's current layer.
    EXPECT_EQ(mesh->colorIndex(), 5);
    EXPECT_EQ(mesh->layerId(), db->clayer());
    delete mesh;
}

TEST_F(SphereConvertTest, SolidPlacedAtAPosition) {
    // Draw style 0x40 still gives a solid through asACIS, while asAcDb3dSolid returns null for
    // 0x40.
    const Ov_Sphere sphere(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 0), 1.5, 16, 16, 0x40, 0);
    // The solid is built at the given point, not at the centre (1,2,3): radius 1.5 gives volume
    // 4/3 π × 3.375 = 4.5π ≈ 14.137 with the centroid at (-4,0,2).
    AcDb3dSolid* solid = sphere.asACIS(AcGePoint3d(-4, 0, 2));
    ASSERT_NE(solid, nullptr);
    double volume = 0.0, moments[3], products[3], principal[3], radii[3];
    AcGePoint3d centroid;
    AcGeVector3d axes[3];
    AcDbExtents box;
    ASSERT_EQ(solid->getMassProp(volume, centroid, moments, products, principal, axes, radii, box),
              Acad::eOk);
    EXPECT_NEAR(volume, 4.0 / 3.0 * kPi * 1.5 * 1.5 * 1.5, 1e-6);
    EXPECT_POINT_NEAR(centroid, -4, 0, 2);
    delete solid;
}

TEST_F(SphereConvertTest, FlatViewCopyAddsTheProjectedCircles) {
    custUi<void (*)(int)>("ovtestCustUi_setViewDirMissing"); // loaded: the view is along z
    /* Tilted, so that no circle is seen edge-on and the centre line has a projection. */
    Ov_Sphere sphere(AcGePoint3d(1, 2, 3), AcGeVector3d(1, 1, 1), 2.0, 16, 16, 0, 0);
    // Wireframe mode adds six projected curves; the centre-line word adds a seventh, the axis
    // projection; each new entity must have z = 0 extents within 1e-9.
    for (int word : {OV_CUSTDRAW_WIREFRAME, OV_CUSTDRAW_CENTERLINE}) {
        ov_CustomDrawMode_set(word);
        const size_t before = modelSpaceIds(db).size();
        EXPECT_EQ(sphere.copyAs2DView(), 1);
        const std::vector<AcDbObjectId> after = modelSpaceIds(db);
        ASSERT_EQ(after.size(), before + (word == OV_CUSTDRAW_CENTERLINE ? 7 : 6));
        for (size_t i = before; i < after.size(); ++i) {
            AcDbEntity* curve = nullptr;
            ASSERT_EQ(acdbOpenObject(curve, after[i], AcDb::kForRead), Acad::eOk);
            AcDbExtents extents;
            ASSERT_EQ(curve->getGeomExtents(extents), Acad::eOk);
            EXPECT_NEAR(extents.minPoint().z, 0.0, 1e-9); // in the view plane
            EXPECT_NEAR(extents.maxPoint().z, 0.0, 1e-9);
            curve->close();
        }
    }
}

TEST_F(SphereConvertTest, FlatViewDrawingShowsTheShellAndTheProjectedCircles) {
    Ov_Sphere sphere(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), 2.0, 16, 16, 0, 0);
    ovgi::DisplayList list;
    ovgi::DrawSettings worldOnly;
    // Without a viewport only the world drawing is recorded.
    worldOnly.hasViewport = false;
    ovgi::Recorder recorder(list, worldOnly);
    AcGeVector3d view(0, 0, 1);
    // Returns 1 and records seven primitives in order.
    EXPECT_EQ(sphere.drawAs2DView(&recorder.worldDraw(), view), 1);
    /* The shell; then in the plane z = 0 the outline, the two meridians seen edge-on as
     * segments across the sphere, the equator and the two latitudes seen square-on. */
    ASSERT_EQ(list.primitives.size(), 7u);
    EXPECT_EQ(list.primitives[0].kind, ovgi::PrimitiveKind::kShell);
    // The shell carries 17 × 17 = 289 points, 17 meridians of 17 points.
    EXPECT_EQ(list.primitives[0].points.size(), 17u * 17u);
    // One expected radius per curve after the shell: outline 2, two edge-on meridians marked 0 and
    // drawn as segments, equator 2, and latitudes at ±45° of radius 2 cos(π/4) ≈ 1.414.
    const double radii[] = {2.0, 0.0, 0.0, 2.0, 2.0 * std::cos(kPi / 4), 2.0 * std::cos(kPi / 4)};
    for (size_t i = 1; i < 7; ++i) {
        const ovgi::Primitive& curve = list.primitives[i];
        if (radii[i - 1] == 0.0) {
            ASSERT_EQ(curve.kind, ovgi::PrimitiveKind::kPolyline) << i;
            ASSERT_EQ(curve.points.size(), 2u);
            // An edge-on meridian spans the diameter, 4, lying in z = 0.
            EXPECT_NEAR(curve.points[0].distanceTo(curve.points[1]), 4.0, 1e-9);
            EXPECT_NEAR(curve.points[0].z, 0.0, 1e-9);
        } else {
            ASSERT_EQ(curve.kind, ovgi::PrimitiveKind::kCircle) << i;
            EXPECT_NEAR(curve.radius, radii[i - 1], 1e-9);
            // Each circle is centred on (1,2,3) dropped onto z = 0.
            EXPECT_POINT_NEAR(curve.center, 1, 2, 0);
        }
    }
}

TEST_F(SphereConvertTest, ProxyGraphicsAreTheMeshWhenTheDrawingSavesThem) {
    // nDensity 10, so the mesh has 11 rows.
    Ov_Sphere sphere(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), 2.0, 16, 10, 0, 0);
    ov_CustomDrawMode_set(0);
    // Save flag 0 records nothing; flag 1 records one mesh of 11 rows, first edge visible,
    // selection marker 2.
    for (Adesk::Int16 save : {0, 1}) {
        const ovgi::DisplayList list = proxyGraphicsOf(sphere, save);
        ASSERT_EQ(list.primitives.size(), save == 1 ? 1u : 0u);
        if (save == 1) {
            EXPECT_EQ(list.primitives[0].kind, ovgi::PrimitiveKind::kMesh);
            EXPECT_EQ(list.primitives[0].rows, 11u);
            EXPECT_EQ(list.primitives[0].edgeVisibility.at(0), kAcGiVisible);
            EXPECT_EQ(list.primitives[0].traits.selectionMarker, 2);
        }
    }
}

} // namespace
