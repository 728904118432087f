/* Tests of the outside service modules as modules: loading, registering, publishing their
 * symbols and unloading through the host's dynamic linker, and what every symbol answers
 * for bad input. */
#include <vector>

#include "cad_dwgid.h"
#include "rx_resbuf.h"
#include "services_fixture.h"

namespace {

// Checks each outside service module as the host's dynamic linker sees it, and what the CAD
// service answers for bad input. Each ServiceModule pairs a module file and service name with the
// symbols that service must publish. The first test loads and unloads each module in turn,
// checking registration and symbol lookup before, while and after it is loaded. The second passes
// a null and a never-issued record pointer to the record and list functions, expecting 0, null or
// end of list with outputs untouched. It then checks unknown reactor numbers, coordinate calls
// with null or degenerate input, failing creators, and the reactor log left by the argument-free
// calls and reactor makers.
struct ServiceModule {
    const TCHAR* file;
    const TCHAR* service;
    std::vector<const char*> symbols;
};

// The last entry is the reactor log symbol, given by macro rather than as text.
const std::vector<const char*> cadSymbols = {"ov_CADDwgId_create",
                                             "ov_CADDwgId_destroy",
                                             "ov_CADDwgId_destroyAll",
                                             "ov_CADDwgId_getName",
                                             "ov_CADDwgId_getTransform",
                                             "ov_CADDwgId_isEqual",
                                             "ov_CADDwgId_isInEditor",
                                             "ov_CADDwgId_isAttached",
                                             "ov_CADDwgId_isValid",
                                             "ov_CADDwgId_getRefCount",
                                             "ov_CADDwgId_save",
                                             "ov_CADDwgId_saveAs",
                                             "ov_CADDwgId_getCADObjIdListFromColor",
                                             "ov_CADDwgId_getCADObjIdListFromLayer",
                                             "ov_CADDwgId_getCADObjIdListFromAttributes",
                                             "ov_CADDwgIdList_create",
                                             "ov_CADDwgIdList_start",
                                             "ov_CADDwgIdList_next",
                                             "ov_CADDwgIdList_eol",
                                             "ov_CADDwgIdList_getCurr",
                                             "ov_CADDwgIdList_destroy",
                                             "ov_CAD_getAttachedDrawings",
                                             "ov_CADBlockIns3d_create",
                                             "ov_CADObject_addToDrawing",
                                             "ov_CoordSys_transPointLocaltoUCS",
                                             "ov_CoordSys_transPointUCStoLocal",
                                             "ov_CoordSys_rotateVectorUCStoLocal",
                                             "ov_CoordSys_transPointListLocaltoUCS",
                                             "ov_CoordSys_transformPointWorld",
                                             "ov_CoordSys_fromView",
                                             "ov_CoordSys_previous",
                                             "ov_CoordSys_world",
                                             "ov_CoordSys_fromVectorsXY",
                                             "ov_Group_attachMasterEntReactor",
                                             "ov_Group_detachMasterEntReactor",
                                             "ov_Group_createReactor",
                                             "ov_Reactor_disable",
                                             "ov_Reactor_enable",
                                             "ov_Reactor_isEnabled",
                                             "ov_Reactor_remove",
                                             "ov_Reactor_removeAll",
                                             "ov_Group_disableMasterEntReactor",
                                             "ov_Group_restoreMasterEntReactor",
                                             "ov_TagsReactor_create",
                                             "ov_CommandReactor_create",
                                             "ov_CommandReactor_setExternalDwgPath",
                                             OV_CADSERVICE_REACTOR_LOG};

const std::vector<const char*> selectionSymbols = {"ov_SelectionData_create",
                                                   "ov_SelectionData_destroy",
                                                   "ov_SelectionData_setCaption",
                                                   "ov_SelectionData_setCurrDwg",
                                                   "ov_SelectionData_setEnableMultDwgOption",
                                                   "ov_SelectionData_setDomain",
                                                   "ov_SelectionData_setTableTypes",
                                                   "ov_SelectionData_addTableType",
                                                   "ov_SelectionData_setInteractive",
                                                   "ov_SelectionData_addDocumentConstraints",
                                                   "ov_SelectionData_setSelectionMode",
                                                   "ov_Selection_create",
                                                   "ov_Selection_getComponentIDList",
                                                   "ov_Selection_destroy"};

} // namespace

