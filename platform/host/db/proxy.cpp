/* proxy.cpp - proxies of objects of unregistered classes: the shared part of their kind is
 * theirs, the class's data is kept as it was read and written back under the class's
 * name. */
#include "db_proxy.h"

#include <algorithm>
#include <cstdlib>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_internal.h"
#include "drawing_files.h"
#include "kept_record_extents.h"
#include "module_classes.h"
#include "os_text.h"
#include "proxy_dxf.h"
#include "proxy_graphics.h"
#include "rx_define.h"

// Factory for the registration below: the new proxy entity has empty proxy data until a read or
// makeProxy fills it.
static AcRxObject* makeProxyEntity() {
    return new AcDbProxyEntity;
}
static AcRxObject* makeProxyObject() {
    return new AcDbProxyObject;
}

// Ties each proxy class to its base class, its DXF record name and its factory above.
OV_RX_DEFINE_MEMBERS(AcDbProxyEntity, AcDbEntity, _T("ACAD_PROXY_ENTITY"), makeProxyEntity)
OV_RX_DEFINE_MEMBERS(AcDbProxyObject, AcDbObject, _T("ACAD_PROXY_OBJECT"), makeProxyObject)

AcDbProxyEntity::AcDbProxyEntity() = default;
AcDbProxyObject::AcDbProxyObject() = default;

