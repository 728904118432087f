/* xrefcmd.cpp - external references at the command line: the XREF command (also -XREF),
 * which lists, binds, detaches, reloads, overlays and attaches drawings; the current
 * drawing's reference graph; and the deep-clone notifications of binds, passed on to the
 * editor reactors. */
#include <type_traits>
#include <vector>

#include "db_blockreference.h"
#include "db_database.h"
#include "db_xref.h"
#include "ed_api.h"
#include "ed_cmdutil.h"
#include "ed_editor.h"
#include "ed_host.h"
#include "ed_input.h"
#include "ed_select.h"
#include "ed_space.h"
#include "os_text.h"
#include "rx_host.h"
#include "os_module.h"

using hosted::tstring;

namespace {

const size_t kAnswerLength = 1024;

void print(const tstring& text) {
    ovrx_print(text.c_str());
}

const TCHAR* statusText(AcDb::XrefStatus status) {
    switch (status) {
    case AcDb::kXrfResolved:
        return _T("Loaded");
    case AcDb::kXrfUnloaded:
        return _T("Unloaded");
    case AcDb::kXrfUnreferenced:
        return _T("Unreferenced");
    case AcDb::kXrfFileNotFound:
        return _T("Not found");
    default:
        return _T("Unresolved");
    }
}

/* Says whether the drawing of a block could be read. */
void reportLoad(const TCHAR* name, const AcDbBlockTableRecord* block) {
    if (block->isResolved())
        print(tstring(_T("\"")) + name + _T("\" loaded.\n"));
    else
        print(tstring(_T("** Xref \"")) + name + _T("\" could not be loaded (") +
              statusText(block->xrefStatus()) + _T("): ") + block->pathName() + _T("\n"));
}

/* The reference blocks of the working drawing whose names match the wildcard patterns
 * (comma-separated, without regard to case). */
std::vector<AcDbObjectId> matchingXrefs(const tstring& patterns) {
    std::vector<AcDbObjectId> found;
    AcDbDatabase* database = hosted::workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (database == nullptr || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return found;
    const AcDbObjectIdArray ids = table->recordIds();
    table->close();
    const tstring pattern = ov::os::foldedText(patterns);
    for (int i = 0; i < ids.length(); ++i) {
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        const TCHAR* name = nullptr;
        block->getName(name);
        if (block->isFromExternalReference() &&
            acutWcMatch(ov::os::foldedText(name).c_str(), pattern.c_str()) == RTNORM)
            found.push_back(ids[i]);
        block->close();
    }
    return found;
}

/* Asks for names; RTNORM with the references they match, or the prompt's status. */
int askXrefs(const TCHAR* prompt, std::vector<AcDbObjectId>& found) {
    TCHAR answer[kAnswerLength];
    int status = acedGetString(0, prompt, answer, kAnswerLength);
    if (status != RTNORM)
        return status == RTNONE ? RTNORM : RTCAN;
    found = matchingXrefs(answer);
    if (found.empty())
        print(_T("No matching xref names found.\n"));
    return RTNORM;
}

tstring nameOf(AcDbObjectId id) {
    AcDbBlockTableRecord* block = nullptr;
    tstring name;
    if (acdbOpenObject(block, id, AcDb::kForRead) == Acad::eOk) {
        const TCHAR* text = nullptr;
        block->getName(text);
        name = text;
        block->close();
    }
    return name;
}

/* Lists the references: name, kind, status and path. */
int listXrefs() {
    TCHAR answer[kAnswerLength];
    int status = acedGetString(0, _T("Enter xref(s) to list <*>: "), answer, kAnswerLength);
    if (status != RTNORM && status != RTNONE)
        return RTCAN;
    const std::vector<AcDbObjectId> ids =
        matchingXrefs(status == RTNONE || answer[0] == 0 ? tstring(_T("*")) : tstring(answer));
    print(_T("\nXref Name               Type      Status        Path\n"));
    for (const AcDbObjectId& id : ids) {
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, id, AcDb::kForRead) != Acad::eOk)
            continue;
        TCHAR line[kAnswerLength];
        _sntprintf(line, kAnswerLength, _T("%-23s %-9s %-13s %s\n"), nameOf(id).c_str(),
                   block->isFromOverlayReference() ? _T("Overlay") : _T("Attach"),
                   statusText(block->xrefStatus()), block->pathName());
        block->close();
        print(line);
    }
    TCHAR total[64];
    _sntprintf(total, sizeof total / sizeof total[0], _T("Total Xref(s): %d\n"), (int)ids.size());
    print(total);
    return RTNORM;
}

