/* entity_test_util.h - helpers of the entity class tests: filing an entity through the DWG
 * and DXF filers in memory, and drawing it into a display list for a view. */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "db_database.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_symtab.h"
#include "gi_displaylist.h"
#include "os_process.h"
#include "os_text.h"

/* The DWG bytes of an entity. */
inline std::vector<unsigned char> dwgBytes(const AcDbEntity& entity) {
    AcDbDwgFiler filer;
    EXPECT_EQ(entity.dwgOutFields(&filer), Acad::eOk);
    return filer.bytes();
}

/* Reads DWG bytes into an entity and answers the reader's status. */
inline Acad::ErrorStatus readDwg(AcDbEntity& entity, const std::vector<unsigned char>& bytes) {
    AcDbDwgFiler filer(bytes, AcDb::kFileFiler, nullptr);
    return entity.dwgInFields(&filer);
}

/* Reads the DXF record of one entity into another; answers the reader's status. */
inline Acad::ErrorStatus dxfCopy(const AcDbEntity& from, AcDbEntity& to) {
    AcDbDxfFiler filer;
    EXPECT_EQ(from.dxfOutFields(&filer), Acad::eOk);
    filer.rewind();
    return to.dxfInFields(&filer);
}

/* The primitives an entity draws in a standard display seen from the camera position
 * towards the origin. */
inline ovgi::DisplayList drawFrom(AcDbEntity& entity, const AcGePoint3d& camera,
                                  AcGiRegenType regenType = kAcGiStandardDisplay) {
    ovgi::DisplayList list;
    ovgi::DrawSettings settings;
    settings.regenType = regenType;
    settings.view.camera = camera;
    if (AcGeVector3d(camera.x, camera.y, 0.0).isZeroLength())
        settings.view.up = AcGeVector3d(0.0, 1.0, 0.0);
    else
        settings.view.up = AcGeVector3d(0.0, 0.0, 1.0);
    ovgi::Recorder recorder(list, settings);
    recorder.draw(&entity);
    return list;
}

/* Points equal within 1e-9. */
#define EXPECT_POINT_NEAR(actual, ex, ey, ez)                                                      \
    do {                                                                                           \
        const auto p_ = (actual);                                                                  \
        EXPECT_NEAR(p_.x, (ex), 1e-9);                                                             \
        EXPECT_NEAR(p_.y, (ey), 1e-9);                                                             \
        EXPECT_NEAR(p_.z, (ez), 1e-9);                                                             \
    } while (0)

/* Writes the entities (which the drawing takes over) into model space of a new drawing,
 * saves it as DXF and lets ezdxf check each "DXFNAME:Subclass:codes" given: one entity of
 * the type whose subclass holds exactly those groups in that order. */
inline void expectOutsideReaderFinds(const std::vector<AcDbEntity*>& entities,
                                     const std::vector<ov::os::tstring>& expected) {
    auto* database = new AcDbDatabase;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    for (AcDbEntity* entity : entities) {
        AcDbObjectId id;
        ASSERT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        entity->close();
    }
    space->close();
    ASSERT_EQ(database->dxfOut(_T("entities.dxf")), Acad::eOk);
    delete database;

    const char* source = getenv("OV_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::vector<ov::os::tstring> arguments = {
        ov::os::fromDisk(std::string(source) + "/src/custom_entities/tests/check_entity_dxf.py"),
        _T("entities.dxf")};
    arguments.insert(arguments.end(), expected.begin(), expected.end());
    int exitCode = -1, error = 0;
    ASSERT_TRUE(ov::os::startProcess(_T("/usr/bin/python3"), arguments, true, &exitCode, &error))
        << error;
    EXPECT_EQ(exitCode, 0) << "check_entity_dxf.py found differences (printed above)";
}
