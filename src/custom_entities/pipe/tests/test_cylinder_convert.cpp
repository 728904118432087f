/* Tests of the round pipe's conversions: the polygon mesh in model space, the solids bound to a
 * viewport (breaks and the front clip plane), centre lines plain and lifted, the flat view of a
 * broken pipe, the sub-entities by selection marker, and the polyface meshes with their
 * builders, clipped strips and section caps. */
#include <cmath>
#include <set>

#include "AcGePlane.h"
#include "cust_test_util.h"
#include "cylinder_values.h"
#include "db_circle.h"
#include "db_dictionary.h"
#include "db_line.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"
#include "os_process.h"
#include "entity_test_util.h"
#include "ov_cust_dict.h"
#include "ov_cust_settings.h"
#include "ov_cylinder.h"

namespace {

struct CylinderConvertTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Cylinder::rxInit();
        db->setFilename(_T("C:\\Plant\\Pipes.dwg"));
        custUi<void*>("ov_AcCustUtil_getCustKey");
        /* Seen obliquely from above and beyond the end, in window 1. */
        settings.view.camera = AcGePoint3d(15, 0, 10);
        settings.view.target = AcGePoint3d(5, 0, 0);
        settings.view.up = AcGeVector3d(0, 0, 1);
    }
    void TearDown() override {
        if (auto setClip = custUi<void (*)(int, const AcGePoint3d*, const AcGeVector3d*)>(
                "ovtestCustUi_setFrontClip"))
            setClip(0, nullptr, nullptr);
        CustDrawTest::TearDown();
    }
    /* A pipe along x from the origin, length 10, radius 1, in model space, open for read. */
    Ov_Cylinder* addPipe(short drawStyle) {
        auto* pipe =
            new Ov_Cylinder(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, 2, 16, drawStyle, 0);
        pipe->setDatabaseDefaults(db);
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, pipe), Acad::eOk);
        space->close();
        pipe->downgradeOpen();
        return pipe;
    }
    /* The record of one gap from 0.4 to 0.6 for window 1, in the given style. */
    void breakPipe(const Ov_Cylinder* pipe, int style) {
        putBreaks(pipe->objectId(), {0.4, 0.6}, style);
    }
    /* Draws the pipe in window 1, as the host does before a conversion command. */
    void drawInWindow(Ov_Cylinder* pipe) {
        ovgi::DisplayList list;
        ovgi::Recorder(list, settings).draw(pipe);
    }
};

void deleteAll(AcArray<void*>& entities) {
    for (int i = 0; i < entities.length(); ++i)
        delete static_cast<AcDbEntity*>(entities[i]);
    entities.setLogicalLength(0);
}

TEST_F(CylinderConvertTest, MeshIsAQuadraticSurfaceOnTheWall) {
    Ov_Cylinder* pipe = addPipe(0);
    EXPECT_EQ(pipe->copyAsMesh(), 1);
    pipe->close();
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* iterator = nullptr;
    space->newIterator(iterator);
    int meshes = 0;
    for (; !iterator->done(); iterator->step()) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(iterator->getEntity(entity, AcDb::kForRead), Acad::eOk);
        if (auto* mesh = AcDbPolygonMesh::cast(entity)) {
            ++meshes;
            EXPECT_EQ(mesh->polyMeshType(), AcDb::kQuadSurfaceMesh);
            EXPECT_EQ(mesh->mSize(), 2);
            EXPECT_EQ(mesh->nSize(), 16);
            EXPECT_FALSE(mesh->isMClosed());
            EXPECT_TRUE(mesh->isNClosed());
        }
        entity->close();
    }
    delete iterator;
    space->close();
    EXPECT_EQ(meshes, 1);
}

