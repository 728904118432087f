/* dlg_status.cpp - the status box and the progress box, which stay up while the caller works
 * (see ov_dlgbox.h). Each keeps one handle; calls that need an open box do nothing while
 * none is open. */
#include <stdarg.h>

#include <algorithm>
#include <string>

#include "dlg_box_util.h"
#include "dlg_text.h"
#include "ed_api.h"
#include "os_text.h"
#include "ov_dlgbox.h"
#include "ov_file.h"
#include "ov_msg.h"
#include "ov_str.h"
#include "ov_sys.h"

namespace {

// Builds and keeps up two standing dialogs: a status box of fixed text lines over one changeable
// status line, and a progress box with a bar that fills step by step. Both are built as an item
// chain, which createStanding writes to a dialog file, loads, creates and unloads, and hands back
// as an unstarted handle. The status box's handle lives in statusBox and the progress box's in
// progress. ov_Dlg_status_open(_aux), ov_Dlg_status_modify and ov_Dlg_status_close drive the
// first. ov_Dlg_loading drives the second: a positive count opens it, 0 advances it and -1 closes
// it.
const int kDefaultWidth = 40;
const int kPathSize = 1024;
/* Colours of the progress bar: its background and the part done. */
const int kBackground = -15;
const int kDone = 5;

// The open status box, or null when none is open. ov_Dlg_status_modify and ov_Dlg_status_close
// return RTERROR while it is null.
ads_hdlg statusBox = nullptr;

// The open progress box. barHeight is the pixel height of the IMG tile, stepWidth is the tile's
// pixel width divided by the step count, and step is the number of steps the next advance will
// show filled.
struct Progress {
    ads_hdlg dialog = nullptr;
    short barHeight = 0;
    double stepWidth = 0;
    int step = 0;
} progress;

// Gives base for i = 0 and base followed by the decimal i otherwise. For example "dtext", "dtext1"
// and "dtext2" give each status line its own key.
std::basic_string<TCHAR> indexedKey(const TCHAR* base, int i) {
    std::basic_string<TCHAR> key = base;
    if (i > 0)
        key += ov::os::fromCodePage(std::to_string(i).c_str());
    return key;
}

/* Writes the chain (freeing it) and creates the dialog without starting it. */
ads_hdlg createStanding(ov_Dlg_dialog_item* chain, const TCHAR* title, const TCHAR* focus,
                        CLIENTFUNC defaultAction) {
    // The chain is freed whether or not it was written, so callers must not free it again after
    // this call. A null chain creates nothing.
    bool written = chain && ov_Dlg_gen_dlg(title, focus, chain, OV_DLG_DCL_NAME);
    ov_Dlg_free_dialog_items(chain);
    if (!written)
        return nullptr;
    TCHAR path[kPathSize];
    // Builds the path from the same OV_DLG_DCL_NAME that ov_Dlg_gen_dlg was given, so the file
    // just written is the one loaded.
    ov_Sys_getTempName(path, OV_DLG_DCL_NAME, 1);
    int id = -1;
    if (ads_load_dialog(path, &id) != RTNORM) {
        acutPrintf(ov_Msg("Unable to load dialog %s", "TOOL_1090", 7), path);
        return nullptr;
    }
    ads_hdlg dialog = nullptr;
    // "eda" is the dialog name that ovdlg::writeDialogHead writes at the head of every generated
    // file.
    if (ads_new_dialog(_T("eda"), id, defaultAction, &dialog) != RTNORM) {
        acutPrintf(_T("%s"), ov_Msg("Unable to initialize dialog eda", "TOOL_1091", 7));
        dialog = nullptr;
    }
    // The loaded definition is unloaded on both paths, once creation has been tried.
    ads_unload_dialog(id);
    return dialog;
}

// The progress box's default action: it ends the box with DLGOK.
void endWithOk(ads_callback_packet* packet) {
    ads_done_dialog(packet->dialog, DLGOK);
}

/* The lines of a status or alert call: text wrapped at width when no further line follows,
 * else the text and the further lines. */
ov_StrList* linesOf(const TCHAR* text, int width, va_list args) {
    // The first variadic argument decides the form, and the list must end with a null pointer.
    // ("a", "b", nullptr) gives the lines "a" and "b" unwrapped. ("some long text", nullptr) gives
    // that text wrapped at width. The loop also stops if the list could not be created.
    const TCHAR* next = va_arg(args, const TCHAR*);
    if (!next)
        return ov_Str_wrapText(text, width);
    ov_StrList* lines = ov_StrList_create(text, nullptr);
    for (; next && lines; next = va_arg(args, const TCHAR*))
        ov_StrList_insEnd(lines, next);
    return lines;
}

/* Opens the progress box: the bar, the slide and the texts. */
void openProgress(int count, const TCHAR* title, const TCHAR* boxLabel, const TCHAR* text1,
                  const TCHAR* text2, const TCHAR* slideFile, double slideHeight, double slideWidth,
                  int slideColour) {
    using ovdlg::Item;
    auto length = [](const TCHAR* text) { return text ? int(_tcslen(text)) : 0; };
    // The text width is the largest of 40 and the lengths of the title and both texts. A
    // 12-character title and a 55-character text1 give 55.
    int p = std::max({kDefaultWidth, length(title), length(text1), length(text2)});
    // The slide tile is added only for a non-empty name of a file that exists.
    bool slide = slideFile && *slideFile && ov_File_exists(slideFile);
    ov_Dlg_dialog_item* chain = nullptr;
    // The layout is a column holding the optional slide, then a boxed row holding the IMG bar (1
    // high, 40 wide), closed by "r-", then the texts, then the column's close.
    bool ok = ovdlg::add(&chain, Item(_T("c+")));
    if (ok && slide)
        ok = ovdlg::add(&chain, Item(_T("image"))
                                    .key(_T("SLD"))
                                    .slides(ovdlg::one(slideFile))
                                    .size(slideHeight, slideWidth)
                                    .align(ovdlg::kCentered)
                                    .fixed(1, 0));
    ok = ok &&
         ovdlg::add(&chain, Item(_T("br+")).label(boxLabel && *boxLabel ? boxLabel : nullptr)) &&
         ovdlg::add(&chain, Item(_T("image")).key(_T("IMG")).size(1, kDefaultWidth)) &&
         ovdlg::add(&chain, Item(_T("r-")));
    if (ok && text1 && *text1)
        ok = ovdlg::add(
            &chain,
            Item(_T("text")).key(_T("TX1")).label(text1).size(1, p).align(ovdlg::kCentered));
    if (ok && text2 && *text2)
        ok = ovdlg::add(
            &chain,
            Item(_T("text")).key(_T("TX2")).label(text2).size(0, p).align(ovdlg::kCentered));
    ok = ok && ovdlg::add(&chain, Item(_T("c-")));
    // If any add failed, the partial chain is freed here, because createStanding, which would free
    // it, is never reached.
    if (!ok) {
        ov_Dlg_free_dialog_items(chain);
        return;
    }
    ads_hdlg dialog = createStanding(chain, title, _T("SLD"), endWithOk);
    if (!dialog)
        return;
    // A box that is already open is ended only after the new one was created, so a failed open
    // leaves the old box up.
    if (progress.dialog)
        ads_done_dialog(progress.dialog, DLGOK);
    short width = 0, height = 0;
    // The bar is measured in pixels from the IMG tile, and the whole tile is first painted in the
    // background colour.
    ads_dimensions_tile(dialog, _T("IMG"), &width, &height);
    if (ads_start_image(dialog, _T("IMG")) == RTNORM) {
        ads_fill_image(0, 0, width, height, kBackground);
        ads_end_image();
    }
    if (slide && ads_start_image(dialog, _T("SLD")) == RTNORM) {
        short cx = 0, cy = 0;
        ads_dimensions_tile(dialog, _T("SLD"), &cx, &cy);
        ads_fill_image(0, 0, cx, cy, slideColour);
        ads_slide_image(0, 0, cx, cy, slideFile);
        ads_end_image();
    }
    // Width 200 and count 8 give stepWidth 25. step starts at 1, so the first advance fills 25
    // pixels.
    progress = Progress{dialog, height, double(width) / count, 1};
}

} // namespace

