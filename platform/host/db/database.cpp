/* database.cpp - the drawing database: slots by handle, the default tables and dictionaries,
 * header variables, the working database and the UCS matrix. */
#include <cmath>

#include "db_internal.h"
#include "drawing_files.h"
#include "handle_index.h"
#include "object_arena.h"
#include "rx_define.h"

// Registers both classes as runtime classes derived from AcRxObject.
OV_RX_DEFINE_MEMBERS(AcDbDatabase, AcRxObject, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcDbHostApplicationServices, AcRxObject, nullptr, nullptr)

namespace {
// Each database gets the next key when constructed. Keys start at 1, so 0 is free for databaseKey
// to return for a null database.
Adesk::UInt64 gNextDatabaseKey = 1;
// The working database; its destructor resets this when it is the one being destroyed.
AcDbDatabase* gWorking = nullptr;
} // namespace

// All of a database's content lives here, so swapContents can exchange two databases' content by
// swapping pointers.
struct AcDbDatabase::Impl {
    Adesk::UInt64 key = 0;
    ovdb::HandleIndex byHandle; // slots are never taken out while the database lives
    // The handle seed: the handle the one-argument addAcDbObject tries first.
    Adesk::UInt64 nextHandle = 1;
    AcDbObjectId blockTable, layerTable, linetypeTable, regAppTable, ucsTable, viewportTable;
    AcDbObjectId namedObjects, modelSpace;
    AcDbObjectId clayer, celtype;
    AcCmEntityColor cecolor;
    double celtscale = 1.0, ltscale = 1.0, facetres = 0.5, pdsize = 0.0, elevation = 0.0;
    bool dispSilh = false, tilemode = true;
    Adesk::Int16 saveproxygraphics = 1, lunits = 2, luprec = 4, aunits = 0, auprec = 0, pdmode = 0;
    // Inverted extremes mark empty extents; updateExt restores them when model space has none.
    AcGePoint3d insbase, extmin{1e20, 1e20, 1e20}, extmax{-1e20, -1e20, -1e20}, ucsorg;
    AcGeVector3d ucsxdir{1.0, 0.0, 0.0}, ucsydir{0.0, 1.0, 0.0};
    ovdb::tstring fileName;
    AcDbObjectId xrefBlock;
    // Any nonzero count means the drawing is modified, as acdbSetDbmod reads it.
    Adesk::UInt32 modifications = 0;
    std::vector<ovdb::KeptHeaderVariable> keptHeader; // as a file gave them
    std::vector<ovdb::KeptDxfSection> keptSections;   // DXF sections the host does not read

    /* Adds an object and closes it (for the tables the database makes itself). */
    AcDbObjectId addClosed(AcDbDatabase* database, AcDbObject* object, AcDbObjectId owner) {
        AcDbObjectId id;
        database->addAcDbObject(id, object);
        object->setOwnerId(owner);
        object->close();
        return id;
    }
};

namespace {

// Takes ownership of record. It is deleted when the table cannot be opened for write or refuses
// it, and closed when added. The id is null on failure.
template <class Table, class Record>
AcDbObjectId addRecord(AcDbObjectId tableId, const TCHAR* name, Record* record) {
    Table* table = nullptr;
    AcDbObjectId id;
    if (acdbOpenObject(table, tableId, AcDb::kForWrite) != Acad::eOk) {
        delete record;
        return id;
    }
    record->setName(name);
    if (table->add(id, record) == Acad::eOk)
        record->close();
    else
        delete record;
    table->close();
    return id;
}

} // namespace

