/* custui_vpreactors.cpp - the two persistent reactors stored in every drawing that make the
 * host draw a tiled viewport again when its visual style changes: the record reactor watches
 * every viewport table record, the table reactor gives new records the record reactor. Both
 * are kept in the named-objects dictionary and filed with a version, so that a drawing from a
 * newer build keeps them as proxies. */
#include "custui_module.h"
#include "db_filer.h"
#include "gs_view.h"
#include "os_module.h"
#include "rx_dictionary.h"

namespace {

const TCHAR* const kTableReactorKey = _T("OV__VIEWPORT_TABLE_REACTOR");
const TCHAR* const kRecordReactorKey = _T("OV__VIEWPORT_TABLERECAORD_REACTOR");
/* The filed version of both classes; a later one is read as a proxy. */
const Adesk::UInt32 kFiledVersion = 1;
/* Drawing-format version and maintenance release the classes are registered with. */
const int kDwgVersion = 29;
const int kMaintenanceVersion = 6;
/* The host's proxy flag that disables the proxy warning. */
const int kDisableProxyWarning = 1024;
/* The application text of both classes. */
const TCHAR* const kApplicationText =
    _T("\"Ov_Velkoids|Product Desc:     Ov_Cust ARX App for OV_ViewPortTableReactor Object|")
    _T("Company:          Orvane Plant Systems|WEB Address:      www.orvane.example\"");

typedef AcGsView* (*GetGsViewFunction)(int windowId, bool createIfNone);

} // namespace

/* Base of the two classes: no fields, one filed version. */
class ViewportReactorObject : public AcDbObject {
public:
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
        const Acad::ErrorStatus status = AcDbObject::dwgOutFields(filer);
        if (status != Acad::eOk)
            return status;
        filer->writeUInt32(kFiledVersion);
        return filer->filerStatus();
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
        const Acad::ErrorStatus status = AcDbObject::dwgInFields(filer);
        if (status != Acad::eOk)
            return status;
        Adesk::UInt32 version = 0;
        filer->readUInt32(&version);
        if (filer->filerStatus() == Acad::eOk && version > kFiledVersion)
            return Acad::eMakeMeProxy;
        return filer->filerStatus();
    }
};

namespace {

/* Registers the class unless this module registered it already. Where another module
 * registered the name (a copy of this module under another name), the host answers that
 * module's class and refuses this module once its initialisation ends; the session goes on. */
void registerClass(AcRxClass*& descriptor, const TCHAR* name, const TCHAR* dxfName,
                   AppRxPseudoConstructor create) {
    if (descriptor != nullptr && acrxClassDictionary()->at(name) == descriptor)
        return;
    descriptor = newAcRxClass(name, _T("AcDbObject"), kDwgVersion, kMaintenanceVersion,
                              kDisableProxyWarning, create, dxfName, kApplicationText);
}

void unregisterClass(AcRxClass*& descriptor) {
    deleteAcRxClass(descriptor);
    descriptor = nullptr;
}

} // namespace

/* The record reactor: redraws the viewport of a record whose visual style changed. */
class OV_VPTableRecord : public ViewportReactorObject {
public:
    OV_RX_DECLARE_MEMBERS(OV_VPTableRecord);
    static AcRxObject* create() { return new OV_VPTableRecord(); }
    static AcRxClass* gpDesc;

    void openedForModify(const AcDbObject* object) override {
        if (const AcDbViewportTableRecord* record = AcDbViewportTableRecord::cast(object))
            m_lastStyle = record->visualStyle();
        AcDbObject::openedForModify(object);
    }

    void modified(const AcDbObject* object) override {
        const AcDbViewportTableRecord* record = AcDbViewportTableRecord::cast(object);
        if (record != nullptr && record->visualStyle() != m_lastStyle) {
            m_lastStyle = AcDbObjectId::kNull;
            /* Looked up at every change: the host program may not export it. */
            auto getGsView = reinterpret_cast<GetGsViewFunction>(
                GetProcAddress(GetModuleHandle(nullptr), OVGS_GETGSVIEW_EXPORT));
            if (getGsView != nullptr) {
                if (AcGsView* view = getGsView(record->number(), false))
                    view->invalidate();
            }
        }
        AcDbObject::modified(object);
    }

private:
    /* The visual style of the record last opened for modification (not filed). */
    AcDbObjectId m_lastStyle;
};

/* The table reactor: gives every record of the viewport table the record reactor. */
class OV_ViewPortTableReactor : public ViewportReactorObject {
public:
    OV_RX_DECLARE_MEMBERS(OV_ViewPortTableReactor);
    static AcRxObject* create() { return new OV_ViewPortTableReactor(); }
    static AcRxClass* gpDesc;

