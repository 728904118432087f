/* services_fixture.h - a scratch folder with a working drawing, the stand-in of the
 * system's list functions loaded under the system's library names, and the outside service
 * modules loaded through the host's dynamic linker by their full paths. */
#pragma once

#include <filesystem>
#include <string>

#include "db_database.h"
#include "os_answer.h"
#include "os_module.h"
#include "os_path.h"
#include "outside_services.h"
#include "rx_host.h"
#include "scratch.h"
#include "system_stub.h"

/* The module name of one of the system's libraries in this release ("ov_tls" -> ov_tls18an). */
inline ov::os::tstring systemLibrary(const char* stem) {
    return ov::os::fromDisk(stem + std::to_string(OV_RELEASE) + "an");
}

class ServiceTest : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        builtModules = ov::os::binDirectory();
        std::string bin = scratch + "/bin";
        std::filesystem::create_directories(bin);
        for (const char* stem : {"ov_tls", "ov_tlc"})
            std::filesystem::copy_file(builtModules + "/outside_test_system.so",
                                       bin + "/" + stem + std::to_string(OV_RELEASE) + "an.so");
        ov::os::setBinDirectory(bin);
        for (const char* stem : {"ov_tls", "ov_tlc"})
            stubs.push_back(LoadLibrary(systemLibrary(stem).c_str()));
        database = new AcDbDatabase();
        acdbHostApplicationServices()->setWorkingDatabase(database);
        ov::os::resetAnswerer();
    }
    void TearDown() override {
        acrxUnloadModule(OV_CADSERVICE_MODULE);
        acrxUnloadModule(OV_SELECT_MODULE);
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        delete database;
        for (HMODULE stub : stubs)
            FreeLibrary(stub);
        ov::os::setBinDirectory(std::string());
        ov::os::resetAnswerer();
        ScratchTest::TearDown();
    }
    /* Loads a service module of the build by its full path. */
    bool load(const TCHAR* module) {
        return acrxLoadModule(
            ov::os::windowsPath(builtModules + "/" + ov::os::toDisk(module)).c_str(), false);
    }
    template <typename Function> Function symbol(const TCHAR* service, const char* name) {
        return reinterpret_cast<Function>(
            acrxGetServiceSymbolAddr(service, ov::os::fromDisk(name).c_str()));
    }
    template <typename Function> Function cad(const char* name) {
        return symbol<Function>(OV_CADSERVICE_NAME, name);
    }
    /* Saves the working drawing in the scratch folder; answers its Windows path. */
    ov::os::tstring saveWorking(const std::string& name) {
        ov::os::tstring path = ov::os::windowsPath(scratch + "/" + name);
        EXPECT_EQ(database->saveAs(path.c_str()), Acad::eOk);
        return path;
    }

    std::string builtModules;
    std::vector<HMODULE> stubs;
    AcDbDatabase* database = nullptr;
};
