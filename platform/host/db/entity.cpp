/* entity.cpp - the entity base: common properties, database defaults, the host's defaults
 * of the entity protocol and filing of the common properties. */
#include <algorithm>
#include <cstdlib>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_internal.h"
#include "drawing_files.h"
#include "dxf_chunks.h"
#include "entity_kept_groups.h"
#include "proxy_graphics.h"
#include "gi_traits.h"
#include "rx_define.h"
#include "rx_host.h"

OV_RX_DEFINE_MEMBERS(AcDbEntity, AcDbObject, nullptr, nullptr)

AcDbEntity::AcDbEntity() = default;
AcDbEntity::~AcDbEntity() = default;

namespace {

const TCHAR* const kByLayer = _T("ByLayer");

/* The visibility byte of the binary record: the visibility, and a flag set when the entity's
 * kept DXF groups, its record handle among them, follow the entity part (records without them
 * are as before). */
const Adesk::UInt8 kVisibilityBits = 1;
const Adesk::UInt8 kKeptGroupsFollow = 0x80;
// Proxy graphics follow (from format version ovdb::format::kProxyGraphics on).
const Adesk::UInt8 kGraphicsFollow = 0x40;
// The groups of the SEQEND record after the entity's vertex or attribute records follow the
// kept groups (from format version ovdb::format::kDxfRoundTripGroups on).
const Adesk::UInt8 kSequenceEndFollows = 0x20;

/* The proxy graphics of a DXF entity part: its size group, then the chunks that make it up. */
struct ReadGraphics {
    ovdb::SizedChunks chunks;
    bool sizeRead = false;
    resbuf sizeItem{};
    size_t sizeAt = 0; // the number of kept groups before the size
    /* Takes the item when it is one of the graphics' groups (kept: the groups the entity keeps
     * so far). */
    bool take(const resbuf& item, std::vector<ovdb::KeptDxfGroup>& kept) {
        if (item.restype == ovdb::kDxfEntityGraphicsSize) {
            keepLoneSize(kept);
            chunks.start(item.resval.rlong);
            sizeRead = true;
            sizeItem = item;
            sizeAt = kept.size();
            return true;
        }
        return item.restype == AcDb::kDxfBinaryChunk &&
               chunks.take((const unsigned char*)item.resval.rbinary.buf,
                           (size_t)std::max<short>(item.resval.rbinary.clen, 0));
    }
    /* Hands whole graphics to the entity (ovdb::keepReadGraphics); a size that no chunks
     * followed is a group the class does not read, kept among the groups where it stood. */
    void keep(AcDbEntity* entity, std::vector<ovdb::KeptDxfGroup>& kept) {
        keepLoneSize(kept);
        if (chunks.whole())
            ovdb::keepReadGraphics(entity, chunks.release());
    }
    /* A size read that no chunks followed goes to the kept groups where it stood. */
    void keepLoneSize(std::vector<ovdb::KeptDxfGroup>& kept) {
        if (sizeRead && chunks.empty())
            kept.insert(kept.begin() + (std::ptrdiff_t)std::min(sizeAt, kept.size()),
                        ovdb::keptGroupOf(sizeItem));
        sizeRead = false;
    }
};

/* The database names are looked up in: the entity's, else the working one. */
AcDbDatabase* homeOf(const AcDbEntity* entity) {
    return entity->database() != nullptr ? entity->database()
                                         : acdbHostApplicationServices()->workingDatabase();
}

/* The name of a symbol-table record as a malloc copy, or null. */
TCHAR* recordName(AcDbObjectId id) {
    auto* record = AcDbSymbolTableRecord::cast(ovdb::peek(id));
    return record != nullptr ? ovdb::mallocCopy(ObjectAccess::name(record)) : nullptr;
}

/* The id of a record by name in the layer or linetype table of a database. */
Acad::ErrorStatus findRecord(AcDbDatabase* database, bool layer, const TCHAR* name,
                             AcDbObjectId& id) {
    if (database == nullptr)
        return Acad::eNotInDatabase;
    auto* table = AcDbSymbolTable::cast(
        ovdb::peek(layer ? database->layerTableId() : database->linetypeTableId()));
    if (table == nullptr)
        return Acad::eKeyNotFound;
    return table->getAt(name, id);
}

bool isRecordOf(AcDbObjectId id, AcRxClass* recordClass) {
    AcDbObject* object = ovdb::peek(id);
    return object != nullptr && object->isKindOf(recordClass);
}

} // namespace

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index, bool) {
    if (index > 256)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    return m_color.setColorIndex((Adesk::Int16)index);
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmEntityColor& color, bool) {
    assertWriteEnabled();
    m_color = color;
    return Acad::eOk;
}