// The key is registered before anything else. Without buildDefaultDrawing the database stays
// empty, with null table ids until setTableIds. The second flag is ignored.
AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool) : m_impl(new Impl) {
    m_impl->key = gNextDatabaseKey++;
    ovdb::registerDatabase(m_impl->key, this);
    if (!buildDefaultDrawing)
        return;
    Impl& d = *m_impl;
    // The tables and the named objects dictionary have a null owner.
    d.blockTable = d.addClosed(this, new AcDbBlockTable, AcDbObjectId());
    d.layerTable = d.addClosed(this, new AcDbLayerTable, AcDbObjectId());
    d.linetypeTable = d.addClosed(this, new AcDbLinetypeTable, AcDbObjectId());
    d.regAppTable = d.addClosed(this, new AcDbRegAppTable, AcDbObjectId());
    d.ucsTable = d.addClosed(this, new AcDbUCSTable, AcDbObjectId());
    d.viewportTable = d.addClosed(this, new AcDbViewportTable, AcDbObjectId());
    d.namedObjects = d.addClosed(this, new AcDbDictionary, AcDbObjectId());

    addRecord<AcDbLinetypeTable>(d.linetypeTable, _T("ByBlock"), new AcDbLinetypeTableRecord);
    // ByLayer becomes the current linetype.
    d.celtype =
        addRecord<AcDbLinetypeTable>(d.linetypeTable, _T("ByLayer"), new AcDbLinetypeTableRecord);
    AcDbObjectId continuous = addRecord<AcDbLinetypeTable>(d.linetypeTable, _T("Continuous"),
                                                           new AcDbLinetypeTableRecord);
    auto* layer0 = new AcDbLayerTableRecord;
    layer0->setLinetypeObjectId(continuous);
    // Layer 0 uses the Continuous linetype and becomes the current layer.
    d.clayer = addRecord<AcDbLayerTable>(d.layerTable, _T("0"), layer0);
    addRecord<AcDbRegAppTable>(d.regAppTable, _T("ACAD"), new AcDbRegAppTableRecord);
    // The model space id is kept for modelSpaceId and updateExt.
    d.modelSpace =
        addRecord<AcDbBlockTable>(d.blockTable, ACDB_MODEL_SPACE, new AcDbBlockTableRecord);
    addRecord<AcDbBlockTable>(d.blockTable, ACDB_PAPER_SPACE, new AcDbBlockTableRecord);
    addRecord<AcDbViewportTable>(d.viewportTable, _T("*Active"), new AcDbViewportTableRecord);

    AcDbDictionary* named = nullptr;
    if (acdbOpenObject(named, d.namedObjects, AcDb::kForWrite) == Acad::eOk) {
        ovdb::addGroupDictionary(named);
        named->close();
    }
    ovdb::addDefaultMaterials(this);
    // The additions above counted as modifications; resetting leaves a fresh default drawing
    // unmodified.
    d.modifications = 0;
}

// Creates the empty group dictionary under ACAD_GROUP; when setAt fails the dictionary is deleted
// rather than left unowned.
void ovdb::addGroupDictionary(AcDbDictionary* named) {
    auto* groups = new AcDbDictionary;
    AcDbObjectId groupsId;
    if (named->setAt(_T("ACAD_GROUP"), groups, groupsId) == Acad::eOk)
        groups->close();
    else
        delete groups;
}

// The destructor unregisters the key first. It then makes two passes in handle order: every object
// gets its goodbye while all objects still exist, and only the second pass deletes them.
AcDbDatabase::~AcDbDatabase() {
    if (gWorking == this)
        gWorking = nullptr;
    ovdb::databaseGoodbye(this);
    ovdb::registerDatabase(m_impl->key, nullptr);
    m_impl->byHandle.forEachInHandleOrder([](ovdb::ObjectSlot* slot) {
        if (slot->object != nullptr)
            ObjectAccess::goodbye(slot->object);
    });
    m_impl->byHandle.forEachInHandleOrder([](ovdb::ObjectSlot* slot) {
        AcDbObject* object = slot->object;
        if (object != nullptr) {
            // The object's link to its slot is cut before delete, so the object no longer refers
            // to the slot while it is destroyed.
            ObjectAccess::slot(object) = nullptr;
            delete object;
        }
        // Every slot is dropped, including empty ones.
        ovdb::dropSlot(slot);
    });
    delete m_impl;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object) {
    // A seed an undo set back may meet handles that objects hold (erased ones kept for a redo)
    // or that references name: the new object takes the first handle none has.
    while (m_impl->byHandle.find(m_impl->nextHandle) != nullptr)
        ++m_impl->nextHandle;
    // The handle found is free, and the three-argument form then moves the seed past it.
    return addAcDbObject(id, object, AcDbHandle(m_impl->nextHandle));
}

// Same as the id-returning form, with the id thrown away.
Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* object) {
    AcDbObjectId ignored;
    return addAcDbObject(ignored, object);
}

