/* Tests of the application object's dispatcher in the test program itself: which hook each
 * message reaches, how hook answers become the dispatcher's, initialisation and unload with
 * their failures, drawing loads and the Lisp-function list. */
#include <gtest/gtest.h>

#include <string>

#include "lisp_app.h"
#include "ov_app.h"
#include "rx_host.h"

namespace {

// Every message the spy sends carries this service name, and TearDown removes whatever service is
// registered under it, so each test starts without one.
const TCHAR* const kSpyService = _T("OVSPYSERVICE");

/* Records every hook it runs and answers what the test sets. */
class SpyApp : public COv_App {
public:
    // Hook names joined by single spaces in the order they ran, compared whole against the
    // expected sequence.
    std::string log;
    int answer = AcRx::kRetOK; // what every int hook answers
    // Kept apart from answer so a test can fail initialisation alone, or fail every other hook
    // while initialisation succeeds.
    int initAnswer = AcRx::kRetOK;
    // The packet onInitDialog received, compared with the packet sent with that message.
    void* dialog = nullptr;

    int onInitApp() override { return note("onInitApp", initAnswer); }
    int onUnloadApp() override { return note("onUnloadApp", answer); }
    int onLoadDwg() override { return note("onLoadDwg", answer); }
    int onUnloadDwg() override { return note("onUnloadDwg", answer); }
    int onSave() override { return note("onSave", answer); }
    int onEnd() override { return note("onEnd", answer); }
    int onQuit() override { return note("onQuit", answer); }
    int onConfig() override { return note("onConfig", answer); }
    int onInvokeSubr() override { return note("onInvokeSubr", answer); }
    int onPreQuit() override { return note("onPreQuit", answer); }
    int onInitDialog(void* packet) override {
        dialog = packet;
        return note("onInitDialog", answer);
    }
    int onEndDialog() override { return note("onEndDialog", answer); }
    // Hooks without a result log with a dummy 0 that is discarded.
    void registerClasses() override { note("registerClasses", 0); }
    void unregisterClasses() override { note("unregisterClasses", 0); }
    void registerCommands() override { note("registerCommands", 0); }
    void unregisterCommands() override { note("unregisterCommands", 0); }
    void addLispFunctions() override { note("addLispFunctions", 0); }
    void onBeforeUnload() override { note("onBeforeUnload", 0); }

    // Calls the dispatcher directly, not through forward, so the object always exists.
    int send(AcRx::AppMsgCode message, void* packet = nullptr) {
        return onAppMessage(message, packet, kSpyService);
    }

private:
    int note(const char* hook, int result) {
        // No space before the first name: "onInitApp", then "onInitApp registerClasses".
        log += log.empty() ? hook : std::string(" ") + hook;
        return result;
    }
};

struct AppFramework : ::testing::Test {
    // A failed initialisation leaves its service registered, so the service is removed and
    // released here rather than by the test.
    void TearDown() override { delete acrxServiceDictionary()->remove(kSpyService); }
};

// Two distinct handlers let the list test tell which record survived a repeated name; the tests
// never call them.
int handlerOne() {
    return RSRSLT;
}
int handlerTwo() {
    return RSRSLT;
}

} // namespace

// Each code goes to a fresh SpyApp once per hook answer. Only kRetError from a hook that actually
// ran is passed on; 7 counts as success, and codes marked "" answer 0.
TEST_F(AppFramework, EachMessageReachesItsHookAndOnlyFailureIsPassedOn) {
    struct Case {
        int code;
        const char* hook; // "" when no hook runs
    } cases[] = {
        {0, ""},
        {4, "onUnloadDwg"},
        {5, "onInvokeSubr"},
        {6, "onConfig"},
        {7, "onEnd"},
        {8, "onQuit"},
        {9, "onSave"},
        {10, ""},
        {11, ""},
        {12, ""},
        {13, "onPreQuit"},
        {14, "onInitDialog"},
        {15, "onEndDialog"},
        {16, ""},
        {99, ""},
    };
    int packet = 0;
    for (const Case& c : cases) {
        for (int hookAnswer : {int(AcRx::kRetOK), int(AcRx::kRetError), 7}) {
            SpyApp app;
            app.answer = hookAnswer;
            int result = app.send(static_cast<AcRx::AppMsgCode>(c.code), &packet);
            EXPECT_EQ(app.log, c.hook) << "message " << c.code;
            // For example, code 4 with hook answer 3 expects 3, code 4 with 7 expects 0, and code
            // 10 with 3 expects 0 because no hook ran.
            int expected =
                c.hook[0] != 0 && hookAnswer == AcRx::kRetError ? AcRx::kRetError : AcRx::kRetOK;
            EXPECT_EQ(result, expected) << "message " << c.code << " hook answer " << hookAnswer;
            if (c.code == AcRx::kInitDialogMsg) {
                EXPECT_EQ(app.dialog, &packet);
            }
        }
    }
}

