/* group_view.cpp - extents, highlight and zoom of plant groups at every level: open group
 * objects, group object ids, group identifiers, and arrays and lists of these (ov_group.h). */
#include <string>

#include "AcGeMatrix3d.h"
#include "cad_xref_internal.h"
#include "db_database.h"
#include "db_entity.h"
#include "ed_api.h"
#include "group_internal.h"
#include "ov_cadprops.h"
#include "ov_cadxref.h"

namespace {

/* The name of the working drawing's block that shows the attached drawing db; empty when
 * there is none. */
std::basic_string<TCHAR> blockShowing(AcDbDatabase* db) {
    // The first block whose attached database is db wins; later matches are ignored once a name is
    // set.
    std::basic_string<TCHAR> name;
    ovcad::forEachBlock(acdbHostApplicationServices()->workingDatabase(),
                        [&](AcDbBlockTableRecord* block) {
                            const TCHAR* blockName = nullptr;
                            if (name.empty() && block->xrefDatabase() == db &&
                                block->getName(blockName) == Acad::eOk)
                                name = blockName;
                        });
    return name;
}

/* Places a box of an entity of an attached drawing where the drawing's reference puts it;
 * the box stays as it is when the reference or its placement cannot be had. */
void placeFromAttached(AcDbExtents& box, AcDbDatabase* db) {
    const std::basic_string<TCHAR> block = blockShowing(db);
    double origin[3];
    ov_RotMatrix* rotation = ov_RotMatrix_create();
    if (!block.empty() && rotation &&
        ov_CAD_getBlockTransform(origin, rotation, nullptr, block.c_str()) == 1) {
        double column[3][3];
        // Element (row, axis) is stored as column[axis][row], so each of the three axes passed on
        // is one column of the rotation, placed at the block's origin.
        for (int axis = 0; axis < 3; ++axis)
            for (int row = 0; row < 3; ++row)
                ov_RotMatrix_getElement(&column[axis][row], rotation, row, axis);
        AcGeVector3d axes[3];
        for (int axis = 0; axis < 3; ++axis)
            ov_Vector_asAcGeVector3d(&axes[axis], column[axis]);
        AcGeMatrix3d placement;
        placement.setCoordSystem(AcGePoint3d(origin[0], origin[1], origin[2]), axes[0], axes[1],
                                 axes[2]);
        box.transformBy(placement);
    }
    ov_RotMatrix_destroy(rotation);
}

/* The group object id of an identifier; false for a null one or a failed conversion. */
bool idOf(AcDbObjectId& id, const ov_GroupId* group) {
    return !ov_Group_isNull(group) && ov_Group_getAcDbObjectId(&id, group) == 1;
}

/* Runs op on the group of the id, opened for reading; 0 when it cannot be opened. */
template <typename Op> int withGroup(AcDbObjectId id, Op op) {
    // The group is closed after op returns, and op's answer passes through unchanged.
    AcDbGroup* group = ovgroup::openGroup(id, AcDb::kForRead);
    if (group == nullptr)
        return 0;
    const int answer = op(group);
    group->close();
    return answer;
}

/* Runs op on the groups of the ids that open (null ids skipped), closing them after; 0 for
 * an empty array, 0 when no group opened. */
template <typename Op> int withGroups(const ov_AcGroupObjIdArray* ids, Op op) {
    if (ids == nullptr || ids->isEmpty())
        return 0;
    ov_AcGroupObjArray groups;
    // Ids that are null or do not open are skipped silently, so op sees only the groups that
    // opened.
    for (int i = 0; i < ids->length(); ++i) {
        AcDbGroup* group =
            (*ids)[i].isNull() ? nullptr : ovgroup::openGroup((*ids)[i], AcDb::kForRead);
        if (group)
            groups.append(group);
    }
    const int answer = groups.isEmpty() ? 0 : op(&groups);
    // Closing comes after op, so the group pointers in the array stay open while op uses them.
    for (int i = 0; i < groups.length(); ++i)
        groups[i]->close();
    return answer;
}

/* Runs op on the ids of the identifiers of the list (failures skipped); 0 for a null or
 * empty list or when no id was converted. */
template <typename Op> int withIds(ov_GroupIdList* list, Op op) {
    if (list == nullptr)
        return 0;
    ov_AcGroupObjIdArray ids;
    AcDbObjectId id;
    // The list is walked until getNth returns null, so a null entry ends it; identifiers that do
    // not convert are left out.
    for (int n = 0; ov_GroupIdList_getNth(list, n) != nullptr; ++n)
        if (idOf(id, ov_GroupIdList_getNth(list, n)))
            ids.append(id);
    return ids.isEmpty() ? 0 : op(&ids);
}

/* Marks an entity open for reading modified so that the host redraws it; an entity on a
 * locked layer gets its layer unlocked for that moment. */
void markModified(AcDbEntity* entity) {
    Acad::ErrorStatus status = entity->upgradeOpen();
    // A locked layer refuses the upgrade; the layer is unlocked for one retry and then locked
    // again, and if the layer cannot be opened for writing, the entity stays unmarked.
    if (status == Acad::eOnLockedLayer) {
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, entity->layerId(), AcDb::kForWrite) != Acad::eOk)
            return;
        layer->setIsLocked(false);
        status = entity->upgradeOpen();
        if (status == Acad::eOk)
            entity->assertWriteEnabled();
        layer->setIsLocked(true);
        layer->close();
        return;
    }
    if (status == Acad::eOk)
        entity->assertWriteEnabled();
}

