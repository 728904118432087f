/* Tests of the round elbow's edits and conversions: grips and their moves, snaps,
 * transformations (mirrors by matrix), centre-line entities, the solid against the analytic
 * torus segment, the meshes in model space, explode and the flat view. */
#include <cmath>
#include <string>
#include <vector>

#include "cust_test_util.h"
#include "db_arc.h"
#include "db_line.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"
#include "db_polyline3d.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "os_process.h"
#include "os_text.h"
#include "ov_torus.h"
#include "cust_angles.h"

namespace {

struct TorusConvertTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Torus::rxInit();
    }
};

/* A quarter bend about (1, 2, 3) in the plane z = 3 from world y to world -x. */
Ov_Torus quarter(double sweep = kPi / 2.0, double rS = 2.0, double rE = 2.0) {
    return Ov_Torus(AcGePoint3d(1, 2, 3), 10.0, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0),
                    kPi / 2.0, sweep, rS, rE, 8, 16, 0, 0);
}

AcGePoint3dArray snaps(const Ov_Torus& torus, AcDb::OsnapMode mode, Adesk::GsMarker marker,
                       const AcGePoint3d& pick = AcGePoint3d::kOrigin) {
    AcGePoint3dArray points;
    AcDbIntArray ids;
    EXPECT_EQ(torus.getOsnapPoints(mode, marker, pick, pick, AcGeMatrix3d(), points, ids),
              Acad::eOk);
    return points;
}

AcGePoint3dArray grips(const Ov_Torus& torus) {
    AcGePoint3dArray points;
    AcDbIntArray modes, ids;
    EXPECT_EQ(torus.getGripPoints(points, modes, ids), Acad::eOk);
    return points;
}

TEST_F(TorusConvertTest, GripLayoutsByTheSweep) {
    const AcGePoint3dArray ordinary = grips(quarter());
    ASSERT_EQ(ordinary.length(), 7);
    EXPECT_POINT_NEAR(ordinary[0], -9, 12, 3);
    EXPECT_POINT_NEAR(ordinary[1], 1, 2, 3);
    EXPECT_POINT_NEAR(ordinary[2], 1, 12, 3);
    EXPECT_POINT_NEAR(ordinary[3], -9, 2, 3);
    EXPECT_POINT_NEAR(ordinary[5], 1, 14, 3);
    EXPECT_POINT_NEAR(ordinary[6], -11, 2, 3);
    const AcGePoint3dArray half = grips(quarter(kPi));
    ASSERT_EQ(half.length(), 8);
    EXPECT_POINT_NEAR(half[0], -9, 12, 3); // the corners of the two quarters
    EXPECT_POINT_NEAR(half[1], -9, -8, 3);
    const AcGePoint3dArray full = grips(quarter(2.0 * kPi));
    ASSERT_EQ(full.length(), 6);
    EXPECT_POINT_NEAR(full[0], 1, 2, 3);
}

TEST_F(TorusConvertTest, GripMovesSetTubeRadiiOrMoveTheElbow) {
    Ov_Torus torus = quarter();
    AcDbIntArray one;
    one.append(5);
    torus.moveGripPointsAt(one, AcGeVector3d(0, 30, 0)); // dragged beyond the bend radius
    EXPECT_EQ(torus.tubeStartRadius(), 10.0);
    one[0] = 6;
    torus.moveGripPointsAt(one, AcGeVector3d(0.5, 0, 0));
    EXPECT_DOUBLE_EQ(torus.tubeEndRadius(), 1.5);
    one[0] = 1;
    torus.moveGripPointsAt(one, AcGeVector3d(1, 1, 1));
    EXPECT_POINT_NEAR(torus.centerPoint(), 2, 3, 4);
    EXPECT_DOUBLE_EQ(torus.tubeStartRadius(), 10.0);

    /* A half turn's start radius grip comes one later, and still sets the start radius. */
    Ov_Torus half = quarter(kPi);
    one[0] = 6;
    half.moveGripPointsAt(one, AcGeVector3d(0, 1, 0));
    EXPECT_DOUBLE_EQ(half.tubeStartRadius(), 3.0);
    EXPECT_POINT_NEAR(half.centerPoint(), 1, 2, 3);

    /* Two indices from the start grip grow a tube of radius 0; three do nothing. */
    Ov_Torus thin = quarter(kPi / 2.0, 2.0, 0.0);
    AcDbIntArray two;
    two.append(2);
    two.append(3);
    thin.moveGripPointsAt(two, AcGeVector3d(-4, 0, 0));
    EXPECT_DOUBLE_EQ(thin.tubeEndRadius(), 4.0);
    two.append(4);
    thin.moveGripPointsAt(two, AcGeVector3d(5, 5, 5));
    EXPECT_POINT_NEAR(thin.centerPoint(), 1, 2, 3);
}