TCHAR* AcDbEntity::layer() const {
    assertReadEnabled();
    return recordName(m_layer);
}

Acad::ErrorStatus AcDbEntity::setLayer(const TCHAR* layerName, bool doSubents) {
    AcDbObjectId id;
    Acad::ErrorStatus status = findRecord(homeOf(this), true, layerName, id);
    return status == Acad::eOk ? setLayer(id, doSubents) : status;
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layerId, bool) {
    if (layerId.isNull())
        return Acad::eNullObjectId;
    if (!isRecordOf(layerId, AcDbLayerTableRecord::desc()))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_layer = layerId;
    return Acad::eOk;
}

TCHAR* AcDbEntity::linetype() const {
    assertReadEnabled();
    return recordName(m_linetype);
}

Acad::ErrorStatus AcDbEntity::setLinetype(const TCHAR* linetypeName, bool doSubents) {
    AcDbObjectId id;
    Acad::ErrorStatus status = findRecord(homeOf(this), false, linetypeName, id);
    return status == Acad::eOk ? setLinetype(id, doSubents) : status;
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId linetypeId, bool) {
    if (linetypeId.isNull())
        return Acad::eNullObjectId;
    if (!isRecordOf(linetypeId, AcDbLinetypeTableRecord::desc()))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_linetype = linetypeId;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double scale, bool) {
    if (!(scale > 0.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_linetypeScale = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility, bool) {
    if (visibility != AcDb::kVisible && visibility != AcDb::kInvisible)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_visibility = visibility;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* other, bool) {
    if (other == nullptr)
        return Acad::eNullObjectPointer;
    other->assertReadEnabled();
    assertWriteEnabled();
    m_color = other->m_color;
    m_layer = other->m_layer;
    m_linetype = other->m_linetype;
    m_linetypeScale = other->m_linetypeScale;
    m_visibility = other->m_visibility;
    return Acad::eOk;
}

void AcDbEntity::setDatabaseDefaults(AcDbDatabase* database) {
    if (database == nullptr)
        database = homeOf(this);
    if (database == nullptr)
        return;
    assertWriteEnabled();
    m_layer = database->clayer();
    m_linetype = database->celtype();
    m_color = database->cecolor();
    m_linetypeScale = database->celtscale();
}

void AcDbEntity::addedToDatabase(AcDbDatabase* database) {
    if (m_layer.isNull())
        m_layer = database->clayer();
    if (m_linetype.isNull())
        m_linetype = database->celtype();
}

Acad::ErrorStatus AcDbEntity::writeAccessRefusal() const {
    auto* layer = AcDbLayerTableRecord::cast(ovdb::peek(m_layer));
    return layer != nullptr && layer->isLocked() ? Acad::eOnLockedLayer : Acad::eOk;
}

Adesk::UInt32 AcDbEntity::setAttributes(AcGiDrawableTraits* traits) {
    if (traits != nullptr)
        traits->setupForEntity(this);
    return kDrawableIsAnEntity | (m_visibility == AcDb::kInvisible ? kDrawableIsInvisible : 0);
}

bool AcDbEntity::worldDraw(AcGiWorldDraw*) {
    return true;
}

void AcDbEntity::viewportDraw(AcGiViewportDraw*) {}

void AcDbEntity::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    worldDraw(mode);
}

void AcDbEntity::list() const {
    assertReadEnabled();
    TCHAR line[600];
    const size_t size = sizeof line / sizeof line[0];
    TCHAR* layerName = layer();
    const TCHAR* type = isA()->dxfName() != nullptr ? isA()->dxfName() : isA()->name();
    _sntprintf(line, size, _T("%18s  Layer: \"%s\"\n"), type,
               layerName != nullptr ? layerName : _T("0"));
    ovrx_print(line);
    free(layerName);
    TCHAR handle[17];
    objectHandle().getIntoAsciiBuffer(handle, 17);
    _sntprintf(line, size, _T("%18s  Handle = %s\n"), _T(""), handle);
    ovrx_print(line);
    if (!m_color.isByLayer()) {
        _sntprintf(line, size, _T("%18s  Color: %d\n"), _T(""), (int)m_color.colorIndex());
        ovrx_print(line);
    }
    TCHAR* linetypeName = linetype();
    if (linetypeName != nullptr && _tcsicmp(linetypeName, kByLayer) != 0) {
        _sntprintf(line, size, _T("%18s  Linetype: \"%s\"\n"), _T(""), linetypeName);
        ovrx_print(line);
    }
    free(linetypeName);
}

void AcDbEntity::getEcs(AcGeMatrix3d& matrix) const {
    matrix.setToIdentity();
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const {
    return Acad::eInvalidExtents;
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& transform,
                                                 AcDbEntity*& copy) const {
    copy = nullptr;
    AcDbEntity* made = AcDbEntity::cast(clone());
    if (made == nullptr)
        return Acad::eNotApplicable;
    Acad::ErrorStatus status = made->transformBy(transform);
    if (status != Acad::eOk) {
        delete made;
        return status;
    }
    copy = made;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray&) const {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::getGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::moveGripPointsAt(const AcDbIntArray&, const AcGeVector3d&) {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::getStretchPoints(AcGePoint3dArray& points) const {
    AcDbIntArray osnapModes;
    AcDbIntArray geomIds;
    return getGripPoints(points, osnapModes, geomIds);
}

Acad::ErrorStatus AcDbEntity::moveStretchPointsAt(const AcDbIntArray& indices,
                                                  const AcGeVector3d& offset) {
    return moveGripPointsAt(indices, offset);
}

Acad::ErrorStatus AcDbEntity::getOsnapPoints(AcDb::OsnapMode, Adesk::GsMarker, const AcGePoint3d&,
                                             const AcGePoint3d&, const AcGeMatrix3d&,
                                             AcGePoint3dArray&, AcDbIntArray&) const {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity*, AcDb::Intersect, AcGePoint3dArray&,
                                            Adesk::GsMarker, Adesk::GsMarker) const {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::getSubentPathsAtGsMarker(AcDb::SubentType, Adesk::GsMarker,
                                                       const AcGePoint3d&, const AcGeMatrix3d&,
                                                       int& numPaths, AcDbFullSubentPath*& paths,
                                                       int, AcDbObjectId*) const {
    numPaths = 0;
    paths = nullptr;
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::getGsMarkersAtSubentPath(const AcDbFullSubentPath&,
                                                       AcDbIntArray&) const {
    return Acad::eNotApplicable;
}

AcDbEntity* AcDbEntity::subentPtr(const AcDbFullSubentPath&) const {
    return nullptr;
}

Acad::ErrorStatus AcDbEntity::highlight(const AcDbFullSubentPath&, bool) const {
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::unhighlight(const AcDbFullSubentPath&, bool) const {
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbObject::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeHardPointerId(m_layer);
    filer->writeHardPointerId(m_linetype);
    filer->writeUInt32(m_color.color());
    filer->writeDouble(m_linetypeScale);
    const std::vector<ovdb::KeptDxfGroup>& kept = keptDxfGroups();
    // A proxy files the graphics it keeps; an entity of a module's class those it draws now,
    // for files only (copies and undo have no readers without its class).
    const std::vector<unsigned char> graphics =
        isA() == AcDbProxyEntity::desc()         ? ovdb::keptProxyGraphics(this)
        : filer->filerType() == AcDb::kFileFiler ? ovdb::recordModuleGraphics(this)
                                                 : std::vector<unsigned char>();
    const std::vector<ovdb::KeptDxfGroup>& sequenceEnd = sequenceEndGroups();
    const bool follow = !kept.empty() || !m_recordHandle.isNull();
    filer->writeUInt8((Adesk::UInt8)(m_visibility | (follow ? kKeptGroupsFollow : 0) |
                                     (graphics.empty() ? 0 : kGraphicsFollow) |
                                     (sequenceEnd.empty() ? 0 : kSequenceEndFollows)));
    if (follow && ovdb::dwgOutKeptGroups(filer, kept, m_recordHandle) != Acad::eOk)
        return filer->filerStatus();
    if (!sequenceEnd.empty() && ovdb::dwgOutKeptGroups(filer, sequenceEnd) != Acad::eOk)
        return filer->filerStatus();
    if (!graphics.empty()) {
        filer->writeUInt32((Adesk::UInt32)graphics.size());
        filer->writeBytes(graphics.data(), (Adesk::UInt32)graphics.size());
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcDbObjectId layer, linetype;
    Adesk::UInt32 colorWord = 0;
    double scale = 1.0;
    Adesk::UInt8 visibility = 0;
    filer->readHardPointerId(&layer);
    filer->readHardPointerId(&linetype);
    filer->readUInt32(&colorWord);
    filer->readDouble(&scale);
    filer->readUInt8(&visibility);
    std::vector<ovdb::KeptDxfGroup> kept;
    AcDbHandle recordHandle;
    if ((visibility & kKeptGroupsFollow) != 0 &&
        ovdb::dwgInKeptGroups(filer, kept, recordHandle) == Acad::eOk &&
        filer->formatVersion() < ovdb::format::kColorIndexAsRead)
        ovdb::takeEarlierIndexOfTrueColor(kept);
    // Files of earlier versions keep no SEQEND groups: the flag is then no flag of theirs.
    std::vector<ovdb::KeptDxfGroup> sequenceEnd;
    if (filer->formatVersion() >= ovdb::format::kDxfRoundTripGroups &&
        (visibility & kSequenceEndFollows) != 0) {
        AcDbHandle none;
        ovdb::dwgInKeptGroups(filer, sequenceEnd, none, ovdb::isSequenceEndCode);
        visibility &= (Adesk::UInt8)~kSequenceEndFollows;
    }
    // Files of earlier versions have no graphics: the flag is then no flag of theirs.
    std::vector<unsigned char> graphics;
    Adesk::UInt32 graphicsSize = 0;
    if (filer->formatVersion() >= ovdb::format::kProxyGraphics &&
        (visibility & kGraphicsFollow) != 0 && filer->readUInt32(&graphicsSize) == Acad::eOk &&
        filer->hasRoomFor(graphicsSize, 1)) {
        graphics.resize(graphicsSize);
        filer->readBytes(graphics.data(), graphicsSize);
        visibility &= (Adesk::UInt8)~kGraphicsFollow;
    }
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    visibility &= (Adesk::UInt8)~kKeptGroupsFollow;
    AcCmEntityColor color;
    if (color.setColor(colorWord) != Acad::eOk || visibility > kVisibilityBits || !(scale > 0.0)) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return filer->filerStatus();
    }
    m_layer = layer;
    m_linetype = linetype;
    m_color = color;
    m_linetypeScale = scale;
    m_visibility = (AcDb::Visibility)visibility;
    m_recordHandle = recordHandle;
    keepDxfGroups(std::move(kept));
    keepSequenceEndGroups(std::move(sequenceEnd));
    ovdb::keepReadGraphics(this, std::move(graphics));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbObject::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbEntity"));
    TCHAR* layerName = recordName(m_layer);
    filer->writeItem(AcDb::kDxfLayerName, layerName != nullptr ? layerName : _T("0"));
    free(layerName);
    const std::vector<ovdb::KeptDxfGroup>& keptGroups = keptDxfGroups();
    TCHAR* linetypeName = recordName(m_linetype);
    // The name as it was read while the linetype is still the one of that name.
    const TCHAR* written = linetypeName;
    for (const ovdb::KeptDxfGroup& group : keptGroups) {
        if (group.code == AcDb::kDxfLinetypeName && linetypeName != nullptr &&
            _tcsicmp(group.text.c_str(), linetypeName) == 0)
            written = group.text.c_str();
    }
    if (written != nullptr && (written != linetypeName || _tcsicmp(written, kByLayer) != 0))
        filer->writeItem(AcDb::kDxfLinetypeName, written);
    free(linetypeName);
    const Adesk::Int16 index = ovdb::indexOfColor(m_color, keptGroups);
    // A true colour read without an index is written without one, as it was read.
    if (m_color.isByColor() ? index != ovdb::kNoColorIndex : !m_color.isByLayer())
        filer->writeItem(AcDb::kDxfColor, index);
    if (m_color.isByColor())
        filer->writeItem(AcDb::kDxfColorRGB, (Adesk::Int32)(m_color.color() & 0xFFFFFF));
    if (m_linetypeScale != 1.0)
        filer->writeItem(AcDb::kDxfLinetypeScale, m_linetypeScale);
    if (m_visibility == AcDb::kInvisible)
        filer->writeItem(AcDb::kDxfVisibility, (Adesk::Int16)1);
    // The groups of the class's own part, after it, are the class's to write; the linetype's
    // name and the index beside a true colour are written above.
    const size_t classPart = ovdb::classPartStart(keptGroups);
    for (size_t i = 0; i < classPart; ++i) {
        const int code = keptGroups[i].code;
        if (code != AcDb::kDxfLinetypeName && code != AcDb::kDxfColor && code != AcDb::kDxfColorRGB)
            ovdb::dxfOutKeptGroup(filer, keptGroups[i]);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    if (!filer->atSubclassData(_T("AcDbEntity"))) {
        filer->setError(Acad::eBadDxfSequence, _T("missing subclass AcDbEntity"));
        return Acad::eBadDxfSequence;
    }
    AcDbDatabase* home = filer->database() != nullptr ? filer->database() : homeOf(this);
    // A record without a linetype group has the linetype by layer.
    AcDbObjectId byLayer;
    if (findRecord(home, false, kByLayer, byLayer) == Acad::eOk)
        m_linetype = byLayer;
    const std::vector<ovdb::KeptDxfGroup>& had = keptDxfGroups();
    std::vector<ovdb::KeptDxfGroup> kept;
    ReadGraphics graphics;
    // The palette index the record gave, kept beside a true colour; the true colour holds
    // wherever the index stands.
    Adesk::Int16 indexRead = ovdb::kNoColorIndex;
    bool trueColorRead = false;
    // What the entity part keeps; the groups kept of the classes' parts stay (their readers
    // read them no more than before; a viewport replaces its own), those given again in the
    // entity part (as entget shows them) in their place.
    std::vector<ovdb::KeptDxfGroup> regiven; // groups of the classes' parts given again
    const auto keepEntityPart = [&]() {
        graphics.keep(this, kept);
        ovdb::keepIndexOfTrueColor(kept, m_color, indexRead);
        kept.insert(kept.end(), had.begin() + (std::ptrdiff_t)ovdb::classPartStart(had), had.end());
        ovdb::returnToClassParts(kept, std::move(regiven));
        keepDxfGroups(std::move(kept));
    };
    resbuf item;
    while (filer->readItem(&item) == Acad::eOk) {
        if (!filer->markersOptional() && graphics.take(item, kept))
            continue;
        AcDbObjectId id;
        switch (item.restype) {
        case AcDb::kDxfLayerName:
            if (findRecord(home, true, item.resval.rstring, id) == Acad::eOk)
                m_layer = id;
            break;
        case AcDb::kDxfLinetypeName:
            if (findRecord(home, false, item.resval.rstring, id) == Acad::eOk) {
                m_linetype = id;
                // Names are found without regard to case; the name is written back as it
                // was read (and by layer when the record said so).
                TCHAR* name = recordName(id);
                if (name == nullptr || _tcscmp(name, item.resval.rstring) != 0 ||
                    _tcsicmp(name, kByLayer) == 0)
                    kept.push_back(
                        ovdb::KeptDxfGroup{item.restype, 0, AcDbObjectId(), item.resval.rstring});
                free(name);
            }
            break;
        case AcDb::kDxfColor: {
            indexRead = item.resval.rint < 0 ? (Adesk::Int16)-item.resval.rint : item.resval.rint;
            AcCmEntityColor indexed;
            if (indexed.setColorIndex(indexRead) != Acad::eOk)
                filer->setError(Acad::eBadDxfSequence, _T("bad colour %d"), (int)item.resval.rint);
            else if (!trueColorRead)
                m_color = indexed;
            break;
        }
        case AcDb::kDxfColorRGB:
            m_color.setRGB(item.resval.rlong >> 16 & 0xFF, item.resval.rlong >> 8 & 0xFF,
                           item.resval.rlong & 0xFF);
            trueColorRead = true;
            break;
        case AcDb::kDxfLinetypeScale:
            if (item.resval.rreal > 0.0)
                m_linetypeScale = item.resval.rreal;
            break;
        case AcDb::kDxfVisibility:
            m_visibility = item.resval.rint == 1 ? AcDb::kInvisible : AcDb::kVisible;
            break;
        case AcDb::kDxfLineWeight:
        case ovdb::kDxfShadowMode:
        case ovdb::kDxfPlotStyleType:
        case ovdb::kDxfMaterialId:
        case ovdb::kDxfVisualStyleId:
        case ovdb::kDxfPlotStyleId:
        case ovdb::kDxfColorName:
        case ovdb::kDxfTransparency:
            kept.push_back(ovdb::keptGroupOf(item));
            break;
        default:
            // With markers, the entity part runs to the next one: there a new value of a
            // group the entity keeps without reading it (as entmod gives its record back)
            // replaces the kept one. A group of a code it does not keep is no group of its.
            if (!filer->markersOptional() && ovdb::isKeptUnreadCode(item.restype) &&
                ovdb::hasKeptCode(had, item.restype)) {
                // A group kept of a class's part (shown in the entity part) goes back there.
                (std::any_of(had.begin(), had.begin() + (std::ptrdiff_t)ovdb::classPartStart(had),
                             [&item](const ovdb::KeptDxfGroup& group) {
                                 return group.code == item.restype;
                             })
                     ? kept
                     : regiven)
                    .push_back(ovdb::keptGroupOf(item));
                break;
            }
            filer->pushBackItem();
            keepEntityPart();
            return filer->filerStatus();
        }
        assertWriteEnabled();
    }
    keepEntityPart();
    return filer->filerStatus();
}
