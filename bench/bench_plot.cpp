/* bench_plot.cpp - plots of 10,000 and 50,000 plant entities (round pipes, elbows and
 * reducers in turn) seen from above into an 800 by 600 PNG, against cairo drawing the same
 * segments (the lines the plot strokes) directly into an image of that size written as PNG. Both
 * include writing the image; files go to a scratch folder under the system's temporary folder,
 * removed at the end. A drawing's first plot, and the peak memory it adds, are measured in fresh
 * processes (this program run with --first and the entity count), cairo's first drawing of the
 * same segments in fresh processes too (--first-cairo); later plots repeat in one process. */
#include <cairo.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AcGeVector2d.h"
#include "bench_report.h"
#include "db_database.h"
#include "db_symtab.h"
#include "os_text.h"
#include "ov_cone.h"
#include "ov_cylinder.h"
#include "ov_torus.h"
#include "render_plot.h"

namespace {

const double kPi = 3.14159265358979323846;
const int kWidth = 800, kHeight = 600;
const int kSizes[] = {10000, 50000};
// A plot may take twice cairo's time, and add 2 KB per entity at its peak.
const double kPlotAllowed = 2.0;
const double kMemoryAllowedKilobytes = 2.0;
const double kBytesPerKilobyte = 1024.0;

// Entity i of the drawing, on a square grid of cells 10 units wide.
AcDbEntity* plantEntity(int i) {
    const int side = 200;
    const AcGePoint3d at((i % side) * 10.0, (i / side) * 10.0, 0.0);
    switch (i % 3) {
    case 0:
        return new Ov_Cylinder(at, at + AcGeVector3d(8.0, 0.0, 0.0), 1.0, 2, 16, 0, 0);
    case 1:
        return new Ov_Torus(at, 3.0, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 0.0, kPi / 2, 1.0,
                            1.0, 8, 16, 0, 0);
    default:
        return new Ov_Cone(at, 1.5, at + AcGeVector3d(0.0, 8.0, 0.0), 0.75, AcGeVector3d(), 2, 16,
                           0, 0);
    }
}

void fillDrawing(AcDbDatabase& database, int count) {
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, database.modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < count; ++i) {
        AcDbEntity* entity = plantEntity(i);
        AcDbObjectId id;
        space->appendAcDbEntity(id, entity);
        entity->close();
    }
    space->close();
}

// cairo drawing the segments, zoomed to their extents, into a PNG file.
bool drawDirectly(const std::vector<std::vector<AcGePoint2d>>& lines, const std::string& path) {
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    for (const auto& line : lines)
        for (const AcGePoint2d& point : line) {
            minX = std::min(minX, point.x), maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y), maxY = std::max(maxY, point.y);
        }
    const double scale = std::min((kWidth * 0.9) / (maxX - minX), (kHeight * 0.9) / (maxY - minY));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
    cairo_paint(cairo);
    cairo_set_line_width(cairo, 1.0);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    for (const auto& line : lines) {
        cairo_set_source_rgb(cairo, 0.0, 0.0, 0.0);
        for (size_t i = 0; i < line.size(); ++i) {
            const double x = kWidth / 2.0 + scale * (line[i].x - (minX + maxX) / 2);
            const double y = kHeight / 2.0 - scale * (line[i].y - (minY + maxY) / 2);
            if (i == 0)
                cairo_move_to(cairo, x, y);
            else
                cairo_line_to(cairo, x, y);
        }
        cairo_stroke(cairo);
    }
    const bool done = cairo_status(cairo) == CAIRO_STATUS_SUCCESS &&
                      cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    return done;
}

/* A drawing of count plant entities, the working database while it lives, and the plot's view
 * of it. */
