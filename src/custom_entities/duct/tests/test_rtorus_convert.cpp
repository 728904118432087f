/* Tests of the rectangular elbow's conversions: its solid against the analytic volume of a
 * revolved rectangle, the polygon and polyface meshes in model space, the flat copy of the
 * view, and the proxy graphics. */
#include <cmath>
#include <vector>

#include "cust_test_util.h"
#include "db_arc.h"
#include "db_line.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_rtorus.h"
#include "cust_angles.h"

namespace {

struct RTorusConvertTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_RTorus::rxInit();
    }
};

Ov_RTorus elbow(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                double startAngle, double sweep, double width, double height, short drawStyle = 0) {
    return Ov_RTorus(center, radius, normal, normal.perpVector(), startAngle, sweep, width, height,
                     width, height, 8, 4, drawStyle, 0);
}

/* The solid's volume and extents; the solid is deleted. */
double volumeOf(AcDb3dSolid* solid, AcDbExtents* extents = nullptr) {
    EXPECT_NE(solid, nullptr);
    if (solid == nullptr)
        return -1.0;
    double volume = 0.0, moments[3], products[3], principal[3], radii[3];
    AcGePoint3d centroid;
    AcGeVector3d axes[3];
    AcDbExtents box;
    EXPECT_EQ(solid->getMassProp(volume, centroid, moments, products, principal, axes, radii, box),
              Acad::eOk);
    if (extents != nullptr)
        *extents = box;
    delete solid;
    return volume;
}

/* Pappus: a rectangle revolved about the bend axis sweeps its area along the arc its
 * centroid travels, W H R |sweep|. */
TEST_F(RTorusConvertTest, SolidIsTheRevolvedRectangle) {
    struct Case {
        AcGePoint3d center;
        double radius;
        AcGeVector3d normal;
        double startAngle, sweep, width, height;
        short drawStyle;
    } cases[] = {
        {{0, 0, 0}, 10, {0, 0, 1}, 0.0, kPi / 2.0, 2, 1, 0},
        {{1, 2, 3}, 5, {1, 1, 1}, 0.4, 1.1, 1.5, 3, 0},
        {{0, 0, 0}, 4, {0, 0, 1}, 1.0, -kPi / 3.0, 1, 1, 0},
        {{0, 0, 0}, 6, {0, 1, 0}, -0.5, 2.5, 2, 2, 0x1 | 0x8}, // open and aligned: still whole
    };
    for (const Case& c : cases) {
        const double expected = c.width * c.height * c.radius * std::fabs(c.sweep);
        EXPECT_NEAR(volumeOf(elbow(c.center, c.radius, c.normal, c.startAngle, c.sweep, c.width,
                                   c.height, c.drawStyle)
                                 .asAcDb3dSolid()),
                    expected, 1e-6 * expected)
            << c.radius << " " << c.sweep;
    }

    /* A quarter bend from the X axis: its start face in the plane of X and the normal, at
     * R - W/2 to R + W/2 from the centre; the whole within the quadrant. */
    AcDbExtents box;
    Ov_RTorus quarter(AcGePoint3d(0, 0, 0), 10, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 0.0,
                      kPi / 2.0, 2, 1, 2, 1, 8, 4, 0, 0);
    volumeOf(quarter.asAcDb3dSolid(), &box);
    EXPECT_POINT_NEAR(box.minPoint(), 0, 0, -0.5);
    EXPECT_POINT_NEAR(box.maxPoint(), 11, 11, 0.5);

    AcArray<void*> entities;
    quarter.asAcDb3dSolid(AcGeVector3d(0, 0, 1), entities);
    ASSERT_EQ(entities.length(), 1);
    EXPECT_NEAR(volumeOf(static_cast<AcDb3dSolid*>(entities[0])), 2 * 1 * 10 * kPi / 2.0, 1e-6);

    /* A reducing elbow has no solid, and the list gets nothing for it. */
    Ov_RTorus reducing = quarter;
    reducing.setTubeEndWidth(3.0);
    EXPECT_EQ(reducing.asAcDb3dSolid(), nullptr);
    entities.setLogicalLength(0);
    reducing.asAcDb3dSolid(AcGeVector3d(0, 0, 1), entities);
    EXPECT_TRUE(entities.isEmpty());
    /* No section, no sweep: nothing to revolve, no solid rather than an empty one. */
    EXPECT_EQ(elbow(AcGePoint3d(), 5, AcGeVector3d(0, 0, 1), 0, 1, 0, 1).asAcDb3dSolid(), nullptr);
    EXPECT_EQ(elbow(AcGePoint3d(), 5, AcGeVector3d(0, 0, 1), 0, 0, 1, 1).asAcDb3dSolid(), nullptr);
}

