/* polygonmesh.cpp - the host's polygon mesh: sizes, type, vertices, drawing, editing and
 * filing. */
#include <vector>

#include "db_dxffiler.h"
#include "db_polygonmesh.h"
#include "entity_filing.h"
#include "gi_draw.h"
#include "mesh_vertices.h"
#include "rx_define.h"
#include "rx_host.h"

// The polygon mesh keeps an M by N grid of vertices in a MeshVertices list, with its surface type,
// closure in each direction, densities and the flag bits it keeps for writing back. Each size runs
// from 0 to 256, and appendVertex and both readers refuse more vertices than M times N. worldDraw
// draws only a complete grid, repeating the first row or column in a closed direction. DWG filing
// writes type, sizes, closures, kept flags and densities and then the vertices, while DXF filing
// puts the same values in the polyline header groups.
static AcRxObject* makePolygonMesh() {
    return new AcDbPolygonMesh;
}

OV_RX_DEFINE_MEMBERS(AcDbPolygonMesh, AcDbEntity, _T("POLYLINE"), makePolygonMesh)

namespace {

// With at most 256 per direction, M times N stays at or below 65536.
const Adesk::Int16 kMaxSize = 256;
// DXF polyline flags of a polygon mesh.
const Adesk::Int16 kFlagMClosed = 1;
const Adesk::Int16 kFlagMesh = 16;
const Adesk::Int16 kFlagNClosed = 32;
// The flags kept as read: the smooth surface fitted (4), linetype generation.
const Adesk::Int16 kKeptFlags = ovdb::kPolylineSplineFit | ovdb::kPolylineKeptFlags;
const int kDxfMDensity = 73, kDxfNDensity = 74;

// Only these four mesh types are accepted; any other value is refused by the setter and by both
// readers.
bool isMeshType(int type) {
    return type == AcDb::kSimpleMesh || type == AcDb::kQuadSurfaceMesh ||
           type == AcDb::kCubicSurfaceMesh || type == AcDb::kBezierSurfaceMesh;
}

bool isSize(int size) {
    return size >= 0 && size <= kMaxSize;
}

} // namespace

AcDbPolygonMesh::AcDbPolygonMesh() : m_vertices(new ovdb::MeshVertices) {}
AcDbPolygonMesh::~AcDbPolygonMesh() = default;

AcDb::PolyMeshType AcDbPolygonMesh::polyMeshType() const {
    assertReadEnabled();
    return m_type;
}

// The type is checked before write access is asserted, so a refused value changes nothing.
Acad::ErrorStatus AcDbPolygonMesh::setPolyMeshType(AcDb::PolyMeshType type) {
    if (!isMeshType(type))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_type = type;
    return Acad::eOk;
}

Adesk::Int16 AcDbPolygonMesh::mSize() const {
    assertReadEnabled();
    return m_mSize;
}

Adesk::Int16 AcDbPolygonMesh::nSize() const {
    assertReadEnabled();
    return m_nSize;
}

