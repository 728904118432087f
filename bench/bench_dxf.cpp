/* bench_dxf.cpp - DXF of drawings of 10,000 and 1,000,000 lines: written and read by the
 * host's DXF writer and reader (building the whole drawing) against dxflib writing the same
 * lines and reading the same file. A read is what a user meets when opening a drawing: each
 * run of each side reads in a fresh process; the reads repeated in this process (reusing the
 * memory the read before freed) follow as the warm rows.
 *
 * bench_dxf: prints the comparison rows of each size, then runs itself with --read on the
 * larger file, for the memory row.
 * bench_dxf --time ours|dxflib <file> <lines>: one read of the file by one side, timed alone
 * (bench::reportFresh).
 * bench_dxf --read <file>: only reads the file and reports the peak memory the reading added
 * (/usr/bin/time -v shows the whole process's peak, libraries included). */
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <sys/stat.h>

#include <cstdlib>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
#include "db_database.h"
#include "db_line.h"
#include "db_symtab.h"
#include "os_text.h"

namespace {

const int kSizes[] = {10000, 1000000};
// Runs of the larger size, whose work takes seconds.
const int kLongRuns = 3;
const char kOurs[] = "bench_ours.dxf";
const char kPeer[] = "bench_peer.dxf";
const double kAllowed = 0.5;
// The peak memory a read may add, in multiples of the file's size.
const double kMemoryAllowed = 3.0;
const double kBytesPerMegabyte = 1024.0 * 1024.0;

AcGePoint3d startOf(int i) {
    return AcGePoint3d(0.1 * i, 0.25 * i, 0.0);
}
AcGePoint3d endOf(int i) {
    return AcGePoint3d(0.1 * i + 3.5, 0.25 * i - 1.75, 2.0);
}

/* A drawing of lines lines in model space. */
std::unique_ptr<AcDbDatabase> drawingOfLines(int lines) {
    auto db = std::make_unique<AcDbDatabase>(true);
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return nullptr;
    for (int i = 0; i < lines; ++i) {
        auto* line = new AcDbLine(startOf(i), endOf(i));
        AcDbObjectId id;
        if (space->appendAcDbEntity(id, line) != Acad::eOk) {
            delete line;
            space->close();
            return nullptr;
        }
        line->close();
    }
    space->close();
    return db;
}

bool peerWrite(int lines) {
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> out(dxf.out(kPeer, DL_Codes::AC1015));
    if (out == nullptr)
        return false;
    dxf.writeHeader(*out);
    out->sectionEnd();
    out->sectionEntities();
    const DL_Attributes attributes("0", 256, -1, "BYLAYER", 1.0);
    for (int i = 0; i < lines; ++i) {
        const AcGePoint3d a = startOf(i), b = endOf(i);
        dxf.writeLine(*out, DL_LineData(a.x, a.y, a.z, b.x, b.y, b.z), attributes);
    }
    out->sectionEnd();
    out->dxfEOF();
    out->close();
    return true;
}

/* Counts the lines dxflib reads. */
struct LineCounter : DL_CreationAdapter {
    int lines = 0;
    void addLine(const DL_LineData&) override { ++lines; }
};

bool peerRead(const char* file, int lines) {
    DL_Dxf dxf;
    LineCounter counter;
    return dxf.in(file, &counter) && counter.lines == lines;
}

/* Reads the file into a new database, which goes to kept: a drawing is deleted before the
 * next run, untimed (dxflib keeps nothing). */
bool oursRead(const char* file, std::vector<std::unique_ptr<AcDbDatabase>>& kept) {
    kept.push_back(std::make_unique<AcDbDatabase>(false));
    return kept.back()->dxfIn(ov::os::fromDisk(file).c_str()) == Acad::eOk;
}

/* One read of the file by one side (ours or dxflib), timed alone and reported to the parent;
 * false when it failed. */
bool timeOneRead(const char* side, const char* file, int lines) {
    std::vector<std::unique_ptr<AcDbDatabase>> kept;
    const bool isOurs = strcmp(side, "ours") == 0;
    const double start = bench::cpuSeconds();
    const bool read = isOurs ? oursRead(file, kept) : peerRead(file, lines);
    const double seconds = bench::cpuSeconds() - start;
    if (read)
        bench::reportFresh({seconds});
    return read;
}

/* Reads the file once and reports the peak memory the read added to the process's peak before
 * it (the libraries and the empty host), in megabytes. */
bool reportReadMemory(const char* file) {
    std::vector<std::unique_ptr<AcDbDatabase>> kept;
    const double before = bench::peakBytes();
    if (!oursRead(file, kept))
        return false;
    bench::reportFresh({(bench::peakBytes() - before) / kBytesPerMegabyte});
    return true;
}

/* Reads the file in a fresh process and prints the memory row, against the file's size. */
bool compareReadMemory(const char* file) {
    struct stat info {};
    if (stat(file, &info) != 0)
        return false;
    const std::vector<double> added = bench::freshRun({"--read", file});
    bench::reportRow("DXF read: peak memory added (MB)", added.empty() ? -1.0 : added[0],
                     "file size (MB)", static_cast<double>(info.st_size) / kBytesPerMegabyte,
                     kMemoryAllowed);
    return !added.empty();
}

/* Prints the write and read rows of a drawing of lines lines. */
bool compare(int lines, std::vector<std::unique_ptr<AcDbDatabase>>& kept) {
    std::unique_ptr<AcDbDatabase> db = drawingOfLines(lines);
    if (db == nullptr)
        return false;
    const int runs = lines > kSizes[0] ? kLongRuns : bench::kRuns;
    const std::string count = std::to_string(lines);
    const auto ours = ov::os::fromDisk(kOurs);
    const bench::Medians write =
        bench::alternateMedians([] {}, [&] { return db->dxfOut(ours.c_str()) == Acad::eOk; },
                                [&] { return peerWrite(lines); }, runs);
    bench::reportRow(("DXF write: " + count + " lines").c_str(), write.ours, "dxflib", write.peer,
                     kAllowed);
    // Both read the file the host wrote: the same groups for both.
    db.reset();
    const bench::Medians fresh =
        bench::freshMedians({"--time", "ours", kOurs, count}, {"--time", "dxflib", kOurs, count},
                            lines > kSizes[0] ? bench::kLongFreshRuns : bench::kFreshRuns);
    bench::reportRow(("DXF read: " + count + " lines").c_str(), fresh.ours, "dxflib", fresh.peer,
                     kAllowed);
    const bench::Medians read =
        bench::alternateMedians([&] { kept.clear(); }, [&] { return oursRead(kOurs, kept); },
                                [&] { return peerRead(kOurs, lines); }, runs);
    kept.clear();
    bench::reportRow(("DXF read (warm): " + count + " lines").c_str(), read.ours, "dxflib (warm)",
                     read.peer, 0.0);
    return write.ours >= 0.0 && fresh.ours >= 0.0 && read.ours >= 0.0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--read") == 0)
        return reportReadMemory(argv[2]) ? 0 : 1;
    if (argc == 5 && strcmp(argv[1], "--time") == 0)
        return timeOneRead(argv[2], argv[3], std::atoi(argv[4])) ? 0 : 1;
    std::vector<std::unique_ptr<AcDbDatabase>> kept;
    bool measured = true;
    for (int lines : kSizes)
        measured = compare(lines, kept) && measured;
    // The file left is the larger drawing's.
    return compareReadMemory(kOurs) && measured ? 0 : 1;
}
