/* Tests of the CAD service: drawing identifiers and lists, the local coordinate system,
 * object lists, block insertion and reactors. */
#include <cmath>

#include "ap_host.h"
#include "cad_dwgid.h"
#include "db_blockreference.h"
#include "db_circle.h"
#include "db_line.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "os_live.h"
#include "services_fixture.h"

namespace {

/* The service's exports as the system binds them. */
typedef OvCadDwgRecord* (*Create)(const TCHAR*, int);
typedef void (*Destroy)(OvCadDwgRecord*);
typedef int (*Query)(OvCadDwgRecord*);
typedef int (*GetName)(TCHAR*, OvCadDwgRecord*);
// Fills the attached flag, a 3-double origin and a rotation matrix for the given record. The tests
// pass nullptr as the fourth argument.
typedef int (*GetTransform)(int*, double*, ov_Matrix*, void*, OvCadDwgRecord*);
typedef int (*ListQuery)(void*);
typedef void (*ListDestroy)(void*);
typedef ov_LnkList* (*IdsOf)(OvCadDwgRecord*, const TCHAR*);

// Opens model space for write, appends the entity, then closes the entity and the space so no
// object stays open. It uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void
// function.
AcDbObjectId appendToModelSpace(AcDbDatabase* database, AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    AcDbObjectId id;
    EXPECT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    space->close();
    return id;
}

// Reads the list's records directly instead of walking them with the service's functions. A null
// list gives an empty vector, which matches the cases that expect no objects.
std::vector<AcDbObjectId> idsOf(void* list) {
    std::vector<AcDbObjectId> ids;
    if (list == nullptr)
        return ids;
    for (void* item : static_cast<StubList*>(list)->items)
        ids.push_back(static_cast<StubObjectId*>(item)->id);
    return ids;
}

} // namespace

class CadServiceTest : public ServiceTest {
protected:
    // The test stops at once if the CAD service module does not load. Otherwise create and destroy
    // are bound, and every test uses them.
    void SetUp() override {
        ServiceTest::SetUp();
        ASSERT_TRUE(load(OV_CADSERVICE_MODULE));
        create = cad<Create>("ov_CADDwgId_create");
        destroy = cad<Destroy>("ov_CADDwgId_destroy");
    }
    void freeIdList(ov_LnkList* list) {
        // Resolves ov_CADObjIdList_destroy by name from stubs[1] and calls it, so each identifier
        // record and the list itself are released.
        reinterpret_cast<int (*)(ov_LnkList*)>(GetProcAddress(stubs[1], "ov_CADObjIdList_destroy"))(
            list);
    }
    Create create = nullptr;
    Destroy destroy = nullptr;
};

