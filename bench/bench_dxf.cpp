/* bench_dxf.cpp - DXF of drawings of 10,000 and 1,000,000 lines: written and read by the
 * host's DXF writer and reader (building the whole drawing) against dxflib writing the same
 * lines and reading the same file. A read is what a user meets when opening a drawing: each
 * run of each side reads in a fresh process; the reads repeated in this process (reusing the
 * memory the read before freed) follow as the warm rows. Then the host's DXF of the mixed
 * drawing (bench_mixed_drawing.h) of 10,000 and 100,000 entities, read by both in fresh
 * processes, each read checked by its tally (counts and checksum) after it. Last the peak
 * memory of reading the host's DXF of 100,000 polylines of 8 vertices each (old-style POLYLINE,
 * VERTEX and SEQEND records, each with its handle), in a fresh process, against the file's size.
 *
 * bench_dxf [lines|mixed|polylines]: prints the comparison rows of each size (of the drawings
 * of lines, then runs itself with --read on the larger file for the memory row; then of the
 * mixed drawing; then the memory row of the polylines), or of the one kind of drawing named.
 * bench_dxf --time ours|dxflib <file> <lines>: one read of the file by one side, timed alone
 * (bench::reportFresh).
 * bench_dxf --mixed ours|dxflib <file> <tally>: one read of the mixed drawing by one side, timed
 * alone; fails unless its tally is the one given (bench::Tally::text).
 * bench_dxf --read <file>: only reads the file and reports the peak memory the reading added
 * (/usr/bin/time -v shows the whole process's peak, libraries included). */
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_mixed_drawing.h"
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
const int kMixedSizes[] = {10000, 100000};
const char kMixed[] = "bench_mixed.dxf";
const double kAllowed = 0.5;
// The peak memory a read may add, in multiples of the file's size.
const double kMemoryAllowed = 3.0;
// The polyline drawing: its polylines and each one's vertices, and the peak memory its read may
// add, in multiples of the file's size (its vertices are many small records).
const int kPolylines = 100000;
const int kPolylineVertices = 8;
const char kPolylinesFile[] = "bench_polylines.dxf";
const double kPolylineMemoryAllowed = 2.0;
const double kBytesPerMegabyte = 1024.0 * 1024.0;

AcGePoint3d startOf(int i) {
    return AcGePoint3d(0.1 * i, 0.25 * i, 0.0);
}
AcGePoint3d endOf(int i) {
    return AcGePoint3d(0.1 * i + 3.5, 0.25 * i - 1.75, 2.0);
}

/* A drawing of count entities in model space, entity i made new by make(i); null when one could
 * not be added. */
template <class Make> std::unique_ptr<AcDbDatabase> drawingOf(int count, Make make) {
    auto db = std::make_unique<AcDbDatabase>(true);
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        AcDbEntity* entity = make(i);
        AcDbObjectId id;
        if (space->appendAcDbEntity(id, entity) != Acad::eOk) {
            delete entity;
            space->close();
            return nullptr;
        }
        entity->close();
    }
    space->close();
    return db;
}

/* A drawing of lines lines in model space. */
std::unique_ptr<AcDbDatabase> drawingOfLines(int lines) {
    return drawingOf(lines, [](int i) { return new AcDbLine(startOf(i), endOf(i)); });
}

