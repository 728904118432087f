/* blockreference.cpp - the host's block reference: placement, the block transform, drawing
 * and extents of the block's entities, editing, explode, filing; and the iterator over the
 * references of a block. */
#include <cmath>
#include <cstdlib>

#include "db_attribute.h"
#include "db_blockreference.h"
#include "db_database.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_internal.h"
#include "drawing_files.h"
#include "entity_filing.h"
#include "entity_values.h"
#include "gi_draw.h"
#include "rx_define.h"
#include "rx_host.h"
#include "db_angles.h"

// Makes a default block reference for the class registration below.
static AcRxObject* makeBlockReference() {
    return new AcDbBlockReference;
}

// Ties AcDbBlockReference to its base AcDbEntity and the class name INSERT.
OV_RX_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity, _T("INSERT"), makeBlockReference)

namespace {

/* The group that says attribute records follow the reference. */
const int kDxfAttributesFollow = 66;
const int kDxfCellColumnSpacing = 44, kDxfCellRowSpacing = 45; // of a grid of one cell
/* Blocks nested deeper than this (a block that holds a reference to itself) are not
 * followed by extents and explode. */
const int kMaxNesting = 64;
// One counter for the whole program, shared by getGeomExtents and explode, so nested calls of
// either add to the same depth.
int nesting = 0;

/* Counts one level of nesting for as long as it lives. */
struct Nesting {
    // The destructor undoes the increment on every way out of the scope, early returns included.
    Nesting() { ++nesting; }
    ~Nesting() { --nesting; }
    // True from the 65th live level on. The object must be made before this test so that the
    // current level is counted.
    bool tooDeep() const { return nesting > kMaxNesting; }
};

AcGePoint3d blockOrigin(AcDbObjectId blockId) {
    auto* block = AcDbBlockTableRecord::cast(ovdb::peek(blockId));
    // An id that does not resolve to a block table record gives the world origin.
    return block != nullptr ? block->origin() : AcGePoint3d::kOrigin;
}

/* The block's name without opening it (empty for none). */
const TCHAR* blockName(AcDbObjectId blockId) {
    auto* block = AcDbBlockTableRecord::cast(ovdb::peek(blockId));
    return block != nullptr ? ObjectAccess::name(block) : _T("");
}

bool isZeroScale(const AcGeScale3d& scale) {
    // True when any factor is zero or not finite. The setter refuses a zero z, although a filed z
    // of 0 is accepted.
    return scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0 || !std::isfinite(scale.sx) ||
           !std::isfinite(scale.sy) || !std::isfinite(scale.sz);
}

/* The scale a reference is drawn with: its own, with a z scale of 1 where it is 0 (some
 * writers give a flat block a zero z scale; a flat block is the same either way, and the
 * geometry takes no transform that cannot be undone). */
AcGeScale3d drawnScale(const AcGeScale3d& scale) {
    // (2, 3, 0) is drawn as (2, 3, 1); any other scale is drawn unchanged.
    return AcGeScale3d(scale.sx, scale.sy, scale.sz == 0.0 ? 1.0 : scale.sz);
}

/* True for a scale a file may give: finite, x and y not zero; z may be zero. */
bool isFiledScale(const AcGeScale3d& scale) {
    // (2, 3, 0) is accepted, while (0, 1, 1) and any NaN factor are refused.
    return !isZeroScale(drawnScale(scale));
}

/* Calls use(entity) for each entity the block shows (an external reference's: those of its
 * drawing) that opens for read, and closes it. */
template <class Use> void forEachEntity(AcDbObjectId blockId, Use use) {
    AcDbBlockTableRecord* block = nullptr;
    // A block that does not open for read calls use for nothing.
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbObjectIdArray ids;
    AcDbBlockTableRecordIterator* walk = nullptr;
    if (block->newIterator(walk) == Acad::eOk) {
        for (; !walk->done(); walk->step()) {
            AcDbObjectId id;
            walk->getEntityId(id);
            ids.append(id);
        }
        delete walk;
    }
    // The ids are collected and the block is closed before any entity opens, so the block is not
    // held open while use runs, which may reach this block again through a nested reference.
    block->close();
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        // An entity that fails to open is skipped, and the walk goes on.
        if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        const bool goOn = use(entity);
        // The entity is closed before the stop test, so stopping early never leaves it open.
        entity->close();
        if (!goOn)
            return;
    }
}

} // namespace

