/* What the entity classes save as proxy graphics, as an outside reader (ezdxf's decoder) draws
 * it from a DXF file: each class that draws proxy graphics gives points on its surface (or,
 * for shapes without a simple equation, within its extents) and as many faces as the meshes and
 * shells its saveAs draws; the classes that draw none give none, and PROXYGRAPHICS 0 gives
 * none at all. */
#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../profile/tests/extruded_test_util.h"
#include "cust_test_util.h"
#include "entity_test_util.h"
#include "gi_displaylist.h"
#include "ovhost_run.h"
#include "ov_arc.h"
#include "ov_bolt.h"
#include "ov_box.h"
#include "ov_circle.h"
#include "ov_cone.h"
#include "ov_cylinder.h"
#include "ov_dome.h"
#include "ov_duct.h"
#include "ov_line.h"
#include "ov_miteredcylinder.h"
#include "ov_repad.h"
#include "ov_revolved.h"
#include "ov_rtorus.h"
#include "ov_singlearc.h"
#include "ov_singleline.h"
#include "ov_sphere.h"
#include "ov_sq2rd.h"
#include "ov_tee.h"
#include "ov_torus.h"
#include "ov_ucs.h"

namespace {

const double kTolerance = 1e-6;

/* How far a point is from a surface (or a region); null for a class whose points are checked
 * against its extents. */
using Distance = std::function<double(const AcGePoint3d&)>;

/* The distance from the surface of a cylinder of the radius about the line through a and b. */
Distance cylinder(const AcGePoint3d& a, const AcGePoint3d& b, double radius) {
    return [=](const AcGePoint3d& p) {
        const AcGeVector3d axis = (b - a).normal();
        const AcGeVector3d along = p - a;
        return std::abs((along - axis * along.dotProduct(axis)).length() - radius);
    };
}

/* The distance from the surface of a frustum whose radius goes from ra at a to rb at b. */
Distance frustum(const AcGePoint3d& a, double ra, const AcGePoint3d& b, double rb) {
    return [=](const AcGePoint3d& p) {
        const AcGeVector3d axis = b - a;
        const double t = (p - a).dotProduct(axis) / axis.lengthSqrd();
        const AcGeVector3d across = (p - a) - axis * t;
        return std::abs(across.length() - (ra + (rb - ra) * t));
    };
}

/* The distance from the surface of a torus: a tube of radius r about the circle of radius
 * bend round the centre in the plane of the normal. */
Distance torus(const AcGePoint3d& center, const AcGeVector3d& normal, double bend, double r) {
    return [=](const AcGePoint3d& p) {
        const AcGeVector3d q = p - center;
        const double height = q.dotProduct(normal.normal());
        const double inPlane = (q - normal.normal() * height).length();
        return std::abs(std::hypot(inPlane - bend, height) - r);
    };
}

Distance sphere(const AcGePoint3d& center, double radius) {
    return [=](const AcGePoint3d& p) { return std::abs((p - center).length() - radius); };
}

struct Sample {
    const char* name;
    std::function<AcDbEntity*()> make;
    bool drawsGraphics;
    Distance distance;
};

const AcGeVector3d kZ(0, 0, 1);

std::vector<Sample> samples() {
    return {
        {"pipe",
         [] {
             return new Ov_Cylinder({0, 0, 0}, {10, 0, 0}, 1.0, 2, 16, 0, 0);
         },
         true, cylinder({0, 0, 0}, {10, 0, 0}, 1.0)},
        {"mitered pipe",
         [] {
             return new Ov_MiteredCylinder({0, 0, 0}, {10, 0, 0}, 1.0, AcGeVector3d(1, 1, 0),
                                           AcGeVector3d(-1, 0, 1), 2, 16, 0, 0);
         },
         true, cylinder({0, 0, 0}, {10, 0, 0}, 1.0)},
        {"reducer",
         [] {
             return new Ov_Cone({0, 0, 0}, 2.0, {0, 0, 10}, 1.0, AcGeVector3d(), 2, 16, 0, 0);
         },
         true, frustum({0, 0, 0}, 2.0, {0, 0, 10}, 1.0)},
        {"elbow",
         [] {
             return new Ov_Torus({1, 2, 3}, 10.0, kZ, AcGeVector3d(1, 0, 0), 0.0, M_PI / 2, 2.0,
                                 2.0, 4, 12, 0, 0);
         },
         true, torus({1, 2, 3}, kZ, 10.0, 2.0)},
        {"sphere",
         [] {
             return new Ov_Sphere({1, 2, 3}, kZ, 2.0, 16, 16, 0, 0);
         },
         true, sphere({1, 2, 3}, 2.0)},
        {"single-line straight",
         [] {
             return new Ov_SingleLine({0, 0, 0}, 0.5, {10, 0, 0}, 0.75, 0.1, 0.2, 1.0, 0);
         },
         true, cylinder({0, 0, 0}, {10, 0, 0}, 0.1)},
        // The bend draws a temporary round elbow's world drawing, which draws nothing.
        {"single-line bend",
         [] {
             return new Ov_SingleArc({0, 0, 0}, kZ, AcGeVector3d(1, 0, 0), 10.0, 0.0, M_PI / 2, 1.0,
                                     2.0, 0.25, 0.5, 1.5, 0);
         },
         false, nullptr},
        {"revolved solid",
         [] {
             AcArray<AcGeCurve3d*> curves;
             curves.append(new AcGeLineSeg3d(AcGePoint3d(2, 0, 0), AcGePoint3d(2, 0, 3)));
             AcArray<int> densities;
             densities.append(4);
             return new Ov_Revolved(curves, densities,
                                    AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 3)),
                                    2 * M_PI, 12, 0, 0);
         },
         true, cylinder({0, 0, 0}, {0, 0, 3}, 2.0)},
        {"extruded solid",
         [] {
             return new Ov_Extruded(
                 extrudedOf({new AcGeCircArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), 1.0)},
                            {segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))}));
         },
         true, cylinder({0, 0, 0}, {10, 0, 0}, 1.0)},
        // The bolt's symbol: its stem, then its head's circle beyond it, within their reach of
        // the insertion point.
        {"bolt",
         [] {
             return new Ov_Bolt({1, 1, 0}, AcGeVector3d(0, 1, 0), 2.0, 0.5, 0);
         },
         true,
         [](const AcGePoint3d& p) {
             return std::max(0.0, (p - AcGePoint3d(1, 1, 0)).length() - (2.0 + 2 * 0.5));
         }},
        {"box",
         [] {
             return new Ov_Box({0, 0, 0}, 2, 4, {0, 0, 3}, 2, 4, AcGeVector3d(), 0.0, 6, 3, 0, 0);
         },
         true, nullptr},
        {"vessel head",
         [] {
             return new Ov_Dome({0, 0, 0}, kZ, 10.0, 5.0, 1, 16, 8, 0, 0);
         },
         true, nullptr},
        {"reinforcing pad",
         [] {
             return new Ov_RePad({0, 0, 0}, AcGeVector3d(0, 0, 600), 500.0, 50.0,
                                 AcGeVector3d(0, 200, 0), 150.0, 20.0, 16, 0);
         },
         true, nullptr},
        {"duct",
         [] {
             return new Ov_Duct({1, 0, 0}, {1, 4, 0}, 2.0, 1.0, 2.0, 1.0, AcGeVector3d(1, 0, 0),
                                AcGeVector3d(), AcGeVector3d(), 2, 4, 0, 0);
         },
         true, nullptr},
        {"rectangular elbow",
         [] {
             return new Ov_RTorus({1, 2, 3}, 10.0, kZ, AcGeVector3d(1, 0, 0), 0.0, M_PI / 2, 2.0,
                                  1.0, 2.0, 1.0, 4, 4, 0, 0);
         },
         true, nullptr},
        {"square-to-round",
         [] {
             return new Ov_Sq2Rd(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10)),
                                 AcGeVector3d(), 2.0, 1.0, 0.5, AcGeVector3d(1, 0, 0), 16, 0, 0);
         },
         true, nullptr},
        {"tee",
         [] {
             return new Ov_Tee({1, 0, 0}, AcGeVector3d(10, 0, 0), AcGeVector3d(0, 5, 0), 3.0, 2.0,
                               2.0, 1.0, 1.0, 2, 16, 0, 0);
         },
         false, nullptr},
        {"line",
         [] {
             return new Ov_Line({0, 0, 0}, kZ, AcGeVector3d(1, 0, 0), {0, 0, 0}, {5, 0, 0}, 0, 0);
         },
         false, nullptr},
        {"arc",
         [] {
             return new Ov_Arc({1, 0, 0}, 2.0, kZ, AcGeVector3d(1, 0, 0), AcGeVector3d(1, 0, 0),
                               0.0, M_PI / 2, 0, 0);
         },
         false, nullptr},
        {"circle",
         [] {
             return new Ov_Circle({1, 2, 0}, kZ, 3.0, true, kOvIsoPlane3);
         },
         false, nullptr},
        {"tripod",
         [] {
             return new Ov_Ucs({0, 0, 0}, AcGeVector3d(2, 0, 0), AcGeVector3d(0, 2, 0),
                               AcGeVector3d(0, 0, 2));
         },
         false, nullptr},
    };
}

