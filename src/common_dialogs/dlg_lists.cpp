/* dlg_lists.cpp - sorted combo and list boxes (dlg_lists.h). */
#include "dlg_lists.h"

#include "ov_mem.h"

namespace ovmfc {

namespace {

bool isCombo(HWND box) {
    ov::os::ControlKind kind;
    return ov::os::controlKind(box, &kind) && kind == ov::os::ControlKind::comboBox;
}

UINT message(HWND box, UINT comboMessage, UINT listMessage) {
    return isCombo(box) ? comboMessage : listMessage;
}

} // namespace

int insertSorted(HWND box, const tstring& text) {
    std::vector<tstring> items = ov::os::controlItems(box);
    size_t at = 0;
    while (at < items.size() && _tcsicmp(items[at].c_str(), text.c_str()) <= 0)
        at++;
    return static_cast<int>(SendMessage(box, message(box, CB_INSERTSTRING, LB_INSERTSTRING),
                                        static_cast<WPARAM>(at),
                                        reinterpret_cast<LPARAM>(text.c_str())));
}

int findItem(HWND box, const tstring& text) {
    std::vector<tstring> items = ov::os::controlItems(box);
    for (size_t i = 0; i < items.size(); i++)
        if (_tcsicmp(items[i].c_str(), text.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

void selectItem(HWND box, int index) {
    SendMessage(box, message(box, CB_SETCURSEL, LB_SETCURSEL), static_cast<WPARAM>(index), 0);
}

void deleteItem(HWND box, int index) {
    SendMessage(box, message(box, CB_DELETESTRING, LB_DELETESTRING), static_cast<WPARAM>(index), 0);
}

void clearItems(HWND box) {
    SendMessage(box, message(box, CB_RESETCONTENT, LB_RESETCONTENT), 0, 0);
}

int selectedIndex(HWND box) {
    LRESULT at = SendMessage(box, message(box, CB_GETCURSEL, LB_GETCURSEL), 0, 0);
    return at < 0 ? -1 : static_cast<int>(at);
}

tstring selectedText(HWND box) {
    int at = selectedIndex(box);
    std::vector<tstring> items = ov::os::controlItems(box);
    return at >= 0 && static_cast<size_t>(at) < items.size() ? items[static_cast<size_t>(at)]
                                                             : tstring();
}

int itemCount(HWND box) {
    return static_cast<int>(ov::os::controlItems(box).size());
}

std::vector<tstring> stringsOf(ov_StrList* list) {
    std::vector<tstring> out;
    for (ov_StrList_start(list); !ov_StrList_eol(list); ov_StrList_next(list))
        if (TCHAR* text = ov_StrList_getCurrPtr(list)) {
            out.push_back(text);
            ov_Free(text);
        }
    return out;
}

} // namespace ovmfc