namespace {

/* The class name of proxies of DXF records starts so (no class name has a colon). */
const TCHAR kDxfRecordPrefix[] = _T("DXF:");
// Prefix length without the terminating null: "DXF:" takes 5 TCHARs with the null, so this is 4.
const size_t kDxfRecordPrefixSize = sizeof kDxfRecordPrefix / sizeof kDxfRecordPrefix[0] - 1;

/* True for the data of a proxy of a DXF record: its DXF record is its groups alone. */
bool isDxfRecord(const OvDbProxyData& data) {
    // Only the first four characters are compared, so a class name shorter than the prefix never
    // matches.
    return data.className.compare(0, kDxfRecordPrefixSize, kDxfRecordPrefix) == 0;
}

/* A text read into value; the filer's status. */
Acad::ErrorStatus readText(AcDbDwgFiler* filer, std::basic_string<TCHAR>& value) {
    // readString allocates the text, and it is freed whatever the read answered; on a failed read,
    // value keeps what it held.
    TCHAR* text = nullptr;
    if (filer->readString(&text) == Acad::eOk)
        value = text;
    free(text);
    return filer->filerStatus();
}

/* The class and data after the shared part (Base is the proxy's kind), for copies (a kept
 * record's CLASSES entry last). */
template <class Base, class Proxy>
Acad::ErrorStatus dwgOutProxy(const Proxy* proxy, const OvDbProxyData& data, AcDbDwgFiler* filer) {
    // The shared part goes first, through Base, so that the call does not come back to this
    // proxy's override. The order of the writes below must match dwgInProxy's reads field for
    // field.
    Acad::ErrorStatus status = proxy->Base::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeString(data.className.c_str());
    filer->writeString(data.dxfName.c_str());
    filer->writeString(data.appName.c_str());
    filer->writeInt32(data.proxyFlags);
    filer->writeUInt32(data.dataFormat);
    // The byte count comes before the bytes, so the reader knows how many to take.
    filer->writeUInt32((Adesk::UInt32)data.classData.size());
    filer->writeBytes(data.classData.data(), (Adesk::UInt32)data.classData.size());
    filer->writeString(data.recordClassName.c_str());
    filer->writeBool(data.recordClassWasProxy);
    filer->writeBool(data.recordClassIsEntity);
    return filer->filerStatus();
}

template <class Base, class Proxy>
Acad::ErrorStatus dwgInProxy(Proxy* proxy, OvDbProxyData& data, AcDbDwgFiler* filer) {
    // The shared part is read first, mirroring dwgOutProxy's order.
    Acad::ErrorStatus status = proxy->Base::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    // Fields go into a separate record, so data changes only when every field reads; a failure
    // part way leaves the proxy's previous data in place.
    OvDbProxyData read;
    Adesk::UInt32 size = 0;
    if (readText(filer, read.className) != Acad::eOk ||
        readText(filer, read.dxfName) != Acad::eOk || readText(filer, read.appName) != Acad::eOk ||
        filer->readInt32(&read.proxyFlags) != Acad::eOk ||
        filer->readUInt32(&read.dataFormat) != Acad::eOk)
        return filer->filerStatus();
    // The count is checked against what the filer has left before the buffer is sized from it.
    if (filer->readUInt32(&size) != Acad::eOk || !filer->hasRoomFor(size, 1))
        return filer->filerStatus();
    read.classData.resize(size);
    if (filer->readBytes(read.classData.data(), size) != Acad::eOk ||
        readText(filer, read.recordClassName) != Acad::eOk ||
        filer->readBool(&read.recordClassWasProxy) != Acad::eOk ||
        filer->readBool(&read.recordClassIsEntity) != Acad::eOk)
        return filer->filerStatus();
    // The base read stored the graphics into data, so they are moved across before data is
    // replaced; without this the assignment would drop them.
    read.graphics = std::move(data.graphics); // read with the shared part
    data = std::move(read);
    return Acad::eOk;
}

/* Reads the shared part from the fields and keeps the rest, with the class as known. */
template <class Base, class Proxy>
bool readOriginal(Proxy* proxy, OvDbProxyData known, const std::vector<unsigned char>& fields,
                  AcDbDatabase* database) {
    // The field bytes are read at the data's own format version, so the shared part is taken as it
    // was written.
    AcDbDwgFiler filer(fields, AcDb::kFileFiler, database);
    filer.setFormatVersion(known.dataFormat);
    if (proxy->Base::dwgInFields(&filer) != Acad::eOk)
        return false;
    // Whatever the shared part did not consume becomes class data. For example, with 100 field
    // bytes and a shared part ending at offset 40, classData holds the last 60 bytes.
    known.classData.assign(fields.begin() + (std::ptrdiff_t)filer.tell(), fields.end());
    // Graphics come from the shared part's read, as in dwgInProxy, and survive the replacement of
    // the data.
    known.graphics = std::move(ObjectAccess::proxyData(proxy).graphics); // read with the part
    ObjectAccess::proxyData(proxy) = std::move(known);
    return true;
}

// Builds the bytes a drawing file would keep for the proxy: its class name, then its shared part,
// then its class data appended raw, with no length before it.
template <class Base, class Proxy>
Acad::ErrorStatus writeOriginal(const Proxy* proxy, AcDbDatabase* database,
                                std::vector<unsigned char>& bytes) {
    // The const_cast is needed only because proxyData takes a non-const pointer; the data is only
    // read here.
    const OvDbProxyData& data = ObjectAccess::proxyData(const_cast<Proxy*>(proxy));
    AcDbDwgFiler filer(AcDb::kFileFiler, database);
    filer.writeString(data.className.c_str());
    Acad::ErrorStatus status = proxy->Base::dwgOutFields(&filer);
    if (status != Acad::eOk)
        return status;
    bytes = filer.bytes();
    bytes.insert(bytes.end(), data.classData.begin(), data.classData.end());
    return Acad::eOk;
}

} // namespace

// Entity proxies file their class fields after the entity's shared part.
Acad::ErrorStatus AcDbProxyEntity::dwgOutFields(AcDbDwgFiler* filer) const {
    return dwgOutProxy<AcDbEntity>(this, m_data, filer);
}
Acad::ErrorStatus AcDbProxyEntity::dwgInFields(AcDbDwgFiler* filer) {
    return dwgInProxy<AcDbEntity>(this, m_data, filer);
}
// A proxy of a DXF record writes only its shared part here; the proxy subclass groups are written
// only for proxies of classes.
Acad::ErrorStatus AcDbProxyEntity::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk || isDxfRecord(m_data))
        return status;
    return ovdb::dxfOutProxyData(m_data, true, filer);
}
// Whether the proxy subclass is read depends on the data the proxy already holds, so a DXF-record
// proxy reads only its shared part.
Acad::ErrorStatus AcDbProxyEntity::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    if (status != Acad::eOk || isDxfRecord(m_data))
        return status;
    return ovdb::dxfInProxyData(m_data, true, filer);
}

