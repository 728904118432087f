/* bench_entity_solids.cpp - plant entities turned into solids: round pipes, elbows and reducers,
 * 10,000 and 1,000,000 of each, against the same solids built directly with the solid kernel (a
 * placed cylinder, a placed torus segment, a placed cone). The entities are 1,000 distinct ones,
 * each turned into a solid again and again; the million runs once. Then a drawing of 300 pipes
 * and 300 elbows turned into solids, saved as DXF (the bodies in binary form in its ACDSDATA
 * section) and as the binary drawing file (the kernel's own form): each opened in a fresh
 * process, the DXF against the drawing file, each open checked after it by the count of live
 * solids it read.
 *
 * bench_entity_solids [convert|open]: prints the rows of the conversions, then of the opens, or
 * those of the one kind named.
 * bench_entity_solids --open dwg|dxf <file> <solids>: one open of the file, timed alone
 * (bench::reportFresh); fails unless it reads that many live solids. */
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <gp_Ax2.hxx>

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench_report.h"
#include "db_3dsolid.h"
#include "db_database.h"
#include "db_symtab.h"
#include "os_text.h"
#include "ov_cone.h"
#include "ov_cylinder.h"
#include "ov_torus.h"

namespace {

const int kDistinct = 1000;
const double kPi = 3.14159265358979323846;
const double kAllowed = 1.5;
// The drawing of converted solids: its pipes and as many elbows, and the time its DXF may take to
// open in multiples of the drawing file's.
const int kConvertedPairs = 300;
const double kOpenAllowed = 1.2;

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

// Pipe i and elbow i of the entities converted.
std::unique_ptr<Ov_Cylinder> pipeOf(int i) {
    return std::make_unique<Ov_Cylinder>(startOf(i), startOf(i) + axisOf(i) * 10.0, radiusOf(i), 2,
                                         16, 0, 0);
}
std::unique_ptr<Ov_Torus> elbowOf(int i) {
    return std::make_unique<Ov_Torus>(startOf(i), 3.0 * radiusOf(i), axisOf(i).normal(),
                                      axisOf(i).perpVector().normal(), 0.0, kPi / 2, radiusOf(i),
                                      radiusOf(i), 8, 16, 0, 0);
}

void pipes() {
    std::vector<std::unique_ptr<Ov_Cylinder>> all;
    for (int i = 0; i < kDistinct; ++i)
        all.push_back(pipeOf(i));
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
        all.push_back(elbowOf(i));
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

/* The live solids (3D solids of the kernel, not kept as read) in the drawing's model space. */
int liveSolids(AcDbDatabase& drawing) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, drawing.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return -1;
    AcDbBlockTableRecordIterator* entities = nullptr;
    space->newIterator(entities);
    int solids = 0;
    for (; entities != nullptr && !entities->done(); entities->step()) {
        AcDbEntity* entity = nullptr;
        if (entities->getEntity(entity, AcDb::kForRead) != Acad::eOk)
            continue;
        const AcDb3dSolid* solid = AcDb3dSolid::cast(entity);
        if (solid != nullptr && !solid->isNull())
            ++solids;
        entity->close();
    }
    delete entities;
    space->close();
    return solids;
}

/* One open of the file, binary (dwg) or DXF, timed alone and reported to the parent; false when
 * it failed or read other than solids live solids (counted after the timing). */
bool timeOneOpen(const char* kind, const char* file, int solids) {
    const auto name = ov::os::fromDisk(file);
    AcDbDatabase drawing(false);
    const double start = bench::cpuSeconds();
    const Acad::ErrorStatus status = std::strcmp(kind, "dwg") == 0
                                         ? drawing.readDwgFile(name.c_str())
                                         : drawing.dxfIn(name.c_str());
    const double seconds = bench::cpuSeconds() - start;
    const int read = status == Acad::eOk ? liveSolids(drawing) : -1;
    if (read != solids) {
        std::fprintf(stderr, "%s open of %s: %d live solids, expected %d\n", kind, file, read,
                     solids);
        return false;
    }
    bench::reportFresh({seconds});
    return true;
}

/* The drawing of kConvertedPairs pipes and as many elbows turned into solids, in model space;
 * false when one did not turn or join. */
bool fillConverted(AcDbDatabase& drawing) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, drawing.modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return false;
    bool filled = true;
    for (int i = 0; i < kConvertedPairs && filled; ++i) {
        for (AcDb3dSolid* solid : {pipeOf(i)->asAcDb3dSolid(), elbowOf(i)->asAcDb3dSolid()}) {
            AcDbObjectId id;
            if (solid == nullptr || space->appendAcDbEntity(id, solid) != Acad::eOk) {
                delete solid;
                filled = false;
                continue;
            }
            solid->close();
        }
    }
    space->close();
    return filled;
}

/* Prints the row of opening the DXF of the converted drawing against its drawing file, both
 * saved in a scratch folder under the system's temporary folder, removed at the end. */
bool compareOpens() {
    char folder[] = "/tmp/ov_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return false;
    const std::string dwg = std::string(folder) + "/solids.dwg";
    const std::string dxf = std::string(folder) + "/solids.dxf";
    const std::string solids = std::to_string(2 * kConvertedPairs);
    bool saved = false;
    {
        AcDbDatabase drawing;
        acdbHostApplicationServices()->setWorkingDatabase(&drawing);
        saved = fillConverted(drawing) &&
                drawing.saveAs(ov::os::fromDisk(dwg).c_str()) == Acad::eOk &&
                drawing.dxfOut(ov::os::fromDisk(dxf).c_str()) == Acad::eOk;
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    const bench::Medians fresh =
        saved ? bench::freshMedians({"--open", "dxf", dxf, solids}, {"--open", "dwg", dwg, solids},
                                    bench::kFreshRuns)
              : bench::Medians{};
    bench::reportRow(("DXF open: " + solids + " converted pipes and elbows").c_str(), fresh.ours,
                     "binary open", fresh.peer, kOpenAllowed);
    for (const std::string& file : {dwg, dxf})
        std::remove(file.c_str());
    rmdir(folder);
    return fresh.ours >= 0.0;
}

} // namespace

int main(int argc, char** argv) {
    Ov_Cylinder::rxInit();
    Ov_Torus::rxInit();
    Ov_Cone::rxInit();
    if (argc == 5 && std::strcmp(argv[1], "--open") == 0)
        return timeOneOpen(argv[2], argv[3], std::atoi(argv[4])) ? 0 : 1;
    // "convert" or "open" alone prints those rows only.
    const char* only = argc == 2 ? argv[1] : nullptr;
    if (only == nullptr || std::strcmp(only, "convert") == 0) {
        pipes();
        elbows();
        reducers();
    }
    if (only == nullptr || std::strcmp(only, "open") == 0)
        return compareOpens() ? 0 : 1;
    return 0;
}