TEST_F(CadServiceTest, DrawingIdentifiersNameKnownDrawingsAndDieForGood) {
    ov::os::tstring path = saveWorking("Plant.dwg");
    // A null name yields the identifier of the working drawing, as the database check below
    // confirms.
    OvCadDwgRecord* current = create(nullptr, 64);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(ov::os::tstring(current->tag, 4), _T("OV_D"));
    EXPECT_EQ(current->database, database);
    EXPECT_EQ(ov::os::tstring(current->path), path);

    /* the same drawing by full path in any case and slashes, or by file name */
    ov::os::tstring otherSpelling = ov::os::fromDisk(ov::os::toDisk(path));
    // Builds another spelling of the same path: every character upper-cased and each backslash
    // turned into a forward slash.
    for (TCHAR& c : otherSpelling)
        c = c == _T('\\') ? _T('/') : static_cast<TCHAR>(toupper(c));
    for (const ov::os::tstring& name :
         {otherSpelling, ov::os::tstring(_T("plant")), ov::os::tstring(_T("PLANT.DWG"))}) {
        OvCadDwgRecord* same = create(name.c_str(), 64);
        ASSERT_NE(same, nullptr) << ov::os::toDisk(name);
        EXPECT_EQ(
            cad<int (*)(OvCadDwgRecord*, OvCadDwgRecord*)>("ov_CADDwgId_isEqual")(same, current),
            1);
        // Destroying one of the extra identifiers leaves current usable for the checks that
        // follow.
        destroy(same);
    }
    // A name that matches no known drawing gives no identifier with mode 64.
    EXPECT_EQ(create(_T("Other.dwg"), 64), nullptr);
    EXPECT_EQ(cad<Query>("ov_CADDwgId_isInEditor")(current), 1);
    EXPECT_EQ(cad<Query>("ov_CADDwgId_isAttached")(current), 0);
    // The count is 1 because every extra identifier made in the loop was destroyed.
    EXPECT_EQ(cad<Query>("ov_CADDwgId_getRefCount")(current), 1);
    TCHAR name[260];
    ASSERT_EQ(cad<GetName>("ov_CADDwgId_getName")(name, current), 1);
    EXPECT_EQ(ov::os::tstring(name), path);

    /* in the placement of the working drawing itself: not attached, the identity */
    int attached = 5;
    double origin[3] = {9, 9, 9}, rotation[9] = {0};
    ASSERT_EQ(cad<GetTransform>("ov_CADDwgId_getTransform")(
                  &attached, origin, reinterpret_cast<ov_Matrix*>(rotation), nullptr, current),
              1);
    EXPECT_EQ(attached, 0);
    EXPECT_EQ(std::vector<double>(origin, origin + 3), std::vector<double>(3, 0.0));
    EXPECT_EQ(std::vector<double>(rotation, rotation + 9),
              std::vector<double>({1, 0, 0, 0, 1, 0, 0, 0, 1}));

    /* through Lisp an identifier is a key of the registry of live objects */
    ov::os::live::Key key = ov::os::live::keyOf(current);
    ASSERT_NE(key, 0);
    EXPECT_EQ(ov::os::live::find(key, OV_CADDWGID_KIND), current);
    destroy(current);
    // After destroy, the registry no longer finds the key. The service must answer 0 for the
    // destroyed record instead of treating it as live.
    EXPECT_EQ(ov::os::live::find(key, OV_CADDWGID_KIND), nullptr);
    EXPECT_EQ(cad<Query>("ov_CADDwgId_isValid")(current), 0);
    EXPECT_EQ(cad<GetName>("ov_CADDwgId_getName")(name, current), 0);
}

