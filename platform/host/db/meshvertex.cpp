/* meshvertex.cpp - the vertices of the host's meshes and the face records of polyface
 * meshes: position, edge visibility and filing. */
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_format_versions.h"
#include "db_meshvertex.h"
#include "entity_filing.h"
#include "entity_values.h"
#include "rx_define.h"

// Factories for the three concrete classes registered below; all three share the DXF name VERTEX.
static AcRxObject* makePolygonMeshVertex() {
    return new AcDbPolygonMeshVertex;
}

static AcRxObject* makePolyFaceMeshVertex() {
    return new AcDbPolyFaceMeshVertex;
}

static AcRxObject* makeFaceRecord() {
    return new AcDbFaceRecord;
}

namespace {

/* The flags that tell which kind a vertex record is (of a 3D polyline 32, of a mesh 64, a
 * polyface mesh's face 128): those of the class, whatever a file gave, so that the record
 * written reads back as the same kind. */
const Adesk::Int16 kKindFlags = 32 | 64 | 128;

/* The flags by which those read differ from the class's, but for the kind. */
Adesk::Int16 otherFlagsOf(Adesk::Int16 differing) {
    // Clears the kind bits from a flag difference: a difference of 97 (64, 32 and 1) becomes 1.
    return Adesk::Int16(differing & ~kKindFlags);
}

} // namespace

// The base class is registered with no DXF name and no factory, so only the three classes that
// follow it can be made by name.
OV_RX_DEFINE_MEMBERS(OvDbMeshVertex, AcDbVertex, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcDbPolygonMeshVertex, OvDbMeshVertex, _T("VERTEX"), makePolygonMeshVertex)
OV_RX_DEFINE_MEMBERS(AcDbPolyFaceMeshVertex, OvDbMeshVertex, _T("VERTEX"), makePolyFaceMeshVertex)
OV_RX_DEFINE_MEMBERS(AcDbFaceRecord, OvDbMeshVertex, _T("VERTEX"), makeFaceRecord)

OvDbMeshVertex::OvDbMeshVertex(const AcGePoint3d& position) : Positioned(position) {}
OvDbMeshVertex::~OvDbMeshVertex() = default;

// The position is transformed first, then the extended data; the status of the extended-data step
// is returned.
Acad::ErrorStatus OvDbMeshVertex::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    m_position.transformBy(transform);
    return xDataTransformBy(transform);
}

// After the vertex base fields come the position and the stored flag difference, which dwgInFields
// reads in the same order.
Acad::ErrorStatus OvDbMeshVertex::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbVertex::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writePoint3d(m_position);
    filer->writeInt16(m_otherFlags);
    return filer->filerStatus();
}

Acad::ErrorStatus OvDbMeshVertex::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbVertex::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d position;
    Adesk::Int16 otherFlags = 0;
    filer->readPoint3d(&position);
    // Older formats have no flag word, so their vertices read with a difference of 0.
    if (filer->formatVersion() >= ovdb::format::kVertexFlagsAsRead)
        filer->readInt16(&otherFlags);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    m_position = position;
    // The kind bits are stripped from binary data as well, so any flag difference that was read
    // cannot change the vertex's kind.
    m_otherFlags = otherFlagsOf(otherFlags);
    return Acad::eOk;
}

Acad::ErrorStatus OvDbMeshVertex::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbVertex::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, subclassMarker());
    filer->writeItem(AcDb::kDxfXCoord, m_position);
    // The DXF flags are the class's flags XOR the stored difference: if vertexFlags() gives 64 and
    // m_otherFlags holds 1, group 70 is written as 65.
    filer->writeItem(AcDb::kDxfInt16, Adesk::Int16(vertexFlags() ^ m_otherFlags));
    return filer->filerStatus();
}

Acad::ErrorStatus OvDbMeshVertex::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbVertex::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d position;
    // Starting from the class's own flags makes a record with no flags group read as a difference
    // of 0.
    Adesk::Int16 flags = vertexFlags();
    status = ovdb::dxfInSubclass(filer, subclassMarker(), [&](const resbuf& item) {
        switch (item.restype) {
        case AcDb::kDxfXCoord:
            position = ovdb::pointOf(item);
            return true;
        case AcDb::kDxfInt16:
            flags = item.resval.rint;
            return true;
        default:
            return false;
        }
    });
    if (status != Acad::eOk)
        return status;
    m_position = position;
    // This reverses the XOR written above: flags 65 against class flags 64 give 1. A file that
    // says 128 where the class says 64 differs by 192, which is stripped to 0, so the vertex keeps
    // the kind of its class.
    m_otherFlags = otherFlagsOf(Adesk::Int16(flags ^ vertexFlags()));
    return Acad::eOk;
}