Acad::ErrorStatus AcDbPolygonMesh::setMSize(Adesk::Int16 size) {
    if (!isSize(size))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_mSize = size;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::setNSize(Adesk::Int16 size) {
    if (!isSize(size))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_nSize = size;
    return Acad::eOk;
}

bool AcDbPolygonMesh::isMClosed() const {
    assertReadEnabled();
    return m_mClosed;
}

bool AcDbPolygonMesh::isNClosed() const {
    assertReadEnabled();
    return m_nClosed;
}

Acad::ErrorStatus AcDbPolygonMesh::makeMClosed() {
    assertWriteEnabled();
    m_mClosed = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::makeMOpen() {
    assertWriteEnabled();
    m_mClosed = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::makeNClosed() {
    assertWriteEnabled();
    m_nClosed = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::makeNOpen() {
    assertWriteEnabled();
    m_nClosed = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::appendVertex(AcDbPolygonMeshVertex* vertex) {
    if (vertex == nullptr)
        return Acad::eNullObjectPointer;
    if (!vertex->objectId().isNull())
        return Acad::eAlreadyInDb;
    // The grid size bounds the vertex count: a 3 by 4 mesh takes 12 vertices, and a mesh with
    // either size 0 takes none, so the sizes must be set before vertices are appended.
    if (m_vertices->size() >= (size_t)m_mSize * (size_t)m_nSize)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_vertices->append(this, vertex);
    return Acad::eOk;
}

int AcDbPolygonMesh::numVertices() const {
    assertReadEnabled();
    return (int)m_vertices->size();
}

const AcDbPolygonMeshVertex* AcDbPolygonMesh::vertexAt(int index) const {
    assertReadEnabled();
    if (index < 0 || (size_t)index >= m_vertices->size())
        return nullptr;
    return static_cast<const AcDbPolygonMeshVertex*>(m_vertices->items()[index].get());
}

bool AcDbPolygonMesh::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    const size_t rows = (size_t)m_mSize;
    const size_t columns = (size_t)m_nSize;
    // A grid that is empty or not yet full is not drawn, and the call still succeeds.
    if (rows == 0 || columns == 0 || m_vertices->size() != rows * columns)
        return true;
    // A closed direction adds one row or column that wraps back to the first through the modulo:
    // for 2 by 3 closed in M, drawn row 2 reads row 2 % 2 = 0, vertices 0 to 2.
    const size_t drawnRows = rows + (m_mClosed ? 1 : 0);
    const size_t drawnColumns = columns + (m_nClosed ? 1 : 0);
    std::vector<AcGePoint3d> grid;
    grid.reserve(drawnRows * drawnColumns);
    for (size_t row = 0; row < drawnRows; ++row) {
        for (size_t column = 0; column < drawnColumns; ++column)
            grid.push_back(
                m_vertices->items()[(row % rows) * columns + column % columns]->position());
    }
    mode->geometry().mesh((Adesk::UInt32)drawnRows, (Adesk::UInt32)drawnColumns, grid.data());
    return true;
}

void AcDbPolygonMesh::list() const {
    AcDbEntity::list();
    TCHAR line[200];
    const size_t size = sizeof line / sizeof line[0];
    _sntprintf(line, size, _T("%18s  M size = %d  N size = %d  %s in M, %s in N\n"), _T(""),
               (int)m_mSize, (int)m_nSize, m_mClosed ? _T("closed") : _T("open"),
               m_nClosed ? _T("closed") : _T("open"));
    ovrx_print(line);
    // Every vertex is listed in stored order, after the sizes and closures.
    for (const std::unique_ptr<OvDbMeshVertex>& vertex : m_vertices->items()) {
        const AcGePoint3d point = vertex->position();
        _sntprintf(line, size, _T("%18s  vertex X=%10.4f  Y=%10.4f  Z=%10.4f\n"), _T(""), point.x,
                   point.y, point.z);
        ovrx_print(line);
    }
}

Acad::ErrorStatus AcDbPolygonMesh::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    return m_vertices->getExtents(extents);
}

Acad::ErrorStatus AcDbPolygonMesh::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    Acad::ErrorStatus status = m_vertices->transformBy(transform);
    return status == Acad::eOk ? xDataTransformBy(transform) : status;
}

Acad::ErrorStatus AcDbPolygonMesh::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                                 AcDbIntArray&) const {
    assertReadEnabled();
    m_vertices->appendGripPoints(points);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::moveGripPointsAt(const AcDbIntArray& indices,
                                                    const AcGeVector3d& offset) {
    assertWriteEnabled();
    m_vertices->moveGripPoints(indices, offset);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeInt16((Adesk::Int16)m_type);
    filer->writeInt16(m_mSize);
    filer->writeInt16(m_nSize);
    filer->writeBool(m_mClosed);
    filer->writeBool(m_nClosed);
    filer->writeInt16(m_keptFlags);
    filer->writeInt16(m_mDensity);
    filer->writeInt16(m_nDensity);
    return m_vertices->dwgOut(filer);
}

Acad::ErrorStatus AcDbPolygonMesh::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::Int16 type = 0, mSize = 0, nSize = 0;
    bool mClosed = false, nClosed = false;
    filer->readInt16(&type);
    filer->readInt16(&mSize);
    filer->readInt16(&nSize);
    filer->readBool(&mClosed);
    filer->readBool(&nClosed);
    Adesk::Int16 keptFlags = 0, mDensity = 0, nDensity = 0;
    // Kept flags and densities are read only from this format version on; older data leaves them
    // 0.
    if (filer->formatVersion() >= ovdb::format::kDxfRoundTripGroups) {
        filer->readInt16(&keptFlags);
        filer->readInt16(&mDensity);
        filer->readInt16(&nDensity);
    }
    // One status check covers all of the reads above.
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    // Type and sizes are checked before any vertex is read, and a bad value leaves the mesh
    // unchanged.
    if (!isMeshType(type) || !isSize(mSize) || !isSize(nSize)) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    ovdb::MeshVertices vertices;
    status = vertices.dwgIn(filer, AcDbPolygonMeshVertex::desc());
    if (status != Acad::eOk)
        return status;
    // The vertices just read are held to the sizes just read, not to the mesh's current sizes.
    if (vertices.size() > (size_t)mSize * (size_t)nSize) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    m_type = (AcDb::PolyMeshType)type;
    m_mSize = mSize;
    m_nSize = nSize;
    m_mClosed = mClosed;
    m_nClosed = nClosed;
    // Only the bits in kKeptFlags are kept, so the mesh and closure bits, which are stored apart,
    // are not kept twice.
    m_keptFlags = Adesk::Int16(keptFlags & kKeptFlags);
    m_mDensity = mDensity;
    m_nDensity = nDensity;
    *m_vertices = std::move(vertices);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbPolygonMesh"));
    filer->writeItem(66, (Adesk::Int16)1);
    filer->writeItem(AcDb::kDxfXCoord, AcGePoint3d::kOrigin);
    // Group 70 is built from bit 16, the kept flags and the closures: a mesh closed only in M with
    // no kept flags writes 16 | 1 = 17.
    filer->writeItem(AcDb::kDxfInt16,
                     (Adesk::Int16)(kFlagMesh | m_keptFlags | (m_mClosed ? kFlagMClosed : 0) |
                                    (m_nClosed ? kFlagNClosed : 0)));
    filer->writeItem(AcDb::kDxfInt16 + 1, m_mSize);
    filer->writeItem(AcDb::kDxfInt16 + 2, m_nSize);
    if (m_mDensity != 0)
        filer->writeItem(kDxfMDensity, m_mDensity);
    if (m_nDensity != 0)
        filer->writeItem(kDxfNDensity, m_nDensity);
    filer->writeItem(AcDb::kDxfInt16 + 5, (Adesk::Int16)m_type);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbPolygonMesh::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    // The defaults let a header without groups 70 or 75 pass as a simple mesh of size 0 by 0.
    Adesk::Int16 flags = kFlagMesh, mSize = 0, nSize = 0, type = AcDb::kSimpleMesh;
    Adesk::Int16 densities[2] = {0, 0};
    status = ovdb::dxfInSubclass(filer, _T("AcDbPolygonMesh"), [&](const resbuf& item) {
        switch (item.restype) {
        case 66:
        case AcDb::kDxfXCoord:
            return true;
        case kDxfMDensity: // kept: this host draws the control vertices
        case kDxfNDensity:
            // Subtracting 73 puts the M density at index 0 and the N density at index 1.
            densities[item.restype - kDxfMDensity] = item.resval.rint;
            return true;
        case AcDb::kDxfInt16:
            flags = item.resval.rint;
            return true;
        case AcDb::kDxfInt16 + 1:
            mSize = item.resval.rint;
            return true;
        case AcDb::kDxfInt16 + 2:
            nSize = item.resval.rint;
            return true;
        case AcDb::kDxfInt16 + 5:
            type = item.resval.rint;
            return true;
        default: // thickness and widths at 0
            return ovdb::isListedDefault(item, {{39, 0}, {40, 0}, {41, 0}});
        }
    });
    if (status != Acad::eOk)
        return status;
    // The vertices the mesh already holds are checked against the new sizes, so sizes read from
    // DXF cannot fall below the vertex count.
    if (!(flags & kFlagMesh) || !isMeshType(type) || !isSize(mSize) || !isSize(nSize) ||
        m_vertices->size() > (size_t)mSize * (size_t)nSize) {
        filer->setError(Acad::eBadDxfSequence, _T("bad polygon mesh: flags %d, %d x %d, type %d"),
                        (int)flags, (int)mSize, (int)nSize, (int)type);
        return Acad::eBadDxfSequence;
    }
    m_type = (AcDb::PolyMeshType)type;
    m_mSize = mSize;
    m_nSize = nSize;
    // Closures come from bits 1 and 32 of group 70, and the kept flags from the bits in
    // kKeptFlags.
    m_mClosed = (flags & kFlagMClosed) != 0;
    m_nClosed = (flags & kFlagNClosed) != 0;
    m_keptFlags = Adesk::Int16(flags & kKeptFlags);
    m_mDensity = densities[0];
    m_nDensity = densities[1];
    return Acad::eOk;
}
