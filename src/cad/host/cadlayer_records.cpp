/* cadlayer_records.cpp - layer records of a drawing: creating, making current, colour,
 * states and saved layer states (ov_cadprops.h). */
#include <cstdlib>

#include "db_database.h"
#include "db_symtab.h"
#include "ov_cadlayer.h"
#include "ov_cadprops.h"
#include "ov_mem.h"
#include "ov_str.h"
#include "props_entity.h"

namespace {

// Lowest colour index accepted by ov_CAD_LayerSetColor; with kLastLayerColour it bounds the range
// 1..255, so 0 and 256 are rejected.
const int kFirstLayerColour = 1;
const int kLastLayerColour = 255;

// Uses the drawing identifier's database, or the working database when the identifier is null or
// carries none.
AcDbDatabase* databaseOf(ov_CADDwgId* drawingId) {
    AcDbDatabase* database = ov_AcCADDwgId_getAcDbDatabase(drawingId);
    return database != nullptr ? database : acdbHostApplicationServices()->workingDatabase();
}

/* One layer record of a drawing, open for the length of a scope. */
class OpenLayer {
public:
    // The layer table is opened only for reading, even when the record is wanted for writing. It
    // is closed as soon as the record is looked up, so only the record stays open. An empty or
    // null name, a null database or any failed step leaves the wrapper false.
    OpenLayer(AcDbDatabase* database, const TCHAR* name, AcDb::OpenMode mode) {
        AcDbLayerTable* table = nullptr;
        if (database == nullptr || name == nullptr || name[0] == 0 ||
            database->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
            return;
        if (table->getAt(name, m_layer, mode) != Acad::eOk)
            m_layer = nullptr;
        table->close();
    }
    // Closing here is what ends the record's open state, so a write made through operator-> is
    // committed when the wrapper leaves scope.
    ~OpenLayer() {
        if (m_layer != nullptr)
            m_layer->close();
    }
    OpenLayer(const OpenLayer&) = delete;
    OpenLayer& operator=(const OpenLayer&) = delete;
    AcDbLayerTableRecord* operator->() const { return m_layer; }
    explicit operator bool() const { return m_layer != nullptr; }

private:
    AcDbLayerTableRecord* m_layer = nullptr;
};

AcDbDatabase* working() {
    return acdbHostApplicationServices()->workingDatabase();
}

} // namespace

// Returns 1 only when the name is set and the table accepts the record. An existing name makes the
// add fail and returns 0.
int ov_CAD_createLayer(ov_CADDwgId* drawingId, const TCHAR* layer) {
    AcDbDatabase* database = databaseOf(drawingId);
    AcDbLayerTable* table = nullptr;
    if (layer == nullptr || layer[0] == 0 || database == nullptr ||
        database->getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
        return 0;
    auto* record = new AcDbLayerTableRecord;
    AcDbObjectId continuous;
    AcDbLinetypeTable* linetypes = nullptr;
    // The new layer gets the CONTINUOUS linetype when the drawing has one; otherwise the record
    // keeps its default linetype and creation still goes ahead.
    if (database->getLinetypeTable(linetypes, AcDb::kForRead) == Acad::eOk) {
        if (linetypes->getAt(_T("CONTINUOUS"), continuous) == Acad::eOk)
            record->setLinetypeObjectId(continuous);
        linetypes->close();
    }
    bool added = record->setName(layer) == Acad::eOk && table->add(record) == Acad::eOk;
    table->close();
    // Once added, the record belongs to the database and must be closed, not deleted. A record the
    // table refused is still ours and is freed.
    if (added)
        record->close();
    else
        delete record;
    return added ? 1 : 0;
}

int ov_CAD_setLayer(ov_CADDwgId* drawingId, const TCHAR* layer) {
    AcDbDatabase* database = databaseOf(drawingId);
    AcDbLayerTable* table = nullptr;
    AcDbObjectId id;
    if (layer == nullptr || database == nullptr ||
        database->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return 0;
    // The table is closed before the current layer is changed, so the lookup result is kept and
    // checked afterwards.
    Acad::ErrorStatus found = table->getAt(layer, id);
    table->close();
    return found == Acad::eOk && database->setClayer(id) == Acad::eOk ? 1 : 0;
}

int ov_CAD_LayerSetColor(ov_CADDwgId* drawingId, const TCHAR* layer, const TCHAR* colour) {
    TCHAR number[OV_CAD_COLOR_SIZE];
    // The colour text is first translated into a number text. Non-digit output parses as 0 and is
    // rejected by the range check below; for example "7" passes, while "0" and "300" return 0.
    if (!ov_CAD_translateColor(number, colour))
        return 0;
    long index = _tcstol(number, nullptr, 10);
    if (index < kFirstLayerColour || index > kLastLayerColour)
        return 0;
    OpenLayer record(databaseOf(drawingId), layer, AcDb::kForWrite);
    return record && record->setColorIndex(static_cast<Adesk::Int16>(index)) == Acad::eOk ? 1 : 0;
}

// The next three functions only read layers of the working database; a layer that does not exist
// reads as 0, the same as a layer without the state.
int ov_CAD_LayerIsOff(const TCHAR* layer) {
    OpenLayer record(working(), layer, AcDb::kForRead);
    return record && record->isOff() ? 1 : 0;
}

int ov_CAD_LayerIsFrozen(const TCHAR* layer) {
    OpenLayer record(working(), layer, AcDb::kForRead);
    return record && record->isFrozen() ? 1 : 0;
}

int ov_CAD_LayerIsLocked(const TCHAR* layer) {
    OpenLayer record(working(), layer, AcDb::kForRead);
    return record && record->isLocked() ? 1 : 0;
}

// Writes the entity's layer name into layer and opens that layer in the entity's own database. It
// reports the layer's prior frozen, locked and off states, then unlocks, thaws and turns it on. It
// returns 1 once the record opens; the results of the three setters are not checked.
int ov_CADObjId_unlockThawOnLayer(TCHAR* layer, int* wasFrozen, int* wasLocked, int* wasOff,
                                  const ov_CADObjId* id) {
    if (layer == nullptr || wasFrozen == nullptr || wasLocked == nullptr || wasOff == nullptr ||
        ov_CADObjId_getLayer(layer, id) != 1)
        return 0;
    OpenLayer record(ov_AcCAD_getAcDbDatabaseFromEname(id->entityName), layer, AcDb::kForWrite);
    if (!record)
        return 0;
    *wasFrozen = record->isFrozen() ? 1 : 0;
    *wasLocked = record->isLocked() ? 1 : 0;
    *wasOff = record->isOff() ? 1 : 0;
    record->setIsLocked(false);
    record->setIsFrozen(false);
    record->setIsOff(false);
    return 1;
}

// The name is copied with room for one terminator, so longer names are cut to the buffer size. The
// node comes from ov_Malloc and must be released with ov_LayerStateNode_destroy.
ov_LayerStateNode* ov_LayerStateNode_create(const TCHAR* layer, int frozen, int locked, int off) {
    if (layer == nullptr)
        return nullptr;
    auto* node = static_cast<ov_LayerStateNode*>(ov_Malloc(sizeof(ov_LayerStateNode)));
    if (node == nullptr)
        return nullptr;
    ov_Str_ncpy(node->layerName, layer,
                static_cast<int>(sizeof node->layerName / sizeof(TCHAR)) - 1);
    node->isFrozen = frozen;
    node->isLocked = locked;
    node->isOff = off;
    return node;
}

void ov_LayerStateNode_destroy(void* node) {
    ov_Free(node);
}

// Compares names without regard to case. A null on either side gives -1 whichever argument it is.
int ov_LayerStateNode_compare(const ov_LayerStateNode* first, const ov_LayerStateNode* second) {
    if (first == nullptr || second == nullptr)
        return -1;
    return _tcsicmp(first->layerName, second->layerName);
}

// Applies every stored state to the working database and moves the list's cursor to its end. Nodes
// with empty names and layers that are absent are skipped. Returns 1 when at least one layer was
// written.
int ov_LayerStateList_setLayerStates(ov_LayerStateList* list) {
    if (list == nullptr)
        return 0;
    int set = 0;
    for (ov_LnkList_start(list); !ov_LnkList_eol(list); ov_LnkList_next(list)) {
        auto* node = static_cast<const ov_LayerStateNode*>(ov_LnkList_getCurr(list));
        if (node == nullptr || node->layerName[0] == 0)
            continue;
        OpenLayer record(working(), node->layerName, AcDb::kForWrite);
        if (!record)
            continue;
        record->setIsFrozen(node->isFrozen != 0);
        record->setIsLocked(node->isLocked != 0);
        record->setIsOff(node->isOff != 0);
        set = 1;
    }
    return set;
}