namespace {

// 1 draws proxy graphics and 0 hides them; ovdb_setProxyShow admits only these two values.
int g_proxyShow = 1;

/* The primitives of the proxy's graphics, from the traits given; false for none. */
bool graphicsPrimitives(const AcDbProxyEntity* proxy, const ovgi::Traits& initial,
                        ovgi::PrimitiveList& list) {
    // False in three cases: the proxy has no bytes, decoding fails, or decoding yields no
    // primitives. Callers treat all three alike.
    const std::vector<unsigned char> bytes = ovdb::drawnGraphics(proxy);
    return !bytes.empty() &&
           ovgi::decodeProxyGraphics(bytes.data(), bytes.size(),
                                     ovdb::graphicsTables(proxy->database()), initial, list) &&
           !list.empty();
}

} // namespace

// Answers true in every case, including when proxies are hidden or the regen is aborted.
bool AcDbProxyEntity::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    if (g_proxyShow != 1 || mode->regenAbort())
        return true;
    // The primitives start from the sub-entity's colour, layer and linetype, so any attribute the
    // graphics do not set takes these.
    const AcGiSubEntityTraits& traits = mode->subEntityTraits();
    ovgi::Traits initial;
    initial.color = traits.trueColor();
    initial.layerId = traits.layerId();
    initial.linetypeId = traits.lineTypeId();
    ovgi::PrimitiveList list;
    if (graphicsPrimitives(this, initial, list))
        ovgi::drawPrimitives(list, mode);
    return true;
}

// Extents come from the decoded graphics with default traits; a proxy without them falls back to
// its kept DXF record's points.
Acad::ErrorStatus AcDbProxyEntity::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    ovgi::PrimitiveList list;
    if (!graphicsPrimitives(this, ovgi::Traits(), list)) {
        // A kept DXF record without graphics: the points of its groups.
        std::string recordName;
        std::string_view groups;
        // When neither graphics nor a kept record with usable points exist, the answer is
        // eInvalidExtents and extents is not set here.
        return ovdb::dxfRecordOf(this, recordName, groups) &&
                       ovdb::keptRecordExtents(recordName, groups, extents)
                   ? Acad::eOk
                   : Acad::eInvalidExtents;
    }
    AcDbExtents box;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ovgi::PrimitiveView p = list.view(i);
        for (const AcGePoint3d& point : p.points)
            box.addPoint(point);
        // Circles, arcs and text add a cube around their centre whatever their plane. For example,
        // centre (5,5,0) with radius 2 adds (3,3,-2) and (7,7,2).
        if (p.kind == ovgi::PrimitiveKind::kCircle || p.kind == ovgi::PrimitiveKind::kCircularArc ||
            p.kind == ovgi::PrimitiveKind::kText) {
            const AcGeVector3d reach(p.radius, p.radius, p.radius);
            box.addPoint(p.center - reach);
            box.addPoint(p.center + reach);
        }
    }
    extents = box;
    return Acad::eOk;
}

int ovdb_proxyShow() {
    return g_proxyShow;
}

// Any value other than 0 or 1 leaves the setting unchanged and answers false.
bool ovdb_setProxyShow(int value) {
    if (value != 0 && value != 1)
        return false;
    g_proxyShow = value;
    return true;
}

// Both counts are reset first, so a null database yields 0 and 0.
void ovdb_countProxies(AcDbDatabase* database, int& proxies, int& withGraphics) {
    proxies = withGraphics = 0;
    AcDbObjectIdArray ids;
    if (database != nullptr)
        database->getAllObjectIds(ids);
    for (int i = 0; i < ids.length(); ++i) {
        // Null, erased and non-proxy objects are skipped. So are object proxies without class
        // data; entity proxies of DXF records still count.
        const AcDbObject* object = ovdb::peek(ids[i]);
        // Kept DXF records of objects are records this host does not read, not classes.
        if (object == nullptr || object->isErased() || !object->isAProxy() ||
            (ovdb::classProxyData(object) == nullptr && !object->isKindOf(AcDbEntity::desc())))
            continue;
        ++proxies;
        // Only entity proxies can count as having graphics, whether those come from their class
        // data or from their kept record.
        const auto* entity = AcDbProxyEntity::cast(object);
        if (entity != nullptr && !ovdb::drawnGraphics(entity).empty())
            ++withGraphics;
    }
}

