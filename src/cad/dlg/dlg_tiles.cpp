/* dlg_tiles.cpp - the tile writers: each writes one tile, or one container mark, of the dialog
 * language to an open file (see ov_dlg.h). ov_Dlg_gen_dlg writes a whole dialog through them;
 * other modules write their own dialog files with them.
 *
 * Every text is escaped the dialog language's way, so no label, key or value can change the
 * dialog's structure. Numbers are written with six decimals whatever the process locale. */
#include <charconv>
#include <initializer_list>
#include <string>
#include <utility>

#include "dlg_text.h"
#include "dlg_tiles.h"
#include "os_text.h"
#include "ov_dlg.h"

using ov::os::tstring;

namespace {

/* A width or height is written only above this. */
const double kSizeEpsilon = 0.0001;
/* The limits a slider takes from its values: minimum, maximum, small and big step. */
const int kSliderLimits = 4;

// Writes dialog-language text to an open FILE, one tile or one container mark per call, through a
// Writer that joins the lines and records any failed write. Each entry point returns 1 when the
// file was given and every write went through. It returns 0 for a null file, a failed write or a
// kind it does not know. ovdlg::writeDialogHead opens the dialog's brace and ovdlg::writeDialogEnd
// closes it. ov_Dlg_dia_box and the "+" kinds of ov_Dlg_dia_row_col open a container whose brace
// stays open until a "-" kind of ov_Dlg_dia_row_col writes its close, so calls must be paired in
// order.
const TCHAR* const kAlignments[] = {_T("centered"), _T("left"), _T("right"), _T("bottom"),
                                    _T("top")};

/* The alignment's name for codes 1 to 5, else null. */
const TCHAR* alignmentName(int code) {
    // Code 1 is centered, 2 left, 3 right, 4 bottom and 5 top. Code 0 or any other code writes no
    // alignment.
    return code >= 1 && code <= 5 ? kAlignments[code - 1] : nullptr;
}

/* A text as the inside of a dialog-language string: backslash, quote, line break and tab
 * escaped; with ampersands set, every "&" doubled (a label's mnemonic mark). */
tstring escape(const TCHAR* text, bool ampersands = false) {
    tstring out;
    // A null text is treated as empty.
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
            // "Save & Exit" becomes "Save && Exit" as a label but stays as it is in keys and
            // values.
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
    char buffer[64];
    // to_chars with fixed format and precision 6 does not depend on the locale, so 1.5 is always
    // written as "1.500000".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return ov::os::fromCodePage(std::string(buffer, result.ptr).c_str());
}

tstring integer(long value) {
    return ov::os::fromCodePage(std::to_string(value).c_str());
}

/* The size node of a button or part; the last node when the chain is shorter. */
const ov_Dlg_sizes_list* sizeAt(const ov_Dlg_sizes_list* sizes, int n) {
    // n = 0 is the first node. With three nodes, n = 5 gives the third. A null chain gives null.
    for (; sizes && sizes->next && n > 0; --n)
        sizes = sizes->next;
    return sizes;
}

// A missing list counts as enabled (1), and a shorter list repeats its last flag.
int flagAt(const ov_Dlg_enabled_flags_list* flags, int n) {
    for (; flags && flags->next && n > 0; --n)
        flags = flags->next;
    return flags ? flags->enabled : 1;
}

/* Writes lines of one tile to the file in the disk's text form; keeps whether every write
 * went through. */
class Writer {
public:
    // With a null file every write is skipped and result() is 0.
    explicit Writer(FILE* file) : file_(file) {}

    /* 1 when the file was given and every write went through, else 0. */
    int result() const { return file_ && ok_ ? 1 : 0; }

