/* tiles.cpp - building a dialog's tile tree from definitions, and tile values
 * (dcl_tiles.h). */
#include "dcl_tiles.h"

#include <stdlib.h>

#include <algorithm>

namespace ov::dcl {

namespace {

// Maps a built-in tile kind name to its Kind. The search is exact and case-sensitive.
const struct {
    const TCHAR* name;
    Kind kind;
} kinds[] = {
    {_T("dialog"), Kind::dialog},
    {_T("row"), Kind::row},
    {_T("column"), Kind::column},
    {_T("boxed_row"), Kind::boxed_row},
    {_T("boxed_column"), Kind::boxed_column},
    {_T("radio_row"), Kind::radio_row},
    {_T("radio_column"), Kind::radio_column},
    {_T("boxed_radio_row"), Kind::boxed_radio_row},
    {_T("boxed_radio_column"), Kind::boxed_radio_column},
    {_T("concatenation"), Kind::concatenation},
    {_T("paragraph"), Kind::paragraph},
    {_T("button"), Kind::button},
    {_T("edit_box"), Kind::edit_box},
    {_T("image"), Kind::image},
    {_T("image_button"), Kind::image_button},
    {_T("list_box"), Kind::list_box},
    {_T("popup_list"), Kind::popup_list},
    {_T("radio_button"), Kind::radio_button},
    {_T("slider"), Kind::slider},
    {_T("toggle"), Kind::toggle},
    {_T("text"), Kind::text},
    {_T("text_part"), Kind::text_part},
    {_T("spacer"), Kind::spacer},
};

/* The predefined tiles, written in the language itself. */
const TCHAR* const predefinedText = _T(R"(
spacer_0 : spacer { height = 0; width = 0; }
spacer_1 : spacer { height = 1; width = 1; }
errtile : text { key = "error"; width = 35; }
retirement_button : button { fixed_width = true; width = 8; alignment = centered; }
ok_button : retirement_button { key = "accept"; label = "OK"; is_default = true; }
cancel_button : retirement_button { key = "cancel"; label = "Cancel"; is_cancel = true; }
help_button : retirement_button { key = "help"; label = "Help..."; is_help = true; }
info_button : retirement_button { key = "info"; label = "Info..."; }
ok_only : column { fixed_width = true; alignment = centered; : ok_button { is_cancel = true; } }
ok_cancel : row { fixed_width = true; alignment = centered; ok_button; : spacer { width = 2; }
    cancel_button; }
ok_cancel_help : row { fixed_width = true; alignment = centered; ok_button;
    : spacer { width = 2; } cancel_button; : spacer { width = 2; } help_button; }
ok_cancel_help_info : row { fixed_width = true; alignment = centered; ok_button;
    : spacer { width = 2; } cancel_button; : spacer { width = 2; } help_button;
    : spacer { width = 2; } info_button; }
ok_cancel_help_errtile : column { ok_cancel_help; errtile; }
ok_cancel_err : column { ok_cancel; errtile; }
default_dcl_settings : spacer { height = 0; width = 0; audit_level = 1; }
default_button : button { }
default_dialog : dialog { }
image_block : image { is_tab_stop = false; }
icon_image : image_button { color = 0; width = 4.5; aspect_ratio = 1; }
edit12_box : edit_box { edit_width = 12; edit_limit = 12; }
edit32_box : edit_box { edit_width = 32; edit_limit = 32; }
text_25 : text { width = 25; }
swatch : image_button { width = 3; aspect_ratio = 1; fixed_width = true; fixed_height = true;
    allow_accept = true; }
color_palette_1_7 : row { fixed_width = true;
    : swatch { key = "1"; color = 1; } : swatch { key = "2"; color = 2; }
    : swatch { key = "3"; color = 3; } : swatch { key = "4"; color = 4; }
    : swatch { key = "5"; color = 5; } : swatch { key = "6"; color = 6; }
    : swatch { key = "7"; color = 7; } }
color_palette_1_9 : row { fixed_width = true; color_palette_1_7;
    : swatch { key = "8"; color = 8; } : swatch { key = "9"; color = 9; } }
color_palette_0_9 : row { fixed_width = true; : swatch { key = "0"; color = 0; }
    color_palette_1_9; }
color_palette_250_255 : row { fixed_width = true;
    : swatch { key = "250"; color = 250; } : swatch { key = "251"; color = 251; }
    : swatch { key = "252"; color = 252; } : swatch { key = "253"; color = 253; }
    : swatch { key = "254"; color = 254; } : swatch { key = "255"; color = 255; } }
std_rq_color : column {
    : boxed_column { label = "Standard colors"; color_palette_1_9; color_palette_250_255; }
    : row { : button { key = "bylayer"; label = "By&Layer"; }
        : button { key = "byblock"; label = "By&Block"; } }
    : row { : edit_box { key = "color_edit"; label = "&Color:"; edit_width = 8; }
        : image { key = "color_image"; width = 3; aspect_ratio = 1; fixed_width = true; } }
    ok_cancel_help_errtile; }
fcf_ibut : image_button { width = 4.5; height = 1.5; fixed_width = true;
    fixed_height = true; color = 0; }
fcf_ibut1 : fcf_ibut { width = 3; }
fcf_ebox : edit_box { edit_width = 8; edit_limit = 16; fixed_width = true; }
fcf_ebox1 : fcf_ebox { edit_width = 4; edit_limit = 8; }
files_topdf : column {
    : edit_box { key = "pedit"; label = "Pattern:"; edit_width = 35; }
    : row { : text { label = "Directory:"; } : text { key = "dirtext"; width = 35; } } }
files_bottomdf : column {
    : edit_box { key = "fedit"; label = "File:"; allow_accept = true; }
    ok_cancel; errtile; }
)");

// The predefined tiles are parsed once, on the first call, into a function-local static. A parse
// error's message is discarded, and a later definition with the same name would replace an earlier
// one.
const std::map<tstring, Definition>& predefined() {
    static const std::map<tstring, Definition> table = [] {
        std::vector<Definition> parsed;
        tstring error;
        parseDcl(predefinedText, _T("predefined tiles"), &parsed, &error);
        std::map<tstring, Definition> byName;
        for (Definition& d : parsed)
            byName[d.name] = std::move(d);
        return byName;
    }();
    return table;
}

bool kindOf(const tstring& name, Kind* kind) {
    for (const auto& k : kinds)
        if (name == k.name) {
            *kind = k.kind;
            return true;
        }
    return false;
}

// Replacing in place keeps each name unique in the list. A derived tile's setting therefore
// overrides the one it inherited, and Tile::attribute sees only one.
void setAttribute(Tile* tile, const Attribute& a) {
    for (Attribute& old : tile->attributes)
        if (old.name == a.name) {
            old = a;
            return;
        }
    tile->attributes.push_back(a);
}

/* Splits a list attribute at its line breaks. */
std::vector<tstring> splitLines(const tstring& text) {
    // "a\nb\nc" gives three items. A trailing break adds an empty last item, and empty text gives
    // one empty item.
    std::vector<tstring> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == tstring::npos ? tstring::npos : end - start));
        if (end == tstring::npos)
            return lines;
        start = end + 1;
    }
}

