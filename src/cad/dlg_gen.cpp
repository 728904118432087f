/* dlg_gen.cpp - writing the dialog-language text of a chain of dialog items (see ov_dlg.h).
 *
 * The text is built whole and then replaces the file. Numbers are written with six decimals
 * whatever the process locale, so no locale switch is needed around the writing. */
#include <charconv>
#include <string>

#include "ed_api.h"
#include "os_path.h"
#include "os_text.h"
#include "os_wholefile.h"
#include "dlg_text.h"
#include "ov_dlg.h"
#include "ov_msg.h"
#include "ov_str.h"
#include "ov_sys.h"

using ov::os::tstring;

namespace {

/* A width or height is written only above this. */
const double kSizeEpsilon = 0.0001;
/* Buffer of a path of the temporary directory. */
const int kPathSize = 1024;

// Indexed by alignment code minus one.
const TCHAR* const kAlignments[] = {_T("centered"), _T("left"), _T("right"), _T("bottom"),
                                    _T("top")};

/* The alignment's name for codes 1 to 5, else null. */
const TCHAR* alignmentName(int code) {
    // Code 3 gives "right". Codes 0 and 6 give null, and callers then write no alignment at all.
    return code >= 1 && code <= 5 ? kAlignments[code - 1] : nullptr;
}

/* A text as the inside of a dialog-language string: backslash, quote, line break and tab
 * escaped; with ampersands set, every "&" doubled (a label's mnemonic mark). */
tstring escape(const TCHAR* text, bool ampersands = false) {
    tstring out;
    // A null text is treated as empty, so it produces an empty string body.
    for (const TCHAR* c = text ? text : _T(""); *c; ++c) {
        switch (*c) {
        case '\\':
            out += _T("\\\\");
            break;
        case '"':
            out += _T("\\\"");
            break;
        case '\n':
            out += _T("\\n");
            break;
        case '\t':
            out += _T("\\t");
            break;
        case '&':
            // Only labels pass true here. For example, the label a"b&c becomes a\"b&&c, while a
            // key or value keeps a single &.
            out += ampersands ? _T("&&") : _T("&");
            break;
        default:
            out += *c;
        }
    }
    return out;
}

tstring label(const TCHAR* text) {
    return escape(text, true);
}

/* "%f" of the C locale. */
tstring number(double value) {
    // to_chars ignores the process locale. With fixed format and 6 decimals, 2.5 becomes
    // "2.500000" and always uses a dot.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return ov::os::fromCodePage(std::string(buffer, result.ptr).c_str());
}

tstring integer(long value) {
    return ov::os::fromCodePage(std::to_string(value).c_str());
}

const TCHAR* nth(ov_StrList* list, int n) {
    return ovdlg::strAt(list, n);
}

/* The size node of a button or part; the last node when the chain is shorter. */
const ov_Dlg_sizes_list* sizeAt(const ov_Dlg_sizes_list* sizes, int n) {
    // The walk stops at the last node. With three nodes, n = 5 gives the third node, and a null
    // chain gives null.
    for (; sizes && sizes->next && n > 0; --n)
        sizes = sizes->next;
    return sizes;
}

int flagAt(const ov_Dlg_enabled_flags_list* flags, int n) {
    for (; flags && flags->next && n > 0; --n)
        flags = flags->next;
    // With no flags chain at all, the item counts as enabled (1).
    return flags ? flags->enabled : 1;
}

double first(const ov_Dlg_dialog_item* item) {
    // The first value of the size pair is used as the height and the second as the width, as in
    // spacer and box. Without sizes both are 0, which size() then leaves out.
    return item->sizes ? item->sizes->first : 0;
}

double second(const ov_Dlg_dialog_item* item) {
    return item->sizes ? item->sizes->second : 0;
}

/* The text of one dialog, built line by line. */
class Writer {
public:
    // The whole dialog text is accumulated here before anything is written to disk.
    tstring out;