/* The zoom's answer, replaced by the highlight's when the zoom succeeded and it did not. */
int zoomAnswer(int zoomed, int highlighted) {
    // Zoom 1 with highlight 0 gives 0; zoom 0 gives 0 whatever the highlight; zoom 1 with
    // highlight 1 gives 1.
    return zoomed == 1 && highlighted != 1 ? highlighted : zoomed;
}

/* Copies the corners of the extents into the points given. */
void copyCorners(double* minimum, double* maximum, const AcDbExtents& extents) {
    // A null pointer skips its corner; callers copy even on failure, so the corners then come from
    // extents that received no entity.
    for (int i = 0; i < 3; ++i) {
        if (minimum)
            minimum[i] = extents.minPoint()[i];
        if (maximum)
            maximum[i] = extents.maxPoint()[i];
    }
}

} // namespace

int ov_AcGroupObj_getExtents(AcDbExtents* extents, const AcDbGroup* group, int ucs) {
    OV_GROUP_TRACE("ov_AcGroupObj_getExtents");
    if (extents == nullptr || group == nullptr)
        return 0;
    AcDbObjectIdArray ids;
    group->allEntityIds(ids);
    AcDbDatabase* host = acdbHostApplicationServices()->workingDatabase();
    bool contributed = false;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents box;
        // Only visible entities with geometric extents count; the database is taken before
        // closing, so the entity need not stay open for placement.
        const bool counts =
            entity->visibility() == AcDb::kVisible && entity->getGeomExtents(box) == Acad::eOk;
        AcDbDatabase* db = entity->database();
        entity->close();
        if (!counts)
            continue;
        // Entities of an attached drawing are placed into the working drawing's space before
        // joining the extents.
        if (db != host)
            placeFromAttached(box, db);
        // Boxes are added to the extents passed in, which are not reset, so anything already in
        // them stays part of the result.
        extents->addExt(box);
        contributed = true;
    }
    if (!contributed)
        return 0;
    AcGeMatrix3d toUcs;
    // With no UCS transform available, the extents stay in world coordinates and 1 is still
    // returned.
    if (ucs && ov_AcCAD_getUcsTransform(&toUcs) == 1)
        extents->transformBy(toUcs);
    return 1;
}

