/* selection_service.cpp - the selection service module: its entry point registers the host
 * service OV_SELECT, whose symbols are the fourteen functions below.
 *
 * A selection finds plant components, named by their plant groups, in drawings. Without
 * the user it takes, for every document constraint, the groups of that drawing whose names
 * match the constraint (a wildcard pattern of the host, "OV_*"); drawings are the working
 * drawing and the drawings attached to it, found by path. An interactive selection asks the
 * user through the answerer (kind "selection", the caption as title) for the pattern and
 * applies it to the working drawing, and to its attached drawings when the data allows
 * several drawings; tests and the console host answer it from their scripted answers. Each
 * component carries the transform from its drawing into the working drawing. Domain,
 * selection mode and table types are kept but choose nothing: every group is a component. */
#include <memory>
#include <vector>

#include "db_database.h"
#include "db_dictionary.h"
#include "ed_select.h"
#include "os_answer.h"
#include "os_path.h"
#include "outside_services.h"
#include "rx_host.h"
#include "service_export.h"
#include "service_drawings.h"
#include "service_table.h"
#include "system_lists.h"

namespace {

using ov::os::tstring;
using ov::outside::Component;

struct SelectionData {
    tstring caption;
    int currentDrawing = 1, multipleDrawings = 0, domain = 0, interactive = 1, mode = 0;
    std::vector<tstring> tableTypes;
    std::vector<std::pair<tstring, tstring>> documents; /* drawing path, constraint */
};

struct Selection {
    std::vector<Component> components;
};

ov::outside::OwnedTable<SelectionData>& allData() {
    static ov::outside::OwnedTable<SelectionData> table;
    return table;
}

ov::outside::OwnedTable<Selection>& allSelections() {
    static ov::outside::OwnedTable<Selection> table;
    return table;
}

SelectionData* dataOf(const void* data) {
    return allData().find(data);
}

/* A drawing a selection looks into and its placement in the working drawing. */
struct Place {
    AcDbDatabase* database;
    tstring path;
    AcGeMatrix3d transform;
};

/* The working drawing, then the drawings attached to it. */
std::vector<Place> places() {
    std::vector<Place> found;
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (working == nullptr)
        return found;
    found.push_back(Place{working, ov::outside::fileNameOf(working), AcGeMatrix3d()});
    for (const ov::outside::AttachedDrawing& attached : ov::outside::attachedDrawings(working))
        found.push_back(Place{attached.database, attached.path, attached.placement});
    return found;
}

/* Whether two paths name one file; a relative path is taken from the current folder, as the
 * host's file search answers a drawing found there. */
bool samePath(const tstring& a, const tstring& b) {
    return !a.empty() && ov::outside::comparablePath(ov::os::fullPath(a)) ==
                             ov::outside::comparablePath(ov::os::fullPath(b));
}

/* Adds the groups of the drawing whose names match the pattern. */
void addMatchingGroups(const Place& place, const tstring& pattern,
                       std::vector<Component>& components) {
    AcDbDictionary* groups = nullptr;
    if (pattern.empty() || place.database->getGroupDictionary(groups, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbDictionaryIterator* it = groups->newIterator();
    for (; !it->done(); it->next()) {
        if (acutWcMatch(it->name(), pattern.c_str()) == RTNORM)
            components.push_back(Component{it->name(), place.transform});
    }
    delete it;
    groups->close();
}

/* Asks the user for the pattern of the components to pick; empty when none is given. */
tstring askForPattern(const SelectionData& data) {
    ov::os::Question question;
    question.kind = _T("selection");
    question.caption = data.caption;
    question.text = _T("Components to select (plant group names, wildcards allowed):");
    return ov::os::ask(question);
}

std::vector<Component> select(const SelectionData& data) {
    std::vector<Component> components;
    std::vector<Place> drawings = places();
    if (data.interactive != 0) {
        tstring pattern = askForPattern(data);
        for (size_t i = 0; i < drawings.size(); ++i) {
            if ((i == 0 && data.currentDrawing != 0) || (i > 0 && data.multipleDrawings != 0))
                addMatchingGroups(drawings[i], pattern, components);
        }
        return components;
    }
    for (const auto& document : data.documents) {
        for (const Place& place : drawings) {
            if (samePath(place.path, document.first)) {
                addMatchingGroups(place, document.second, components);
                break;
            }
        }
    }
    return components;
}

int setValue(void* data, int SelectionData::*field, int value) {
    SelectionData* d = dataOf(data);
    if (d == nullptr)
        return 0;
    d->*field = value;
    return 1;
}

} // namespace

/* New selection data (interactive, current drawing on), freed with
 * ov_SelectionData_destroy. The argument is not used. */
OV_SERVICE_API void* ov_SelectionData_create(int) {
    return allData().add(std::make_unique<SelectionData>());
}

/* Frees selection data; nothing for null or an unknown pointer. */
OV_SERVICE_API void ov_SelectionData_destroy(void* data) {
    allData().erase(data);
}

/* The setters answer 1, or 0 (nothing changed) for unknown data or a null text. */
OV_SERVICE_API int ov_SelectionData_setCaption(void* data, const TCHAR* caption) {
    SelectionData* d = dataOf(data);
    if (d == nullptr || caption == nullptr)
        return 0;
    d->caption = caption;
    return 1;
}

OV_SERVICE_API int ov_SelectionData_setCurrDwg(void* data, int flag) {
    return setValue(data, &SelectionData::currentDrawing, flag);
}

OV_SERVICE_API int ov_SelectionData_setEnableMultDwgOption(void* data, int flag) {
    return setValue(data, &SelectionData::multipleDrawings, flag);
}

OV_SERVICE_API int ov_SelectionData_setDomain(void* data, int domain) {
    return setValue(data, &SelectionData::domain, domain);
}

OV_SERVICE_API int ov_SelectionData_setInteractive(void* data, int flag) {
    return setValue(data, &SelectionData::interactive, flag);
}

OV_SERVICE_API int ov_SelectionData_setSelectionMode(void* data, int mode) {
    return setValue(data, &SelectionData::mode, mode);
}

/* Replaces the table types by the texts of a string list (ov_StrList; copied). */
OV_SERVICE_API int ov_SelectionData_setTableTypes(void* data, void* types) {
    SelectionData* d = dataOf(data);
    if (d == nullptr || types == nullptr)
        return 0;
    d->tableTypes = ov::outside::strListTexts(static_cast<ov_LnkList*>(types));
    return 1;
}

OV_SERVICE_API int ov_SelectionData_addTableType(void* data, const TCHAR* type) {
    SelectionData* d = dataOf(data);
    if (d == nullptr || type == nullptr)
        return 0;
    d->tableTypes.push_back(type);
    return 1;
}

/* Adds a drawing (its full path) and the constraint (a pattern of plant group names) that
 * a selection without the user applies to it. */
OV_SERVICE_API int ov_SelectionData_addDocumentConstraints(void* data, const TCHAR* path,
                                                           const TCHAR* constraint) {
    SelectionData* d = dataOf(data);
    if (d == nullptr || path == nullptr || constraint == nullptr)
        return 0;
    d->documents.emplace_back(path, constraint);
    return 1;
}

/* A new selection made from the data (see the top of this file), freed with
 * ov_Selection_destroy; null for unknown data. */
OV_SERVICE_API void* ov_Selection_create(void* data) {
    SelectionData* d = dataOf(data);
    if (d == nullptr)
        return nullptr;
    auto selection = std::make_unique<Selection>();
    selection->components = select(*d);
    return allSelections().add(std::move(selection));
}

/* A new component-id list of the selection (system_lists.h), the caller's; null for an
 * unknown or empty selection. */
OV_SERVICE_API void* ov_Selection_getComponentIDList(void* selection) {
    Selection* s = allSelections().find(selection);
    return s == nullptr ? nullptr : ov::outside::newComponentList(s->components);
}

OV_SERVICE_API void ov_Selection_destroy(void* selection) {
    allSelections().erase(selection);
}

OV_SERVICE_API AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    switch (message) {
    case AcRx::kInitAppMsg:
        acrxUnlockApplication(appId);
        acrxDynamicLinker()->registerAppMDIAware(appId);
        acrxRegisterService(OV_SELECT_NAME);
        break;
    case AcRx::kUnloadAppMsg:
        allSelections().clear();
        allData().clear();
        delete acrxServiceDictionary()->remove(OV_SELECT_NAME);
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}
