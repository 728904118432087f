/* bench_dxf.cpp - DXF of a drawing of 100,000 lines: written and read by the host's DXF
 * writer and reader against dxflib writing the same lines and reading the same file.
 *
 * bench_dxf: prints the two comparison rows, then runs itself with --read on the file it
 * wrote, for the memory row.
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
#include <vector>

#include "bench_report.h"
#include "db_database.h"
#include "db_line.h"
#include "db_symtab.h"
#include "os_text.h"

namespace {

const int kLines = 100000;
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

/* A drawing of kLines lines in model space. */
std::unique_ptr<AcDbDatabase> drawingOfLines() {
    auto db = std::make_unique<AcDbDatabase>(true);
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return nullptr;
    for (int i = 0; i < kLines; ++i) {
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

bool peerWrite() {
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> out(dxf.out(kPeer, DL_Codes::AC1015));
    if (out == nullptr)
        return false;
    dxf.writeHeader(*out);
    out->sectionEnd();
    out->sectionEntities();
    const DL_Attributes attributes("0", 256, -1, "BYLAYER", 1.0);
    for (int i = 0; i < kLines; ++i) {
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

bool peerRead(const char* file) {
    DL_Dxf dxf;
    LineCounter counter;
    return dxf.in(file, &counter) && counter.lines == kLines;
}

/* Reads the file into a new database, which goes to kept: the drawings are deleted after
 * the reads are timed (dxflib keeps nothing). */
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

} // namespace

int main(int argc, char** argv) {
    std::vector<std::unique_ptr<AcDbDatabase>> kept;
    if (argc == 3 && strcmp(argv[1], "--read") == 0)
        return reportReadMemory(argv[2], kept) ? 0 : 1;
    std::unique_ptr<AcDbDatabase> db = drawingOfLines();
    if (db == nullptr)
        return 1;
    const auto ours = ov::os::fromDisk(kOurs);
    const double oursWrite =
        bench::medianSeconds([&] { return db->dxfOut(ours.c_str()) == Acad::eOk; });
    bench::reportRow("DXF write: 100,000 lines", oursWrite, "dxflib",
                     bench::medianSeconds(peerWrite), kAllowed);
    // Both read the file the host wrote: the same groups for both.
    db.reset();
    bench::reportRow("DXF read: 100,000 lines",
                     bench::medianSeconds([&] { return oursRead(kOurs, kept); }), "dxflib",
                     bench::medianSeconds([] { return peerRead(kOurs); }), kAllowed);
    kept.clear();
    return readInFreshProcess(argv[0], kOurs) ? 0 : 1;
}
