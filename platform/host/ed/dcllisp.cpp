/* dcllisp.cpp - the dialog language from Lisp, added to every Lisp namespace: load_dialog,
 * unload_dialog, new_dialog, start_dialog, done_dialog, term_dialog, action_tile, set_tile,
 * get_tile, get_attr, mode_tile, client_data_tile, start_list, add_list, end_list, dimx_tile,
 * dimy_tile, start_image, fill_image, vector_image, slide_image and end_image, over the
 * programmable-dialog calls (dcl_api.h).
 *
 * The tile functions work on the current dialog: the newest one created from Lisp that has
 * not ended. An action is Lisp text, evaluated with $key, $value, $reason, $data, $x and $y
 * bound to what the user did; an action that fails reports the error as the command line
 * does and ends its dialog with status 0. A call out of order (no current dialog, an unknown
 * key) answers nil. */
#include <algorithm>
#include <map>

#include "dcl_api.h"
#include "ed_api.h"
#include "ed_lisp.h"

using namespace hostlisp;
using hosted::checkCount;
using hosted::integerArgument;
using hosted::textArgument;

namespace {

const size_t kPathLength = 4096;
const int kValueLength = 4096;

// What Lisp gave the dialogs it created, by dialog handle.
struct LispDialog {
    ads_hdlg handle = nullptr;
    std::map<tstring, tstring> actions; // by key
    std::map<tstring, tstring> data;    // client data, by key
    tstring defaultAction;
    bool started = false;
};

std::vector<LispDialog>& dialogs() {
    static std::vector<LispDialog> open;
    return open;
}

// The current dialog, or null (also when nothing that Lisp created is left).
LispDialog* current() {
    return dialogs().empty() ? nullptr : &dialogs().back();
}

LispDialog* byHandle(ads_hdlg handle) {
    for (LispDialog& d : dialogs())
        if (d.handle == handle)
            return &d;
    return nullptr;
}

void forget(ads_hdlg handle) {
    for (auto d = dialogs().begin(); d != dialogs().end(); ++d)
        if (d->handle == handle) {
            dialogs().erase(d);
            return;
        }
}

short shortArgument(const ValuePtr& value) {
    int32_t n = integerArgument(value);
    if (n < -32768 || n > 32767)
        badArgumentType("fixnump", value);
    return static_cast<short>(n);
}

ValuePtr answer(int status, const ValuePtr& value) {
    return status == RTNORM ? value : nullptr;
}

// Binds a symbol for the length of a scope, restoring its value afterwards.
class Binding {
public:
    Binding(Interpreter& in, const tstring& name, ValuePtr value)
        : in_(in), name_(name), saved_(in.symbolValue(name)) {
        in_.setSymbolValue(name_, std::move(value));
    }
    ~Binding() { in_.setSymbolValue(name_, saved_); }
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

private:
    Interpreter& in_;
    tstring name_;
    ValuePtr saved_;
};

tstring attributeOf(ads_htile tile, const TCHAR* name) {
    TCHAR text[kValueLength];
    return ads_get_attr_string(tile, name, text, kValueLength) == RTNORM ? tstring(text)
                                                                         : tstring();
}

// The tile whose action runs, for done_dialog's status; null outside actions.
ads_htile& runningTile() {
    static ads_htile tile = nullptr;
    return tile;
}

// The callback of every tile with a Lisp action: evaluates the action text.
void runAction(ads_callback_packet* packet) {
    LispDialog* d = byHandle(packet->dialog);
    if (!d)
        return;
    tstring key = attributeOf(packet->tile, _T("key"));
    auto own = d->actions.find(key);
    tstring text = own != d->actions.end() ? own->second : d->defaultAction;
    auto data = d->data.find(key);
    Interpreter& in = currentInterpreter();
    Binding keyBinding(in, _T("$KEY"), makeStr(key));
    Binding valueBinding(in, _T("$VALUE"), makeStr(packet->value ? packet->value : _T("")));
    Binding reasonBinding(in, _T("$REASON"), makeInt(packet->reason));
    Binding dataBinding(in, _T("$DATA"), data != d->data.end() ? makeStr(data->second) : nullptr);
    Binding xBinding(in, _T("$X"), makeInt(static_cast<int32_t>(packet->x)));
    Binding yBinding(in, _T("$Y"), makeInt(static_cast<int32_t>(packet->y)));
    ads_htile outer = runningTile();
    runningTile() = packet->tile;
    Interpreter::Result result = in.evaluate(text);
    runningTile() = outer;
    if (!result.ok)
        ads_done_dialog(packet->dialog, DLGCANCEL);
}

tstring withExtension(const tstring& name, const TCHAR* extension) {
    size_t slash = name.find_last_of(_T("/\\"));
    return name.find(_T('.'), slash == tstring::npos ? 0 : slash + 1) == tstring::npos
               ? name + extension
               : name;
}

// (load_dialog file): the id of the loaded file (".dcl" added to a name without an
// extension, looked up on the host's search path), or a negative number.
ValuePtr loadDialog(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    tstring name = withExtension(textArgument(args[0]), _T(".dcl"));
    TCHAR path[kPathLength];
    int id = -1;
    if (acedFindFile(name.c_str(), path, kPathLength) != RTNORM ||
        ads_load_dialog(path, &id) != RTNORM)
        return makeInt(-1);
    return makeInt(id);
}

ValuePtr unloadDialog(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    ads_unload_dialog(integerArgument(args[0]));
    return nullptr;
}

// (new_dialog name id [action [point]]): T when the dialog was created, which makes it the
// current one; nil otherwise.
ValuePtr newDialog(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 2, 4);
    const tstring& name = textArgument(args[0]);
    int id = integerArgument(args[1]);
    tstring action = args.size() > 2 ? textArgument(args[2]) : tstring();
    int x = -1, y = -1;
    ads_point at;
    if (args.size() > 3 && hosted::point(args[3], at)) {
        x = static_cast<int>(at[0]);
        y = static_cast<int>(at[1]);
    }
    ads_hdlg handle = nullptr;
    if (ads_new_positioned_dialog(name.c_str(), id, action.empty() ? NULLCB : runAction, x, y,
                                  &handle) != RTNORM)
        return nullptr;
    LispDialog d;
    d.handle = handle;
    d.defaultAction = action;
    dialogs().push_back(std::move(d));
    return in.t();
}

