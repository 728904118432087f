/* Tests of the bindings of the CAD service and the session service: every family reports a
 * missing service or symbol in its own words and answers 0; with the service loaded the
 * calls reach it; an unloaded service's addresses are forgotten. */
#include <functional>

#include "cad_dwgid.h"
#include "cad_test_util.h"
#include "db_database.h"
#include "outside_services.h"
#include "ov_cadservice.h"
#include "ov_pointlist.h"
#include "rx_linker.h"

namespace {

const TCHAR* const kStartService = _T("OV_START");

struct CadServiceFixture : cadtest::LispFixture {
    cadtest::Drawing drawing;
    void TearDown() override {
        acrxUnloadModule(OV_CADSERVICE_MODULE);
        delete acrxServiceDictionary()->remove(OV_CADSERVICE_NAME);
        delete acrxServiceDictionary()->remove(kStartService);
        cadtest::LispFixture::TearDown();
    }
    static void loadService() { ASSERT_TRUE(acrxLoadModule(OV_CADSERVICE_MODULE, false)); }
};

struct Absent {
    const char* call;
    std::function<long()> run;
    const char* printed;
};

} // namespace

TEST_F(CadServiceFixture, EveryFamilyReportsAMissingServiceAtEveryCallAndAnswersZero) {
    double point[3] = {1, 2, 3}, out[3] = {0, 0, 0};
    const Absent cases[] = {
        {"drawing id", [] { return long(ov_CADDwgId_create(nullptr, 64) != nullptr); },
         "\nov_CADFuncPtr_get: OV_CADSERVICE service not loaded.\n"},
        {"drawing list", [] { return long(ov_CADDwgIdList_create(0, 0, 1) != nullptr); },
         "\nov_CADFuncPtr_get: OV_CADSERVICE service not loaded.\n"},
        {"local point", [&] { return long(ov_CoordSys_transPointLocaltoUCS(out, point)); },
         "\nov_CoordFuncPtr_get: OV_CADSERVICE service not loaded.\n"},
        {"reactor", [] { return long(ov_Group_createReactor(1, 2, 3, 4)); },
         "\nov_GroupFuncPtr_get: OV_CADSERVICE service not loaded.\n"},
        {"remove reactor", [] { return long(ov_Reactor_remove(1)); }, ""},
        {"session", [] { return long(ov_Env_getSes_stub(_T("X"))); },
         "\nov_EnvFuncPtr_get: OV_START service not loaded.\n"},
        {"drawing variable", [] { return long(ov_Env_getDwg()); },
         "\nov_Env_getDwg is not currently functional."},
    };
    for (const Absent& c : cases) {
        for (int time = 0; time < 2; ++time) {
            cadtest::printed().clear();
            EXPECT_EQ(c.run(), 0) << c.call;
            EXPECT_EQ(cadtest::printed(), c.printed) << c.call << " call " << time;
        }
    }
    cadtest::printed().clear();
    ov_Group_disableMasterEntReactor(); // nothing to answer, nothing to crash
    EXPECT_EQ(cadtest::printed(), "\nov_GroupFuncPtr_get: OV_CADSERVICE service not loaded.\n");
}

TEST_F(CadServiceFixture, AServiceWithoutTheSymbolNamesTheSymbolAndTheService) {
    /* registered by the test program itself, which holds none of these symbols: the
     * bindings of the library it links, of the same names, are not the service's */
    acrxRegisterService(OV_CADSERVICE_NAME);
    EXPECT_EQ(ov_CADDwgId_isValid(nullptr), 0);
    EXPECT_EQ(ov_CoordSys_world(), 0);
    EXPECT_EQ(cadtest::printed(),
              "\nov_CADFuncPtr_get: ov_CADDwgId_isValid not registered in service OV_CADSERVICE.\n"
              "\nov_CoordFuncPtr_get: ov_CoordSys_world not registered in service "
              "OV_CADSERVICE.\n");
}

TEST_F(CadServiceFixture, BoundCallsReachTheServiceAndItsUnloadIsForgotten) {
    for (int round = 0; round < 2; ++round) {
        loadService();
        ov_CADDwgId* current = ov_CADDwgId_create(nullptr, 64);
        ASSERT_NE(current, nullptr) << "round " << round;
        EXPECT_EQ(current->database, drawing.db);
        EXPECT_EQ(ov_CADDwgId_isInEditor(current), 1);
        EXPECT_EQ(ov_CADDwgId_isValid(current), 1);
        EXPECT_EQ(ov_CADDwgId_getRefCount(current), 1);
        ov_CADDwgIdList* all = ov_CADDwgIdList_create(0, 0, 1);
        ASSERT_NE(all, nullptr);
        int known = 0;
        for (ov_CADDwgIdList_start(all); !ov_CADDwgIdList_eol(all); ov_CADDwgIdList_next(all))
            known += ov_CADDwgId_isEqual(ov_CADDwgIdList_getCurr(all), current) != 0;
        EXPECT_EQ(known, 1);
        ov_CADDwgIdList_destroy(all);

        /* the local system moved by its origin: a local point is that much off in the UCS */
        double origin[3] = {10, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        ASSERT_EQ(ov_CoordSys_fromVectorsXY(origin, x, y), 1);
        double local[3] = {1, 2, 3}, ucs[3] = {0, 0, 0}, back[3] = {0, 0, 0};
        ASSERT_EQ(ov_CoordSys_transPointLocaltoUCS(ucs, local), 1);
        EXPECT_DOUBLE_EQ(ucs[0], 11);
        ASSERT_EQ(ov_CoordSys_transPointUCStoLocal(back, ucs), 1);
        EXPECT_DOUBLE_EQ(back[0], 1);
        EXPECT_EQ(ov_CoordSys_world(), 1);

        int reactor = ov_TagsReactor_create(7);
        EXPECT_GT(reactor, 0);
        EXPECT_EQ(ov_Reactor_isEnabled(reactor), 1);
        EXPECT_EQ(ov_Reactor_disable(reactor), 1);
        EXPECT_EQ(ov_Reactor_isEnabled(reactor), 0);
        EXPECT_EQ(ov_Reactor_remove(reactor), 1);
        ov_CADDwgId_destroy(current);
        EXPECT_EQ(cadtest::printed(), "") << "round " << round;

        /* unloaded: the bound addresses are not called, the service is reported missing */
        ASSERT_TRUE(acrxUnloadModule(OV_CADSERVICE_MODULE));
        EXPECT_EQ(ov_CADDwgId_create(nullptr, 64), nullptr);
        EXPECT_EQ(ov_CoordSys_world(), 0);
        EXPECT_EQ(ov_Reactor_isEnabled(reactor), 0);
        EXPECT_EQ(cadtest::printed(), "\nov_CADFuncPtr_get: OV_CADSERVICE service not loaded.\n"
                                      "\nov_CoordFuncPtr_get: OV_CADSERVICE service not loaded.\n"
                                      "\nov_GroupFuncPtr_get: OV_CADSERVICE service not loaded.\n");
        cadtest::printed().clear();
    }
}
