/* Tests of the block commands (POINT, BLOCK, INSERT) and of nested picks into block
 * references (acedNEntSel, acedNEntSelP). */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ed_test_print.h"
#include "db_blockreference.h"
#include "db_database.h"
#include "db_line.h"
#include "db_point.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "ed_host.h"
#include "rx_host.h"

namespace {

struct Blocks : ::testing::Test {
    void SetUp() override {
        ovrx_setPrinter(quiet);
        hosted::resetSystemVariables();
        hosted::clearInput();
        db = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(db);
    }
    void TearDown() override {
        delete db;
        ovrx_setPrinter(nullptr);
        hosted::clearInput();
        hosted::resetSystemVariables();
    }
    // The entities (not erased) of a block, by name.
    std::vector<AcDbObjectId> entities(const TCHAR* block) {
        std::vector<AcDbObjectId> ids;
        AcDbBlockTable* table = nullptr;
        AcDbBlockTableRecord* record = nullptr;
        EXPECT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
        Acad::ErrorStatus status = table->getAt(block, record, AcDb::kForRead);
        table->close();
        if (status != Acad::eOk)
            return ids;
        AcDbBlockTableRecordIterator* it = nullptr;
        EXPECT_EQ(record->newIterator(it), Acad::eOk);
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            it->getEntityId(id);
            ids.push_back(id);
        }
        delete it;
        record->close();
        return ids;
    }
    // A line from 0,0 to 10,0 made into block PART (base 5,0) and placed at 20,20, twice as
    // large and turned a quarter turn: in the world it runs from 20,10 to 20,30.
    AcDbObjectId placePart() {
        EXPECT_EQ(acedCommand(RTSTR, _T("_.line"), RTSTR, _T("0,0"), RTSTR, _T("10,0"), RTSTR,
                              _T(""), RTNONE),
                  RTNORM);
        ads_name line;
        acdbGetAdsName(line, entities(ACDB_MODEL_SPACE).at(0));
        EXPECT_EQ(acedCommand(RTSTR, _T("_.block"), RTSTR, _T("PART"), RTSTR, _T("5,0"), RTENAME,
                              line, RTSTR, _T(""), RTNONE),
                  RTNORM);
        EXPECT_EQ(acedCommand(RTSTR, _T("_.insert"), RTSTR, _T("PART"), RTSTR, _T("20,20"), RTREAL,
                              2.0, RTSTR, _T("90"), RTNONE),
                  RTNORM);
        std::vector<AcDbObjectId> space = entities(ACDB_MODEL_SPACE);
        EXPECT_EQ(space.size(), 1u);
        return space.empty() ? AcDbObjectId() : space.back();
    }
    AcDbDatabase* db = nullptr;
};

AcDbObjectId idOf(const ads_name name) {
    AcDbObjectId id;
    EXPECT_EQ(acdbGetObjectId(id, name), Acad::eOk);
    return id;
}

} // namespace