Acad::ErrorStatus AcDbProxyObject::dwgOutFields(AcDbDwgFiler* filer) const {
    return dwgOutProxy<AcDbObject>(this, m_data, filer);
}
Acad::ErrorStatus AcDbProxyObject::dwgInFields(AcDbDwgFiler* filer) {
    return dwgInProxy<AcDbObject>(this, m_data, filer);
}
Acad::ErrorStatus AcDbProxyObject::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbObject::dxfOutFields(filer);
    if (status != Acad::eOk || isDxfRecord(m_data))
        return status;
    return ovdb::dxfOutProxyData(m_data, false, filer);
}
Acad::ErrorStatus AcDbProxyObject::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dxfInFields(filer);
    if (status != Acad::eOk || isDxfRecord(m_data))
        return status;
    return ovdb::dxfInProxyData(m_data, false, filer);
}

// Matches either proxy kind, and anything derived from them.
bool AcDbObject::isAProxy() const {
    return isKindOf(AcDbProxyEntity::desc()) || isKindOf(AcDbProxyObject::desc());
}

// The proxy is deleted when its fields do not read; otherwise the caller receives a new object it
// must place or free.
AcDbObject* ovdb::makeProxy(const OvDbProxyData& known, const std::vector<unsigned char>& fields,
                            bool entity, AcDbDatabase* database) {
    if (entity) {
        auto* proxy = new AcDbProxyEntity;
        if (readOriginal<AcDbEntity>(proxy, known, fields, database))
            return proxy;
        delete proxy;
        return nullptr;
    }
    auto* proxy = new AcDbProxyObject;
    if (readOriginal<AcDbObject>(proxy, known, fields, database))
        return proxy;
    delete proxy;
    return nullptr;
}

namespace {
// Applies only to DXF-record proxies. The record name is the class name without the prefix, turned
// into disk text.
template <class Proxy>
bool dxfRecordData(Proxy* proxy, std::string& recordName, std::string_view& groups) {
    const OvDbProxyData& data = ObjectAccess::proxyData(proxy);
    if (!isDxfRecord(data))
        return false;
    recordName = ov::os::toDisk(data.className.substr(kDxfRecordPrefixSize));
    // The view points into the proxy's class data without copying, so it is valid only while that
    // data is unchanged.
    groups = std::string_view((const char*)data.classData.data(), data.classData.size());
    return true;
}
} // namespace

AcDbObject* ovdb::makeDxfProxy(bool entity, const std::string& recordName, std::string groups) {
    OvDbProxyData data;
    // The prefix marks the data as a DXF record for isDxfRecord. For example, record name "FOO"
    // becomes class name "DXF:FOO".
    data.className = kDxfRecordPrefix + ov::os::fromDisk(recordName);
    data.classData.assign(groups.begin(), groups.end());
    if (entity) {
        auto* proxy = new AcDbProxyEntity;
        ObjectAccess::proxyData(proxy) = std::move(data);
        return proxy;
    }
    auto* proxy = new AcDbProxyObject;
    ObjectAccess::proxyData(proxy) = std::move(data);
    return proxy;
}

// cast yields null for other kinds, so any other object answers false. The const_casts exist only
// because dxfRecordData reaches proxyData through a non-const pointer; nothing is written.
bool ovdb::dxfRecordOf(const AcDbObject* object, std::string& recordName,
                       std::string_view& groups) {
    if (auto* entity = AcDbProxyEntity::cast(object))
        return dxfRecordData(const_cast<AcDbProxyEntity*>(entity), recordName, groups);
    if (auto* other = AcDbProxyObject::cast(object))
        return dxfRecordData(const_cast<AcDbProxyObject*>(other), recordName, groups);
    return false;
}

// Proxies give their kept bytes through writeOriginal; any other object is filed through
// ovdb_dwgOutObject. In the second case bytes are set even when the status is an error.
Acad::ErrorStatus ovdb::fileBytes(const AcDbObject* object, AcDbDatabase* database,
                                  std::vector<unsigned char>& bytes) {
    if (auto* entity = AcDbProxyEntity::cast(object))
        return writeOriginal<AcDbEntity>(entity, database, bytes);
    if (auto* other = AcDbProxyObject::cast(object))
        return writeOriginal<AcDbObject>(other, database, bytes);
    AcDbDwgFiler filer(AcDb::kFileFiler, database);
    Acad::ErrorStatus status = ovdb_dwgOutObject(&filer, object);
    bytes = filer.bytes();
    return status;
}