// Codes 0 to 16 reach no hook when the object is null, and each answers success.
TEST_F(AppFramework, AMissingApplicationObjectAnswersEveryMessageWithSuccess) {
    for (int code = 0; code <= 16; ++code)
        EXPECT_EQ(
            COv_App::forward(nullptr, static_cast<AcRx::AppMsgCode>(code), nullptr, kSpyService),
            AcRx::kRetOK);
}

TEST_F(AppFramework, InitialisationRegistersTheServiceAndUnloadRemovesIt) {
    SpyApp app;
    int appId = 0;
    EXPECT_EQ(app.send(AcRx::kInitAppMsg, &appId), AcRx::kRetOK);
    EXPECT_EQ(app.log, "onInitApp registerClasses registerCommands");
    EXPECT_EQ(app.appId(), &appId);
    EXPECT_TRUE(app.isInitialised());
    ASSERT_NE(app.service(), nullptr);
    EXPECT_EQ(acrxServiceDictionary()->at(kSpyService), app.service());

    app.log.clear();
    // A failing onUnloadApp makes the unload answer 3, yet all four unload hooks still run and the
    // service is removed.
    app.answer = AcRx::kRetError;
    EXPECT_EQ(app.send(AcRx::kUnloadAppMsg), AcRx::kRetError);
    EXPECT_EQ(app.log, "onBeforeUnload unregisterCommands unregisterClasses onUnloadApp");
    EXPECT_FALSE(acrxServiceIsRegistered(kSpyService));
    EXPECT_TRUE(app.isInitialised());
}

// The service is registered before onInitApp, so its failure leaves the service in place. Classes
// and commands are never registered, so unload runs only onUnloadApp.
TEST_F(AppFramework, AFailedInitialisationRegistersNothingFurtherAndUnloadOnlyTellsTheApp) {
    SpyApp app;
    app.initAnswer = AcRx::kRetError;
    int appId = 0;
    EXPECT_EQ(app.send(AcRx::kInitAppMsg, &appId), AcRx::kRetError);
    EXPECT_EQ(app.log, "onInitApp");
    EXPECT_FALSE(app.isInitialised());
    EXPECT_TRUE(acrxServiceIsRegistered(kSpyService));

    app.log.clear();
    EXPECT_EQ(app.send(AcRx::kUnloadAppMsg), AcRx::kRetOK);
    EXPECT_EQ(app.log, "onUnloadApp");
    EXPECT_TRUE(acrxServiceIsRegistered(kSpyService));
}

TEST_F(AppFramework, EveryDrawingLoadMakesANewListAndAnswersWhatOnLoadDwgAnswers) {
    SpyApp app;
    EXPECT_EQ(app.lispFunctions(), nullptr);
    app.answer = AcRx::kRetError;
    // The new list is made and filled before onLoadDwg, so a failing onLoadDwg still leaves a list
    // behind.
    EXPECT_EQ(app.send(AcRx::kLoadDwgMsg), AcRx::kRetError);
    EXPECT_EQ(app.log, "addLispFunctions onLoadDwg");
    ASSERT_NE(app.lispFunctions(), nullptr);
    // Goes into the current list; the next load replaces that list with a new empty one, so the
    // count falls from 1 to 0, and defining an empty list answers RTNORM.
    app.addLispFunction(_T("left_over"), handlerOne);
    EXPECT_EQ(app.lispFunctions()->dictionary()->numEntries(), 1u);

    app.answer = AcRx::kRetOK;
    EXPECT_EQ(app.send(AcRx::kLoadDwgMsg), AcRx::kRetOK);
    EXPECT_EQ(app.lispFunctions()->dictionary()->numEntries(), 0u);
    EXPECT_EQ(app.defineLispFunctions(), RTNORM);
}

TEST_F(AppFramework, TheListKeepsOneRecordANameWithCaseAndTheLastHandler) {
    COv_LispFunctionList list;
    AcRxDictionary* dictionary = list.dictionary();
    ASSERT_NE(dictionary, nullptr);
    EXPECT_TRUE(dictionary->isSorted());
    EXPECT_TRUE(dictionary->deletesObjects());
    EXPECT_TRUE(dictionary->isCaseSensitive());
    // The second "fn" replaces the first with handlerTwo, "FN" is a separate entry because names
    // keep their case, and the null and empty names are ignored, leaving 2 entries.
    list.add(_T("fn"), handlerOne);
    list.add(_T("fn"), handlerTwo);
    list.add(_T("FN"), handlerOne);
    list.add(nullptr, handlerOne);
    list.add(_T(""), handlerOne);
    EXPECT_EQ(dictionary->numEntries(), 2u);
    auto* fn = static_cast<COv_LispFunction*>(dictionary->at(_T("fn")));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn->handler(), &handlerTwo);
    EXPECT_EQ(_tcscmp(fn->name(), _T("fn")), 0);
    list.clear();
    EXPECT_EQ(list.dictionary(), nullptr);
    // The dictionary is null after clear, so add returns at its first check.
    list.add(_T("fn"), handlerOne); // nothing to add to after clear
}
