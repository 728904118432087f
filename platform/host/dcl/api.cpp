/* api.cpp - the programmable-dialog calls (dcl_api.h) over the process-wide state. */
#include <algorithm>

#include "dcl_host.h"
#include "dcl_state.h"
#include "os_answer.h"
#include "os_path.h"
#include "os_wholefile.h"

namespace ov::dcl {

namespace {

/* Larger dialog files are refused rather than read. */
const size_t maxFileSize = size_t(16) << 20;
/* Image steps kept per tile; the oldest go first (a full fill drops all before it anyway). */
const size_t maxImageSteps = 1000;

// Implements the dialog calls over one static DclState. A load parses a file into a TileLibrary
// kept under a new file id. A dialog is built from a library, its tiles are collected in reading
// order, and it is stored under a new number that the handle pointer carries as its value. Every
// later call maps the handle back through the dialogs map, so the handle of an erased dialog finds
// nothing. Between their start and end calls, list and image building keep their target tile and
// dialog number in the state, and they check that the dialog still exists before each use of the
// tile.
bool readFile(const TCHAR* path, tstring* text) {
    std::string bytes;
    if (!ov::os::readWholeFile(ov::os::nativePath(path), &bytes, maxFileSize))
        return false;
    *text = ov::os::fromDisk(bytes);
    return true;
}

// Records the error both in the state and with the answerer, sets *dcl_id to -1 and answers
// RTERROR, so a caller can return its result directly.
int failLoad(const tstring& path, const tstring& error, int* dcl_id) {
    state().lastLoadError = error;
    ov::os::recordEvent(_T("dcl error"), path, error);
    *dcl_id = -1;
    return RTERROR;
}

int newDialog(const TCHAR* name, int dcl_id, CLIENTFUNC def_callback, int x, int y,
              ads_hdlg* hdlg) {
    if (!hdlg)
        return RTERROR;
    *hdlg = nullptr;
    DclState& s = state();
    auto file = s.files.find(dcl_id);
    if (!name || file == s.files.end())
        return RTERROR;
    auto dialog = std::make_unique<Dialog>();
    dialog->root = file->second->buildDialog(name);
    if (!dialog->root)
        return RTERROR;
    // Numbers come from a counter that starts at 1 and is never reset except by resetDialogs, so a
    // stale handle does not match a newer dialog; the handle is this number cast to a pointer, not
    // an address.
    dialog->id = s.nextDialogId++;
    dialog->name = name;
    dialog->defaultAction = def_callback;
    // The position is taken only when both coordinates are non-negative; otherwise the dialog
    // keeps the 100, 100 that Dialog starts with.
    if (x >= 0 && y >= 0) {
        dialog->x = x;
        dialog->y = y;
    }
    // Dialog::find searches this vector, so the tiles must be collected before initial_focus is
    // looked up; an unknown focus key leaves focus null.
    collectTiles(dialog->root.get(), &dialog->tiles);
    tstring focus = dialog->root->text(_T("initial_focus"));
    dialog->focus = focus.empty() ? nullptr : dialog->find(focus);
    *hdlg = reinterpret_cast<ads_hdlg>(dialog->id);
    // The handle was written from dialog->id before this line, because the move empties the local
    // pointer.
    s.dialogs[dialog->id] = std::move(dialog);
    return RTNORM;
}

/* The keyed tile of a dialog that exists, or null. */
Tile* keyedTile(ads_hdlg hdlg, const TCHAR* key, Dialog** dialog = nullptr) {
    Dialog* d = findDialog(hdlg);
    if (!d || !key)
        return nullptr;
    if (dialog)
        *dialog = d;
    return d->find(key);
}

/* Copies a text into a caller's buffer of size characters, cut and terminated. */
int copyOut(const tstring& text, TCHAR* out, int size) {
    if (!out || size <= 0)
        return RTERROR;
    // At most size - 1 characters are copied so the terminator fits. For example, size 4 and text
    // "abcdef" give "abc" followed by 0, and size 1 gives an empty text.
    size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::copy(text.begin(), text.begin() + static_cast<long>(n), out);
    out[n] = 0;
    return RTNORM;
}

/* The tile of the list being changed, while its dialog exists. */
Tile* listTile() {
    DclState& s = state();
    // The tile belongs to its dialog, so the pointer is followed only while that dialog's number
    // is still in the map.
    if (!s.listTile || !findDialog(reinterpret_cast<ads_hdlg>(s.listDialog)))
        return nullptr;
    return s.listTile;
}

Tile* imageTile() {
    DclState& s = state();
    if (!s.imageTile || !findDialog(reinterpret_cast<ads_hdlg>(s.imageDialog)))
        return nullptr;
    return s.imageTile;
}

void addImageStep(const ImageOp& step) {
    // Callers check imageTile first; this function does not test it for null.
    Tile* tile = imageTile();
    int width, height;
    pixelSize(*tile, &width, &height);
    // A step that is not a slide and whose rectangle reaches the tile's edges clears every earlier
    // step. For example, on a 60 by 24 tile, 0, 0, 60, 24 counts as covering the tile.
    bool coversAll = !step.slide && step.x <= 0 && step.y <= 0 && step.x + step.width >= width &&
                     step.y + step.height >= height;
    if (coversAll)
        tile->image.clear();
    // The oldest step is dropped before the push, so a tile holds at most maxImageSteps steps.
    if (tile->image.size() >= maxImageSteps)
        tile->image.erase(tile->image.begin());
    tile->image.push_back(step);
}

/* A filled rectangle or a line added to the image being drawn. */
int addShape(bool vector, int x1, int y1, int x2, int y2, int color) {
    if (!imageTile())
        return RTERROR;
    ImageOp step;
    step.vector = vector;
    step.x = x1;
    step.y = y1;
    // width and height hold x2 and y2 as passed: a size for a fill, an end point for a line.
    step.width = x2;
    step.height = y2;
    step.colour = color;
    addImageStep(step);
    return RTNORM;
}

} // namespace

DclState& state() {
    static DclState s;
    return s;
}

Tile* Dialog::find(const tstring& key) const {
    if (key.empty())
        return nullptr;
    for (Tile* t : tiles)
        if (t->key() == key)
            return t;
    return nullptr;
}

Dialog* findDialog(ads_hdlg handle) {
    // The handle's value is the dialog's number, not a pointer into memory.
    auto d = state().dialogs.find(reinterpret_cast<uintptr_t>(handle));
    return d == state().dialogs.end() ? nullptr : d->second.get();
}

// Compares tile pointers against every existing dialog's tiles without following the handle, so a
// tile of an ended dialog is refused.
Dialog* findTileDialog(ads_htile handle, Tile** tile) {
    for (auto& entry : state().dialogs)
        for (Tile* t : entry.second->tiles)
            if (t == handle) {
                *tile = t;
                return entry.second.get();
            }
    return nullptr;
}

tstring renderDialog(ads_hdlg dialog) {
    Dialog* d = findDialog(dialog);
    return d ? render(*d) : tstring();
}

tstring lastLoadError() {
    return state().lastLoadError;
}

// Replacing the state destroys every library and dialog and resets both id counters to 1.
void resetDialogs() {
    state() = DclState();
}

} // namespace ov::dcl

