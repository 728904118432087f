/* fuzz_dwg.cpp - fuzzes the binary drawing file reader (AcDbDatabase::readDwgFile), with
 * the entity module loaded. */
#include "db_database.h"
#include "entity_module.h"
#include "harness_input.h"
#include "os_text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::loadEntityModule();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = ovfuzz::writeScratch("in.dwg", data, size);
    AcDbDatabase* database = new AcDbDatabase(false);
    database->readDwgFile(ov::os::fromDisk(path).c_str());
    delete database;
    return 0;
}
