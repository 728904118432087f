/* entity_test_util.h - helpers of the entity class tests: filing an entity through the DWG
 * and DXF filers in memory and through saved drawing files, the entities of model space,
 * the measures of solids, and drawing an entity into a display list for a view with a short
 * text of what it drew. */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "db_3dsolid.h"
#include "db_database.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_symtab.h"
#include "gi_displaylist.h"
#include "os_process.h"
#include "os_text.h"
#include "rx_host.h"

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

/* The primitives of the kind in the display list, in order. */
inline std::vector<const ovgi::Primitive*> ofKind(const ovgi::DisplayList& list,
                                                  ovgi::PrimitiveKind kind) {
    std::vector<const ovgi::Primitive*> found;
    for (const ovgi::Primitive& primitive : list.primitives) {
        if (primitive.kind == kind)
            found.push_back(&primitive);
    }
    return found;
}

/* The text the host's printer is handed while a listing is captured. */
inline std::string& capturedListing() {
    static std::string text;
    return text;
}
inline void captureListingText(const TCHAR* text) {
    capturedListing() += ov::os::toDisk(text);
}

/* What the entity's list() prints, caught from the host's printer for the call. */
inline std::string listingOf(const AcDbEntity& entity) {
    capturedListing().clear();
    ovrx_setPrinter(captureListingText);
    entity.list();
    ovrx_setPrinter(nullptr);
    return capturedListing();
}

/* True when the lines appear in the listing in this order, each after the listing's indent
 * of 18 blanks; the failure names the first line missing or out of order. */
inline ::testing::AssertionResult listsInOrder(const std::string& listing,
                                               const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        at = listing.find(std::string(18, ' ') + line, at);
        if (at == std::string::npos)
            return ::testing::AssertionFailure() << "missing or out of order: " << line << "\n"
                                                 << listing;
    }
    return ::testing::AssertionSuccess();
}

/* The entity's object snap points for the mode and selection marker, picked at pick with the
 * last point last and seen through view; the call must succeed and name no geometry ids. */
inline AcGePoint3dArray snapPointsOf(const AcDbEntity& entity, AcDb::OsnapMode mode,
                                     Adesk::GsMarker marker,
                                     const AcGePoint3d& pick = AcGePoint3d(),
                                     const AcGePoint3d& last = AcGePoint3d(),
                                     const AcGeMatrix3d& view = AcGeMatrix3d()) {
    AcGePoint3dArray points;
    AcDbIntArray ids;
    EXPECT_EQ(entity.getOsnapPoints(mode, marker, pick, last, view, points, ids), Acad::eOk);
    EXPECT_EQ(ids.length(), 0);
    return points;
}

/* The entity's grip points; the call must succeed. */
inline AcGePoint3dArray gripPointsOf(const AcDbEntity& entity) {
    AcGePoint3dArray points;
    AcDbIntArray modes, ids;
    EXPECT_EQ(entity.getGripPoints(points, modes, ids), Acad::eOk);
    return points;
}

/* The grip or stretch indices of the list. */
inline AcDbIntArray indexArray(std::initializer_list<int> values) {
    AcDbIntArray indices;
    for (int value : values)
        indices.append(value);
    return indices;
}

/* Reads the entity back from its DWG bytes and from its DXF record, each into a fresh entity
 * of its class: each read must succeed and write the same DWG bytes again, and check(read)
 * then looks at the entity read. */
template <class Entity, class Check> void checkBothFilers(const Entity& entity, Check check) {
    const std::vector<unsigned char> bytes = dwgBytes(entity);
    for (bool dwg : {true, false}) {
        SCOPED_TRACE(dwg ? "read from DWG" : "read from DXF");
        Entity read;
        ASSERT_EQ(dwg ? readDwg(read, bytes) : dxfCopy(entity, read), Acad::eOk);
        EXPECT_EQ(dwgBytes(read), bytes);
        check(read);
    }
}

/* Every record cut short of the DWG bytes is refused by the reader of a fresh entity of the
 * class; check(read) then looks at what the refused reader left. */
template <class Entity, class Check = void (*)(const Entity&)>
void expectCutRecordsRefused(
    const std::vector<unsigned char>& bytes, Check check = [](const Entity&) {}) {
    for (size_t length = 0; length < bytes.size(); ++length) {
        Entity read;
        EXPECT_NE(readDwg(read, std::vector<unsigned char>(bytes.begin(), bytes.begin() + length)),
                  Acad::eOk)
            << length;
        check(read);
    }
}

