/* custui_regen.cpp - draws every custom entity of the working drawing again after a display
 * setting changed: the custom entities themselves, and the block references (with the
 * custom entities of their definitions, nested to any depth) that show them. */
#include <set>

#include "custui_module.h"
#include "db_blockreference.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "ed_select.h"

namespace {

/* Records that the object's graphics changed, when it can be opened for write (an entity on a
 * locked layer stays as it is). */
void recordRedraw(AcDbObject* object) {
    if (object->upgradeOpen() == Acad::eOk)
        object->recordGraphicsModified();
}

/* The ids of every entity of the drawing whose DXF name matches the pattern; empty when there
 * is none. */
AcDbObjectIdArray selectAll(const TCHAR* typePattern) {
    std::basic_string<TCHAR> pattern = typePattern;
    resbuf filter = {};
    filter.restype = 0;
    filter.resval.rstring = pattern.data();
    AcDbObjectIdArray ids;
    ads_name set = {0, 0};
    if (acedSSGet(_T("X"), nullptr, nullptr, &filter, set) != RTNORM)
        return ids;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    for (Adesk::Int32 index = 0; index < length; ++index) {
        ads_name name = {0, 0};
        AcDbObjectId id;
        if (acedSSName(set, index, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk)
            ids.append(id);
    }
    acedSSFree(set);
    return ids;
}

/* Records a redraw of the block definition's custom entities and appends the definitions of
 * its block references to the work list. */
void visitDefinition(const AcDbBlockTableRecord* block, AcDbObjectIdArray& work) {
    AcDbBlockTableRecordIterator* walk = nullptr;
    if (block->newIterator(walk) != Acad::eOk)
        return;
    for (; !walk->done(); walk->step()) {
        AcDbEntity* entity = nullptr;
        if (walk->getEntity(entity, AcDb::kForRead) != Acad::eOk)
            continue;
        if (ov_CustUi_isCustomEntity(entity))
            recordRedraw(entity);
        else if (const AcDbBlockReference* reference = AcDbBlockReference::cast(entity))
            work.append(reference->blockTableRecord());
        entity->close();
    }
    delete walk;
}

/* One pass over the entities of the type pattern. The work list grows while it is walked;
 * each block definition is visited once, so a definition that (in a damaged drawing) holds a
 * reference to itself cannot keep the walk going. */
void regenPass(const TCHAR* typePattern) {
    AcDbObjectIdArray work = selectAll(typePattern);
    std::set<AcDbObjectId> visitedDefinitions;
    for (int index = 0; index < work.length(); ++index) {
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, work[index], AcDb::kForRead) != Acad::eOk)
            continue;
        if (ov_CustUi_isCustomEntity(object)) {
            recordRedraw(object);
        } else if (const AcDbBlockReference* reference = AcDbBlockReference::cast(object)) {
            work.append(reference->blockTableRecord());
            recordRedraw(object);
        } else if (const AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(object)) {
            if (visitedDefinitions.insert(object->objectId()).second)
                visitDefinition(block, work);
        }
        object->close();
    }
}

} // namespace

bool ov_CustUi_isCustomEntity(const AcDbObject* object) {
    return _tcsncmp(object->isA()->name(), _T("Ov_"), 3) == 0;
}

void ov_CustUi_regenCustomEntities() {
    regenPass(_T("OV_*"));
    regenPass(_T("INSERT"));
}