struct PlantDrawing {
    AcDbDatabase database;
    ovrender::PlotView view;
    explicit PlantDrawing(int count) {
        acdbHostApplicationServices()->setWorkingDatabase(&database);
        fillDrawing(database, count);
        view.database = &database;
    }
    ~PlantDrawing() { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

ovrender::PlotSize plotSize() {
    ovrender::PlotSize size;
    size.width = kWidth;
    size.height = kHeight;
    return size;
}

// The lines a plot of the drawing strokes, for cairo to draw.
std::vector<std::vector<AcGePoint2d>> linesOf(AcDbDatabase& drawing,
                                              const ovrender::PlotView& view) {
    ovgi::DisplayList list;
    ovrender::recordModelSpace(&drawing, view, list);
    return ovrender::plotLines(list, view);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/* Records the drawing's model space and plots it into the file; answers whether both worked,
 * and how many primitives the display list held. */
bool plotOnce(AcDbDatabase& drawing, const ovrender::PlotView& view, const ov::os::tstring& path,
              size_t& primitives) {
    ovgi::DisplayList list;
    const bool done =
        ovrender::recordModelSpace(&drawing, view, list) == ovrender::PlotStatus::kOk &&
        ovrender::plotPng(list, view, plotSize(), path.c_str()) == ovrender::PlotStatus::kOk;
    primitives = list.primitives.size();
    return done;
}

/* The first plot of a drawing of count entities in this process (a fresh one), or cairo's first
 * drawing of the same segments: reports the CPU time and, for the plot, the peak memory it
 * added. */
bool firstPlot(int count, bool cairo, const std::string& folder) {
    PlantDrawing plant(count);
    AcDbDatabase& drawing = plant.database;
    const ovrender::PlotView& view = plant.view;
    const std::string path = folder + "/first.png";
    bool done = false;
    if (cairo) {
        const std::vector<std::vector<AcGePoint2d>> lines = linesOf(drawing, view);
        const double start = bench::cpuSeconds();
        done = drawDirectly(lines, path);
        if (done)
            bench::reportFresh({bench::cpuSeconds() - start});
    } else {
        const double before = bench::peakBytes();
        const double start = bench::cpuSeconds();
        size_t primitives = 0;
        done = plotOnce(drawing, view, ov::os::fromDisk(path), primitives);
        const double plotted = bench::cpuSeconds() - start;
        if (done)
            bench::reportFresh({plotted, bench::peakBytes() - before});
    }
    std::remove(path.c_str());
    return done;
}

/* Runs this program with --first and with --first-cairo on count entities, each in a process of
 * its own, kRuns times in turn, and prints the rows of the medians: the first plot against
 * cairo's first drawing, and the memory the plot adds per entity against the allowance. */
void firstPlots(int count) {
    const std::string entities = std::to_string(count);
    std::vector<double> plotted, drawn, added;
    for (int run = 0; run < bench::kRuns; ++run) {
        const std::vector<double> ours = bench::freshRun({"--first", entities});
        const std::vector<double> cairo = bench::freshRun({"--first-cairo", entities});
        if (ours.size() != 2 || cairo.empty())
            break;
        plotted.push_back(ours[0]);
        added.push_back(ours[1]);
        drawn.push_back(cairo[0]);
    }
    const bool measured = plotted.size() == static_cast<size_t>(bench::kRuns);
    bench::reportRow(("first plot of " + entities + " plant entities").c_str(),
                     measured ? median(plotted) : -1.0, "cairo drawing the segments",
                     measured ? median(drawn) : -1.0, kPlotAllowed);
    bench::reportRow(("plot memory per entity (KB), " + entities + " entities").c_str(),
                     measured ? median(added) / count / kBytesPerKilobyte : -1.0,
                     "allowed per entity (KB)", kMemoryAllowedKilobytes, 1.0);
}

/* Plots of the drawing again and again (the display list recorded anew each time) against
 * cairo drawing the segments, medians of kRuns. */
void laterPlots(int count, const std::string& folder) {
    PlantDrawing plant(count);
    AcDbDatabase& drawing = plant.database;
    const ovrender::PlotView& view = plant.view;
    const std::string ours = folder + "/plot.png", direct = folder + "/direct.png";
    const auto oursName = ov::os::fromDisk(ours);
    size_t primitives = 0;
    const double plotted =
        bench::medianSeconds([&] { return plotOnce(drawing, view, oursName, primitives); });
    const std::vector<std::vector<AcGePoint2d>> lines = linesOf(drawing, view);
    const double drawn = bench::medianSeconds([&] { return drawDirectly(lines, direct); });
    size_t segments = 0;
    for (const auto& line : lines)
        segments += line.size() - 1;
    std::printf("%d entities: %zu primitives, %zu segments\n", count, primitives, segments);
    const std::string path = "later plots of " + std::to_string(count) + " plant entities";
    bench::reportRow(path.c_str(), plotted, "cairo drawing the segments", drawn, kPlotAllowed);
    std::remove(ours.c_str());
    std::remove(direct.c_str());
}

} // namespace

int main(int argc, char** argv) {
    char folder[] = "/tmp/ov_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    Ov_Cylinder::rxInit();
    Ov_Torus::rxInit();
    Ov_Cone::rxInit();
    bool done = true;
    const bool cairoFirst = argc == 3 && std::strcmp(argv[1], "--first-cairo") == 0;
    if (cairoFirst || (argc == 3 && std::strcmp(argv[1], "--first") == 0)) {
        done = firstPlot(std::atoi(argv[2]), cairoFirst, folder);
    } else {
        for (int count : kSizes) {
            firstPlots(count);
            laterPlots(count, folder);
        }
    }
    rmdir(folder);
    return done ? 0 : 1;
}
