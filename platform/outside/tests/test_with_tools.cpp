/* The services with the system's real tools library loaded in the process: the records
 * they hand back are made and freed by its own functions, as the system's callers free
 * them. */
#include "cad_dwgid.h"
#include "db_dictionary.h"
#include "os_module.h"
#include "rx_resbuf.h"
#include "services_fixture.h"

namespace {

// Exercises the selection and CAD services with the system tools library loaded into the test
// process, so every list, matrix and record the services take or hand back is made and freed
// through that library's exported functions, looked up by name with GetProcAddress. The fixture
// loads the library and sets a working database before each test. After each test it unloads the
// service modules, clears the working database, frees the library and resets the queued answers.
// Each test looks up the service entry points by name, casts them to the signature it expects, and
// calls them in the order a real caller would: create, fill, query, free.
template <typename Function> Function tools(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(GetProcAddress(library, name));
}

// The layout of one item of the component-id list as the test reads it. Both pointers are freed by
// the tools library's own functions in the element destructor below.
struct ComponentRecord {
    TCHAR* group;
    ov_Matrix* transform;
};

} // namespace

class WithToolsTest : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        // The library is loaded before any test body runs, so the tools functions and the services
        // share the one loaded copy.
        library = LoadLibrary(systemLibrary("ov_tls").c_str());
        ASSERT_NE(library, nullptr) << ov::os::toDisk(ov::os::moduleErrorText());
        // Some services reach the database only through the host's working database, so it must
        // point at this fixture's database for the whole test.
        acdbHostApplicationServices()->setWorkingDatabase(&database);
    }
    void TearDown() override {
        // Both modules are unloaded whichever of them the test loaded. This happens before the
        // working database is cleared and the library is freed, so no service outlives what it
        // uses.
        acrxUnloadModule(OV_CADSERVICE_MODULE);
        acrxUnloadModule(OV_SELECT_MODULE);
        // The working database is cleared here, before the database member is destroyed with the
        // fixture.
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        FreeLibrary(library);
        // Clears any queued answer a test left unread, so it cannot carry over into the next test.
        ov::os::resetAnswerer();
        ScratchTest::TearDown();
    }
    HMODULE library = nullptr;
    AcDbDatabase database;
};

