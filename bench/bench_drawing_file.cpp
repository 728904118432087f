/* bench_drawing_file.cpp - the binary drawing file of 10,000 and 1,000,000 lines: saved and
 * opened against writing and reading the same drawing as DXF, and its size against the DXF's.
 * An open is what a user meets first in a process of its own: each run of each side opens in
 * a fresh process (this program run with --time dwg|dxf <file>, timing the open alone); the
 * opens repeated in this process follow as the warm row. Then the mixed drawing
 * (bench_mixed_drawing.h) of 10,000 and 100,000 entities, opened from both files in fresh
 * processes (--time dwg|dxf <file> <tally>), each open checked by its tally after it;
 * "lines" or "mixed" as the one argument prints the rows of that drawing alone. Runs in a
 * scratch folder of its own under the system's temporary folder, removed at the end. */
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench_mixed_drawing.h"
#include "bench_report.h"
#include "db_database.h"
#include "db_line.h"
#include "db_symtab.h"
#include "os_text.h"

namespace {

const int kSizes[] = {10000, 1000000};
const int kMixedSizes[] = {10000, 100000};
// Runs of the larger size, whose work takes seconds.
const int kLongRuns = 3;
// The binary file's work against the DXF's.
const double kAllowed = 0.5;

// Line i runs from (i, i/2, 0) a little to the side, on layer "0".
void fillDrawing(AcDbDatabase& database, int lines) {
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, database.modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < lines; ++i) {
        auto* line = new AcDbLine(AcGePoint3d(i * 1.25, i * 0.5, 0.0),
                                  AcGePoint3d(i * 1.25 + 3.0, i * 0.5 + 4.0, 0.0));
        AcDbObjectId id;
        space->appendAcDbEntity(id, line);
        line->close();
    }
    space->close();
}

long fileSize(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return -1;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    return size;
}

/* Opens the file (binary or DXF) into a new database, in this process: eOk or why not. */
Acad::ErrorStatus openDrawing(AcDbDatabase& database, bool binary, const TCHAR* file) {
    return binary ? database.readDwgFile(file) : database.dxfIn(file);
}

/* One open of the file, binary or DXF, timed alone and reported to the parent; false when it
 * failed, or when the tally of what it read (checked after the timing) is not tally (null:
 * not checked). */
bool timeOneOpen(const char* kind, const char* file, const char* tally) {
    const auto name = ov::os::fromDisk(file);
    AcDbDatabase database(false);
    const double start = bench::cpuSeconds();
    const bool opened =
        openDrawing(database, std::strcmp(kind, "dwg") == 0, name.c_str()) == Acad::eOk;
    const double seconds = bench::cpuSeconds() - start;
    if (!opened)
        return false;
    if (tally != nullptr) {
        const std::string read = bench::tallyOf(database).text();
        if (read != tally) {
            std::fprintf(stderr, "%s open of %s: tally %s, expected %s\n", kind, file, read.c_str(),
                         tally);
            return false;
        }
    }
    bench::reportFresh({seconds});
    return true;
}