// Fails with eNullObjectPointer for a null object, eAlreadyInDb for one that has a slot,
// eInvalidInput for a null handle and eDuplicateKey when the handle's slot already holds an
// object. An empty slot, such as one made by getAcDbObjectId, is reused, so ids handed out for
// that handle now name this object.
Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object,
                                              AcDbHandle handle) {
    id = AcDbObjectId();
    if (object == nullptr)
        return Acad::eNullObjectPointer;
    if (ObjectAccess::slot(object) != nullptr)
        return Acad::eAlreadyInDb;
    if (handle.isNull())
        return Acad::eInvalidInput;
    ovdb::ObjectSlot** place = m_impl->byHandle.roomFor(handle.value());
    if (*place == nullptr)
        m_impl->byHandle.fill(place, ovdb::newSlot(this, handle));
    else if ((*place)->object != nullptr)
        return Acad::eDuplicateKey;
    ovdb::ObjectSlot* slot = *place;
    // Adding handle 0x50 while the seed is 0x20 moves the seed to 0x51; lower handles leave it
    // where it is.
    if (handle.value() >= m_impl->nextHandle)
        m_impl->nextHandle = handle.value() + 1;
    ovdb::attach(slot, object);
    ++m_impl->modifications;
    id = ovdb::idOf(slot);
    // An object made while no undo is recorded is one the running operation's undo leaves.
    if (!undoRecording())
        ovdb::callWriteHook(object);
    return Acad::eOk;
}

// Without createIfNotFound, a handle with no slot gives eKeyNotFound. A slot that holds no object
// still gives its id. With it, an empty slot is made and the seed is raised past the handle. The
// last argument is ignored.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                                const AcDbHandle& handle, Adesk::UInt32) {
    id = AcDbObjectId();
    if (handle.isNull())
        return Acad::eInvalidInput;
    if (!createIfNotFound) {
        const ovdb::ObjectSlot* slot = m_impl->byHandle.find(handle.value());
        if (slot == nullptr)
            return Acad::eKeyNotFound;
        id = ovdb::idOf(slot);
        return Acad::eOk;
    }
    ovdb::ObjectSlot** place = m_impl->byHandle.roomFor(handle.value());
    if (*place == nullptr) {
        m_impl->byHandle.fill(place, ovdb::newSlot(this, handle));
        if (handle.value() >= m_impl->nextHandle)
            m_impl->nextHandle = handle.value() + 1;
    }
    id = ovdb::idOf(*place);
    return Acad::eOk;
}

AcDbHandle AcDbDatabase::handseed() const {
    return AcDbHandle(m_impl->nextHandle);
}

void ovdb_setHandseedBack(AcDbDatabase* database, const AcDbHandle& seed) {
    // Only lowers the seed. Handles still in use below the old seed are skipped later by the loop
    // in addAcDbObject.
    if (database != nullptr && !seed.isNull() && seed.value() < database->impl()->nextHandle)
        database->impl()->nextHandle = seed.value();
}

Acad::ErrorStatus AcDbDatabase::setHandseed(const AcDbHandle& handle) {
    // The seed may only stay or rise; with a seed of 100, setHandseed(99) fails and
    // setHandseed(100) succeeds.
    if (handle.value() < m_impl->nextHandle)
        return Acad::eInvalidInput;
    m_impl->nextHandle = handle.value();
    return Acad::eOk;
}

Adesk::Int32 AcDbDatabase::approxNumObjects() const {
    // Reports the size of the handle index.
    return (Adesk::Int32)m_impl->byHandle.size();
}

AcDbObjectId ovdb::nextObjectId(const AcDbDatabase* database, AcDbObjectId after) {
    // A null after starts the walk before every handle, so it yields the first slot; past the last
    // slot the result is a null id.
    const ObjectSlot* slot =
        database->impl()->byHandle.nextAfter(after.isNull() ? 0 : after.handle().value());
    return slot != nullptr ? idOf(slot) : AcDbObjectId();
}

AcDbObjectId ovdb::previousObjectId(const AcDbDatabase* database, AcDbObjectId before) {
    // A null before starts above the largest 64-bit handle, so it yields the last slot.
    const ObjectSlot* slot = database->impl()->byHandle.lastBefore(
        before.isNull() ? ~Adesk::UInt64(0) : before.handle().value());
    return slot != nullptr ? idOf(slot) : AcDbObjectId();
}

