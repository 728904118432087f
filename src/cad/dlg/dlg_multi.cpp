/* dlg_multi.cpp - the two-list multiple selection (see ov_dlgbox.h): the user moves items
 * between the available list and the selected list, both kept sorted as items move. */
#include <string>

#include "dlg_box_util.h"
#include "dlg_text.h"
#include "os_text.h"
#include "ov_dlgbox.h"
#include "ov_msg.h"
#include "ov_str.h"

namespace {

/* The user data of every action of the dialog. */
struct TwoLists {
    // Texts the user can still pick. They start in the input order of items, and texts moved in
    // later are inserted in sorted place.
    ov_StrList* available;
    ov_StrList* selected; /* null after Clear All */
};

/* Characters of a list position read from a tile. */
const int kIndexSize = 32;

// The tile's value is the chosen row as decimal text, so "3" gives row 3. Returns -1 when the tile
// cannot be read or holds no choice.
int chosenIndex(ads_hdlg dialog, const TCHAR* key) {
    TCHAR value[kIndexSize] = {0};
    if (ads_get_tile(dialog, key, value, kIndexSize) != RTNORM || !value[0])
        return -1;
    return int(_tcstol(value, nullptr, 10));
}

// std::to_string yields narrow text, so the number is converted with fromCodePage before being set
// as the tile's value. Setting it chooses that row.
void setChoice(ads_hdlg dialog, const TCHAR* key, int index) {
    ads_set_tile(dialog, key, ov::os::fromCodePage(std::to_string(index).c_str()).c_str());
}

/* Shows the list in the tile (an empty tile for null). */
void show(ads_hdlg dialog, const TCHAR* key, ov_StrList* list) {
    // A non-null list goes through ov_Dlg_change_list. Null instead opens and closes a new list
    // with nothing added, which empties the tile.
    if (list) {
        ov_Dlg_change_list(dialog, key, list);
        return;
    }
    ads_start_list(dialog, key, LIST_NEW, 0);
    ads_end_list();
}

// Add and Select All are enabled only while available has texts, and Subtract and Clear All only
// while selected has texts. Every action ends here, so the buttons follow the lists.
void setButtons(ads_hdlg dialog, const TwoLists* lists) {
    short availableMode = ov_StrList_length(lists->available) > 0 ? MODE_ENABLE : MODE_DISABLE;
    short selectedMode = ov_StrList_length(lists->selected) > 0 ? MODE_ENABLE : MODE_DISABLE;
    ads_mode_tile(dialog, _T("add"), availableMode);
    ads_mode_tile(dialog, _T("all"), availableMode);
    ads_mode_tile(dialog, _T("subtract"), selectedMode);
    ads_mode_tile(dialog, _T("clear"), selectedMode);
}

/* Inserts the text in sorted place unless the list holds it already; creates the list. */
void insertSorted(ov_StrList** list, const TCHAR* text) {
    // The list is created on demand because Clear All leaves selected null.
    if (!*list)
        *list = ov_StrList_create(nullptr);
    // A search result below 0 means the text is absent, so a duplicate is never inserted a second
    // time.
    if (*list && ov_StrList_search(*list, text, 0) < 0)
        ov_StrList_insSorted(*list, text);
}

/* Moves item index of from into to, in sorted place; false when there is no such item. */
bool move(ov_StrList* from, ov_StrList** to, int index) {
    // The text is copied and inserted into the destination before the entry is deleted from the
    // source. The source entry is removed even when the destination already held that text, which
    // then remains there only once. An index with no item returns false and leaves both lists
    // untouched.
    const TCHAR* text = ovdlg::strAt(from, index);
    if (!text)
        return false;
    std::basic_string<TCHAR> kept = text;
    insertSorted(to, kept.c_str());
    ov_StrList_delNth(from, index);
    return true;
}

// Moves the chosen available row into selected, redraws both tiles and chooses a row near the
// removed one, using the length after removal. Removing row 2 of 5 (length 4) chooses row 1.
// Removing row 3 of 5 chooses row 3, the row that followed. Removing row 0, or the last row 4,
// chooses row 0.
void add(ads_callback_packet* packet, TwoLists* lists) {
    ads_hdlg dialog = packet->dialog;
    int a = chosenIndex(dialog, _T("items"));
    if (a < 0 || !move(lists->available, &lists->selected, a))
        return;
    int length = ov_StrList_length(lists->available);
    show(dialog, _T("items"), lists->available);
    setChoice(dialog, _T("items"),
              a > 0 && a < length - 1 ? a - 1
              : a == length - 1       ? length - 1
                                      : 0);
    // Focus passes to Subtract before the selection tile is redrawn, then ends on the available
    // list.
    ads_mode_tile(dialog, _T("subtract"), MODE_SETFOCUS);
    show(dialog, _T("selection"), lists->selected);
    ads_mode_tile(dialog, _T("items"), MODE_SETFOCUS);
}

// Moves the chosen selected row back into available. When selected is left empty, null is shown so
// the tile clears. The choice moves to the previous row: removing row 3 chooses row 2, and
// removing row 0 chooses row 0. Focus ends on Add.
void subtract(ads_callback_packet* packet, TwoLists* lists) {
    ads_hdlg dialog = packet->dialog;
    int index = chosenIndex(dialog, _T("selection"));
    if (index < 0 || !move(lists->selected, &lists->available, index))
        return;
    show(dialog, _T("selection"),
         ov_StrList_length(lists->selected) > 0 ? lists->selected : nullptr);
    setChoice(dialog, _T("selection"), index > 0 ? index - 1 : 0);
    show(dialog, _T("items"), lists->available);
    ads_mode_tile(dialog, _T("add"), MODE_SETFOCUS);
}

// A double click on an available row acts as Add. Every other reason only refreshes the buttons.
void onAvailable(ads_callback_packet* packet, void* data) {
    auto* lists = static_cast<TwoLists*>(data);
    if (packet->reason == CBR_DOUBLE_CLICK)
        add(packet, lists);
    setButtons(packet->dialog, lists);
}

// A double click on a selected row acts as Subtract. Otherwise only the buttons are refreshed.
void onSelected(ads_callback_packet* packet, void* data) {
    auto* lists = static_cast<TwoLists*>(data);
    if (packet->reason == CBR_DOUBLE_CLICK)
        subtract(packet, lists);
    setButtons(packet->dialog, lists);
}

void onAdd(ads_callback_packet* packet, void* data) {
    auto* lists = static_cast<TwoLists*>(data);
    add(packet, lists);
    setButtons(packet->dialog, lists);
}

void onSubtract(ads_callback_packet* packet, void* data) {
    auto* lists = static_cast<TwoLists*>(data);
    subtract(packet, lists);
    setButtons(packet->dialog, lists);
}

// Builds the new selection in a copy of available, merging each old selected text in sorted place
// and skipping duplicates. The lists are swapped only when the copy exists; if it could not be
// made, both lists stay as they were.
void onSelectAll(ads_callback_packet* packet, void* data) {
    auto* lists = static_cast<TwoLists*>(data);
    ov_StrList* all = ov_StrList_copy(lists->available);
    for (int i = 0; all && i < ov_StrList_length(lists->selected); ++i)
        insertSorted(&all, ovdlg::strAt(lists->selected, i));
    if (all) {
        ov_StrList_destroy(lists->selected);
        lists->selected = all;
        // The available list is emptied but kept, unlike Clear All, which leaves selected null.
        ov_StrList_delAll(lists->available);
        show(packet->dialog, _T("selection"), lists->selected);
        show(packet->dialog, _T("items"), nullptr);
    }
    setButtons(packet->dialog, lists);
}

// Returns every selected text to available in sorted place, skipping texts already there. It then
// destroys selected and leaves it null, and gives the available list focus with row 0 chosen.
void onClear(ads_callback_packet* packet, void* data) {
    auto* lists = static_cast<TwoLists*>(data);
    for (int i = 0; i < ov_StrList_length(lists->selected); ++i)
        insertSorted(&lists->available, ovdlg::strAt(lists->selected, i));
    show(packet->dialog, _T("items"), lists->available);
    ov_StrList_destroy(lists->selected);
    lists->selected = nullptr;
    show(packet->dialog, _T("selection"), nullptr);
    ads_mode_tile(packet->dialog, _T("items"), MODE_SETFOCUS);
    ads_set_tile(packet->dialog, _T("items"), _T("0"));
    setButtons(packet->dialog, lists);
}

/* The values of a list tile: no choice marks, then the items. */
ov_StrList* listValues(ov_StrList* items) {
    // Index 0 is the initial choice, which fillList in ov_Dlg_handle_dialog sets, so row 0 starts
    // chosen. Index 1 is the flag that multipleSelect reads when writing, so 0 gives a
    // single-choice list. The texts follow from index 2.
    ov_StrList* values = ov_StrList_create(_T("0"), _T("0"), nullptr);
    for (int i = 0; values && i < ov_StrList_length(items); ++i)
        ov_StrList_insEnd(values, ovdlg::strAt(items, i));
    return values;
}

// Each r+ or c+ is matched later in the chain by an r- or c-, closing in reverse order. The adds
// are joined with &&, so the first failure stops the rest and returns false, leaving a partial
// chain for the caller to free. Subtract starts disabled through its one-flag list.
bool buildChain(ov_Dlg_dialog_item** chain, TwoLists* lists, const TCHAR* leftLabel,
                const TCHAR* rightLabel) {
    using ovdlg::Item;
    // Passed as the alignment of the button row under the left list.
    const int kBottom = 4;
    return ovdlg::add(chain, Item(_T("r+")).align(ovdlg::kCentered).fixed(1, 0)) &&
           ovdlg::add(chain, Item(_T("c+"))) &&
           ovdlg::add(chain, Item(_T("list_box"))
                                 .key(_T("items"))
                                 .label(leftLabel ? leftLabel : _T("Select Items:"))
                                 .vals(listValues(lists->available))
                                 .size(12, 12)
                                 .action(onAvailable, lists)) &&
           ovdlg::add(chain, Item(_T("r+")).align(kBottom).fixed(1, 1)) &&
           ovdlg::add(chain, Item(_T("button"))
                                 .key(_T("all"))
                                 .label(ov_Msg("Select All", "TOOL_188", 1))
                                 .size(0, 12)
                                 .action(onSelectAll, lists)) &&
           ovdlg::add(chain, Item(_T("button"))
                                 .key(_T("add"))
                                 .label(ov_Msg("Add", "TOOL_189", 1))
                                 .size(0, 9)
                                 .action(onAdd, lists)) &&
           ovdlg::add(chain, Item(_T("r-"))) && ovdlg::add(chain, Item(_T("c-"))) &&
           ovdlg::add(chain, Item(_T("c+"))) &&
           ovdlg::add(chain, Item(_T("list_box"))
                                 .key(_T("selection"))
                                 .label(rightLabel ? rightLabel : _T("Selected Items:"))
                                 .vals(listValues(lists->selected))
                                 .size(12, 12)
                                 .action(onSelected, lists)) &&
           ovdlg::add(chain, Item(_T("r+")).align(ovdlg::kCentered).fixed(1, 1)) &&
           ovdlg::add(chain, Item(_T("button"))
                                 .key(_T("subtract"))
                                 .label(ov_Msg("Subtract", "TOOL_190", 1))
                                 .size(0, 9)
                                 .flags(ov_Dlg_new_enabled_flags_list(1, 0))
                                 .action(onSubtract, lists)) &&
           ovdlg::add(chain, Item(_T("button"))
                                 .key(_T("clear"))
                                 .label(ov_Msg("Clear All", "TOOL_191", 1))
                                 .size(0, 9)
                                 .action(onClear, lists)) &&
           ovdlg::add(chain, Item(_T("r-"))) && ovdlg::add(chain, Item(_T("c-"))) &&
           ovdlg::add(chain, Item(_T("r-"))) &&
           ovdlg::add(chain, Item(_T("spacer")).size(0.5, 0)) &&
           ovdlg::add(chain, Item(_T("ok_cancel"))) && ovdlg::add(chain, Item(_T("errtile")));
}

} // namespace