AcDbBlockReference::AcDbBlockReference() = default;
AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
    : Positioned(position), m_block(blockTableRecord) {}
AcDbBlockReference::~AcDbBlockReference() {
    // The reference owns the records in its attribute list and deletes them when it is destroyed.
    clearAttributes();
}

void AcDbBlockReference::clearAttributes() {
    for (AcDbEntity* attribute : m_attributes)
        delete attribute;
    m_attributes.clear();
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* attribute) {
    // Only a record not yet in a database is taken. On success it belongs to the reference, which
    // deletes it in clearAttributes.
    if (attribute == nullptr || !attribute->objectId().isNull())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    attribute->setOwnerId(AcDbObjectId()); // its owner is the reference that keeps it
    m_attributes.push_back(attribute);
    return Acad::eOk;
}

int AcDbBlockReference::attributeCount() const {
    assertReadEnabled();
    return (int)m_attributes.size();
}

const AcDbEntity* AcDbBlockReference::attributeAt(int index) const {
    assertReadEnabled();
    // An index out of range gives a null pointer instead of an error.
    return index >= 0 && index < (int)m_attributes.size() ? m_attributes[(size_t)index] : nullptr;
}

AcDbObjectId AcDbBlockReference::blockTableRecord() const {
    assertReadEnabled();
    return m_block;
}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId blockId) {
    // A null id and an id that is not a block table record are both refused before write access is
    // asserted.
    if (blockId.isNull())
        return Acad::eNullObjectId;
    if (AcDbBlockTableRecord::cast(ovdb::peek(blockId)) == nullptr)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_block = blockId;
    return Acad::eOk;
}

AcGeScale3d AcDbBlockReference::scaleFactors() const {
    assertReadEnabled();
    return m_scale;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
    if (isZeroScale(scale))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_scale = scale;
    return Acad::eOk;
}

double AcDbBlockReference::rotation() const {
    assertReadEnabled();
    return m_rotation;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double rotation) {
    if (!std::isfinite(rotation))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // Reduced into [0, 2 pi): -pi/2 is stored as 3pi/2, and 5 pi as pi.
    m_rotation = std::fmod(rotation, 2.0 * kPi);
    if (m_rotation < 0.0)
        m_rotation += 2.0 * kPi;
    return Acad::eOk;
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
    assertReadEnabled();
    return transformWith(m_scale);
}

