/* cadwindow.cpp - the host's window texts, the values the start-up application records for
 * everyone, the product's menu captions and the isometrics test (ov_cadwindow.h). */
#include <string>

#include "ap_window.h"
#include "ed_api.h"
#include "lisp_args.h"
#include "ov_product.h"
#include "ov_cadsettings.h"
#include "ov_cadwindow.h"
#include "ov_sys.h"
#include "tool_answers.h"

namespace {

// A string of the build's character width, so recorded texts match the TCHAR texts callers pass.
typedef std::basic_string<TCHAR> Text;

/* A text recorded for the process: copied, so the caller's buffer may go. */
struct Recorded {
    // Tells a recorded null from a recorded empty text: get answers null until keep has received a
    // non-null value.
    bool set = false;
    Text text;

    // Copies the value. A null value clears the record, so get answers null again.
    void keep(const TCHAR* value) {
        set = value != nullptr;
        text = value ? value : _T("");
    }
    const TCHAR* get() const { return set ? text.c_str() : nullptr; }
};

// Created on first call and shared by every caller in the process.
Recorded& fixedTitle() {
    static Recorded title;
    return title;
}

Recorded& currentMode() {
    static Recorded mode;
    return mode;
}

// Changed only by ov_acad_setProjectRootID; both stay 0 until it is called.
long projectRoot = 0, projectId = 0;

/* The drawing window: the first child of the main window's first child. */
HWND drawingWindow(HWND main) {
    // GW_CHILD gives the topmost child. A missing window at either level gives NULL.
    HWND client = GetWindow(main, GW_CHILD);
    return client ? GetWindow(client, GW_CHILD) : NULL;
}

/* The menu group of the 3D product; the isometrics product has another. */
const TCHAR* const kMainMenuGroup = _T("OV_ORVANE_KDX_MAIN");
/* Characters of the host's found path, terminator included. */
const size_t kFoundPathSize = 260;
/* Characters of the version text read. */
const size_t kVersionSize = 64;

} // namespace

HWND ov_acad_WinHandle(void) {
    return adsw_acadMainWnd();
}

// Sets the main window text and records the title, whatever SetWindowText answers. Once a title is
// recorded, ov_acad_SetWindowCaption no longer changes the main window text. A missing window or a
// null title returns 0 and records nothing.
int ov_acad_SetWindowTitle(const TCHAR* title) {
    HWND main = adsw_acadMainWnd();
    if (!main || !title)
        return 0;
    const int answer = SetWindowText(main, title);
    fixedTitle().keep(title);
    return answer;
}

int ov_acad_SetWindowCaption(const TCHAR* title, const TCHAR* caption) {
    HWND main = adsw_acadMainWnd();
    if (!main)
        return 0;
    int answer = 0;
    // A fixed title recorded by ov_acad_SetWindowTitle wins, and the title argument is then
    // ignored.
    if (!fixedTitle().set && title)
        answer = SetWindowText(main, title);
    if (caption) {
        HWND drawing = drawingWindow(main);
        // Nonzero only when this call wrote the title and also wrote the drawing window's text.
        answer = answer & (drawing ? SetWindowText(drawing, caption) : 0);
    }
    return answer;
}

// Lisp entry: reads an optional title and an optional caption, and treats empty texts as absent.
// It calls the setter only if at least one text is present, and always answers void.
int ov_acad_SetWindowCaption_li(void) {
    ovcad::LispArgs args;
    ovcad::Text title, caption;
    const bool hasTitle = args.matchText(title) && !title.empty();
    // Without a usable title, a following non-string argument, such as nil in the title place, is
    // skipped so the next text can still be read as the caption.
    if (!hasTitle && args.peek() && args.peek()->restype != RTSTR)
        args.skip();
    const bool hasCaption = args.matchText(caption) && !caption.empty();
    if (hasTitle || hasCaption)
        ov_acad_SetWindowCaption(hasTitle ? title.c_str() : nullptr,
                                 hasCaption ? caption.c_str() : nullptr);
    return ovcad::answerVoid();
}

void ov_acad_setCurrMode(const TCHAR* mode) {
    currentMode().keep(mode);
}

const TCHAR* ov_acad_getCurrMode(void) {
    return currentMode().get();
}

// Takes the id first and the root second. Both stay until the next call.
void ov_acad_setProjectRootID(long id, long root) {
    projectId = id;
    projectRoot = root;
}

long ov_acad_getProjectRoot(void) {
    return projectRoot;
}

long ov_acad_getProjectID(void) {
    return projectId;
}

// The main menu group name, compared ignoring case, gives the 3D popup; any other group gives the
// isometrics popup; null gives an empty popup text. Without a recorded mode nothing is updated and
// the result is 0.
int ov_Sys_updateMenuCaption(const TCHAR* group) {
    const TCHAR* popup = !group                                 ? _T("")
                         : _tcsicmp(group, kMainMenuGroup) == 0 ? _T("&Orvane 3D")
                                                                : _T("&Orvane Iso");
    const TCHAR* mode = ov_acad_getCurrMode();
    if (!mode)
        return 0;
    // Only the exact, case-sensitive mode "BRIEFCASE" gives the editor caption; every other mode
    // gives the administrator caption.
    const TCHAR* caption = _tcscmp(mode, _T("BRIEFCASE")) == 0 ? _T("&Configration Editor")
                                                               : _T("Project &Administrator");
    return ov_CAD_updateMenuCaption(popup, _T("OV_PA"), caption);
}

// With toggle 1 the stored flag is flipped and saved before the mark is set: stored 0 becomes 1
// and the item is checked. Any other toggle only redraws the mark from the stored flag.
int ov_Sys_updateDwgAccessModeMenu(const TCHAR* group, int toggle) {
    int show = ov_Sys_getShowModeSelectGUI();
    if (toggle == 1) {
        show = !show;
        ov_Sys_setShowModeSelectGUI(show);
    }
    return ov_CAD_updateMenuCheck(group, _T("OV_ORVANE_DWGACCESSMODE"), show ? 1 : 0);
}

int ov_Sys_isIsometricsSystemLoaded(void) {
    // Counts as loaded when the host finds the context file on its search path; the found path
    // itself is discarded.
    TCHAR found[kFoundPathSize] = {0};
    return acedFindFile(_T("ov_iso.ctx"), found, kFoundPathSize) == RTNORM ? 1 : 0;
}

int ov_CAD_propertiesLoad(void) {
    return 0;
}

int ov_CAD_propertiesUnload(void) {
    return ov_CAD_propertiesLoad();
}

int ov_Group_rebuild(void) {
    return ov_CAD_propertiesLoad();
}

// Nonzero when the version text is read and contains "17.2" anywhere in it.
int ov_CAD_isVersion172(void) {
    TCHAR version[kVersionSize] = {0};
    return ov_CAD_getVersion(version, kVersionSize) && _tcsstr(version, _T("17.2")) ? 1 : 0;
}

int ov_Sys_isIsometricsSystemLoaded_li(void) {
    return ovcad::answerTest(ov_Sys_isIsometricsSystemLoaded());
}

// Missing arguments leave the group empty and toggle 0, so the mark is only redrawn and not
// flipped.
int ov_Sys_toggleDWGAccessMode_li(void) {
    ovcad::LispArgs args;
    ovcad::Text group;
    int toggle = 0;
    args.matchText(group);
    args.matchShort(toggle);
    ov_Sys_updateDwgAccessModeMenu(group.c_str(), toggle);
    return ovcad::answerVoid();
}