TEST_F(RTorusConvertTest, PolyfaceAndPolygonMeshesInModelSpace) {
    struct Case {
        short style;
        int stations;
        int vertices, faces;
    } cases[] = {{0, 16, 17 * 5, 128}, {0x1, 16, 17 * 4, 96}, {0, 0, 9 * 5, 64}};
    for (const Case& c : cases) {
        AcArray<AcDbObjectId> ids;
        EXPECT_EQ(elbow(AcGePoint3d(), 10, AcGeVector3d(0, 0, 1), 0, kPi / 2.0, 2, 1, c.style)
                      .asAcDbPolyFaceMesh(AcGeVector3d(), 0, c.stations, ids),
                  1);
        ASSERT_EQ(ids.length(), 1);
        AcDbPolyFaceMesh* mesh = nullptr;
        ASSERT_EQ(acdbOpenObject(mesh, ids[0], AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(mesh->numVertices(), c.vertices);
        ASSERT_EQ(mesh->numFaces(), c.faces);
        Adesk::Int16 numbers[3];
        for (Adesk::UInt16 corner = 0; corner < 3; ++corner)
            mesh->faceAt(1)->getVertexAt(corner, numbers[corner]);
        const int columns = c.style == 0x1 ? 4 : 5;
        EXPECT_EQ(numbers[0], 1 + columns); // the second triangle of the first quad
        EXPECT_EQ(numbers[1], 2);
        EXPECT_EQ(numbers[2], 2 + columns);
        mesh->close();
    }

    Ov_RTorus quarter = elbow(AcGePoint3d(), 10, AcGeVector3d(0, 0, 1), 0, kPi / 2.0, 2, 1);
    const size_t before = modelSpaceIds(db).size();
    EXPECT_EQ(quarter.copyAsMesh(), 1);
    const std::vector<AcDbObjectId> after = modelSpaceIds(db);
    ASSERT_EQ(after.size(), before + 1);
    AcDbPolygonMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, after.back(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->mSize(), 9);
    EXPECT_EQ(mesh->nSize(), 5);
    EXPECT_EQ(mesh->polyMeshType(), AcDb::kSimpleMesh);
    mesh->close();

    /* A density beyond the host's 16-bit vertex numbers and mesh sizes, or no drawing to
     * put it in: nothing made, nothing reported made. */
    AcArray<AcDbObjectId> ids;
    Ov_RTorus dense = quarter;
    dense.setMDensity(32767);
    EXPECT_EQ(dense.copyAsMesh(), 0);
    EXPECT_EQ(dense.asAcDbPolyFaceMesh(0, ids), 0);
    EXPECT_EQ(modelSpaceIds(db).size(), after.size());
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(quarter.copyAsMesh(), 0);
    EXPECT_EQ(quarter.asAcDbPolyFaceMesh(16, ids), 0);
    EXPECT_TRUE(ids.isEmpty());
    acdbHostApplicationServices()->setWorkingDatabase(db);
}

TEST_F(RTorusConvertTest, FlatViewCopyProjectsTheEdgesOntoTheViewPlane) {
    custUi<void (*)(int)>("ovtestCustUi_setViewDirMissing"); // loaded: the view is along z
    struct Case {
        int word;
        AcGeVector3d normal;
        short style;
        size_t added;
    } cases[] = {
        /* Seen along the bend axis the 2 section edges along the normal are end-on at
         * each end; 8 segments of 4 corner edges. */
        {0x2, {0, 0, 1}, 0, 4 + 4 - 4 + 32},
        {0x3, {0, 0, 1}, 0, 4 + 4 - 4 + 32 + 1},
        {0x2, {0, 0, 1}, 0x1, 3 + 3 - 4 + 32},
        /* Seen across the bend axis: the end section lies in the view direction, its two
         * radial edges end-on. */
        {0x2, {0, 1, 0}, 0, 4 + 4 - 2 + 32},
    };
    for (const Case& c : cases) {
        ov_CustomDrawMode_set(c.word);
        const size_t before = modelSpaceIds(db).size();
        EXPECT_EQ(
            elbow(AcGePoint3d(0, 0, 5), 10, c.normal, 0, kPi / 2.0, 2, 1, c.style).copyAs2DView(),
            1);
        const std::vector<AcDbObjectId> after = modelSpaceIds(db);
        ASSERT_EQ(after.size(), before + c.added) << c.word << " " << c.style;
        for (size_t i = before; i < after.size(); ++i) {
            AcDbCurve* curve = nullptr;
            ASSERT_EQ(acdbOpenObject(curve, after[i], AcDb::kForRead), Acad::eOk);
            AcGePoint3d start, end;
            curve->getStartPoint(start);
            curve->getEndPoint(end);
            EXPECT_NEAR(start.z, 0.0, 1e-9);
            EXPECT_NEAR(end.z, 0.0, 1e-9);
            if (AcDbArc* arc = AcDbArc::cast(curve)) {
                EXPECT_EQ(i + 1, after.size()); // the centre line comes last
                EXPECT_EQ(arc->colorIndex(), ov_Cust_getCenterLineColor());
                EXPECT_NEAR(arc->radius(), 10.0, 1e-9);
            }
            curve->close();
        }
    }
}

TEST_F(RTorusConvertTest, ProxyGraphicsAreTheMeshWhenTheDrawingSavesThem) {
    Ov_RTorus quarter = elbow(AcGePoint3d(), 10, AcGeVector3d(0, 0, 1), 0, kPi / 2.0, 2, 1);
    for (Adesk::Int16 saved : {0, 1}) {
        ASSERT_EQ(db->setSaveproxygraphics(saved), Acad::eOk);
        ovgi::DisplayList list;
        ovgi::DrawSettings proxy = settings;
        proxy.regenType = kAcGiSaveWorldDrawForProxy;
        proxy.hasViewport = false;
        ovgi::Recorder recorder(list, proxy);
        quarter.saveAs(&recorder.worldDraw(), AcDb::kR13Save);
        ASSERT_EQ(list.primitives.size(), saved == 1 ? 1u : 0u);
        if (saved == 1) {
            EXPECT_EQ(list.primitives[0].kind, ovgi::PrimitiveKind::kMesh);
            EXPECT_EQ(list.primitives[0].rows, 9u);
            EXPECT_EQ(list.primitives[0].columns, 5u);
        }
    }
    /* The world drawing leaves everything to the viewport drawing. */
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    ovgi::DisplayList list = drawFrom(quarter, AcGePoint3d(0, 0, 10));
    ASSERT_FALSE(list.primitives.empty());
    for (const ovgi::Primitive& primitive : list.primitives)
        EXPECT_TRUE(primitive.inViewportDraw);
}

} // namespace