TEST_F(CylinderConvertTest, ViewportSolidsLeaveOutBrokenAndFrontClippedPipes) {
    Ov_Cylinder* pipe = addPipe(0);
    AcDb3dSolid* solid = pipe->asAcDb3dSolid(1);
    ASSERT_NE(solid, nullptr);
    delete solid;
    /* A front clip plane across the axis. */
    auto setClip =
        custUi<void (*)(int, const AcGePoint3d*, const AcGeVector3d*)>("ovtestCustUi_setFrontClip");
    ASSERT_NE(setClip, nullptr);
    const AcGePoint3d through(5, 0, 0);
    const AcGeVector3d normal(1, 0, 0);
    setClip(1, &through, &normal);
    EXPECT_EQ(pipe->asAcDb3dSolid(1), nullptr);
    EXPECT_EQ(pipe->asAcDb3dSolid(1, db->modelSpaceId()), nullptr);
    solid = pipe->asAcDb3dSolid(); // the plain form does not look at the viewport
    EXPECT_NE(solid, nullptr);
    delete solid;
    const AcGePoint3d beyond(20, 0, 0);
    setClip(1, &beyond, &normal); // the plane misses the pipe
    solid = pipe->asAcDb3dSolid(1, db->modelSpaceId());
    EXPECT_NE(solid, nullptr);
    delete solid;

    breakPipe(pipe, 0);
    EXPECT_EQ(pipe->asAcDb3dSolid(1), nullptr);
    solid = pipe->asAcDb3dSolid(2); // no breaks in window 2
    EXPECT_NE(solid, nullptr);
    delete solid;

    AcArray<void*> entities;
    pipe->asAcDb3dSolid(AcGeVector3d::kZAxis, entities);
    EXPECT_EQ(entities.length(), 1);
    deleteAll(entities);
    pipe->close();
    Ov_Cylinder single(AcGePoint3d(), AcGePoint3d(1, 0, 0), 1.0, 2, 16, 0x200, 0);
    single.asAcDb3dSolid(AcGeVector3d::kZAxis, entities);
    EXPECT_EQ(entities.length(), 0); // no solid, and no null entry
}

TEST_F(CylinderConvertTest, CentreLinesPerPieceAndLiftedForHide) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME);
    Ov_Cylinder* pipe = addPipe(0x8);
    breakPipe(pipe, 0);
    drawInWindow(pipe);
    AcArray<void*> lines;
    pipe->getAcDbCenterline(lines);
    ASSERT_EQ(lines.length(), 2);
    EXPECT_POINT_NEAR(static_cast<AcDbLine*>(lines[0])->endPoint(), 4, 0, 0);
    EXPECT_POINT_NEAR(static_cast<AcDbLine*>(lines[1])->startPoint(), 6, 0, 0);
    deleteAll(lines);

    pipe->getAcDbCenterlineForHide(1, AcGeVector3d(0, 0, 2), lines);
    ASSERT_EQ(lines.length(), 2);
    EXPECT_POINT_NEAR(static_cast<AcDbLine*>(lines[1])->endPoint(), 10, 0, 1.0001);
    deleteAll(lines);
    pipe->getAcDbCenterlineForHide(AcGeVector3d(-1, 0.001, 0), lines); // end-on, no breaks read
    ASSERT_EQ(lines.length(), 1);
    EXPECT_POINT_NEAR(static_cast<AcDbLine*>(lines[0])->startPoint(), 0, 0, 0);
    deleteAll(lines);
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    pipe->getAcDbCenterlineForHide(1, AcGeVector3d(0, 0, 2), lines);
    EXPECT_EQ(lines.length(), 0);
    pipe->close();
}

/* Each piece gives its two outline lines and its two end figures: a rim circle, or at a gap
 * with curved breaks two waved half rims of 15 segments each. Every curve lies in the plane
 * and is handed out once. */
TEST_F(CylinderConvertTest, FlatViewOfABrokenPipe) {
    const AcGePlane plane(AcGePoint3d::kOrigin, AcGeVector3d(1, 0, 1).normal());
    for (short style : {0, 0x400}) {
        Ov_Cylinder* pipe = addPipe(style);
        breakPipe(pipe, 0);
        drawInWindow(pipe);
        AcArray<void*> curves;
        ASSERT_EQ(pipe->copyAs2DView(curves, plane), Acad::eOk);
        pipe->close();
        int lines = 0, others = 0;
        std::set<void*> distinct;
        for (int i = 0; i < curves.length(); ++i) {
            distinct.insert(curves[i]);
            auto* curve = static_cast<AcDbCurve*>(curves[i]);
            AcGePoint3d start;
            ASSERT_EQ(curve->getStartPoint(start), Acad::eOk);
            EXPECT_NEAR(plane.signedDistanceTo(start), 0.0, 1e-9);
            if (AcDbLine::cast(curve) != nullptr)
                ++lines;
            else
                ++others;
        }
        EXPECT_EQ(distinct.size(), static_cast<size_t>(curves.length()));
        if (style == 0) {
            EXPECT_EQ(lines, 4 + 2 * 2 * 15);
            EXPECT_EQ(others, 2);
        } else {
            EXPECT_EQ(lines, 4);
            EXPECT_EQ(others, 4);
        }
        deleteAll(curves);
    }
}

