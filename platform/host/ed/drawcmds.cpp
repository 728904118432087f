/* drawcmds.cpp - the host's own drawing commands: LINE draws lines and POINT a point in the
 * current space with the current layer and colour, ERASE erases a selection, BLOCK makes a
 * block of selected entities (both leave those on locked layers) and INSERT places a reference of a
 * block, or of a drawing file it reads into a block. */
#include <array>
#include <vector>

#include "db_blockreference.h"
#include "db_copyhandles.h"
#include "db_database.h"
#include "db_host.h"
#include "db_line.h"
#include "db_point.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "db_xref.h"
#include "ed_api.h"
#include "ed_cmdutil.h"
#include "ed_editor.h"
#include "ed_host.h"
#include "ed_input.h"
#include "ed_select.h"
#include "ed_space.h"
#include "rx_host.h"

namespace {

// Appends a new entity, with the current layer, linetype and colour, to the current space;
// false when it cannot.
bool appendToSpace(AcDbEntity* entity) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!database)
        return false;
    entity->setDatabaseDefaults(database);
    return hosted::appendToCurrentSpace(entity);
}

// LINE: segments from point to point until Enter; Undo takes the last segment back.
int lineCommand() {
    ads_point first, next;
    int status = acedGetPoint(nullptr, _T("Specify first point: "), first);
    if (status == RTNONE)
        return RTNORM;
    if (status != RTNORM)
        return RTCAN;
    std::vector<AcDbObjectId> drawn;
    std::vector<std::array<double, 3>> points{{first[0], first[1], first[2]}};
    for (;;) {
        acedInitGet(0, _T("Undo"));
        status = acedGetPoint(first, _T("Specify next point or [Undo]: "), next);
        if (status == RTNONE)
            return RTNORM;
        if (status == RTKWORD) {
            if (drawn.empty())
                continue;
            // Taking a segment back undoes it, on a locked layer too.
            AcDbObject* last = nullptr;
            if (ovdb_openToBuild(last, drawn.back(), false) == Acad::eOk) {
                last->erase();
                last->close();
            }
            drawn.pop_back();
            points.pop_back();
            for (int i = 0; i < 3; ++i)
                first[i] = points.back()[size_t(i)];
            continue;
        }
        if (status != RTNORM)
            return RTCAN;
        auto* line = new AcDbLine(hosted::worldPoint(first), hosted::worldPoint(next));
        if (!appendToSpace(line)) {
            delete line;
            return RTCAN;
        }
        drawn.push_back(line->objectId());
        points.push_back({next[0], next[1], next[2]});
        for (int i = 0; i < 3; ++i)
            first[i] = next[i];
    }
}

// ERASE: erases what is selected, but for objects on locked layers.
int eraseCommand() {
    int status = RTNORM;
    for (const AcDbObjectId& id : hosted::editableEntities(status)) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForWrite) == Acad::eOk) {
            entity->erase();
            entity->close();
        }
    }
    return status == RTCAN ? RTCAN : RTNORM;
}

// POINT: a point entity at the point answered.
int pointCommand() {
    ads_point at;
    int status = acedGetPoint(nullptr, _T("Specify a point: "), at);
    if (status == RTNONE)
        return RTNORM;
    if (status != RTNORM)
        return RTCAN;
    auto* point = new AcDbPoint(hosted::worldPoint(at));
    if (!appendToSpace(point)) {
        delete point;
        return RTCAN;
    }
    return RTNORM;
}

// A block name answer: not empty, and free of the characters names may not hold.
bool validBlockName(const TCHAR* name) {
    if (!*name)
        return false;
    for (const TCHAR* p = name; *p; ++p)
        if (_tcschr(_T("<>/\\\":;?*|,=`"), *p))
            return false;
    return true;
}

// Moves entities into a block: copies go into the block, the originals are erased; the
// copies' extended-data handles that name entities moved with them name their copies. The
// copies are made as one deep clone (kDcBlock) that the editor reactors hear begin and end;
// the block (open for write) is closed before they hear the end, so they may read it. An
// entity that cannot be copied there (a kind kept as a record takes no transform) stays where
// it is; answers which did, by why.
hosted::Refusals moveIntoBlock(const std::vector<AcDbObjectId>& ids, AcDbBlockTableRecord* block,
                               const AcGeMatrix3d& toBlock) {
    AcDbDatabase* database = block->database();
    OvDbCopies copies(AcDb::kDcBlock, database);
    hosted::notifyBeginDeepClone(database, copies.mapping());
    hosted::Refusals refusals;
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* entity = nullptr;
        Acad::ErrorStatus status = acdbOpenObject(entity, id, AcDb::kForWrite);
        if (status != Acad::eOk) {
            refusals.add(status);
            continue;
        }
        auto* copy = AcDbEntity::cast(entity->clone());
        status = copy ? copy->transformBy(toBlock) : Acad::eNotApplicable;
        if (status == Acad::eOk)
            status = block->appendAcDbEntity(copy);
        if (status == Acad::eOk) {
            copies.add(id, copy->objectId());
            copy->close();
            entity->erase();
        } else {
            delete copy;
        }
        refusals.add(status);
        entity->close();
    }
    block->close();
    copies.translateHandles();
    hosted::notifyEndDeepClone(copies.mapping());
    return refusals;
}