/* The faces of the meshes and shells of a display list. */
size_t facesOf(const ovgi::DisplayList& list) {
    size_t faces = 0;
    for (const ovgi::Primitive& p : list.primitives) {
        if (p.kind == ovgi::PrimitiveKind::kMesh)
            faces += (size_t)(p.rows - 1) * (p.columns - 1);
        for (size_t at = 0; p.kind == ovgi::PrimitiveKind::kShell && at < p.faceList.size();
             at += (size_t)std::abs(p.faceList[at]) + 1)
            faces += p.faceList[at] > 0 ? 1 : 0;
    }
    return faces;
}

/* What ezdxf draws of one entity's graphics. */
struct Drawn {
    std::string type;
    bool hasGraphics = false;
    size_t faces = 0;
    std::vector<AcGePoint3d> points;
};

/* The lines of dump_proxy_graphics.py for a DXF file. */
std::vector<Drawn> drawnByEzdxf(const std::string& dxfFile) {
    std::vector<Drawn> drawn;
    int status = -1;
    const std::string output = ovtest::scriptOutput(
        "src/custom_entities/tests/dump_proxy_graphics.py", {dxfFile}, &status);
    EXPECT_EQ(status, 0) << output;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Drawn entity;
        std::string faces;
        fields >> entity.type >> faces;
        entity.hasGraphics = faces != "-";
        entity.faces = entity.hasGraphics ? std::stoul(faces) : 0;
        for (double x, y, z; fields >> x >> y >> z;)
            entity.points.emplace_back(x, y, z);
        drawn.push_back(entity);
    }
    return drawn;
}