/* A drawing of polylines 2D polylines of kPolylineVertices vertices each in model space. */
std::unique_ptr<AcDbDatabase> drawingOfPolylines(int polylines) {
    return drawingOf(polylines, [](int i) {
        AcGePoint3dArray points;
        for (int v = 0; v < kPolylineVertices; ++v)
            points.append(AcGePoint3d(0.1 * i + 1.5 * v, 0.25 * i + 2.0 * (v % 2), 0.0));
        return new AcDb2dPolyline(AcDb::k2dSimplePoly, points);
    });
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

/* Tallies the layers and the model space of the mixed drawing as dxflib reads them (the
 * entities of block definitions left out), in the order and the units of bench::tallyOf. */
struct MixedTally : DL_CreationAdapter {
    bench::Tally tally;
    bool inBlock = false;

    void addLayer(const DL_LayerData& data) override {
        tally.addLayer(data.name.c_str(), attributes.getColor());
    }
    void addBlock(const DL_BlockData&) override { inBlock = true; }
    void endBlock() override { inBlock = false; }
    /* Tallies the layer of a model space entity; false for an entity of a block. */
    bool tallied() {
        if (inBlock)
            return false;
        tally.addNumbered(attributes.getLayer().c_str());
        return true;
    }
    void addLine(const DL_LineData& data) override {
        if (!tallied())
            return;
        ++tally.lines;
        for (double value : {data.x1, data.y1, data.x2, data.y2})
            tally.add(value);
    }
    void addCircle(const DL_CircleData& data) override {
        if (!tallied())
            return;
        ++tally.circles;
        for (double value : {data.cx, data.cy, data.radius})
            tally.add(value);
    }
    void addArc(const DL_ArcData& data) override {
        if (!tallied())
            return;
        ++tally.arcs;
        for (double value : {data.cx, data.cy, data.radius, data.angle1, data.angle2})
            tally.add(value);
    }
    void addText(const DL_TextData& data) override {
        if (!tallied())
            return;
        ++tally.texts;
        // dxflib hands the text's rotation in radians.
        for (double value :
             {data.ipx, data.ipy, data.height, data.angle * bench::kDegreesPerRadian})
            tally.add(value);
        tally.addText(data.text.c_str());
    }
    void addPolyline(const DL_PolylineData&) override {
        if (tallied())
            ++tally.polylines;
    }
    void addVertex(const DL_VertexData& data) override {
        if (inBlock)
            return;
        ++tally.vertices;
        tally.add(data.x);
        tally.add(data.y);
    }
    void addInsert(const DL_InsertData& data) override {
        if (!tallied())
            return;
        ++tally.inserts;
        tally.addNumbered(data.name.c_str());
        for (double value : {data.ipx, data.ipy, data.angle})
            tally.add(value);
    }
};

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

/* One read of the mixed drawing's file by one side, timed alone and reported to the parent;
 * false when it failed or its tally is not expected (checked after the timing). */
bool timeOneMixedRead(const char* side, const char* file, const std::string& expected) {
    double seconds = 0.0;
    std::string tally;
    if (strcmp(side, "ours") == 0) {
        AcDbDatabase db(false);
        const double start = bench::cpuSeconds();
        const bool read = db.dxfIn(ov::os::fromDisk(file).c_str()) == Acad::eOk;
        seconds = bench::cpuSeconds() - start;
        tally = read ? bench::tallyOf(db).text() : "not read";
    } else {
        DL_Dxf dxf;
        MixedTally peer;
        const double start = bench::cpuSeconds();
        const bool read = dxf.in(file, &peer);
        seconds = bench::cpuSeconds() - start;
        tally = read ? peer.tally.text() : "not read";
    }
    if (tally != expected) {
        std::fprintf(stderr, "%s read %s: tally %s, expected %s\n", side, file, tally.c_str(),
                     expected.c_str());
        return false;
    }
    bench::reportFresh({seconds});
    return true;
}

/* Prints the read row of the mixed drawing of entities entities, written by the host. */
bool compareMixed(int entities) {
    std::unique_ptr<AcDbDatabase> db = bench::mixedDrawing(entities);
    if (db == nullptr || db->dxfOut(ov::os::fromDisk(kMixed).c_str()) != Acad::eOk)
        return false;
    const std::string expected = bench::tallyOf(*db).text();
    db.reset();
    const bench::Medians fresh =
        bench::freshMedians({"--mixed", "ours", kMixed, expected},
                            {"--mixed", "dxflib", kMixed, expected}, bench::kFreshRuns);
    bench::reportRow(("DXF read: " + std::to_string(entities) + " mixed entities").c_str(),
                     fresh.ours, "dxflib", fresh.peer, kAllowed);
    std::remove(kMixed);
    return fresh.ours >= 0.0;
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

/* Reads the file in a fresh process and prints the memory row of the path, against the file's
 * size, allowed that many times the size. */
bool compareReadMemory(const char* file, const char* path, double allowed) {
    struct stat info {};
    if (stat(file, &info) != 0)
        return false;
    const std::vector<double> added = bench::freshRun({"--read", file});
    bench::reportRow(path, added.empty() ? -1.0 : added[0], "file size (MB)",
                     static_cast<double>(info.st_size) / kBytesPerMegabyte, allowed);
    return !added.empty();
}

/* Prints the memory row of reading the DXF of the polyline drawing, written by the host. */
bool comparePolylineMemory() {
    std::unique_ptr<AcDbDatabase> db = drawingOfPolylines(kPolylines);
    if (db == nullptr || db->dxfOut(ov::os::fromDisk(kPolylinesFile).c_str()) != Acad::eOk)
        return false;
    db.reset();
    const bool measured = compareReadMemory(
        kPolylinesFile, "DXF read: polylines' peak memory added (MB)", kPolylineMemoryAllowed);
    std::remove(kPolylinesFile);
    return measured;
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
    if (argc == 5 && strcmp(argv[1], "--mixed") == 0)
        return timeOneMixedRead(argv[2], argv[3], argv[4]) ? 0 : 1;
    // "lines" or "mixed" alone prints those rows only.
    const char* only = argc == 2 ? argv[1] : nullptr;
    std::vector<std::unique_ptr<AcDbDatabase>> kept;
    bool measured = true;
    if (only == nullptr || strcmp(only, "lines") == 0) {
        for (int lines : kSizes)
            measured = compare(lines, kept) && measured;
        // The file left is the larger drawing's.
        measured = compareReadMemory(kOurs, "DXF read: peak memory added (MB)", kMemoryAllowed) &&
                   measured;
    }
    if (only == nullptr || strcmp(only, "mixed") == 0) {
        for (int entities : kMixedSizes)
            measured = compareMixed(entities) && measured;
    }
    if (only == nullptr || strcmp(only, "polylines") == 0)
        measured = comparePolylineMemory() && measured;
    return measured ? 0 : 1;
}
