/* test_db_dxf_paper_space.cpp - the entities of every layout, of the host's classes and of a
 * module's, saved as DXF where readers of the format look for them: an outside reader (ezdxf,
 * strict and recovering) finds each in its layout, in a new drawing and in one another
 * program wrote with two layouts, and the save opened and saved again is the same file. */
#include <algorithm>
#include <string>
#include <vector>

#include "db_line.h"
#include "db_symtab.h"
#include "db_test_util.h"
#include "dxf_test_util.h"

namespace {

/* A layout's name as readers give it, and the name of its block. */
struct Layout {
    const char* name;
    const TCHAR* block;
};

/* One line "<layout> <type> <handle>" for each entity of each layout of the drawing that has
 * its block. */
std::string placedEntities(AcDbDatabase& drawing, const std::vector<Layout>& layouts) {
    std::string lines;
    AcDbBlockTable* blocks = nullptr;
    if (drawing.getBlockTable(blocks, AcDb::kForRead) != Acad::eOk)
        return "no block table";
    for (const Layout& layout : layouts) {
        AcDbBlockTableRecord* block = nullptr;
        if (blocks->getAt(layout.block, block, AcDb::kForRead) != Acad::eOk)
            continue;
        const AcDbObjectIdArray ids = block->entityIds();
        block->close();
        for (int i = 0; i < ids.length(); ++i) {
            TCHAR handle[17];
            ids[i].handle().getIntoAsciiBuffer(handle, 17);
            lines += std::string(layout.name) + " " +
                     ov::os::toDisk(ids[i].objectClass()->dxfName()) + " " +
                     ov::os::toDisk(handle) + "\n";
        }
    }
    blocks->close();
    return lines;
}

/* A drawing with a line and a post of the test module added to each layout: model space, the
 * current layout's paper space and another layout's. The new drawing has no layout but model
 * space and *Paper_Space, and no LAYOUT objects; the file ezdxf wrote has both and its own
 * entities in each layout. ezdxf finds every entity where the drawing holds it, also once the
 * save is opened and saved again, which writes the same file. */
TEST_F(DbModule, EachLayoutsEntitiesAreSavedWhereReadersFindThem) {
    int exitCode = -1;
    runTestScript("layouts_judge.py", {"--write", "."}, exitCode);
    ASSERT_EQ(exitCode, 0);
    const std::vector<Layout> layouts = {{"Model", ACDB_MODEL_SPACE},
                                         {"Layout1", ACDB_PAPER_SPACE},
                                         {"Layout2", _T("*Paper_Space0")}};
    const struct {
        const char* name;
        const char* file; // read, or none for a new drawing
    } drawings[] = {{"new_drawing", nullptr}, {"two_layouts", "layouts.dxf"}};
    std::vector<std::string> judged;
    for (const auto& drawing : drawings) {
        SCOPED_TRACE(drawing.name);
        AcDbDatabase saving(drawing.file == nullptr);
        if (drawing.file != nullptr) {
            ASSERT_EQ(saving.dxfIn(ov::os::fromDisk(drawing.file).c_str()), Acad::eOk)
                << ov::os::toDisk(ovdb_lastFileError());
        }
        AcDbBlockTable* blocks = nullptr;
        ASSERT_EQ(saving.getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
        int seed = 1;
        for (const Layout& layout : layouts) {
            AcDbBlockTableRecord* block = nullptr;
            if (blocks->getAt(layout.block, block, AcDb::kForWrite) != Acad::eOk)
                continue;
            for (AcDbEntity* entity : {static_cast<AcDbEntity*>(new AcDbLine(
                                           AcGePoint3d(0, 0, 0), AcGePoint3d(seed, seed, 0))),
                                       newPost(seed)}) {
                AcDbObjectId id;
                ASSERT_EQ(block->appendAcDbEntity(id, entity), Acad::eOk);
                entity->close();
            }
            block->close();
            ++seed;
        }
        blocks->close();
        const std::string saved = std::string(drawing.name) + ".dxf";
        ASSERT_EQ(saving.dxfOut(ov::os::fromDisk(saved).c_str()), Acad::eOk);
        const std::string expected = placedEntities(saving, layouts);
        EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'),
                  drawing.file == nullptr ? 4 : 12)
            << expected;
        writeText(std::string(drawing.name) + ".expected", expected);
        judged.insert(judged.end(), {"--compare", std::string(drawing.name) + ".expected", saved});

        AcDbDatabase reopened(false);
        ASSERT_EQ(reopened.dxfIn(ov::os::fromDisk(saved).c_str()), Acad::eOk)
            << ov::os::toDisk(ovdb_lastFileError());
        EXPECT_EQ(placedEntities(reopened, layouts), expected);
        const std::string again = "again_" + saved;
        ASSERT_EQ(reopened.dxfOut(ov::os::fromDisk(again).c_str()), Acad::eOk);
        EXPECT_TRUE(savedText(again) == savedText(saved)) << again;
    }
    const std::string found = runTestScript("layouts_judge.py", judged, exitCode);
    EXPECT_EQ(exitCode, 0) << found;
}

} // namespace
