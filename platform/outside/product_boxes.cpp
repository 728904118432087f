/* product_boxes.cpp - the about box and the splash screen (product_boxes.h). */
#include "product_boxes.h"

#include <atomic>

#include "os_answer.h"
#include "os_dispatch.h"
#include "outside_common.h"

namespace ov::outside {

namespace {

// Show adds a "Parts" line only when flags differ from this value.
const short kFullSplash = 15;

// Properties are only stored until Show. Show requires a product name and records one event built
// from the name, the version and the system information choice.
class AboutBox : public ov::os::ComObject<IAboutBox> {
public:
    HRESULT put_ProductName(BSTR value) override {
        name = pathOf(value);
        return S_OK;
    }
    HRESULT put_Version(BSTR value) override {
        version = pathOf(value);
        return S_OK;
    }
    HRESULT put_ShowSystemInfo(short show) override {
        systemInfo = show != 0;
        return S_OK;
    }
    HRESULT Show() override {
        if (name.empty())
            return ov::os::reportComError(E_FAIL, IAboutBox::iid, L"AboutBox",
                                          L"The product name is not set.");
        ov::os::recordEvent(_T("about box"), name,
                            version + (systemInfo ? _T("\nSystem information button") : _T("")));
        return S_OK;
    }

private:
    ov::os::tstring name, version;
    bool systemInfo = false;
};

/* One status splash screen at a time in the process. */
std::atomic<bool> statusShown{false};

// Show works at any time, independently of the status screen. ShowStatus, UpdateStatus and Hide
// work on a single claim per process, held in statusShown.
class SplashScreen : public ov::os::ComObject<ISplashScreen> {
public:
    ~SplashScreen() override {
        // A screen released without Hide gives up the process-wide claim, so other screens can
        // show status again.
        if (showsStatus)
            statusShown = false;
    }
    HRESULT Show(BSTR name, BSTR version, short flags) override {
        ov::os::tstring text = pathOf(version);
        // For example, version "1.0" with display time 500 and flags 3 records "1.0\nDisplay time
        // 500 ms\nParts 3".
        if (displayTime != 0)
            text +=
                _T("\nDisplay time ") + ov::os::fromDisk(std::to_string(displayTime)) + _T(" ms");
        if (flags != kFullSplash)
            text += _T("\nParts ") + ov::os::fromDisk(std::to_string(flags));
        ov::os::recordEvent(_T("splash"), pathOf(name), text);
        return S_OK;
    }
    HRESULT ShowStatus(BSTR name, BSTR version) override {
        bool expected = false;
        // The object's own flag is tested first, so a second ShowStatus on the same screen fails
        // without touching the shared flag. The exchange sets the shared flag only when it was
        // false, so of two screens racing, only one succeeds.
        if (showsStatus || !statusShown.compare_exchange_strong(expected, true))
            return ov::os::reportComError(E_FAIL, ISplashScreen::iid, L"SplashScreen",
                                          L"A status splash screen is shown already.");
        showsStatus = true;
        caption = pathOf(name);
        ov::os::recordEvent(_T("status splash"), caption, pathOf(version));
        return S_OK;
    }
    HRESULT UpdateStatus(BSTR message) override {
        if (!showsStatus)
            return noStatus();
        ov::os::recordEvent(_T("status splash"), caption, _T("Message: ") + pathOf(message));
        return S_OK;
    }
    HRESULT Hide() override {
        if (!showsStatus)
            return noStatus();
        showsStatus = false;
        // Both flags are cleared so that this or another screen may show status again.
        statusShown = false;
        ov::os::recordEvent(_T("status splash"), caption, _T("Hidden"));
        return S_OK;
    }
    HRESULT put_DisplayTime(LONG milliseconds) override {
        // Negative times are refused. Zero, the start value, adds no display time line to Show.
        if (milliseconds < 0)
            return E_INVALIDARG;
        displayTime = milliseconds;
        return S_OK;
    }

private:
    static HRESULT noStatus() {
        return ov::os::reportComError(E_FAIL, ISplashScreen::iid, L"SplashScreen",
                                      L"No status splash screen is shown.");
    }
    bool showsStatus = false;
    ov::os::tstring caption;
    LONG displayTime = 0;
};

} // namespace

HRESULT createAboutBox(REFIID iid, void** object) {
    return ov::os::createComObject<AboutBox>(iid, object);
}

HRESULT createSplashScreen(REFIID iid, void** object) {
    return ov::os::createComObject<SplashScreen>(iid, object);
}

} // namespace ov::outside
