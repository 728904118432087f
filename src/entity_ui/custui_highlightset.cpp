/* custui_highlightset.cpp - the highlight set from the outside selection service: plant
 * components picked by the user (OV_HIGHLIGHTSET, OV_HIGHLIGHTSETWITHZOOM) or named by a
 * constraint (the exports setHighlightSelectionConstraint, zoomToSelectionConstraint,
 * getSelectionExtents) are turned into the entities of their plant groups, which become the
 * highlight set; OV_HIGHLIGHTZOOMTOCURRENTSELECTION and the zooms show them. */
#include <cstdio>
#include <memory>
#include <string>

#include "ap_docman.h"
#include "custui_module.h"
#include "custui_selection.h"
#include "db_entity.h"
#include "ed_units.h"
#include "ov_cadobjid.h"
#include "ov_cadsettings.h"
#include "ov_cadxref.h"
#include "ov_cust_highlight.h"
#include "ov_diag.h"
#include "ov_group.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_strlist.h"
#include "ov_tmatrix.h"

namespace {

/* The source and lines the diagnostics log names when the selection service gives no
 * selection data. */
const TCHAR* const kAssertionSource = _T("ov_cust/SRC/ov_cust.cpp");
const int kHighlightSetLine = 8151;
const int kHighlightSetWithZoomLine = 8122;
/* Room for the current drawing's full name and for a coordinate text. */
/* Decimal units at the drawing's current precision. */
const int kCurrentPrecision = -1;
const char* const kNoEntities = "\nNo entities in selection.";

/* One record of the service's component-id list: a plant-group name and the transform of
 * its drawing into the current one, both the list's. */
struct ComponentRecord {
    TCHAR* group;
    ov_TMatrix* transform;
};

void destroyComponent(void* element) {
    auto* record = static_cast<ComponentRecord*>(element);
    ov_TMatrix_destroy(record->transform);
    ov_Free(record->group);
    ov_Free(record);
}

struct ComponentListRelease {
    void operator()(ov_LnkList* list) const { ov_LnkList_destroy(list, destroyComponent); }
};
using ComponentList = std::unique_ptr<ov_LnkList, ComponentListRelease>;

/* The union of the entities' geometric extents; entities that cannot be opened or report
 * none are skipped. False when none is left. */
bool extentsOf(const AcDbObjectIdArray& ids, AcDbExtents& extents) {
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents own;
        if (entity->getGeomExtents(own) == Acad::eOk)
            extents.addExt(own);
        entity->close();
    }
    return !extents.isEmpty();
}

/* A corner as the host's decimal texts "x,y,z" at the drawing's precision. */
std::basic_string<TCHAR> cornerText(const AcGePoint3d& corner) {
    std::basic_string<TCHAR> text;
    for (int axis = 0; axis < 3; ++axis) {
        TCHAR number[kNumberSize] = _T("");
        acdbRToS(corner[axis], kDecimalUnits, kCurrentPrecision, number, kNumberSize);
        text += (axis == 0 ? _T("") : _T(",")) + std::basic_string<TCHAR>(number);
    }
    return text;
}

/* Writes the line for an empty selection to the process's standard output. */
void reportNoEntities() {
    std::fputs(kNoEntities, stdout);
    std::fflush(stdout);
}

/* The ids of the components' group members. */
AcDbObjectIdArray objectIdsOf(ov_LnkList* list) {
    AcDbObjectIdArray ids;
    ov_CustUi_componentsToObjectIds(list, ids);
    return ids;
}

/* Lets the user pick components through the selection service and highlights them, zooming
 * to them always with zoom, else as the auto-zoom setting says. */
void highlightPicked(bool zoom, int assertionLine) {
    void* data = ov_SelectionData_create(0);
    if (data == nullptr) {
        if (ov_Diag_getLevel() > 0 && ov_Diag_getCondition() != 0)
            ov_Diag_putOutputMsg(_T("OV_Assertion failed"), kAssertionSource, assertionLine);
        return;
    }
    ov_SelectionData_setCaption(data, ov_Msg("Component Update Selection", "CAD", 1));
    ov_SelectionData_setCurrDwg(data, 1);
    ov_SelectionData_setEnableMultDwgOption(data, 1);
    ov_SelectionData_setDomain(data, 0);
    ov_SelectionData_addTableType(data, _T("PIPING"));
    ov_SelectionData_addTableType(data, _T("DRAWING"));
    ov_SelectionData_setInteractive(data, 1);
    ov_SelectionData_setSelectionMode(data, 0);
    void* selection = ov_Selection_create(data);
    if (selection != nullptr) {
        ComponentList list(static_cast<ov_LnkList*>(ov_Selection_getComponentIDList(selection)));
        ov_CustUi_highlightComponents(list.get(), zoom || ov_Cust_HighlightAutoZoomSelection());
        ov_Selection_destroy(selection);
    }
    ov_SelectionData_destroy(data);
}

} // namespace