    void line(const tstring& l) { out += l + _T("\n"); }
    void open(const TCHAR* tile) {
        line(tstring(_T("    : ")) + tile);
        line(_T("    {"));
    }
    void close() { line(_T("    }")); }
    void attr(const TCHAR* name, const tstring& value) {
        line(tstring(_T("        ")) + name + _T(" = ") + value + _T(";"));
    }
    void str(const TCHAR* name, const tstring& escaped) {
        attr(name, _T("\"") + escaped + _T("\""));
    }
    // Zero, negative and tiny sizes are not written, so the tile keeps its own default.
    void size(const TCHAR* name, double value) {
        if (value > kSizeEpsilon)
            attr(name, number(value));
    }
    // box passes a four-space indent; every other caller uses eight spaces.
    void flags(const ov_Dlg_dialog_item* item, const TCHAR* indent = _T("        ")) {
        if (item->fixedWidth)
            line(tstring(indent) + _T("fixed_width = true;"));
        if (item->fixedHeight)
            line(tstring(indent) + _T("fixed_height = true;"));
    }
    void alignment(int code) {
        if (const TCHAR* name = alignmentName(code))
            attr(_T("alignment"), name);
    }
    // Only a disabled tile gets a line; enabled is left implicit.
    void disabled(int enabled) {
        if (!enabled)
            line(_T("        is_enabled   = FALSE;"));
    }
    void key(const ov_Dlg_dialog_item* item) { str(_T("key"), escape(nth(item->keys, 0))); }

    /* Opens a tile whose label comes in the same write as the brace. */
    void openLabelled(const TCHAR* tile, const TCHAR* text) {
        line(tstring(_T("    : ")) + tile);
        line(_T("    {\n        label = \"") + label(text) + _T("\";"));
    }

