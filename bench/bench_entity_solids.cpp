/* bench_entity_solids.cpp - plant entities turned into solids: 1,000 round pipes, elbows and
 * reducers each, against the same solids built directly with the solid kernel (a placed
 * cylinder, a revolved circle, a placed cone). */
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <memory>

#include "bench_report.h"
#include "db_3dsolid.h"
#include "ov_cone.h"
#include "ov_cylinder.h"
#include "ov_torus.h"

namespace {

const int kEntities = 1000;
const double kPi = 3.14159265358979323846;

// Entity i's size grows a little with i and its place moves along x and turns about z, so
// that no two solids are alike.
double radiusOf(int i) {
    return 1.0 + i / 1000.0;
}
AcGePoint3d startOf(int i) {
    return AcGePoint3d(3.0 * i, 0.5 * i, 0.0);
}
AcGeVector3d axisOf(int i) {
    const double turn = i * 0.01;
    return AcGeVector3d(std::cos(turn), std::sin(turn), 0.5);
}

gp_Pnt toPnt(const AcGePoint3d& p) {
    return gp_Pnt(p.x, p.y, p.z);
}
gp_Dir toDir(const AcGeVector3d& v) {
    return gp_Dir(v.x, v.y, v.z);
}

/* Times turning every entity into a solid (each deleted again) against building solid i
 * directly for each i, and prints the row. */
template <class Entity, class Direct>
void compare(const char* path, const std::vector<std::unique_ptr<Entity>>& all, const char* peer,
             Direct direct) {
    const double ours = bench::medianSeconds([&] {
        for (const auto& entity : all) {
            std::unique_ptr<AcDb3dSolid> solid(entity->asAcDb3dSolid());
            if (solid == nullptr || solid->isNull())
                return false;
        }
        return true;
    });
    const double theirs = bench::medianSeconds([&] {
        for (int i = 0; i < kEntities; ++i) {
            if (direct(i).IsNull())
                return false;
        }
        return true;
    });
    bench::reportRow(path, ours, peer, theirs, 1.5);
}

void pipes() {
    std::vector<std::unique_ptr<Ov_Cylinder>> all;
    for (int i = 0; i < kEntities; ++i)
        all.emplace_back(
            new Ov_Cylinder(startOf(i), startOf(i) + axisOf(i) * 10.0, radiusOf(i), 2, 16, 0, 0));
    compare("entity to solid: 1,000 round pipes", all, "direct cylinders", [](int i) {
        const AcGeVector3d axis = axisOf(i) * 10.0;
        return BRepPrimAPI_MakeCylinder(gp_Ax2(toPnt(startOf(i)), toDir(axis)), radiusOf(i),
                                        axis.length())
            .Shape();
    });
}

void elbows() {
    std::vector<std::unique_ptr<Ov_Torus>> all;
    for (int i = 0; i < kEntities; ++i)
        all.emplace_back(new Ov_Torus(startOf(i), 3.0 * radiusOf(i), axisOf(i).normal(),
                                      axisOf(i).perpVector().normal(), 0.0, kPi / 2, radiusOf(i),
                                      radiusOf(i), 8, 16, 0, 0));
    compare("entity to solid: 1,000 elbows", all, "direct revolved circles", [](int i) {
        const gp_Circ section(gp_Ax2(gp_Pnt(3.0 * radiusOf(i), 0, 0), gp::DY()), radiusOf(i));
        const TopoDS_Face face =
            BRepBuilderAPI_MakeFace(
                BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(section).Edge()).Wire())
                .Face();
        const AcGeVector3d z = axisOf(i).normal(), x = z.perpVector().normal();
        gp_Trsf place;
        place.SetTransformation(gp_Ax3(toPnt(startOf(i)), toDir(z), toDir(x)));
        return BRepPrimAPI_MakeRevol(face, gp::OZ(), kPi / 2)
            .Shape()
            .Moved(TopLoc_Location(place.Inverted()));
    });
}

void reducers() {
    std::vector<std::unique_ptr<Ov_Cone>> all;
    for (int i = 0; i < kEntities; ++i)
        all.emplace_back(new Ov_Cone(startOf(i), radiusOf(i), startOf(i) + axisOf(i) * 10.0,
                                     0.5 * radiusOf(i), AcGeVector3d(), 2, 16, 0, 0));
    compare("entity to solid: 1,000 reducers", all, "direct cones", [](int i) {
        const AcGeVector3d axis = axisOf(i) * 10.0;
        return BRepPrimAPI_MakeCone(gp_Ax2(toPnt(startOf(i)), toDir(axis)), radiusOf(i),
                                    0.5 * radiusOf(i), axis.length())
            .Shape();
    });
}

} // namespace

int main() {
    Ov_Cylinder::rxInit();
    Ov_Torus::rxInit();
    Ov_Cone::rxInit();
    pipes();
    elbows();
    reducers();
    return 0;
}
