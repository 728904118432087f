/* Tests of the vessel head's editing and conversions: grips, snaps and grip moves, extents
 * and the axis as sub-entity, the solids against their analytic volumes (the semi-elliptical
 * one against a numeric integration of its profile), the polygon and polyface meshes, and
 * the two-dimensional view in model space. */
#include <cmath>

#include "cust_test_util.h"
#include "db_line.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"
#include "db_symtab.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_dome.h"
#include "cust_angles.h"

namespace {

// Tests that count what lands in model space call renewDrawing at the start of each case, so the
// count covers only that case and not what earlier cases added to the same drawing.
class DomeConvertTest : public ZeroDrawModeTest<Ov_Dome> {
protected:
    /* A fresh working drawing. */
    void renewDrawing() {
        // The old drawing is deleted before db points at the new one. The new one is made the
        // working drawing because the results are read back through modelSpaceIds(db), so the
        // working drawing and db must be the same.
        delete db;
        db = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(db);
    }
};

/* The head of the editing examples: centre at the origin, normal +z, radius 10, height 5. */
Ov_Dome example(short type = 0) {
    return Ov_Dome(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 10.0, 5.0, type, 16, 8, 0, 0);
}

TEST_F(DomeConvertTest, GripsSnapsAndGripMoves) {
    Ov_Dome dome = example();
    AcGePoint3dArray grips;
    AcDbIntArray modes, geomIds;
    ASSERT_EQ(dome.getGripPoints(grips, modes, geomIds), Acad::eOk);
    // Six grips: the centre, the apex at height 5, then four rim points on the base circle of
    // radius 10. Each rim point is a quarter turn about the centre from the one before, which the
    // angle check below measures at grips[0].
    ASSERT_EQ(grips.length(), 6);
    EXPECT_POINT_NEAR(grips[0], 0, 0, 0);
    EXPECT_POINT_NEAR(grips[1], 0, 0, 5);
    for (int i = 2; i < 6; ++i) {
        EXPECT_NEAR(grips[i].z, 0.0, 1e-12);
        EXPECT_NEAR(grips[i].distanceTo(AcGePoint3d::kOrigin), 10.0, 1e-12);
        if (i > 2) {
            EXPECT_NEAR((grips[i] - grips[0]).angleTo(grips[i - 1] - grips[0]), kPi / 2, 1e-9);
        }
    }
    AcGePoint3dArray stretch;
    ASSERT_EQ(dome.getStretchPoints(stretch), Acad::eOk);
    // Only the second of the two stretch points, the apex, is checked.
    ASSERT_EQ(stretch.length(), 2);
    EXPECT_POINT_NEAR(stretch[1], 0, 0, 5);

    // What the snaps return depends on the third argument. Centre snap gives nothing with 1 and
    // one point with 3. End snap gives two points with 2, the second being the apex; with 3 its
    // fourth point is the last grip.
    EXPECT_EQ(snapPointsOf(dome, AcDb::kOsModeCen, 1).length(), 0);
    ASSERT_EQ(snapPointsOf(dome, AcDb::kOsModeCen, 3).length(), 1);
    ASSERT_EQ(snapPointsOf(dome, AcDb::kOsModeEnd, 2).length(), 2);
    const AcGePoint3d apex = snapPointsOf(dome, AcDb::kOsModeEnd, 2)[1];
    EXPECT_POINT_NEAR(apex, 0, 0, 5);
    EXPECT_EQ(snapPointsOf(dome, AcDb::kOsModeEnd, 3)[3], grips[5]);
    EXPECT_EQ(snapPointsOf(dome, AcDb::kOsModeQuad, 2).length(), 4);
    EXPECT_EQ(snapPointsOf(dome, AcDb::kOsModeQuad, 1).length(), 0);
    EXPECT_EQ(snapPointsOf(dome, AcDb::kOsModeNode, 1).length(), 2);
    EXPECT_EQ(snapPointsOf(dome, AcDb::kOsModeMid, 2).length(), 0);
    // The midpoint snap is halfway up the axis: (0 + 5) / 2 = 2.5.
    const AcGePoint3d middle = snapPointsOf(dome, AcDb::kOsModeMid, 1)[0];
    EXPECT_POINT_NEAR(middle, 0, 0, 2.5);
    EXPECT_EQ(snapPointsOf(dome, AcDb::kOsModeEnd, 0).length(), 0);
    EXPECT_EQ(snapPointsOf(dome, AcDb::kOsModeTan, 1).length(), 0);
    /* Perpendicular: the foot of the last point on the axis line, beyond the apex too. */
    const AcGePoint3d foot = snapPointsOf(dome, AcDb::kOsModePerp, 1, {}, AcGePoint3d(4, 4, 9))[0];
    EXPECT_POINT_NEAR(foot, 0, 0, 9);
    // With 3 in place of 1, the perpendicular snap gives no point.
    EXPECT_EQ(snapPointsOf(dome, AcDb::kOsModePerp, 3, {}, AcGePoint3d(4, 4, 9)).length(), 0);
    /* Nearest in a view along +y: the axis point at the pick point's height. */
    AcGeMatrix3d view;
    // The system has x along world x, y along world z and z along world -y. It is a rotation about
    // the origin, so its transpose is its inverse and maps world points onto those axes.
    view.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 1),
                        AcGeVector3d(0, -1, 0));
    view = view.transpose();
    // Picked from (0, -7, 2.5), the nearest point on the axis keeps the pick's height, 2.5.
    const AcGePoint3d near =
        snapPointsOf(dome, AcDb::kOsModeNear, 1, AcGePoint3d(0, -7, 2.5), {}, view)[0];
    EXPECT_POINT_NEAR(near, 0, 0, 2.5);

    /* Any grip moves the whole head. */
    AcDbIntArray indices;
    // Index 2 is the first rim grip. Moving it by (1, 2, 3) translates the whole head: centre to
    // (1, 2, 3), apex to (1, 2, 5 + 3). Radius, height and normal stay as they were.
    indices.append(2);
    ASSERT_EQ(dome.moveGripPointsAt(indices, AcGeVector3d(1, 2, 3)), Acad::eOk);
    EXPECT_POINT_NEAR(dome.centerPoint(), 1, 2, 3);
    EXPECT_POINT_NEAR(dome.getDomeApexPt(), 1, 2, 8);
    EXPECT_DOUBLE_EQ(dome.radius(), 10.0);
    EXPECT_DOUBLE_EQ(dome.height(), 5.0);
    EXPECT_EQ(dome.normal(), AcGeVector3d(0, 0, 1));
}

