/* db_test_util.h - a fixture with a working database and a catchable host stop, helpers to
 * add entities to model space, and a fixture that also loads the test module. */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <stdexcept>

#include "AcGePoint3d.h"
#include "db_entity.h"
#include "db_proc.h"
#include "gi_displaylist.h"
#include "os_module.h"
#include "os_text.h"
#include "rx_host.h"

struct HostStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/* What an entity draws. */
inline ovgi::DisplayList drawn(AcDbEntity* entity) {
    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, ovgi::DrawSettings());
    recorder.draw(entity->drawable());
    return list;
}

/* Expects the point within tolerance of the expected one. */
inline void expectNear(const AcGePoint3d& actual, const AcGePoint3d& expected,
                       double tolerance = 1e-9) {
    EXPECT_LE(actual.distanceTo(expected), tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

/* The points as the host's point array. */
inline AcGePoint3dArray pointsOf(std::initializer_list<AcGePoint3d> list) {
    AcGePoint3dArray points;
    for (const AcGePoint3d& point : list)
        points.append(point);
    return points;
}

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
