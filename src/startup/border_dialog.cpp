/* border_dialog.cpp - the editing dialog of border nodes: a generated dialog ("eda") that
 * lists the drawing's nodes and closes on every button, so that the action can prompt in
 * the drawing; it is shown again, where the user left it, until Done. */
#include <string>

#include "border_nodes.h"
#include "ed_api.h"
#include "ov_border.h"
#include "ov_dlg.h"
#include "ov_dlgbox.h"
#include "ov_msg.h"
#include "os_text.h"

namespace ovborder {

namespace {

typedef std::basic_string<TCHAR> Text;

/* The messages' key. */
const char kMsgKey[] = "STRT";
const int kPlain = 1;
const int kPrompt = 3;
/* PDMODE while the dialog runs: a point drawn as a circled cross, so markers show. */
const short kMarkedPoints = 66;
/* The reserved flag and the alignment code that writes none, as every generated item. */
const int kReserved = 1;
const int kNoAlignment = 6;
/* Characters of a list position read from a tile. */
const int kIndexSize = 32;
/* Sizes of the tiles: the list's height and width, the name's edit width. */
const double kListHeight = 10.0;
const double kListWidth = 30.0;
const double kNameWidth = 20.0;

const TCHAR kListKey[] = _T("nodes");
const TCHAR kNameKey[] = _T("name");

enum class Action { kNone, kDone, kShow, kHide, kShowAll, kHideAll, kAdd, kDelete, kMove, kRename };

struct ButtonDef {
    const TCHAR* key;
    const char* label;
    Action action;
};

const ButtonDef kDisplayButtons[] = {{_T("show"), "Show", Action::kShow},
                                     {_T("hide"), "Hide", Action::kHide},
                                     {_T("showall"), "Show All", Action::kShowAll},
                                     {_T("hideall"), "Hide All", Action::kHideAll}};
const ButtonDef kEditButtons[] = {{_T("add"), "Add", Action::kAdd},
                                  {_T("delete"), "Delete", Action::kDelete},
                                  {_T("move"), "Move", Action::kMove},
                                  {_T("rename"), "Rename", Action::kRename}};
const ButtonDef kDoneButton = {_T("done"), "Done", Action::kDone};

/* Where the dialog was last closed, for the process; negative: the host centres it. */
int dialogX = -1;
int dialogY = -1;

/* What the user did in one showing of the dialog. */
struct Pressed {
    Action action = Action::kNone;
    int index = -1; /* the list's selection, -1 for none */
};

/* The user data of one button. */
struct Button {
    const ButtonDef* def;
    Pressed* pressed;
};

/* Every button: notes its action and the list's selection, and closes the dialog. */
void buttonPressed(ads_callback_packet* packet, void* data) {
    auto* button = static_cast<Button*>(data);
    TCHAR value[kIndexSize] = {0};
    bool selected =
        ads_get_tile(packet->dialog, kListKey, value, kIndexSize) == RTNORM && value[0] != 0;
    button->pressed->index = selected ? int(_tcstol(value, nullptr, 10)) : -1;
    button->pressed->action = button->def->action;
    ads_done_positioned_dialog(packet->dialog, DLGOK, &dialogX, &dialogY);
}

ov_StrList* one(const TCHAR* text) {
    return ov_StrList_create(text, static_cast<const TCHAR*>(nullptr));
}

/* The translated label, copied before the next message call overwrites it. */
Text label(const char* text) {
    return ov_Msg(text, kMsgKey, kPlain);
}

/* Appends an item to the chain (started when null); the item owns the lists; an empty label
 * gives the item none. False when memory ran out. */
bool add(ov_Dlg_dialog_item** chain, const TCHAR* kind, const TCHAR* key, const Text& labelText,
         ov_StrList* values = nullptr, double height = 0.0, double width = 0.0,
         Button* button = nullptr) {
    ov_StrList* keys = key ? one(key) : nullptr;
    ov_StrList* labels = labelText.empty() ? nullptr : one(labelText.c_str());
    ov_Dlg_sizes_list* sizes = ov_Dlg_new_sizes_list(2, height, width);
    ov_Dlg_callback callback = button ? buttonPressed : nullptr;
    if (*chain == nullptr) {
        *chain = ov_Dlg_build_items_list(kind, keys, labels, values, sizes, nullptr, nullptr,
                                         callback, button, kNoAlignment, 0, 0, kReserved, 0);
        return *chain != nullptr;
    }
    return ov_Dlg_ins_items_end(*chain, kind, keys, labels, values, sizes, nullptr, nullptr,
                                callback, button, kNoAlignment, 0, 0, kReserved, 0) == 1;
}

/* Writes and runs the chain at the position, then frees it; the value of the key, or an
 * empty text when the dialog was cancelled or could not run. */
Text run(ov_Dlg_dialog_item* chain, const Text& title, const TCHAR* focus, int x, int y,
         const TCHAR* key = nullptr) {
    ov_Dlg_returns_list* out = nullptr;
    bool ran = chain != nullptr && ov_Dlg_gen_dlg(title.c_str(), focus, chain, OV_DLG_DCL_NAME) &&
               ov_Dlg_handle_dialog(&out, chain, OV_DLG_DCL_NAME, nullptr, nullptr, x, y);
    Text value;
    for (ov_Dlg_returns_list* node = out; ran && key && node; node = node->next)
        if (node->key != nullptr && _tcscmp(node->key, key) == 0 && node->value != nullptr)
            value = node->value;
    ov_Dlg_free_returns_list(out);
    ov_Dlg_free_dialog_items(chain);
    return value;
}

/* Asks a node name ("Enter New Node Name"), offering the given one; empty when the user
 * cancelled or gave none. */
Text askName(const TCHAR* offered) {
    ov_Dlg_dialog_item* chain = nullptr;
    ov_StrList* value = offered ? one(offered) : nullptr;
    bool built =
        add(&chain, _T("edit_box"), kNameKey, label("Node Name"), value, 0.0, kNameWidth) &&
        add(&chain, _T("ok_cancel"), nullptr, Text());
    if (!built) {
        ov_Dlg_free_dialog_items(chain);
        return Text();
    }
    return run(chain, label("Enter New Node Name"), kNameKey, -1, -1, kNameKey);
}

bool addButtons(ov_Dlg_dialog_item** chain, const ButtonDef* defs, int count, Button* buttons,
                Pressed* pressed) {
    for (int i = 0; i < count; ++i) {
        buttons[i] = {&defs[i], pressed};
        if (!add(chain, _T("button"), defs[i].key, label(defs[i].label), nullptr, 0.0, 0.0,
                 &buttons[i]))
            return false;
    }
    return true;
}

/* The working list's node at the index, or null. */
ov_FldNode* nodeAt(ov_FldList* nodes, int index) {
    if (index < 0)
        return nullptr;
    ov_FldList_start(nodes);
    for (int i = 0; i < index && !ov_FldList_eol(nodes); ++i)
        ov_FldList_next(nodes);
    return ov_FldList_curr(nodes);
}

/* Shows the dialog once with the nodes and the selection; what the user pressed (no action
 * when the dialog could not be shown or was closed without a button). */
Pressed showOnce(ov_FldList* nodes, int selection) {
    Pressed pressed;
    constexpr int displayCount = int(sizeof kDisplayButtons / sizeof kDisplayButtons[0]);
    constexpr int editCount = int(sizeof kEditButtons / sizeof kEditButtons[0]);
    Button buttons[displayCount + editCount + 1];
    ov_StrList* values = one(ov::os::fromCodePage(std::to_string(selection).c_str()).c_str());
    ov_StrList_insEnd(values, _T("0"));
    for (ov_FldList_start(nodes); !ov_FldList_eol(nodes); ov_FldList_next(nodes))
        ov_StrList_insEnd(values, ov_FldList_curr(nodes)->name);
    ov_Dlg_dialog_item* chain = nullptr;
    buttons[displayCount + editCount] = {&kDoneButton, &pressed};
    bool built = add(&chain, _T("list_box"), kListKey, label("Border Nodes"), values, kListHeight,
                     kListWidth) &&
                 add(&chain, _T("bc+"), nullptr, label("Display Options")) &&
                 addButtons(&chain, kDisplayButtons, displayCount, buttons, &pressed) &&
                 add(&chain, _T("c-"), nullptr, Text()) &&
                 add(&chain, _T("bc+"), nullptr, label("Node Description")) &&
                 add(&chain, _T("text"), _T("dtext"), Text()) &&
                 add(&chain, _T("c-"), nullptr, Text()) &&
                 add(&chain, _T("br+"), nullptr, label("Edit Options")) &&
                 addButtons(&chain, kEditButtons, editCount, buttons + displayCount, &pressed) &&
                 add(&chain, _T("r-"), nullptr, Text()) &&
                 add(&chain, _T("retirement_ok_button"), kDoneButton.key, label(kDoneButton.label),
                     nullptr, 0.0, 0.0, &buttons[displayCount + editCount]);
    if (!built) {
        ov_Dlg_free_dialog_items(chain);
        return Pressed();
    }
    run(chain, label("Edit Border Nodes"), nullptr, dialogX, dialogY);
    return pressed;
}

/* One run of the dialog: the working list of nodes and what the actions remember. */
class Editor {
public:
    explicit Editor(ov_FldList* nodes) : nodes_(nodes) {}

