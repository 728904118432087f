/* product_boxes.h - the product family's about box and splash screen, outside components
 * reached by class identifier. Texts are COM texts; the caller owns every BSTR it gives.
 *
 * Nothing is drawn: what each box is asked to show goes into the answerer's transcript
 * (os_answer.h) when it is shown, changed or hidden, with the product name as caption:
 *   "about box"      "<version>" and, when the flag is set, a second line
 *                    "System information button"
 *   "splash"         "<version>", then "Display time <n> ms" for a display time other
 *                    than 0 and "Parts <flags>" for flags other than 15 (the full screen),
 *                    each on a line of its own
 *   "status splash"  "<version>" when shown, "Message: <text>" when its message changes,
 *                    "Hidden" when hidden
 * A failure is reported with error information (os_dispatch.h) whose description says why.
 *
 * The classes register themselves with the COM-style runtime when this library is loaded. */
#pragma once

#include "os_com.h"
#include "outside_export.h"

/* {FD044C4D-77BF-43B1-AF12-B2501F86FD7E} */
inline constexpr CLSID CLSID_AboutBox = {
    0xFD044C4D, 0x77BF, 0x43B1, {0xAF, 0x12, 0xB2, 0x50, 0x1F, 0x86, 0xFD, 0x7E}};
/* {D45155D0-5E21-4CF4-A148-8319BB0D1356} */
inline constexpr CLSID CLSID_SplashScreen = {
    0xD45155D0, 0x5E21, 0x4CF4, {0xA1, 0x48, 0x83, 0x19, 0xBB, 0x0D, 0x13, 0x56}};

struct IAboutBox : IUnknown {
    /* {9DE64F88-3676-4267-8D19-DDCA7CD203BD} */
    static constexpr IID iid = {
        0x9DE64F88, 0x3676, 0x4267, {0x8D, 0x19, 0xDD, 0xCA, 0x7C, 0xD2, 0x03, 0xBD}};
    virtual HRESULT put_ProductName(BSTR name) = 0;
    virtual HRESULT put_Version(BSTR version) = 0;
    /* Non-zero shows the button that opens the system information. */
    virtual HRESULT put_ShowSystemInfo(short show) = 0;
    /* Shows the box with what was set (until the user closes it). E_FAIL, with error
     * information, when no product name was set. */
    virtual HRESULT Show() = 0;
};

struct ISplashScreen : IUnknown {
    /* {47AB685C-11A0-4306-AC0F-B829A55D2924} */
    static constexpr IID iid = {
        0x47AB685C, 0x11A0, 0x4306, {0xAC, 0x0F, 0xB8, 0x29, 0xA5, 0x5D, 0x29, 0x24}};
    /* Shows a plain splash screen; flags chooses its parts (15: all of them). */
    virtual HRESULT Show(BSTR name, BSTR version, short flags) = 0;
    /* Shows the status splash screen, which stays until Hide. E_FAIL, with error
     * information, while a status splash screen of the process is shown already. */
    virtual HRESULT ShowStatus(BSTR name, BSTR version) = 0;
    /* Changes the status splash screen's message. E_FAIL, with error information, when this
     * object shows none. */
    virtual HRESULT UpdateStatus(BSTR message) = 0;
    /* Hides the status splash screen. E_FAIL, with error information, when this object
     * shows none. */
    virtual HRESULT Hide() = 0;
    /* How long a plain splash screen stays, in milliseconds; 0 (the default): until the
     * program's window comes up. E_INVALIDARG for a negative time. */
    virtual HRESULT put_DisplayTime(LONG milliseconds) = 0;
};