TEST_F(CadServiceTest, DrawingsOnDiskAreOpenedWithModeSixteenAndSaved) {
    AcDbDatabase other;
    ov::os::tstring otherPath = ov::os::windowsPath(scratch + "/other.dwg");
    ASSERT_EQ(other.saveAs(otherPath.c_str()), Acad::eOk);

    // Mode 16 opens the file from disk into a database of its own, separate from the working
    // drawing.
    OvCadDwgRecord* opened = create(otherPath.c_str(), 16);
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened->database, nullptr);
    EXPECT_NE(opened->database, database);
    EXPECT_EQ(cad<Query>("ov_CADDwgId_isInEditor")(opened), 0);
    /* once open, a lookup finds it and shares the drawing */
    OvCadDwgRecord* again = create(_T("other"), 64);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->database, opened->database);
    EXPECT_EQ(cad<Query>("ov_CADDwgId_getRefCount")(opened), 2);

    // A line is added through opened and saved through again; this works because both identifiers
    // share one database.
    appendToModelSpace(opened->database, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    ov::os::tstring copyPath = ov::os::windowsPath(scratch + "/copy.dwg");
    EXPECT_EQ(
        cad<int (*)(OvCadDwgRecord*, const TCHAR*)>("ov_CADDwgId_saveAs")(again, copyPath.c_str()),
        1);
    // saveAs also moves the identifier's recorded path to the copy.
    EXPECT_EQ(ov::os::tstring(again->path), copyPath);
    EXPECT_EQ(cad<Query>("ov_CADDwgId_save")(opened), 1);
    AcDbDatabase reread(false, true);
    ASSERT_EQ(reread.readDwgFile(copyPath.c_str()), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, reread.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    // The single line appended above must be in the saved copy.
    EXPECT_EQ(space->entityIds().length(), 1);
    space->close();

    /* the last identifier closes the drawing; destroyAll frees the rest */
    destroy(opened);
    cad<void (*)()>("ov_CADDwgId_destroyAll")();
    EXPECT_EQ(cad<Query>("ov_CADDwgId_isValid")(again), 0);
    EXPECT_EQ(create(_T("other"), 64), nullptr);
}

TEST_F(CadServiceTest, ListsWalkTheKnownDrawingsWithTheirAttachedOnes) {
    saveWorking("host.dwg");
    /* an external reference to xref.dwg, shown once at (10, 0, 0) */
    AcDbDatabase xref;
    ov::os::tstring xrefPath = ov::os::windowsPath(scratch + "/xref.dwg");
    ASSERT_EQ(xref.saveAs(xrefPath.c_str()), Acad::eOk);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(database->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord;
    block->setName(_T("XREF"));
    block->setPathName(xrefPath.c_str());
    // Links the block to the in-memory xref database, so the service sees the reference as
    // attached.
    block->setXrefDatabase(&xref);
    AcDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Acad::eOk);
    block->close();
    table->close();
    appendToModelSpace(database, new AcDbBlockReference(AcGePoint3d(10, 0, 0), blockId));

    // The list is walked with start, eol and next in the same way as the string lists.
    void* list = cad<void* (*)(int, int, int)>("ov_CADDwgIdList_create")(0, 0, 1);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> walked;
    for (cad<ListQuery>("ov_CADDwgIdList_start")(list);
         !cad<ListQuery>("ov_CADDwgIdList_eol")(list);
         cad<ListQuery>("ov_CADDwgIdList_next")(list)) {
        auto* id = cad<OvCadDwgRecord* (*)(void*)>("ov_CADDwgIdList_getCurr")(list);
        walked.push_back(std::filesystem::path(ov::os::nativePath(id->path)).filename().string() +
                         (cad<Query>("ov_CADDwgId_isAttached")(id) ? " attached" : ""));
        // The identifiers belong to the list, so destroy refuses them and they stay valid.
        destroy(id); /* the list's own: refused */
        EXPECT_EQ(cad<Query>("ov_CADDwgId_isValid")(id), 1);
    }
    EXPECT_EQ(walked, std::vector<std::string>({"host.dwg", "xref.dwg attached"}));

    // The entry after the host drawing is the attached xref.
    cad<ListQuery>("ov_CADDwgIdList_start")(list);
    cad<ListQuery>("ov_CADDwgIdList_next")(list);
    auto* attachedId = cad<OvCadDwgRecord* (*)(void*)>("ov_CADDwgIdList_getCurr")(list);
    int attached = 0;
    double origin[3], rotation[9];
    ASSERT_EQ(cad<GetTransform>("ov_CADDwgId_getTransform")(
                  &attached, origin, reinterpret_cast<ov_Matrix*>(rotation), nullptr, attachedId),
              1);
    EXPECT_EQ(attached, 1);
    // The origin is the insertion point of the block reference made above.
    EXPECT_EQ(std::vector<double>(origin, origin + 3), std::vector<double>({10, 0, 0}));
    // Destroying the list also invalidates the identifiers it handed out.
    cad<ListDestroy>("ov_CADDwgIdList_destroy")(list);
    EXPECT_EQ(cad<Query>("ov_CADDwgId_isValid")(attachedId), 0);

    auto* names = cad<ov_LnkList* (*)(const TCHAR*)>("ov_CAD_getAttachedDrawings")(nullptr);
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->items.size(), 1u);
    EXPECT_EQ(ov::os::tstring(static_cast<TCHAR*>(names->items[0])), xrefPath);
    // The names are TCHAR copies owned by the list, so the string-list destroy from stubs[0] frees
    // them.
    reinterpret_cast<int (*)(ov_LnkList*)>(GetProcAddress(stubs[0], "ov_StrList_destroy"))(names);

    /* the reference goes with the working drawing: identifiers of it are then refused */
    OvCadDwgRecord* xrefId = create(_T("xref"), 64);
    ASSERT_NE(xrefId, nullptr);
    AcDbBlockTableRecord* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, blockId, AcDb::kForWrite), Acad::eOk);
    // Detaching the xref database makes the service drop the drawing from xrefId, which leaves its
    // database pointer null.
    open->setXrefDatabase(nullptr);
    open->close();
    EXPECT_EQ(cad<Query>("ov_CADDwgId_isValid")(xrefId), 0);
    EXPECT_EQ(xrefId->database, nullptr);
}

