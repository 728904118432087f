/* test_rx_linker.cpp - the dynamic linker with a real module: entry-point messages, locks,
 * services and their symbols, the loaded list and failures. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "os_module.h"
#include "os_text.h"
#include "rx_host.h"
#include "rx_resbuf.h"

namespace {

std::basic_string<TCHAR> gPrinted;

void capture(const TCHAR* text) {
    gPrinted += text;
}

class RxLinker : public ::testing::Test {
protected:
    void SetUp() override {
        gPrinted.clear();
        ovrx_setPrinter(capture);
        const char* bin = getenv("OV_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        ov::os::setBinDirectory(bin);
    }
    void TearDown() override {
        unsetenv("OVTESTRX_FAIL");
        unsetenv("OVTESTRX_LOCKED");
        unsetenv("OVTESTRX_KEEP");
        ovrx_unloadAll();
        ovrx_setPrinter(nullptr);
    }
};

} // namespace

TEST_F(RxLinker, AServiceRegisteredOutsideTheLinkerOffersOnlyTheSymbolsOfItsRegistrar) {
    // Registered by this program: the host library's functions, loaded with it, are not
    // the service's.
    acrxRegisterService(_T("OVTESTSELF"));
    EXPECT_EQ(acrxGetServiceSymbolAddr(_T("OVTESTSELF"), _T("acrxServiceIsRegistered")), nullptr);
    delete acrxServiceDictionary()->remove(_T("OVTESTSELF"));
    // Registered by a module after its initialisation: its own symbols, not those of the
    // host library it stands on.
    ASSERT_TRUE(acrxLoadModule(_T("ovtestrx.arx"), false));
    auto registerLater = reinterpret_cast<void (*)()>(
        acrxGetServiceSymbolAddr(_T("OVTESTRX"), _T("ovtestrx_registerLater")));
    ASSERT_NE(registerLater, nullptr);
    registerLater();
    EXPECT_EQ(acrxGetServiceSymbolAddr(_T("OVTESTRXLATER"), _T("ovtestrx_answer")),
              acrxGetServiceSymbolAddr(_T("OVTESTRX"), _T("ovtestrx_answer")));
    EXPECT_EQ(acrxGetServiceSymbolAddr(_T("OVTESTRXLATER"), _T("acrxServiceIsRegistered")),
              nullptr);
    delete acrxServiceDictionary()->remove(_T("OVTESTRXLATER"));
}

TEST_F(RxLinker, LoadRegistersAndUnloadRemoves) {
    // Case of the name does not matter, as on the host's file system.
    ASSERT_TRUE(acrxLoadModule(_T("OvTestRx.ARX"), false));
    EXPECT_EQ(gPrinted, _T("[msg 1]"));
    EXPECT_TRUE(acrxServiceIsRegistered(_T("OVTESTRX")));
    AcRxClass* thing = AcRxClass::cast(acrxClassDictionary()->at(_T("OvTestThing")));
    ASSERT_NE(thing, nullptr);
    AcRxObject* made = thing->create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), thing);
    delete made;
    auto answer = reinterpret_cast<int (*)()>(
        acrxGetServiceSymbolAddr(_T("OVTESTRX"), _T("ovtestrx_answer")));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(acrxGetServiceSymbolAddr(_T("OVTESTRX"), _T("missing")), nullptr);
    EXPECT_EQ(acrxGetServiceSymbolAddr(_T("NOSERVICE"), _T("ovtestrx_answer")), nullptr);
    EXPECT_TRUE(acrxDynamicLinker()->isAppMDIAware(_T("ovtestrx.arx")));
    EXPECT_FALSE(acrxApplicationIsLocked(_T("ovtestrx.arx")));

    resbuf* loaded = acedArxLoaded();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->restype, RTSTR);
    EXPECT_STREQ(loaded->resval.rstring, _T("OvTestRx.ARX"));
    EXPECT_EQ(loaded->rbnext, nullptr);
    acutRelRb(loaded);

    // Loading again keeps the one module and sends nothing.
    EXPECT_TRUE(acrxLoadModule(_T("ovtestrx.arx"), false));
    EXPECT_EQ(gPrinted, _T("[msg 1]"));

    acrxDynamicLinker()->sendToAll(AcRx::kSaveMsg, nullptr);
    EXPECT_TRUE(acrxUnloadModule(_T("ovtestrx.arx")));
    EXPECT_EQ(gPrinted, _T("[msg 1][msg 9][msg 2]"));
    EXPECT_FALSE(acrxServiceIsRegistered(_T("OVTESTRX")));
    EXPECT_FALSE(acrxClassDictionary()->has(_T("OvTestThing")));
    EXPECT_EQ(acedArxLoaded(), nullptr);
    EXPECT_FALSE(acrxUnloadModule(_T("ovtestrx.arx")));
}

TEST_F(RxLinker, LocksAndRefusals) {
    setenv("OVTESTRX_LOCKED", "1", 1);
    // A full path with Windows separators names the module as well.
    std::string path = std::string(getenv("OV_BIN_DIR")) + "/OVTESTRX.arx";
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    ASSERT_TRUE(acrxLoadModule(ov::os::fromDisk(path).c_str(), false));
    EXPECT_TRUE(acrxApplicationIsLocked(_T("ovtestrx.arx")));
    EXPECT_FALSE(acrxUnloadModule(_T("ovtestrx.arx")));
    void* appId = acrxDynamicLinker()->getAppId(_T("ovtestrx.arx"));
    ASSERT_NE(appId, nullptr);
    EXPECT_TRUE(acrxUnlockApplication(appId));
    EXPECT_FALSE(acrxUnlockApplication(&gPrinted)); // not an application id
    setenv("OVTESTRX_KEEP", "1", 1);
    EXPECT_FALSE(acrxUnloadModule(_T("ovtestrx.arx"))); // the module says no
    unsetenv("OVTESTRX_KEEP");
    EXPECT_TRUE(acrxDynamicLinker()->lockApplication(appId));
    EXPECT_TRUE(acrxDynamicLinker()->unlockApplication(appId));
    EXPECT_TRUE(acrxUnloadModule(_T("ovtestrx.arx")));
}

TEST_F(RxLinker, FailedLoadsLeaveNothingBehind) {
    EXPECT_FALSE(acrxLoadModule(_T("nosuchmodule.arx"), true));
    EXPECT_NE(gPrinted.find(_T("nosuchmodule.arx")), std::basic_string<TCHAR>::npos);
    EXPECT_FALSE(acrxLoadModule(_T(""), false));
    EXPECT_FALSE(acrxLoadModule(nullptr, false));
    // A library without an entry point is refused.
    EXPECT_FALSE(acrxLoadModule(_T("libovhost.so"), false));
    setenv("OVTESTRX_FAIL", "1", 1);
    EXPECT_FALSE(acrxLoadModule(_T("ovtestrx.arx"), false));
    EXPECT_EQ(acedArxLoaded(), nullptr);
    EXPECT_FALSE(acrxServiceIsRegistered(_T("OVTESTRX")));
}
