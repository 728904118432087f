/* dlg_text.h - reading a string list's own texts by index, whole (the list's getNth answers
 * a copy cut to 511 characters in a shared buffer). */
#pragma once

#include "ov_strlist.h"

namespace ovdlg {

/* The list's own text at index n (from 0), or null when there is none. Valid while the list
 * keeps it. */
inline const TCHAR* strAt(ov_StrList* list, int n) {
    if (!list || n < 0)
        return nullptr;
    auto* node = static_cast<ov_StrListNode*>(ov_LnkList_getNth(list, n));
    return node ? node->text : nullptr;
}

} // namespace ovdlg