AcGeMatrix3d AcDbBlockReference::transformWith(const AcGeScale3d& factors) const {
    AcGeMatrix3d scale;
    factors.getMatrix(scale);
    // Applied right to left: shift the block origin to 0, scale, rotate about z, lay into the
    // normal's plane, move to the position. With block origin (1,0,0), position (10,0,0), unit
    // scale, no rotation and a z normal, the block point (1,0,0) lands on (10,0,0).
    return AcGeMatrix3d::translation(m_position.asVector()) * AcGeMatrix3d::planeToWorld(m_normal) *
           AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) * scale *
           AcGeMatrix3d::translation(-blockOrigin(m_block).asVector());
}

Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& transform) {
    if (transform.isSingular())
        return Acad::eInvalidInput;
    AcGePoint3d origin;
    AcGeVector3d xAxis, yAxis, zAxis;
    transform.getCoordSystem(origin, xAxis, yAxis, zAxis);
    const double tolerance = 1e-9;
    const double xLength = xAxis.length(), yLength = yAxis.length(), zLength = zAxis.length();
    // Axes that are not perpendicular within a relative 1e-9 would need a skew, which position,
    // normal, rotation and scale cannot hold.
    if (std::fabs(xAxis.dotProduct(yAxis)) > tolerance * xLength * yLength ||
        std::fabs(xAxis.dotProduct(zAxis)) > tolerance * xLength * zLength ||
        std::fabs(yAxis.dotProduct(zAxis)) > tolerance * yLength * zLength)
        return Acad::eCannotScaleNonUniformly;
    // The rotation's axes: unit x and y, and z their cross product; a mirroring transform
    // turns up as a negative z scale.
    const AcGeVector3d xUnit = xAxis / xLength;
    const AcGeVector3d normal = xUnit.crossProduct(yAxis / yLength);
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(normal);
    AcGePoint3d planeOrigin;
    AcGeVector3d planeX, planeY, planeZ;
    // The plane's own axes come from the same planeToWorld that transformWith uses, so a rotation
    // measured against them gives back the same matrix.
    plane.getCoordSystem(planeOrigin, planeX, planeY, planeZ);
    assertWriteEnabled();
    // transformWith maps the block origin to the position, so the position is the image of that
    // origin.
    m_position = transform * blockOrigin(m_block);
    m_normal = normal;
    // The z scale is signed: a transform that mirrors z gives a z axis opposite the normal, and so
    // sz = -1.
    m_scale = AcGeScale3d(xLength, yLength, zAxis.dotProduct(normal));
    // std::atan2 gives (-pi, pi]; a negative result is moved up by 2 pi.
    m_rotation = std::atan2(xUnit.dotProduct(planeY), xUnit.dotProduct(planeX));
    if (m_rotation < 0.0)
        m_rotation += 2.0 * kPi;
    return Acad::eOk;
}

AcGeMatrix3d AcDbBlockReference::drawnTransform() const {
    assertReadEnabled();
    // Uses the drawn scale, so a filed z scale of 0 does not give a singular matrix.
    return transformWith(drawnScale(m_scale));
}

std::vector<AcGeMatrix3d> AcDbBlockReference::placements() const {
    // worldDraw, getGeomExtents and explode loop over this list, so each of them handles any
    // number of placements.
    return {drawnTransform()};
}

bool AcDbBlockReference::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    AcGiWorldGeometry& geometry = mode->geometry();
    bool aborted = false;
    for (const AcGeMatrix3d& placement : placements()) {
        // A failed push, or an abort during an earlier placement, returns at once, and then no
        // attributes are drawn either.
        if (aborted || !geometry.pushModelTransform(placement))
            return true;
        forEachEntity(m_block, [&](AcDbEntity* entity) {
            // A true result from draw means drawing was aborted, and it stops the walk over the
            // block's entities.
            aborted = geometry.draw(entity->drawable());
            return !aborted;
        });
        // The pop follows every successful push, even after an abort.
        geometry.popModelTransform();
    }
    // Attributes are drawn outside any pushed transform, because transformBy moves them in world
    // coordinates themselves.
    for (AcDbEntity* attribute : m_attributes) {
        if (aborted || geometry.draw(attribute->drawable()))
            break;
    }
    return true;
}