TEST_F(DomeConvertTest, ExtentsAndSubEntity) {
    AcDbExtents extents;
    ASSERT_EQ(example(0).getGeomExtents(extents), Acad::eOk);
    EXPECT_NEAR(extents.maxPoint().z, 10.0, 1e-9); // the hemisphere, whatever the height
    EXPECT_NEAR(extents.minPoint().z, 0.0, 1e-9);
    EXPECT_NEAR(extents.maxPoint().x, 10.0, 1e-9);

    // With height 0 the semi-elliptical head still rises to 0.4405989 * 10, the same apex ratio
    // the profile tests use. Finding the extents leaves the stored height at 0.
    Ov_Dome semi = example(2);
    semi.setHeight(0.0);
    AcDbExtents semiExtents;
    ASSERT_EQ(semi.getGeomExtents(semiExtents), Acad::eOk);
    EXPECT_NEAR(semiExtents.maxPoint().z, 4.405989, 1e-5);
    EXPECT_EQ(semi.height(), 0.0);

    // Type 9 has no profile, so the extents call reports an error instead of eOk.
    AcDbExtents none;
    EXPECT_NE(example(9).getGeomExtents(none), Acad::eOk);

    Ov_Dome dome = example();
    dome.setColorIndex(3);
    // An empty path gives an AcDbLine from the centre to the apex at (0, 0, 5), carrying the
    // head's colour 3. The test owns it and deletes it.
    AcDbEntity* axis = dome.subentPtr(AcDbFullSubentPath());
    ASSERT_NE(AcDbLine::cast(axis), nullptr);
    EXPECT_POINT_NEAR(AcDbLine::cast(axis)->endPoint(), 0, 0, 5);
    EXPECT_EQ(axis->colorIndex(), 3);
    delete axis;
}

