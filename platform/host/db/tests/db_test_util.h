/* db_test_util.h - a fixture with a working database and a catchable host stop, helpers to
 * add entities to model space, and a fixture that also loads the test module. */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "db_proc.h"
#include "os_module.h"
#include "os_text.h"
#include "rx_host.h"

struct HostStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void throwOnStop(const TCHAR* message) {
    throw HostStopped(ov::os::toDisk(message));
}

/* A plain entity class of the host's own kind for the tests (no geometry). */
class TestEntity : public AcDbEntity {
public:
    TestEntity() = default;
};

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ovrx_setAbortHandler(throwOnStop);
        db = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(db);
    }
    void TearDown() override {
        delete db;
        EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);
        ovrx_setAbortHandler(nullptr);
    }
    /* Appends an entity to model space and closes it. */
    AcDbObjectId addToModelSpace(AcDbEntity* entity) {
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        space->close();
        entity->close();
        return id;
    }
    AcDbDatabase* db = nullptr;
};

typedef bool (*FillFunc)(AcRxObject*, int);
typedef bool (*EqualFunc)(AcRxObject*, AcRxObject*);

/* A working database with the test module loaded: its custom entity class "OvTestPost"
 * and the module's functions that fill and compare posts. */
class DbModule : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        const char* bin = getenv("OV_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        ov::os::setBinDirectory(bin);
        ASSERT_TRUE(acrxLoadModule(_T("ovtestdb.dbx"), false));
        postClass = AcRxClass::cast(acrxClassDictionary()->at(_T("OvTestPost")));
        fill = reinterpret_cast<FillFunc>(
            acrxGetServiceSymbolAddr(_T("OVTESTDB"), _T("ovtestdb_fill")));
        equal = reinterpret_cast<EqualFunc>(
            acrxGetServiceSymbolAddr(_T("OVTESTDB"), _T("ovtestdb_equal")));
        ASSERT_NE(postClass, nullptr);
        ASSERT_NE(fill, nullptr);
        ASSERT_NE(equal, nullptr);
    }
    void TearDown() override {
        delete db; // objects of the module's class go before the module
        db = nullptr;
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        EXPECT_TRUE(acrxUnloadModule(_T("ovtestdb.dbx")));
        EXPECT_FALSE(acrxClassDictionary()->has(_T("OvTestPost")));
        ovrx_setAbortHandler(nullptr);
    }
    AcDbEntity* newPost(int seed) {
        AcDbEntity* made = AcDbEntity::cast(postClass->create());
        EXPECT_NE(made, nullptr);
        EXPECT_TRUE(fill(made, seed));
        return made;
    }
    AcRxClass* postClass = nullptr;
    FillFunc fill = nullptr;
    EqualFunc equal = nullptr;
};