    /* Shows the dialog and acts on the button; false once the user is done. */
    bool step() {
        Pressed pressed = showOnce(nodes_, selection_);
        if (pressed.action == Action::kNone || pressed.action == Action::kDone)
            return false;
        selection_ = pressed.index < ov_FldList_count(nodes_) ? pressed.index : -1;
        act(pressed.action, nodeAt(nodes_, pressed.index));
        if (selection_ >= ov_FldList_count(nodes_))
            selection_ = -1;
        return true;
    }

private:
    void act(Action action, ov_FldNode* node) {
        const Text name = node != nullptr ? Text(node->name) : Text();
        double point[3] = {0.0, 0.0, 0.0};
        bool known = node != nullptr && ov_FldList_currPoint(nodes_, point) == OV_FLD_DONE;
        switch (action) {
        case Action::kAdd:
            addNode();
            break;
        case Action::kDelete:
            if (known)
                deleteNode(name, point);
            break;
        case Action::kMove:
            if (known)
                moveNode(name, point);
            break;
        case Action::kRename:
            if (known)
                renameNode(name, point);
            break;
        case Action::kShow:
        case Action::kHide:
            showNode(known ? name : lastName_, action == Action::kShow);
            break;
        case Action::kShowAll:
        case Action::kHideAll:
            showAllNodes(action == Action::kShowAll);
            break;
        default:
            break;
        }
    }