int ov_Dlg_status_open(const TCHAR* title, int width, const TCHAR* text, ...) {
    va_list args;
    va_start(args, text);
    // A width of 0 means 40 for wrapping. The variadic texts are used up by linesOf before va_end.
    ov_StrList* lines = linesOf(text, width == 0 ? kDefaultWidth : width, args);
    va_end(args);
    int open = ov_Dlg_status_open_aux(title, width, lines);
    // The list is destroyed after the dialog is built, because the chain was built from pointers
    // into the list's own texts.
    ov_StrList_destroy(lines);
    return open;
}

// Returns 1 when the box was created and 0 otherwise. Each line becomes a text tile keyed dtext,
// dtext1 and so on, and it is centered only when there is a single line.
int ov_Dlg_status_open_aux(const TCHAR* title, int width, ov_StrList* lines) {
    using ovdlg::Item;
    int w = width == 0 ? kDefaultWidth : width;
    int count = ov_StrList_length(lines);
    ov_Dlg_dialog_item* chain = nullptr;
    bool ok = ovdlg::add(&chain, Item(_T("spacer")).size(1, 0));
    for (int i = 0; ok && i < count; ++i)
        ok = ovdlg::add(&chain, Item(_T("text"))
                                    .key(indexedKey(_T("dtext"), i).c_str())
                                    .label(ovdlg::strAt(lines, i))
                                    .size(0, w)
                                    .align(count == 1 ? ovdlg::kCentered : ovdlg::kNoAlignment)
                                    .fixed(1, 0));
    // status_txt starts empty and is the tile ov_Dlg_status_modify later sets. hidden_ok supplies
    // the box's accepting default.
    ok = ok && ovdlg::add(&chain, Item(_T("spacer")).size(0.5, 0)) &&
         ovdlg::add(&chain, Item(_T("text"))
                                .key(_T("status_txt"))
                                .vals(ovdlg::one(_T("")))
                                .size(0, w)
                                .fixed(1, 0)) &&
         ovdlg::add(&chain, Item(_T("spacer")).size(1, 0)) &&
         ovdlg::add(&chain, Item(_T("hidden_ok")));
    if (!ok) {
        ov_Dlg_free_dialog_items(chain);
        return 0;
    }
    ads_hdlg dialog = createStanding(chain, ovdlg::titleOr(title), nullptr, NULLCB);
    if (!dialog)
        return 0;
    if (statusBox)
        ads_done_dialog(statusBox, DLGOK);
    statusBox = dialog;
    return 1;
}

