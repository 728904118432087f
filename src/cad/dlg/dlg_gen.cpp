/* dlg_gen.cpp - writing the dialog-language text of a chain of dialog items (see ov_dlg.h).
 *
 * Each item goes to its tile writer (dlg_tiles.cpp). The text is written into a temporary
 * file beside the target, which then replaces the target whole, so a dialog is never loaded
 * from a half-written file. The writers' numbers do not depend on the process locale, so no
 * locale switch is needed around the writing. */
#include <errno.h>
#include <stdio.h>
#include <unistd.h>

#include <initializer_list>

#include "dlg_text.h"
#include "dlg_tiles.h"
#include "ed_api.h"
#include "os_path.h"
#include "os_wholefile.h"
#include "ov_dlg.h"
#include "ov_msg.h"
#include "ov_sys.h"

namespace {

/* Buffer of a path of the temporary directory. */
const int kPathSize = 1024;

double first(const ov_Dlg_dialog_item* item) {
    return item->sizes ? item->sizes->first : 0;
}

double second(const ov_Dlg_dialog_item* item) {
    return item->sizes ? item->sizes->second : 0;
}

int enabled(const ov_Dlg_dialog_item* item) {
    return item->enabled ? item->enabled->enabled : 1;
}

bool is(const ov_Dlg_dialog_item* item, const TCHAR* kind) {
    return _tcscmp(item->kind, kind) == 0;
}

bool multipleSelect(const ov_Dlg_dialog_item* item) {
    const TCHAR* multiple = ovdlg::strAt(item->values, 1);
    return multiple && _tcstod(multiple, nullptr) != 0;
}

bool isAny(const ov_Dlg_dialog_item* item, std::initializer_list<const TCHAR*> kinds) {
    for (const TCHAR* kind : kinds)
        if (is(item, kind))
            return true;
    return false;
}

/* Writes one item with the writer of its kind; an unknown kind writes nothing. A failed write
 * shows in the file's error flag. */
void writeItem(FILE* file, const ov_Dlg_dialog_item* item) {
    const TCHAR* kind = item->kind;
    if (is(item, _T("edit_box")))
        ov_Dlg_dia_edit(file, ovdlg::strAt(item->labels, 0), ovdlg::strAt(item->keys, 0),
                        first(item), second(item), item->fixedWidth, item->fixedHeight,
                        item->allowAccept, item->alignment, enabled(item),
                        ovdlg::strAt(item->values, 0));
    else if (is(item, _T("text")))
        ov_Dlg_dia_text(file, ovdlg::strAt(item->labels, 0), ovdlg::strAt(item->keys, 0),
                        ovdlg::strAt(item->values, 0), second(item), item->fixedWidth,
                        item->fixedHeight, item->alignment, enabled(item));
    else if (isAny(item, {_T("paragraph"), _T("concatenation"), _T("text_part")}))
        ov_Dlg_dia_paragraph(file, kind, item->keys, item->values, item->sizes, item->fixedWidth,
                             item->alignment);
    else if (is(item, _T("spacer")))
        ov_Dlg_dia_spacer(file, first(item), second(item));
    else if (is(item, _T("hidden_ok")))
        ov_Dlg_dia_hidden_ok(file);
    else if (is(item, _T("list_box")))
        ov_Dlg_dia_list(file, ovdlg::strAt(item->labels, 0), ovdlg::strAt(item->keys, 0),
                        ovdlg::strAt(item->listItems, 0), first(item), second(item),
                        item->fixedWidth, item->fixedHeight, multipleSelect(item) ? 1 : 0,
                        item->allowAccept, item->alignment, enabled(item));
    else if (is(item, _T("popup_list")))
        ov_Dlg_dia_popup(file, ovdlg::strAt(item->labels, 0), ovdlg::strAt(item->keys, 0),
                         ovdlg::strAt(item->listItems, 0), first(item), second(item),
                         item->fixedWidth, item->fixedHeight, item->alignment, enabled(item));
    else if (is(item, _T("slider")))
        ov_Dlg_dia_slider(file, ovdlg::strAt(item->labels, 0), ovdlg::strAt(item->keys, 0),
                          second(item), item->fixedWidth, item->alignment, enabled(item),
                          item->values);
    else if (is(item, _T("image")))
        ov_Dlg_dia_image(file, ovdlg::strAt(item->labels, 0), ovdlg::strAt(item->keys, 0),
                         first(item), second(item), item->fixedWidth, item->fixedHeight,
                         item->alignment);
    else if (is(item, _T("image_button")))
        ov_Dlg_dia_image_button(file, item->keys, item->labels, item->sizes, item->fixedWidth,
                                item->fixedHeight, item->allowAccept, item->alignment,
                                item->enabled);
    else if (isAny(item, {_T("radio_col"), _T("radio_row"), _T("boxed_radio_col"),
                          _T("boxed_radio_row")}))
        ov_Dlg_dia_radio(file, kind, item->keys, item->labels, ovdlg::strAt(item->values, 0),
                         second(item), item->fixedWidth, item->fixedHeight, item->alignment,
                         item->enabled);
    else if (is(item, _T("button")))
        ov_Dlg_dia_button(file, ovdlg::strAt(item->labels, 0), ovdlg::strAt(item->keys, 0),
                          second(item), item->fixedWidth, item->fixedHeight, item->alignment,
                          enabled(item));
    else if (isAny(item, {_T("retirement_button"), _T("retirement_ok_button"),
                          _T("retirement_cancel_button")}))
        ov_Dlg_dia_retire_button(file, kind, ovdlg::strAt(item->keys, 0),
                                 ovdlg::strAt(item->labels, 0), second(item));
    else if (is(item, _T("toggle")))
        ov_Dlg_dia_toggle(file, ovdlg::strAt(item->labels, 0), ovdlg::strAt(item->keys, 0),
                          second(item), ovdlg::strAt(item->values, 0), item->fixedWidth,
                          item->fixedHeight, item->alignment, enabled(item));
    else if (isAny(item, {_T("bc+"), _T("br+")}))
        ov_Dlg_dia_box(file, kind, ovdlg::strAt(item->labels, 0), first(item), second(item),
                       item->fixedWidth, item->fixedHeight, item->alignment);
    else if (isAny(item, {_T("c+"), _T("r+"), _T("c-"), _T("r-"), _T("p-")}))
        ov_Dlg_dia_row_col(file, kind, first(item), second(item), item->fixedWidth,
                           item->fixedHeight, item->alignment);
    else
        ov_Dlg_dia_ok(file, kind); // the predefined tiles; any other kind writes nothing
}

/* Writes the whole dialog to the file; false when a write failed. */
bool writeDialog(FILE* file, const TCHAR* dialogLabel, const TCHAR* initialFocus,
                 const ov_Dlg_dialog_item* items) {
    if (!ovdlg::writeDialogHead(file, dialogLabel, initialFocus))
        return false;
    for (const ov_Dlg_dialog_item* item = items; item; item = item->next)
        writeItem(file, item);
    return ovdlg::writeDialogEnd(file) && fflush(file) == 0 && !ferror(file);
}

} // namespace

int ov_Dlg_gen_dlg(const TCHAR* dialogLabel, const TCHAR* initialFocus, ov_Dlg_dialog_item* items,
                   const TCHAR* dclName) {
    TCHAR path[kPathSize];
    ov_Sys_getTempName(path, dclName, 1);
    ov::os::FileReplacement replacement(ov::os::nativePath(path));
    /* The writers write through a stream of their own on the temporary file. */
    int descriptor = replacement.ready() ? dup(replacement.descriptor()) : -1;
    FILE* file = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (!file && descriptor >= 0)
        close(descriptor);
    bool written = file && writeDialog(file, dialogLabel, initialFocus, items);
    if (file && fclose(file) != 0)
        written = false;
    if (!written)
        replacement.fail(errno);
    if (!written || !replacement.commit()) {
        acutPrintf(ov_Msg("Unable to open dcl file %s", "TOOL_1088", 7), path);
        return 0;
    }
    return 1;
}