int ov_AcGroupObj_highlight(const AcDbGroup* group, int flag) {
    OV_GROUP_TRACE("ov_AcGroupObj_highlight");
    if (group == nullptr)
        return 0;
    AcDbObjectIdArray ids;
    group->allEntityIds(ids);
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        // Only unhighlighting marks entities modified; highlighting leaves them open for reading
        // only.
        if (flag) {
            entity->highlight();
        } else {
            entity->unhighlight();
            markModified(entity);
        }
        entity->close();
    }
    // 1 even when no entity opened, including for a group with no entities.
    return 1;
}

int ov_AcGroupObj_zoom(const AcDbGroup* group, int flag, double factor) {
    OV_GROUP_TRACE("ov_AcGroupObj_zoom");
    AcDbExtents extents;
    // Extents are taken in UCS; without them, 0 is returned and the group is neither zoomed nor
    // highlighted.
    if (ov_AcGroupObj_getExtents(&extents, group, 1) != 1)
        return 0;
    const int zoomed = ov_AcCAD_zoom(&extents, factor, 0);
    return zoomAnswer(zoomed, ov_AcGroupObj_highlight(group, flag));
}

int ov_AcGroupObjId_getExtents(AcDbExtents* extents, AcDbObjectId id, int ucs) {
    // The group is opened for reading, passed to the open-object form and closed afterwards.
    return withGroup(id, [&](AcDbGroup* g) { return ov_AcGroupObj_getExtents(extents, g, ucs); });
}

int ov_AcGroupObjId_highlight(AcDbObjectId id, int flag) {
    return withGroup(id, [&](AcDbGroup* g) { return ov_AcGroupObj_highlight(g, flag); });
}

int ov_AcGroupObjId_zoom(AcDbObjectId id, int flag, double factor) {
    return withGroup(id, [&](AcDbGroup* g) { return ov_AcGroupObj_zoom(g, flag, factor); });
}

int ov_AcGroup_getExtents(AcDbExtents* extents, const ov_GroupId* group, int ucs) {
    AcDbObjectId id;
    // Identifier to object id, then object id to open group; a null identifier or a failed
    // conversion gives 0.
    return idOf(id, group) ? ov_AcGroupObjId_getExtents(extents, id, ucs) : 0;
}

int ov_AcGroup_highlight(const ov_GroupId* group, int flag) {
    AcDbObjectId id;
    return idOf(id, group) ? ov_AcGroupObjId_highlight(id, flag) : 0;
}

int ov_AcGroup_zoom(const ov_GroupId* group, int flag, double factor) {
    AcDbObjectId id;
    return idOf(id, group) ? ov_AcGroupObjId_zoom(id, flag, factor) : 0;
}

int ov_AcGroupObjArray_getExtents(AcDbExtents* extents, const ov_AcGroupObjArray* array, int ucs) {
    OV_GROUP_TRACE("ov_AcGroupObjArray_getExtents");
    if (extents == nullptr || array == nullptr)
        return 0;
    int answer = 0;
    // Null entries and groups without extents are skipped; each group's box is gathered in its own
    // extents, already in UCS when asked, then merged, so 1 means at least one group contributed.
    for (int i = 0; i < array->length(); ++i) {
        AcDbExtents one;
        if ((*array)[i] && ov_AcGroupObj_getExtents(&one, (*array)[i], ucs) == 1) {
            extents->addExt(one);
            answer = 1;
        }
    }
    return answer;
}

int ov_AcGroupObjArray_highlight(const ov_AcGroupObjArray* array, int flag) {
    OV_GROUP_TRACE("ov_AcGroupObjArray_highlight");
    // An empty array gives 0 here, while ov_AcGroupObj_highlight gives 1 for an empty group.
    if (array == nullptr || array->isEmpty())
        return 0;
    int answer = 1;
    // Null entries are skipped without counting as failures; one failed group makes the answer 0
    // while the rest are still highlighted.
    for (int i = 0; i < array->length(); ++i)
        if ((*array)[i] && ov_AcGroupObj_highlight((*array)[i], flag) != 1)
            answer = 0;
    return answer;
}

