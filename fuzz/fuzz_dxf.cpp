/* fuzz_dxf.cpp - fuzzes the DXF reader (AcDbDatabase::dxfIn) with the entity module
 * loaded. A drawing that reads must also write, read back and write again with the same
 * ENTITIES section (the same groups, texts equal and numbers equal but for the last bits: an
 * entity may recompute a value from the others as it reads) and the same handles throughout:
 * every record's, the BLOCK and ENDBLK records' too, and the handle seed. It is also inserted
 * into a new drawing as a block (what it names by handle following it, or refused with an
 * error status), which must then write. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "db_database.h"
#include "db_files.h"
#include "db_xref.h"
#include "entity_module.h"
#include "harness_input.h"
#include "os_text.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_dxf: %s: %s\n", what, ov::os::toDisk(ovdb_lastFileError()).c_str());
    std::abort();
}

// The ENTITIES section of a DXF file as this host writes it; empty when it has none. Its
// start is found with the SECTION record: a record kept as it was read may carry a group 2
// ENTITIES of its own (in a block, before the section), but no group 0 but its first.
std::string entitiesSection(const std::vector<uint8_t>& file) {
    std::string text(file.begin(), file.end());
    size_t start = text.find("\n  0\nSECTION\n  2\nENTITIES\n");
    if (start == std::string::npos)
        return std::string();
    size_t end = text.find("\n  0\nENDSEC\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// True when two group values are the same: equal texts, or numbers that differ only in
// their last bits.
bool sameValue(const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    const double kRelative = 1e-12;
    char *endA = nullptr, *endB = nullptr;
    double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
    return !a.empty() && !b.empty() && *endA == '\0' && *endB == '\0' &&
           std::fabs(x - y) <= kRelative * std::max({1.0, std::fabs(x), std::fabs(y)});
}

// True when two ENTITIES sections hold the same groups and values.
bool sameEntities(const std::string& first, const std::string& second) {
    std::istringstream a(first), b(second);
    std::string lineA, lineB;
    while (std::getline(a, lineA)) {
        if (!std::getline(b, lineB) || !sameValue(lineA, lineB))
            return false;
    }
    return !std::getline(b, lineB);
}

// The handles of a DXF file as this host writes it, one a line: each record's type and
// handle (5, or 105 in DIMSTYLE records), and the handle seed.
std::string handlesOf(const std::vector<uint8_t>& file) {
    std::istringstream text(std::string(file.begin(), file.end()));
    std::string code, value, record, handles;
    bool seed = false;
    while (std::getline(text, code) && std::getline(text, value)) {
        if (code == "  0")
            record = value;
        else if (code == "  5" || code == "105")
            handles += (seed ? std::string("$HANDSEED") : record) + " " + value + "\n";
        seed = code == "  9" && value == "$HANDSEED";
    }
    return handles;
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
        const std::vector<uint8_t> firstText = ovfuzz::readFile(ov::os::toDisk(first));
        const std::vector<uint8_t> secondText = ovfuzz::readFile(ov::os::toDisk(second));
        if (!sameEntities(entitiesSection(firstText), entitiesSection(secondText)))
            broken("a drawing read back writes other entities");
        if (handlesOf(firstText) != handlesOf(secondText))
            broken("a drawing read back writes other handles");
        AcDbDatabase host(true);
        AcDbObjectId block;
        if (acdbAttachXref(&host, input.c_str(), _T("part"), block) != Acad::eOk)
            broken("a drawing that was read does not attach to another");
        ovdb_insertXrefBlock(&host, block);
        if (host.dxfOut(second.c_str()) != Acad::eOk)
            broken("a drawing another was inserted into cannot be written");
    }
    delete database;
    return 0;
}