TEST_F(TorusConvertTest, SnapsByModeAndMarker) {
    const Ov_Torus torus = quarter();
    EXPECT_EQ(snaps(torus, AcDb::kOsModeEnd, 0).length(), 0);
    ov_Cust_setTorusCenterlineMode(0);
    const AcGePoint3dArray legs = snaps(torus, AcDb::kOsModeEnd, 1);
    ASSERT_EQ(legs.length(), 3);
    EXPECT_POINT_NEAR(legs[1], -9, 12, 3);
    EXPECT_EQ(snaps(quarter(ov_Cust_degToRad(120.0)), AcDb::kOsModeEnd, 1).length(), 2);
    EXPECT_EQ(snaps(quarter(kPi), AcDb::kOsModeEnd, 1).length(), 6);
    EXPECT_EQ(snaps(torus, AcDb::kOsModeCen, 2).length(), 3);
    const AcGePoint3dArray endRim = snaps(torus, AcDb::kOsModeCen, 6);
    ASSERT_EQ(endRim.length(), 1);
    EXPECT_POINT_NEAR(endRim[0], -9, 2, 3);
    EXPECT_EQ(snaps(torus, AcDb::kOsModeMid, 3).length(), 0);
    EXPECT_EQ(snaps(torus, AcDb::kOsModeNode, 2).length(), 3);
    EXPECT_EQ(snaps(quarter(kPi), AcDb::kOsModeNode, 2).length(), 2); // no corner: no origin
    /* Nearest on the centre line: the pick seen along the view lands on the bend arc. */
    const AcGePoint3dArray near = snaps(torus, AcDb::kOsModeNear, 1, AcGePoint3d(-5, 12, 40));
    ASSERT_EQ(near.length(), 1);
    EXPECT_NEAR(near[0].distanceTo(AcGePoint3d(1, 2, 3)), 10.0, 1e-9);
    EXPECT_NEAR(near[0].z, 3.0, 1e-9);
    const AcGePoint3dArray perpendicular =
        snaps(torus, AcDb::kOsModePerp, 2, AcGePoint3d(21, 2, 3));
    EXPECT_POINT_NEAR(perpendicular[0], 11, 2, 3);
}

TEST_F(TorusConvertTest, MarkersOfSubEntityPaths) {
    const Ov_Torus torus = quarter();
    AcDbIntArray markers;
    for (const AcDbSubentId& id :
         {AcDbSubentId(AcDb::kEdgeSubentType, 4), AcDbSubentId(AcDb::kVertexSubentType, 0),
          AcDbSubentId(AcDb::kVertexSubentType, 6), AcDbSubentId(AcDb::kFaceSubentType, 2)})
        EXPECT_EQ(torus.getGsMarkersAtSubentPath(AcDbFullSubentPath(AcDbObjectId(), id), markers),
                  Acad::eOk);
    ASSERT_EQ(markers.length(), 3);
    EXPECT_EQ(markers[0], 5);
    EXPECT_EQ(markers[1], 1);
    EXPECT_EQ(markers[2], 6);
}

/* A reflection from any source, not only the mirror commands, leaves the bend on the mirror
 * image of its path. */