    void editBox(const ov_Dlg_dialog_item* item);
    void textTile(const ov_Dlg_dialog_item* item);
    void textPieces(const ov_Dlg_dialog_item* item);
    void spacer(const ov_Dlg_dialog_item* item);
    void list(const ov_Dlg_dialog_item* item, bool popup);
    void slider(const ov_Dlg_dialog_item* item);
    void image(const ov_Dlg_dialog_item* item);
    void imageButtons(const ov_Dlg_dialog_item* item);
    void radio(const ov_Dlg_dialog_item* item, const TCHAR* tile, bool boxed);
    void button(const ov_Dlg_dialog_item* item);
    void retirement(const ov_Dlg_dialog_item* item, bool isDefault, bool isCancel);
    void toggle(const ov_Dlg_dialog_item* item);
    void box(const ov_Dlg_dialog_item* item, const TCHAR* tile);
    void rowColumn(const ov_Dlg_dialog_item* item, const TCHAR* tile);
    void item(const ov_Dlg_dialog_item* item);
};

void Writer::editBox(const ov_Dlg_dialog_item* item) {
    openLabelled(_T("edit_box"), nth(item->labels, 0));
    key(item);
    size(_T("edit_width"), second(item));
    // The first size is cut to a whole number, so 12.7 gives edit_limit = 12. A value of 0 or
    // below writes no limit.
    if (long limit = long(first(item)); limit > 0)
        attr(_T("edit_limit"), integer(limit));
    flags(item);
    if (item->allowAccept)
        attr(_T("allow_accept"), _T("true"));
    alignment(item->alignment);
    disabled(flagAt(item->enabled, 0));
    if (const TCHAR* value = nth(item->values, 0))
        str(_T("value"), escape(value));
    close();
}

void Writer::textTile(const ov_Dlg_dialog_item* item) {
    openLabelled(_T("text"), nth(item->labels, 0));
    key(item);
    if (const TCHAR* value = nth(item->values, 0))
        str(_T("value"), escape(value));
    size(_T("width"), second(item));
    flags(item);
    alignment(item->alignment);
    disabled(flagAt(item->enabled, 0));
    close();
}

// Writes one text_part per value, without a surrounding tile; the caller supplies any container.
void Writer::textPieces(const ov_Dlg_dialog_item* item) {
    int keyCount = ov_StrList_length(item->keys);
    const ov_Dlg_sizes_list* size = item->sizes;
    int count = ov_StrList_length(item->values);
    for (int i = 0; i < count; ++i) {
        line(_T("    : text_part"));
        line(_T("                { "));
        // Keys cycle through the list: 3 values with 2 keys use keys 0, 1, 0.
        if (keyCount > 0)
            line(_T("                    key   = \"") + escape(nth(item->keys, i % keyCount)) +
                 _T("\";"));
        line(_T("                    label = \"") + label(nth(item->values, i)) + _T("\";"));
        // The size node moves forward only after a width is written, and it stays on the last
        // node, so later pieces reuse the last width.
        if (size && size->second > kSizeEpsilon) {
            line(_T("              width = ") + number(size->second) + _T(";"));
            if (size->next)
                size = size->next;
        }
        if (item->fixedWidth)
            line(_T("                 fixed_width = true;"));
        if (const TCHAR* name = alignmentName(item->alignment))
            line(tstring(_T("                 alignment = ")) + name + _T(";"));
        line(_T("                }"));
    }
}

void Writer::spacer(const ov_Dlg_dialog_item* item) {
    // With both sizes at or below the threshold, a bare spacer statement is written. Otherwise the
    // spacer gets a tile where both width and height are written, even if one of them is zero.
    if (first(item) <= kSizeEpsilon && second(item) <= kSizeEpsilon) {
        line(_T("    spacer;"));
        return;
    }
    open(_T("spacer"));
    line(_T("    width = ") + number(second(item)) + _T(";"));
    line(_T("    height = ") + number(first(item)) + _T(";"));
    close();
}

void Writer::list(const ov_Dlg_dialog_item* item, bool popup) {
    open(popup ? _T("popup_list") : _T("list_box"));
    // Tab stops come from the first list item and only when it is non-empty.
    if (const TCHAR* tabs = nth(item->listItems, 0); tabs && *tabs)
        str(_T("tabs"), escape(tabs));
    if (const TCHAR* text = nth(item->labels, 0))
        str(_T("label"), label(text));
    key(item);
    size(_T("height"), first(item));
    // A popup's edit_width is the width plus 4, so 20 becomes 24.000000.
    if (popup)
        size(_T("edit_width"), second(item) + 4);
    else
        size(_T("width"), second(item));
    flags(item);
    if (!popup) {
        // The second value is read as a number; any nonzero value turns on multiple selection.
        const TCHAR* multiple = nth(item->values, 1);
        if (multiple && _tcstod(multiple, nullptr) != 0)
            attr(_T("multiple_select"), _T("true"));
        if (item->allowAccept)
            attr(_T("allow_accept"), _T("true"));
    }
    alignment(item->alignment);
    disabled(flagAt(item->enabled, 0));
    close();
}

void Writer::slider(const ov_Dlg_dialog_item* item) {
    open(_T("slider"));
    if (const TCHAR* text = nth(item->labels, 0))
        str(_T("label"), label(text));
    key(item);
    // The width is also padded by 4. A missing width therefore still writes 4.000000.
    size(_T("width"), second(item) + 4);
    if (item->fixedWidth)
        attr(_T("fixed_width"), _T("true"));
    alignment(item->alignment);
    disabled(flagAt(item->enabled, 0));
    const TCHAR* const names[] = {_T("min_value"), _T("max_value"), _T("small_increment"),
                                  _T("big_increment")};
    // Values in order are minimum, maximum, small step and big step. The loop stops at the first
    // missing value, and a non-numeric value parses as 0.
    for (int i = 0; i < 4 && nth(item->values, i); ++i)
        attr(names[i], integer(_tcstol(nth(item->values, i), nullptr, 10)));
    close();
}

/* The attributes that images and image buttons share, in their own line form. */
void imageCommon(Writer& w, const ov_Dlg_dialog_item* item, double height, double width) {
    w.line(_T("        height = ") + number(height) + _T(";"));
    w.line(_T("        width  = ") + number(width) + _T(";"));
    w.line(_T("        color  = -15;"));
    w.line(_T("        aspect_ratio  = 1;"));
    if (item->fixedWidth)
        w.line(_T("        fixed_width   = true;"));
    if (item->fixedHeight)
        w.line(_T("        fixed_height   = true;"));
}

void imageAlignment(Writer& w, int code) {
    if (const TCHAR* name = alignmentName(code))
        w.line(tstring(_T("        alignment     = ")) + name + _T(";"));
}

void Writer::image(const ov_Dlg_dialog_item* item) {
    open(_T("image"));
    if (const TCHAR* text = nth(item->labels, 0))
        line(_T("    label = \"") + label(text) + _T("\";"));
    key(item);
    imageCommon(*this, item, first(item), second(item));
    imageAlignment(*this, item->alignment);
    // An image is always written as accepting and default, whatever the item holds.
    line(_T("        allow_accept   = true;"));
    line(_T("        is_default   = true;"));
    close();
}

// Writes one image button per key. Labels, sizes and enabled flags are taken at the same index,
// and sizes and flags reuse their last node when their chains are shorter.
void Writer::imageButtons(const ov_Dlg_dialog_item* item) {
    int count = ov_StrList_length(item->keys);
    for (int i = 0; i < count; ++i) {
        open(_T("image_button"));
        if (const TCHAR* text = nth(item->labels, i))
            line(_T("    label = \"") + label(text) + _T("\";"));
        str(_T("key"), escape(nth(item->keys, i)));
        const ov_Dlg_sizes_list* size = sizeAt(item->sizes, i);
        imageCommon(*this, item, size ? size->first : 0, size ? size->second : 0);
        if (item->allowAccept)
            line(_T("        allow_accept   = true;"));
        imageAlignment(*this, item->alignment);
        if (!flagAt(item->enabled, i))
            line(_T("        is_enabled     = FALSE;"));
        close();
    }
}

void Writer::radio(const ov_Dlg_dialog_item* item, const TCHAR* tile, bool boxed) {
    open(tile);
    // Only a boxed cluster takes the first label as its own caption.
    if (boxed && nth(item->labels, 0))
        str(_T("label"), label(nth(item->labels, 0)));
    str(_T("value"), escape(nth(item->values, 0)));
    if (item->fixedWidth)
        line(_T("          fixed_width  = true;"));
    if (item->fixedHeight)
        line(_T("          fixed_height  = true;"));
    if (const TCHAR* name = alignmentName(item->alignment)) {
        // Bottom and top (codes 4 and 5) use the deeper indent.
        const TCHAR* indent = item->alignment >= 4 ? _T("        ") : _T("          ");
        line(tstring(indent) + _T("alignment = ") + name + _T(";"));
    }
    int count = ov_StrList_length(item->keys);
    for (int i = 0; i < count; ++i) {
        open(_T("radio_button"));
        str(_T("key"), escape(nth(item->keys, i)));
        size(_T("width"), second(item));
        // In a boxed cluster, label 0 belongs to the box, so button i takes label i + 1. An
        // unboxed cluster gives every button label 0.
        str(_T("label"), label(nth(item->labels, boxed ? i + 1 : 0)));
        disabled(flagAt(item->enabled, i));
        close();
    }
    close();
}

void Writer::button(const ov_Dlg_dialog_item* item) {
    openLabelled(_T("button"), nth(item->labels, 0));
    key(item);
    size(_T("width"), second(item));
    flags(item);
    alignment(item->alignment);
    disabled(flagAt(item->enabled, 0));
    close();
}

// isDefault and isCancel come from the item kind. A plain retirement_button sets both.
void Writer::retirement(const ov_Dlg_dialog_item* item, bool isDefault, bool isCancel) {
    line(_T("    : retirement_button"));
    // The key is always written, even from a null key, where it is empty.
    line(_T("    {\n        key = \"") + escape(nth(item->keys, 0)) + _T("\";"));
    str(_T("label"), label(nth(item->labels, 0)));
    size(_T("width"), second(item));
    if (isDefault)
        attr(_T("is_default"), _T("true"));
    if (isCancel)
        attr(_T("is_cancel"), _T("true"));
    close();
}

void Writer::toggle(const ov_Dlg_dialog_item* item) {
    open(_T("toggle"));
    if (const TCHAR* text = nth(item->labels, 0))
        str(_T("label"), label(text));
    key(item);
    size(_T("width"), second(item));
    if (const TCHAR* value = nth(item->values, 0))
        str(_T("value"), escape(value));
    // Every toggle is written with is_default set to false.
    attr(_T("is_default"), _T("FALSE"));
    flags(item);
    alignment(item->alignment);
    disabled(flagAt(item->enabled, 0));
    close();
}

// Leaves the tile open. A later "c-", "r-" or "p-" item writes its closing brace.
void Writer::box(const ov_Dlg_dialog_item* item, const TCHAR* tile) {
    open(tile);
    if (first(item) > kSizeEpsilon)
        line(_T("    height = ") + number(first(item)) + _T(";"));
    if (second(item) > kSizeEpsilon)
        line(_T("    width = ") + number(second(item)) + _T(";"));
    if (const TCHAR* text = nth(item->labels, 0))
        line(_T("    label = \"") + label(text) + _T("\";"));
    flags(item, _T("    "));
    if (const TCHAR* name = alignmentName(item->alignment)) {
        const TCHAR* indent = item->alignment >= 4 ? _T("        ") : _T("    ");
        line(tstring(indent) + _T("alignment = ") + name + _T(";"));
    }
}

// Like box, leaves the tile open for a later closing item.
void Writer::rowColumn(const ov_Dlg_dialog_item* item, const TCHAR* tile) {
    open(tile);
    size(_T("width"), second(item));
    size(_T("height"), first(item));
    flags(item);
    alignment(item->alignment);
}

// Standard button rows and error tiles, written as bare statements under their own names.
const TCHAR* const kPredefined[] = {_T("ok_only"),
                                    _T("ok_button"),
                                    _T("ok_cancel"),
                                    _T("ok_cancel_err"),
                                    _T("ok_cancel_help"),
                                    _T("ok_cancel_help_info"),
                                    _T("ok_cancel_help_errtile"),
                                    _T("errtile")};

void Writer::item(const ov_Dlg_dialog_item* item) {
    // Copied into a string so that == compares the text rather than pointers.
    tstring kind = item->kind;
    auto is = [&kind](const TCHAR* name) { return kind == name; };
    if (is(_T("edit_box")))
        editBox(item);
    else if (is(_T("text")))
        textTile(item);
    else if (is(_T("paragraph")) || is(_T("concatenation"))) {
        open(kind.c_str());
        // A paragraph or concatenation with no values is left open. A later closing item ends it.
        if (ov_StrList_length(item->values) > 0) {
            textPieces(item);
            close();
        }
    } else if (is(_T("text_part")))
        textPieces(item);
    else if (is(_T("spacer")))
        spacer(item);
    else if (is(_T("hidden_ok"))) {
        line(_T("    spacer;"));
        line(_T("    allow_accept = true;"));
        line(_T("    is_default   = true;"));
    } else if (is(_T("list_box")) || is(_T("popup_list")))
        list(item, is(_T("popup_list")));
    else if (is(_T("slider")))
        slider(item);
    else if (is(_T("image")))
        image(item);
    else if (is(_T("image_button")))
        imageButtons(item);
    else if (is(_T("radio_col")))
        radio(item, _T("radio_column"), false);
    else if (is(_T("radio_row")))
        radio(item, _T("radio_row"), false);
    else if (is(_T("boxed_radio_col")))
        radio(item, _T("boxed_radio_column"), true);
    else if (is(_T("boxed_radio_row")))
        radio(item, _T("boxed_radio_row"), true);
    else if (is(_T("button")))
        button(item);
    else if (is(_T("retirement_button")))
        retirement(item, true, true);
    else if (is(_T("retirement_ok_button")))
        retirement(item, true, false);
    else if (is(_T("retirement_cancel_button")))
        retirement(item, false, true);
    else if (is(_T("toggle")))
        toggle(item);
    else if (is(_T("bc+")))
        box(item, _T("boxed_column"));
    else if (is(_T("br+")))
        box(item, _T("boxed_row"));
    else if (is(_T("c+")))
        rowColumn(item, _T("column"));
    else if (is(_T("r+")))
        rowColumn(item, _T("row"));
    else if (is(_T("c-")) || is(_T("r-")) || is(_T("p-")))
        close();
    else {
        // A kind that matches no branch and no predefined name writes nothing.
        for (const TCHAR* name : kPredefined)
            if (is(name))
                line(_T("    ") + kind + _T(";"));
    }
}

} // namespace

