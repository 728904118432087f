/* render.cpp - a dialog as text, for the person at a terminal and for transcripts. */
#include "dcl_state.h"

namespace ov::dcl {

namespace {

// Only a newline is escaped, as \n. Quotes and backslashes are copied as they are, so x\y"& is
// shown as "x\y"&".
tstring quoted(const tstring& text) {
    tstring q = _T("\"");
    for (TCHAR c : text)
        q += c == '\n' ? tstring(_T("\\n")) : tstring(1, c);
    return q + _T("\"");
}

tstring imageText(const Tile& tile) {
    int width, height;
    pixelSize(tile, &width, &height);
    // The tile's pixel size comes first, then each drawing step. The first step is joined by ':'
    // and later ones by ';', e.g. " 60x30: vector 0,0 10,5 colour 1".
    tstring text = _T(" ") + decimal(width) + _T("x") + decimal(height);
    const TCHAR* separator = _T(":");
    for (const ImageOp& step : tile.image) {
        text += separator;
        separator = _T(";");
        // A vector shows its second point as "w,h". Fills and slides show their size as "WxH".
        // Slides carry no colour.
        text += step.slide ? _T(" slide ") + step.slideName
                           : tstring(step.vector ? _T(" vector") : _T(" fill"));
        text += _T(" ") + decimal(step.x) + _T(",") + decimal(step.y) +
                (step.vector ? _T(" ") + decimal(step.width) + _T(",") + decimal(step.height)
                             : _T(" ") + decimal(step.width) + _T("x") + decimal(step.height));
        if (!step.slide)
            text += _T(" colour ") + decimal(step.colour);
    }
    return text;
}

/* The marks of a tile's state, as " (default, disabled)". */
tstring marks(const Dialog& d, const Tile& tile) {
    // The first mark that is on opens with " (", and each later one adds ", ". With none on the
    // result stays empty and no parentheses appear.
    tstring m;
    auto add = [&](bool on, const TCHAR* mark) {
        if (on)
            m += (m.empty() ? _T(" (") : _T(", ")) + tstring(mark);
    };
    add(tile.kind == Kind::list_box && tile.flag(_T("multiple_select")), _T("multiple"));
    add(tile.flag(_T("is_default")), _T("default"));
    add(tile.flag(_T("is_cancel")), _T("cancel"));
    add(!tile.enabled, _T("disabled"));
    add(d.focus == &tile, _T("focus"));
    return m.empty() ? m : m + _T(")");
}

void renderTile(const Dialog& d, const Tile& tile, int indent, tstring* out) {
    // Two spaces per level of indent. The key is shown in angle brackets only when the tile has
    // one.
    tstring pad(static_cast<size_t>(indent) * 2, ' ');
    tstring key = tile.key();
    tstring head = pad + (key.empty() ? tstring() : _T("<") + key + _T("> "));
    tstring label = tile.text(_T("label"));
    int inner = indent;
    switch (tile.kind) {
    // The dialog's heading is never padded, whatever the indent.
    case Kind::dialog:
        *out += _T("== ") + label + _T(" ==\n");
        break;
    case Kind::spacer:
    // Layout containers print nothing, and their children stay at the same indent.
    case Kind::row:
    case Kind::column:
    case Kind::concatenation:
    case Kind::paragraph:
        break;
    case Kind::boxed_row:
    case Kind::boxed_column:
        // A labelled box prints "[label]" and indents its children one level. An unlabelled box is
        // invisible, like a row.
        if (!label.empty()) {
            *out += pad + _T("[") + label + _T("]\n");
            inner++;
        }
        break;
    case Kind::text:
    case Kind::text_part:
        // Text is printed only when it has a value or a key. This keeps empty spacer-like text out
        // of the output.
        if (!tile.value.empty() || !key.empty())
            *out += head + quoted(tile.value) + _T("\n");
        break;
    case Kind::button:
    case Kind::image:
    case Kind::image_button:
        *out += head + tile.kindName + (label.empty() ? tstring() : _T(" ") + quoted(label)) +
                (tile.kind == Kind::button ? tstring() : imageText(tile)) + marks(d, tile) +
                _T("\n");
        break;
    default:
        *out += head + tile.kindName + (label.empty() ? tstring() : _T(" ") + quoted(label)) +
                _T(" = ") + quoted(valueOf(tile)) + marks(d, tile) + _T("\n");
        inner++;
        break;
    }
    if (tile.kind == Kind::list_box || tile.kind == Kind::popup_list) {
        std::vector<long> chosen;
        listPositions(tile.value, &chosen);
        // Items are listed under the tile with four extra spaces. A "*" marks each position named
        // in the value, so the value "0 2" marks items 0 and 2.
        for (size_t i = 0; i < tile.items.size(); i++) {
            bool on = false;
            for (long c : chosen)
                on = on || static_cast<size_t>(c) == i;
            *out += pad + _T("    ") + decimal(static_cast<long>(i)) + (on ? _T("* ") : _T("  ")) +
                    tile.items[i] + _T("\n");
        }
    }
    for (const auto& child : tile.children)
        renderTile(d, *child, inner, out);
}

} // namespace

tstring render(const Dialog& dialog) {
    tstring text;
    // Rendering starts at the root with indent 0. The last trailing newline is dropped so the text
    // ends on its last line.
    renderTile(dialog, *dialog.root, 0, &text);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace ov::dcl
