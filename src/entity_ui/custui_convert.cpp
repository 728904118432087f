/* custui_convert.cpp - the conversion commands: copies of the picked custom entities as
 * polygon meshes, polyface meshes, solids or 2-D view outlines, and the replacement of the
 * entities by their solids. The entity classes build the geometry; the commands dispatch by
 * class in a fixed order (the first class the entity is of) and put the results into model
 * space. */
#include <type_traits>

#include "custui_dispatch.h"
#include "custui_module.h"
#include "db_3dsolid.h"
#include "ed_api.h"
#include "ov_box.h"
#include "ov_cone.h"
#include "ov_dome.h"
#include "ov_duct.h"
#include "ov_extruded.h"
#include "ov_miteredcylinder.h"
#include "ov_repad.h"
#include "ov_revolved.h"
#include "ov_rtorus.h"
#include "ov_singlearc.h"
#include "ov_singleline.h"
#include "ov_sphere.h"
#include "ov_sq2rd.h"
#include "ov_torus.h"

namespace {

/* The polyface count every class is given. */
const int kPolyfaceCount = 16;

const CustUiMessage kPrompt = {_T("Select custom objects:"), "Select custom objects:", "CAD_865",
                               3};
const CustUiMessage kIdFailure = {
    _T("Either acdbGetObjectId or acedEntSel failed: \nEntity name <%lx,%lx>, error %d."),
    "Either acdbGetObjectId or acedEntSel failed: Entity name <%lx,%lx>, error %d.", "CAD", 5};
const CustUiMessage kOpenFailure = {_T("acdbOpenObject failed with error %d."),
                                    "acdbOpenObject failed with error %d.", "CAD_770", 5};

CustUiSelectionLoop conversionLoop(AcDb::OpenMode mode) {
    return {kPrompt, kIdFailure, kOpenFailure, mode, false};
}

/* Appends a new entity to model space and closes it; deletes it when it cannot be appended.
 * The id it got, or the null id. */
AcDbObjectId appendOrDelete(AcDbEntity* entity) {
    AcDbObjectId id;
    if (ov_CustUi_appendToModelSpace(id, entity) != Acad::eOk) {
        delete entity;
        return AcDbObjectId::kNull;
    }
    entity->close();
    return id;
}

} // namespace

Acad::ErrorStatus ov_CustUi_appendToModelSpace(AcDbObjectId& id, AcDbEntity* entity) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr)
        return Acad::eNotInDatabase;
    AcDbBlockTable* table = nullptr;
    Acad::ErrorStatus status = database->getBlockTable(table, AcDb::kForRead);
    if (status != Acad::eOk)
        return status;
    AcDbBlockTableRecord* modelSpace = nullptr;
    status = table->getAt(ACDB_MODEL_SPACE, modelSpace, AcDb::kForWrite);
    table->close();
    if (status != Acad::eOk)
        return status;
    status = modelSpace->appendAcDbEntity(id, entity);
    modelSpace->close();
    return status;
}

void ov_CustUi_copyAsMeshCommand() {
    CustUiSelectionLoop loop = conversionLoop(AcDb::kForRead);
    loop.idFailure = {
        _T("Either acdbGetObjectId or acedEntSel failed:\nEntity name <%lx,%lx>, error %d."),
        kIdFailure.defaultText, "CAD", 7};
    loop.openFailure.own = _T("acdbOpenObject failed with error %d.\n");
    ov_CustUi_forEachSelected(loop, [](AcDbEntity* entity) {
        ov_CustUi_dispatch<Ov_Cylinder, Ov_Cone, Ov_Torus, Ov_Sphere, Ov_Dome, Ov_Box, Ov_Revolved,
                           Ov_Extruded, Ov_RePad, Ov_Duct, Ov_Sq2Rd, Ov_RTorus>(
            entity, [](auto* typed) { typed->copyAsMesh(); });
    });
}

/* The single-line classes have no polyface form: they are taken and left as they are. */
void ov_CustUi_copyAsPolyfaceMeshCommand() {
    ov_CustUi_forEachSelected(conversionLoop(AcDb::kForRead), [](AcDbEntity* entity) {
        AcArray<AcDbObjectId> ids;
        ov_CustUi_dispatch<Ov_MiteredCylinder, Ov_Cylinder, Ov_Cone, Ov_Torus, Ov_Sphere, Ov_Dome,
                           Ov_Box, Ov_Revolved, Ov_Extruded, Ov_RePad, Ov_Duct, Ov_Sq2Rd,
                           Ov_RTorus>(
            entity, [&ids](auto* typed) { typed->asAcDbPolyFaceMesh(kPolyfaceCount, ids); });
    });
}

