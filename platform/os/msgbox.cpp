/* msgbox.cpp - the Windows message box through the answerer (os_msgbox.h). */
#include "os_msgbox.h"

#include "os_answer.h"

namespace {

struct Button {
    const TCHAR* name;
    int id;
};

const Button okButton = {_T("OK"), IDOK}, cancelButton = {_T("Cancel"), IDCANCEL},
             abortButton = {_T("Abort"), IDABORT}, retryButton = {_T("Retry"), IDRETRY},
             ignoreButton = {_T("Ignore"), IDIGNORE}, yesButton = {_T("Yes"), IDYES},
             noButton = {_T("No"), IDNO};

/* The buttons of a style, left to right. */
std::vector<Button> buttonsOf(UINT style) {
    // Any type not listed, MB_OK included, gives a single OK button.
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {okButton, cancelButton};
    case MB_ABORTRETRYIGNORE:
        return {abortButton, retryButton, ignoreButton};
    case MB_YESNOCANCEL:
        return {yesButton, noButton, cancelButton};
    case MB_YESNO:
        return {yesButton, noButton};
    case MB_RETRYCANCEL:
        return {retryButton, cancelButton};
    default:
        return {okButton};
    }
}

} // namespace

namespace {

const TCHAR* const kHelpChoice = _T("Help");

/* Asks the box of style and returns the button id answered; with a help callback, "Help" is
 * one more choice whose answer calls it and asks again. */
int askBox(const TCHAR* text, const TCHAR* caption, UINT style, MSGBOXCALLBACK help,
           DWORD_PTR context) {
    std::vector<Button> buttons = buttonsOf(style);
    ov::os::Question q;
    q.kind = _T("message");
    // A null caption is shown as "Error" and null text as empty.
    q.caption = caption ? caption : _T("Error");
    q.text = text ? text : _T("");
    q.style = style;
    for (const Button& b : buttons)
        q.choices.push_back(b.name);
    // MessageBox passes no callback, so only MessageBoxIndirect can offer Help, and then only with
    // MB_HELP set.
    bool offersHelp = help && (style & MB_HELP) != 0;
    if (offersHelp)
        q.choices.push_back(kHelpChoice);
    // Bits 8 and up of the default mask give the index: a masked value of 0x100 gives 1, "No" for
    // MB_YESNO; an index past the last button falls back to the first.
    size_t defaultIndex = (style & MB_DEFMASK) >> 8;
    q.defaultAnswer = buttons[defaultIndex < buttons.size() ? defaultIndex : 0].name;
    for (;;) {
        ov::os::tstring answer = ov::os::ask(q);
        // A Help answer runs the callback, then the same question is asked again.
        if (offersHelp && answer == kHelpChoice) {
            HELPINFO info = {sizeof(HELPINFO), HELPINFO_WINDOW, IDHELP, NULL, context, {0, 0}};
            help(&info);
            continue;
        }
        for (const Button& b : buttons)
            if (answer == b.name)
                return b.id;
        // An answer that names no button counts as the first button.
        return buttons[0].id;
    }
}

} // namespace

int MessageBox(HWND, const TCHAR* text, const TCHAR* caption, UINT style) {
    return askBox(text, caption, style, NULL, 0);
}

int MessageBoxIndirect(const MSGBOXPARAMS* params) {
    // A missing block or a wrong cbSize returns 0, which is no button id.
    if (!params || params->cbSize != sizeof(MSGBOXPARAMS))
        return 0;
    return askBox(params->lpszText, params->lpszCaption, params->dwStyle,
                  params->lpfnMsgBoxCallback, params->dwContextHelpId);
}
