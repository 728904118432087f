/* record_handles.cpp - the handles of the records that are no objects of the drawing. */
#include "record_handles.h"

#include "db_dxffiler.h"
#include "db_internal.h"

namespace ovdb {

void keepRecordHandle(AcDbEntity* record, AcDbHandle handle) {
    if (handle.isNull())
        return;
    std::vector<KeptDxfGroup> kept = ObjectAccess::keptDxfGroups(record);
    TCHAR text[17];
    handle.getIntoAsciiBuffer(text, 17);
    bool replaced = false;
    for (KeptDxfGroup& group : kept) {
        if (group.code == AcDb::kDxfHandle) {
            group.text = text;
            replaced = true;
        }
    }
    if (!replaced)
        kept.push_back(KeptDxfGroup{AcDb::kDxfHandle, 0, AcDbObjectId(), text});
    record->assertWriteEnabled();
    ObjectAccess::keepDxfGroups(record, std::move(kept));
}

void keepSequenceEndHandle(AcDbObjectId owner, AcDbHandle handle) {
    AcDbEntity* entity = nullptr;
    if (handle.isNull() || acdbOpenObject(entity, owner, AcDb::kForWrite) != Acad::eOk)
        return;
    keepRecordHandle(entity, handle);
    entity->close();
}

AcDbHandle keptRecordHandle(const AcDbEntity* record) {
    for (const KeptDxfGroup& group : ObjectAccess::keptDxfGroups(record)) {
        if (group.code == AcDb::kDxfHandle)
            return AcDbHandle(group.text.c_str());
    }
    return AcDbHandle();
}

} // namespace ovdb
