/* db_test_util.h - a fixture with a working database and a catchable host stop, and helpers
 * to add entities to model space. */
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>

#include "db_proc.h"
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
