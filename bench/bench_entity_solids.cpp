/* bench_entity_solids.cpp - plant entities turned into solids: round pipes, elbows and reducers,
 * 10,000 and 1,000,000 of each, against the same solids built directly with the solid kernel (a
 * placed cylinder, a placed torus segment, a placed cone). The entities are 1,000 distinct ones,
 * each turned into a solid again and again; the million runs once. */
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_report.h"
#include "db_3dsolid.h"
#include "ov_cone.h"
#include "ov_cylinder.h"
#include "ov_torus.h"

namespace {

const int kDistinct = 1000;
const double kPi = 3.14159265358979323846;
const double kAllowed = 1.5;

// The sizes measured, and how many runs each takes the median of.
struct Size {
    int count;
    const char* label;
    int runs;
};
const Size kSizes[] = {{10000, "10k", bench::kRuns}, {1000000, "1M", 1}};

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

/* Times turning the entities into count solids (each deleted again) against building the same
 * solids directly, at each size, and prints the rows. */
template <class Entity, class Direct>
void compare(const char* what, const std::vector<std::unique_ptr<Entity>>& all, const char* peer,
             Direct direct) {
    for (const Size& size : kSizes) {
        const double ours = bench::medianSeconds(
            [&] {
                for (int n = 0; n < size.count; ++n) {
                    std::unique_ptr<AcDb3dSolid> solid(all[n % kDistinct]->asAcDb3dSolid());
                    if (solid == nullptr || solid->isNull())
                        return false;
                }
                return true;
            },
            size.runs);
        const double theirs = bench::medianSeconds(
            [&] {
                for (int n = 0; n < size.count; ++n) {
                    if (direct(n % kDistinct).IsNull())
                        return false;
                }
                return true;
            },
            size.runs);
        const std::string path = std::string("entity to solid: ") + size.label + " " + what;
        bench::reportRow(path.c_str(), ours, peer, theirs, kAllowed);
    }
}

void pipes() {
    std::vector<std::unique_ptr<Ov_Cylinder>> all;
    for (int i = 0; i < kDistinct; ++i)
        all.emplace_back(
            new Ov_Cylinder(startOf(i), startOf(i) + axisOf(i) * 10.0, radiusOf(i), 2, 16, 0, 0));
    compare("round pipes", all, "direct cylinders", [](int i) {
        const AcGeVector3d axis = axisOf(i) * 10.0;
        return BRepPrimAPI_MakeCylinder(gp_Ax2(toPnt(startOf(i)), toDir(axis)), radiusOf(i),
                                        axis.length())
            .Shape();
    });
}

void elbows() {
    std::vector<std::unique_ptr<Ov_Torus>> all;
    for (int i = 0; i < kDistinct; ++i)
        all.emplace_back(new Ov_Torus(startOf(i), 3.0 * radiusOf(i), axisOf(i).normal(),
                                      axisOf(i).perpVector().normal(), 0.0, kPi / 2, radiusOf(i),
                                      radiusOf(i), 8, 16, 0, 0));
    compare("elbows", all, "direct torus segments", [](int i) {
        const AcGeVector3d z = axisOf(i).normal(), x = z.perpVector().normal();
        return BRepPrimAPI_MakeTorus(gp_Ax2(toPnt(startOf(i)), toDir(z), toDir(x)),
                                     3.0 * radiusOf(i), radiusOf(i), kPi / 2)
            .Shape();
    });
}

void reducers() {
    std::vector<std::unique_ptr<Ov_Cone>> all;
    for (int i = 0; i < kDistinct; ++i)
        all.emplace_back(new Ov_Cone(startOf(i), radiusOf(i), startOf(i) + axisOf(i) * 10.0,
                                     0.5 * radiusOf(i), AcGeVector3d(), 2, 16, 0, 0));
    compare("reducers", all, "direct cones", [](int i) {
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
