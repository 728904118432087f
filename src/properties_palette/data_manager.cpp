/* data_manager.cpp - the main entities of a selection, component types and the values of
 * component blocks, read from extended data. */
#include "data_manager.h"

#include <cstdio>
#include <memory>
#include <new>
#include <set>

#include "db_database.h"
#include "db_entity.h"
#include "db_symtab.h"
#include "os_msgbox.h"

namespace ovprops {

namespace {

// The group block every selected entity must carry; its field kMasterField names the member's main
// entity by handle, as text under kHandleCode, and mainEntitiesOf reads nothing else from it.
const TCHAR kGroupApp[] = _T("OV_GRP");
const TCHAR kMasterField[] = _T("MN");
// Each of these names is looked up as a whole extended data block; an entity's component type
// depends only on which of them it carries, tested in the order componentType uses.
const TCHAR kEquipmentApp[] = _T("OV_EQP");
const TCHAR kComponentApp[] = _T("OV_COMP");
const TCHAR kJointApp[] = _T("OV_JNT_DATA");
const TCHAR kSpecApp[] = _T("OV_SPEC");
const TCHAR kAttributeApp[] = _T("OV_ATT_DATA");
const TCHAR kProjectApp[] = _T("OV_PROJCOMP");
const TCHAR kExtraApp[] = _T("OV_EXTDATA");
// Its presence in the equipment block is what turns kEquipment into kEquipmentWithNominal.
const TCHAR kNominalField[] = _T("NOMINAL");
// The box shown when a value cannot be allocated, spelled as users have always seen it.
const TCHAR kOutOfMemoryText[] = _T("out of memorry");
const TCHAR kErrorCaption[] = _T("Error");

/* An entity's extended data of all applications and its drawing; null data when it cannot
 * be opened. */
struct EntityData {
    // A null list marks an entity that could not be opened, so callers test blocks before calling
    // find.
    std::unique_ptr<AppXdataList> blocks;
    AcDbDatabase* database = nullptr;
};

// A null id or a failed open returns blocks and database both null; the entity is closed again
// before returning, so the result never holds it open.
EntityData readEntity(AcDbObjectId id) {
    EntityData data;
    AcDbEntity* entity = nullptr;
    if (id.isNull() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return data;
    data.blocks = std::make_unique<AppXdataList>(entity->xData());
    data.database = entity->database();
    entity->close();
    return data;
}

/* Registers the application names in the drawing where they are missing. */
void registerApps(AcDbDatabase* database, std::initializer_list<const TCHAR*> apps) {
    AcDbRegAppTable* table = nullptr;
    if (database == nullptr || database->getRegAppTable(table, AcDb::kForWrite) != Acad::eOk)
        return;
    for (const TCHAR* app : apps) {
        if (table->has(app))
            continue;
        auto* record = new AcDbRegAppTableRecord;
        // A record the table did not take is still the caller's and is deleted here; one the table
        // took must be closed instead, and a failed name leaves the remaining names still tried.
        if (record->setName(app) != Acad::eOk || table->add(record) != Acad::eOk) {
            delete record;
            continue;
        }
        record->close();
    }
    table->close();
}

} // namespace

// before marks where this block's values start, so a bad_alloc removes only them and values
// appended by earlier blocks stay.
bool appendBlockValues(const AppXdata& block, AcDbObjectId mainId, CategoryTable& categories,
                       PropertyValueList& values) {
    const size_t before = values.size();
    try {
        // The cut name is also the category key, so two applications that differ only past
        // kAppNameMax characters share one category.
        const tstring appName = block.app().substr(0, kAppNameMax);
        for (const XdataField& field : block.fields()) {
            PropertyValue value;
            value.mainId = mainId;
            value.appName = appName;
            value.displayName = field.name;
            // A longer field name leaves fieldName unset while displayName still keeps the whole
            // name.
            if (field.name.size() <= kFieldNameMax)
                value.fieldName = field.name;
            value.value = valueOf(field.value);
            value.category = categories.categoryOf(appName);
            values.push_back(std::move(value));
        }
    } catch (const std::bad_alloc&) {
        values.erase(values.begin() + std::ptrdiff_t(before), values.end());
        MessageBox(NULL, kOutOfMemoryText, kErrorCaption, MB_OK);
        return false;
    }
    return true;
}

bool CXDataManager::setObject(AcDbObjectId id) {
    m_object = id;
    return true;
}

// Equipment is tested first, so an entity with both equipment and component blocks is equipment;
// joints win over attributes, so a component with both is kComponentWithJoints. The application
// names are registered before any test, whenever the entity could be read.
int CXDataManager::componentType(AcDbObjectId id) {
    EntityData data = readEntity(id);
    if (!data.blocks)
        return 0;
    registerApps(data.database, {kEquipmentApp, kComponentApp, kJointApp, kSpecApp, kAttributeApp});
    if (const AppXdata* equipment = data.blocks->find(kEquipmentApp))
        return equipment->field(kNominalField) != nullptr ? kEquipmentWithNominal : kEquipment;
    if (data.blocks->find(kComponentApp) == nullptr)
        return 0;
    if (data.blocks->find(kJointApp) != nullptr)
        return kComponentWithJoints;
    return data.blocks->find(kAttributeApp) != nullptr ? kComponentWithAttributes : kComponent;
}

bool CXDataManager::loadProperties(PropertyValueList& values) {
    // m_type is stored even when the check below fails, so loadedType reports the last call. The
    // range test relies on the types running 1 to 5; 0 and anything else are rejected with the
    // message.
    const int type = m_type = componentType(m_object);
    if (type < kComponent || type > kEquipmentWithNominal) {
        std::fputs("Unknown component type. Something may be wrong\n", stderr);
        return false;
    }
    // Equipment without a nominal value skips the spec block; every other type reads the same four
    // blocks, and values come out in this block order.
    std::vector<const TCHAR*> apps = {kEquipmentApp, kSpecApp, kProjectApp, kExtraApp};
    if (type == kEquipment)
        apps = {kEquipmentApp, kProjectApp, kExtraApp};
    EntityData data = readEntity(m_object);
    const size_t before = values.size();
    for (const TCHAR* app : apps) {
        const AppXdata* block = data.blocks ? data.blocks->find(app) : nullptr;
        if (block == nullptr)
            continue;
        if (!appendBlockValues(*block, m_object, m_categories, values)) {
            // appendBlockValues removed only its own block's values, so the blocks read earlier
            // for this entity are removed here too. A missing block is skipped, and an entity with
            // none of them gives false.
            values.erase(values.begin() + std::ptrdiff_t(before), values.end());
            return false;
        }
    }
    return values.size() > before;
}

// One entity without the group block fails the whole call, leaving mainOfEach with the entries
// pushed so far. A missing master field gives a null id, but a master field of the wrong type,
// with no text or naming a null handle is an error.
int mainEntitiesOf(const std::vector<AcDbObjectId>& selected,
                   std::vector<AcDbObjectId>& mainOfEach) {
    for (AcDbObjectId id : selected) {
        EntityData data = readEntity(id);
        const AppXdata* group = data.blocks ? data.blocks->find(kGroupApp) : nullptr;
        if (group == nullptr)
            return kMapUnreadable;
        const resbuf* master = group->field(kMasterField);
        AcDbObjectId mainId;
        if (master != nullptr) {
            if (master->restype != kHandleCode || master->resval.rstring == nullptr)
                return kMapUnreadable;
            AcDbHandle handle(master->resval.rstring);
            if (handle.isNull())
                return kMapUnreadable;
            // The handle is checked first, so a bad handle reports kMapUnreadable even for an
            // entity with no drawing; a handle the drawing does not know gives a null id, not an
            // error.
            if (data.database == nullptr)
                return kMapNoDrawing;
            if (data.database->getAcDbObjectId(mainId, false, handle) != Acad::eOk)
                mainId = AcDbObjectId();
        }
        mainOfEach.push_back(mainId);
    }
    return 0;
}

// The set only filters repeats; the vector keeps first-seen order, so {A, null, B, A} gives {A,
// B}.
std::vector<AcDbObjectId> distinctMainEntities(const std::vector<AcDbObjectId>& mainOfEach) {
    std::vector<AcDbObjectId> mainIds;
    std::set<AcDbObjectId> seen;
    for (AcDbObjectId mainId : mainOfEach) {
        if (!mainId.isNull() && seen.insert(mainId).second)
            mainIds.push_back(mainId);
    }
    return mainIds;
}

bool fieldTextOf(AcDbObjectId entity, const tstring& displayName, const tstring& categoryName,
                 tstring& text) {
    // With one entity and status 0, mainOfEach holds exactly one id, so front below is always
    // there.
    std::vector<AcDbObjectId> mainOfEach;
    if (mainEntitiesOf({entity}, mainOfEach) != 0)
        return false;
    CategoryTable categories;
    // A fresh category table per call keeps these lookups out of any palette's categories.
    CXDataManager data(categories);
    PropertyValueList values;
    const AcDbObjectId mainId = mainOfEach.front().isNull() ? entity : mainOfEach.front();
    // An entity that is no component has no field to show (and no complaint to make).
    if (data.componentType(mainId) == 0 || !data.setObject(mainId) || !data.loadProperties(values))
        return false;
    for (const PropertyValue& value : values) {
        // The first value whose display and category names both match wins; later blocks are not
        // consulted.
        if (value.displayName == displayName && value.category->name == categoryName) {
            text = value.value.display();
            return true;
        }
    }
    return false;
}

// mainIds is appended to, not replaced: ids already in it are kept and not added again, and on an
// error it is left unchanged.
int CXDataManager::mapToMainEntities(const std::vector<AcDbObjectId>& selected,
                                     std::vector<AcDbObjectId>& mainIds) {
    std::vector<AcDbObjectId> mainOfEach;
    const int status = mainEntitiesOf(selected, mainOfEach);
    if (status != 0)
        return status;
    std::set<AcDbObjectId> known(mainIds.begin(), mainIds.end());
    for (AcDbObjectId mainId : distinctMainEntities(mainOfEach)) {
        if (known.insert(mainId).second)
            mainIds.push_back(mainId);
    }
    return 0;
}

} // namespace ovprops
