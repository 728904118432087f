/* dcl_state.h - the process-wide state of the dialog calls: loaded files, dialogs that
 * exist, the list or image being built; and the runner that the calls share. */
#pragma once

#include <stdint.h>

#include <map>
#include <memory>

#include "dcl_tiles.h"

namespace ov::dcl {

/* A dialog from its creation until it ends. */
struct Dialog {
    uintptr_t id = 0; /* the handle's value; never used again */
    tstring name;
    std::unique_ptr<Tile> root;
    std::vector<Tile*> tiles; /* reading order */
    CLIENTFUNC defaultAction = NULLCB;
    int x = 100, y = 100;
    bool started = false;
    bool ended = false;
    int status = DLGCANCEL;
    Tile* focus = nullptr;

    /* The first tile with that key, or null (also for an empty key). */
    Tile* find(const tstring& key) const;
    tstring label() const { return root->text(_T("label")); }
};

struct DclState {
    std::map<int, std::shared_ptr<const TileLibrary>> files;
    int nextFileId = 1;
    std::map<uintptr_t, std::unique_ptr<Dialog>> dialogs;
    uintptr_t nextDialogId = 1;
    tstring lastLoadError;

    /* The list being changed (ads_start_list .. ads_end_list). */
    uintptr_t listDialog = 0;
    Tile* listTile = nullptr;
    short listOperation = 0;
    size_t listIndex = 0;

    /* The image being drawn (ads_start_image .. ads_end_image). */
    uintptr_t imageDialog = 0;
    Tile* imageTile = nullptr;
};

DclState& state();

/* The dialog of a handle that exists, or null. */
Dialog* findDialog(ads_hdlg handle);
/* The dialog of a tile handle of a dialog that exists, or null; *tile receives the tile. */
Dialog* findTileDialog(ads_htile handle, Tile** tile);

/* Asks the user until the dialog is ended (dcl_host.h). */
void runDialog(Dialog* dialog);

/* The text rendering of a dialog (dcl_host.h). */
tstring render(const Dialog& dialog);

} // namespace ov::dcl