TEST_F(CadServiceTest, ObjectListsByColourLayerAndAttributes) {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(database->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* pipes = new AcDbLayerTableRecord;
    pipes->setName(_T("PIPES"));
    ASSERT_EQ(layers->add(pipes), Acad::eOk);
    pipes->close();
    layers->close();
    // a is a red line on the default layer, b is a circle on PIPES with no colour set, and c is a
    // red line on PIPES.
    auto* redLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    redLine->setColorIndex(1);
    auto* pipeCircle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1);
    pipeCircle->setLayer(_T("PIPES"));
    auto* redPipe = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0));
    redPipe->setColorIndex(1);
    redPipe->setLayer(_T("PIPES"));
    AcDbObjectId a = appendToModelSpace(database, redLine);
    AcDbObjectId b = appendToModelSpace(database, pipeCircle);
    AcDbObjectId c = appendToModelSpace(database, redPipe);

    OvCadDwgRecord* drawing = create(nullptr, 64);
    auto byColour = cad<IdsOf>("ov_CADDwgId_getCADObjIdListFromColor");
    auto byLayer = cad<IdsOf>("ov_CADDwgId_getCADObjIdListFromLayer");
    auto byAttributes = cad<ov_LnkList* (*)(OvCadDwgRecord*, const TCHAR*, int)>(
        "ov_CADDwgId_getCADObjIdListFromAttributes");
    // Colour matches by name or by index, and BYLAYER matches only b. Layer names match in any
    // case. With flag 0 an object must match both attribute pairs (only c); with flag 1 it may
    // match either (a is red, b is on PIPES). Malformed or unknown attributes match nothing.
    struct Case {
        ov_LnkList* list;
        std::vector<AcDbObjectId> expected;
    } cases[] = {
        {byColour(drawing, _T("red")), {a, c}},
        {byColour(drawing, _T("1")), {a, c}},
        {byColour(drawing, _T("BYLAYER")), {b}},
        {byColour(drawing, _T("purple")), {}},
        {byLayer(drawing, _T("pipes")), {b, c}},
        {byLayer(drawing, _T("")), {}},
        {byAttributes(drawing, _T("LAYER=PIPES;COLOR=RED"), 0), {c}},
        {byAttributes(drawing, _T("LAYER=PIPES;COLOR=RED"), 1), {a, b, c}},
        {byAttributes(drawing, _T("LAYER PIPES"), 0), {}},
        {byAttributes(drawing, _T("SHAPE=ROUND"), 0), {}},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        EXPECT_EQ(idsOf(cases[i].list), cases[i].expected) << "case " << i;
        // An empty result must come back as a null list, not as an empty one.
        if (cases[i].expected.empty()) {
            EXPECT_EQ(cases[i].list, nullptr) << "case " << i;
        }
        if (cases[i].list != nullptr)
            freeIdList(cases[i].list);
    }
    destroy(drawing);
}