/* Prints the rows of a drawing of lines lines, its files in folder; false when one failed. */
bool compare(const std::string& folder, int lines) {
    const std::string dwg = folder + "/lines.dwg";
    const std::string dxf = folder + "/lines.dxf";
    const auto dwgName = ov::os::fromDisk(dwg), dxfName = ov::os::fromDisk(dxf);
    const int runs = lines > kSizes[0] ? kLongRuns : bench::kRuns;
    const std::string count = std::to_string(lines);

    AcDbDatabase drawing;
    acdbHostApplicationServices()->setWorkingDatabase(&drawing);
    fillDrawing(drawing, lines);
    const bench::Medians save =
        bench::alternateMedians([] {}, [&] { return drawing.saveAs(dwgName.c_str()) == Acad::eOk; },
                                [&] { return drawing.dxfOut(dxfName.c_str()) == Acad::eOk; }, runs);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    bench::reportRow(("binary save: " + count + " lines").c_str(), save.ours, "DXF write",
                     save.peer, kAllowed);

    const bench::Medians fresh =
        bench::freshMedians({"--time", "dwg", dwg}, {"--time", "dxf", dxf},
                            lines > kSizes[0] ? bench::kLongFreshRuns : bench::kFreshRuns);
    bench::reportRow(("binary open: " + count + " lines").c_str(), fresh.ours, "DXF read",
                     fresh.peer, kAllowed);

    // Warm: each run reads into a new database in this process, the last one deleted before
    // the next run, in memory the reads before freed. Each file is read once untimed first: the
    // process's first read takes its memory fresh from the system, which the side measured
    // first would otherwise pay for alone.
    std::unique_ptr<AcDbDatabase> read;
    for (bool binary : {true, false}) {
        read = std::make_unique<AcDbDatabase>(false);
        openDrawing(*read, binary, (binary ? dwgName : dxfName).c_str());
    }
    const bench::Medians open = bench::alternateMedians(
        [&] { read = std::make_unique<AcDbDatabase>(false); },
        [&] { return openDrawing(*read, true, dwgName.c_str()) == Acad::eOk; },
        [&] { return openDrawing(*read, false, dxfName.c_str()) == Acad::eOk; }, runs);
    read.reset();
    bench::reportRow(("binary open (warm): " + count + " lines").c_str(), open.ours,
                     "DXF read (warm)", open.peer, 0.0);

    // Sizes in megabytes in the time columns: the binary file against the DXF.
    bench::reportRow(("binary file size: " + count + " lines (MB)").c_str(), fileSize(dwg) / 1e6,
                     "DXF file (MB)", fileSize(dxf) / 1e6, 1.0);
    for (const std::string& file : {dwg, dxf})
        std::remove(file.c_str());
    return save.ours >= 0.0 && fresh.ours >= 0.0 && open.ours >= 0.0;
}

/* Prints the open row of the mixed drawing of entities entities, its files in folder. */
bool compareMixed(const std::string& folder, int entities) {
    const std::string dwg = folder + "/mixed.dwg";
    const std::string dxf = folder + "/mixed.dxf";
    std::unique_ptr<AcDbDatabase> drawing = bench::mixedDrawing(entities);
    if (drawing == nullptr)
        return false;
    acdbHostApplicationServices()->setWorkingDatabase(drawing.get());
    const bool saved = drawing->saveAs(ov::os::fromDisk(dwg).c_str()) == Acad::eOk &&
                       drawing->dxfOut(ov::os::fromDisk(dxf).c_str()) == Acad::eOk;
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    const std::string tally = bench::tallyOf(*drawing).text();
    drawing.reset();
    const bench::Medians fresh =
        saved ? bench::freshMedians({"--time", "dwg", dwg, tally}, {"--time", "dxf", dxf, tally},
                                    bench::kFreshRuns)
              : bench::Medians{};
    bench::reportRow(("binary open: " + std::to_string(entities) + " mixed entities").c_str(),
                     fresh.ours, "DXF read", fresh.peer, kAllowed);
    for (const std::string& file : {dwg, dxf})
        std::remove(file.c_str());
    return fresh.ours >= 0.0;
}

} // namespace

int main(int argc, char** argv) {
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--time") == 0)
        return timeOneOpen(argv[2], argv[3], argc == 5 ? argv[4] : nullptr) ? 0 : 1;
    char folder[] = "/tmp/ov_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    // "lines" or "mixed" alone prints those rows only.
    const char* only = argc == 2 ? argv[1] : nullptr;
    bool measured = true;
    if (only == nullptr || std::strcmp(only, "lines") == 0) {
        for (int lines : kSizes)
            measured = compare(folder, lines) && measured;
    }
    if (only == nullptr || std::strcmp(only, "mixed") == 0) {
        for (int entities : kMixedSizes)
            measured = compareMixed(folder, entities) && measured;
    }
    rmdir(folder);
    return measured ? 0 : 1;
}