AcDbPolygonMeshVertex::AcDbPolygonMeshVertex() = default;
AcDbPolygonMeshVertex::AcDbPolygonMeshVertex(const AcGePoint3d& position)
    : OvDbMeshVertex(position) {}
AcDbPolygonMeshVertex::~AcDbPolygonMeshVertex() = default;

AcDbPolyFaceMeshVertex::AcDbPolyFaceMeshVertex() = default;
AcDbPolyFaceMeshVertex::AcDbPolyFaceMeshVertex(const AcGePoint3d& position)
    : OvDbMeshVertex(position) {}
AcDbPolyFaceMeshVertex::~AcDbPolyFaceMeshVertex() = default;

AcDbFaceRecord::AcDbFaceRecord() = default;
// The four vertex numbers of the face; the sign of each carries the visibility of the edge from
// that corner.
AcDbFaceRecord::AcDbFaceRecord(Adesk::Int16 first, Adesk::Int16 second, Adesk::Int16 third,
                               Adesk::Int16 fourth)
    : m_numbers{first, second, third, fourth} {}
AcDbFaceRecord::~AcDbFaceRecord() = default;

Acad::ErrorStatus AcDbFaceRecord::getVertexAt(Adesk::UInt16 corner, Adesk::Int16& number) const {
    assertReadEnabled();
    // Only corners 0 to 3 exist; the unsigned type rules out negative corners.
    if (corner > 3)
        return Acad::eInvalidInput;
    number = m_numbers[corner];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::setVertexAt(Adesk::UInt16 corner, Adesk::Int16 number) {
    if (corner > 3)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_numbers[corner] = number;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::isEdgeVisibleAt(Adesk::UInt16 corner, bool& visible) const {
    assertReadEnabled();
    if (corner > 3)
        return Acad::eInvalidInput;
    // Zero and positive numbers count as visible; only a negative number hides the edge.
    visible = m_numbers[corner] >= 0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::makeEdgeVisibleAt(Adesk::UInt16 corner) {
    if (corner > 3)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // Only a negative number is negated, so -5 becomes 5, while 5 and 0 stay as they are.
    if (m_numbers[corner] < 0)
        m_numbers[corner] = (Adesk::Int16)-m_numbers[corner];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::makeEdgeInvisibleAt(Adesk::UInt16 corner) {
    if (corner > 3)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // A positive number is negated; a zero stays zero, so its edge still reports as visible
    // afterwards.
    if (m_numbers[corner] > 0)
        m_numbers[corner] = (Adesk::Int16)-m_numbers[corner];
    return Acad::eOk;
}

// A face record's position is left untouched; only its extended data is transformed.
Acad::ErrorStatus AcDbFaceRecord::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    return xDataTransformBy(transform);
}

Acad::ErrorStatus AcDbFaceRecord::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = OvDbMeshVertex::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // The four numbers follow the base fields in corner order.
    for (Adesk::Int16 number : m_numbers)
        filer->writeInt16(number);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbFaceRecord::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = OvDbMeshVertex::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    // The numbers are read into locals and copied only when every read succeeded.
    Adesk::Int16 numbers[4] = {0, 0, 0, 0};
    for (Adesk::Int16& number : numbers)
        filer->readInt16(&number);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    for (int i = 0; i < 4; ++i)
        m_numbers[i] = numbers[i];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = OvDbMeshVertex::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // The corners are written as groups 71 to 74; the first three always, the fourth only when it
    // is not zero.
    for (int i = 0; i < 4; ++i) {
        if (i < 3 || m_numbers[i] != 0)
            filer->writeItem(AcDb::kDxfInt16 + 1 + i, m_numbers[i]);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbFaceRecord::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = OvDbMeshVertex::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::Int16 numbers[4] = {0, 0, 0, 0};
    resbuf item;
    // Groups directly after the base fields are read until one is not 71 to 74; that group is
    // pushed back for the next reader. Corners without a group stay 0, and a repeated group keeps
    // its last value.
    while (filer->readItem(&item) == Acad::eOk) {
        const int corner = item.restype - AcDb::kDxfInt16 - 1;
        if (corner < 0 || corner > 3) {
            filer->pushBackItem();
            break;
        }
        numbers[corner] = item.resval.rint;
    }
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    for (int i = 0; i < 4; ++i)
        m_numbers[i] = numbers[i];
    return Acad::eOk;
}