/* The semi-elliptical head's volume, integrated from its profile in slices: below the join
 * the knuckle (radius r/4 about a centre on the base r - r/(2 sqrt 3) from the axis), above
 * it the crown (about a centre on the axis r/2 - r sqrt 3 above the base, tangent to the
 * knuckle inside it). */
double semiEllipticalVolume(double r) {
    const double root3 = std::sqrt(3.0);
    const double knuckleX = r - r / (2.0 * root3), knuckleRadius = r / 4.0;
    const double crownY = r / 2.0 - r * root3;
    // The crown touches the knuckle from outside it, so its radius is the distance between the
    // centres plus the knuckle radius. For r = 2: hypot(1.42265, -2.46410) + 0.5 = 3.34530, which
    // is 2 * 1.6726497 as the scaling test expects.
    const double crownRadius = std::hypot(knuckleX, crownY) + knuckleRadius;
    // The line from the crown centre through the knuckle centre rises at 60 degrees, so the arcs
    // meet at knuckle radius * sin 60. For r = 2 that is 0.43301, and the apex is -2.46410 +
    // 3.34530 = 0.88120.
    const double join = knuckleRadius * std::sin(kPi / 3.0), apex = crownY + crownRadius;
    auto distance = [&](double y) {
        // The distance from the axis at height y. The knuckle centre lies on the base, so its
        // circle gives knuckleX + sqrt(kr^2 - y^2) there.
        return y <= join ? knuckleX + std::sqrt(knuckleRadius * knuckleRadius - y * y)
                         : std::sqrt(crownRadius * crownRadius - (y - crownY) * (y - crownY));
    };
    // Composite Simpson's rule over pi x^2 with weights 1, 4, 2, ..., 4, 1. It needs an even step
    // count, which 2000 is. Each arc is integrated on its own, so neither integrand crosses the
    // join.
    auto simpson = [&](double from, double to) {
        const int steps = 2000;
        const double h = (to - from) / steps;
        double sum = 0.0;
        for (int i = 0; i <= steps; ++i) {
            const double x = distance(from + i * h);
            sum += (i == 0 || i == steps ? 1 : (i % 2 == 1 ? 4 : 2)) * x * x;
        }
        return kPi * sum * h / 3.0;
    };
    return simpson(0.0, join) + simpson(join, apex);
}

