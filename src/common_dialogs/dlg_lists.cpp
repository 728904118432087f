/* dlg_lists.cpp - sorted combo and list boxes (dlg_lists.h). */
#include "dlg_lists.h"

#include <algorithm>

#include "ov_mem.h"

namespace ovmfc {

namespace {

// A box whose kind cannot be read, or is anything but a combo box, is driven with list-box
// messages.
bool isCombo(HWND box) {
    ov::os::ControlKind kind;
    return ov::os::controlKind(box, &kind) && kind == ov::os::ControlKind::comboBox;
}

// Every helper below goes through this choice, so each of them serves both combo boxes and list
// boxes.
UINT message(HWND box, UINT comboMessage, UINT listMessage) {
    return isCombo(box) ? comboMessage : listMessage;
}

/* The text of item index; empty when there is none. */
tstring itemText(HWND box, int index) {
    // A negative length is the box's error answer for an index it does not have. The buffer gets
    // one extra place for the terminator, which the resize then drops: "Abc" reads into 4 places
    // and comes back as 3.
    const LRESULT length = SendMessage(box, message(box, CB_GETLBTEXTLEN, LB_GETTEXTLEN),
                                       static_cast<WPARAM>(index), 0);
    if (length < 0)
        return tstring();
    tstring text(static_cast<size_t>(length) + 1, 0);
    SendMessage(box, message(box, CB_GETLBTEXT, LB_GETTEXT), static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

/* The boxes' order: alphabetical without regard to case. */
bool sortsBefore(const tstring& a, const tstring& b) {
    // Texts equal without regard to case sort before neither other, so the stable sort in
    // fillSorted keeps them in their given order.
    return _tcsicmp(a.c_str(), b.c_str()) < 0;
}

int insertAt(HWND box, int index, const tstring& text) {
    return static_cast<int>(SendMessage(box, message(box, CB_INSERTSTRING, LB_INSERTSTRING),
                                        static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(text.c_str())));
}

} // namespace

int insertSorted(HWND box, const tstring& text) {
    // After every item that does not sort after it, found by halving: a few items are read,
    // not the whole box.
    int low = 0;
    int high = itemCount(box);
    while (low < high) {
        // Inserting "B" into a, b, b, c: middle 2 ("b") does not come after it, so low becomes 3;
        // middle 3 ("c") does, so high becomes 3. "B" goes in at 3, after both b's.
        const int middle = low + (high - low) / 2;
        if (sortsBefore(text, itemText(box, middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return insertAt(box, low, text);
}

void fillSorted(HWND box, std::vector<tstring> texts) {
    clearItems(box);
    // The texts are sorted once and then appended at the end (index -1), so no search is made per
    // item.
    std::stable_sort(texts.begin(), texts.end(), sortsBefore);
    for (const tstring& text : texts)
        insertAt(box, -1, text);
}

int findItem(HWND box, const tstring& text) {
    // This reads every item, unlike insertSorted, and answers the first match.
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
    // The box's error answer is turned into -1, the same value selectItem takes for no selection.
    return at < 0 ? -1 : static_cast<int>(at);
}

tstring selectedText(HWND box) {
    const int at = selectedIndex(box);
    return at >= 0 ? itemText(box, at) : tstring();
}

int itemCount(HWND box) {
    const LRESULT count = SendMessage(box, message(box, CB_GETCOUNT, LB_GETCOUNT), 0, 0);
    // An error counts as an empty box, so insertSorted then searches nothing and inserts at 0.
    return count < 0 ? 0 : static_cast<int>(count);
}

std::vector<tstring> stringsOf(ov_StrList* list) {
    std::vector<tstring> out;
    // Null entries are skipped; each text is copied into out before it is freed.
    for (ov_StrList_start(list); !ov_StrList_eol(list); ov_StrList_next(list))
        if (TCHAR* text = ov_StrList_getCurrPtr(list)) {
            out.push_back(text);
            ov_Free(text);
        }
    return out;
}

} // namespace ovmfc