// (start_dialog): runs the current dialog; its status, or nil without one.
ValuePtr startDialog(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 0);
    LispDialog* d = current();
    if (!d)
        return nullptr;
    ads_hdlg handle = d->handle;
    d->started = true;
    int status = DLGCANCEL;
    int outcome = ads_start_dialog(handle, &status);
    forget(handle);
    return outcome == RTNORM ? makeInt(status) : nullptr;
}

// (done_dialog [status]): ends the current dialog; without a status, 0 from a cancel tile's
// action and 1 otherwise. Answers the dialog's position (x y).
ValuePtr doneDialog(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 1);
    LispDialog* d = current();
    if (!d)
        return nullptr;
    int status = DLGOK;
    if (!args.empty())
        status = integerArgument(args[0]);
    else if (runningTile() && (attributeOf(runningTile(), _T("is_cancel")) == _T("true") ||
                               attributeOf(runningTile(), _T("key")) == _T("cancel")))
        status = DLGCANCEL;
    ads_hdlg handle = d->handle;
    int x = 0, y = 0;
    int outcome = ads_done_positioned_dialog(handle, status, &x, &y);
    if (outcome != RTNORM || !d->started)
        forget(handle); // a dialog never started is gone at once
    if (outcome != RTNORM)
        return nullptr;
    return makeList({makeInt(x), makeInt(y)});
}

// (term_dialog): ends every dialog Lisp created with status 0; nil.
ValuePtr termDialog(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 0);
    for (const LispDialog& d : dialogs())
        ads_done_dialog(d.handle, DLGCANCEL);
    // Those never started are gone; the running ones end when their actions return.
    std::vector<LispDialog>& open = dialogs();
    open.erase(
        std::remove_if(open.begin(), open.end(), [](const LispDialog& d) { return !d.started; }),
        open.end());
    return nullptr;
}

// The current dialog's handle (null without one), with the count and the key checked.
ads_hdlg tileCall(const std::vector<ValuePtr>& args, size_t low, size_t high) {
    checkCount(args, low, high);
    textArgument(args[0]);
    LispDialog* d = current();
    return d ? d->handle : nullptr;
}

ValuePtr actionTileFn(Interpreter& in, const std::vector<ValuePtr>& args) {
    ads_hdlg handle = tileCall(args, 2, 2);
    const tstring& text = textArgument(args[1]);
    if (ads_action_tile(handle, args[0]->text.c_str(), runAction) != RTNORM)
        return nullptr;
    current()->actions[args[0]->text] = text;
    return in.t();
}

ValuePtr clientDataTile(Interpreter&, const std::vector<ValuePtr>& args) {
    ads_hdlg handle = tileCall(args, 2, 2);
    const tstring& data = textArgument(args[1]);
    TCHAR value[1];
    if (ads_get_tile(handle, args[0]->text.c_str(), value, 1) == RTNORM)
        current()->data[args[0]->text] = data;
    return nullptr;
}

ValuePtr setTile(Interpreter&, const std::vector<ValuePtr>& args) {
    ads_hdlg handle = tileCall(args, 2, 2);
    return answer(ads_set_tile(handle, args[0]->text.c_str(), textArgument(args[1]).c_str()),
                  args[1]);
}

ValuePtr getTile(Interpreter&, const std::vector<ValuePtr>& args) {
    ads_hdlg handle = tileCall(args, 1, 1);
    TCHAR value[kValueLength];
    if (ads_get_tile(handle, args[0]->text.c_str(), value, kValueLength) != RTNORM)
        return nullptr;
    return makeStr(value);
}