TEST_F(DomeConvertTest, SolidsHaveTheAnalyticVolumesOnTheAxis) {
    const AcGePoint3d center(1, 2, 3);
    // The unit form of the head's normal (0, 6, 8). The centroid is measured along it and off it.
    const AcGeVector3d axis = AcGeVector3d(0, 3, 4) / 5.0;
    const double r = 2.0;
    const struct {
        short type;
        double height;
        double volume;
        double centroid; // height of the centroid above the base, -1 when not checked
    } cases[] = {{0, 9.0, 2.0 / 3.0 * kPi * r * r * r, 3.0 / 8.0 * r},
                 {1, 1.0, 2.0 / 3.0 * kPi * r * r * 1.0, 3.0 / 8.0 * 1.0},
                 {1, 3.0, 2.0 / 3.0 * kPi * r * r * 3.0, 3.0 / 8.0 * 3.0},
                 {2, 0.0, semiEllipticalVolume(r), -1},
                 {3, 1.0, kPi * r * r * 1e-5 * r, 0.0}};
    // Type 0 ignores height 9 and gives the hemisphere, 2/3 pi r^3 with centroid 3r/8 = 0.75. Type
    // 1 gives half-ellipsoids, 2/3 pi r^2 h with centroid 3h/8. Type 3 is a disc 1e-5 * r thick,
    // whose centroid of 1e-5 passes as 0 within 1e-3.
    for (const auto& c : cases) {
        const Ov_Dome dome(center, AcGeVector3d(0, 6, 8), r, c.height, c.type, 16, 8, 0, 0);
        AcDb3dSolid* solid = dome.asAcDb3dSolid();
        ASSERT_NE(solid, nullptr);
        double volume = 0.0, moments[3], products[3], principal[3], radii[3];
        AcGePoint3d centroid;
        AcGeVector3d axes[3];
        AcDbExtents extents;
        ASSERT_EQ(solid->getMassProp(volume, centroid, moments, products, principal, axes, radii,
                                     extents),
                  Acad::eOk)
            << c.type;
        // The volume tolerance is relative, one millionth of the expected volume.
        EXPECT_NEAR(volume, c.volume, 1e-6 * c.volume) << c.type << " " << c.height;
        const AcGeVector3d offset = centroid - center;
        /* Mass properties of curved faces come within the kernel's tolerance. */
        EXPECT_NEAR(offset.crossProduct(axis).length(), 0.0, 1e-3) << c.type;
        if (c.centroid >= 0.0) {
            EXPECT_NEAR(offset.dotProduct(axis), c.centroid, 1e-3) << c.type;
        }
        delete solid;
    }

    /* No profile, no body: an empty solid. */
    AcDb3dSolid* empty = example(6).asAcDb3dSolid();
    // Type 6 and the elliptical head of height 0 both give a solid object that holds no body, not
    // a null pointer.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isNull());
    delete empty;
    Ov_Dome flatless = example(1);
    flatless.setHeight(0.0);
    empty = flatless.asAcDb3dSolid();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isNull());
    delete empty;

    // This overload appends exactly one solid. The array holds void*, so it is cast back before
    // deleting.
    AcArray<void*> entities;
    example().asAcDb3dSolid(AcGeVector3d::kZAxis, entities);
    ASSERT_EQ(entities.length(), 1);
    delete static_cast<AcDb3dSolid*>(entities[0]);
}

TEST_F(DomeConvertTest, PolyfaceMeshesOfTriangles) {
    const struct {
        short type, mDensity;
        int n, vertices, triangles;
    } cases[] = {{0, 16, 16, 153, 256}, {0, 16, 15, 153, 256}, {1, 6, 0, 63, 96},
                 {3, 5, 16, 36, 17},    {2, 16, 4, 45, 64},    {7, 16, 16, 0, 0},
                 {0, 16, 32767, 0, 0}};
    // Vertices are rows times nine profile points, and triangles are two per cell. For example 17
    // * 9 = 153 and 16 * 8 * 2 = 256, for n of 16 and also 15. With n 0, mDensity 6 gives 7 * 9 =
    // 63; n 4 gives 5 * 9 = 45. Type 7 and n 32767 give no mesh.
    for (const auto& c : cases) {
        const Ov_Dome dome(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), 2.0, 1.0, c.type,
                           c.mDensity, 8, 0, 0);
        AcArray<AcDbObjectId> ids;
        dome.asAcDbPolyFaceMesh(c.n, ids);
        if (c.vertices == 0) {
            EXPECT_EQ(ids.length(), 0) << c.type << " " << c.n;
            continue;
        }
        ASSERT_EQ(ids.length(), 1) << c.type << " " << c.n;
        AcDbPolyFaceMesh* mesh = nullptr;
        ASSERT_EQ(acdbOpenObject(mesh, ids[0], AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(mesh->numVertices(), c.vertices) << c.type << " " << c.n;
        EXPECT_EQ(mesh->numFaces(), c.triangles) << c.type << " " << c.n;
        for (int i = 0; i < mesh->numFaces(); ++i) {
            for (Adesk::UInt16 corner = 0; corner < 3; ++corner) {
                Adesk::Int16 number = 0;
                ASSERT_EQ(mesh->faceAt(i)->getVertexAt(corner, number), Acad::eOk);
                // Face vertex numbers start at 1 and must not exceed the vertex count.
                ASSERT_TRUE(number >= 1 && number <= c.vertices) << i;
            }
        }
        mesh->close();
    }
}

TEST_F(DomeConvertTest, PolygonMeshesCloseAroundTheAxis) {
    const struct {
        short type, mDensity;
        int result, mSize, nSize;
    } cases[] = {{3, 16, 1, 2, 18}, {0, 16, 1, 16, 9}, {2, 12, 1, 12, 9}, {5, 16, 0, 0, 0}};
    for (const auto& c : cases) {
        renewDrawing();
        const Ov_Dome dome(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), 2.0, 1.0, c.type,
                           c.mDensity, 8, 0, 0);
        EXPECT_EQ(dome.copyAsMesh(), c.result) << c.type;
        const std::vector<AcDbObjectId> ids = modelSpaceIds(db);
        ASSERT_EQ(ids.size(), static_cast<size_t>(c.result)) << c.type;
        if (c.result == 0)
            continue;
        AcDbPolygonMesh* mesh = nullptr;
        ASSERT_EQ(acdbOpenObject(mesh, ids[0], AcDb::kForRead), Acad::eOk);
        // For the curved types, mSize is mDensity without the repeated first row, because the mesh
        // is closed in M. nSize is the nine profile points, left open from rim to apex.
        EXPECT_EQ(mesh->mSize(), c.mSize);
        EXPECT_EQ(mesh->nSize(), c.nSize);
        EXPECT_TRUE(mesh->isMClosed());
        EXPECT_FALSE(mesh->isNClosed());
        EXPECT_EQ(mesh->numVertices(), c.mSize * c.nSize);
        mesh->close();
    }
}