/* Gives a built tree the starting state its attributes describe. */
void initialise(Tile* tile) {
    // A tile is disabled only by the word false, in any case. A quoted string "false" leaves it
    // enabled.
    const AttributeValue* enabled = tile->attribute(_T("is_enabled"));
    tile->enabled = !(enabled && enabled->kind == AttributeValue::word &&
                      _tcsicmp(enabled->text.c_str(), _T("false")) == 0);
    // Items are taken only when a list attribute is present. Otherwise any items already held
    // stay.
    if (tile->attribute(_T("list")))
        tile->items = splitLines(tile->text(_T("list")));
    switch (tile->kind) {
    case Kind::text:
    case Kind::text_part:
        tile->value =
            tile->attribute(_T("value")) ? tile->text(_T("value")) : tile->text(_T("label"));
        break;
    // A slider starts at value, else at min_value, else at "0".
    case Kind::slider:
        tile->value =
            tile->attribute(_T("value")) ? tile->text(_T("value")) : tile->text(_T("min_value"));
        if (tile->value.empty())
            tile->value = _T("0");
        break;
    case Kind::toggle:
    case Kind::radio_button:
        tile->value = tile->text(_T("value")) == _T("1") ? _T("1") : _T("0");
        break;
    default:
        tile->value = tile->text(_T("value"));
        break;
    }
    // Lists and edit boxes pass their start value through setValue. The same range and limit rules
    // then hold as for later changes; items were set above, so list positions are checked against
    // them.
    if (tile->kind == Kind::list_box || tile->kind == Kind::popup_list ||
        tile->kind == Kind::edit_box)
        setValue(tile, tile->value);
    for (auto& child : tile->children)
        initialise(child.get());
    // This runs after the children are initialised, so a cluster's value overrides whatever the
    // buttons' own values chose.
    if (tile->isRadioCluster() && tile->attribute(_T("value")))
        setValue(tile, tile->text(_T("value")));
}

} // namespace