// The first argument is ignored. A null text clears the status line. The result is that of
// ads_set_tile.
int ov_Dlg_status_modify(int unused, const TCHAR* text) {
    if (!statusBox)
        return RTERROR;
    return ads_set_tile(statusBox, _T("status_txt"), text ? text : _T(""));
}

int ov_Dlg_status_close(void) {
    if (!statusBox)
        return RTERROR;
    int result = ads_done_dialog(statusBox, DLGOK);
    // The handle is cleared whatever ads_done_dialog returned.
    statusBox = nullptr;
    return result;
}

// Returns 1 in every case. Counts below -1, and 0 or -1 with no box open, do nothing.
int ov_Dlg_loading(int count, const TCHAR* title, const TCHAR* boxLabel, const TCHAR* text1,
                   const TCHAR* text2, const TCHAR* slideFile, double slideHeight,
                   double slideWidth, int slideColour) {
    if (count > 0) {
        openProgress(count, title, boxLabel, text1, text2, slideFile, slideHeight, slideWidth,
                     slideColour);
    } else if (count == 0 && progress.dialog) {
        if (ads_start_image(progress.dialog, _T("IMG")) == RTNORM) {
            // Fills from the left edge to step × stepWidth, so each call repaints the whole done
            // part. Step 3 with stepWidth 25 fills 75 pixels.
            ads_fill_image(0, 0, int(progress.step * progress.stepWidth), progress.barHeight,
                           kDone);
            ads_end_image();
        }
        ++progress.step;
    } else if (count == -1 && progress.dialog) {
        ads_done_dialog(progress.dialog, DLGOK);
        // The reset leaves later advances and closes with nothing to act on.
        progress = Progress{};
    }
    return 1;
}