TEST_F(ServiceTest, EachServiceLoadsRegistersPublishesAndUnloads) {
    for (const ServiceModule& module :
         {ServiceModule{OV_CADSERVICE_MODULE, OV_CADSERVICE_NAME, cadSymbols},
          ServiceModule{OV_SELECT_MODULE, OV_SELECT_NAME, selectionSymbols}}) {
        // SCOPED_TRACE adds the service name to every failure inside this pass of the loop.
        SCOPED_TRACE(ov::os::toDisk(module.service));
        /* absent: the callers' lookups find nothing */
        EXPECT_FALSE(acrxServiceIsRegistered(module.service));
        // Before loading, the service is not registered and even its first symbol cannot be found.
        EXPECT_EQ(symbol<void*>(module.service, module.symbols[0]), nullptr);

        ASSERT_TRUE(load(module.file));
        EXPECT_TRUE(acrxServiceIsRegistered(module.service));
        for (const char* name : module.symbols)
            EXPECT_NE(symbol<void*>(module.service, name), nullptr) << name;
        // A name the service does not publish finds nothing even while it is loaded.
        EXPECT_EQ(symbol<void*>(module.service, "ov_NoSuchFunction"), nullptr);

        // After unloading, the lookups find nothing again, so the second module starts with none
        // loaded.
        EXPECT_TRUE(acrxUnloadModule(module.file));
        EXPECT_FALSE(acrxServiceIsRegistered(module.service));
        EXPECT_EQ(symbol<void*>(module.service, module.symbols[0]), nullptr);
    }
}