void AcDbBlockReference::list() const {
    AcDbEntity::list();
    // Each line is formatted into a 300-character buffer, so a very long block name or value is
    // cut short.
    TCHAR line[300];
    const size_t size = sizeof line / sizeof line[0];
    const TCHAR* name = blockName(m_block);
    _sntprintf(line, size, _T("%18s  Block Name: \"%s\"\n"), _T(""), name);
    ovrx_print(line);
    _sntprintf(line, size, _T("%18s  at point, X=%10.4f  Y=%10.4f  Z=%10.4f\n"), _T(""),
               m_position.x, m_position.y, m_position.z);
    ovrx_print(line);
    _sntprintf(line, size, _T("%18s  X scale factor: %10.4f\n%18s  Y scale factor: %10.4f\n"),
               _T(""), m_scale.sx, _T(""), m_scale.sy);
    ovrx_print(line);
    _sntprintf(line, size, _T("%18s  rotation angle: %g\n"), _T(""), m_rotation * 180.0 / kPi);
    ovrx_print(line);
    for (const AcDbEntity* record : m_attributes) {
        // Only records that are attributes are listed; kept records of other kinds are skipped.
        if (auto* attribute = AcDbAttribute::cast(record)) {
            _sntprintf(line, size, _T("%18s  Attribute Tag: %s  Value: %s\n"), _T(""),
                       attribute->tagConst(), attribute->textStringConst());
            ovrx_print(line);
        }
    }
}

Acad::ErrorStatus AcDbBlockReference::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker,
                                                     const AcGePoint3d&, const AcGePoint3d&,
                                                     const AcGeMatrix3d&, AcGePoint3dArray& snaps,
                                                     AcDbIntArray&) const {
    assertReadEnabled();
    // Only the insertion mode gives a point, the position; every other mode adds nothing.
    if (mode == AcDb::kOsModeIns)
        snaps.append(position());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    // An entity of the block that is itself a reference comes back here, one level deeper. A block
    // that holds itself stops at the 65th level, whose result is skipped.
    Nesting level;
    if (level.tooDeep())
        return Acad::eInvalidExtents;
    AcDbExtents box;
    const std::vector<AcGeMatrix3d> transforms = placements();
    forEachEntity(m_block, [&](AcDbEntity* entity) {
        AcDbExtents part;
        if (entity->getGeomExtents(part) == Acad::eOk) {
            // Each entity's box is placed once for each placement.
            for (const AcGeMatrix3d& transform : transforms) {
                AcDbExtents placed = part;
                placed.transformBy(transform);
                box.addExt(placed);
            }
        }
        return true;
    });
    // Attribute boxes are added as they are, already in world coordinates.
    for (const AcDbEntity* attribute : m_attributes) {
        AcDbExtents part;
        if (attribute->getGeomExtents(part) == Acad::eOk)
            box.addExt(part);
    }
    // A block with no entity or attribute that has extents gives eInvalidExtents.
    if (box.isEmpty())
        return Acad::eInvalidExtents;
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& transform) {
    // The drawn transform is composed (the filed one of a zero z scale cannot be undone), and
    // a zero z scale stays zero: zero times any scale.
    const bool flat = m_scale.sz == 0.0;
    // With a z scale of 0, the filed transform is singular, so the drawn one is composed. For
    // example, scaling x by 2 on a reference rotated 45 degrees skews the axes, and
    // setBlockTransform refuses it with the reference unchanged.
    Acad::ErrorStatus status = setBlockTransform(transform * drawnTransform());
    if (status == Acad::eOk && flat)
        m_scale.sz = 0.0;
    // Kept records of other programs stay where they were read.
    for (size_t i = 0; i < m_attributes.size() && status == Acad::eOk; ++i) {
        if (auto* attribute = AcDbAttribute::cast(m_attributes[i]))
            status = attribute->transformBy(transform);
    }
    return status == Acad::eOk ? xDataTransformBy(transform) : status;
}