    void line(const tstring& l) {
        if (!file_)
            return;
        // Each line gets a newline and is converted to the disk form. One short write clears ok_
        // for good, but later lines are still tried.
        const std::string bytes = ov::os::toDisk(l + _T("\n"));
        if (fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
            ok_ = false;
    }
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
    void size(const TCHAR* name, double value) {
        // Sizes at or below 0.0001, including 0 and negative values, write no attribute.
        if (value > kSizeEpsilon)
            attr(name, number(value));
    }
    void flags(int fixedWidth, int fixedHeight, const TCHAR* indent = _T("        ")) {
        if (fixedWidth)
            line(tstring(indent) + _T("fixed_width = true;"));
        if (fixedHeight)
            line(tstring(indent) + _T("fixed_height = true;"));
    }
    void alignment(int code) {
        if (const TCHAR* name = alignmentName(code))
            attr(_T("alignment"), name);
    }
    void disabled(int enabled) {
        if (!enabled)
            line(_T("        is_enabled   = FALSE;"));
    }
    void key(const TCHAR* key) { str(_T("key"), escape(key)); }
    /* The label attribute, when there is a text. */
    void optionalLabel(const TCHAR* text) {
        if (text)
            str(_T("label"), label(text));
    }
    /* The value attribute, when there is a value. */
    void value(const TCHAR* value) {
        if (value)
            str(_T("value"), escape(value));
    }
    /* "name = true;" when on is set. */
    void truth(const TCHAR* name, int on) {
        if (on)
            attr(name, _T("true"));
    }
    /* The placement of a tile: its fixed flags, then the tile's own switches (name and
     * setting, in order), its alignment and whether it is disabled. */
    void layout(int fixedWidth, int fixedHeight, int alignment, int enabled,
                std::initializer_list<std::pair<const TCHAR*, int>> switches = {}) {
        flags(fixedWidth, fixedHeight);
        for (const auto& [name, on] : switches)
            truth(name, on);
        this->alignment(alignment);
        disabled(enabled);
    }
    /* Closes the tile; the result as result() gives it. */
    int finish() {
        close();
        return result();
    }
    /* Opens a tile whose label comes in the same write as the brace. */
    void openLabelled(const TCHAR* tile, const TCHAR* text) {
        line(tstring(_T("    : ")) + tile);
        // The brace and the label go out in one write, joined by a line break. A null text gives
        // label "", because escape treats null as empty.
        line(_T("    {\n        label = \"") + label(text) + _T("\";"));
    }
    /* The attributes that images and image buttons share, in their own line form. */
    void imageCommon(double height, double width, int fixedWidth, int fixedHeight) {
        line(_T("        height = ") + number(height) + _T(";"));
        line(_T("        width  = ") + number(width) + _T(";"));
        line(_T("        color  = -15;"));
        line(_T("        aspect_ratio  = 1;"));
        if (fixedWidth)
            line(_T("        fixed_width   = true;"));
        if (fixedHeight)
            line(_T("        fixed_height   = true;"));
    }
    void imageAlignment(int code) {
        if (const TCHAR* name = alignmentName(code))
            line(tstring(_T("        alignment     = ")) + name + _T(";"));
    }
    void imageLabel(const TCHAR* text) {
        if (text)
            line(_T("    label = \"") + label(text) + _T("\";"));
    }

private:
    FILE* file_;
    bool ok_ = true;
};

/* The text parts of the values: keys used in turn, one size node per part while there are
 * further nodes. */
void textParts(Writer& w, ov_StrList* keys, ov_StrList* values, const ov_Dlg_sizes_list* size,
               int fixedWidth, int alignment) {
    // Keys are used in turn. Two keys and five values give the keys 0, 1, 0, 1, 0, and no keys
    // writes no key attribute.
    int keyCount = ov_StrList_length(keys);
    int count = ov_StrList_length(values);
    for (int i = 0; i < count; ++i) {
        w.line(_T("    : text_part"));
        w.line(_T("                { "));
        if (keyCount > 0)
            w.line(_T("                    key   = \"") + escape(ovdlg::strAt(keys, i % keyCount)) +
                   _T("\";"));
        w.line(_T("                    label = \"") + label(ovdlg::strAt(values, i)) + _T("\";"));
        // The walk moves to the next size node only after a width above the epsilon was written. A
        // node with no width therefore stays current for all later parts, and the last node
        // repeats.
        if (size && size->second > kSizeEpsilon) {
            w.line(_T("              width = ") + number(size->second) + _T(";"));
            if (size->next)
                size = size->next;
        }
        if (fixedWidth)
            w.line(_T("                 fixed_width = true;"));
        if (const TCHAR* name = alignmentName(alignment))
            w.line(tstring(_T("                 alignment = ")) + name + _T(";"));
        w.line(_T("                }"));
    }
}

bool is(const TCHAR* kind, const TCHAR* name) {
    return kind && _tcscmp(kind, name) == 0;
}

const TCHAR* const kPredefined[] = {_T("ok_only"),
                                    _T("ok_button"),
                                    _T("ok_cancel"),
                                    _T("ok_cancel_err"),
                                    _T("ok_cancel_help"),
                                    _T("ok_cancel_help_info"),
                                    _T("ok_cancel_help_errtile"),
                                    _T("errtile")};

} // namespace

namespace ovdlg {

int writeDialogHead(FILE* file, const TCHAR* dialogLabel, const TCHAR* initialFocus) {
    Writer w(file);
    // The head is written as narrow bytes without a newline after the brace. Every tile that
    // follows is inside this brace until ovdlg::writeDialogEnd writes the "}".
    if (file && fputs("eda : dialog\n{", file) < 0)
        return 0;
    // The label and the initial focus are written only when given; an empty focus name is also
    // skipped.
    if (dialogLabel)
        w.line(_T("label = \"") + label(dialogLabel) + _T("\";"));
    if (initialFocus && *initialFocus)
        w.line(_T("initial_focus = \"") + escape(initialFocus) + _T("\";"));
    return w.result();
}

int writeDialogEnd(FILE* file) {
    Writer w(file);
    w.line(_T("}"));
    return w.result();
}

} // namespace ovdlg

int ov_Dlg_dia_edit(FILE* file, const TCHAR* text, const TCHAR* key, double editLimit,
                    double editWidth, int fixedWidth, int fixedHeight, int allowAccept,
                    int alignment, int enabled, const TCHAR* value) {
    Writer w(file);
    w.openLabelled(_T("edit_box"), text);
    w.key(key);
    w.size(_T("edit_width"), editWidth);
    if (long limit = long(editLimit); limit > 0)
        w.attr(_T("edit_limit"), integer(limit));
    w.layout(fixedWidth, fixedHeight, alignment, enabled, {{_T("allow_accept"), allowAccept}});
    w.value(value);
    return w.finish();
}

int ov_Dlg_dia_text(FILE* file, const TCHAR* text, const TCHAR* key, const TCHAR* value,
                    double width, int fixedWidth, int fixedHeight, int alignment, int enabled) {
    Writer w(file);
    w.openLabelled(_T("text"), text);
    w.key(key);
    w.value(value);
    w.size(_T("width"), width);
    w.layout(fixedWidth, fixedHeight, alignment, enabled);
    return w.finish();
}

int ov_Dlg_dia_paragraph(FILE* file, const TCHAR* kind, ov_StrList* keys, ov_StrList* values,
                         const ov_Dlg_sizes_list* sizes, int fixedWidth, int alignment) {
    Writer w(file);
    // "text_part" writes the parts bare, with no container. Only "paragraph" and "concatenation"
    // open one, and any other kind returns 0 without writing.
    if (is(kind, _T("text_part"))) {
        textParts(w, keys, values, sizes, fixedWidth, alignment);
        return w.result();
    }
    if (!is(kind, _T("paragraph")) && !is(kind, _T("concatenation")))
        return 0;
    w.open(kind);
    if (ov_StrList_length(values) > 0) {
        textParts(w, keys, values, sizes, fixedWidth, alignment);
        w.close();
    }
    return w.result();
}

int ov_Dlg_dia_spacer(FILE* file, double height, double width) {
    Writer w(file);
    // Only when both sizes are at or below the epsilon is the bare form written. Otherwise both
    // sizes are written, even if one of them is 0.
    if (height <= kSizeEpsilon && width <= kSizeEpsilon) {
        w.line(_T("    spacer;"));
        return w.result();
    }
    w.open(_T("spacer"));
    w.line(_T("    width = ") + number(width) + _T(";"));
    w.line(_T("    height = ") + number(height) + _T(";"));
    return w.finish();
}

// Always the same three lines, with no key or label.
int ov_Dlg_dia_hidden_ok(FILE* file) {
    Writer w(file);
    w.line(_T("    spacer;"));
    w.line(_T("    allow_accept = true;"));
    w.line(_T("    is_default   = true;"));
    return w.result();
}

/* A list box or popup list; the attributes that differ are the caller's. */
static void listTile(Writer& w, const TCHAR* tile, const TCHAR* text, const TCHAR* key,
                     const TCHAR* tabs, double height) {
    // Tabs are written only when non-empty and the label only when given. The key is written even
    // when null, as "".
    w.open(tile);
    if (tabs && *tabs)
        w.str(_T("tabs"), escape(tabs));
    w.optionalLabel(text);
    w.key(key);
    w.size(_T("height"), height);
}

int ov_Dlg_dia_list(FILE* file, const TCHAR* text, const TCHAR* key, const TCHAR* tabs,
                    double height, double width, int fixedWidth, int fixedHeight,
                    int multipleSelect, int allowAccept, int alignment, int enabled) {
    Writer w(file);
    listTile(w, _T("list_box"), text, key, tabs, height);
    w.size(_T("width"), width);
    w.layout(fixedWidth, fixedHeight, alignment, enabled,
             {{_T("multiple_select"), multipleSelect}, {_T("allow_accept"), allowAccept}});
    return w.finish();
}

int ov_Dlg_dia_popup(FILE* file, const TCHAR* text, const TCHAR* key, const TCHAR* tabs,
                     double height, double width, int fixedWidth, int fixedHeight, int alignment,
                     int enabled) {
    Writer w(file);
    listTile(w, _T("popup_list"), text, key, tabs, height);
    // The edit width is the given width plus 4, so 20 writes 24.000000. A sum at or below the
    // epsilon writes nothing.
    w.size(_T("edit_width"), width + 4);
    w.layout(fixedWidth, fixedHeight, alignment, enabled);
    return w.finish();
}

int ov_Dlg_dia_slider(FILE* file, const TCHAR* text, const TCHAR* key, double width, int fixedWidth,
                      int alignment, int enabled, ov_StrList* limits) {
    Writer w(file);
    w.open(_T("slider"));
    w.optionalLabel(text);
    w.key(key);
    w.size(_T("width"), width + 4);
    w.truth(_T("fixed_width"), fixedWidth);
    w.alignment(alignment);
    w.disabled(enabled);
    const TCHAR* const names[kSliderLimits] = {_T("min_value"), _T("max_value"),
                                               _T("small_increment"), _T("big_increment")};
    // Limits are read in the order minimum, maximum, small step, big step, stopping at the first
    // missing one. Each is parsed as a decimal long, so non-numeric text writes 0. ["0", "100"]
    // writes only min_value and max_value.
    for (int i = 0; i < kSliderLimits && ovdlg::strAt(limits, i); ++i)
        w.attr(names[i], integer(_tcstol(ovdlg::strAt(limits, i), nullptr, 10)));
    return w.finish();
}

int ov_Dlg_dia_button(FILE* file, const TCHAR* text, const TCHAR* key, double width, int fixedWidth,
                      int fixedHeight, int alignment, int enabled) {
    Writer w(file);
    w.openLabelled(_T("button"), text);
    w.key(key);
    w.size(_T("width"), width);
    w.layout(fixedWidth, fixedHeight, alignment, enabled);
    return w.finish();
}

int ov_Dlg_dia_retire_button(FILE* file, const TCHAR* kind, const TCHAR* key, const TCHAR* text,
                             double width) {
    // "retirement_button" is both default and cancel. "retirement_ok_button" is default only and
    // "retirement_cancel_button" is cancel only. Any other kind writes nothing and returns 0.
    const bool both = is(kind, _T("retirement_button"));
    const bool isDefault = both || is(kind, _T("retirement_ok_button"));
    const bool isCancel = both || is(kind, _T("retirement_cancel_button"));
    if (!isDefault && !isCancel)
        return 0;
    Writer w(file);
    w.line(_T("    : retirement_button"));
    w.line(_T("    {\n        key = \"") + escape(key) + _T("\";"));
    w.str(_T("label"), label(text));
    w.size(_T("width"), width);
    w.truth(_T("is_default"), isDefault);
    w.truth(_T("is_cancel"), isCancel);
    return w.finish();
}

int ov_Dlg_dia_toggle(FILE* file, const TCHAR* text, const TCHAR* key, double width,
                      const TCHAR* value, int fixedWidth, int fixedHeight, int alignment,
                      int enabled) {
    Writer w(file);
    w.open(_T("toggle"));
    w.optionalLabel(text);
    w.key(key);
    w.size(_T("width"), width);
    w.value(value);
    // is_default is always written as FALSE for a toggle.
    w.attr(_T("is_default"), _T("FALSE"));
    w.layout(fixedWidth, fixedHeight, alignment, enabled);
    return w.finish();
}

int ov_Dlg_dia_radio(FILE* file, const TCHAR* kind, ov_StrList* keys, ov_StrList* labels,
                     const TCHAR* value, double width, int fixedWidth, int fixedHeight,
                     int alignment, const ov_Dlg_enabled_flags_list* enabled) {
    const struct {
        const TCHAR* kind;
        const TCHAR* tile;
        bool boxed;
    } clusters[] = {{_T("radio_col"), _T("radio_column"), false},
                    {_T("radio_row"), _T("radio_row"), false},
                    {_T("boxed_radio_col"), _T("boxed_radio_column"), true},
                    {_T("boxed_radio_row"), _T("boxed_radio_row"), true}};
    // The kind picks one of the four cluster forms, and no match returns 0 without writing. A
    // boxed cluster takes its own label from labels[0] and button i's label from labels[i + 1].
    for (const auto& cluster : clusters) {
        if (!is(kind, cluster.kind))
            continue;
        Writer w(file);
        w.open(cluster.tile);
        if (cluster.boxed && ovdlg::strAt(labels, 0))
            w.str(_T("label"), label(ovdlg::strAt(labels, 0)));
        w.str(_T("value"), escape(value));
        if (fixedWidth)
            w.line(_T("          fixed_width  = true;"));
        if (fixedHeight)
            w.line(_T("          fixed_height  = true;"));
        if (const TCHAR* name = alignmentName(alignment)) {
            const TCHAR* indent = alignment >= 4 ? _T("        ") : _T("          ");
            w.line(tstring(indent) + _T("alignment = ") + name + _T(";"));
        }
        // One radio_button per key, and each is disabled when its flag in enabled (with the last
        // flag repeating) is 0.
        int count = ov_StrList_length(keys);
        for (int i = 0; i < count; ++i) {
            w.open(_T("radio_button"));
            w.key(ovdlg::strAt(keys, i));
            w.size(_T("width"), width);
            w.str(_T("label"), label(ovdlg::strAt(labels, cluster.boxed ? i + 1 : 0)));
            w.disabled(flagAt(enabled, i));
            w.close();
        }
        return w.finish();
    }
    return 0;
}

int ov_Dlg_dia_box(FILE* file, const TCHAR* kind, const TCHAR* text, double height, double width,
                   int fixedWidth, int fixedHeight, int alignment) {
    // "bc+" opens a boxed_column and "br+" a boxed_row. The brace stays open for the matching "c-"
    // or "r-" of ov_Dlg_dia_row_col, as in the progress box's "br+" … "r-".
    const TCHAR* tile = is(kind, _T("bc+"))   ? _T("boxed_column")
                        : is(kind, _T("br+")) ? _T("boxed_row")
                                              : nullptr;
    if (!tile)
        return 0;
    Writer w(file);
    w.open(tile);
    if (height > kSizeEpsilon)
        w.line(_T("    height = ") + number(height) + _T(";"));
    if (width > kSizeEpsilon)
        w.line(_T("    width = ") + number(width) + _T(";"));
    if (text)
        w.line(_T("    label = \"") + label(text) + _T("\";"));
    w.flags(fixedWidth, fixedHeight, _T("    "));
    if (const TCHAR* name = alignmentName(alignment)) {
        const TCHAR* indent = alignment >= 4 ? _T("        ") : _T("    ");
        w.line(tstring(indent) + _T("alignment = ") + name + _T(";"));
    }
    return w.result();
}

int ov_Dlg_dia_row_col(FILE* file, const TCHAR* kind, double height, double width, int fixedWidth,
                       int fixedHeight, int alignment) {
    Writer w(file);
    // The closing marks "c-", "r-" and "p-" write only the closing brace of the container opened
    // before.
    if (is(kind, _T("c-")) || is(kind, _T("r-")) || is(kind, _T("p-")))
        return w.finish();
    // "c+" opens a column and "r+" a row, both left open. Any other kind returns 0 without
    // writing.
    const TCHAR* tile = is(kind, _T("c+"))   ? _T("column")
                        : is(kind, _T("r+")) ? _T("row")
                                             : nullptr;
    if (!tile)
        return 0;
    w.open(tile);
    w.size(_T("width"), width);
    w.size(_T("height"), height);
    w.flags(fixedWidth, fixedHeight);
    w.alignment(alignment);
    return w.result();
}

int ov_Dlg_dia_image(FILE* file, const TCHAR* text, const TCHAR* key, double height, double width,
                     int fixedWidth, int fixedHeight, int alignment) {
    Writer w(file);
    w.open(_T("image"));
    w.imageLabel(text);
    w.key(key);
    w.imageCommon(height, width, fixedWidth, fixedHeight);
    w.imageAlignment(alignment);
    // Every image is written as accepting and as the default tile.
    w.line(_T("        allow_accept   = true;"));
    w.line(_T("        is_default   = true;"));
    return w.finish();
}

int ov_Dlg_dia_image_button(FILE* file, ov_StrList* keys, ov_StrList* labels,
                            const ov_Dlg_sizes_list* sizes, int fixedWidth, int fixedHeight,
                            int allowAccept, int alignment,
                            const ov_Dlg_enabled_flags_list* enabled) {
    Writer w(file);
    int count = ov_StrList_length(keys);
    // One image_button per key, with its label and enabled flag taken at the same index. Sizes
    // come from sizeAt, so the last node repeats, and a missing chain writes height and width
    // 0.000000.
    for (int i = 0; i < count; ++i) {
        w.open(_T("image_button"));
        w.imageLabel(ovdlg::strAt(labels, i));
        w.key(ovdlg::strAt(keys, i));
        const ov_Dlg_sizes_list* size = sizeAt(sizes, i);
        w.imageCommon(size ? size->first : 0, size ? size->second : 0, fixedWidth, fixedHeight);
        if (allowAccept)
            w.line(_T("        allow_accept   = true;"));
        w.imageAlignment(alignment);
        if (!flagAt(enabled, i))
            w.line(_T("        is_enabled     = FALSE;"));
        w.close();
    }
    return w.result();
}

int ov_Dlg_dia_ok(FILE* file, const TCHAR* kind) {
    // Only the names in kPredefined are accepted; each is written as a single bare statement, and
    // any other kind returns 0.
    for (const TCHAR* name : kPredefined) {
        if (is(kind, name)) {
            Writer w(file);
            w.line(_T("    ") + tstring(name) + _T(";"));
            return w.result();
        }
    }
    return 0;
}