TEST_F(CadServiceTest, LocalSystemConvertsToAndFromTheUserSystem) {
    /* user system: moved to (100, 0, 0); local system: at (0, 10, 0), x along world y */
    ASSERT_EQ(database->setUcs(AcGePoint3d(100, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis),
              Acad::eOk);
    // x has length 2, yet local (1, 0, 0) lands one unit along world y, so the axis is used as a
    // unit vector. The trace is (0, 10, 0) + (0, 1, 0) = (0, 11, 0) in the world, and subtracting
    // the UCS origin's 100 in x gives (-100, 11, 0).
    const double origin[3] = {0, 10, 0}, x[3] = {0, 2, 0}, y[3] = {-1, 0, 0};
    ASSERT_EQ(cad<int (*)(const double*, const double*, const double*)>(
                  "ov_CoordSys_fromVectorsXY")(origin, x, y),
              1);
    auto near = [](const double* p, std::vector<double> q) {
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(p[i] - q[i]) > 1e-9)
                return false;
        }
        return true;
    };
    const double local[3] = {1, 0, 0};
    double out[3], back[3];
    cad<int (*)(double*, const double*)>("ov_CoordSys_transformPointWorld")(out, local);
    EXPECT_TRUE(near(out, {0, 11, 0}));
    cad<int (*)(double*, const double*)>("ov_CoordSys_transPointLocaltoUCS")(out, local);
    EXPECT_TRUE(near(out, {-100, 11, 0}));
    cad<int (*)(double*, const double*)>("ov_CoordSys_transPointUCStoLocal")(back, out);
    EXPECT_TRUE(near(back, {1, 0, 0}));
    const double up[3] = {0, 1, 0};
    // The UCS axes are the world axes and local x runs along world y, so UCS (0, 1, 0) is local
    // (1, 0, 0).
    cad<int (*)(double*, const double*)>("ov_CoordSys_rotateVectorUCStoLocal")(back, up);
    EXPECT_TRUE(near(back, {1, 0, 0}));

    double p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0};
    // A list built on the stack holding two points. Each point goes from local to world to UCS:
    // (0, 0, 0) becomes (-100, 10, 0) and (1, 0, 0) becomes (-100, 11, 0).
    StubList points;
    points.items = {p1, p2};
    resbuf* hostPoints =
        cad<resbuf* (*)(ov_LnkList*)>("ov_CoordSys_transPointListLocaltoUCS")(&points);
    ASSERT_NE(hostPoints, nullptr);
    EXPECT_TRUE(near(hostPoints->resval.rpoint, {-100, 10, 0}));
    ASSERT_NE(hostPoints->rbnext, nullptr);
    EXPECT_TRUE(near(hostPoints->rbnext->resval.rpoint, {-100, 11, 0}));
    EXPECT_EQ(hostPoints->rbnext->rbnext, nullptr);
    // The resbuf chain belongs to the caller and is released here.
    acutRelRb(hostPoints);

    /* the view system at a point (plan view: the world axes), then back twice to the world */
    ASSERT_EQ(cad<int (*)(const double*)>("ov_CoordSys_fromView")(local), 1);
    cad<int (*)(double*, const double*)>("ov_CoordSys_transformPointWorld")(out, local);
    EXPECT_TRUE(near(out, {1, 11, 0}));
    EXPECT_EQ(cad<int (*)()>("ov_CoordSys_previous")(), 1);
    EXPECT_EQ(cad<int (*)()>("ov_CoordSys_previous")(), 1);
    // Two systems were pushed, the view system and the XY system, so a third previous has nothing
    // left to pop. The world system applies after that.
    EXPECT_EQ(cad<int (*)()>("ov_CoordSys_previous")(), 0);
    cad<int (*)(double*, const double*)>("ov_CoordSys_transformPointWorld")(out, local);
    EXPECT_TRUE(near(out, {1, 0, 0}));
}

