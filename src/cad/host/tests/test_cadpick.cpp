/* Tests of entity picks through nested block references: the entity that carries the
 * component data, the nested state, and point fields moved into the drawing being edited,
 * checked against transforms composed by hand. */
#include <cmath>
#include <cstdio>

#include "cad_test_util.h"
#include "db_blockreference.h"
#include "db_xref.h"
#include "ov_appdata.h"
#include "ov_cadpick.h"
#include "ov_error.h"
#include "ov_mem.h"
#include "ov_rotmatrix.h"
#include "ov_strlist.h"
#include "ov_xdata.h"
#include "outside_services.h"
#include "rx_linker.h"

namespace {

const TCHAR kApp[] = _T("OV_TEST");

/* A reference's placement: position, rotation about z (degrees) and uniform scale. */
struct Placement {
    double x, y, degrees, scale;
    /* The point (or direction) placed: scaled, rotated, then moved (not for a direction). */
    void apply(double* p, bool direction) const {
        double a = degrees * kPi / 180.0;
        double px = scale * (std::cos(a) * p[0] - std::sin(a) * p[1]);
        double py = scale * (std::sin(a) * p[0] + std::cos(a) * p[1]);
        p[0] = px + (direction ? 0.0 : x);
        p[1] = py + (direction ? 0.0 : y);
        p[2] = scale * p[2];
    }
};

struct PickFixture : cadtest::LispFixture {
    cadtest::Drawing drawing;
    void SetUp() override {
        cadtest::LispFixture::SetUp();
        ASSERT_TRUE(acrxLoadModule(OV_CADSERVICE_MODULE, false));
        ov_Error_clearAll();
    }
    void TearDown() override {
        ov_Error_clearAll();
        acrxUnloadModule(OV_CADSERVICE_MODULE);
        cadtest::LispFixture::TearDown();
    }

    /* Appends the entity to the block record and closes it. */
    static void append(AcDbObjectId block, AcDbEntity* entity, AcDbObjectId* id = nullptr) {
        AcDbBlockTableRecord* record = nullptr;
        ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId appended;
        ASSERT_EQ(record->appendAcDbEntity(appended, entity), Acad::eOk);
        entity->close();
        record->close();
        if (id)
            *id = appended;
    }
    /* A new block; with a path it is marked as coming from an external reference. */
    AcDbObjectId block(const TCHAR* name, const TCHAR* path = nullptr) {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(drawing.db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbBlockTableRecord;
        record->setName(name);
        if (path)
            record->setPathName(path);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, record), Acad::eOk);
        record->close();
        table->close();
        return id;
    }
    /* A reference of the block placed in the owner; its id. */
    AcDbObjectId place(AcDbObjectId owner, AcDbObjectId of, const Placement& at) {
        auto* reference = new AcDbBlockReference(AcGePoint3d(at.x, at.y, 0), of);
        reference->setRotation(at.degrees * kPi / 180.0);
        reference->setScaleFactors(AcGeScale3d(at.scale));
        AcDbObjectId id;
        append(owner, reference, &id);
        return id;
    }
    /* A line from 0,0 to 4,0 in the block, with the fields as its extended data. */
    AcDbObjectId line(AcDbObjectId owner, const char* fields) {
        auto* entity = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
        AcDbObjectId id;
        append(owner, entity, &id);
        if (fields)
            setFields(id, fields);
        return id;
    }
    void setFields(AcDbObjectId id, const char* lisp) {
        ads_name name;
        ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
        ov_FldList* list = cadtest::lispFields(lisp);
        EXPECT_EQ(ov_XData_initFldList(name, list, kApp), 1);
        ov_FldList_destroy(list);
    }
    static AcDbObjectId idOf(const ov_CADObjId* id) {
        AcDbObjectId objectId;
        EXPECT_EQ(ov_CADObjId_getAcDbObjectId(&objectId, id), 1);
        return objectId;
    }
    static void expectPoint(ov_FldList* list, const TCHAR* name, const double* expected) {
        double xyz[3] = {0, 0, 0};
        ASSERT_EQ(ov_FldList_getPoint(list, name, xyz, nullptr), 1) << cadtest::narrow(name);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xyz[i], expected[i], 1e-9) << cadtest::narrow(name) << " " << i;
    }
};

} // namespace