    void modified(const AcDbObject* object) override {
        ov_CustUi_attachRecordReactor();
        AcDbObject::modified(object);
    }
};

AcRxClass* OV_VPTableRecord::gpDesc = nullptr;
AcRxClass* OV_ViewPortTableReactor::gpDesc = nullptr;

/* The runtime-class members of a reactor class, whose descriptor this module registers. */
#define OV_CUSTUI_REACTOR_MEMBERS(CLASS_NAME)                                                      \
    AcRxClass* CLASS_NAME::desc() {                                                                \
        return gpDesc;                                                                             \
    }                                                                                              \
    AcRxClass* CLASS_NAME::isA() const {                                                           \
        return gpDesc;                                                                             \
    }                                                                                              \
    CLASS_NAME* CLASS_NAME::cast(const AcRxObject* object) {                                       \
        return object != nullptr && gpDesc != nullptr && object->isKindOf(gpDesc)                  \
                   ? const_cast<CLASS_NAME*>(static_cast<const CLASS_NAME*>(object))               \
                   : nullptr;                                                                      \
    }

OV_CUSTUI_REACTOR_MEMBERS(OV_VPTableRecord)
OV_CUSTUI_REACTOR_MEMBERS(OV_ViewPortTableReactor)

namespace {

/* The id of the reactor object under the key of the working drawing's named-objects
 * dictionary, made when missing; null without a drawing, a dictionary or on another lookup
 * failure. */
AcDbObjectId reactorObject(const TCHAR* key, AcRxObject* (*create)()) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* named = nullptr;
    if (database == nullptr ||
        database->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectId::kNull;
    AcDbObjectId id;
    const Acad::ErrorStatus status = named->getAt(key, id);
    if (status == Acad::eKeyNotFound && named->upgradeOpen() == Acad::eOk) {
        auto* made = static_cast<AcDbObject*>(create());
        if (named->setAt(key, made, id) == Acad::eOk)
            made->close();
        else
            delete made;
    }
    named->close();
    return id;
}

/* Adds the reactor object to the object's persistent reactors unless it is there. */
void attachTo(AcDbObject* object, AcDbObjectId reactor) {
    if (!object->hasPersistentReactor(reactor) && object->upgradeOpen() == Acad::eOk)
        object->addPersistentReactor(reactor);
}

} // namespace

void ov_CustUi_registerViewportReactorClasses() {
    registerClass(OV_ViewPortTableReactor::gpDesc, _T("OV_ViewPortTableReactor"),
                  _T("OV_VIEWPORTTABLEREACTOR"), OV_ViewPortTableReactor::create);
    registerClass(OV_VPTableRecord::gpDesc, _T("OV_VPTableRecord"), _T("OV_VPTABLERECORD"),
                  OV_VPTableRecord::create);
    acrxBuildClassHierarchy();
}

void ov_CustUi_unregisterViewportReactorClasses() {
    unregisterClass(OV_ViewPortTableReactor::gpDesc);
    unregisterClass(OV_VPTableRecord::gpDesc);
}

namespace {

/* The working drawing's viewport table, opened for read; null when it cannot be opened. */
AcDbViewportTable* openViewportTable() {
    AcDbViewportTable* table = nullptr;
    if (acdbHostApplicationServices()->workingDatabase()->getViewportTable(table, AcDb::kForRead) !=
        Acad::eOk)
        return nullptr;
    return table;
}

} // namespace

void ov_CustUi_attachRecordReactor() {
    const AcDbObjectId reactor = reactorObject(kRecordReactorKey, OV_VPTableRecord::create);
    if (reactor.isNull())
        return;
    AcDbViewportTable* table = openViewportTable();
    if (table == nullptr)
        return;
    AcDbSymbolTableIterator* walk = nullptr;
    table->newIterator(walk);
    for (; walk != nullptr && !walk->done(); walk->step()) {
        AcDbObjectId id;
        walk->getRecordId(id);
        AcDbObject* record = nullptr;
        if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk)
            continue;
        attachTo(record, reactor);
        record->close();
    }
    delete walk;
    table->close();
}

void ov_CustUi_attachTableReactor() {
    const AcDbObjectId reactor = reactorObject(kTableReactorKey, OV_ViewPortTableReactor::create);
    if (reactor.isNull())
        return;
    AcDbViewportTable* table = openViewportTable();
    if (table == nullptr)
        return;
    attachTo(table, reactor);
    table->close();
}