Acad::ErrorStatus AcDbBlockReference::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    Nesting level;
    auto* block = AcDbBlockTableRecord::cast(ovdb::peek(m_block));
    // An external reference is bound (db_xref.h), not exploded.
    if (level.tooDeep() || (block != nullptr && block->isFromExternalReference()))
        return Acad::eNotApplicable;
    AcDbVoidPtrArray made;
    Acad::ErrorStatus status = Acad::eOk;
    for (const AcGeMatrix3d& transform : placements()) {
        forEachEntity(m_block, [&](AcDbEntity* entity) {
            AcDbEntity* copy = nullptr;
            // Each placement gives its own copy of every entity; attributes are not part of the
            // result.
            status = entity->getTransformedCopy(transform, copy);
            if (status == Acad::eOk)
                made.append(copy);
            return status == Acad::eOk;
        });
        if (status != Acad::eOk)
            break;
    }
    // All or nothing: after any failure, the copies made so far are deleted and the caller's array
    // is left untouched.
    if (status != Acad::eOk) {
        for (int i = 0; i < made.length(); ++i)
            delete static_cast<AcDbEntity*>(made[i]);
        return status;
    }
    for (int i = 0; i < made.length(); ++i)
        entities.append(made[i]);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                                    AcDbIntArray&) const {
    assertReadEnabled();
    // The only grip is the position, and no snap modes are given.
    points.append(m_position);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::moveGripPointsAt(const AcDbIntArray& indices,
                                                       const AcGeVector3d& offset) {
    assertWriteEnabled();
    for (int i = 0; i < indices.length(); ++i) {
        // Each index 0 moves the position once, so {0, 0} with offset (1,0,0) moves it by 2; other
        // indices are ignored.
        if (indices[i] == 0)
            m_position += offset;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = dwgOutReference(filer);
    // The attributes follow the reference data; dwgInFields reads them back in the same order.
    return status == Acad::eOk ? dwgOutAttributes(filer) : status;
}

Acad::ErrorStatus AcDbBlockReference::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = dwgInReference(filer);
    return status == Acad::eOk ? dwgInAttributes(filer) : status;
}

Acad::ErrorStatus AcDbBlockReference::dwgOutAttributes(AcDbDwgFiler* filer) const {
    // The count comes first. Each record is then preceded by a flag that is true for a record that
    // is not an attribute, which the reading side uses to choose the type it makes.
    filer->writeUInt32((Adesk::UInt32)m_attributes.size());
    for (const AcDbEntity* attribute : m_attributes) {
        filer->writeBool(AcDbAttribute::cast(attribute) == nullptr);
        if (attribute->dwgOutFields(filer) != Acad::eOk)
            break;
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dwgInAttributes(AcDbDwgFiler* filer) {
    // References written before attributes were filed end here.
    Adesk::UInt32 count = 0;
    if (!filer->atEnd() && filer->readUInt32(&count) != Acad::eOk)
        return filer->filerStatus();
    // A count larger than the data left, taking at least one flag per record, stops before any
    // record is made.
    if (!filer->hasRoomFor(count, sizeof(bool)))
        return filer->filerStatus();
    std::vector<AcDbEntity*> read;
    for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        bool kept = false;
        if (filer->readBool(&kept) != Acad::eOk)
            break;
        // A true flag makes a proxy entity, and a false one makes an attribute.
        AcDbEntity* attribute = kept ? static_cast<AcDbEntity*>(new AcDbProxyEntity)
                                     : static_cast<AcDbEntity*>(new AcDbAttribute);
        read.push_back(attribute);
        // A kept record must be an attribute record kept from a DXF file.
        std::string name;
        std::string_view groups;
        if (attribute->dwgInFields(filer) == Acad::eOk && kept &&
            (!ovdb::dxfRecordOf(attribute, name, groups) || name != "ATTRIB"))
            filer->setFilerStatus(Acad::eDwgCorrupt);
    }
    // On failure, every record read so far is deleted and the old attributes are kept.
    if (filer->filerStatus() != Acad::eOk) {
        for (AcDbEntity* attribute : read)
            delete attribute;
        return filer->filerStatus();
    }
    // The old records are deleted only after the new list has been read completely.
    clearAttributes();
    m_attributes = read;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::dwgOutReference(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // The order (block, position, scale, rotation, normal) is the one dwgInReference reads.
    filer->writeHardPointerId(m_block);
    filer->writePoint3d(m_position);
    filer->writeScale3d(m_scale);
    filer->writeDouble(m_rotation);
    filer->writeVector3d(m_normal);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dwgInReference(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    // Values are read into locals and stored only when the scale is one a file may give and the
    // rotation is finite.
    AcDbObjectId block;
    AcGePoint3d position;
    AcGeScale3d scale;
    double rotation = 0.0;
    AcGeVector3d normal;
    filer->readHardPointerId(&block);
    filer->readPoint3d(&position);
    filer->readScale3d(&scale);
    filer->readDouble(&rotation);
    if (ovdb::readDwgNormal(filer, normal) != Acad::eOk)
        return filer->filerStatus();
    if (!isFiledScale(scale) || !std::isfinite(rotation)) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    m_block = block;
    m_position = position;
    m_scale = scale;
    m_rotation = rotation;
    m_normal = normal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::dxfOutFields(AcDbDxfFiler* filer) const {
    // dxfOutReference takes the subclass marker as an argument; this class passes its own.
    return dxfOutReference(filer, _T("AcDbBlockReference"));
}

Acad::ErrorStatus AcDbBlockReference::dxfOutReference(AcDbDxfFiler* filer,
                                                      const TCHAR* marker) const {
    Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, marker);
    // Group 66 is written only when the reference has attributes.
    if (!m_attributes.empty())
        filer->writeItem(kDxfAttributesFollow, (Adesk::Int16)1);
    const TCHAR* name = blockName(m_block);
    filer->writeItem(AcDb::kDxfShapeName, name);
    // DXF gives the position in the coordinates of the normal's plane.
    filer->writeItem(AcDb::kDxfXCoord, ovdb::dxfPlanePoint(m_normal, m_position));
    // Groups 41 to 43 are written only for factors other than 1.
    for (int axis = 0; axis < 3; ++axis) {
        if (m_scale[axis] != 1.0)
            filer->writeItem(AcDb::kDxfReal + 1 + axis, m_scale[axis]);
    }
    // Group 50 and the normal are written only when they differ from 0 and the z axis.
    if (m_rotation != 0.0)
        filer->writeItem(AcDb::kDxfReal + 10, m_rotation);
    if (m_normal != AcGeVector3d::kZAxis)
        filer->writeItem(AcDb::kDxfNormalX, m_normal);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dxfInFields(AcDbDxfFiler* filer) {
    // The grid of one column and one row that some writers give: its spacing means nothing
    // for one cell.
    return dxfInReference(filer, _T("AcDbBlockReference"), [](const resbuf& item) {
        // Groups 70 and 71 pass when ovdb::isListedDefault finds them at the listed value 1, and
        // 44 and 45 always pass. Any other group gives false.
        return ovdb::isListedDefault(item, {{70, 1}, {71, 1}}) ||
               item.restype == kDxfCellColumnSpacing || item.restype == kDxfCellRowSpacing;
    });
}

Acad::ErrorStatus
AcDbBlockReference::dxfInReference(AcDbDxfFiler* filer, const TCHAR* marker,
                                   const std::function<bool(const resbuf&)>& more) {
    Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    // Some writers put the attributes-follow flag before the marker, in the entity part.
    resbuf flag;
    // If the next group is 66, it is consumed here. Any other group is pushed back so the subclass
    // reader sees it.
    if (filer->readItem(&flag) == Acad::eOk && flag.restype != kDxfAttributesFollow)
        filer->pushBackItem();
    AcDbObjectId block;
    AcGePoint3d position;
    double scale[3] = {1.0, 1.0, 1.0};
    double rotation = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    // Block names are looked up in the filer's database, or in the working database when the filer
    // has none.
    AcDbDatabase* database = filer->database() != nullptr
                                 ? filer->database()
                                 : acdbHostApplicationServices()->workingDatabase();
    status = ovdb::dxfInSubclass(filer, marker, [&](const resbuf& item) {
        switch (item.restype) {
        case AcDb::kDxfShapeName: {
            AcDbBlockTable* table = nullptr;
            // With no database or block table, the name is ignored and the block stays null.
            if (database == nullptr || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
                break;
            // An unknown name leaves the block null, which the check after the loop refuses.
            table->getAt(item.resval.rstring, block);
            table->close();
            break;
        }
        case AcDb::kDxfXCoord:
            position = ovdb::pointOf(item);
            break;
        case AcDb::kDxfReal + 1:
        case AcDb::kDxfReal + 2:
        case AcDb::kDxfReal + 3:
            // Group 41 fills factor 0, 42 fills factor 1, and 43 fills factor 2.
            scale[item.restype - AcDb::kDxfReal - 1] = item.resval.rreal;
            break;
        case AcDb::kDxfReal + 10:
            rotation = item.resval.rreal;
            break;
        case AcDb::kDxfNormalX:
            ovdb::takeDxfNormal(filer, item, normal, _T("a block reference"));
            break;
        case kDxfAttributesFollow: // the attribute records after it tell
            break;
        default:
            // Any group not handled here goes to more, and its answer is the callback's.
            return more(item);
        }
        return true;
    });
    if (status != Acad::eOk)
        return status;
    const AcGeScale3d factors(scale[0], scale[1], scale[2]);
    if (block.isNull() || !isFiledScale(factors) || !std::isfinite(rotation)) {
        filer->setError(Acad::eBadDxfSequence,
                        _T("block reference without a known block, or with a zero scale"));
        return Acad::eBadDxfSequence;
    }
    m_block = block;
    // The normal is made unit length before the position is turned back from the normal's plane
    // into world coordinates.
    m_normal = normal.normal();
    m_position = ovdb::dxfWorldPoint(m_normal, position);
    m_scale = factors;
    m_rotation = rotation;
    return Acad::eOk;
}

const TCHAR* acdbOriginalXrefFullPathFor(const AcDbDatabase* database) {
    const TCHAR* fileName = nullptr;
    // Null unless the database belongs to an external reference and knows a non-empty file name.
    if (database == nullptr || database->xrefBlockId().isNull() ||
        database->getFilename(fileName) != Acad::eOk || fileName == nullptr || fileName[0] == 0)
        return nullptr;
    return fileName;
}

Acad::ErrorStatus
AcDbBlockTableRecord::newBlockReferenceIdIterator(AcDbBlockReferenceIdIterator*& iterator) const {
    iterator = nullptr;
    AcDbDatabase* home = database();
    if (home == nullptr)
        return Acad::eNotInDatabase;
    const AcDbObjectId self = objectId();
    AcDbObjectIdArray all;
    // Every object in the database is checked. Only references that are not erased and point at
    // this record are listed, in the order of the database's ids. The ids are taken now, so a
    // reference added later is not seen.
    home->getAllObjectIds(all);
    AcDbObjectIdArray references;
    for (int i = 0; i < all.length(); ++i) {
        auto* reference = AcDbBlockReference::cast(ovdb::peek(all[i]));
        if (reference != nullptr && !reference->isErased() && reference->m_block == self)
            references.append(all[i]);
    }
    // The iterator is made with new and is not kept here, so the caller must delete it.
    iterator = new AcDbBlockReferenceIdIterator(references);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReferenceIdIterator::getBlockReferenceId(AcDbObjectId& id) const {
    // After the end, the result is eInvalidInput and the id is left as it was.
    if (done())
        return Acad::eInvalidInput;
    id = current();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReferenceIdIterator::getBlockReference(AcDbBlockReference*& reference,
                                                                  AcDb::OpenMode mode,
                                                                  bool openErased) const {
    // The reference is set to null first, so it is null on every path where nothing opens.
    reference = nullptr;
    if (done())
        return Acad::eInvalidInput;
    return acdbOpenObject(reference, current(), mode, openErased);
}