TEST_F(CylinderConvertTest, SubEntitiesByMarker) {
    const Ov_Cylinder pipe(AcGePoint3d(1, 2, 3), AcGePoint3d(1, 2, 9), 2.0, 2, 16, 0, 0);
    AcDbFullSubentPath path;
    path.subentId().setIndex(5);
    AcDbEntity* rim = pipe.subentPtr(path);
    ASSERT_NE(AcDbCircle::cast(rim), nullptr);
    EXPECT_EQ(AcDbCircle::cast(rim)->center(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(AcDbCircle::cast(rim)->radius(), 2.0);
    delete rim;
    path.subentId().setIndex(3);
    AcDbEntity* line = pipe.subentPtr(path);
    ASSERT_NE(AcDbLine::cast(line), nullptr);
    EXPECT_EQ(AcDbLine::cast(line)->endPoint(), AcGePoint3d(1, 2, 9));
    delete line;
    path.subentId().setIndex(7);
    EXPECT_EQ(pipe.subentPtr(path), nullptr);
}

} // namespace

namespace {

/* The vertex and face counts of the polyface mesh, and whether every vertex lies on the wall
 * of the pipe along x of radius 1 or on its axis (a rim centre). */
void expectHalfWall(AcDbObjectId id, int vertices, int faces) {
    AcDbPolyFaceMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->numVertices(), vertices);
    EXPECT_EQ(mesh->numFaces(), faces);
    for (int i = 0; i < mesh->numVertices(); ++i) {
        const AcGePoint3d point = mesh->vertexAt(i)->position();
        const double d = std::hypot(point.y, point.z);
        EXPECT_TRUE(std::fabs(d - 1.0) < 1e-9 || d < 1e-9) << d;
    }
    mesh->close();
}

TEST_F(CylinderConvertTest, PolyfaceMeshesHalfWallsPerPiece) {
    custUi<void*>("ov_AcCustUtil_getCurrViewDir"); // the view from above
    Ov_Cylinder* pipe = addPipe(0x3);
    drawInWindow(pipe);
    AcArray<AcDbObjectId> ids;
    ids.append(AcDbObjectId()); // what the caller held stays in front
    pipe->asAcDbPolyFaceMesh(16, ids);
    ASSERT_EQ(ids.length(), 3);
    EXPECT_TRUE(ids[0].isNull());
    /* 10 samples per half rim: 18 strip triangles, two fans of 9, the two centres. */
    expectHalfWall(ids[1], 22, 36);
    expectHalfWall(ids[2], 22, 36);

    breakPipe(pipe, 0);
    ids.setLogicalLength(0);
    pipe->asAcDbPolyFaceMesh(16, ids);
    ASSERT_EQ(ids.length(), 4);
    /* The pieces keep the pipe's rims on: their ends at the gap are closed too. */
    expectHalfWall(ids[0], 22, 36);
    expectHalfWall(ids[3], 22, 36);
    pipe->close();

    Ov_Cylinder single(AcGePoint3d(), AcGePoint3d(1, 0, 0), 1.0, 2, 16, 0x200, 0);
    ids.setLogicalLength(0);
    single.asAcDbPolyFaceMesh(16, ids);
    EXPECT_EQ(ids.length(), 0);

    /* The outside reader finds the six meshes with their vertices and faces. */
    ASSERT_EQ(db->dxfOut(_T("pipe_polyfaces.dxf")), Acad::eOk);
    const std::string script =
        "import ezdxf,sys\n"
        "m=[e for e in ezdxf.readfile('pipe_polyfaces.dxf').modelspace().query('POLYLINE')"
        " if e.is_poly_face_mesh]\n"
        "sys.exit(0 if sorted(len(e.vertices) for e in m)==[58]*6 else 1)\n";
    int exitCode = -1, error = 0;
    ASSERT_TRUE(ov::os::startProcess(_T("/usr/bin/python3"), {_T("-c"), ov::os::fromDisk(script)},
                                     true, &exitCode, &error));
    EXPECT_EQ(exitCode, 0);
}

} // namespace