ov_LnkList* ov_CustUi_resolveConstraint(const TCHAR* constraint, int pipingOnly) {
    TCHAR drawing[kDrawingNameSize] = _T("");
    if (ov_CAD_getDrawingName(drawing, kDrawingNameSize) != 1 || drawing[0] == 0)
        return nullptr;
    void* data = ov_SelectionData_create(0);
    if (data == nullptr)
        return nullptr;
    if (pipingOnly != 0) {
        ov_StrList* types = ov_StrList_create(_T("PIPING"), _T("NOZZLE3D"), nullptr);
        ov_SelectionData_setTableTypes(data, types);
        ov_StrList_destroy(types);
    }
    ov_SelectionData_setInteractive(data, 0);
    ov_SelectionData_addDocumentConstraints(data, drawing, constraint);
    ov_CADDwgAttachInfoList* attached = ov_CADDwgId_getAttachedDrawings(
        nullptr, OV_CAD_ATTACHED | OV_CAD_OVERLAY, nullptr, nullptr);
    for (ov_LnkList_start(attached); !ov_LnkList_eol(attached); ov_LnkList_next(attached)) {
        const TCHAR* path =
            ov_CADDwgAttachInfo_getDwgPath(ov_CADDwgAttachInfoList_getCurr(attached));
        if (path != nullptr)
            ov_SelectionData_addDocumentConstraints(data, path, constraint);
    }
    ov_CADDwgAttachInfoList_destroy(attached);
    ov_LnkList* list = nullptr;
    if (void* selection = ov_Selection_create(data)) {
        list = static_cast<ov_LnkList*>(ov_Selection_getComponentIDList(selection));
        ov_Selection_destroy(selection);
    }
    ov_SelectionData_destroy(data);
    return list;
}

void ov_CustUi_componentsToObjectIds(ov_LnkList* list, AcDbObjectIdArray& ids) {
    for (ov_LnkList_start(list); !ov_LnkList_eol(list); ov_LnkList_next(list)) {
        const auto* record = static_cast<const ComponentRecord*>(ov_LnkList_getCurr(list));
        if (record == nullptr || record->group == nullptr)
            continue;
        ov_GroupId* group = ov_Group_getId(record->group);
        if (group == nullptr)
            continue;
        ov_CADObjIdList* members = ov_Group_getMemberList(group, nullptr, nullptr, 0, 0);
        for (ov_CADObjIdList_start(members); !ov_CADObjIdList_eol(members);
             ov_CADObjIdList_next(members)) {
            AcDbObjectId id;
            if (ov_CADObjId_getAcDbObjectId(&id, ov_CADObjIdList_getCurr(members)) == 1)
                ids.append(id);
        }
        ov_CADObjIdList_destroy(members);
        ov_Group_destroyId(group);
    }
}

void ov_CustUi_highlightComponents(ov_LnkList* list, bool zoom) {
    if (list == nullptr)
        return;
    /* Setting the set lets the entity module turn the mode on through this module, so the
     * messages of turnHighlightModeOn show there, once. */
    ov_Cust_setHighlightArray(objectIdsOf(list));
    if (zoom)
        ov_CustUi_highlightZoomToCurrentSelectionCommand();
    turnHighlightModeOn();
}

void ov_CustUi_zoomToObjects(const AcDbObjectIdArray& ids) {
    AcDbExtents extents;
    if (!extentsOf(ids, extents)) {
        reportNoEntities();
        return;
    }
    const std::basic_string<TCHAR> command = _T("._zoom _w ") + cornerText(extents.minPoint()) +
                                             _T(" ") + cornerText(extents.maxPoint()) + _T(" ");
    acDocManager->sendStringToExecute(acDocManager->curDocument(), command.c_str(), true, false,
                                      true);
}

void zoomToSelectionConstraint(const TCHAR* constraint) {
    ComponentList list(ov_CustUi_resolveConstraint(constraint, 0));
    if (list != nullptr)
        ov_CustUi_zoomToObjects(objectIdsOf(list.get()));
}

void setHighlightSelectionConstraint(const TCHAR* constraint, unsigned char pipingOnly) {
    ComponentList list(ov_CustUi_resolveConstraint(constraint, pipingOnly));
    if (list != nullptr)
        ov_CustUi_highlightComponents(list.get(), ov_Cust_HighlightAutoZoomSelection() != 0);
}

void getSelectionExtents(const TCHAR* constraint, double* minX, double* minY, double* maxX,
                         double* maxY, unsigned char pipingOnly) {
    ComponentList list(ov_CustUi_resolveConstraint(constraint, pipingOnly));
    if (list == nullptr)
        return;
    AcDbExtents extents;
    const AcDbObjectIdArray ids = objectIdsOf(list.get());
    if (!extentsOf(ids, extents)) {
        reportNoEntities();
        return;
    }
    *minX = extents.minPoint().x;
    *minY = extents.minPoint().y;
    *maxX = extents.maxPoint().x;
    *maxY = extents.maxPoint().y;
}

void ov_CustUi_highlightSetCommand() {
    highlightPicked(false, kHighlightSetLine);
}

void ov_CustUi_highlightSetWithZoomCommand() {
    highlightPicked(true, kHighlightSetWithZoomLine);
}

void ov_CustUi_highlightZoomToCurrentSelectionCommand() {
    AcDbObjectIdArray ids;
    ov_Cust_getHighlightArray(ids);
    ov_CustUi_zoomToObjects(ids);
}
