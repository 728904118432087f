/* Tests that the drawing's draw-mode and broken-pipe dictionaries survive saving and opening
 * the drawing file: the viewport keeps its draw mode, and a pipe's break entry, re-keyed when
 * the drawing is saved under a new name, is found by the pipe in the drawing opened from
 * that file. The DXF file is read by ezdxf. */
#include <cstdlib>
#include <filesystem>

#include "cust_dict.h"
#include "cust_settings.h"
#include "db_line.h"
#include "dict_fixture.h"
#include "os_process.h"

namespace {

namespace fs = std::filesystem;

/* The Windows name of a file in the test's scratch folder. */
ov::os::tstring scratchFile(const char* name) {
    return ov::os::windowsPath((fs::current_path() / name).string());
}

std::string readPipeEntry(AcDbObjectId pipe, int viewport) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenObject(entity, pipe, AcDb::kForRead), Acad::eOk);
    resbuf* chain = nullptr;
    int found = ov_Cust_getBrokenPipeXrecord(OV_CUST_BROKENPIPE_DICT, entity, &viewport, &chain);
    entity->close();
    std::string items = found ? "" : "(none)";
    for (resbuf* item = chain; item != nullptr; item = item->rbnext)
        items += std::to_string(item->restype) + " ";
    acutRelRb(chain);
    return items;
}

} // namespace

TEST_F(DrawingTest, TheDictionariesSurviveSavingUnderANewNameAndOpening) {
    loadUserInterface();
    ov::os::tstring oldName = scratchFile("Pipe 1.dwg");
    ov::os::tstring newName = scratchFile("Line 2.dwg");
    database->setFilename(oldName.c_str());

    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcDbObjectId pipe;
    ASSERT_EQ(space->appendAcDbEntity(pipe, line), Acad::eOk);
    line->close();
    space->close();
    AcDbHandle handle = pipe.handle();

    /* The break entry as the user interface writes it: under the pipe's key. */
    TCHAR key[OV_CUST_KEY_SIZE];
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, pipe, AcDb::kForRead), Acad::eOk);
    int viewport = 2;
    ov_Cust_getCustKey(key, entity, &viewport);
    entity->close();
    resbuf* breaks = acutBuildList(40, 0.5, 40, 0.25, 70, 2, 0);
    putEntry(OV_CUST_BROKENPIPE_DICT, key, breaks);
    acutRelRb(breaks);
    ov_Cust_createViewportDrawModeXrecord(OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME);

    /* The save as the user interface drives it: keys first, then the file. */
    ASSERT_EQ(ov_Cust_updateBrokenPipeDictionaryOnSave(oldName.c_str(), newName.c_str()),
              Acad::eOk);
    ASSERT_EQ(database->saveAs(newName.c_str()), Acad::eOk);
    ASSERT_EQ(database->dxfOut(scratchFile("Line 2.dxf").c_str()), Acad::eOk);

    TearDown();
    SetUp();
    loadUserInterface();
    ASSERT_EQ(database->readDwgFile(newName.c_str()), Acad::eOk);
    EXPECT_EQ(ov_Cust_readViewportDrawMode(nullptr, 2),
              OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME);
    AcDbObjectId reopened;
    ASSERT_EQ(database->getAcDbObjectId(reopened, false, handle), Acad::eOk);
    EXPECT_EQ(readPipeEntry(reopened, 2), "40 40 70 ");
    EXPECT_EQ(readPipeEntry(reopened, 3), "(none)");

    /* An outside reader finds both dictionaries with their entries. */
    const char* source = getenv("OV_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    TCHAR handleText[17];
    handle.getIntoAsciiBuffer(handleText);
    int exitCode = -1, error = 0;
    ASSERT_TRUE(ov::os::startProcess(
        _T("/usr/bin/python3"),
        {ov::os::fromDisk(std::string(source) +
                          "/src/custom_entities/kernel/tests/check_dictionaries.py"),
         _T("Line 2.dxf"), handleText, _T("3")},
        true, &exitCode, &error))
        << error;
    EXPECT_EQ(exitCode, 0) << "check_dictionaries.py found differences (printed above)";
}