// Texts of items found in preselected start in selected, the others in available, both in input
// order. The dialog's actions change both lists through the shared TwoLists, and available is
// always destroyed afterwards. The caller receives and owns the selected list. It gets null
// instead when the chain could not be built, the dialog did not run, no returns list came back, or
// nothing was selected.
ov_StrList* ov_DlgList_selectMultiple(ov_StrList* items, ov_StrList* preselected,
                                      const TCHAR* title, const TCHAR* leftLabel,
                                      const TCHAR* rightLabel) {
    TwoLists lists{ov_StrList_create(nullptr), ov_StrList_create(nullptr)};
    for (int i = 0; i < ov_StrList_length(items); ++i) {
        const TCHAR* item = ovdlg::strAt(items, i);
        bool chosen = preselected && ov_StrList_search(preselected, item, 0) >= 0;
        ov_StrList_insEnd(chosen ? lists.selected : lists.available, item);
    }
    ov_Dlg_dialog_item* chain = nullptr;
    ov_Dlg_returns_list* out = nullptr;
    std::basic_string<TCHAR> heading = title ? title : ov_Msg("Selection", "TOOL_192", 1);
    // A partial chain is freed here when building fails, so run is reached only with a complete
    // chain.
    bool ran = buildChain(&chain, &lists, leftLabel, rightLabel)
                   ? ovdlg::run(chain, heading.c_str(), _T("items"), &out)
                   : (ov_Dlg_free_dialog_items(chain), false);
    ov_StrList_destroy(lists.available);
    if (!ran || !out || ov_StrList_length(lists.selected) == 0) {
        ov_StrList_destroy(lists.selected);
        lists.selected = nullptr;
    }
    ov_Dlg_free_returns_list(out);
    return lists.selected;
}

// An empty list gives null rather than an empty copy. Otherwise the result is a new copy that the
// caller owns.
ov_StrList* ov_DlgList_createDisplayList(ov_StrList* list) {
    return ov_StrList_length(list) > 0 ? ov_StrList_copy(list) : nullptr;
}
