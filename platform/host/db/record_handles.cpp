/* record_handles.cpp - the handles of the records that are no objects of the drawing. */
#include "record_handles.h"

#include "db_internal.h"

namespace ovdb {

// A null handle returns before the write check, so passing it never needs the record open for
// write and never clears a handle kept before.
void keepRecordHandle(AcDbEntity* record, AcDbHandle handle) {
    if (handle.isNull())
        return;
    record->assertWriteEnabled();
    ObjectAccess::setRecordHandle(record, handle);
}

void keepSequenceEndHandle(AcDbObjectId owner, AcDbHandle handle) {
    AcDbEntity* entity = nullptr;
    // openToBuild is tried only for a non-null handle; when it fails the owner is left as it was
    // and is not closed.
    if (handle.isNull() || openToBuild(entity, owner) != Acad::eOk)
        return;
    keepRecordHandle(entity, handle);
    entity->close();
}

void keepSequenceEndGroups(AcDbObjectId owner, std::vector<KeptDxfGroup> groups) {
    AcDbEntity* entity = nullptr;
    // When the owner cannot be opened the groups are dropped; when it can, they replace the kept
    // ones and the owner is closed again.
    if (openToBuild(entity, owner) != Acad::eOk)
        return;
    ObjectAccess::keepSequenceEndGroups(entity, std::move(groups));
    entity->close();
}

const std::vector<KeptDxfGroup>& sequenceEndGroups(const AcDbEntity* owner) {
    return ObjectAccess::sequenceEndGroups(owner);
}

AcDbHandle keptRecordHandle(const AcDbEntity* record) {
    return ObjectAccess::recordHandle(record);
}

void giveMarkerHandles(AcDbBlockTableRecord* block) {
    AcDbDatabase* database = block->database();
    if (database == nullptr)
        return;
    block->assertWriteEnabled();
    // The BLOCK marker (true) is filled first, then ENDBLK (false). Each null one takes the
    // handseed, and the seed moves on by one. With seed 0x20 and both markers null, BLOCK gets
    // 0x20, ENDBLK 0x21 and the seed is left at 0x22. A marker that already has a handle uses
    // none.
    for (bool begin : {true, false}) {
        AcDbHandle& handle = ObjectAccess::markerHandle(block, begin);
        if (!handle.isNull())
            continue;
        handle = database->handseed();
        database->setHandseed(AcDbHandle(handle.value() + 1));
    }
}

} // namespace ovdb