TEST_F(WithToolsTest, ComponentListsAreFreedAsTheirCallersFreeThem) {
    ASSERT_TRUE(acrxLoadModule(OV_SELECT_MODULE, false));
    AcDbDictionary* groups = nullptr;
    // Makes one group, OV_P1_A, in the drawing's group dictionary. Both objects are closed before
    // the services run, so the services can open them again.
    ASSERT_EQ(database.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    auto* group = new AcDbGroup();
    ASSERT_EQ(groups->setAt(_T("OV_P1_A"), group, id), Acad::eOk);
    group->close();
    groups->close();

    // Looks up a selection service entry point, converting its name to the service's text form.
    auto sel = [](const char* name) {
        return acrxGetServiceSymbolAddr(OV_SELECT_NAME, ov::os::fromDisk(name).c_str());
    };
    void* data = reinterpret_cast<void* (*)(int)>(sel("ov_SelectionData_create"))(0);
    // The tools list constructor is variadic and stops at the NULL sentinel, giving a two-entry
    // list of table type names.
    ov_LnkList* types = tools<ov_LnkList* (*)(const TCHAR*, ...)>(library, "ov_StrList_create")(
        _T("PIPING"), _T("NOZZLE3D"), NULL);
    EXPECT_EQ(
        reinterpret_cast<int (*)(void*, void*)>(sel("ov_SelectionData_setTableTypes"))(data, types),
        1);
    // The caller's list is freed right after it is handed over and before the selection is made,
    // as the system's callers do.
    tools<int (*)(ov_LnkList*)>(library, "ov_StrList_destroy")(types);
    // Queues OV_* as the answer before the selection is created. The single group OV_P1_A is what
    // the returned list is then expected to hold.
    ov::os::addAnswer(_T("OV_*"));
    void* selection = reinterpret_cast<void* (*)(void*)>(sel("ov_Selection_create"))(data);
    auto* list = static_cast<ov_LnkList*>(
        reinterpret_cast<void* (*)(void*)>(sel("ov_Selection_getComponentIDList"))(selection));
    ASSERT_NE(list, nullptr);
    // Exactly one component is expected: the group made above.
    EXPECT_EQ(tools<int (*)(ov_LnkList*)>(library, "ov_LnkList_length")(list), 1);
    // Moves the list's cursor to its first item, so getCurr returns that item.
    tools<int (*)(ov_LnkList*)>(library, "ov_LnkList_start")(list);
    auto* record = static_cast<ComponentRecord*>(
        tools<void* (*)(ov_LnkList*)>(library, "ov_LnkList_getCurr")(list));
    EXPECT_EQ(ov::os::tstring(record->group), _T("OV_P1_A"));
    // Seeded with 9s so that the check below on origin[0] shows that getOrigin actually wrote the
    // value.
    double origin[3] = {9, 9, 9};
    EXPECT_EQ(tools<int (*)(double*, const ov_Matrix*)>(library, "ov_TMatrix_getOrigin")(
                  origin, record->transform),
              1);
    EXPECT_EQ(origin[0], 0.0);

    /* the element destructor of the component-id list's callers */
    static void (*destroyMatrix)(ov_Matrix*);
    // These are statics rather than locals because the element destructor must be a captureless
    // lambda to convert to a plain function pointer, and a lambda like that can still reach
    // statics.
    static void (*release)(void*);
    destroyMatrix = tools<void (*)(ov_Matrix*)>(library, "ov_TMatrix_destroy");
    release = tools<void (*)(void*)>(library, "ov_Free");
    // Frees the list the way its callers do: each item's matrix, then its group text, then the
    // record itself, all through the tools library.
    tools<int (*)(ov_LnkList*, void (*)(void*))>(library,
                                                 "ov_LnkList_destroy")(list, [](void* item) {
        auto* component = static_cast<ComponentRecord*>(item);
        destroyMatrix(component->transform);
        release(component->group);
        release(component);
    });
    // The selection is destroyed before the selection data it was created from.
    reinterpret_cast<void (*)(void*)>(sel("ov_Selection_destroy"))(selection);
    reinterpret_cast<void (*)(void*)>(sel("ov_SelectionData_destroy"))(data);
}

TEST_F(WithToolsTest, CadServiceReadsAndFillsTheToolsRecords) {
    ASSERT_TRUE(acrxLoadModule(OV_CADSERVICE_MODULE, false));
    auto cad = [](const char* name) {
        return acrxGetServiceSymbolAddr(OV_CADSERVICE_NAME, ov::os::fromDisk(name).c_str());
    };
    // Two points. The second point's z of 6 is what the result is checked against.
    const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    // Another variadic constructor ended by NULL, here building a two-point list.
    ov_LnkList* points =
        tools<ov_LnkList* (*)(const double*, ...)>(library, "ov_PointList_create")(a, b, NULL);
    resbuf* host = reinterpret_cast<resbuf* (*)(ov_LnkList*)>(
        cad("ov_CoordSys_transPointListLocaltoUCS"))(points);
    // The input list is freed before the result is inspected, so the result chain must stand on
    // its own.
    tools<void (*)(ov_LnkList*)>(library, "ov_PointList_destroy")(points);
    ASSERT_NE(host, nullptr);
    // The chain must hold a second link for the second point; its z coming back as 6 shows the
    // points kept their values.
    ASSERT_NE(host->rbnext, nullptr);
    EXPECT_EQ(host->rbnext->resval.rpoint[2], 6.0);
    // The result chain is released with the host's own resbuf release function.
    acutRelRb(host);

    OvCadDwgRecord* drawing = reinterpret_cast<OvCadDwgRecord* (*)(const TCHAR*, int)>(
        cad("ov_CADDwgId_create"))(nullptr, 64);
    ov_Matrix* rotation = tools<ov_Matrix* (*)()>(library, "ov_RotMatrix_create")();
    // Sets element (0,1) to 5 so the matrix is not the identity. The later identity check then
    // shows that getTransform overwrote the rotation.
    tools<int (*)(ov_Matrix*, int, int, double)>(library, "ov_RotMatrix_setElement")(rotation, 0, 1,
                                                                                     5);
    double origin[3];
    EXPECT_EQ(reinterpret_cast<int (*)(int*, double*, ov_Matrix*, void*, OvCadDwgRecord*)>(
                  cad("ov_CADDwgId_getTransform"))(nullptr, origin, rotation, nullptr, drawing),
              1);
    EXPECT_EQ(tools<int (*)(const ov_Matrix*)>(library, "ov_RotMatrix_isIdentity")(rotation), 1);
    tools<void (*)(ov_Matrix*)>(library, "ov_RotMatrix_destroy")(rotation);
    // The drawing record is freed with the CAD service's own destroy function, after the rotation
    // that was filled from it.
    reinterpret_cast<void (*)(OvCadDwgRecord*)>(cad("ov_CADDwgId_destroy"))(drawing);
}
