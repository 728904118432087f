/* runner.cpp - a started dialog and its user: asks the answerer for commands, changes the
 * tiles as the user would and calls the actions with their packets (dcl_host.h). */
#include <algorithm>
#include <vector>

#include "dcl_state.h"
#include "os_answer.h"

namespace ov::dcl {

namespace {

/* The words of a command: the command, the key, and the rest of the line after the key. */
struct Command {
    tstring word, key, rest;
    std::vector<tstring> arguments; /* the rest split at blanks */
};

Command split(const tstring& line) {
    Command c;
    size_t p = 0;
    auto nextWord = [&](tstring* word) {
        while (p < line.size() && line[p] == ' ')
            p++;
        size_t start = p;
        while (p < line.size() && line[p] != ' ')
            p++;
        *word = line.substr(start, p - start);
    };
    nextWord(&c.word);
    nextWord(&c.key);
    c.rest = p < line.size() ? line.substr(p + 1) : tstring();
    for (;;) {
        tstring argument;
        nextWord(&argument);
        if (argument.empty())
            return c;
        c.arguments.push_back(argument);
    }
}

bool isWord(const tstring& text, const TCHAR* word) {
    return _tcsicmp(text.c_str(), word) == 0;
}

/* A whole number, or false. */
bool wholeNumber(const tstring& text, long* n) {
    if (text.empty())
        return false;
    TCHAR* end;
    *n = _tcstol(text.c_str(), &end, 10);
    return *end == 0;
}

/* The tile of the key, else the first tile (not a cluster) whose label reads the name
 * (without regard to case), or null. */
Tile* namedTile(const Dialog& d, const tstring& name) {
    if (Tile* byKey = d.find(name))
        return byKey;
    for (Tile* t : d.tiles)
        if (!t->isCluster() && isWord(ov::os::withoutMnemonic(t->text(_T("label"))), name.c_str()))
            return t;
    return nullptr;
}

/* The last tile (not a cluster) with the flag set, else the tile of the key, or null. */
Tile* tileByRole(const Dialog& d, const TCHAR* flag, const TCHAR* key) {
    for (auto t = d.tiles.rbegin(); t != d.tiles.rend(); ++t)
        if (!(*t)->isCluster() && (*t)->flag(flag))
            return *t;
    return d.find(key);
}

void end(Dialog* d, int status) {
    d->ended = true;
    d->status = status;
}

/* Calls the action of a tile (its own, a radio button's cluster's, or the dialog's default)
 * with a packet; without one, the key "accept" pressed ends the dialog with status 1. A
 * cancel tile left open by its action is ended with status 0. */
void fire(Dialog* d, Tile* tile, int reason, long x = 0, long y = 0) {
    Tile* target = tile;
    CLIENTFUNC action = tile->action;
    if (!action && tile->kind == Kind::radio_button) {
        Tile* cluster = radioClusterOf(*tile);
        if (cluster && cluster->action) {
            target = cluster;
            action = cluster->action;
        }
    }
    if (!action)
        action = d->defaultAction;
    if (action) {
        tstring value = valueOf(*target);
        std::vector<TCHAR> buffer(value.begin(), value.end());
        buffer.push_back(0);
        ads_callback_packet packet;
        packet.dialog = reinterpret_cast<ads_hdlg>(d->id);
        packet.tile = target;
        packet.value = buffer.data();
        packet.client_data = target->clientData;
        packet.reason = reason;
        packet.x = x;
        packet.y = y;
        action(&packet);
    } else if (reason == CBR_SELECT && tile->key() == _T("accept")) {
        end(d, DLGOK);
    }
    if (!d->ended && (tile->flag(_T("is_cancel")) || tile->key() == _T("cancel")))
        end(d, DLGCANCEL);
}

/* The list positions of a command, checked against the list; false with the problem. */
bool positions(const Tile& list, const std::vector<tstring>& words, tstring* joined,
               tstring* problem) {
    bool several = list.kind == Kind::list_box && list.flag(_T("multiple_select"));
    if (words.empty() || (words.size() > 1 && !several)) {
        *problem = several ? _T("name one or more positions") : _T("name one position");
        return false;
    }
    for (const tstring& w : words) {
        long n;
        if (!wholeNumber(w, &n) || n < 0 || static_cast<size_t>(n) >= list.items.size()) {
            *problem = _T("no position ") + w + _T(" in the list \"") + list.key() + _T("\"");
            return false;
        }
        *joined += (joined->empty() ? _T("") : _T(" ")) + w;
    }
    return true;
}

/* Does what one command says; an empty text, or what was wrong with it. */
tstring perform(Dialog* d, const tstring& line) {
    Command c = split(line);
    const bool cancel = isWord(c.word, _T("cancel"));
    if (isWord(c.word, _T("accept")) || isWord(c.word, _T("OK")) || cancel) {
        bool accept = !cancel;
        Tile* t = accept ? tileByRole(*d, _T("is_default"), _T("accept"))
                         : tileByRole(*d, _T("is_cancel"), _T("cancel"));
        if (!t && !accept)
            end(d, DLGCANCEL);
        else if (!t)
            return _T("the dialog has no default tile");
        else if (!t->enabled)
            return _T("the tile \"") + t->key() + _T("\" is disabled");
        else
            fire(d, t, CBR_SELECT);
        return tstring();
    }
    struct {
        const TCHAR* word;
        std::vector<Kind> kinds;
    } const commands[] = {
        {_T("press"), {Kind::button, Kind::toggle, Kind::radio_button, Kind::image_button}},
        {_T("click"), {Kind::button, Kind::toggle, Kind::radio_button, Kind::image_button}},
        {_T("check"), {Kind::toggle, Kind::radio_button}},
        {_T("uncheck"), {Kind::toggle}},
        {_T("type"), {Kind::edit_box}},
        {_T("select"), {Kind::list_box, Kind::popup_list}},
        {_T("double"), {Kind::list_box}},
        {_T("slide"), {Kind::slider}},
        {_T("drag"), {Kind::slider}},
    };
    const auto* command = std::find_if(std::begin(commands), std::end(commands),
                                       [&](const auto& k) { return isWord(c.word, k.word); });
    if (command == std::end(commands))
        return _T("unknown command \"") + c.word +
               _T("\" (press, click, check, uncheck, type, select, double, slide, drag, OK, ")
               _T("accept, cancel)");
    tstring word = command->word;
    // A tile clicked or checked is named by its key or by its whole label, blanks and all.
    const bool byLabel = word == _T("click") || word == _T("check") || word == _T("uncheck");
    const tstring name = byLabel && !c.rest.empty() ? c.key + _T(" ") + c.rest : c.key;
    Tile* t = byLabel ? namedTile(*d, name) : d->find(name);
    if (name.empty() || !t)
        return _T("no tile with the key") + tstring(byLabel ? _T(" or label") : _T("")) +
               _T(" \"") + name + _T("\"");
    if (std::find(command->kinds.begin(), command->kinds.end(), t->kind) == command->kinds.end())
        return _T("cannot ") + word + _T(" the ") + t->kindName + _T(" \"") + name + _T("\"");
    if (!t->enabled)
        return _T("the tile \"") + name + _T("\" is disabled");
    tstring problem;
    if (word == _T("check") || word == _T("uncheck")) {
        const tstring wanted = word == _T("check") ? _T("1") : _T("0");
        if (t->value == wanted)
            return tstring(); // already so: nothing changes and nothing is told
        setValue(t, wanted);
        d->focus = t;
        fire(d, t, CBR_SELECT);
    } else if (word == _T("press") || word == _T("click")) {
        long x = 0, y = 0;
        if (t->kind == Kind::image_button && c.arguments.size() == 2 &&
            !(wholeNumber(c.arguments[0], &x) && wholeNumber(c.arguments[1], &y)))
            return _T("give the point pressed as two whole numbers");
        if (t->kind == Kind::toggle)
            setValue(t, t->value == _T("1") ? _T("0") : _T("1"));
        else if (t->kind == Kind::radio_button)
            setValue(t, _T("1"));
        d->focus = t;
        fire(d, t, CBR_SELECT, x, y);
    } else if (word == _T("type")) {
        setValue(t, c.rest);
        fire(d, t, CBR_LOST_FOCUS);
    } else if (word == _T("select") || word == _T("double")) {
        tstring chosen;
        bool twice = word == _T("double");
        if (twice && c.arguments.size() != 1)
            return _T("name one position");
        if (!positions(*t, c.arguments, &chosen, &problem))
            return problem;
        setValue(t, chosen);
        d->focus = t;
        fire(d, t, twice ? CBR_DOUBLE_CLICK : CBR_SELECT);
        if (twice && !d->ended && t->flag(_T("allow_accept")))
            return perform(d, _T("accept"));
    } else {
        long n;
        long low = static_cast<long>(t->number(_T("min_value"), 0));
        long high = static_cast<long>(t->number(_T("max_value"), 10000));
        if (c.arguments.size() != 1 || !wholeNumber(c.arguments[0], &n) ||
            n < std::min(low, high) || n > std::max(low, high))
            return _T("give one whole number from ") + decimal(low) + _T(" to ") + decimal(high);
        setValue(t, decimal(n));
        fire(d, t, word == _T("slide") ? CBR_SELECT : CBR_DRAG);
    }
    return tstring();
}

/* What a person at the terminal may type in a dialog. */
const TCHAR* const kActionsHint = _T("OK, cancel or an action on a tile; ? lists them");
const TCHAR* const kActions =
    _T("OK (or accept, or Enter)   press the default button\n")
    _T("cancel                     press the cancel button (Escape too)\n")
    _T("click <key or label>       click a button, toggle, radio button or image button\n")
    _T("press <key> [<x> <y>]      the same, at a point of an image button\n")
    _T("check <key or label>       tick a toggle or choose a radio button\n")
    _T("uncheck <key or label>     clear a toggle\n")
    _T("type <key> <text>          type into an edit box\n")
    _T("select <key> <position>... choose list items by their positions from 0\n")
    _T("double <key> <position>    double-click a list item\n")
    _T("slide <key> <number>       move a slider (drag <key> <number>: while dragging it)");

} // namespace

void runDialog(Dialog* d) {
    while (!d->ended) {
        ov::os::Question q;
        q.kind = _T("dialog");
        q.caption = d->label();
        q.text = render(*d);
        q.defaultAnswer = _T("cancel"); // nobody there to answer
        if (tileByRole(*d, _T("is_default"), _T("accept")))
            q.enterAnswer = _T("OK");
        q.hint = kActionsHint;
        q.help = kActions;
        tstring problem = perform(d, ov::os::ask(q));
        if (!problem.empty())
            ov::os::recordRefusedAnswer(_T("dialog error"), d->label(), problem);
    }
}

} // namespace ov::dcl