void AcDbDatabase::getAllObjectIds(AcDbObjectIdArray& ids) const {
    // Ids come in handle order, one for each slot in the index.
    m_impl->byHandle.forEachInHandleOrder(
        [&ids](const ovdb::ObjectSlot* slot) { ids.append(ovdb::idOf(slot)); });
}

AcDbObjectId AcDbDatabase::blockTableId() const {
    return m_impl->blockTable;
}
AcDbObjectId AcDbDatabase::layerTableId() const {
    return m_impl->layerTable;
}
AcDbObjectId AcDbDatabase::linetypeTableId() const {
    return m_impl->linetypeTable;
}
AcDbObjectId AcDbDatabase::regAppTableId() const {
    return m_impl->regAppTable;
}
AcDbObjectId AcDbDatabase::UCSTableId() const {
    return m_impl->ucsTable;
}
AcDbObjectId AcDbDatabase::viewportTableId() const {
    return m_impl->viewportTable;
}
AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const {
    return m_impl->namedObjects;
}
AcDbObjectId AcDbDatabase::modelSpaceId() const {
    return m_impl->modelSpace;
}

AcDbObjectId AcDbDatabase::groupDictionaryId() const {
    // Looks up ACAD_GROUP with ovdb::peek rather than by opening; the result is null when the
    // named objects dictionary is not found.
    auto* named = AcDbDictionary::cast(ovdb::peek(m_impl->namedObjects));
    return named != nullptr ? ObjectAccess::entry(named, _T("ACAD_GROUP")) : AcDbObjectId();
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
    return acdbOpenObject(table, m_impl->blockTable, mode);
}
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
    return acdbOpenObject(table, m_impl->layerTable, mode);
}
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) {
    return acdbOpenObject(table, m_impl->linetypeTable, mode);
}
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode) {
    return acdbOpenObject(table, m_impl->regAppTable, mode);
}
Acad::ErrorStatus AcDbDatabase::getUCSTable(AcDbUCSTable*& table, AcDb::OpenMode mode) {
    return acdbOpenObject(table, m_impl->ucsTable, mode);
}
Acad::ErrorStatus AcDbDatabase::getViewportTable(AcDbViewportTable*& table, AcDb::OpenMode mode) {
    return acdbOpenObject(table, m_impl->viewportTable, mode);
}
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& dictionary,
                                                          AcDb::OpenMode mode) {
    return acdbOpenObject(dictionary, m_impl->namedObjects, mode);
}
Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& dictionary,
                                                   AcDb::OpenMode mode) {
    return acdbOpenObject(dictionary, groupDictionaryId(), mode);
}

// Installs table ids for a database built without defaults. The model space id is found by name in
// the block table, and stays null when the table cannot be reached or has no model space.
void AcDbDatabase::setTableIds(AcDbObjectId blockTable, AcDbObjectId layerTable,
                               AcDbObjectId linetypeTable, AcDbObjectId regAppTable,
                               AcDbObjectId ucsTable, AcDbObjectId viewportTable,
                               AcDbObjectId namedObjects) {
    Impl& d = *m_impl;
    d.blockTable = blockTable;
    d.layerTable = layerTable;
    d.linetypeTable = linetypeTable;
    d.regAppTable = regAppTable;
    d.ucsTable = ucsTable;
    d.viewportTable = viewportTable;
    d.namedObjects = namedObjects;
    auto* blocks = AcDbSymbolTable::cast(ovdb::peek(blockTable));
    d.modelSpace = AcDbObjectId();
    if (blocks != nullptr)
        blocks->getAt(ACDB_MODEL_SPACE, d.modelSpace);
}

/* A header change counts as a modification of the drawing. */
#define OV_DB_SET(MEMBER, VALUE)                                                                   \
    do {                                                                                           \
        m_impl->MEMBER = VALUE;                                                                    \
        ++m_impl->modifications;                                                                   \
        return Acad::eOk;                                                                          \
    } while (0)

// A valid record exists, is not erased and is owned directly by the table; a null table id accepts
// nothing.
static bool isRecordOfTable(AcDbObjectId id, AcDbObjectId tableId) {
    AcDbObject* record = ovdb::peek(id);
    return record != nullptr && !record->isErased() && record->ownerId() == tableId &&
           !tableId.isNull();
}