int detachXrefs() {
    std::vector<AcDbObjectId> ids;
    int status = askXrefs(_T("Enter xref name(s) to detach: "), ids);
    for (const AcDbObjectId& id : ids) {
        const tstring name = nameOf(id);
        if (acdbDetachXref(hosted::workingDatabase(), id) == Acad::eOk)
            print(_T("Xref \"") + name + _T("\" detached.\n"));
        else
            print(_T("** Xref \"") + name + _T("\" could not be detached.\n"));
    }
    return status;
}

int reloadXrefs() {
    std::vector<AcDbObjectId> ids;
    int status = askXrefs(_T("Enter xref name(s) to reload: "), ids);
    // One reload of them all: the drawings read for them are held to one bound together.
    AcDbObjectIdArray all;
    for (const AcDbObjectId& id : ids)
        all.append(id);
    if (!ids.empty() && acdbReloadXrefs(hosted::workingDatabase(), all) != Acad::eOk)
        return status;
    for (const AcDbObjectId& id : ids) {
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, id, AcDb::kForRead) != Acad::eOk)
            continue;
        const tstring name = nameOf(id);
        print(_T("Reload Xref \"") + name + _T("\": ") + block->pathName() + _T("\n"));
        reportLoad(name.c_str(), block);
        block->close();
    }
    return status;
}

/* BINDTYPE 0 binds with renamed symbols, 1 inserts them merged. */
int bindXrefs() {
    std::vector<AcDbObjectId> ids;
    int status = askXrefs(_T("Enter xref name(s) to bind: "), ids);
    resbuf bindType{};
    const bool insert = acedGetVar(_T("BINDTYPE"), &bindType) == RTNORM &&
                        bindType.restype == RTSHORT && bindType.resval.rint == 1;
    for (const AcDbObjectId& id : ids) {
        AcDbObjectIdArray one;
        one.append(id);
        const tstring name = nameOf(id);
        // Not quiet: a name the bind cannot make is told before the bind is refused.
        if (acdbBindXrefs(hosted::workingDatabase(), one, insert, false, false) == Acad::eOk)
            print(_T("Xref \"") + name + _T("\" bound.\n"));
        else
            print(_T("** Xref \"") + name + _T("\" could not be bound.\n"));
    }
    return status;
}

/* A number answer, or the fallback for Enter; false when the prompt was cancelled. */
bool realOr(const TCHAR* prompt, double fallback, double& value) {
    acedInitGet(RSG_NOZERO, nullptr);
    int status = acedGetReal(prompt, &value);
    if (status == RTNONE)
        value = fallback;
    return status == RTNORM || status == RTNONE;
}

/* Attaches (or overlays) a drawing and places one reference of it. The file answer is
 * "name=path" or a path (the block is then named after the file); ".dwg" is added to a path
 * without an extension and the file is found as the other file prompts find theirs. A file
 * not found is told and nothing is attached. The reference keeps the path as typed, which the
 * drawing layer finds beside the drawing or from the current folder; a drawing found on the
 * support path only is attached by its whole path. */