namespace {

int facesOf(AcDbObjectId id) {
    AcDbPolyFaceMesh* mesh = nullptr;
    EXPECT_EQ(acdbOpenObject(mesh, id, AcDb::kForRead), Acad::eOk);
    if (mesh == nullptr)
        return -1;
    const int faces = mesh->numFaces();
    mesh->close();
    return faces;
}

TEST_F(CylinderConvertTest, QuadStripAndTriangleFanBuilders) {
    AcGePoint3dArray outline;
    for (int i = 0; i < 8; ++i)
        outline.append(AcGePoint3d(std::cos(i * 0.7), std::sin(i * 0.7), 0));
    AcArray<AcDbObjectId> ids;
    /* Three quadrilaterals, the first left out. */
    ov_Cust_quadStripAsPolyFaceMeshes(outline, ids, true, true);
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(facesOf(ids[0]), 1);
    outline.setLogicalLength(3);
    ov_Cust_quadStripAsPolyFaceMeshes(outline, ids, true, true);
    EXPECT_EQ(ids.length(), 2);

    ids.setLogicalLength(0);
    AcGePoint3dArray fan;
    for (int i = 0; i < 5; ++i)
        fan.append(AcGePoint3d(i, 1, 0));
    ov_Cust_triangleFanAsPolyFaceMeshes(AcGePoint3d(2, 0, 0), fan, ids, false);
    EXPECT_EQ(ids.length(), 4);

    const bool edges[4] = {true, false, true, true};
    fan.setLogicalLength(4);
    const AcDbObjectId quad = ov_Cust_makeFacePolyFaceMesh(fan, edges);
    ASSERT_FALSE(quad.isNull());
    EXPECT_EQ(facesOf(quad), 1);
    fan.setLogicalLength(2);
    EXPECT_TRUE(ov_Cust_makeFacePolyFaceMesh(fan, edges).isNull());
}

/* A front clip plane across the pipe: the strips start on the plane, and with the section
 * symbol asked for, the cut is capped by the symbol of the clipped-graphics type. */
TEST_F(CylinderConvertTest, ClippedPolyfaceMeshesStartOnTheFrontPlane) {
    auto setClip =
        custUi<void (*)(int, const AcGePoint3d*, const AcGeVector3d*)>("ovtestCustUi_setFrontClip");
    ASSERT_NE(setClip, nullptr);
    const AcGePoint3d through(7, 0, 0);
    const AcGeVector3d normal(1, 0, 0);
    setClip(1, &through, &normal);
    const short savedType = ov_Cust_getClipType();
    Ov_Cylinder* pipe = addPipe(0x10);
    for (short type : {2, 1, 0}) {
        ov_Cust_setClipType(type);
        AcArray<AcDbObjectId> ids;
        pipe->asAcDbPolyFaceMesh(AcGeVector3d(0, 0, 1), 1, 16, ids);
        ASSERT_GE(ids.length(), 2);
        for (int half = 0; half < 2; ++half) {
            AcDbPolyFaceMesh* mesh = nullptr;
            ASSERT_EQ(acdbOpenObject(mesh, ids[half], AcDb::kForRead), Acad::eOk);
            ASSERT_EQ(mesh->numVertices(), 20);
            for (int i = 0; i < 10; ++i) {
                EXPECT_NEAR(mesh->vertexAt(i)->position().x, 7.0, 1e-9);
                EXPECT_NEAR(mesh->vertexAt(10 + i)->position().x, 10.0, 1e-9);
            }
            mesh->close();
        }
        if (type == 2) {
            EXPECT_EQ(ids.length(), 2); // no symbol for other types
            continue;
        }
        EXPECT_GT(ids.length(), 4);
        /* Every cap face lies in the clip plane. */
        for (int i = 2; i < ids.length(); ++i) {
            AcDbPolyFaceMesh* cap = nullptr;
            ASSERT_EQ(acdbOpenObject(cap, ids[i], AcDb::kForRead), Acad::eOk);
            for (int v = 0; v < cap->numVertices(); ++v)
                EXPECT_NEAR(cap->vertexAt(v)->position().x, 7.0, 1e-9);
            cap->close();
        }
    }
    /* The viewport-id form closes no rims with fans. */
    AcArray<AcDbObjectId> ids;
    Ov_Cylinder* rims = addPipe(0x3);
    rims->asAcDbPolyFaceMesh(AcGeVector3d(0, 0, 1), db->modelSpaceId(), 0, 16, ids);
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(facesOf(ids[0]), 18);
    rims->close();
    pipe->close();
    ov_Cust_setClipType(savedType);
}

} // namespace