using namespace ov::dcl;

extern "C" {

int ads_load_dialog(const TCHAR* dclfile, int* dcl_id) {
    if (!dcl_id)
        return RTERROR;
    // With no name, the error is recorded under an empty path.
    if (!dclfile)
        return failLoad(tstring(), _T("no dialog file named"), dcl_id);
    tstring text;
    if (!readFile(dclfile, &text))
        return failLoad(dclfile, tstring(dclfile) + _T(": the file cannot be read"), dcl_id);
    std::vector<Definition> definitions;
    tstring error;
    auto library = std::make_shared<TileLibrary>();
    // Either parsing or checking may fill error. The library is stored, and the last error
    // cleared, only when both succeed.
    if (!parseDcl(text, dclfile, &definitions, &error) ||
        !library->load(std::move(definitions), dclfile, &error))
        return failLoad(dclfile, error, dcl_id);
    DclState& s = state();
    s.lastLoadError.clear();
    *dcl_id = s.nextFileId++;
    s.files[*dcl_id] = library;
    return RTNORM;
}

int ads_unload_dialog(int dcl_id) {
    // erase answers how many entries it removed, so an unknown id gives RTERROR; dialogs own their
    // built tile trees and do not need the library.
    return state().files.erase(dcl_id) ? RTNORM : RTERROR;
}

int ads_new_dialog(const TCHAR* dlgname, int dcl_id, CLIENTFUNC def_callback, ads_hdlg* hdlg) {
    return newDialog(dlgname, dcl_id, def_callback, -1, -1, hdlg);
}

int ads_new_positioned_dialog(const TCHAR* dlgname, int dcl_id, CLIENTFUNC def_callback, int x,
                              int y, ads_hdlg* hdlg) {
    return newDialog(dlgname, dcl_id, def_callback, x, y, hdlg);
}

int ads_start_dialog(ads_hdlg hdlg, int* status) {
    Dialog* d = findDialog(hdlg);
    // The started flag refuses a second start of a dialog that is already running.
    if (!d || d->started || !status)
        return RTERROR;
    d->started = true;
    runDialog(d);
    *status = d->status;
    // The dialog is erased after it runs, so its handle is dead once this returns.
    state().dialogs.erase(d->id);
    return RTNORM;
}

int ads_done_positioned_dialog(ads_hdlg hdlg, int status, int* x_result, int* y_result) {
    Dialog* d = findDialog(hdlg);
    if (!d)
        return RTERROR;
    if (x_result)
        *x_result = d->x;
    if (y_result)
        *y_result = d->y;
    // A started dialog is only marked here; it stays in the map until ads_start_dialog erases it
    // after runDialog.
    d->status = status;
    d->ended = true;
    if (!d->started) {
        // Rendered before the erase, which destroys the dialog.
        ov::os::recordEvent(_T("dialog"), d->label(), render(*d));
        state().dialogs.erase(d->id);
    }
    return RTNORM;
}

int ads_done_dialog(ads_hdlg hdlg, int status) {
    return ads_done_positioned_dialog(hdlg, status, nullptr, nullptr);
}

int ads_action_tile(ads_hdlg hdlg, const TCHAR* key, CLIENTFUNC tilefunc) {
    Tile* t = keyedTile(hdlg, key);
    if (!t)
        return RTERROR;
    t->action = tilefunc;
    return RTNORM;
}

int ads_client_data_tile(ads_hdlg hdlg, const TCHAR* key, void* clientdata) {
    Tile* t = keyedTile(hdlg, key);
    if (!t)
        return RTERROR;
    t->clientData = clientdata;
    return RTNORM;
}

int ads_get_tile(ads_hdlg hdlg, const TCHAR* key, TCHAR* value, int maxlen) {
    Tile* t = keyedTile(hdlg, key);
    if (!t)
        return RTERROR;
    return copyOut(valueOf(*t), value, maxlen);
}

int ads_set_tile(ads_hdlg hdlg, const TCHAR* key, const TCHAR* value) {
    Tile* t = keyedTile(hdlg, key);
    if (!t || !value)
        return RTERROR;
    setValue(t, value);
    return RTNORM;
}

int ads_get_attr_string(ads_htile tile, const TCHAR* attr, TCHAR* value, int len) {
    Tile* t = nullptr;
    if (!attr || !findTileDialog(tile, &t))
        return RTERROR;
    const AttributeValue* v = t->attribute(attr);
    if (!v)
        return RTERROR;
    return copyOut(v->text, value, len);
}

int ads_get_attr(ads_hdlg hdlg, const TCHAR* key, const TCHAR* attr, TCHAR* value, int len) {
    Tile* t = keyedTile(hdlg, key);
    return t ? ads_get_attr_string(t, attr, value, len) : RTERROR;
}

int ads_mode_tile(ads_hdlg hdlg, const TCHAR* key, short mode) {
    Dialog* d = nullptr;
    Tile* t = keyedTile(hdlg, key, &d);
    if (!t)
        return RTERROR;
    switch (mode) {
    case MODE_ENABLE:
    case MODE_DISABLE:
        // One assignment serves both modes.
        t->enabled = mode == MODE_ENABLE;
        return RTNORM;
    case MODE_SETFOCUS:
        d->focus = t;
        return RTNORM;
    case MODE_SETSEL: /* selecting an edit box's text changes nothing the user reads */
    case MODE_FLIP:   /* nor does the highlight of an image */
        return RTNORM;
    default:
        return RTERROR;
    }
}

int ads_start_list(ads_hdlg hdlg, const TCHAR* key, short operation, short index) {
    Tile* t = keyedTile(hdlg, key);
    if (!t || (t->kind != Kind::list_box && t->kind != Kind::popup_list))
        return RTERROR;
    if (operation != LIST_NEW && operation != LIST_APPEND && operation != LIST_CHANGE)
        return RTERROR;
    // A change must start at an existing item; with 3 items, index 3 is refused.
    if (operation == LIST_CHANGE && (index < 0 || static_cast<size_t>(index) >= t->items.size()))
        return RTERROR;
    DclState& s = state();
    // The handle's value is kept so that listTile can check the dialog still exists.
    s.listDialog = reinterpret_cast<uintptr_t>(hdlg);
    s.listTile = t;
    s.listOperation = operation;
    // Only a change uses the index; new and append add at the end.
    s.listIndex = operation == LIST_CHANGE ? static_cast<size_t>(index) : 0;
    // The value is cleared with the items so that no old choice names a position past the new
    // items.
    if (operation == LIST_NEW) {
        t->items.clear();
        t->value.clear();
    }
    return RTNORM;
}

int ads_add_list(const TCHAR* item) {
    Tile* t = listTile();
    if (!t || !item)
        return RTERROR;
    DclState& s = state();
    // New and append both push at the end.
    if (s.listOperation != LIST_CHANGE) {
        t->items.push_back(item);
        return RTNORM;
    }
    // With 3 items and a change from index 2, the first item replaces item 2 and the next call is
    // refused.
    if (s.listIndex >= t->items.size())
        return RTERROR;
    t->items[s.listIndex++] = item;
    return RTNORM;
}

int ads_end_list(void) {
    DclState& s = state();
    // Whether a list was open is judged before the state is cleared. A list whose dialog has ended
    // is still closed but answers RTERROR.
    bool open = listTile() != nullptr;
    s.listTile = nullptr;
    s.listDialog = 0;
    return open ? RTNORM : RTERROR;
}

int ads_start_image(ads_hdlg hdlg, const TCHAR* key) {
    Tile* t = keyedTile(hdlg, key);
    if (!t || (t->kind != Kind::image && t->kind != Kind::image_button))
        return RTERROR;
    // A second start replaces the image target without closing the first one.
    state().imageDialog = reinterpret_cast<uintptr_t>(hdlg);
    state().imageTile = t;
    return RTNORM;
}

int ads_dimensions_tile(ads_hdlg hdlg, const TCHAR* key, short* cx, short* cy) {
    Tile* t = keyedTile(hdlg, key);
    if (!t || !cx || !cy)
        return RTERROR;
    int width, height;
    pixelSize(*t, &width, &height);
    *cx = static_cast<short>(width);
    *cy = static_cast<short>(height);
    return RTNORM;
}

int ads_fill_image(int x1, int y1, int x2, int y2, int color) {
    return addShape(false, x1, y1, x2, y2, color);
}

int ads_vector_image(int x1, int y1, int x2, int y2, int color) {
    return addShape(true, x1, y1, x2, y2, color);
}

int ads_slide_image(int x1, int y1, int x2, int y2, const TCHAR* slnam) {
    if (!imageTile() || !slnam)
        return RTERROR;
    ImageOp step;
    step.slide = true;
    step.x = x1;
    step.y = y1;
    step.width = x2;
    step.height = y2;
    step.slideName = slnam;
    addImageStep(step);
    return RTNORM;
}

int ads_end_image(void) {
    // As with ads_end_list, the state is cleared whether or not a live image was open.
    bool open = imageTile() != nullptr;
    state().imageTile = nullptr;
    state().imageDialog = 0;
    return open ? RTNORM : RTERROR;
}

} // extern "C"
