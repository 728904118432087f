/* layercmds.cpp - the host's own LAYER and LINETYPE commands at the command line. Both ask
 * for options until Enter and make their changes only then, so a command cancelled at any
 * prompt leaves the drawing as it was; yet each answer is told at once, at the prompt that
 * took it: a layer name LAYER cannot find, a linetype LINETYPE loads or cannot set, and the
 * later options of the same command see what the earlier ones asked for. LINETYPE asked for
 * its dialog (acedInitDialog) shows the linetype dialog the documents layer provides
 * instead; -LINETYPE, the form scripts call, always asks on the command line. Linetypes are
 * loaded from a linetype file (outside input, read by linfile.cpp); the dialog loads the
 * library's (acad.lin). */
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "db_database.h"
#include "ed_api.h"
#include "ed_cmdutil.h"
#include "ed_host.h"
#include "ed_input.h"
#include "ed_linfile.h"
#include "os_path.h"
#include "os_wholefile.h"
#include "rx_host.h"

using hosted::tstring;

namespace {

typedef std::vector<std::function<void()>> Changes;

tstring quoted(const tstring& name) {
    return _T("\"") + name + _T("\"");
}

void say(const tstring& text) {
    ovrx_print((text + _T("\n")).c_str());
}

// A text answer up to a blank (names).
int askText(const TCHAR* prompt, tstring& answer) {
    TCHAR text[512];
    int status = acedGetString(0, prompt, text, 512);
    if (status == RTNORM)
        answer = text;
    return status;
}

// Opens a layer of the working drawing for write; null (with the host's complaint) when
// there is none of the name.
AcDbLayerTableRecord* openLayer(const tstring& name) {
    AcDbLayerTable* table = nullptr;
    AcDbLayerTableRecord* layer = nullptr;
    if (!hosted::workingDatabase() ||
        hosted::workingDatabase()->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    Acad::ErrorStatus status = table->getAt(name.c_str(), layer, AcDb::kForWrite);
    table->close();
    if (status != Acad::eOk) {
        say(_T("Cannot find layer ") + quoted(name) + _T("."));
        return nullptr;
    }
    return layer;
}

bool isCurrentLayer(AcDbLayerTableRecord* layer) {
    return layer->objectId() == hosted::workingDatabase()->clayer();
}

// A new layer of the name (colour 7, linetype Continuous); true when it exists already.
bool makeLayer(const tstring& name) {
    AcDbLayerTable* table = nullptr;
    if (!hosted::workingDatabase() ||
        hosted::workingDatabase()->getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
        return false;
    bool made = table->has(name.c_str());
    if (!made) {
        auto* layer = new AcDbLayerTableRecord;
        AcDbLinetypeTable* linetypes = nullptr;
        AcDbObjectId continuous;
        if (hosted::workingDatabase()->getLinetypeTable(linetypes, AcDb::kForRead) == Acad::eOk) {
            linetypes->getAt(_T("Continuous"), continuous);
            linetypes->close();
        }
        made = layer->setName(name.c_str()) == Acad::eOk && table->add(layer) == Acad::eOk;
        if (made) {
            if (!continuous.isNull())
                layer->setLinetypeObjectId(continuous);
            layer->close();
        } else {
            delete layer;
            say(_T("Invalid layer name ") + quoted(name) + _T("."));
        }
    }
    table->close();
    return made;
}

void setCurrentLayer(const tstring& name) {
    AcDbLayerTableRecord* layer = openLayer(name);
    if (!layer)
        return;
    if (layer->isFrozen())
        say(_T("Cannot set frozen layer ") + quoted(name) + _T(" current."));
    else
        hosted::workingDatabase()->setClayer(layer->objectId());
    layer->close();
}

// The name of the current layer ("0" when it cannot be read).
tstring currentLayer() {
    resbuf value{};
    if (acedGetVar(_T("CLAYER"), &value) != RTNORM)
        return _T("0");
    tstring name = value.resval.rstring;
    free(value.resval.rstring);
    return name;
}

// Applies a change to each layer of a list; an empty list stands for the current layer (as
// it is when the change is made).
void forEachLayer(std::vector<tstring> names,
                  const std::function<void(AcDbLayerTableRecord*, const tstring&)>& change) {
    if (names.empty())
        names.push_back(currentLayer());
    for (const tstring& name : names)
        if (AcDbLayerTableRecord* layer = openLayer(name)) {
            change(layer, name);
            layer->close();
        }
}

// Colour names of the first seven palette colours, and numbers 1 to 255.
bool readColor(const tstring& text, Adesk::Int16& index) {
    static const TCHAR* names[] = {_T("red"),  _T("yellow"),  _T("green"), _T("cyan"),
                                   _T("blue"), _T("magenta"), _T("white")};
    for (int i = 0; i < 7; ++i)
        if (_tcsicmp(text.c_str(), names[i]) == 0) {
            index = Adesk::Int16(i + 1);
            return true;
        }
    TCHAR* end = nullptr;
    long number = _tcstol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || number < 1 || number > 255)
        return false;
    index = Adesk::Int16(number);
    return true;
}

AcDbObjectId linetypeId(const tstring& name) {
    AcDbLinetypeTable* table = nullptr;
    AcDbObjectId id;
    if (hosted::workingDatabase() &&
        hosted::workingDatabase()->getLinetypeTable(table, AcDb::kForRead) == Acad::eOk) {
        table->getAt(name.c_str(), id);
        table->close();
    }
    return id;
}

// The layers LAYER makes with its changes (Make, New), by name, as it asks for them.
typedef std::vector<tstring> MadeLayers;

// True when the working drawing has a layer of the name, or LAYER makes one of it with a
// change asked for before (case does not matter); else the host's complaint is told at once,
// before the next prompt, though the changes are made only when the command ends.
bool layerFound(const tstring& name, const MadeLayers& made) {
    AcDbLayerTable* table = nullptr;
    bool found = std::any_of(made.begin(), made.end(), [&name](const tstring& other) {
        return _tcsicmp(other.c_str(), name.c_str()) == 0;
    });
    if (!found && hosted::workingDatabase() &&
        hosted::workingDatabase()->getLayerTable(table, AcDb::kForRead) == Acad::eOk) {
        found = table->has(name.c_str());
        table->close();
    }
    if (!found)
        say(_T("Cannot find layer ") + quoted(name) + _T("."));
    return found;
}

// Asks for the layers an option acts on (Enter, an empty list: the current layer); the names
// of no layer are told at once and left out.
int askLayers(const tstring& prompt, const MadeLayers& made, std::vector<tstring>& names) {
    tstring answer;
    int status = askText(prompt.c_str(), answer);
    if (status != RTNORM && status != RTNONE)
        return RTCAN;
    names.clear();
    for (const tstring& name : hosted::trimmedItems(answer, _T(',')))
        if (layerFound(name, made))
            names.push_back(name);
    return RTNORM;
}

// One option of LAYER: its change joins the list, the layers it makes join made; RTCAN when a
// prompt was cancelled.
int layerOption(const tstring& option, Changes& changes, MadeLayers& made) {
    std::vector<tstring> names;
    tstring answer;
    if (option == _T("Make") || option == _T("Set")) {
        bool make = option == _T("Make");
        if (askText(make ? _T("Enter name for new layer (becomes the current layer): ")
                         : _T("Enter layer name to make current: "),
                    answer) != RTNORM)
            return RTCAN;
        if (answer.empty() || (!make && !layerFound(answer, made)))
            return RTNORM;
        if (make)
            made.push_back(answer);
        changes.push_back([make, answer] {
            if (!make || makeLayer(answer))
                setCurrentLayer(answer);
        });
    } else if (option == _T("New")) {
        if (askText(_T("Enter name list for new layer(s): "), answer) != RTNORM)
            return RTCAN;
        for (const tstring& name : hosted::trimmedItems(answer, _T(','))) {
            made.push_back(name);
            changes.push_back([name] { makeLayer(name); });
        }
    } else if (option == _T("Color")) {
        Adesk::Int16 index = 7;
        for (;;) {
            if (askText(_T("Enter color name or number (1-255): "), answer) != RTNORM)
                return RTCAN;
            if (readColor(answer, index))
                break;
            say(_T("Invalid color."));
        }
        if (askLayers(_T("Enter name list of layer(s) for color ") + answer + _T(" <current>: "),
                      made, names) != RTNORM)
            return RTCAN;
        changes.push_back([names, index] {
            forEachLayer(names, [index](AcDbLayerTableRecord* l, const tstring&) {
                l->setColorIndex(index);
            });
        });
    } else if (option == _T("Ltype")) {
        if (askText(_T("Enter a loaded linetype name: "), answer) != RTNORM)
            return RTCAN;
        if (askLayers(_T("Enter name list of layer(s) for linetype ") + quoted(answer) +
                          _T(" <current>: "),
                      made, names) != RTNORM)
            return RTCAN;
        changes.push_back([names, answer] {
            AcDbObjectId id = linetypeId(answer);
            if (id.isNull()) {
                say(_T("Linetype ") + quoted(answer) + _T(" not found. Use LINETYPE to load it."));
                return;
            }
            forEachLayer(names, [id](AcDbLayerTableRecord* l, const tstring&) {
                l->setLinetypeObjectId(id);
            });
        });
    } else { // ON OFF Freeze Thaw LOck Unlock
        const tstring verbs[][2] = {{_T("ON"), _T("turn on")},    {_T("OFF"), _T("turn off")},
                                    {_T("Freeze"), _T("freeze")}, {_T("Thaw"), _T("thaw")},
                                    {_T("LOck"), _T("lock")},     {_T("Unlock"), _T("unlock")}};
        tstring verb;
        for (const auto& pair : verbs)
            if (pair[0] == option)
                verb = pair[1];
        if (askLayers(_T("Enter name list of layer(s) to ") + verb + _T(": "), made, names) !=
            RTNORM)
            return RTCAN;
        changes.push_back([names, option] {
            forEachLayer(names, [option](AcDbLayerTableRecord* l, const tstring& name) {
                if (option == _T("ON") || option == _T("OFF"))
                    l->setIsOff(option == _T("OFF"));
                else if (option == _T("LOck") || option == _T("Unlock"))
                    l->setIsLocked(option == _T("LOck"));
                else if (option == _T("Freeze") && isCurrentLayer(l))
                    say(_T("Cannot freeze layer ") + quoted(name) +
                        _T(".  It is the CURRENT layer."));
                else
                    l->setIsFrozen(option == _T("Freeze"));
            });
        });
    }
    return RTNORM;
}

void listLayers() {
    AcDbLayerTable* table = nullptr;
    if (!hosted::workingDatabase() ||
        hosted::workingDatabase()->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    const AcDbObjectIdArray ids = table->recordIds();
    table->close();
    say(_T("Layer name          State      Color"));
    for (int i = 0; i < ids.length(); ++i) {
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        const TCHAR* name = nullptr;
        layer->getName(name);
        TCHAR line[400];
        _sntprintf(line, 400, _T("%-19s %-3s %-6s %d"), name ? name : _T(""),
                   layer->isOff() ? _T("Off") : _T("On"), layer->isFrozen() ? _T("Frozen") : _T(""),
                   int(layer->colorIndex()));
        layer->close();
        say(line);
    }
}

// Runs the option prompt of LAYER or LINETYPE until Enter, then makes the changes.
int optionLoop(const TCHAR* keywords, const TCHAR* prompt,
               const std::function<int(const tstring&, Changes&)>& option) {
    Changes changes;
    for (;;) {
        TCHAR answer[133];
        acedInitGet(0, keywords);
        int status = acedGetKword(prompt, answer);
        if (status == RTNONE)
            break;
        if (status != RTNORM || option(answer, changes) != RTNORM)
            return RTCAN;
    }
    for (const auto& change : changes)
        change();
    return RTNORM;
}

int layerCommand() {
    MadeLayers made;
    return optionLoop(_T("? Make Set New ON OFF Color Ltype Freeze Thaw LOck Unlock"),
                      _T("Enter an option [?/Make/Set/New/ON/OFF/Color/Ltype/Freeze/Thaw/LOck/")
                      _T("Unlock]: "),
                      [&made](const tstring& option, Changes& changes) {
                          if (option != _T("?"))
                              return layerOption(option, changes, made);
                          listLayers();
                          return RTNORM;
                      });
}

// The definitions of a linetype file found as acedFindFile finds it (".lin" added to a
// name without an extension); false when it cannot be found or read.
const size_t kMaxLinetypeFile = size_t(4) << 20;

bool findDefinitions(tstring& file, std::vector<hosted::LinetypeDefinition>& definitions) {
    tstring found;
    std::string text;
    if (!hosted::findNamedFile(file, _T(".lin"), found) ||
        !ov::os::readWholeFile(ov::os::nativePath(found), &text, kMaxLinetypeFile))
        return false;
    definitions = hosted::readLinetypeFile(text);
    return true;
}

// The same with the host's complaint when the file cannot be read.
bool readDefinitions(tstring file, std::vector<hosted::LinetypeDefinition>& definitions) {
    if (findDefinitions(file, definitions))
        return true;
    say(_T("Cannot read linetype file ") + quoted(file) + _T("."));
    return false;
}

// Adds (or replaces the pattern of) a linetype of the working drawing; its record, null when
// it cannot be added; added tells whether it is new.
AcDbObjectId addLinetype(const hosted::LinetypeDefinition& definition, bool& added) {
    added = false;
    AcDbLinetypeTable* table = nullptr;
    if (!hosted::workingDatabase() ||
        hosted::workingDatabase()->getLinetypeTable(table, AcDb::kForWrite) != Acad::eOk)
        return AcDbObjectId();
    AcDbLinetypeTableRecord* record = nullptr;
    if (table->getAt(definition.name.c_str(), record, AcDb::kForWrite) != Acad::eOk) {
        record = new AcDbLinetypeTableRecord;
        added = record->setName(definition.name.c_str()) == Acad::eOk &&
                table->add(record) == Acad::eOk;
        if (!added) {
            delete record;
            record = nullptr;
        }
    }
    table->close();
    if (!record)
        return AcDbObjectId();
    record->setComments(definition.description.c_str());
    record->setPatternLength(definition.patternLength);
    record->setNumDashes(int(definition.dashes.size()));
    for (size_t i = 0; i < definition.dashes.size(); ++i)
        record->setDashLengthAt(int(i), definition.dashes[i]);
    const AcDbObjectId id = record->objectId();
    record->close();
    return id;
}

// The linetypes LINETYPE loads with its changes, in the order it was asked to; an earlier
// load of a name is replaced by a later one when the changes are made.
typedef std::vector<hosted::LinetypeDefinition> LoadedLinetypes;

// True when the working drawing has a linetype of the name (ByLayer and ByBlock among them),
// or LINETYPE loads one of it with a change asked for before (case does not matter).
bool linetypeKnown(const tstring& name, const LoadedLinetypes& loaded) {
    return std::any_of(loaded.begin(), loaded.end(),
                       [&name](const hosted::LinetypeDefinition& definition) {
                           return _tcsicmp(definition.name.c_str(), name.c_str()) == 0;
                       }) ||
           !linetypeId(name).isNull();
}

// The host's linetype library on the support path.
const TCHAR* const kLinetypeLibrary = _T("acad.lin");

// LINETYPE Load: each linetype to load is told at once ("loaded", or "reloaded" when the
// drawing or an earlier load of the command has it) and added when the command ends. Enter
// for the file takes the host's library, as the dialog does.
int loadOption(Changes& changes, LoadedLinetypes& loaded) {
    tstring names, file;
    if (askText(_T("Enter linetype(s) to load: "), names) != RTNORM ||
        hosted::askFileName(_T("Enter name of linetype file: "), file) != RTNORM)
        return RTCAN;
    if (file.empty())
        file = kLinetypeLibrary;
    std::vector<hosted::LinetypeDefinition> definitions;
    if (names.empty() || !readDefinitions(file, definitions))
        return RTNORM;
    for (const tstring& name : hosted::trimmedItems(names, _T(','))) {
        bool found = false;
        for (const auto& definition : definitions) {
            if ((name != _T("*") && _tcsicmp(name.c_str(), definition.name.c_str()) != 0))
                continue;
            found = true;
            const bool known = linetypeKnown(definition.name, loaded);
            if (known) {
                TCHAR reload[133] = _T("Yes");
                acedInitGet(0, _T("Yes No"));
                int status = acedGetKword((_T("Linetype ") + quoted(definition.name) +
                                           _T(" is already loaded.  Reload it? [Yes/No] <Y>: "))
                                              .c_str(),
                                          reload);
                if (status != RTNORM && status != RTNONE)
                    return RTCAN;
                if (status == RTNORM && tstring(reload) == _T("No"))
                    continue;
            }
            say(_T("Linetype ") + quoted(definition.name) +
                (known ? _T(" reloaded.") : _T(" loaded.")));
            loaded.push_back(definition);
            changes.push_back([definition] {
                bool added = false;
                addLinetype(definition, added);
            });
        }
        if (!found)
            say(_T("Linetype ") + quoted(name) + _T(" not found in file ") + quoted(file) +
                _T("."));
    }
    return RTNORM;
}

// LINETYPE ?: the drawing's linetypes with their descriptions, as the loads the command
// asked for before leave them.
void listLinetypes(const LoadedLinetypes& loaded) {
    std::vector<hosted::LinetypeDefinition> shown;
    AcDbLinetypeTable* table = nullptr;
    if (!hosted::workingDatabase() ||
        hosted::workingDatabase()->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    const AcDbObjectIdArray ids = table->recordIds();
    table->close();
    for (int i = 0; i < ids.length(); ++i) {
        AcDbLinetypeTableRecord* record = nullptr;
        if (acdbOpenObject(record, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        const TCHAR* name = nullptr;
        record->getName(name);
        hosted::LinetypeDefinition line;
        line.name = name ? name : _T("");
        line.description = record->comments();
        shown.push_back(line);
        record->close();
    }
    for (const hosted::LinetypeDefinition& definition : loaded) {
        auto same = std::find_if(
            shown.begin(), shown.end(), [&definition](const hosted::LinetypeDefinition& line) {
                return _tcsicmp(line.name.c_str(), definition.name.c_str()) == 0;
            });
        if (same == shown.end())
            shown.push_back(definition);
        else
            same->description = definition.description;
    }
    for (const hosted::LinetypeDefinition& line : shown)
        say(_T("  ") + line.name + _T("  ") + line.description);
}

// LINETYPE Set: a linetype neither the drawing nor an earlier load of the command has is told
// at once and left out; Enter sets nothing.
int setLinetypeOption(Changes& changes, const LoadedLinetypes& loaded) {
    tstring name;
    if (askText(_T("Specify linetype name: "), name) != RTNORM)
        return RTCAN;
    if (name.empty())
        return RTNORM;
    if (!linetypeKnown(name, loaded)) {
        say(_T("Linetype ") + quoted(name) + _T(" is not loaded."));
        return RTNORM;
    }
    changes.push_back([name] {
        resbuf value{};
        value.restype = RTSTR;
        value.resval.rstring = const_cast<TCHAR*>(name.c_str());
        if (acedSetVar(_T("CELTYPE"), &value) != RTNORM)
            say(_T("Linetype ") + quoted(name) + _T(" is not loaded."));
    });
    return RTNORM;
}

std::function<bool(tstring&)>& linetypeDialog() {
    static std::function<bool(tstring&)> dialog;
    return dialog;
}

// The dialog form: the chosen linetype becomes the current one (CELTYPE).
int linetypeFromDialog() {
    tstring chosen;
    if (!linetypeDialog()(chosen))
        return RTCAN;
    resbuf value{};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<TCHAR*>(chosen.c_str());
    return acedSetVar(_T("CELTYPE"), &value) == RTNORM ? RTNORM : RTCAN;
}

// -LINETYPE, and LINETYPE when no dialog is asked for: the options on the command line.
int linetypeOptions() {
    LoadedLinetypes loaded;
    return optionLoop(_T("? Load Set"), _T("Enter an option [?/Load/Set]: "),
                      [&loaded](const tstring& option, Changes& changes) {
                          if (option == _T("Load"))
                              return loadOption(changes, loaded);
                          if (option == _T("Set"))
                              return setLinetypeOption(changes, loaded);
                          listLinetypes(loaded);
                          return RTNORM;
                      });
}

int linetypeCommand() {
    if (hosted::commandShowsDialog() && linetypeDialog())
        return linetypeFromDialog();
    return linetypeOptions();
}

} // namespace

void hosted::setLinetypeDialog(std::function<bool(tstring& chosen)> dialog) {
    linetypeDialog() = std::move(dialog);
}

std::vector<tstring> hosted::libraryLinetypes() {
    tstring file = kLinetypeLibrary;
    std::vector<LinetypeDefinition> definitions;
    std::vector<tstring> names;
    if (!findDefinitions(file, definitions))
        return names;
    for (const LinetypeDefinition& definition : definitions)
        if (std::none_of(names.begin(), names.end(), [&definition](const tstring& name) {
                return _tcsicmp(name.c_str(), definition.name.c_str()) == 0;
            }))
            names.push_back(definition.name);
    return names;
}

AcDbObjectId hosted::loadLibraryLinetype(const tstring& name) {
    const AcDbObjectId loaded = linetypeId(name);
    tstring file = kLinetypeLibrary;
    std::vector<LinetypeDefinition> definitions;
    if (!loaded.isNull() || !findDefinitions(file, definitions))
        return loaded;
    for (const LinetypeDefinition& definition : definitions) {
        bool added = false;
        if (_tcsicmp(definition.name.c_str(), name.c_str()) == 0)
            return addLinetype(definition, added);
    }
    return AcDbObjectId();
}

namespace {

const bool layerCommandsAdded = [] {
    hosted::addHostCommand(_T("LAYER"), layerCommand);
    hosted::addHostCommand(_T("LINETYPE"), linetypeCommand);
    hosted::addHostCommand(_T("-LINETYPE"), linetypeOptions);
    return true;
}();

} // namespace
