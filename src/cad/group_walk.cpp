/* group_walk.cpp - walking the plant groups of a drawing one by one, the drawing of a group
 * and the test whether a host object is a plant group (ov_group.h). */
#include "db_database.h"
#include "db_proc.h"
#include "group_internal.h"
#include "ov_cadpick.h"
#include "ov_cadsettings.h"
#include "ov_mem.h"

using namespace ovgroup;

namespace {

/* The one walk of the process: the drawing walked (null: the working one), its group
 * dictionary held open for reading, the iterator, and whether the iterator stands on an
 * entry not yet examined. */
struct Walk {
    ov_CADDwgId* drawing = nullptr;
    AcDbDictionary* dictionary = nullptr;
    AcDbDictionaryIterator* iterator = nullptr;
    // Set by ov_AcGroup_beginGetNext so that the first ov_AcGroup_getNext examines the entry the
    // iterator already stands on instead of stepping past it.
    bool fresh = false;
};

// A function-local static, so every entry point shares one state that lasts between calls.
Walk& walk() {
    static Walk state;
    return state;
}

/* Ends the walk under way, keeping the drawing. */
void closeWalk() {
    // The iterator is deleted before its dictionary is closed. The drawing is kept, so a restart
    // can reopen the same drawing.
    Walk& w = walk();
    delete w.iterator;
    w.iterator = nullptr;
    if (w.dictionary)
        w.dictionary->close();
    w.dictionary = nullptr;
    w.fresh = false;
}

/* Starts a walk over the remembered drawing, at its first entry. */
bool openWalk() {
    // Closing first means a reopen never keeps an old iterator or leaves a second dictionary open.
    // fresh stays false here, and the caller decides whether to set it.
    closeWalk();
    Walk& w = walk();
    AcDbDatabase* db = w.drawing ? ov_AcCADDwgId_getAcDbDatabase(w.drawing)
                                 : acdbHostApplicationServices()->workingDatabase();
    if (!db || db->getGroupDictionary(w.dictionary, AcDb::kForRead) != Acad::eOk) {
        w.dictionary = nullptr;
        return false;
    }
    // Collated order, so entries are visited in a sorted sequence of their names.
    w.iterator = w.dictionary->newIterator(AcRx::kDictCollated);
    if (!w.iterator) {
        closeWalk();
        return false;
    }
    return true;
}

/* From the current entry on, the first plant group (or container group) of the type; the
 * iterator stays on it. */
ov_GroupId* search(int* erased, const TCHAR* type, int includeContainers) {
    // With includeContainers, both plant names and container names pass. Without it, only plant
    // names that are not container names pass. The iterator is left on the group it returns.
    AcDbDictionaryIterator* it = walk().iterator;
    for (; it && !it->done() && it->name(); it->next()) {
        const TCHAR* key = it->name();
        bool container = ov_Group_isAContainerGroupName(key) != 0;
        bool passes = includeContainers ? (ov_Group_isAVelkoGroupName(key) || container)
                                        : (ov_Group_isAVelkoGroupName(key) && !container);
        if (!passes)
            continue;
        // An entry with a null object id ends the search with null instead of being skipped.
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

// The drawing is remembered before the walk is opened, so later restarts use it even if this open
// fails and 0 is returned.
int ov_AcGroup_beginGetNext(ov_CADDwgId* drawing) {
    OV_GROUP_TRACE("ov_AcGroup_beginGetNext");
    walk().drawing = drawing;
    if (!openWalk())
        return 0;
    walk().fresh = true;
    return 1;
}

// With restart, or with no walk open, the walk reopens at its first entry; the remembered drawing
// is used, or the working one when none was given. When fresh is set, the mark is cleared and the
// current entry is examined. Otherwise the iterator first steps past the group found last. For
// example, after begin, the first call gives G1; the second steps and then searches, giving G2.
// *erased is zeroed first, so it is 0 whenever null comes back.
ov_GroupId* ov_AcGroup_getNext(int* erased, const TCHAR* type, int includeContainers, int restart) {
    OV_GROUP_TRACE("ov_AcGroup_getNext");
    if (erased)
        *erased = 0;
    Walk& w = walk();
    if (restart || !w.iterator) {
        if (!openWalk())
            return nullptr;
    } else if (w.fresh) {
        w.fresh = false;
    } else {
        w.iterator->next();
    }
    return search(erased, type, includeContainers);
}

// This call does not step, so right after ov_AcGroup_getNext gave G1 it gives G1 again under the
// same filters. With no walk open, it forgets the remembered drawing and starts in the working
// drawing. Clearing fresh makes a following ov_AcGroup_getNext step past this entry.
ov_GroupId* ov_AcGroup_getCurr(int* erased, const TCHAR* type, int includeContainers) {
    OV_GROUP_TRACE("ov_AcGroup_getCurr");
    if (erased)
        *erased = 0;
    Walk& w = walk();
    if (!w.iterator) {
        w.drawing = nullptr;
        if (!openWalk())
            return nullptr;
    }
    w.fresh = false;
    return search(erased, type, includeContainers);
}

// The drawing is forgotten, so a later ov_AcGroup_getNext without a new begin walks the working
// drawing.
void ov_AcGroup_endGetNext(void) {
    OV_GROUP_TRACE("ov_AcGroup_endGetNext");
    closeWalk();
    walk().drawing = nullptr;
}

// The first copyText call must succeed before anything else is read; its failure, like a null
// group, gives 0. The name is looked for in this order: the current drawing name when the group
// lies in the working database, then the database's file name, then the drawing of the group's
// first member.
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
    // The group is closed early; only its database pointer and member ids are used after this
    // point.
    host->close();
    if (db == acdbHostApplicationServices()->workingDatabase())
        return ov_CAD_getDrawingName(buffer, size) && buffer[0] ? 1 : 0;
    const TCHAR* file = nullptr;
    if (db && db->getFilename(file) == Acad::eOk && file && file[0])
        return copyText(buffer, size, file) ? 1 : 0;
    if (members.isEmpty())
        return 0;
    // The text from ov_AcCAD_getDwgNameFromEntObjId is copied into the buffer and then freed with
    // ov_Free.
    TCHAR* name = ov_AcCAD_getDwgNameFromEntObjId(members[0], nullptr, nullptr, 1);
    int found = name && name[0] && copyText(buffer, size, name) ? 1 : 0;
    ov_Free(name);
    return found;
}

// A non-group object gives 0. A group is accepted when it is filed in the group dictionary under a
// plant name. Otherwise it is accepted when the name field of its first member is a plant name. A
// group with no database is looked up in the working database.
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
    // The key filled in by nameAt is released with free.
    free(key);
    if (plant)
        return 1;
    AcDbObjectIdArray members;
    group->allEntityIds(members);
    ads_name first;
    TCHAR name[OV_GROUP_NAME_MAX + 1];
    // A group without members fails this second test and gives 0.
    return !members.isEmpty() && nameOf(first, members[0]) &&
                   ov_AcGroup_getCharFieldValFromEname(name, OV_GROUP_NAME_MAX, OV_GROUP_FLD_NAME,
                                                       first) == 1 &&
                   ov_Group_isAVelkoGroupName(name)
               ? 1
               : 0;
}