const AttributeValue* Tile::attribute(const tstring& name) const {
    for (const Attribute& a : attributes)
        if (a.name == name)
            return &a.value;
    return nullptr;
}

tstring Tile::text(const tstring& name) const {
    const AttributeValue* v = attribute(name);
    return v ? v->text : tstring();
}

// True only for the word true, in any case. A quoted "true", a missing attribute or a number gives
// false.
bool Tile::flag(const tstring& name) const {
    const AttributeValue* v = attribute(name);
    return v && v->kind == AttributeValue::word && _tcsicmp(v->text.c_str(), _T("true")) == 0;
}

// A present attribute that is not a number gives byDefault, the same as a missing one.
double Tile::number(const tstring& name, double byDefault) const {
    const AttributeValue* v = attribute(name);
    if (!v || v->kind != AttributeValue::number)
        return byDefault;
    return _tcstod(v->text.c_str(), nullptr);
}

bool Tile::isCluster() const {
    // Relies on Kind listing every cluster kind up to paragraph first.
    return kind <= Kind::paragraph;
}

bool Tile::isRadioCluster() const {
    return kind == Kind::radio_row || kind == Kind::radio_column || kind == Kind::boxed_radio_row ||
           kind == Kind::boxed_radio_column;
}

// The file's own definitions shadow predefined ones of the same name.
const Definition* TileLibrary::find(const tstring& name) const {
    auto own = definitions_.find(name);
    if (own != definitions_.end())
        return &own->second;
    auto base = predefined().find(name);
    return base != predefined().end() ? &base->second : nullptr;
}