TEST_F(TorusConvertTest, TransformsKeepTheBendOnTheImageOfItsPath) {
    const AcGeMatrix3d transforms[] = {
        AcGeMatrix3d::scaling(2.0, AcGePoint3d(1, 1, 1)),
        AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0))),
        AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3), AcGePoint3d(4, 0, 0)),
        AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 0, 5), AcGeVector3d(0, 1, 1)))};
    for (const AcGeMatrix3d& transform : transforms) {
        Ov_Torus torus = quarter(kPi / 2.0, 2.0, 1.0);
        const double scale = std::fabs(std::cbrt(transform.det()));
        AcGePoint3d start = torus.getStartPoint(), end = torus.getEndPoint(),
                    mid = torus.getMidPoint();
        start.transformBy(transform);
        end.transformBy(transform);
        mid.transformBy(transform);
        ASSERT_EQ(torus.transformBy(transform), Acad::eOk);
        EXPECT_POINT_NEAR(torus.getStartPoint(), start.x, start.y, start.z);
        EXPECT_POINT_NEAR(torus.getEndPoint(), end.x, end.y, end.z);
        EXPECT_POINT_NEAR(torus.getMidPoint(), mid.x, mid.y, mid.z);
        EXPECT_NEAR(torus.radius(), 10.0 * scale, 1e-9);
        EXPECT_NEAR(torus.tubeStartRadius(), 2.0 * scale, 1e-9);
        EXPECT_NEAR(torus.tubeEndRadius(), 1.0 * scale, 1e-9);
        EXPECT_DOUBLE_EQ(torus.sweepAngle(), kPi / 2.0);
    }
}

/* The arcs of the sub-entity, explode and the centre line follow the bend also when the
 * start axis is not world x and the normal not world z. */
TEST_F(TorusConvertTest, BendArcsFollowTheBend) {
    const Ov_Torus torus(AcGePoint3d(1, 2, 3), 5.0, AcGeVector3d(0, 1, 1), AcGeVector3d(0, -1, 1),
                         0.3, 1.2, 1.0, 1.0, 8, 16, 0, 0);
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE);
    ov_Cust_setTorusCenterlineMode(1);
    AcDbVoidPtrArray exploded;
    ASSERT_EQ(torus.explode(exploded), Acad::eOk);
    AcArray<void*> centerLines;
    torus.getAcDbCenterline(AcGeVector3d::kZAxis, centerLines);
    std::unique_ptr<AcDbEntity> sub(torus.subentPtr(AcDbFullSubentPath()));
    ASSERT_EQ(exploded.length(), 1);
    ASSERT_EQ(centerLines.length(), 1);
    for (AcDbEntity* entity : {static_cast<AcDbEntity*>(exploded[0]),
                               static_cast<AcDbEntity*>(centerLines[0]), sub.get()}) {
        const AcDbArc* arc = AcDbArc::cast(entity);
        ASSERT_NE(arc, nullptr);
        AcGePoint3d start, end;
        arc->getStartPoint(start);
        arc->getEndPoint(end);
        const AcGePoint3d s = torus.getStartPoint(), e = torus.getEndPoint();
        EXPECT_POINT_NEAR(start, s.x, s.y, s.z);
        EXPECT_POINT_NEAR(end, e.x, e.y, e.z);
    }
    delete static_cast<AcDbEntity*>(exploded[0]);
    delete static_cast<AcDbEntity*>(centerLines[0]);

    /* Mode 2: legs carried past the corner by the other end's tube radius. */
    ov_Cust_setTorusCenterlineMode(2);
    AcArray<void*> legs;
    quarter(kPi / 2.0, 2.0, 1.0).getAcDbCenterline(AcGeVector3d::kZAxis, legs);
    ASSERT_EQ(legs.length(), 2);
    EXPECT_POINT_NEAR(static_cast<AcDbLine*>(legs[0])->endPoint(), -10, 12, 3);
    EXPECT_POINT_NEAR(static_cast<AcDbLine*>(legs[1])->endPoint(), -9, 14, 3);
    for (int i = 0; i < legs.length(); ++i)
        delete static_cast<AcDbEntity*>(legs[i]);
}

