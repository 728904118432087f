/* polyfacemesh.cpp - the host's polyface mesh: vertices, face records, drawing as a shell,
 * editing and filing. */
#include <vector>

#include "db_dxffiler.h"
#include "db_polyfacemesh.h"
#include "entity_filing.h"
#include "gi_draw.h"
#include "mesh_vertices.h"
#include "rx_define.h"
#include "rx_host.h"

// The polyface mesh keeps two MeshVertices lists, one of vertices and one of face records, each
// held to kMaxItems. A face record names up to four vertices by 1-based number, a negative number
// marking its edge invisible, and worldDraw turns the records into a shell. DWG filing writes the
// entity part and then both lists, and the reader replaces the lists only after both were read and
// their sizes passed. DXF filing writes only the polyline header with the counts; the vertices and
// faces travel as records after it.
static AcRxObject* makePolyFaceMesh() {
    return new AcDbPolyFaceMesh;
}

OV_RX_DEFINE_MEMBERS(AcDbPolyFaceMesh, AcDbEntity, _T("POLYLINE"), makePolyFaceMesh)

namespace {

// 32767 is the largest Int16, so the counts that numVertices and numFaces cast to Int16 never turn
// negative.
const size_t kMaxItems = 32767;
// Bit 64 of the polyline flags in group 70 marks a polyline as a polyface mesh.
const Adesk::Int16 kFlagPolyFace = 64;

} // namespace

AcDbPolyFaceMesh::AcDbPolyFaceMesh()
    : m_vertices(new ovdb::MeshVertices), m_faces(new ovdb::MeshVertices) {}
AcDbPolyFaceMesh::~AcDbPolyFaceMesh() = default;

Acad::ErrorStatus AcDbPolyFaceMesh::appendVertex(AcDbPolyFaceMeshVertex* vertex) {
    if (vertex == nullptr)
        return Acad::eNullObjectPointer;
    if (!vertex->objectId().isNull())
        return Acad::eAlreadyInDb;
    if (m_vertices->size() >= kMaxItems)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_vertices->append(this, vertex);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendFaceRecord(AcDbFaceRecord* face) {
    if (face == nullptr)
        return Acad::eNullObjectPointer;
    if (!face->objectId().isNull())
        return Acad::eAlreadyInDb;
    if (m_faces->size() >= kMaxItems)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_faces->append(this, face);
    return Acad::eOk;
}

Adesk::Int16 AcDbPolyFaceMesh::numVertices() const {
    assertReadEnabled();
    return (Adesk::Int16)m_vertices->size();
}

Adesk::Int16 AcDbPolyFaceMesh::numFaces() const {
    assertReadEnabled();
    return (Adesk::Int16)m_faces->size();
}

const AcDbPolyFaceMeshVertex* AcDbPolyFaceMesh::vertexAt(int index) const {
    assertReadEnabled();
    if (index < 0 || (size_t)index >= m_vertices->size())
        return nullptr;
    return static_cast<const AcDbPolyFaceMeshVertex*>(m_vertices->items()[index].get());
}

const AcDbFaceRecord* AcDbPolyFaceMesh::faceAt(int index) const {
    assertReadEnabled();
    if (index < 0 || (size_t)index >= m_faces->size())
        return nullptr;
    return static_cast<const AcDbFaceRecord*>(m_faces->items()[index].get());
}

bool AcDbPolyFaceMesh::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    std::vector<AcGePoint3d> points;
    // Points stay in vertex order, so vertex number n is index n - 1 of this array.
    for (const std::unique_ptr<OvDbMeshVertex>& vertex : m_vertices->items())
        points.push_back(vertex->position());
    std::vector<Adesk::Int32> faceList;
    std::vector<Adesk::UInt8> visibility;
    for (size_t i = 0; i < m_faces->size(); ++i) {
        const AcDbFaceRecord* face = faceAt((int)i);
        Adesk::Int16 numbers[4];
        for (Adesk::UInt16 corner = 0; corner < 4; ++corner)
            face->getVertexAt(corner, numbers[corner]);
        // A fourth number of 0 makes a triangle: numbers {1, 2, -3, 0} give 3 corners, face list
        // entries 3, 0, 1, 2 and edges visible, visible, invisible.
        const int corners = numbers[3] != 0 ? 4 : 3;
        bool usable = true;
        // A corner numbered 0 or past the vertex count drops the whole face rather than drawing
        // part of it.
        for (int corner = 0; corner < corners; ++corner) {
            const int number = numbers[corner] < 0 ? -numbers[corner] : numbers[corner];
            usable = usable && number >= 1 && (size_t)number <= points.size();
        }
        if (!usable)
            continue;
        faceList.push_back(corners);
        for (int corner = 0; corner < corners; ++corner) {
            faceList.push_back((numbers[corner] < 0 ? -numbers[corner] : numbers[corner]) - 1);
            visibility.push_back(numbers[corner] < 0 ? kAcGiInvisible : kAcGiVisible);
        }
    }
    // With no usable face nothing is drawn and the call still succeeds.
    if (faceList.empty())
        return true;
    AcGiEdgeData edges;
    // One visibility entry per corner, in face-list order, matching the edges of each face.
    edges.setVisibility(visibility.data());
    mode->geometry().shell((Adesk::UInt32)points.size(), points.data(),
                           (Adesk::UInt32)faceList.size(), faceList.data(), &edges);
    return true;
}