std::unique_ptr<Tile> TileLibrary::build(const TileSyntax& syntax, int depth, long* budget,
                                         tstring* error) const {
    // One budget is shared by the whole recursive build. It is decremented for every tile made,
    // including those made through a base definition, so a deep or wide expansion stops at
    // maxTiles.
    if (--*budget < 0) {
        *error = errorAt(fileName_, syntax.line,
                         _T("more than ") + decimal(maxTiles) + _T(" tiles in one definition"));
        return nullptr;
    }
    std::unique_ptr<Tile> tile;
    Kind kind;
    if (kindOf(syntax.base, &kind)) {
        tile = std::make_unique<Tile>();
        tile->kind = kind;
        tile->kindName = syntax.base;
    } else {
        const Definition* d = find(syntax.base);
        if (!d) {
            *error =
                errorAt(fileName_, syntax.line, _T("unknown tile \"") + syntax.base + _T("\""));
            return nullptr;
        }
        // depth grows only when following a base definition, not for children. A loop such as "a :
        // b {}" with "b : a {}" is stopped after 33 steps.
        if (depth > 32) {
            *error = errorAt(fileName_, syntax.line,
                             _T("the tile \"") + syntax.base + _T("\" is defined through itself"));
            return nullptr;
        }
        // kindName stays the built-in name reached at the end of the base chain.
        tile = build(d->tile, depth + 1, budget, error);
        if (!tile)
            return nullptr;
    }
    // This use's attributes override the base's. Its children are added after the base's.
    for (const Attribute& a : syntax.attributes)
        setAttribute(tile.get(), a);
    for (const TileSyntax& c : syntax.children) {
        if (!tile->isCluster()) {
            *error = errorAt(fileName_, c.line,
                             _T("a ") + tile->kindName + _T(" cannot hold other tiles"));
            return nullptr;
        }
        std::unique_ptr<Tile> child = build(c, depth, budget, error);
        if (!child)
            return nullptr;
        if (child->kind == Kind::dialog) {
            *error = errorAt(fileName_, c.line, _T("a dialog cannot stand inside another tile"));
            return nullptr;
        }
        // The raw parent pointer stays valid because children are held by unique_ptr, so moving a
        // tile does not move it in memory.
        child->parent = tile.get();
        tile->children.push_back(std::move(child));
    }
    return tile;
}

bool TileLibrary::load(std::vector<Definition> definitions, const tstring& fileName,
                       tstring* error) {
    fileName_ = fileName;
    definitions_.clear();
    // definitions_ is ordered by name, so the loop follows the file's order instead. A name
    // defined twice keeps its last body and is built twice.
    std::vector<tstring> fileOrder; // so that the first error of the file is the one reported
    for (Definition& d : definitions) {
        fileOrder.push_back(d.name);
        definitions_[d.name] = std::move(d);
    }
    for (const tstring& name : fileOrder) {
        long budget = maxTiles;
        // Each tree is built only to find errors, then dropped. Any error empties the library.
        if (!build(definitions_[name].tile, 0, &budget, error)) {
            definitions_.clear();
            return false;
        }
    }
    return true;
}

std::unique_ptr<Tile> TileLibrary::buildDialog(const tstring& name) const {
    // Only the loaded file's own definitions can be opened as dialogs. A build error's message is
    // dropped, and a root that is not a dialog also gives null.
    auto d = definitions_.find(name);
    if (d == definitions_.end())
        return nullptr;
    tstring error;
    long budget = maxTiles;
    std::unique_ptr<Tile> root = build(d->second.tile, 0, &budget, &error);
    if (!root || root->kind != Kind::dialog)
        return nullptr;
    initialise(root.get());
    return root;
}

// Reads blank-separated unsigned decimals. It returns false at the first bad character but keeps
// the positions read so far: "2 0 7 x" gives 2, 0, 7 and false. Only spaces separate, and a
// leading '-' fails.
bool listPositions(const tstring& value, std::vector<long>* positions) {
    positions->clear();
    const TCHAR* p = value.c_str();
    for (;;) {
        while (*p == ' ')
            p++;
        if (!*p)
            return true;
        if (*p < '0' || *p > '9')
            return false;
        TCHAR* end;
        positions->push_back(_tcstol(p, &end, 10));
        if (*end && *end != ' ')
            return false;
        p = end;
    }
}

// Returns the nearest enclosing radio cluster, skipping other clusters between.
Tile* radioClusterOf(const Tile& tile) {
    for (Tile* t = tile.parent; t; t = t->parent)
        if (t->isRadioCluster())
            return t;
    return nullptr;
}

// Pre-order, with the root first.
void collectTiles(Tile* root, std::vector<Tile*>* tiles) {
    tiles->push_back(root);
    for (auto& child : root->children)
        collectTiles(child.get(), tiles);
}