// Builds the whole text first and then replaces the file at the temporary path made from dclName.
// Returns 1 on success, and 0 after printing the path when the file cannot be opened, written or
// committed.
int ov_Dlg_gen_dlg(const TCHAR* dialogLabel, const TCHAR* initialFocus, ov_Dlg_dialog_item* items,
                   const TCHAR* dclName) {
    TCHAR path[kPathSize];
    ov_Sys_getTempName(path, dclName, 1);
    Writer w;
    // Assigned without a trailing line break, so the first line written after it continues on the
    // brace's line.
    w.out = _T("eda : dialog\n{");
    if (dialogLabel)
        w.line(_T("label = \"") + label(dialogLabel) + _T("\";"));
    if (initialFocus && *initialFocus)
        w.line(_T("initial_focus = \"") + escape(initialFocus) + _T("\";"));
    for (const ov_Dlg_dialog_item* item = items; item; item = item->next)
        w.item(item);
    w.line(_T("}"));
    std::string bytes = ov::os::toDisk(w.out);
    ov::os::FileReplacement file(ov::os::nativePath(path));
    // The checks run in order, so commit is reached only after a successful write.
    if (!file.ready() || !file.write(bytes.data(), bytes.size()) || !file.commit()) {
        acutPrintf(ov_Msg("Unable to open dcl file %s", "TOOL_1088", 7), path);
        return 0;
    }
    return 1;
}