void AcDbPolyFaceMesh::list() const {
    AcDbEntity::list();
    TCHAR line[200];
    const size_t size = sizeof line / sizeof line[0];
    _sntprintf(line, size, _T("%18s  %d vertices  %d faces\n"), _T(""), (int)m_vertices->size(),
               (int)m_faces->size());
    ovrx_print(line);
}

Acad::ErrorStatus AcDbPolyFaceMesh::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    return m_vertices->getExtents(extents);
}

Acad::ErrorStatus AcDbPolyFaceMesh::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    Acad::ErrorStatus status = m_vertices->transformBy(transform);
    return status == Acad::eOk ? xDataTransformBy(transform) : status;
}

Acad::ErrorStatus AcDbPolyFaceMesh::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                                  AcDbIntArray&) const {
    assertReadEnabled();
    m_vertices->appendGripPoints(points);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyFaceMesh::moveGripPointsAt(const AcDbIntArray& indices,
                                                     const AcGeVector3d& offset) {
    assertWriteEnabled();
    m_vertices->moveGripPoints(indices, offset);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyFaceMesh::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    status = m_vertices->dwgOut(filer);
    return status == Acad::eOk ? m_faces->dwgOut(filer) : status;
}

Acad::ErrorStatus AcDbPolyFaceMesh::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    ovdb::MeshVertices vertices;
    ovdb::MeshVertices faces;
    status = vertices.dwgIn(filer, AcDbPolyFaceMeshVertex::desc());
    if (status == Acad::eOk)
        status = faces.dwgIn(filer, AcDbFaceRecord::desc());
    if (status != Acad::eOk)
        return status;
    // Lists over kMaxItems mean corrupt data; the mesh keeps its old lists.
    if (vertices.size() > kMaxItems || faces.size() > kMaxItems) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    *m_vertices = std::move(vertices);
    *m_faces = std::move(faces);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyFaceMesh::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbPolyFaceMesh"));
    // Group 66 set to 1 says that vertex records follow the header.
    filer->writeItem(66, (Adesk::Int16)1);
    filer->writeItem(AcDb::kDxfXCoord, AcGePoint3d::kOrigin);
    filer->writeItem(AcDb::kDxfInt16, kFlagPolyFace);
    filer->writeItem(AcDb::kDxfInt16 + 1, (Adesk::Int16)m_vertices->size());
    filer->writeItem(AcDb::kDxfInt16 + 2, (Adesk::Int16)m_faces->size());
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbPolyFaceMesh::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    // flags starts with bit 64 set, so a header with no group 70 is taken as a polyface mesh.
    Adesk::Int16 flags = kFlagPolyFace;
    status = ovdb::dxfInSubclass(filer, _T("AcDbPolyFaceMesh"), [&](const resbuf& item) {
        switch (item.restype) {
        case 66:
        case AcDb::kDxfXCoord:
        case AcDb::kDxfInt16 + 1: // the counts: the vertex records that follow tell them
        case AcDb::kDxfInt16 + 2:
            return true;
        case AcDb::kDxfInt16:
            flags = item.resval.rint;
            return true;
        default: // thickness, widths, densities and surface type at 0
            // Any other group is accepted only at one of the listed default values;
            // isListedDefault returns false for the rest.
            return ovdb::isListedDefault(item,
                                         {{39, 0}, {40, 0}, {41, 0}, {73, 0}, {74, 0}, {75, 0}});
        }
    });
    if (status != Acad::eOk)
        return status;
    // A 70 read without bit 64 names some other kind of polyline and is refused.
    if (!(flags & kFlagPolyFace)) {
        filer->setError(Acad::eBadDxfSequence, _T("polyface mesh without its flag (70 %d)"),
                        (int)flags);
        return Acad::eBadDxfSequence;
    }
    return Acad::eOk;
}
