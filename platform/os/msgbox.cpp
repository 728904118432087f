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

int MessageBox(HWND owner, const TCHAR* text, const TCHAR* caption, UINT style) {
    std::vector<Button> buttons = buttonsOf(style);
    ov::os::Question q;
    q.kind = _T("message");
    q.caption = caption ? caption : _T("Error");
    q.text = text ? text : _T("");
    q.style = style;
    for (const Button& b : buttons)
        q.choices.push_back(b.name);
    size_t defaultIndex = (style & MB_DEFMASK) >> 8;
    q.defaultAnswer = buttons[defaultIndex < buttons.size() ? defaultIndex : 0].name;
    ov::os::tstring answer = ov::os::ask(q);
    for (const Button& b : buttons)
        if (answer == b.name)
            return b.id;
    return buttons[0].id;
}