// BLOCK: a new block of the selected entities, its origin at the base point; the entities
// leave the space. With nothing selected (or only objects on locked layers) no block is made.
int blockCommand() {
    TCHAR name[133];
    int status = acedGetString(0, _T("Enter block name: "), name);
    if (status != RTNORM)
        return RTCAN;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (!database || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return RTCAN;
    bool taken = table->has(name);
    table->close();
    if (!validBlockName(name) || taken) {
        ovrx_print(taken ? _T("Block already exists.\n") : _T("Invalid block name.\n"));
        return RTCAN;
    }
    ads_point base;
    if (acedGetPoint(nullptr, _T("Specify insertion base point: "), base) != RTNORM)
        return RTCAN;
    std::vector<AcDbObjectId> ids = hosted::editableEntities(status);
    if (status == RTCAN)
        return RTCAN;
    if (ids.empty()) { // nothing picked, or no selection set left to pick with
        ovrx_print(_T("No objects selected: the block is not made.\n"));
        return RTCAN;
    }
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    if (database->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) {
        delete block;
        return RTCAN;
    }
    bool added = table->add(block) == Acad::eOk;
    table->close();
    if (!added) {
        delete block;
        return RTCAN;
    }
    AcGePoint3d origin = hosted::worldPoint(base);
    AcGeMatrix3d toBlock;
    toBlock.setToTranslation(AcGePoint3d::kOrigin - origin);
    return moveIntoBlock(ids, block, toBlock).finish();
}

// The block of a name in the drawing; null when there is none.
AcDbObjectId blockNamed(AcDbDatabase* database, const hosted::tstring& name) {
    AcDbBlockTable* table = nullptr;
    AcDbObjectId blockId;
    if (name.empty() || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return blockId;
    table->getAt(name.c_str(), blockId);
    table->close();
    return blockId;
}

// A drawing file inserted as a block: the file (".dwg" added to a name without an
// extension) found as acedFindFile finds it, its model space read into a new block named
// after the file, with the layers and linetypes its entities use merged by name; the editor's
// reactors hear the clone as an insert (kDcInsert). A block of that name already in the
// drawing is used as it is. Null when there is no such drawing file or it cannot be read
// (nothing is added then).
AcDbObjectId blockFromFile(AcDbDatabase* database, hosted::tstring file) {
    hosted::tstring found;
    if (!hosted::findNamedFile(file, _T(".dwg"), found))
        return AcDbObjectId();
    const hosted::tstring base = file.substr(file.find_last_of(_T("/\\")) + 1);
    const hosted::tstring name = base.substr(0, base.rfind(_T('.')));
    AcDbObjectId blockId = blockNamed(database, name);
    if (!blockId.isNull())
        return blockId;
    if (acdbAttachXref(database, found.c_str(), name.c_str(), blockId) != Acad::eOk)
        return AcDbObjectId();
    if (ovdb_insertXrefBlock(database, blockId) != Acad::eOk) {
        acdbDetachXref(database, blockId);
        return AcDbObjectId();
    }
    return blockId;
}

// INSERT: a reference of a block, or of a drawing file inserted as a block (its name in
// double quotes when it holds a blank), at a point, with a scale and a rotation.
int insertCommand() {
    hosted::tstring name;
    if (hosted::askFileName(_T("Enter block name: "), name, false) != RTNORM)
        return RTCAN;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!database)
        return RTCAN;
    AcDbObjectId blockId = blockNamed(database, name);
    if (blockId.isNull() && !name.empty())
        blockId = blockFromFile(database, name);
    if (blockId.isNull()) {
        ovrx_print(_T("Block not found.\n"));
        return RTCAN;
    }
    ads_point at;
    if (acedGetPoint(nullptr, _T("Specify insertion point: "), at) != RTNORM)
        return RTCAN;
    ads_real scale = 1.0, rotation = 0.0;
    acedInitGet(RSG_NOZERO, nullptr);
    int status = acedGetReal(_T("Enter scale factor <1>: "), &scale);
    if (status == RTNONE)
        scale = 1.0;
    else if (status != RTNORM)
        return RTCAN;
    status = acedGetAngle(at, _T("Specify rotation angle <0>: "), &rotation);
    if (status == RTNONE)
        rotation = 0.0;
    else if (status != RTNORM)
        return RTCAN;
    auto* reference = new AcDbBlockReference(hosted::worldPoint(at), blockId);
    if (reference->setScaleFactors(AcGeScale3d(scale)) != Acad::eOk ||
        reference->setRotation(rotation) != Acad::eOk || !appendToSpace(reference)) {
        delete reference;
        return RTCAN;
    }
    return RTNORM;
}

const bool drawCommandsAdded = [] {
    hosted::addHostCommand(_T("LINE"), lineCommand);
    hosted::addHostCommand(_T("ERASE"), eraseCommand);
    hosted::addHostCommand(_T("POINT"), pointCommand);
    hosted::addHostCommand(_T("BLOCK"), blockCommand);
    hosted::addHostCommand(_T("INSERT"), insertCommand);
    return true;
}();

} // namespace
