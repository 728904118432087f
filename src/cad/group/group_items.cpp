/* group_items.cpp - the plant groups and loose entities of drawings on given layers
 * (ov_groupitem.h). */
#include "ov_groupitem.h"

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db_database.h"
#include "db_entity.h"
#include "db_proc.h"
#include "ed_api.h"
#include "ov_cadlayer.h"
#include "ov_cadobjid.h"
#include "ov_diag.h"
#include "ov_group.h"
#include "ov_mem.h"
#include "ov_str.h"

namespace {

using Text = std::basic_string<TCHAR>;

/* Characters of a drawing name, terminator included. */
const int kNameSize = 260;
/* Mode of the drawing identifiers: a drawing already known. */
const int kKnownDrawing = 64;

const ov_GroupItemFilterNode* filterNode(ov_LnkList* filter, int n) {
    return static_cast<const ov_GroupItemFilterNode*>(ov_LnkList_getNthSavePos(filter, n));
}

bool isLayerKey(const ov_GroupItemFilterNode* node) {
    return node->key && _tcsicmp(node->key, _T("LAYER")) == 0;
}

/* True for a null filter or one whose nodes all have a known operator and key. */
bool validFilter(ov_LnkList* filter) {
    const int count = filter ? ov_LnkList_length(filter) : 0;
    for (int n = 0; n < count; ++n) {
        const ov_GroupItemFilterNode* node = filterNode(filter, n);
        if (node == nullptr || node->op == OV_GROUPITEM_SKIPPED_LOW ||
            node->op == OV_GROUPITEM_SKIPPED_HIGH)
            continue;
        if ((node->op != OV_GROUPITEM_ON_LAYER && node->op != OV_GROUPITEM_NOT_ON_LAYER) ||
            !isLayerKey(node))
            return false;
    }
    return true;
}

/* The layer names of the filter's nodes of the operator. */
std::vector<Text> layersOf(ov_LnkList* filter, int op) {
    std::vector<Text> layers;
    const int count = filter ? ov_LnkList_length(filter) : 0;
    for (int n = 0; n < count; ++n) {
        const ov_GroupItemFilterNode* node = filterNode(filter, n);
        if (node && node->op == op && node->value && isLayerKey(node))
            layers.emplace_back(node->value);
    }
    return layers;
}

bool onAny(const TCHAR* layer, const std::vector<Text>& patterns) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const Text& pattern) {
        return ov_CAD_LayerIsEqual(layer, pattern.c_str(), 1, 1) == 1;
    });
}

/* The layer name of an entity; empty when it cannot be opened. */
Text layerOf(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return Text();
    TCHAR* name = entity->layer();
    entity->close();
    const Text layer = name ? name : _T("");
    free(name);
    return layer;
}

struct EntityNode {
    AcDbObjectId id;
    bool done = false;
};

/* The model-space entities of the drawing that pass the filter, in ascending id order. */
std::vector<EntityNode> passingEntities(AcDbDatabase* db, const std::vector<Text>& included,
                                        const std::vector<Text>& excluded) {
    std::vector<EntityNode> nodes;
    AcDbBlockTableRecord* space = nullptr;
    if (db == nullptr || acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return nodes;
    AcDbBlockTableRecordIterator* it = nullptr;
    const bool walked = space->newIterator(it) == Acad::eOk;
    space->close();
    for (; walked && !it->done(); it->step()) {
        AcDbObjectId id;
        if (it->getEntityId(id) != Acad::eOk)
            continue;
        const Text layer = layerOf(id);
        if ((included.empty() || onAny(layer.c_str(), included)) && !onAny(layer.c_str(), excluded))
            nodes.push_back({id, false});
    }
    delete it;
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const EntityNode& a, const EntityNode& b) { return a.id < b.id; });
    return nodes;
}

/* Marks the node of the id done, searched from the position onward. */
void markDone(std::vector<EntityNode>& nodes, size_t from, AcDbObjectId id) {
    for (size_t i = from; i < nodes.size(); ++i)
        if (nodes[i].id == id) {
            nodes[i].done = true;
            return;
        }
}

/* Marks the group's members done; false when the group does not qualify (a member on an
 * excluded layer) or, through identified, when a member could not be identified. */