TEST_F(PickFixture, PointFieldsComeBackThroughRotatedAndScaledReferences) {
    // Model space holds AREA (an attached drawing) turned 30 degrees at twice the size;
    // AREA holds PART turned 90 degrees at half the size; PART holds the line.
    const Placement outer{10, 5, 30, 2}, inner{1, 2, 90, 0.5};
    AcDbObjectId part = block(_T("PART"));
    AcDbObjectId area = block(_T("AREA"), _T("area.dwg"));
    AcDbObjectId picked =
        line(part, "((\"P\" (4 0 0)) (\"O\" (1 0 0) \"O\") (\"M\" (0 0 1) \"M\") (\"I\" 7))");
    place(area, part, inner);
    place(drawing.db->modelSpaceId(), area, outer);

    double at[3] = {2, 0, 0}; // the middle of the line, placed as the pick sees it
    inner.apply(at, false);
    outer.apply(at, false);
    ov_CADObjId* id = ov_CADObjId_getAtPoint(at);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(idOf(id), picked);
    EXPECT_EQ(ov_CADObjId_getNestedState(id), OV_CADOBJID_PICKED_NESTED);

    ov_FldList* fields = ov_CADObj_getXDataFldList(id, nullptr, kApp);
    ASSERT_NE(fields, nullptr);
    double p[3] = {4, 0, 0}, o[3] = {1, 0, 0}, m[3] = {0, 0, 1};
    for (const Placement* step : {&inner, &outer}) {
        step->apply(p, false);
        step->apply(o, true);
        step->apply(m, false);
    }
    expectPoint(fields, _T("P"), p);
    expectPoint(fields, _T("O"), o);
    expectPoint(fields, _T("M"), m);
    int seven = 0;
    EXPECT_EQ(ov_FldList_getInt(fields, _T("I"), &seven), 1);
    EXPECT_EQ(seven, 7);
    ov_FldList_destroy(fields);
    // Application data moves the same fields.
    ov_AppDataList* data = ov_AppDataList_getFromCADObjId(id);
    ASSERT_NE(data, nullptr);
    expectPoint(ov_AppDataList_getFldList(data, kApp), _T("P"), p);
    ov_AppDataList_destroy(data);
    ov_CADObjId_destroy(id);
}

TEST_F(PickFixture, AHalfTurnIsNoIdentity) {
    // A reference at the origin turned 180 degrees: its rotation part is diag(-1, -1, 1).
    AcDbObjectId mirrored = block(_T("TURNED"), _T("turned.dwg"));
    line(mirrored, "((\"P\" (3 1 0)))");
    place(drawing.db->modelSpaceId(), mirrored, Placement{0, 0, 180, 1});
    double at[3] = {-2, 0, 0};
    ov_CADObjId* id = ov_CADObjId_getAtPoint(at);
    ASSERT_NE(id, nullptr);
    ov_FldList* fields = ov_CADObj_getXDataFldList(id, nullptr, kApp);
    ASSERT_NE(fields, nullptr);
    const double expected[3] = {-3, -1, 0};
    expectPoint(fields, _T("P"), expected);
    ov_FldList_destroy(fields);
    ov_CADObjId_destroy(id);
}

TEST_F(PickFixture, PlainBlocksAnswerTheInnermostCarrierWithoutTransform) {
    const Placement outer{10, 5, 30, 2}, inner{1, 2, 90, 0.5};
    AcDbObjectId part = block(_T("PART"));
    AcDbObjectId area = block(_T("AREA"));
    AcDbObjectId bare = line(part, nullptr);
    AcDbObjectId carrier = place(area, part, inner);
    AcDbObjectId top = place(drawing.db->modelSpaceId(), area, outer);
    double at[3] = {2, 0, 0};
    inner.apply(at, false);
    outer.apply(at, false);

    struct {
        AcDbObjectId withData; // the entity given extended data before the pick (none: null)
        AcDbObjectId expected;
    } cases[] = {{AcDbObjectId(), bare}, {top, top}, {carrier, carrier}, {bare, bare}};
    for (const auto& c : cases) {
        if (!c.withData.isNull())
            setFields(c.withData, "((\"P\" (4 0 0)))");
        ov_CADObjId* id = ov_CADObjId_getAtPoint(at);
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(idOf(id), c.expected);
        EXPECT_EQ(ov_CADObjId_getNestedState(id), OV_CADOBJID_PICKED);
        EXPECT_EQ(ov_CADObjId_getTMatrix(id), nullptr);
        ov_FldList* fields = ov_CADObj_getXDataFldList(id, nullptr, kApp);
        if (fields) {
            const double stored[3] = {4, 0, 0};
            expectPoint(fields, _T("P"), stored);
        }
        ov_FldList_destroy(fields);
        ov_CADObjId_destroy(id);
    }
    TCHAR name[OV_CADPICK_PATH_SIZE];
    ov_CADObjId* id = ov_CADObjId_getAtPoint(at);
    EXPECT_EQ(ov_CADObjId_getDrawingName(name, id), 1);
    ov_CADObjId_destroy(id);
}

TEST_F(PickFixture, APickWhereNothingLiesQueuesOneError) {
    line(drawing.db->modelSpaceId(), nullptr);
    double away[3] = {50, 50, 0};
    EXPECT_EQ(ov_CADObjId_getAtPoint(away), nullptr);
    EXPECT_EQ(ov_Error_isOk(), 0);
    ov_Error_outputAll(OV_ERROR_OUT_CMDLINE);
    EXPECT_EQ(cadtest::printed(), "11, ADS function acedNEntSelP returned RTERROR.\n");
}