TEST_F(CadServiceTest, BlockReferencesAreMadeThenAddedOnce) {
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(database->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord;
    block->setName(_T("OV_MASTER"));
    ASSERT_EQ(table->add(block), Acad::eOk);
    block->close();
    table->close();
    // The local system is shifted by (0, 5, 0), so point (1, 2, 3) is placed at (1, 7, 3).
    const double origin[3] = {0, 5, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    cad<int (*)(const double*, const double*, const double*)>("ov_CoordSys_fromVectorsXY")(origin,
                                                                                           x, y);
    auto make = cad<void* (*)(const TCHAR*, const TCHAR*, const double*, double, double, double,
                              const TCHAR*)>("ov_CADBlockIns3d_create");
    auto add = cad<int (*)(void*)>("ov_CADObject_addToDrawing");
    const double point[3] = {1, 2, 3};
    // A layer that does not exist makes creation fail.
    EXPECT_EQ(make(_T("OV_MASTER"), _T(""), point, 1, 1, 1, _T("NOLAYER")), nullptr);
    void* reference = make(_T("OV_MASTER"), _T(""), point, 1, 1, 1, _T("0"));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(static_cast<AcDbBlockReference*>(reference)->position(), AcGePoint3d(1, 7, 3));
    EXPECT_EQ(add(reference), 1);
    // Once added, the reference belongs to the drawing and is refused a second time. Model space
    // then holds exactly one entity.
    EXPECT_EQ(add(reference), 0); /* the drawing's now */
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(space->entityIds().length(), 1);
    space->close();
    /* one made and never added is freed when the service goes */
    EXPECT_NE(make(_T("OV_MASTER"), _T(""), point, 2, 2, 2, _T("")), nullptr);
}

TEST_F(CadServiceTest, MasterEntityReactorsAreRecorded) {
    AcDbObjectId master =
        appendToModelSpace(database, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AcDbObjectId groupObject =
        appendToModelSpace(database, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)));
    ads_name masterName, groupName;
    ASSERT_EQ(acdbGetAdsName(masterName, master), Acad::eOk);
    ASSERT_EQ(acdbGetAdsName(groupName, groupObject), Acad::eOk);
    // The group identifier here starts with the group's ads name, so the name's storage is passed
    // as the identifier.
    std::intptr_t* group = groupName; /* a group identifier begins with the group's name */
    auto attach =
        cad<int (*)(const std::intptr_t*, const void*)>("ov_Group_attachMasterEntReactor");
    auto detach =
        cad<int (*)(const std::intptr_t*, const void*)>("ov_Group_detachMasterEntReactor");
    EXPECT_EQ(attach(masterName, group), 1);
    // A second attach of the same pair also returns 1, but the log below shows it recorded only
    // once.
    EXPECT_EQ(attach(masterName, group), 1); /* once only */
    EXPECT_EQ(detach(masterName, group), 1);
    EXPECT_EQ(detach(masterName, group), 0);
    // A handle's text is at most 16 hex digits, plus the terminator.
    TCHAR m[17], g[17];
    master.handle().getIntoAsciiBuffer(m);
    groupObject.handle().getIntoAsciiBuffer(g);
    ov::os::tstring pair = ov::os::tstring(m) + _T(" group ") + g + _T("\n");
    // The log must hold exactly one attach line and one detach line for the pair.
    EXPECT_EQ(ov::os::tstring(cad<OvCadReactorLog>(OV_CADSERVICE_REACTOR_LOG)()),
              _T("attach master ") + pair + _T("detach master ") + pair);
}

TEST_F(CadServiceTest, IdentifiersOfAClosedDocumentLoseTheirDrawing) {
    ov::os::tstring path = ov::os::windowsPath(scratch + "/open.dwg");
    AcApDocument* document = hostap::openDocument(std::make_unique<AcDbDatabase>(), path.c_str());
    ASSERT_NE(document, nullptr);
    OvCadDwgRecord* id = create(_T("open.dwg"), 64);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->database, document->database());
    EXPECT_EQ(cad<Query>("ov_CADDwgId_isInEditor")(id), 1);
    ASSERT_TRUE(hostap::closeDocument(document));
    /* a reader of the record sees the drawing gone at once, without asking the service */
    EXPECT_EQ(id->database, nullptr);
    EXPECT_EQ(cad<Query>("ov_CADDwgId_isValid")(id), 0);
    destroy(id);
    // Sets the fixture's drawing back as the working database for the code that runs afterwards.
    acdbHostApplicationServices()->setWorkingDatabase(database);
}