// A cluster's value is the key of the first chosen button in pre-order. It is empty when none is
// chosen.
tstring valueOf(const Tile& tile) {
    if (!tile.isRadioCluster())
        return tile.value;
    std::vector<Tile*> inside;
    collectTiles(const_cast<Tile*>(&tile), &inside);
    for (Tile* t : inside)
        if (t->kind == Kind::radio_button && t->value == _T("1"))
            return t->key();
    return tstring();
}

/* Sets one radio button of a cluster and clears the others. */
static void chooseRadio(Tile* cluster, const Tile* chosen) {
    std::vector<Tile*> inside;
    collectTiles(cluster, &inside);
    for (Tile* t : inside)
        if (t->kind == Kind::radio_button)
            t->value = t == chosen ? _T("1") : _T("0");
}

void setValue(Tile* tile, const tstring& value) {
    switch (tile->kind) {
    case Kind::toggle:
        tile->value = value == _T("1") ? _T("1") : _T("0");
        break;
    case Kind::radio_button:
        // A "1" inside a cluster chooses this button and clears the rest. A "0" clears only this
        // one.
        if (value == _T("1") && radioClusterOf(*tile))
            chooseRadio(radioClusterOf(*tile), tile);
        else
            tile->value = value == _T("1") ? _T("1") : _T("0");
        break;
    case Kind::edit_box: {
        // The default limit is 132; a limit of zero or below disables truncation. For example,
        // with limit 20 a 25-character value keeps its first 20.
        long limit = static_cast<long>(tile->number(_T("edit_limit"), 132));
        tile->value = limit > 0 && value.size() > static_cast<size_t>(limit)
                          ? value.substr(0, static_cast<size_t>(limit))
                          : value;
        break;
    }
    case Kind::list_box:
    case Kind::popup_list: {
        // Positions are kept in the order given, dropping those out of range and repeats. The
        // repeat test wraps both strings in blanks, so "1" is not found inside "12". A
        // single-select list stops after the first kept position; with three items, "2 0 7 x"
        // keeps "2 0".
        std::vector<long> positions;
        listPositions(value, &positions);
        bool several = tile->kind == Kind::list_box && tile->flag(_T("multiple_select"));
        tstring kept;
        for (long p : positions) {
            if (p < 0 || static_cast<size_t>(p) >= tile->items.size())
                continue;
            tstring text = decimal(p);
            if ((_T(" ") + kept + _T(" ")).find(_T(" ") + text + _T(" ")) != tstring::npos)
                continue;
            kept += (kept.empty() ? _T("") : _T(" ")) + text;
            if (!several)
                break;
        }
        tile->value = kept;
        break;
    }
    default:
        // The last button whose key matches wins. An empty or unknown value clears every button.
        if (tile->isRadioCluster()) {
            std::vector<Tile*> inside;
            collectTiles(tile, &inside);
            const Tile* chosen = nullptr;
            for (Tile* t : inside)
                if (t->kind == Kind::radio_button && t->key() == value && !value.empty())
                    chosen = t;
            chooseRadio(tile, chosen);
        } else {
            tile->value = value;
        }
        break;
    }
}

/* A size in characters to pixels, kept within what a 16-bit pixel count holds. */
static int pixels(double characters, int pixelsEach) {
    // Negative sizes count as zero. Adding 0.5 before truncating rounds to the nearest pixel.
    double p = std::min(std::max(characters, 0.0) * pixelsEach + 0.5, 32767.0);
    return static_cast<int>(p);
}

// Six pixels per character of width and twelve per line of height. A 4x2 image button is thus
// 24x24.
void pixelSize(const Tile& tile, int* width, int* height) {
    *width = pixels(tile.number(_T("width"), 0), 6);
    *height = pixels(tile.number(_T("height"), 0), 12);
}

} // namespace ov::dcl