int attachXref(bool overlay) {
    tstring path, name;
    if (hosted::askFileName(overlay ? _T("Enter name of file to overlay: ")
                                    : _T("Enter name of file to attach: "),
                            path) != RTNORM ||
        path.empty())
        return RTCAN;
    const size_t equals = path.find(_T('='));
    if (equals != tstring::npos) {
        name = path.substr(0, equals);
        path.erase(0, equals + 1);
    } else {
        name = path.substr(path.find_last_of(_T("\\/")) + 1);
        name = name.substr(0, name.find_last_of(_T('.')));
    }
    tstring found;
    bool onSupportPath = false;
    if (!hosted::findNamedFile(path, _T(".dwg"), found, &onSupportPath)) {
        print(_T("** Xref \"") + name + _T("\" not attached: file \"") + path +
              _T("\" not found.\n"));
        return RTCAN;
    }
    if (onSupportPath)
        path = found;
    AcDbObjectId blockId;
    const Acad::ErrorStatus attached =
        overlay ? acdbOverlayXref(hosted::workingDatabase(), path.c_str(), name.c_str(), blockId)
                : acdbAttachXref(hosted::workingDatabase(), path.c_str(), name.c_str(), blockId);
    if (attached == Acad::eSelfReference) {
        print(_T("** Xref \"") + name + _T("\" refers back to this drawing; not attached.\n"));
        return RTCAN;
    }
    if (attached != Acad::eOk) {
        print(_T("** Xref \"") + name + _T("\" cannot be attached: the name is taken or ") +
              _T("invalid.\n"));
        return RTCAN;
    }
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) == Acad::eOk) {
        print((overlay ? _T("Overlay Xref \"") : _T("Attach Xref \"")) + name + _T("\": ") +
              block->pathName() + _T("\n"));
        reportLoad(name.c_str(), block);
        block->close();
    }
    ads_point at;
    double xScale = 1.0, yScale = 1.0, rotation = 0.0;
    if (acedGetPoint(nullptr, _T("Specify insertion point: "), at) != RTNORM ||
        !realOr(_T("Enter X scale factor <1>: "), 1.0, xScale) ||
        !realOr(_T("Enter Y scale factor <use X scale factor>: "), xScale, yScale))
        return RTCAN;
    int status = acedGetAngle(at, _T("Specify rotation angle <0>: "), &rotation);
    if (status != RTNORM && status != RTNONE)
        return RTCAN;
    auto* reference = new AcDbBlockReference(hosted::worldPoint(at), blockId);
    reference->setDatabaseDefaults(hosted::workingDatabase());
    if (reference->setScaleFactors(AcGeScale3d(xScale, yScale, xScale)) != Acad::eOk ||
        reference->setRotation(status == RTNORM ? rotation : 0.0) != Acad::eOk ||
        !hosted::appendToCurrentSpace(reference)) {
        delete reference;
        return RTCAN;
    }
    return RTNORM;
}

int xrefCommand() {
    if (hosted::workingDatabase() == nullptr)
        return RTCAN;
    TCHAR option[kAnswerLength];
    acedInitGet(0, _T("? Bind Detach Reload Overlay Attach"));
    int status = acedGetKword(
        _T("Enter an option [?/Bind/Detach/Reload/Overlay/Attach] <Attach>: "), option);
    if (status == RTNONE)
        return attachXref(false);
    if (status != RTNORM)
        return RTCAN;
    const tstring chosen = option;
    if (chosen == _T("?"))
        return listXrefs();
    if (chosen == _T("Bind"))
        return bindXrefs();
    if (chosen == _T("Detach"))
        return detachXrefs();
    if (chosen == _T("Reload"))
        return reloadXrefs();
    return attachXref(chosen == _T("Overlay"));
}

void tellCloneReactors(bool begin, AcDbDatabase* to, AcDbIdMapping& mapping) {
    if (begin)
        hosted::notifyBeginDeepClone(to, mapping);
    else
        hosted::notifyEndDeepClone(mapping);
}

const bool xrefCommandsAdded = [] {
    hosted::addHostCommand(_T("XREF"), xrefCommand);
    hosted::addHostCommand(_T("-XREF"), xrefCommand);
    return true;
}();

const ov::os::Installation cloneHook([] { ovdb_setCloneHook(tellCloneReactors); },
                                     [] { ovdb_setCloneHook(nullptr); });

} // namespace

Acad::ErrorStatus acedGetCurDwgXrefGraph(AcDbXrefGraph& graph, bool includeGhosts) {
    return acdbGetHostDwgXrefGraph(hosted::workingDatabase(), graph, includeGhosts);
}