/* Points of the hidden centre line leave the tube toward the viewer, just above its top at
 * any size of the bend. */
TEST_F(TorusConvertTest, CenterLineForHideClearsTheTube) {
    Ov_Torus torus = quarter();
    AcArray<void*> entities;
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE);
    torus.getAcDbCenterlineForHide(AcGeVector3d::kZAxis, entities);
    EXPECT_EQ(entities.length(), 0); // showCenterlineOnHide clear
    torus.setShowCenterlineOnHide(1);
    ov_Cust_setTorusCenterlineMode(1);
    for (double size : {1.0, 1e-9, 1e-6, 1e3, 1e6, 1e9}) {
        SCOPED_TRACE(size);
        Ov_Torus scaled = torus;
        ASSERT_EQ(scaled.transformBy(AcGeMatrix3d::scaling(size)), Acad::eOk);
        entities.setLogicalLength(0);
        scaled.getAcDbCenterlineForHide(AcGeVector3d::kZAxis, entities);
        ASSERT_EQ(entities.length(), 1);
        auto* polyline = static_cast<AcDb3dPolyline*>(entities[0]);
        ASSERT_EQ(polyline->numVerts(), 16);
        for (int i = 0; i < polyline->numVerts(); ++i) // just above the tube's top
            EXPECT_NEAR(polyline->vertexAt(i)->position().z, (3.0 + 1.01 * 2.0) * size, 1e-6 * size)
                << i;
        delete polyline;
    }
}

/* The solid is the torus segment: its volume by Pappus, its centroid on the bisector of the
 * bend at 2 sin(a/2) (R^2 + r^2/4) / (a R) from the centre. */
TEST_F(TorusConvertTest, SolidIsTheTorusSegment) {
    struct Case {
        AcGeVector3d normal, startAxis;
        double startAngle, sweep;
    } cases[] = {{AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), kPi / 2.0, kPi / 2.0},
                 {AcGeVector3d(0, 2, 2), AcGeVector3d(0, -3, 3), 0.4, 2.0}};
    for (const Case& c : cases) {
        const Ov_Torus torus(AcGePoint3d(1, 2, 3), 10.0, c.normal, c.startAxis, c.startAngle,
                             c.sweep, 2.0, 2.00005, 8, 16, 0, 0);
        std::unique_ptr<AcDb3dSolid> solid(torus.asAcDb3dSolid());
        ASSERT_NE(solid, nullptr);
        double volume = 0.0, moments[3], products[3], principal[3], radii[3];
        AcGePoint3d centroid;
        AcGeVector3d axes[3];
        AcDbExtents box;
        ASSERT_EQ(
            solid->getMassProp(volume, centroid, moments, products, principal, axes, radii, box),
            Acad::eOk);
        EXPECT_NEAR(volume, kPi * 4.0 * 10.0 * c.sweep, 1e-6 * volume);
        const double d = 2.0 * std::sin(c.sweep / 2.0) * (100.0 + 1.0) / (c.sweep * 10.0);
        const AcGePoint3d mid = torus.getMidPoint();
        const AcGePoint3d expected =
            AcGePoint3d(1, 2, 3) + (mid - AcGePoint3d(1, 2, 3)).normal() * d;
        EXPECT_NEAR(centroid.distanceTo(expected), 0.0, 1e-6);
    }
    EXPECT_EQ(quarter(kPi / 2.0, 10.0, 10.0001).asAcDb3dSolid(), nullptr); // reducing
    EXPECT_EQ(quarter(kPi / 2.0, 0.0, 2.0).asAcDb3dSolid(), nullptr);
    // A bend with no plane to turn in (no normal, or a start axis along it) has no solid.
    const AcGeVector3d planeless[][2] = {{AcGeVector3d(0, 0, 0), AcGeVector3d(1, 0, 0)},
                                         {AcGeVector3d(0, 0, 1), AcGeVector3d(0, 0, 2)}};
    for (const auto& frame : planeless) {
        const std::unique_ptr<AcDb3dSolid> solid(Ov_Torus(AcGePoint3d(1, 2, 3), 10.0, frame[0],
                                                          frame[1], 0.0, kPi / 2.0, 2.0, 2.0, 8, 16,
                                                          0, 0)
                                                     .asAcDb3dSolid());
        EXPECT_EQ(solid, nullptr);
    }
    AcArray<void*> entities;
    quarter(kPi / 2.0, 0.0, 0.0).asAcDb3dSolid(AcGeVector3d::kZAxis, entities);
    ASSERT_EQ(entities.length(), 1);
    EXPECT_EQ(entities[0], nullptr);
}