TEST_F(Blocks, PointBlockAndInsertCommands) {
    AcDbObjectId reference = placePart();
    ASSERT_EQ(acedCommand(RTSTR, _T("_.point"), RTSTR, _T("3,4,1"), RTNONE), RTNORM);
    AcDbPoint* point = nullptr;
    ASSERT_EQ(acdbOpenObject(point, entities(ACDB_MODEL_SPACE).at(1), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(point->position(), AcGePoint3d(3, 4, 1));
    point->close();
    // The line left model space for the block, moved so that the base point is its origin.
    std::vector<AcDbObjectId> inside = entities(_T("PART"));
    ASSERT_EQ(inside.size(), 1u);
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, inside[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(line->startPoint(), AcGePoint3d(-5, 0, 0));
    EXPECT_EQ(line->endPoint(), AcGePoint3d(5, 0, 0));
    line->close();
    AcDbBlockReference* placed = nullptr;
    ASSERT_EQ(acdbOpenObject(placed, reference, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(placed->position(), AcGePoint3d(20, 20, 0));
    EXPECT_DOUBLE_EQ(placed->scaleFactors().sx, 2.0);
    EXPECT_DOUBLE_EQ(placed->rotation(), M_PI / 2);
    placed->close();

    // A taken or bad block name and an unknown block are refused; nothing is made.
    EXPECT_EQ(acedCommand(RTSTR, _T("_.block"), RTSTR, _T("PART"), RTNONE), RTCAN);
    EXPECT_EQ(acedCommand(RTSTR, _T("_.block"), RTSTR, _T("A*B"), RTNONE), RTCAN);
    EXPECT_EQ(acedCommand(RTSTR, _T("_.insert"), RTSTR, _T("NOSUCH"), RTNONE), RTCAN);
    // Enter takes the default scale and rotation.
    EXPECT_EQ(acedCommand(RTSTR, _T("_.insert"), RTSTR, _T("PART"), RTSTR, _T("0,0"), RTSTR, _T(""),
                          RTSTR, _T(""), RTNONE),
              RTNORM);
    std::vector<AcDbObjectId> space = entities(ACDB_MODEL_SPACE);
    ASSERT_EQ(space.size(), 3u);
    ASSERT_EQ(acdbOpenObject(placed, space[2], AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(placed->scaleFactors().sx, 1.0);
    EXPECT_DOUBLE_EQ(placed->rotation(), 0.0);
    placed->close();
}

/* INSERT of a drawing file by its path: the file's model space becomes a block named after
 * the file (found whatever the case of the name given), its layers come along, and the block
 * is placed; a second INSERT places the same block; a missing file adds nothing. */
TEST_F(Blocks, InsertOfADrawingFileMakesItsBlock) {
    std::filesystem::create_directories("ed_insert_parts");
    {
        AcDbDatabase part;
        AcDbLayerTable* layers = nullptr;
        ASSERT_EQ(part.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(_T("VALVES"));
        AcDbObjectId layerId;
        ASSERT_EQ(layers->add(layerId, layer), Acad::eOk);
        layer->close();
        layers->close();
        AcDbBlockTableRecord* model = nullptr;
        ASSERT_EQ(acdbOpenObject(model, part.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        for (double y : {0.0, 1.0}) {
            auto* line = new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(2, y, 0));
            line->setLayer(layerId);
            ASSERT_EQ(model->appendAcDbEntity(line), Acad::eOk);
            line->close();
        }
        model->close();
        ASSERT_EQ(part.saveAs(_T("ed_insert_parts/Valve.dwg")), Acad::eOk);
    }
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(acedCommand(RTSTR, _T("_.insert"), RTSTR, _T("ed_insert_parts/valve.dwg"), RTSTR,
                              _T("5,5"), RTSTR, _T(""), RTSTR, _T(""), RTNONE),
                  RTNORM);
        std::vector<AcDbObjectId> inside = entities(_T("valve"));
        ASSERT_EQ(inside.size(), 2u);
        AcDbLine* line = nullptr;
        ASSERT_EQ(acdbOpenObject(line, inside[1], AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(line->endPoint(), AcGePoint3d(2, 1, 0));
        TCHAR* layer = line->layer();
        EXPECT_EQ(hosted::tstring(layer), _T("VALVES"));
        free(layer);
        line->close();
        std::vector<AcDbObjectId> space = entities(ACDB_MODEL_SPACE);
        ASSERT_EQ(space.size(), size_t(round + 1));
        AcDbBlockReference* placed = nullptr;
        ASSERT_EQ(acdbOpenObject(placed, space.back(), AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(placed->position(), AcGePoint3d(5, 5, 0));
        AcDbBlockTableRecord* block = nullptr;
        ASSERT_EQ(acdbOpenObject(block, placed->blockTableRecord(), AcDb::kForRead), Acad::eOk);
        EXPECT_FALSE(block->isFromExternalReference());
        block->close();
        placed->close();
    }
    EXPECT_EQ(acedCommand(RTSTR, _T("_.insert"), RTSTR, _T("ed_insert_parts/nosuch"), RTNONE),
              RTCAN);
    EXPECT_TRUE(entities(_T("nosuch")).empty());
    // A file that is no drawing is read into no block, and leaves no reference behind.
    std::ofstream("ed_insert_parts/notes.dwg") << "not a drawing\n";
    EXPECT_EQ(acedCommand(RTSTR, _T("_.insert"), RTSTR, _T("ed_insert_parts/notes"), RTNONE),
              RTCAN);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(
        acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead),
        Acad::eOk);
    EXPECT_FALSE(table->has(_T("notes")));
    table->close();
    std::filesystem::remove_all("ed_insert_parts");
}

TEST_F(Blocks, NestedPickDescendsIntoReferences) {
    AcDbObjectId reference = placePart();
    AcDbObjectId line = entities(_T("PART")).at(0);
    ASSERT_EQ(acedCommand(RTSTR, _T("_.point"), RTSTR, _T("40,40"), RTNONE), RTNORM);
    AcDbObjectId point = entities(ACDB_MODEL_SPACE).back();

    hosted::feedInput(_T("20,25\n"));
    ads_name name;
    ads_point at, xform[4];
    resbuf* chain = nullptr;
    ASSERT_EQ(acedNEntSel(nullptr, name, at, xform, &chain), RTNORM);
    EXPECT_EQ(idOf(name), line);
    EXPECT_EQ(AcGePoint3d(at[0], at[1], at[2]), AcGePoint3d(20, 25, 0));
    // Rows: the images of the block's x, y and z axes, then of its origin.
    const double expected[4][3] = {{0, 2, 0}, {-2, 0, 0}, {0, 0, 2}, {20, 20, 0}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(xform[row][column], expected[row][column], 1e-12) << row << column;
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->restype, RTENAME);
    EXPECT_EQ(idOf(chain->resval.rlname), reference);
    EXPECT_EQ(chain->rbnext, nullptr);
    acutRelRb(chain);

    // A plain entity has no container and the identity transform.
    hosted::feedInput(_T("40,40\n"));
    ASSERT_EQ(acedNEntSel(nullptr, name, at, xform, &chain), RTNORM);
    EXPECT_EQ(idOf(name), point);
    EXPECT_EQ(chain, nullptr);
    EXPECT_EQ(xform[0][0], 1.0);
    EXPECT_EQ(xform[3][0], 0.0);
    // Nothing under the point, and Enter, answer as acedEntSel does.
    hosted::feedInput(_T("60,60\n\n"));
    EXPECT_EQ(acedNEntSel(nullptr, name, at, xform, &chain), RTERROR);
    EXPECT_EQ(acedNEntSel(nullptr, name, at, xform, &chain), RTNONE);
}

TEST_F(Blocks, NestedPickReportsTheChainInnermostFirst) {
    AcDbObjectId reference = placePart();
    ads_name picked;
    acdbGetAdsName(picked, reference);
    // OUTER holds the reference of PART; OUTER is placed 100 to the right.
    ASSERT_EQ(acedCommand(RTSTR, _T("_.block"), RTSTR, _T("OUTER"), RTSTR, _T("0,0"), RTENAME,
                          picked, RTSTR, _T(""), RTNONE),
              RTNORM);
    ASSERT_EQ(acedCommand(RTSTR, _T("_.insert"), RTSTR, _T("OUTER"), RTSTR, _T("100,0"), RTSTR,
                          _T(""), RTSTR, _T(""), RTNONE),
              RTNORM);
    AcDbObjectId outer = entities(ACDB_MODEL_SPACE).at(0);
    AcDbObjectId inner = entities(_T("OUTER")).at(0);

    // The pick point is given: nothing is asked.
    ads_name name;
    ads_point at = {120, 12, 0};
    ads_matrix matrix;
    resbuf* chain = nullptr;
    ASSERT_EQ(acedNEntSelP(nullptr, name, at, 1, matrix, &chain), RTNORM);
    EXPECT_EQ(idOf(name), entities(_T("PART")).at(0));
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(chain->rbnext, nullptr);
    EXPECT_EQ(idOf(chain->resval.rlname), inner);
    EXPECT_EQ(idOf(chain->rbnext->resval.rlname), outer);
    EXPECT_EQ(chain->rbnext->rbnext, nullptr);
    acutRelRb(chain);
    // The 4x4 matrix takes the line's end 5,0 to the world point 120,30.
    AcGePoint3d end(5, 0, 0);
    double world[3];
    for (int row = 0; row < 3; ++row)
        world[row] = matrix[row][0] * end.x + matrix[row][1] * end.y + matrix[row][2] * end.z +
                     matrix[row][3];
    EXPECT_NEAR(world[0], 120, 1e-12);
    EXPECT_NEAR(world[1], 30, 1e-12);
    ads_point away = {0, 90, 0};
    EXPECT_EQ(acedNEntSelP(nullptr, name, away, 1, matrix, &chain), RTERROR);
}