TEST_F(ServiceTest, CadServiceRefusesNullAndForgedIdentifiers) {
    ASSERT_TRUE(load(OV_CADSERVICE_MODULE));
    int forged[8] = {0x4F, 0x56, 0x5F, 0x44}; /* looks like a record, was never handed out */
    // name, flag and point hold set values that are checked after the loop, to show that no call
    // writes to them on bad input.
    TCHAR name[260] = _T("kept");
    double point[3] = {1, 2, 3}, matrix[9] = {0};
    int flag = 7;
    typedef int (*Reactor)(const std::intptr_t*, const void*);
    // The same calls run once with a null record and once with the forged one.
    for (OvCadDwgRecord* bad :
         {static_cast<OvCadDwgRecord*>(nullptr), reinterpret_cast<OvCadDwgRecord*>(forged)}) {
        EXPECT_EQ(cad<int (*)(TCHAR*, OvCadDwgRecord*)>("ov_CADDwgId_getName")(name, bad), 0);
        EXPECT_EQ(cad<int (*)(int*, double*, ov_Matrix*, void*, OvCadDwgRecord*)>(
                      "ov_CADDwgId_getTransform")(
                      &flag, point, reinterpret_cast<ov_Matrix*>(matrix), nullptr, bad),
                  0);
        EXPECT_EQ(cad<int (*)(OvCadDwgRecord*, OvCadDwgRecord*)>("ov_CADDwgId_isEqual")(bad, bad),
                  0);
        for (const char* query :
             {"ov_CADDwgId_isInEditor", "ov_CADDwgId_isAttached", "ov_CADDwgId_isValid",
              "ov_CADDwgId_getRefCount", "ov_CADDwgId_save"})
            EXPECT_EQ(cad<int (*)(OvCadDwgRecord*)>(query)(bad), 0) << query;
        for (const char* query : {"ov_CADDwgIdList_start", "ov_CADDwgIdList_next"})
            EXPECT_EQ(cad<int (*)(void*)>(query)(bad), 0) << query;
        // eol answers 1 for a bad list, so a loop of start and then while not eol stops at once.
        EXPECT_EQ(cad<int (*)(void*)>("ov_CADDwgIdList_eol")(bad), 1);
        EXPECT_EQ(cad<OvCadDwgRecord* (*)(void*)>("ov_CADDwgIdList_getCurr")(bad), nullptr);
        EXPECT_EQ(
            cad<int (*)(OvCadDwgRecord*, const TCHAR*)>("ov_CADDwgId_saveAs")(bad, _T("x.dwg")), 0);
        EXPECT_EQ(cad<ov_LnkList* (*)(OvCadDwgRecord*, const TCHAR*)>(
                      "ov_CADDwgId_getCADObjIdListFromColor")(bad, _T("RED")),
                  nullptr);
        EXPECT_EQ(cad<ov_LnkList* (*)(OvCadDwgRecord*, const TCHAR*)>(
                      "ov_CADDwgId_getCADObjIdListFromLayer")(bad, _T("0")),
                  nullptr);
        EXPECT_EQ(cad<ov_LnkList* (*)(OvCadDwgRecord*, const TCHAR*, int)>(
                      "ov_CADDwgId_getCADObjIdListFromAttributes")(bad, _T("LAYER=0"), 0),
                  nullptr);
        // The destroy calls return no value; the test only needs them to return.
        cad<void (*)(OvCadDwgRecord*)>("ov_CADDwgId_destroy")(bad);
        cad<void (*)(void*)>("ov_CADDwgIdList_destroy")(bad);
        EXPECT_EQ(cad<int (*)(void*)>("ov_CADObject_addToDrawing")(bad), 0);
        // entity is the same bad pointer seen as an integer array, as the reactor functions take
        // it.
        const auto* entity = reinterpret_cast<const std::intptr_t*>(bad);
        EXPECT_EQ(cad<Reactor>("ov_Group_attachMasterEntReactor")(entity, bad), 0);
        EXPECT_EQ(cad<Reactor>("ov_Group_detachMasterEntReactor")(entity, bad), 0);
    }
    EXPECT_EQ(ov::os::toDisk(name), "kept");
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(point[0], 1);
    // Reactor number 99 was never created here, so each of these answers 0.
    for (const char* reactor :
         {"ov_Reactor_disable", "ov_Reactor_enable", "ov_Reactor_isEnabled", "ov_Reactor_remove"})
        EXPECT_EQ(cad<int (*)(int)>(reactor)(99), 0) << reactor;
    for (const char* conversion :
         {"ov_CoordSys_transPointLocaltoUCS", "ov_CoordSys_transPointUCStoLocal",
          "ov_CoordSys_rotateVectorUCStoLocal", "ov_CoordSys_transformPointWorld"})
        EXPECT_EQ(cad<int (*)(double*, const double*)>(conversion)(nullptr, point), 0);
    EXPECT_EQ(cad<resbuf* (*)(ov_LnkList*)>("ov_CoordSys_transPointListLocaltoUCS")(nullptr),
              nullptr);
    // A null view also answers 0.
    EXPECT_EQ(cad<int (*)(const double*)>("ov_CoordSys_fromView")(nullptr), 0);
    EXPECT_EQ(cad<int (*)(const double*, const double*, const double*)>(
                  "ov_CoordSys_fromVectorsXY")(point, point, point),
              0); /* parallel axes */
    // previous answers 0 here.
    EXPECT_EQ(cad<int (*)()>("ov_CoordSys_previous")(), 0);
    // A block named NOBLOCK is not defined, so no insert is made.
    EXPECT_EQ(cad<void* (*)(const TCHAR*, const TCHAR*, const double*, double, double, double,
                            const TCHAR*)>("ov_CADBlockIns3d_create")(_T("NOBLOCK"), _T(""), point,
                                                                      1, 1, 1, _T("0")),
              nullptr);
    EXPECT_EQ(cad<ov_LnkList* (*)(const TCHAR*)>("ov_CAD_getAttachedDrawings")(_T("nowhere.dwg")),
              nullptr);
    // Creation fails for a drawing that does not exist with each of the two flag values.
    EXPECT_EQ(
        cad<OvCadDwgRecord* (*)(const TCHAR*, int)>("ov_CADDwgId_create")(_T("nowhere.dwg"), 64),
        nullptr);
    EXPECT_EQ(
        cad<OvCadDwgRecord* (*)(const TCHAR*, int)>("ov_CADDwgId_create")(_T("nowhere.dwg"), 16),
        nullptr);
    /* the calls without arguments and the reactor makers answer and record */
    cad<void (*)()>("ov_CADDwgId_destroyAll")();
    cad<void (*)()>("ov_Reactor_removeAll")();
    cad<void (*)()>("ov_Group_disableMasterEntReactor")();
    cad<void (*)()>("ov_Group_restoreMasterEntReactor")();
    // world answers 1, and the reactor makers answer 1, 2 and 3, counting up across the three
    // kinds in the order they are made.
    EXPECT_EQ(cad<int (*)()>("ov_CoordSys_world")(), 1);
    EXPECT_EQ(cad<int (*)(int, int, int, int)>("ov_Group_createReactor")(1, 2, 3, 4), 1);
    EXPECT_EQ(cad<int (*)(int)>("ov_TagsReactor_create")(1), 2);
    EXPECT_EQ(cad<int (*)(int, int, int, int, int)>("ov_CommandReactor_create")(1, 2, 3, 4, 5), 3);
    cad<void (*)(const TCHAR*)>("ov_CommandReactor_setExternalDwgPath")(_T("X:\\xref"));
    // The log lists the calls in order, one per line; destroyAll and world add no line.
    EXPECT_EQ(ov::os::toDisk(cad<OvCadReactorLog>(OV_CADSERVICE_REACTOR_LOG)()),
              "remove all reactors\ndisable master reactors\nrestore master reactors\n"
              "create group reactor 1\ncreate tags reactor 2\ncreate command reactor 3\n"
              "external drawing path X:\\xref\n");
}
