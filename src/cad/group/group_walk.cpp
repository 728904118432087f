/* group_walk.cpp - walking the plant groups of a drawing one by one, the drawing of a group
 * and the test whether a host object is a plant group (ov_group.h). */
#include "db_database.h"
#include "db_proc.h"
#include "group_internal.h"
#include "ov_cadpick.h"
#include "ov_cadsettings.h"
#include "ov_mem.h"

#include <memory>

using namespace ovgroup;

namespace {

/* The one walk of the process: the group dictionary walked (its id only, so a drawing that
 * goes away mid-walk is noticed, never touched), the iterator, and whether the iterator
 * stands on an entry not yet examined. No object is held open between calls. */
struct Walk {
    AcDbObjectId dictionary;
    std::unique_ptr<AcDbDictionaryIterator> iterator;
    bool fresh = false;
};

Walk& walk() {
    static Walk state;
    return state;
}

/* Ends the walk under way, keeping the dictionary for a restart. */
void closeWalk() {
    Walk& w = walk();
    w.iterator.reset();
    w.fresh = false;
}

/* The group dictionary of the drawing (null: the working one); a null id when it has none. */
AcDbObjectId groupDictionaryOf(ov_CADDwgId* drawing) {
    AcDbDatabase* db = drawing ? ov_AcCADDwgId_getAcDbDatabase(drawing)
                               : acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* dictionary = nullptr;
    if (!db || db->getGroupDictionary(dictionary, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectId();
    AcDbObjectId id = dictionary->objectId();
    dictionary->close();
    return id;
}

/* Starts a walk at the first entry of the remembered dictionary, the working drawing's when
 * none is remembered; false, with no walk under way, when that dictionary (or its drawing)
 * is gone. */
bool openWalk() {
    closeWalk();
    Walk& w = walk();
    if (w.dictionary.isNull())
        w.dictionary = groupDictionaryOf(nullptr);
    AcDbDictionary* dictionary = nullptr;
    if (acdbOpenObject(dictionary, w.dictionary, AcDb::kForRead) != Acad::eOk)
        return false;
    w.iterator.reset(dictionary->newIterator(AcRx::kDictCollated));
    dictionary->close();
    return w.iterator != nullptr;
}

/* True when the dictionary of the walk under way still exists; a walk whose drawing went
 * away ends here (the dictionary stays remembered, so a restart finds nothing either). */
bool walkAlive() {
    Walk& w = walk();
    AcDbObject* dictionary = nullptr;
    if (acdbOpenAcDbObject(dictionary, w.dictionary, AcDb::kForRead) != Acad::eOk) {
        closeWalk();
        return false;
    }
    dictionary->close();
    return true;
}

/* From the current entry on, the first plant group (or container group) of the type; the
 * iterator stays on it. */
ov_GroupId* search(int* erased, const TCHAR* type, int includeContainers) {
    AcDbDictionaryIterator* it = walk().iterator.get();
    for (; it && !it->done() && it->name(); it->next()) {
        const TCHAR* key = it->name();
        bool container = ov_Group_isAContainerGroupName(key) != 0;
        bool passes = includeContainers ? (ov_Group_isAVelkoGroupName(key) || container)
                                        : (ov_Group_isAVelkoGroupName(key) && !container);
        if (!passes)
            continue;
        if (it->objectId().isNull())
            return nullptr;
        if (!isNoType(type) && !ov_AcDbGroup_isTypeOf(it->objectId(), type))
            continue;
        ov_GroupId* group = ov_GroupId_fromAcDbObjectId(it->objectId());
        if (erased)
            *erased = ov_Group_isErased(group);
        return group;
    }
    return nullptr;
}

} // namespace

int ov_AcGroup_beginGetNext(ov_CADDwgId* drawing) {
    OV_GROUP_TRACE("ov_AcGroup_beginGetNext");
    closeWalk();
    walk().dictionary = groupDictionaryOf(drawing);
    if (walk().dictionary.isNull() || !openWalk())
        return 0;
    walk().fresh = true;
    return 1;
}

ov_GroupId* ov_AcGroup_getNext(int* erased, const TCHAR* type, int includeContainers, int restart) {
    OV_GROUP_TRACE("ov_AcGroup_getNext");
    if (erased)
        *erased = 0;
    Walk& w = walk();
    if (restart || !w.iterator) {
        if (!openWalk())
            return nullptr;
    } else if (!walkAlive()) {
        return nullptr;
    } else if (w.fresh) {
        w.fresh = false;
    } else {
        w.iterator->next();
    }
    return search(erased, type, includeContainers);
}

ov_GroupId* ov_AcGroup_getCurr(int* erased, const TCHAR* type, int includeContainers) {
    OV_GROUP_TRACE("ov_AcGroup_getCurr");
    if (erased)
        *erased = 0;
    Walk& w = walk();
    if (!w.iterator) {
        if (!openWalk())
            return nullptr;
    } else if (!walkAlive()) {
        return nullptr;
    }
    w.fresh = false;
    return search(erased, type, includeContainers);
}

void ov_AcGroup_endGetNext(void) {
    OV_GROUP_TRACE("ov_AcGroup_endGetNext");
    closeWalk();
    walk().dictionary = AcDbObjectId();
}

int ov_AcGroup_getDrawingName(TCHAR* buffer, size_t size, const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_AcGroup_getDrawingName");
    if (!copyText(buffer, size, nullptr) || ov_Group_isNull(group))
        return 0;
    AcDbGroup* host = openGroup(group, AcDb::kForRead);
    if (!host)
        return 0;
    AcDbDatabase* db = host->database();
    AcDbObjectIdArray members;
    host->allEntityIds(members);
    host->close();
    if (db == acdbHostApplicationServices()->workingDatabase())
        return ov_CAD_getDrawingName(buffer, size) && buffer[0] ? 1 : 0;
    const TCHAR* file = nullptr;
    if (db && db->getFilename(file) == Acad::eOk && file && file[0])
        return copyText(buffer, size, file) ? 1 : 0;
    if (members.isEmpty())
        return 0;
    TCHAR* name = ov_AcCAD_getDwgNameFromEntObjId(members[0], nullptr, nullptr, 1);
    int found = name && name[0] && copyText(buffer, size, name) ? 1 : 0;
    ov_Free(name);
    return found;
}

int ov_AcDbGroup_isAVelkoGroupObject(const AcDbObject* object) {
    const AcDbGroup* group = AcDbGroup::cast(object);
    if (!group)
        return 0;
    AcDbDatabase* db = group->database();
    if (!db)
        db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* dict = nullptr;
    TCHAR* key = nullptr;
    if (db && db->getGroupDictionary(dict, AcDb::kForRead) == Acad::eOk) {
        dict->nameAt(group->objectId(), key);
        dict->close();
    }
    bool plant = key && ov_Group_isAVelkoGroupName(key);
    free(key);
    if (plant)
        return 1;
    AcDbObjectIdArray members;
    group->allEntityIds(members);
    ads_name first;
    TCHAR name[OV_GROUP_NAME_MAX + 1];
    return !members.isEmpty() && nameOf(first, members[0]) &&
                   ov_AcGroup_getCharFieldValFromEname(name, OV_GROUP_NAME_MAX, OV_GROUP_FLD_NAME,
                                                       first) == 1 &&
                   ov_Group_isAVelkoGroupName(name)
               ? 1
               : 0;
}