class ProxyGraphicsTest : public CustDrawTest {
protected:
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Cylinder::rxInit();
        Ov_MiteredCylinder::rxInit();
        Ov_Cone::rxInit();
        Ov_Torus::rxInit();
        Ov_Sphere::rxInit();
        Ov_SingleLine::rxInit();
        Ov_SingleArc::rxInit();
        Ov_Revolved::rxInit();
        Ov_Extruded::rxInit();
        Ov_Bolt::rxInit();
        Ov_Box::rxInit();
        Ov_Dome::rxInit();
        Ov_RePad::rxInit();
        Ov_Duct::rxInit();
        Ov_RTorus::rxInit();
        Ov_Sq2Rd::rxInit();
        Ov_Tee::rxInit();
        Ov_Line::rxInit();
        Ov_Arc::rxInit();
        Ov_Circle::rxInit();
        Ov_Ucs::rxInit();
    }
};

TEST_F(ProxyGraphicsTest, EachClassSavesItsSurfaceAsAnOutsideReaderDrawsIt) {
    std::vector<Sample> table = samples();
    std::vector<size_t> facesDrawn;
    std::vector<AcDbExtents> extents;
    for (const Sample& sample : table) {
        // What the entity draws for proxy graphics (the working drawing saves them), and its
        // extents, before the drawing takes it over.
        AcDbEntity* entity = sample.make();
        ovgi::DisplayList list;
        ovgi::DrawSettings settings;
        settings.regenType = kAcGiSaveWorldDrawForProxy;
        settings.hasViewport = false;
        ovgi::Recorder(list, settings).drawForProxy(entity);
        facesDrawn.push_back(facesOf(list));
        AcDbExtents box;
        entity->getGeomExtents(box);
        extents.push_back(box);
        addToModelSpace(db, entity);
    }
    ASSERT_EQ(db->dxfOut(_T("proxy_graphics.dxf")), Acad::eOk);
    const std::vector<Drawn> drawn = drawnByEzdxf("proxy_graphics.dxf");
    ASSERT_EQ(drawn.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(drawn[i].hasGraphics, table[i].drawsGraphics);
        if (!table[i].drawsGraphics)
            continue;
        EXPECT_FALSE(drawn[i].points.empty());
        EXPECT_EQ(drawn[i].faces, facesDrawn[i]);
        const AcGeVector3d size = extents[i].maxPoint() - extents[i].minPoint();
        const double tolerance = kTolerance * (1.0 + size.length());
        for (const AcGePoint3d& p : drawn[i].points) {
            if (table[i].distance) {
                EXPECT_LT(table[i].distance(p), tolerance) << p.x << " " << p.y << " " << p.z;
                continue;
            }
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GT(p[axis], extents[i].minPoint()[axis] - tolerance) << axis;
                EXPECT_LT(p[axis], extents[i].maxPoint()[axis] + tolerance) << axis;
            }
        }
    }

    ASSERT_EQ(db->setSaveproxygraphics(0), Acad::eOk);
    ASSERT_EQ(db->dxfOut(_T("no_proxy_graphics.dxf")), Acad::eOk);
    for (const Drawn& entity : drawnByEzdxf("no_proxy_graphics.dxf"))
        EXPECT_FALSE(entity.hasGraphics) << entity.type;
}

} // namespace
