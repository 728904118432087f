/* bench_dxf.cpp - DXF of drawings of 10,000 and 1,000,000 lines: written and read by the
 * host's DXF writer and reader (building the whole drawing) against dxflib writing the same
 * lines and reading the same file.
 *
 * bench_dxf: prints the comparison rows of each size, then runs itself with --read on the
 * larger file, for the memory row.
 * bench_dxf --read <file>: only reads the file, in a fresh process, and prints the row of the
 * peak memory the reading added against the file's size (/usr/bin/time -v shows the whole
 * process's peak, libraries included). */
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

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

/* Reads the file once and prints the memory row: the peak the read added to the process's
 * peak before it (the libraries and the empty host), against the file's size. */
bool reportReadMemory(const char* file, std::vector<std::unique_ptr<AcDbDatabase>>& kept) {
    struct stat info {};
    if (stat(file, &info) != 0)
        return false;
    const double before = bench::peakBytes();
    const bool read = oursRead(file, kept);
    bench::reportRow("DXF read: peak memory added (MB)",
                     read ? (bench::peakBytes() - before) / kBytesPerMegabyte : -1.0,
                     "file size (MB)", static_cast<double>(info.st_size) / kBytesPerMegabyte,
                     kMemoryAllowed);
    return read;
}

/* Runs this program with --read on the file, in a process of its own, and waits for it. */
bool readInFreshProcess(const char* self, const char* file) {
    char readFlag[] = "--read";
    char* childArgs[] = {const_cast<char*>(self), readFlag, const_cast<char*>(file), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, childArgs, environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
    const bench::Medians read =
        bench::alternateMedians([&] { kept.clear(); }, [&] { return oursRead(kOurs, kept); },
                                [&] { return peerRead(kOurs, lines); }, runs);
    kept.clear();
    bench::reportRow(("DXF read: " + count + " lines").c_str(), read.ours, "dxflib", read.peer,
                     kAllowed);
    return write.ours >= 0.0 && read.ours >= 0.0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::unique_ptr<AcDbDatabase>> kept;
    if (argc == 3 && strcmp(argv[1], "--read") == 0)
        return reportReadMemory(argv[2], kept) ? 0 : 1;
    bool measured = true;
    for (int lines : kSizes)
        measured = compare(lines, kept) && measured;
    // The file left is the larger drawing's.
    return readInFreshProcess(argv[0], kOurs) && measured ? 0 : 1;
}
