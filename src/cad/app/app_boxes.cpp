/* app_boxes.cpp - the product family's splash screens and about box, outside components
 * reached by their class identifiers (ov_product.h). */
#include <chrono>
#include <cstdio>

#include "ed_api.h"
#include "os_com.h"
#include "os_dispatch.h"
#include "os_msgbox.h"
#include "os_system.h"
#include "ov_msg.h"
#include "ov_product.h"
#include "product_boxes.h"
#include "tool_answers.h"

namespace {

using ov::os::ComText;
typedef std::chrono::steady_clock Clock;

/* How long a status splash stays up at least, in milliseconds. */
const long kStatusSplashShown = 3000;
/* The flags of a plain splash showing all its parts. */
const short kWholeSplash = 15;
/* Format code of the failure messages: on a line of their own. */
const int kFailureFormat = 3;
/* The codes that automation servers report as numbered dispatch errors. */
const unsigned long kFirstDispatchError = 0x80040200UL;
const unsigned long kLastDispatchError = 0x8004FFFFUL;
/* Characters of an error text. */
const int kErrorTextSize = 512;

template <class Interface> Interface* create(REFCLSID clsid) {
    Interface* object = nullptr;
    if (FAILED(CoCreateInstance(clsid, NULL, CLSCTX_ALL, Interface::iid,
                                reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

/* The component's error text of the failure: its error information, or the code. */
ovcad::Text errorText(HRESULT hr) {
    IErrorInfo* info = nullptr;
    BSTR description = NULL;
    ovcad::Text text;
    if (GetErrorInfo(0, &info) == S_OK && info) {
        if (SUCCEEDED(info->GetDescription(&description)) && description)
            text = ov::os::fromDisk(
                ov::os::toUtf8(std::wstring(description, SysStringLen(description))));
        SysFreeString(description);
        info->Release();
    }
    if (!text.empty())
        return text;
    TCHAR code[kErrorTextSize];
    const unsigned long value = static_cast<unsigned long>(hr);
    if (value >= kFirstDispatchError && value <= kLastDispatchError)
        _sntprintf(code, kErrorTextSize, _T("IDispatch error #%d"),
                   static_cast<int>(value - kFirstDispatchError));
    else
        _sntprintf(code, kErrorTextSize, _T("Unknown error 0x%0lX"),
                   static_cast<unsigned long>(hr));
    code[kErrorTextSize - 1] = 0;
    return code;
}

/* Prints "Failed to load Splash Screen: <error>" on a line of its own. */
void reportSplashFailure(HRESULT hr) {
    const ovcad::Text text = _T("Failed to load Splash Screen: ") + errorText(hr);
    acutPrintf(_T("%s"), ov_Msg_translate(text.c_str(), _T("TOOL"), kFailureFormat));
}

/* The process's status splash and when it was shown. */
struct StatusSplash {
    ISplashScreen* screen = nullptr;
    Clock::time_point shown;

    void drop() {
        if (screen)
            screen->Release();
        screen = nullptr;
    }
};

StatusSplash& statusSplash() {
    static StatusSplash splash;
    return splash;
}

} // namespace

int ov_App_splashShow(const TCHAR* name, const TCHAR* version, short flags) {
    ISplashScreen* splash = create<ISplashScreen>(CLSID_SplashScreen);
    if (!splash)
        return 0;
    const bool shown = SUCCEEDED(splash->put_DisplayTime(0)) &&
                       SUCCEEDED(splash->Show(ComText(name), ComText(version), flags));
    splash->Release();
    return shown ? 1 : 0;
}

int ov_App_statusSplash_show(const TCHAR* name, const TCHAR* version) {
    StatusSplash& status = statusSplash();
    status.drop();
    status.screen = create<ISplashScreen>(CLSID_SplashScreen);
    if (!status.screen)
        return 0;
    if (FAILED(status.screen->ShowStatus(ComText(name), ComText(version)))) {
        status.drop();
        return ov_App_splashShow(name, version, kWholeSplash);
    }
    status.shown = Clock::now();
    return 1;
}

int ov_App_statusSplash_updateMsg(const TCHAR* text) {
    StatusSplash& status = statusSplash();
    if (!status.screen)
        return 0;
    const HRESULT hr = status.screen->UpdateStatus(ComText(text));
    if (FAILED(hr))
        reportSplashFailure(hr);
    return SUCCEEDED(hr) ? 1 : 0;
}

int ov_App_statusSplash_hide(void) {
    StatusSplash& status = statusSplash();
    if (!status.screen)
        return 0;
    const long shownFor = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - status.shown).count());
    if (shownFor < kStatusSplashShown)
        Sleep(static_cast<DWORD>(kStatusSplashShown - shownFor));
    const HRESULT hr = status.screen->Hide();
    if (FAILED(hr))
        reportSplashFailure(hr);
    status.drop();
    return SUCCEEDED(hr) ? 1 : 0;
}

int ov_App_displayHelpAbout(const TCHAR* name, const TCHAR* version, const TCHAR* description,
                            short showSystemInfo, long leftPosition, const TCHAR* textFile) {
    IAboutBox* box = create<IAboutBox>(CLSID_AboutBox);
    if (!box)
        return 0;
    HRESULT hr = box->put_ProductName(ComText(name));
    if (SUCCEEDED(hr))
        hr = box->put_Version(ComText(version));
    if (SUCCEEDED(hr))
        hr = box->put_ShowSystemInfo(showSystemInfo);
    if (SUCCEEDED(hr))
        hr = box->Show();
    box->Release();
    if (FAILED(hr))
        MessageBox(NULL, errorText(hr).c_str(), _T("ov_App_displayHelpAbout"), MB_OK);
    return SUCCEEDED(hr) ? 1 : 0;
}