bool walkMembers(std::vector<EntityNode>& nodes, size_t from, const ov_GroupId* group,
                 const std::vector<Text>& excluded, bool& identified) {
    bool qualifies = true;
    ov_CADObjIdList* members = ov_Group_getMemberList(group, nullptr, nullptr, 1, 1);
    for (ov_CADObjIdList_start(members); members && !ov_CADObjIdList_eol(members);
         ov_CADObjIdList_next(members)) {
        AcDbObjectId id;
        if (acdbGetObjectId(id, ov_CADObjIdList_getCurr(members)->entityName) != Acad::eOk) {
            identified = false;
            continue;
        }
        if (!excluded.empty() && onAny(layerOf(id).c_str(), excluded))
            qualifies = false;
        markDone(nodes, from, id);
    }
    ov_CADObjIdList_destroy(members);
    return qualifies;
}

/* The group of an entity of the drawing, as the drawing's own group dictionary holds it. The
 * group of a member is looked up by name from the working drawing and its attached drawings
 * first, so for a drawing that is open in the editor and attached to the working drawing as
 * well it is the attached copy, whose members are not this drawing's entities: they would
 * not be marked and would be answered again, each as loose and for its group once more. */
ov_GroupId* ownGroupOf(ov_CADObjId* object, AcDbDatabase* db) {
    ov_GroupId* group = ov_Group_getFromMember(object, 0);
    TCHAR name[OV_GROUP_NAME_MAX + 1];
    if (group == nullptr || ov_Group_getName(name, OV_GROUP_NAME_MAX + 1, group) != 1)
        return group;
    AcDbObjectId id;
    ov_GroupId* own = ov_GroupKeyToAcDbObjectId(&id, name, db, 0, 0) == 1
                          ? ov_GroupId_fromAcDbObjectId(id)
                          : nullptr;
    if (own == nullptr)
        return group;
    ov_Group_destroyId(group);
    return own;
}

void destroyNode(void* node) {
    ov_GroupItemSelNode_destroy(static_cast<ov_GroupItemSelNode*>(node));
}

/* Collects one drawing into fresh lists and appends its node when the answer is 1. */
void collectDrawing(ov_GroupItemList* list, ov_CADDwgId* drawing, const TCHAR* name,
                    bool wantGroups, bool wantHandles, ov_LnkList* filter) {
    ov_StrList *groups = nullptr, *handles = nullptr;
    const int answer = ov_GroupItemList_getFromDwgId(wantGroups ? &groups : nullptr,
                                                     wantHandles ? &handles : nullptr, drawing,
                                                     filter, nullptr, nullptr);
    ov_GroupItemSelNode* node =
        answer == 1 ? ov_GroupItemSelNode_create(name, groups, handles) : nullptr;
    if (node == nullptr || ov_GroupItemList_insEnd(list, node) != 1) {
        if (node)
            ov_GroupItemSelNode_destroy(node);
        else {
            ov_StrList_destroy(groups);
            ov_StrList_destroy(handles);
        }
    }
}

} // namespace

int ov_AcGroupItemList_getFromDwgId(ov_StrList* groups, ov_StrList* handles, ov_CADDwgId* drawing,
                                    ov_LnkList* filter, const double* corner1,
                                    const double* corner2) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_AcGroupItemList_getFromDwgId");
    AcDbDatabase* db = drawing ? ov_AcCADDwgId_getAcDbDatabase(drawing) : nullptr;
    if (db == nullptr)
        db = acdbHostApplicationServices()->workingDatabase();
    const std::vector<Text> included = layersOf(filter, OV_GROUPITEM_ON_LAYER);
    const std::vector<Text> excluded = layersOf(filter, OV_GROUPITEM_NOT_ON_LAYER);
    std::vector<EntityNode> nodes = passingEntities(db, included, excluded);
    if (nodes.empty())
        return 0;
    bool identified = true;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].done)
            continue;
        ov_CADObjId object = {{0, 0}, nullptr, OV_CADOBJID_FROM_NAME};
        if (acdbGetAdsName(object.entityName, nodes[i].id) != Acad::eOk) {
            identified = false;
            continue;
        }
        ov_GroupId* group = ownGroupOf(&object, db);
        if (group) {
            const bool qualifies = walkMembers(nodes, i, group, excluded, identified);
            TCHAR name[OV_GROUP_NAME_MAX + 1];
            if (qualifies && groups && ov_Group_getName(name, OV_GROUP_NAME_MAX + 1, group) == 1)
                ov_StrList_insEnd(groups, name);
            ov_Group_destroyId(group);
        }
        const TCHAR* handle =
            handles && !nodes[i].done ? ov_Ename_toHandle(object.entityName) : nullptr;
        if (handle)
            ov_StrList_insEnd(handles, handle);
    }
    return identified ? 1 : 0;
}

