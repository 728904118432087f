/* fuzz_dxf.cpp - fuzzes the DXF reader (AcDbDatabase::dxfIn) with the entity module
 * loaded. A drawing that reads must also write, read back and write again with the very
 * same ENTITIES section: what the reader took in, the writer keeps. (The handles of block
 * begin and end records and the handle seed are made anew by each read, so the rest of the
 * file is not compared.) */
#include <cstdio>
#include <cstdlib>

#include "db_database.h"
#include "db_files.h"
#include "entity_module.h"
#include "harness_input.h"
#include "os_text.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_dxf: %s: %s\n", what, ov::os::toDisk(ovdb_lastFileError()).c_str());
    std::abort();
}

// The ENTITIES section of a DXF file as this host writes it; empty when it has none.
std::string entitiesSection(const std::vector<uint8_t>& file) {
    std::string text(file.begin(), file.end());
    size_t start = text.find("\n  2\nENTITIES\n");
    if (start == std::string::npos)
        return std::string();
    size_t end = text.find("\n  0\nENDSEC\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::loadEntityModule();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ov::os::tstring input = ov::os::fromDisk(ovfuzz::writeScratch("in.dxf", data, size));
    ov::os::tstring first = ov::os::fromDisk(ovfuzz::scratchPath("first.dxf"));
    ov::os::tstring second = ov::os::fromDisk(ovfuzz::scratchPath("second.dxf"));
    AcDbDatabase* database = new AcDbDatabase(false);
    if (database->dxfIn(input.c_str()) == Acad::eOk) {
        if (database->dxfOut(first.c_str()) != Acad::eOk)
            broken("a drawing that was read cannot be written");
        AcDbDatabase* again = new AcDbDatabase(false);
        if (again->dxfIn(first.c_str()) != Acad::eOk)
            broken("a written drawing does not read back");
        if (again->dxfOut(second.c_str()) != Acad::eOk)
            broken("a drawing read back cannot be written");
        delete again;
        if (entitiesSection(ovfuzz::readFile(ov::os::toDisk(first))) !=
            entitiesSection(ovfuzz::readFile(ov::os::toDisk(second))))
            broken("a drawing read back writes other entities");
    }
    delete database;
    return 0;
}
