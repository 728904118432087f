/* dcl_tiles.h - tiles as a dialog holds them: the kinds the host knows, the predefined
 * tiles, building a dialog's tile tree from a file's definitions, and tile values. */
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "dcl_api.h"
#include "dcl_syntax.h"

namespace ov::dcl {

enum class Kind {
    dialog,
    row,
    column,
    boxed_row,
    boxed_column,
    radio_row,
    radio_column,
    boxed_radio_row,
    boxed_radio_column,
    concatenation,
    paragraph,
    button,
    edit_box,
    image,
    image_button,
    list_box,
    popup_list,
    radio_button,
    slider,
    toggle,
    text,
    text_part,
    spacer
};

/* One drawing step of an image: a filled rectangle, a line (from x, y to width, height) or
 * a slide. */
struct ImageOp {
    bool slide = false;
    bool vector = false;
    int x = 0, y = 0, width = 0, height = 0;
    int colour = 0;
    tstring slideName;
};

struct Tile {
    Kind kind = Kind::spacer;
    tstring kindName;                  /* the host's name of the kind, as "edit_box" */
    std::vector<Attribute> attributes; /* one per name, the last setting kept */
    std::vector<std::unique_ptr<Tile>> children;
    Tile* parent = nullptr;

    /* What the user sees and changes. */
    tstring value; /* see valueOf; radio clusters keep theirs in their buttons */
    bool enabled = true;
    std::vector<tstring> items; /* list box and popup list */
    std::vector<ImageOp> image; /* image and image button */

    /* What the application set. */
    CLIENTFUNC action = NULLCB;
    void* clientData = nullptr;

    /* The attribute of that name, or null. */
    const AttributeValue* attribute(const tstring& name) const;
    /* Its text, or an empty text. */
    tstring text(const tstring& name) const;
    /* True when the attribute is the word true (in any case). */
    bool flag(const tstring& name) const;
    /* The attribute as a number, or byDefault when it is absent or no number. */
    double number(const tstring& name, double byDefault) const;
    tstring key() const { return text(_T("key")); }
    bool isCluster() const;
    bool isRadioCluster() const;
};

/* The definitions of one file, with the predefined tiles (spacer_0, spacer_1, errtile,
 * retirement_button, ok_button, cancel_button, help_button, info_button, ok_only, ok_cancel,
 * ok_cancel_help, ok_cancel_help_info, ok_cancel_help_errtile, ok_cancel_err, the
 * prototypes default_dcl_settings, default_button, default_dialog, image_block, icon_image,
 * edit12_box, edit32_box, text_25, and the colour tiles: swatch (an image button of one
 * colour), the rows of swatches color_palette_1_7, color_palette_1_9, color_palette_0_9 and
 * color_palette_250_255 (keyed by their colour numbers), and std_rq_color, the body of a
 * colour request: the swatches of colours 1 to 9 and 250 to 255, the buttons "bylayer" and
 * "byblock", the edit box "color_edit" with the sample image "color_image", and
 * ok_cancel_help_errtile; the tiles of a tolerance dialog: fcf_ibut (an image button of a
 * symbol), fcf_ibut1 (a narrower one, of a condition), fcf_ebox (an edit box of a value) and
 * fcf_ebox1 (a shorter one, of a datum's value); and the parts of a files dialog: files_topdf, the
 * pattern's edit box "pedit" over the directory's text "dirtext", and files_bottomdf, the file's
 * edit box "fedit" (accepting on Enter) over ok_cancel and errtile) behind them: a definition of
 * the file hides a predefined one of the same name. An error is reported for the first definition
 * in the file that does not build. */
class TileLibrary {
public:
    static const long maxTiles = 10000;

    /* Takes the definitions of a parsed file and checks that every one of them builds
     * (known tile types, no tile defined through itself, tiles only inside clusters, at
     * most maxTiles tiles). False with the error naming the file and line otherwise. */
    bool load(std::vector<Definition> definitions, const tstring& fileName, tstring* error);

    /* Builds the dialog of that name with every tile's starting state, or null when the
     * file defines no dialog of that name. */
    std::unique_ptr<Tile> buildDialog(const tstring& name) const;

private:
    /* Builds one tile; depth counts the definitions followed, budget the tiles that may
     * still be made (definitions used many times can multiply a small file into more tiles
     * than memory holds). */
    std::unique_ptr<Tile> build(const TileSyntax& syntax, int depth, long* budget,
                                tstring* error) const;
    const Definition* find(const tstring& name) const;

    std::map<tstring, Definition> definitions_;
    tstring fileName_;
};

/* The tile's value as ads_get_tile answers it. */
tstring valueOf(const Tile& tile);
/* Sets the value as ads_set_tile does (dcl_api.h). */
void setValue(Tile* tile, const tstring& value);
/* The positions of a list value ("0 2"), or false when it holds anything else. */
bool listPositions(const tstring& value, std::vector<long>* positions);
/* The radio cluster a radio button belongs to, or null. */
Tile* radioClusterOf(const Tile& tile);

/* The tiles of a tree in reading order (the root first). */
void collectTiles(Tile* root, std::vector<Tile*>* tiles);

/* The pixel size of a tile: 6 pixels a character width, 12 a character height. */
void pixelSize(const Tile& tile, int* width, int* height);

} // namespace ov::dcl