AcDbObjectId AcDbDatabase::clayer() const {
    return m_impl->clayer;
}
Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId id) {
    // The current layer must be a live record of this database's layer table.
    if (!isRecordOfTable(id, m_impl->layerTable))
        return Acad::eKeyNotFound;
    OV_DB_SET(clayer, id);
}
AcDbObjectId AcDbDatabase::celtype() const {
    return m_impl->celtype;
}
Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId id) {
    // The current linetype must be a live record of the linetype table.
    if (!isRecordOfTable(id, m_impl->linetypeTable))
        return Acad::eKeyNotFound;
    OV_DB_SET(celtype, id);
}
AcCmEntityColor AcDbDatabase::cecolor() const {
    return m_impl->cecolor;
}
Acad::ErrorStatus AcDbDatabase::setCecolor(const AcCmEntityColor& color) {
    OV_DB_SET(cecolor, color);
}
double AcDbDatabase::celtscale() const {
    return m_impl->celtscale;
}
Acad::ErrorStatus AcDbDatabase::setCeltscale(double scale) {
    // The negated test rejects zero, negatives and NaN; isfinite rejects infinity.
    if (!(scale > 0.0) || !std::isfinite(scale))
        return Acad::eInvalidInput;
    OV_DB_SET(celtscale, scale);
}
double AcDbDatabase::ltscale() const {
    return m_impl->ltscale;
}
Acad::ErrorStatus AcDbDatabase::setLtscale(double scale) {
    if (!(scale > 0.0) || !std::isfinite(scale))
        return Acad::eInvalidInput;
    OV_DB_SET(ltscale, scale);
}
bool AcDbDatabase::dispSilh() const {
    return m_impl->dispSilh;
}
Acad::ErrorStatus AcDbDatabase::setDispSilh(bool silhouettes) {
    OV_DB_SET(dispSilh, silhouettes);
}
double AcDbDatabase::facetres() const {
    return m_impl->facetres;
}
Acad::ErrorStatus AcDbDatabase::setFacetres(double resolution) {
    // Written as a negated range test so that NaN fails too.
    if (!(resolution >= 0.01 && resolution <= 10.0))
        return Acad::eInvalidInput;
    OV_DB_SET(facetres, resolution);
}
Adesk::Int16 AcDbDatabase::saveproxygraphics() const {
    return m_impl->saveproxygraphics;
}
Acad::ErrorStatus AcDbDatabase::setSaveproxygraphics(Adesk::Int16 value) {
    // Only 0 and 1 are accepted.
    if (value != 0 && value != 1)
        return Acad::eInvalidInput;
    OV_DB_SET(saveproxygraphics, value);
}
Adesk::Int16 AcDbDatabase::lunits() const {
    return m_impl->lunits;
}
Acad::ErrorStatus AcDbDatabase::setLunits(Adesk::Int16 units) {
    // Only 1 to 5 are accepted.
    if (units < 1 || units > 5)
        return Acad::eInvalidInput;
    OV_DB_SET(lunits, units);
}
Adesk::Int16 AcDbDatabase::luprec() const {
    return m_impl->luprec;
}
Acad::ErrorStatus AcDbDatabase::setLuprec(Adesk::Int16 precision) {
    // Precision runs from 0 to 8.
    if (precision < 0 || precision > 8)
        return Acad::eInvalidInput;
    OV_DB_SET(luprec, precision);
}
Adesk::Int16 AcDbDatabase::aunits() const {
    return m_impl->aunits;
}
Acad::ErrorStatus AcDbDatabase::setAunits(Adesk::Int16 units) {
    // Only 0 to 4 are accepted.
    if (units < 0 || units > 4)
        return Acad::eInvalidInput;
    OV_DB_SET(aunits, units);
}
Adesk::Int16 AcDbDatabase::auprec() const {
    return m_impl->auprec;
}
Acad::ErrorStatus AcDbDatabase::setAuprec(Adesk::Int16 precision) {
    // Precision runs from 0 to 8.
    if (precision < 0 || precision > 8)
        return Acad::eInvalidInput;
    OV_DB_SET(auprec, precision);
}
Adesk::Int16 AcDbDatabase::pdmode() const {
    return m_impl->pdmode;
}
Acad::ErrorStatus AcDbDatabase::setPdmode(Adesk::Int16 mode) {
    // Any mode is accepted unchecked.
    OV_DB_SET(pdmode, mode);
}
double AcDbDatabase::pdsize() const {
    return m_impl->pdsize;
}
Acad::ErrorStatus AcDbDatabase::setPdsize(double size) {
    // Any finite size is accepted, zero and negatives included.
    if (!std::isfinite(size))
        return Acad::eInvalidInput;
    OV_DB_SET(pdsize, size);
}
bool AcDbDatabase::tilemode() const {
    return m_impl->tilemode;
}
Acad::ErrorStatus AcDbDatabase::setTilemode(bool tilemode) {
    OV_DB_SET(tilemode, tilemode);
}
double AcDbDatabase::elevation() const {
    return m_impl->elevation;
}
Acad::ErrorStatus AcDbDatabase::setElevation(double elevation) {
    // Only finite elevations are accepted.
    if (!std::isfinite(elevation))
        return Acad::eInvalidInput;
    OV_DB_SET(elevation, elevation);
}
AcGePoint3d AcDbDatabase::insbase() const {
    return m_impl->insbase;
}
Acad::ErrorStatus AcDbDatabase::setInsbase(const AcGePoint3d& base) {
    OV_DB_SET(insbase, base);
}
AcGePoint3d AcDbDatabase::extmin() const {
    return m_impl->extmin;
}
AcGePoint3d AcDbDatabase::extmax() const {
    return m_impl->extmax;
}
Acad::ErrorStatus AcDbDatabase::setExtmin(const AcGePoint3d& point) {
    OV_DB_SET(extmin, point);
}
Acad::ErrorStatus AcDbDatabase::setExtmax(const AcGePoint3d& point) {
    OV_DB_SET(extmax, point);
}
// Recomputes the extents from model space entities only. Entities that cannot be opened, or have
// no extents, are skipped. The flag is ignored, and eNotInDatabase comes back when model space
// cannot be opened.
Acad::ErrorStatus AcDbDatabase::updateExt(bool) {
    AcDbBlockTableRecord* modelSpace = nullptr;
    if (acdbOpenObject(modelSpace, m_impl->modelSpace, AcDb::kForRead) != Acad::eOk)
        return Acad::eNotInDatabase;
    // The ids are copied so model space can be closed before each entity is opened.
    const AcDbObjectIdArray ids = modelSpace->entityIds();
    modelSpace->close();
    AcDbExtents all;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents extents;
        if (entity->getGeomExtents(extents) == Acad::eOk && !extents.isEmpty())
            all.addExt(extents);
        entity->close();
    }
    // The extents follow the content: updating them is no change of the drawing's own.
    m_impl->extmin = all.isEmpty() ? AcGePoint3d(1e20, 1e20, 1e20) : all.minPoint();
    m_impl->extmax = all.isEmpty() ? AcGePoint3d(-1e20, -1e20, -1e20) : all.maxPoint();
    return Acad::eOk;
}
AcGePoint3d AcDbDatabase::ucsorg() const {
    return m_impl->ucsorg;
}
AcGeVector3d AcDbDatabase::ucsxdir() const {
    return m_impl->ucsxdir;
}
AcGeVector3d AcDbDatabase::ucsydir() const {
    return m_impl->ucsydir;
}