/* The classes whose solid conversion takes the view direction and fills the list. */
template <class Class>
constexpr bool kSolidsIntoList =
    std::is_base_of_v<Ov_Cylinder, Class> || std::is_same_v<Class, Ov_Cone> ||
    std::is_same_v<Class, Ov_Torus> || std::is_same_v<Class, Ov_Duct> ||
    std::is_same_v<Class, Ov_Sq2Rd>;

namespace {

/* The schematic runs: their drawn radius is a size in drawing units that a scale leaves as it
 * is, so they are converted at their own size. */
bool keepsItsSizesWhenScaled(AcDbEntity* entity) {
    return ov_CustUi_dispatch<Ov_SingleLine, Ov_SingleArc>(entity, [](auto*) {});
}

/* Calls make with the entity as the first of the classes it is of and the list to fill, by
 * ov_CustUi_convertToSolids (at unit size when far from usual sizes, but for the schematic
 * runs); made holds what it made, or nothing (a message printed) when it made no sound solid.
 * Nothing for an entity of none of the classes. */
template <class... Classes, class Make>
void solidsOf(AcDbEntity* entity, Make make, AcArray<void*>& made) {
    if (!ov_CustUi_dispatch<Classes...>(entity, [](auto*) {}))
        return;
    ov_CustUi_convertToSolids(
        entity, !keepsItsSizesWhenScaled(entity),
        [&make](AcDbEntity* converted, AcArray<void*>& into) {
            ov_CustUi_dispatch<Classes...>(converted, [&](auto* typed) { make(typed, into); });
        },
        made);
}

} // namespace

void ov_CustUi_copyAsAcisCommand() {
    const AcGeVector3d view = *ov_AcCustUtil_getCurrViewDir();
    ov_CustUi_forEachSelected(conversionLoop(AcDb::kForRead), [&view](AcDbEntity* entity) {
        AcArray<void*> made;
        solidsOf<Ov_MiteredCylinder, Ov_Cylinder, Ov_Cone, Ov_Torus, Ov_Sphere, Ov_Dome, Ov_Box,
                 Ov_Revolved, Ov_Extruded, Ov_RePad, Ov_Duct, Ov_Sq2Rd, Ov_RTorus, Ov_SingleLine,
                 Ov_SingleArc>(
            entity,
            [&view](auto* typed, AcArray<void*>& into) {
                using Class = std::remove_pointer_t<decltype(typed)>;
                if constexpr (kSolidsIntoList<Class>) {
                    typed->asAcDb3dSolid(view, into);
                    if constexpr (std::is_same_v<Class, Ov_Torus>)
                        typed->getAcDbCenterlineForHide(view, into);
                } else {
                    into.append(typed->asAcDb3dSolid());
                }
            },
            made);
        for (int index = 0; index < made.length(); ++index)
            appendOrDelete(static_cast<AcDbEntity*>(made[index]));
    });
}

/* The solid takes the entity's id, handle, extended data and extension dictionary, so that
 * groups and reactors that named the entity name the solid; the entity is erased. An entity
 * that makes no solid is kept. */
void ov_CustUi_replaceWithAcisCommand() {
    ov_CustUi_forEachSelected(conversionLoop(AcDb::kForWrite), [](AcDbEntity* entity) {
        AcArray<void*> made;
        solidsOf<Ov_MiteredCylinder, Ov_Cylinder, Ov_Cone, Ov_Torus, Ov_Sphere, Ov_Dome, Ov_Box,
                 Ov_Revolved, Ov_Extruded, Ov_RePad, Ov_Duct, Ov_Sq2Rd, Ov_RTorus>(
            entity, [](auto* typed, AcArray<void*>& into) { into.append(typed->asAcDb3dSolid()); },
            made);
        if (made.isEmpty())
            return;
        const AcDbObjectId solidId = appendOrDelete(static_cast<AcDbEntity*>(made[0]));
        if (!solidId.isNull() && entity->swapIdWith(solidId, true, true) == Acad::eOk)
            entity->erase();
    });
}

void ov_CustUi_copyAs2DViewCommand() {
    CustUiSelectionLoop loop = conversionLoop(AcDb::kForRead);
    loop.prompt.format = 4;
    loop.idFailure.format = 7;
    ov_CustUi_forEachSelected(loop, [](AcDbEntity* entity) {
        ov_CustUi_dispatch<Ov_Cylinder, Ov_Cone, Ov_Torus, Ov_Sphere, Ov_Dome, Ov_Box, Ov_RePad,
                           Ov_Duct, Ov_Sq2Rd, Ov_RTorus, Ov_Revolved>(
            entity, [](auto* typed) { typed->copyAs2DView(); });
    });
}
