/* Tests of the about box and the splash screen, created by class identifier as the product
 * creates them, with what they show read from the transcript. */
#include <gtest/gtest.h>

#include "cfg_settings.h"
#include "com_text.h"
#include "os_answer.h"
#include "os_dispatch.h"
#include "product_boxes.h"

namespace {

// Creates the about box and the splash screen by class identifier after resetting the answerer and
// registering the outside classes. Each call's HRESULT is checked, and what was shown is read back
// from the answerer's transcript as "kind|caption|text" lines through events. A failing call also
// sets this thread's error information, whose description errorText returns. Only one status
// splash screen may be shown at a time across all splash objects; hiding it or releasing the
// object that shows it lets another take its place.
class ProductBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        ov::os::resetAnswerer();
        ov::outside::registerOutsideClasses();
    }
    void TearDown() override { ov::os::resetAnswerer(); }
    // made starts null, so a failed creation returns null, which the tests check with ASSERT_TRUE.
    template <class Interface> Interface* make(const CLSID& clsid) {
        Interface* made = nullptr;
        EXPECT_EQ(CoCreateInstance(clsid, NULL, CLSCTX_ALL, Interface::iid,
                                   reinterpret_cast<void**>(&made)),
                  S_OK);
        return made;
    }
    /* The description of this thread's error information ("" when there is none). */
    static std::wstring errorText() {
        IErrorInfo* info = nullptr;
        // GetErrorInfo answers S_FALSE when there is no error information; it also clears what it
        // returns, so each error is read once.
        if (GetErrorInfo(0, &info) != S_OK)
            return L"";
        Text text;
        info->GetDescription(text.out());
        info->Release();
        return text.str();
    }
    static std::vector<ov::os::tstring> events() {
        std::vector<ov::os::tstring> lines;
        for (const auto& e : ov::os::transcript())
            lines.push_back(e.question.kind + _T("|") + e.question.caption + _T("|") +
                            e.question.text);
        return lines;
    }
};

TEST_F(ProductBoxes, AboutBoxShowsWhatWasSet) {
    IAboutBox* about = make<IAboutBox>(CLSID_AboutBox);
    ASSERT_TRUE(about);
    // Show fails with E_FAIL until a product name is set, and the description says why.
    EXPECT_EQ(about->Show(), E_FAIL);
    EXPECT_EQ(errorText(), L"The product name is not set.");
    about->put_ProductName(Text(L"Orvane 3D"));
    about->put_Version(Text(L"8.11"));
    // ShowSystemInfo 1 adds a second line to the shown text and 0 drops it, as the two expected
    // events show.
    about->put_ShowSystemInfo(1);
    EXPECT_EQ(about->Show(), S_OK);
    about->put_ShowSystemInfo(0);
    EXPECT_EQ(about->Show(), S_OK);
    about->Release();
    EXPECT_EQ(events(), (std::vector<ov::os::tstring>{
                            _T("about box|Orvane 3D|8.11\nSystem information button"),
                            _T("about box|Orvane 3D|8.11")}));
}

TEST_F(ProductBoxes, SplashScreensAndTheOneStatusSplash) {
    ISplashScreen* plain = make<ISplashScreen>(CLSID_SplashScreen);
    ISplashScreen* status = make<ISplashScreen>(CLSID_SplashScreen);
    ISplashScreen* other = make<ISplashScreen>(CLSID_SplashScreen);
    ASSERT_TRUE(plain && status && other);
    // A negative display time is refused and 0 is allowed; the first event shows neither its
    // display time nor the 15 passed to Show, while the second shows both 2500 and 3.
    EXPECT_EQ(plain->put_DisplayTime(-1), E_INVALIDARG);
    EXPECT_EQ(plain->put_DisplayTime(0), S_OK);
    EXPECT_EQ(plain->Show(Text(L"Orvane 3D"), Text(L"8.11"), 15), S_OK);
    EXPECT_EQ(plain->put_DisplayTime(2500), S_OK);
    EXPECT_EQ(plain->Show(Text(L"Orvane Iso"), Text(L"8.11"), 3), S_OK);

    // UpdateStatus fails while no status splash screen is shown.
    EXPECT_EQ(status->UpdateStatus(Text(L"early")), E_FAIL);
    EXPECT_EQ(errorText(), L"No status splash screen is shown.");
    EXPECT_EQ(status->ShowStatus(Text(L"Orvane 3D"), Text(L"8.11")), S_OK);
    // While status holds the place, a second object cannot show its own status splash screen.
    EXPECT_EQ(other->ShowStatus(Text(L"Orvane Iso"), Text(L"8.11")), E_FAIL);
    EXPECT_EQ(errorText(), L"A status splash screen is shown already.");
    EXPECT_EQ(status->UpdateStatus(Text(L"Loading catalogues")), S_OK);
    // Hide fails on an object that shows nothing, and a second Hide on status fails as well.
    EXPECT_EQ(other->Hide(), E_FAIL);
    EXPECT_EQ(status->Hide(), S_OK);
    EXPECT_EQ(status->Hide(), E_FAIL);
    /* Hidden, another may show one; one dropped while shown frees the place too. */
    EXPECT_EQ(other->ShowStatus(Text(L"Orvane Iso"), Text(L"8.11")), S_OK);
    // other is released while shown, which frees the place without recording a Hidden event, so
    // status can show again.
    other->Release();
    EXPECT_EQ(status->ShowStatus(Text(L"Orvane 3D"), Text(L"8.12")), S_OK);
    EXPECT_EQ(status->Hide(), S_OK);
    plain->Release();
    status->Release();
    EXPECT_EQ(events(),
              (std::vector<ov::os::tstring>{
                  _T("splash|Orvane 3D|8.11"),
                  _T("splash|Orvane Iso|8.11\nDisplay time 2500 ms\nParts 3"),
                  _T("status splash|Orvane 3D|8.11"),
                  _T("status splash|Orvane 3D|Message: Loading catalogues"),
                  _T("status splash|Orvane 3D|Hidden"), _T("status splash|Orvane Iso|8.11"),
                  _T("status splash|Orvane 3D|8.12"), _T("status splash|Orvane 3D|Hidden")}));
}

} // namespace