/* A section revolved about any axis: its volume by Pappus, and no section left in the
 * drawing. */
TEST_F(TorusConvertTest, RevolvedSectionLeavesNothingBehind) {
    const size_t before = modelSpaceIds(db).size();
    AcDb3dSolid* solid = nullptr;
    quarter().asACIS(solid, AcGePoint3d(5, 0, 1), AcGePoint3d(0, 0, 1), AcGeVector3d(0, 0, 1), 1.5,
                     AcGeVector3d(1, 0, 0), 0.0, 0.0, kPi / 3.0);
    ASSERT_NE(solid, nullptr);
    double volume = 0.0, moments[3], products[3], principal[3], radii[3];
    AcGePoint3d centroid;
    AcGeVector3d axes[3];
    AcDbExtents box;
    ASSERT_EQ(solid->getMassProp(volume, centroid, moments, products, principal, axes, radii, box),
              Acad::eOk);
    EXPECT_NEAR(volume, kPi * 1.5 * 1.5 * 5.0 * kPi / 3.0, 1e-6 * volume);
    delete solid;
    EXPECT_EQ(modelSpaceIds(db).size(), before);
}

TEST_F(TorusConvertTest, MeshesInModelSpace) {
    Ov_Torus torus = quarter();
    const size_t before = modelSpaceIds(db).size();
    EXPECT_EQ(torus.copyAsMesh(), 1);
    ASSERT_EQ(modelSpaceIds(db).size(), before + 1);
    AcDbPolygonMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, modelSpaceIds(db).back(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->mSize(), 9);
    EXPECT_EQ(mesh->nSize(), 16);
    EXPECT_TRUE(mesh->isNClosed());
    EXPECT_FALSE(mesh->isMClosed());
    mesh->close();

    struct Case {
        double sweep;
        int n, vertices, faces;
    } cases[] = {{ov_Cust_degToRad(90.0), 15, 5 * 17, 2 * 4 * 16},
                 {kPi / 2.0, 16, 7 * 17, 2 * 6 * 16}, // just above a quarter of 360 degrees
                 {ov_Cust_degToRad(100.0), 16, 7 * 17, 2 * 6 * 16}};
    for (const Case& c : cases) {
        AcArray<AcDbObjectId> ids;
        quarter(c.sweep).asAcDbPolyFaceMesh(c.n, ids);
        ASSERT_EQ(ids.length(), 1);
        AcDbPolyFaceMesh* polyface = nullptr;
        ASSERT_EQ(acdbOpenObject(polyface, ids[0], AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(polyface->numVertices(), c.vertices) << c.sweep;
        EXPECT_EQ(polyface->numFaces(), c.faces) << c.sweep;
        polyface->close();
    }
    AcArray<AcDbObjectId> ids;
    quarter(0.0).asAcDbPolyFaceMesh(16, ids);
    EXPECT_EQ(ids.length(), 0); // no bend, no mesh

    /* The outside reader finds the polygon mesh (9 by 16, closed round the tube) and the three
     * polyface meshes with their vertex and face records. */
    ASSERT_EQ(db->dxfOut(_T("torus_meshes.dxf")), Acad::eOk);
    const std::string script =
        "import ezdxf,sys\n"
        "p=ezdxf.readfile('torus_meshes.dxf').modelspace().query('POLYLINE')\n"
        "g=[(e.dxf.m_count,e.dxf.n_count,e.is_n_closed) for e in p if e.is_polygon_mesh]\n"
        "f=[len(e.vertices) for e in p if e.is_poly_face_mesh]\n"
        "sys.exit(0 if g==[(9,16,True)] and f==[85+128,119+192,119+192] else 1)\n";
    int exitCode = -1, error = 0;
    ASSERT_TRUE(ov::os::startProcess(_T("/usr/bin/python3"), {_T("-c"), ov::os::fromDisk(script)},
                                     true, &exitCode, &error));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(TorusConvertTest, ExplodeHandsOverEntitiesOfItsOwn) {
    const Ov_Torus torus = quarter();
    AcDbVoidPtrArray entities;
    ov_CustomDrawMode_set(0);
    EXPECT_EQ(torus.explode(entities), Acad::eOk);
    EXPECT_EQ(entities.length(), 0);
    ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
    const size_t before = modelSpaceIds(db).size();
    ASSERT_EQ(torus.explode(entities), Acad::eOk);
    ASSERT_EQ(entities.length(), 1);
    auto* mesh = static_cast<AcDbPolygonMesh*>(entities[0]);
    EXPECT_TRUE(mesh->objectId().isNull()); // in no database
    EXPECT_EQ(mesh->mSize(), 9);
    EXPECT_EQ(modelSpaceIds(db).size(), before);
    delete mesh;
}

/* Seen in plan, the flat view holds the two silhouette lines (a segment per station pair) and
 * the two end circles seen edge-on. */
TEST_F(TorusConvertTest, FlatViewOfThePlan) {
    Ov_Torus torus = quarter();
    AcGePoint3dArray edge1, edge2;
    torus.getEdgeArrays(&edge1, &edge2); // no view direction without the user interface
    EXPECT_TRUE(edge1.isEmpty() && edge2.isEmpty());
    custUi<void*>("ov_AcCustUtil_getCurrViewDir");
    AcArray<AcDbEntity*> curves;
    ASSERT_EQ(torus.copyAs2DView(&curves, AcGeVector3d::kZAxis), Acad::eOk);
    ASSERT_EQ(curves.length(), 2 * 16 + 2);
    for (int i = 0; i < 32; ++i) {
        const AcDbLine* line = AcDbLine::cast(curves[i]);
        ASSERT_NE(line, nullptr);
        const double d = line->startPoint().distanceTo(AcGePoint3d(1, 2, 0));
        EXPECT_TRUE(std::fabs(d - 12.0) < 1e-6 || std::fabs(d - 8.0) < 1e-6) << d;
    }
    for (int i = 0; i < curves.length(); ++i)
        delete curves[i];

    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE);
    ov_Cust_setTorusCenterlineMode(0);
    const size_t before = modelSpaceIds(db).size();
    EXPECT_EQ(torus.copyAs2DView(), 1);
    EXPECT_EQ(modelSpaceIds(db).size(), before + 34 + 2); // and the two legs
}

TEST_F(TorusConvertTest, ProxyGraphicsAreTheMeshWhenTheDrawingSavesThem) {
    Ov_Torus torus = quarter();
    for (Adesk::Int16 save : {0, 1}) {
        ASSERT_EQ(db->setSaveproxygraphics(save), Acad::eOk);
        ovgi::DisplayList list;
        ovgi::Recorder recorder(list, settings);
        torus.saveAs(&recorder.worldDraw(), AcDb::kR13Save);
        ASSERT_EQ(list.primitives.size(), save == 1 ? 1u : 0u);
        if (save == 1) {
            const ovgi::Primitive& mesh = list.primitives[0];
            EXPECT_EQ(mesh.kind, ovgi::PrimitiveKind::kMesh);
            EXPECT_EQ(mesh.rows, 9u);
            EXPECT_EQ(mesh.columns, 17u);
            EXPECT_EQ(mesh.edgeVisibility.at(0), kAcGiVisible);
            EXPECT_EQ(mesh.traits.selectionMarker, 2);
        }
    }
}

} // namespace