TEST_F(PickFixture, PicksReachIntoDrawingsAttachedFromFiles) {
    // xpart.dwg holds the line; xmid.dwg attaches it (inner placement); the drawing being
    // edited attaches xmid.dwg turned 30 degrees at twice the size.
    const Placement outer{10, 5, 30, 2}, inner{1, 2, 90, 0.5};
    AcDbObjectId saved =
        line(drawing.db->modelSpaceId(), "((\"P\" (4 0 0)) (\"O\" (1 0 0) \"O\") (\"I\" 7))");
    ASSERT_EQ(drawing.db->saveAs(_T("xpart.dwg")), Acad::eOk);
    cadtest::Drawing mid;
    AcDbObjectId partBlock, midBlock;
    ASSERT_EQ(acdbAttachXref(mid.db, _T("xpart.dwg"), _T("PART"), partBlock), Acad::eOk);
    place(mid.db->modelSpaceId(), partBlock, inner);
    ASSERT_EQ(mid.db->saveAs(_T("xmid.dwg")), Acad::eOk);
    cadtest::Drawing host;
    ASSERT_EQ(acdbAttachXref(host.db, _T("xmid.dwg"), _T("MID"), midBlock), Acad::eOk);
    place(host.db->modelSpaceId(), midBlock, outer);

    double at[3] = {2, 0, 0};
    inner.apply(at, false);
    outer.apply(at, false);
    ov_CADObjId* id = ov_CADObjId_getAtPoint(at);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(ov_CADObjId_getNestedState(id), OV_CADOBJID_PICKED_NESTED);
    AcDbObjectId picked = idOf(id);
    EXPECT_EQ(picked.handle(), saved.handle());
    EXPECT_NE(picked.database(), host.db);

    ov_FldList* fields = ov_CADObj_getXDataFldList(id, nullptr, kApp);
    ASSERT_NE(fields, nullptr);
    double p[3] = {4, 0, 0}, o[3] = {1, 0, 0};
    for (const Placement* step : {&inner, &outer}) {
        step->apply(p, false);
        step->apply(o, true);
    }
    expectPoint(fields, _T("P"), p);
    expectPoint(fields, _T("O"), o);
    ov_FldList_destroy(fields);

    // The drawing the line comes from is the part's file, through the name and the drawing
    // identifier alike; the drawing in the middle attaches it.
    TCHAR name[OV_CADPICK_PATH_SIZE] = {0};
    ASSERT_EQ(ov_CADObjId_getDrawingName(name, id), 1);
    EXPECT_NE(cadtest::narrow(name).find("xpart.dwg"), std::string::npos) << cadtest::narrow(name);
    int xref = 0, attachedFlag = 0;
    TCHAR* found = ov_AcCAD_getDwgNameFromEntObjId(picked, &xref, &attachedFlag, 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(cadtest::narrow(found), cadtest::narrow(name));
    EXPECT_EQ(xref, 1);
    ov_Free(found);
    ov_CADDwgId* dwg = ov_CADObjId_getDwgId(id);
    ASSERT_NE(dwg, nullptr);
    TCHAR dwgName[OV_CADPICK_PATH_SIZE] = {0};
    EXPECT_EQ(ov_CADDwgId_getName(dwgName, dwg), 1);
    EXPECT_EQ(cadtest::narrow(dwgName), cadtest::narrow(name));
    ov_CADDwgId_destroy(dwg);
    // Made from the name, the line's transform is the drawing's placement, both references
    // composed.
    ads_name lineName;
    ASSERT_EQ(acdbGetAdsName(lineName, picked), Acad::eOk);
    ov_CADObjId* named = ov_CADObjId_fromADSEname(lineName);
    double origin[3] = {0, 0, 0}, expectedOrigin[3] = {0, 0, 0};
    inner.apply(expectedOrigin, false);
    outer.apply(expectedOrigin, false);
    ov_RotMatrix* rotation = ov_RotMatrix_create();
    int isAttached = 0;
    EXPECT_EQ(ov_CADObjId_getDwgTransform(&isAttached, origin, rotation, named), 1);
    EXPECT_EQ(isAttached, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(origin[i], expectedOrigin[i], 1e-9) << i;
    ov_RotMatrix_destroy(rotation);
    ov_CADObjId_destroy(named);
    ov_StrList* attached = ov_CAD_getAttachedDrawings(_T("xmid.dwg"));
    ASSERT_NE(attached, nullptr);
    ASSERT_EQ(ov_StrList_length(attached), 1);
    ov_StrList_start(attached);
    EXPECT_NE(cadtest::narrow(ov_StrList_getCurr(attached)).find("xpart.dwg"), std::string::npos);
    ov_StrList_destroy(attached);
    ov_CADObjId_destroy(id);
    std::remove("xpart.dwg");
    std::remove("xmid.dwg");
}