int ov_GroupItemList_getFromDwgId(ov_StrList** groups, ov_StrList** handles, ov_CADDwgId* drawing,
                                  ov_LnkList* filter, const double* corner1,
                                  const double* corner2) {
    if (!validFilter(filter))
        return 0;
    for (ov_StrList** list : {groups, handles})
        if (list && *list == nullptr)
            *list = ov_StrList_create(nullptr);
    const int answer =
        ov_AcGroupItemList_getFromDwgId(groups ? *groups : nullptr, handles ? *handles : nullptr,
                                        drawing, filter, corner1, corner2);
    for (ov_StrList** list : {groups, handles})
        if (list && *list && ov_LnkList_length(*list) == 0) {
            ov_StrList_destroy(*list);
            *list = nullptr;
        }
    return answer;
}

ov_GroupItemList* ov_GroupItemList_getFromDwg(int wantGroups, int wantHandles, const TCHAR* drawing,
                                              void* spare, ov_LnkList* filter,
                                              const double* corner1, const double* corner2) {
    OV_TRACE_EXITING(OV_DIAG_GROUP, "ov_GroupItemList_getFromDwg");
    if ((!wantGroups && !wantHandles) || !validFilter(filter))
        return nullptr;
    ov_CADDwgId* id = ov_CADDwgId_create(drawing, kKnownDrawing);
    if (id == nullptr)
        return nullptr;
    TCHAR name[kNameSize] = {0};
    if (ov_CADDwgId_getName(name, id) != 1 && drawing)
        ov_Str_ncpy(name, drawing, kNameSize - 1);
    ov_GroupItemList* list = ov_GroupItemList_create();
    if (list == nullptr) {
        ov_CADDwgId_destroy(id);
        return nullptr;
    }
    collectDrawing(list, id, name, wantGroups, wantHandles, filter);
    ov_CADDwgId_destroy(id);
    ov_StrList* attached = ov_CAD_getAttachedDrawings(drawing);
    const int count = attached ? ov_LnkList_length(attached) : 0;
    for (int n = 0; n < count; ++n) {
        auto* entry = static_cast<ov_StrListNode*>(ov_LnkList_getNthSavePos(attached, n));
        ov_CADDwgId* other = entry ? ov_CADDwgId_create(entry->text, kKnownDrawing) : nullptr;
        if (other)
            collectDrawing(list, other, entry->text, wantGroups, wantHandles, filter);
        ov_CADDwgId_destroy(other);
    }
    ov_StrList_destroy(attached);
    return list;
}

ov_GroupItemSelNode* ov_GroupItemSelNode_create(const TCHAR* drawing, ov_StrList* groups,
                                                ov_StrList* handles) {
    auto* node = static_cast<ov_GroupItemSelNode*>(ov_Malloc(sizeof(ov_GroupItemSelNode)));
    if (node == nullptr)
        return nullptr;
    node->drawing = drawing ? ov_Str_dup(drawing) : nullptr;
    node->groups = groups;
    node->handles = handles;
    return node;
}

void ov_GroupItemSelNode_destroy(ov_GroupItemSelNode* node) {
    if (node == nullptr)
        return;
    ov_Free(node->drawing);
    ov_StrList_destroy(node->groups);
    ov_StrList_destroy(node->handles);
    ov_Free(node);
}

ov_GroupItemList* ov_GroupItemList_create(void) {
    return ov_LnkList_create(nullptr);
}

int ov_GroupItemList_destroy(ov_GroupItemList* list) {
    return ov_LnkList_destroy(list, destroyNode);
}

int ov_GroupItemList_insEnd(ov_GroupItemList* list, ov_GroupItemSelNode* node) {
    return list && node ? ov_LnkList_insEnd(list, node) : 0;
}

ov_GroupItemSelNode* ov_GroupItemList_getCurr(ov_GroupItemList* list) {
    return static_cast<ov_GroupItemSelNode*>(ov_LnkList_getCurr(list));
}