int ov_AcGroupObjArray_zoom(const ov_AcGroupObjArray* array, int flag, double factor) {
    OV_GROUP_TRACE("ov_AcGroupObjArray_zoom");
    AcDbExtents extents;
    // Unlike the single form, the highlight runs even when no extents were found, and zoomAnswer
    // then returns 0.
    const int zoomed = ov_AcGroupObjArray_getExtents(&extents, array, 1) == 1
                           ? ov_AcCAD_zoom(&extents, factor, 0)
                           : 0;
    return zoomAnswer(zoomed, ov_AcGroupObjArray_highlight(array, flag));
}

int ov_AcGroupObjIdArray_getExtents(AcDbExtents* extents, const ov_AcGroupObjIdArray* array,
                                    int ucs) {
    // Only the groups that opened are measured; ids that failed to open do not make the answer 0.
    return withGroups(array, [&](const ov_AcGroupObjArray* groups) {
        return ov_AcGroupObjArray_getExtents(extents, groups, ucs);
    });
}

int ov_AcGroupObjIdArray_highlight(const ov_AcGroupObjIdArray* array, int flag) {
    return withGroups(array, [&](const ov_AcGroupObjArray* groups) {
        return ov_AcGroupObjArray_highlight(groups, flag);
    });
}

int ov_AcGroupObjIdArray_zoom(const ov_AcGroupObjIdArray* array, int flag, double factor) {
    return withGroups(array, [&](const ov_AcGroupObjArray* groups) {
        return ov_AcGroupObjArray_zoom(groups, flag, factor);
    });
}

int ov_AcGroupIdList_getExtents(AcDbExtents* extents, ov_GroupIdList* list, int ucs) {
    // Each layer unwraps one level: identifiers to object ids, ids to open groups, and groups to
    // their entities.
    return withIds(list, [&](const ov_AcGroupObjIdArray* ids) {
        return ov_AcGroupObjIdArray_getExtents(extents, ids, ucs);
    });
}

int ov_AcGroupIdList_highlight(ov_GroupIdList* list, int flag) {
    return withIds(list, [&](const ov_AcGroupObjIdArray* ids) {
        return ov_AcGroupObjIdArray_highlight(ids, flag);
    });
}

int ov_AcGroupIdList_zoom(ov_GroupIdList* list, int flag, double factor) {
    return withIds(list, [&](const ov_AcGroupObjIdArray* ids) {
        return ov_AcGroupObjIdArray_zoom(ids, flag, factor);
    });
}

int ov_Group_getExtents(double* minimum, double* maximum, const ov_GroupId* group, int ucs) {
    AcDbExtents extents;
    const int answer = ov_AcGroup_getExtents(&extents, group, ucs);
    copyCorners(minimum, maximum, extents);
    return answer;
}

int ov_GroupIdList_getExtents(double* minimum, double* maximum, ov_GroupIdList* list, int ucs) {
    AcDbExtents extents;
    const int answer = ov_AcGroupIdList_getExtents(&extents, list, ucs);
    copyCorners(minimum, maximum, extents);
    return answer;
}

int ov_Group_highlight(const ov_GroupId* group, int flag) {
    // These ov_Group and ov_GroupIdList forms pass straight through to the ov_AcGroup and
    // ov_AcGroupIdList ones.
    return ov_AcGroup_highlight(group, flag);
}

int ov_Group_zoom(const ov_GroupId* group, int flag, double factor) {
    return ov_AcGroup_zoom(group, flag, factor);
}

int ov_GroupIdList_highlight(ov_GroupIdList* list, int flag) {
    return ov_AcGroupIdList_highlight(list, flag);
}

int ov_GroupIdList_zoom(ov_GroupIdList* list, int flag, double factor) {
    return ov_AcGroupIdList_zoom(list, flag, factor);
}
