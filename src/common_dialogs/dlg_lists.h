/* dlg_lists.h - sorted combo and list boxes of the library's dialogs: items kept in
 * alphabetical order (without regard to case, as a sorted box keeps them), found, selected
 * and read by text. */
#pragma once

#include "os_controls.h"
#include "ov_strlist.h"

namespace ovmfc {

using ov::os::tstring;

/* Inserts text at its sorted place in a combo or list box (after the items equal to it);
 * answers its index. Reads about log2(count) items. */
int insertSorted(HWND box, const tstring& text);
/* Empties the box and fills it with the texts in sorted order (equal texts in their given
 * order), as inserting each would, in n log n. */
void fillSorted(HWND box, std::vector<tstring> texts);
/* The index of the first item equal to text without regard to case; -1 when none. */
int findItem(HWND box, const tstring& text);
/* Selects item index (-1: none). */
void selectItem(HWND box, int index);
/* Deletes item index. */
void deleteItem(HWND box, int index);
/* Empties the box. */
void clearItems(HWND box);
/* The selected item's index (-1: none) and text (empty: none). */
int selectedIndex(HWND box);
tstring selectedText(HWND box);
/* The number of items. */
int itemCount(HWND box);

/* The texts of a string list, whole, in order (none for NULL). */
std::vector<tstring> stringsOf(ov_StrList* list);

} // namespace ovmfc