Acad::ErrorStatus AcDbDatabase::setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                       const AcGeVector3d& yAxis) {
    // Rejects a zero axis and parallel axes, which span no plane.
    if (xAxis.isZeroLength() || yAxis.isZeroLength() || xAxis.isParallelTo(yAxis))
        return Acad::eInvalidInput;
    AcGeVector3d x = xAxis.normal();
    AcGeVector3d z = x.crossProduct(yAxis).normal();
    m_impl->ucsorg = origin;
    m_impl->ucsxdir = x;
    // y is recomputed as z × x, making it perpendicular to x in the plane of the given axes. x =
    // (2, 0, 0) and y = (1, 1, 0) give x = (1, 0, 0), z = (0, 0, 1) and y = (0, 1, 0).
    m_impl->ucsydir = z.crossProduct(x).normal();
    ++m_impl->modifications;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getFilename(const TCHAR*& fileName) const {
    // The pointer is into the database's own string, so it lasts only until the next setFilename
    // or the database's destruction.
    fileName = m_impl->fileName.c_str();
    return Acad::eOk;
}

void AcDbDatabase::setFilename(const TCHAR* fileName) {
    // A null name is stored as an empty one.
    m_impl->fileName = fileName != nullptr ? fileName : _T("");
}

AcDbObjectId AcDbDatabase::xrefBlockId() const {
    return m_impl->xrefBlock;
}
void AcDbDatabase::setXrefBlockId(AcDbObjectId blockId) {
    m_impl->xrefBlock = blockId;
}
Adesk::UInt32 AcDbDatabase::modificationCount() const {
    return m_impl->modifications;
}
void AcDbDatabase::clearModified() {
    m_impl->modifications = 0;
}

// Returns the previous state as 0 or 1, and 0 for a null database. A value of 0 clears the count.
// Any other value marks the drawing only when it was clean, so the count is not raised again.
Adesk::Int16 acdbSetDbmod(AcDbDatabase* database, Adesk::Int16 value) {
    if (database == nullptr)
        return 0;
    const Adesk::Int16 before = database->modificationCount() != 0 ? 1 : 0;
    if (value == 0)
        database->clearModified();
    else if (before == 0)
        ++database->impl()->modifications;
    return before;
}

void DatabaseAccess::swapContents(AcDbDatabase* a, AcDbDatabase* b) {
    // Keys travel with the swapped content, so each database is registered again under its new
    // key. Every slot is also pointed at the database that now owns it.
    std::swap(a->m_impl, b->m_impl);
    // The file name and the external-reference link belong to the database, not its content.
    std::swap(a->m_impl->fileName, b->m_impl->fileName);
    std::swap(a->m_impl->xrefBlock, b->m_impl->xrefBlock);
    for (AcDbDatabase* database : {a, b}) {
        ovdb::registerDatabase(database->m_impl->key, database);
        database->m_impl->byHandle.forEachInHandleOrder(
            [database](ovdb::ObjectSlot* slot) { slot->database = database; });
    }
}

const std::vector<ovdb::KeptHeaderVariable>&
ovdb::keptHeaderVariables(const AcDbDatabase* database) {
    return database->impl()->keptHeader;
}

void ovdb::keepHeaderVariables(AcDbDatabase* database, std::vector<KeptHeaderVariable> variables) {
    database->impl()->keptHeader = std::move(variables);
}

const std::vector<ovdb::KeptDxfSection>& ovdb::keptDxfSections(const AcDbDatabase* database) {
    return database->impl()->keptSections;
}

void ovdb::keepDxfSections(AcDbDatabase* database, std::vector<KeptDxfSection> sections) {
    database->impl()->keptSections = std::move(sections);
}

Adesk::UInt64 ovdb::databaseKey(const AcDbDatabase* database) {
    // A null database has key 0, which no database is given.
    return database != nullptr ? database->impl()->key : 0;
}

void ovdb::countModification(AcDbDatabase* database) {
    // Does nothing for a null database.
    if (database != nullptr)
        ++database->impl()->modifications;
}

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const {
    // Null until setWorkingDatabase is called, and after the working database is destroyed.
    return gWorking;
}

void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* database) {
    gWorking = database;
}

static ovdb::tstring& productName() {
    // A function-local static, made on first use and shared by all callers.
    static ovdb::tstring name = _T("OvHost");
    return name;
}

const TCHAR* AcDbHostApplicationServices::product() const {
    return productName().c_str();
}

void AcDbHostApplicationServices::setProduct(const TCHAR* name) {
    // A null name restores the default.
    productName() = name != nullptr ? name : _T("OvHost");
}

AcDbHostApplicationServices* acdbHostApplicationServices() {
    // One services object is shared by every caller.
    static AcDbHostApplicationServices services;
    return &services;
}

bool acdbUcsMatrix(AcGeMatrix3d& matrix, AcDbDatabase* database) {
    // A null database means the working one; with none, no matrix is built.
    if (database == nullptr)
        database = gWorking;
    if (database == nullptr)
        return false;
    AcGeVector3d x = database->ucsxdir();
    AcGeVector3d y = database->ucsydir();
    // The matrix is built from the stored origin and axes, with z taken as x × y.
    matrix.setCoordSystem(database->ucsorg(), x, y, x.crossProduct(y));
    return true;
}