ValuePtr getAttr(Interpreter&, const std::vector<ValuePtr>& args) {
    ads_hdlg handle = tileCall(args, 2, 2);
    TCHAR value[kValueLength];
    if (ads_get_attr(handle, args[0]->text.c_str(), textArgument(args[1]).c_str(), value,
                     kValueLength) != RTNORM)
        return nullptr;
    return makeStr(value);
}

ValuePtr modeTile(Interpreter&, const std::vector<ValuePtr>& args) {
    ads_hdlg handle = tileCall(args, 2, 2);
    ads_mode_tile(handle, args[0]->text.c_str(), shortArgument(args[1]));
    return nullptr;
}

// (start_list key [operation [index]]): the key, or nil when the list cannot be changed.
ValuePtr startList(Interpreter&, const std::vector<ValuePtr>& args) {
    ads_hdlg handle = tileCall(args, 1, 3);
    short operation = args.size() > 1 ? shortArgument(args[1]) : short(LIST_NEW);
    short index = args.size() > 2 ? shortArgument(args[2]) : short(0);
    return answer(ads_start_list(handle, args[0]->text.c_str(), operation, index), args[0]);
}

ValuePtr addList(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    return answer(ads_add_list(textArgument(args[0]).c_str()), args[0]);
}

ValuePtr endList(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 0);
    ads_end_list();
    return nullptr;
}

ValuePtr dimension(const std::vector<ValuePtr>& args, bool width) {
    ads_hdlg handle = tileCall(args, 1, 1);
    short cx = 0, cy = 0;
    if (ads_dimensions_tile(handle, args[0]->text.c_str(), &cx, &cy) != RTNORM)
        return nullptr;
    return makeInt(width ? cx : cy);
}

ValuePtr dimxTile(Interpreter&, const std::vector<ValuePtr>& args) {
    return dimension(args, true);
}

ValuePtr dimyTile(Interpreter&, const std::vector<ValuePtr>& args) {
    return dimension(args, false);
}

ValuePtr startImage(Interpreter&, const std::vector<ValuePtr>& args) {
    ads_hdlg handle = tileCall(args, 1, 1);
    return answer(ads_start_image(handle, args[0]->text.c_str()), args[0]);
}

// The four numbers of a drawing step.
void rectangle(const std::vector<ValuePtr>& args, int out[4]) {
    for (size_t i = 0; i < 4; ++i)
        out[i] = integerArgument(args[i]);
}

// A filled rectangle or a line: (fill_image x y width height colour), (vector_image x1 y1 x2
// y2 colour); the colour, or nil without an image being drawn.
ValuePtr shape(const std::vector<ValuePtr>& args, int (*draw)(int, int, int, int, int)) {
    checkCount(args, 5, 5);
    int r[4];
    rectangle(args, r);
    return answer(draw(r[0], r[1], r[2], r[3], integerArgument(args[4])), args[4]);
}

ValuePtr fillImage(Interpreter&, const std::vector<ValuePtr>& args) {
    return shape(args, ads_fill_image);
}

ValuePtr vectorImage(Interpreter&, const std::vector<ValuePtr>& args) {
    return shape(args, ads_vector_image);
}

ValuePtr slideImage(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 5, 5);
    int r[4];
    rectangle(args, r);
    return answer(ads_slide_image(r[0], r[1], r[2], r[3], textArgument(args[4]).c_str()), args[4]);
}

ValuePtr endImage(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 0);
    ads_end_image();
    return nullptr;
}

const LispExtension dialogFunctionsAdded([](Interpreter& in) {
    const struct {
        const TCHAR* name;
        ValuePtr (*fn)(Interpreter&, const std::vector<ValuePtr>&);
    } functions[] = {
        {_T("LOAD_DIALOG"), loadDialog},   {_T("UNLOAD_DIALOG"), unloadDialog},
        {_T("NEW_DIALOG"), newDialog},     {_T("START_DIALOG"), startDialog},
        {_T("DONE_DIALOG"), doneDialog},   {_T("TERM_DIALOG"), termDialog},
        {_T("ACTION_TILE"), actionTileFn}, {_T("CLIENT_DATA_TILE"), clientDataTile},
        {_T("SET_TILE"), setTile},         {_T("GET_TILE"), getTile},
        {_T("GET_ATTR"), getAttr},         {_T("MODE_TILE"), modeTile},
        {_T("START_LIST"), startList},     {_T("ADD_LIST"), addList},
        {_T("END_LIST"), endList},         {_T("DIMX_TILE"), dimxTile},
        {_T("DIMY_TILE"), dimyTile},       {_T("START_IMAGE"), startImage},
        {_T("FILL_IMAGE"), fillImage},     {_T("VECTOR_IMAGE"), vectorImage},
        {_T("SLIDE_IMAGE"), slideImage},   {_T("END_IMAGE"), endImage},
    };
    for (const auto& f : functions)
        in.defineNative(f.name, f.fn);
});

} // namespace