TEST_F(DomeConvertTest, TwoDimensionalViewHoldsTheBaseCircleAndFourMeridians) {
    custUi<const char* (*)()>("ovtestCustUi_log"); // views from +z
    const struct {
        short type;
        int drawMode, curves;
    } cases[] = {{3, 0, 1},     {3, OV_CUSTDRAW_CENTERLINE, 2},
                 {0, 0, 5},     {1, OV_CUSTDRAW_CENTERLINE, 1 + 4 * 8 + 1},
                 {2, 0, 1 + 8}, {8, 0, 1}};
    for (const auto& c : cases) {
        renewDrawing();
        ov_CustomDrawMode_set(c.drawMode);
        const Ov_Dome dome(AcGePoint3d(1, 2, 3), AcGeVector3d(1, 0, 1), 2.0, 1.0, c.type, 16, 8, 0,
                           0);
        // copyAs2DView returns 1 even for type 8, which adds a single curve.
        EXPECT_EQ(dome.copyAs2DView(), 1);
        const std::vector<AcDbObjectId> ids = modelSpaceIds(db);
        EXPECT_EQ(ids.size(), static_cast<size_t>(c.curves)) << c.type << " " << c.drawMode;
        /* Everything lies in the view plane. */
        for (size_t i = 0; i < ids.size(); ++i) {
            AcDbEntity* entity = nullptr;
            ASSERT_EQ(acdbOpenObject(entity, ids[i], AcDb::kForRead), Acad::eOk);
            AcDbExtents extents;
            // Entities that report no extents are skipped. Every other one must lie flat at z = 0.
            if (entity->getGeomExtents(extents) == Acad::eOk) {
                EXPECT_NEAR(extents.minPoint().z, 0.0, 1e-9);
                EXPECT_NEAR(extents.maxPoint().z, 0.0, 1e-9);
            }
            entity->close();
        }
    }
}

TEST_F(DomeConvertTest, NoHiddenLineCentreLine) {
    const Ov_Dome dome = example();
    AcArray<void*> entities;
    dome.getAcDbCenterlineForHide(AcGeVector3d::kXAxis, entities);
    dome.getAcDbCenterlineForHide(1, AcGeVector3d::kXAxis, entities);
    // Neither overload adds a centre line for hidden-line output.
    EXPECT_EQ(entities.length(), 0);
}

} // namespace
