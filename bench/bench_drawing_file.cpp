/* bench_drawing_file.cpp - the binary drawing file of 100,000 lines: saved and opened against
 * writing and reading the same number of bytes with the C library (the machine's bandwidth,
 * measured in the same run), and its size against the same drawing as DXF. Runs in a scratch
 * folder of its own under the system's temporary folder, removed at the end. */
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_report.h"
#include "db_database.h"
#include "db_line.h"
#include "db_symtab.h"
#include "os_text.h"

namespace {

const int kLines = 100000;

// Line i runs from (i, i/2, 0) a little to the side, on layer "0".
void fillDrawing(AcDbDatabase& database) {
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, database.modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < kLines; ++i) {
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

// Writes size bytes to the file and closes it, as a program saving its own bytes would.
bool writeBytes(const std::string& path, const std::vector<char>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// Reads the whole file into memory.
bool readBytes(const std::string& path, std::vector<char>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    const bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    return read;
}

} // namespace

int main() {
    char folder[] = "/tmp/ov_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    const std::string dwg = std::string(folder) + "/lines.dwg";
    const std::string dxf = std::string(folder) + "/lines.dxf";
    const std::string raw = std::string(folder) + "/lines.bin";
    const auto dwgName = ov::os::fromDisk(dwg), dxfName = ov::os::fromDisk(dxf);

    AcDbDatabase drawing;
    acdbHostApplicationServices()->setWorkingDatabase(&drawing);
    fillDrawing(drawing);
    const double save =
        bench::medianSeconds([&] { return drawing.saveAs(dwgName.c_str()) == Acad::eOk; });
    const double open = bench::medianSeconds([&] {
        AcDbDatabase read(false);
        return read.readDwgFile(dwgName.c_str()) == Acad::eOk;
    });
    const bool dxfWritten = drawing.dxfOut(dxfName.c_str()) == Acad::eOk;
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);

    const long size = fileSize(dwg);
    std::vector<char> bytes(size > 0 ? static_cast<size_t>(size) : 0, 'x');
    const double write = bench::medianSeconds([&] { return writeBytes(raw, bytes); });
    const double read = bench::medianSeconds([&] { return readBytes(raw, bytes); });

    bench::reportRow("binary save of 100,000 lines", save, "writing its bytes", write, 2.0);
    bench::reportRow("binary open of 100,000 lines", open, "reading its bytes", read, 2.0);
    // Sizes in megabytes in the time columns: the binary file against the DXF.
    bench::reportRow("binary file size of 100,000 lines (MB)", size / 1e6, "DXF file (MB)",
                     dxfWritten ? fileSize(dxf) / 1e6 : -1.0, 1.0);

    for (const std::string& file : {dwg, dxf, raw})
        std::remove(file.c_str());
    rmdir(folder);
    return 0;
}