    void addNode() {
        Text name = askName(nullptr);
        ads_point at;
        if (name.empty() ||
            acedGetPoint(nullptr, ov_Msg("<Select the location of the node>", kMsgKey, kPrompt),
                         at) != RTNORM ||
            !ov_Border_addNode(name.c_str(), at))
            return;
        // A node of that name takes the new point, in the list as in the drawing.
        ov_FldList_modPoint(nodes_, name.c_str(), at);
        lastName_ = name;
        showMarker(at);
    }

    void deleteNode(const Text& name, const double* point) {
        lastName_ = name;
        hideMarkers(point);
        if (ovborder::deleteNode(name.c_str()) == 1)
            ov_FldList_delFld(nodes_, name.c_str());
    }

    void moveNode(const Text& name, const double* point) {
        lastName_ = name;
        ads_point to;
        if (acedGetPoint(point, ov_Msg("<Select the new location of the node>", kMsgKey, kPrompt),
                         to) != RTNORM)
            return;
        hideMarkers(point);
        if (ov_Border_addNode(name.c_str(), to))
            ov_FldList_modPoint(nodes_, name.c_str(), to);
        showNode(name, true);
    }

    void renameNode(const Text& name, const double* point) {
        Text newName = askName(name.c_str());
        if (newName.empty())
            return;
        switch (ovborder::renameNode(name.c_str(), newName.c_str())) {
        case Renamed::kDone:
            ov_FldList_delFld(nodes_, name.c_str());
            ov_FldList_appPoint(nodes_, newName.c_str(), point);
            lastName_ = newName;
            break;
        case Renamed::kNameTaken:
            tellNameTaken(newName);
            break;
        default:
            break;
        }
    }

    void showNode(const Text& name, bool show) {
        double point[3];
        if (!pointOf(nodes_, name.c_str(), point))
            return;
        lastName_ = name;
        if (show)
            showMarker(point);
        else
            hideMarkers(point);
    }

    static void tellNameTaken(const Text& name) {
        Text message = ov_Msg("A border node named %s exists already; the node keeps its name.",
                              kMsgKey, kPlain);
        size_t at = message.find(_T("%s"));
        if (at != Text::npos)
            message.replace(at, 2, name);
        ov_Dlg_alert(message.c_str(), static_cast<const TCHAR*>(nullptr));
    }

    ov_FldList* nodes_;
    int selection_ = -1;
    Text lastName_;
};

} // namespace

void editNodes() {
    ov_FldList* nodes = ov_Border_getNodes();
    if (nodes == nullptr)
        nodes = ov_FldList_create(static_cast<const TCHAR*>(nullptr));
    resbuf before = {};
    bool noted = acedGetVar(_T("PDMODE"), &before) == RTNORM;
    resbuf marked = {};
    marked.restype = RTSHORT;
    marked.resval.rint = kMarkedPoints;
    acedSetVar(_T("PDMODE"), &marked);
    Editor editor(nodes);
    while (editor.step()) {
    }
    hideAllMarkers();
    ov_FldList_destroy(nodes);
    if (noted)
        acedSetVar(_T("PDMODE"), &before);
}

} // namespace ovborder
