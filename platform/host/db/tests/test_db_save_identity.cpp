/* test_db_save_identity.cpp - every DXF save gives the header variables that say which save it
 * is (its dates, its identifier, who saved it, the maintenance version of the format), straight
 * and after a trip through the drawing file, whatever values the file read gave; ezdxf judges
 * them. */
#include <cstdlib>
#include <string>

#include "db_line.h"
#include "db_test_util.h"
#include "dxf_test_util.h"

namespace {

TEST_F(DbTest, EachSaveGivesItsOwnDatesIdentifierUserAndVersion) {
    addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
    ASSERT_EQ(db->dxfOut(_T("identity.dxf")), Acad::eOk);
    ASSERT_EQ(db->saveAs(_T("identity.dwg")), Acad::eOk);
    AcDbDatabase drawing(false);
    ASSERT_EQ(drawing.readDwgFile(_T("identity.dwg")), Acad::eOk);
    ASSERT_EQ(drawing.dxfOut(_T("identity-drawing.dxf")), Acad::eOk);
    // A file that gives other values of its own (another user, an old date and identifier).
    const char* source = std::getenv("OV_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    writeText("uncommon.dxf",
              fileText(std::string(source) + "/platform/host/db/tests/files/uncommon.dxf"));
    const SavedBack straight = openAndSave("uncommon.dxf");
    const SavedBack throughDrawing = openAndSave("uncommon.dxf", true);
    ASSERT_EQ(straight.error, "");
    ASSERT_EQ(throughDrawing.error, "");
    int exitCode = -1;
    EXPECT_EQ(runTestScript(
                  "check_save_identity.py",
                  {"identity.dxf", "identity-drawing.dxf", straight.saved, throughDrawing.saved},
                  exitCode),
              "");
    EXPECT_EQ(exitCode, 0);
}

} // namespace
