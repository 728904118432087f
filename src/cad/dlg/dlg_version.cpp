/* dlg_version.cpp - the version-information box and its Lisp form (see ov_dlg_li.h). */
#include "dlg_box_util.h"
#include "dlg_text.h"
#include "lisp_args.h"
#include "ed_api.h"
#include "lisp_app.h"
#include "ov_cfg.h"
#include "ov_dlg_li.h"
#include "ov_file.h"
#include "ov_msg.h"
#include "ov_sys.h"

namespace {

// Capacity, in TCHARs, of the buffer that receives the slide's path.
const int kSlidePathSize = 1024;

// True only for a non-null, non-empty text, so an empty Lisp string counts the same as a missing
// argument.
bool given(const TCHAR* text) {
    return text && *text;
}

/* Shows the product's slide, the two texts and the lines of the list file. */
void showVersionInfo(const TCHAR* listFile, const TCHAR* text1, const TCHAR* text2) {
    using ovdlg::Item;
    // The image tile is added only when the file at this path exists (checked below), so a missing
    // slide just leaves the picture out.
    TCHAR slide[kSlidePathSize];
    ov_Sys_getNetName(slide, _T("velko.sld"));
    // With no list file named, lines stays null and the list box further down is skipped.
    ov_StrList* lines = given(listFile) ? ov_File_readFile(listFile) : nullptr;
    ov_Dlg_dialog_item* chain = nullptr;
    // ok turns false at the first failed add, and every later step tests it first. After a failure
    // nothing more is added, and the partial chain is freed instead of being run. The opening row
    // "r+" is closed by the "r-" further down.
    bool ok = ovdlg::add(&chain, Item(_T("spacer")).size(1, 0)) &&
              ovdlg::add(&chain, Item(_T("r+")).align(ovdlg::kCentered));
    if (ok && ov_File_exists(slide))
        ok = ovdlg::add(&chain, Item(_T("image"))
                                    .key(_T("SLD"))
                                    .vals(ovdlg::one(_T("-15")))
                                    .slides(ovdlg::one(slide))
                                    .size(4.5, 30)
                                    .align(2)
                                    .fixed(1, 1));
    // The paragraph that holds the two optional texts; each text is added only when given.
    ok = ok && ovdlg::add(&chain, Item(_T("paragraph")).align(ovdlg::kCentered));
    if (ok && given(text1))
        ok = ovdlg::add(&chain, Item(_T("text_part"))
                                    .key(_T("dtext"))
                                    .vals(ovdlg::one(text1))
                                    .size(0, 20)
                                    .align(ovdlg::kCentered));
    if (ok && given(text2))
        ok = ovdlg::add(&chain, Item(_T("text_part"))
                                    .key(_T("dtext1"))
                                    .vals(ovdlg::one(text2))
                                    .size(0, 20)
                                    .align(ovdlg::kCentered));
    // Closes the groups opened above ("c-", then "r-" for the row), with the spacers kept on both
    // sides of the list box.
    ok = ok && ovdlg::add(&chain, Item(_T("c-"))) &&
         ovdlg::add(&chain, Item(_T("spacer")).size(0, 2)) && ovdlg::add(&chain, Item(_T("r-"))) &&
         ovdlg::add(&chain, Item(_T("spacer")).size(1, 0));
    if (ok && lines) {
        // The value list starts with "-1" and "0", followed by the file's lines, the same shape as
        // every list_box value list in the tests. If the list could not be created, the loop never
        // runs.
        ov_StrList* values = ov_StrList_create(_T("-1"), _T("0"), nullptr);
        for (int i = 0; values && i < ov_StrList_length(lines); ++i)
            ov_StrList_insEnd(values, ovdlg::strAt(lines, i));
        ok = ovdlg::add(&chain, Item(_T("list_box"))
                                    .key(_T("LIST"))
                                    .vals(values)
                                    .size(15, 75)
                                    .fixed(1, 0)
                                    .accepting()) &&
             ovdlg::add(&chain, Item(_T("spacer")).size(1, 0));
    }
    // Freed on every path once its lines have been read into values.
    ov_StrList_destroy(lines);
    // The only button, keyed "accept"; the runner ends the dialog with it.
    ok = ok && ovdlg::add(&chain, Item(_T("ok_only")).key(_T("accept")));
    ov_Dlg_returns_list* out = nullptr;
    ovdlg::Kept title(ov_Msg("Orvane Version Information", "TOOL_187", 1));
    // The dialog is shown only if every add succeeded. out starts as null, so freeing it is
    // reached the same way whether or not run was called.
    if (ok)
        ovdlg::run(chain, title.get(), nullptr, &out);
    else
        ov_Dlg_free_dialog_items(chain);
    ov_Dlg_free_returns_list(out);
}

} // namespace

// Lisp form of the version box. It reads up to three texts in order (list file, first text, second
// text) and stops at the first argument that is not a text, leaving the remaining slots null. For
// example, (ov_Dlg_showVersionInfo "" "Release 4.1" "Build 7") has no list file but shows the box
// with the two texts.
int ov_Dlg_showVersionInfo_li(void) {
    const TCHAR* texts[3] = {nullptr, nullptr, nullptr};
    ovcad::LispArgs args;
    // Each text that matches is written through the reference into its own slot of texts.
    for (const TCHAR*& text : texts)
        if (!args.matchLentText(&text, false))
            break;
    // The box needs at least one non-empty text of the three. With none, only the message is
    // printed and no box is shown.
    if (!given(texts[0]) && !given(texts[1]) && !given(texts[2]))
        acutPrintf(_T("%s"), ov_Msg("Insufficient or incorrent arguments to ov_Dlg_showVersionInfo",
                                    "TOOL_1099", 7));
    else
        showVersionInfo(texts[0], texts[1], texts[2]);
    // Returns nothing to Lisp on both paths.
    return acedRetVoid();
}