/* The ids of the entities of the drawing's model space that are not erased, in their order;
 * empty, failing the test, when model space cannot be opened. */
inline std::vector<AcDbObjectId> modelSpaceIds(AcDbDatabase* database) {
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    if (space == nullptr)
        return ids;
    AcDbBlockTableRecordIterator* it = nullptr;
    EXPECT_EQ(space->newIterator(it), Acad::eOk);
    for (; it != nullptr && !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        ids.push_back(id);
    }
    delete it;
    space->close();
    return ids;
}

/* Appends the entity to the drawing's model space (the drawing takes it over) and closes it;
 * a refusal fails the test. */
inline void addToModelSpace(AcDbDatabase* database, AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(space->appendAcDbEntity(entity), Acad::eOk);
    space->close();
    entity->close();
}

/* Saves the drawing as stem.dwg and as stem.dxf, reads each file into a drawing of its own
 * and hands check that drawing's model-space ids (binary file first). A file that cannot be
 * written or read fails the test. */
inline void
checkReopenedDrawings(AcDbDatabase* database, const ov::os::tstring& stem,
                      const std::function<void(const std::vector<AcDbObjectId>&)>& check) {
    const ov::os::tstring binary = stem + _T(".dwg"), text = stem + _T(".dxf");
    ASSERT_EQ(database->saveAs(binary.c_str()), Acad::eOk);
    ASSERT_EQ(database->dxfOut(text.c_str()), Acad::eOk);
    for (bool isBinary : {true, false}) {
        AcDbDatabase reopened(false);
        ASSERT_EQ(isBinary ? reopened.readDwgFile(binary.c_str()) : reopened.dxfIn(text.c_str()),
                  Acad::eOk);
        SCOPED_TRACE(isBinary ? "binary drawing" : "DXF drawing");
        check(modelSpaceIds(&reopened));
    }
}

/* The mass properties of a solid that the tests check. */
struct SolidMeasures {
    double volume = -1.0;
    AcGePoint3d centroid;
    AcDbExtents extents;
};
/* The solid's volume, centroid and extents; a solid the kernel cannot measure fails the test. */
inline SolidMeasures measureSolid(const AcDb3dSolid& solid) {
    SolidMeasures measures;
    double moments[3], products[3], principal[3], radii[3];
    AcGeVector3d axes[3];
    EXPECT_EQ(solid.getMassProp(measures.volume, measures.centroid, moments, products, principal,
                                axes, radii, measures.extents),
              Acad::eOk);
    return measures;
}
/* The volume of a solid handed over by a conversion, its extents too when asked; the solid is
 * deleted. A null solid fails the test and answers -1. */
inline double takeSolidVolume(AcDb3dSolid* solid, AcDbExtents* extents = nullptr) {
    EXPECT_NE(solid, nullptr);
    if (solid == nullptr)
        return -1.0;
    const SolidMeasures measures = measureSolid(*solid);
    if (extents != nullptr)
        *extents = measures.extents;
    delete solid;
    return measures.volume;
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

/* What a display list holds, as a text: per primitive its kind (L polyline, C circle, A arc,
 * M mesh, S shell, ? anything else) and its selection marker, separated by blanks. */
inline std::string primitiveOutline(const ovgi::DisplayList& list) {
    std::string text;
    for (const ovgi::Primitive& p : list.primitives) {
        const char* kind = p.kind == ovgi::PrimitiveKind::kPolyline      ? "L"
                           : p.kind == ovgi::PrimitiveKind::kCircle      ? "C"
                           : p.kind == ovgi::PrimitiveKind::kCircularArc ? "A"
                           : p.kind == ovgi::PrimitiveKind::kMesh        ? "M"
                           : p.kind == ovgi::PrimitiveKind::kShell       ? "S"
                                                                         : "?";
        text += (text.empty() ? "" : " ") + std::string(kind) +
                std::to_string(p.traits.selectionMarker);
    }
    return text;
}

/* The first primitive of the kind in the list, null when there is none. */
inline const ovgi::Primitive* firstPrimitive(const ovgi::DisplayList& list,
                                             ovgi::PrimitiveKind kind) {
    for (const ovgi::Primitive& p : list.primitives) {
        if (p.kind == kind)
            return &p;
    }
    return nullptr;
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
