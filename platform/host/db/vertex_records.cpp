/* vertex_records.cpp - the VERTEX records of 2D and 3D polylines, polygon meshes and
 * polyface meshes, and the ATTRIB records of block references, in DXF files. */
#include "vertex_records.h"

#include "db_attribute.h"
#include "db_blockreference.h"
#include "db_host.h"
#include "db_internal.h"
#include "db_meshvertex.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"
#include "db_polyline2d.h"
#include "db_polyline3d.h"
#include "db_vertex.h"
#include "drawing_files.h"

namespace {

const int kPolylineOfFacesFlag = 64; // POLYLINE flags (70): a polyface mesh,
const int kPolylineOfGridFlag = 16;  // a polygon mesh,
const int kPolylineIn3dFlag = 8;     // a 3D polyline
const int kVertexOfMeshFlag = 64;    // VERTEX flags (70): a vertex of a mesh
const int kVertexIsFaceFlag = 128;   // and a face of a polyface mesh

/* Appends the owner's vertices (numVerts/vertexAt or numVertices/vertexAt). */
template <class Owner>
void addVertices(const Owner* owner, int count, std::vector<const AcDbEntity*>& records) {
    // The count is passed in because polylines and meshes name their count differently.
    for (int i = 0; i < count; ++i)
        records.push_back(owner->vertexAt(i));
}

} // namespace

// The pointers are copied while the entity keeps its records. For a polyface mesh all vertices
// come before all face records, which matches the order in which appendVertexRecord accepts them
// when reading.
std::vector<const AcDbEntity*> ovdb::vertexRecordsOf(const AcDbEntity* entity) {
    std::vector<const AcDbEntity*> records;
    if (auto* polyline = AcDb2dPolyline::cast(entity))
        addVertices(polyline, polyline->numVerts(), records);
    else if (auto* polyline3d = AcDb3dPolyline::cast(entity))
        addVertices(polyline3d, polyline3d->numVerts(), records);
    else if (auto* grid = AcDbPolygonMesh::cast(entity))
        addVertices(grid, grid->numVertices(), records);
    else if (auto* faces = AcDbPolyFaceMesh::cast(entity)) {
        addVertices(faces, faces->numVertices(), records);
        for (int i = 0; i < faces->numFaces(); ++i)
            records.push_back(faces->faceAt(i));
    } else if (auto* reference = AcDbBlockReference::cast(entity)) {
        const auto& attributes = ObjectAccess::attributes(reference);
        records.assign(attributes.begin(), attributes.end());
    }
    return records;
}

bool ovdb::hasVertexRecords(const AcDbEntity* entity) {
    auto* reference = AcDbBlockReference::cast(entity);
    // Polylines and meshes are followed by records even with no vertices; a block reference only
    // when it has at least one attribute.
    return (entity != nullptr && isVertexOwnerClass(entity->isA())) ||
           (reference != nullptr && !ObjectAccess::attributes(reference).empty());
}

bool ovdb::isVertexOwnerClass(const AcRxClass* entityClass) {
    return entityClass != nullptr && (entityClass->isDerivedFrom(AcDb2dPolyline::desc()) ||
                                      entityClass->isDerivedFrom(AcDb3dPolyline::desc()) ||
                                      entityClass->isDerivedFrom(AcDbPolygonMesh::desc()) ||
                                      entityClass->isDerivedFrom(AcDbPolyFaceMesh::desc()));
}

Acad::ErrorStatus ovdb::appendVertexRecord(AcDbEntity* owner, AcDbEntity* vertex) {
    if (auto* polyline = AcDb2dPolyline::cast(owner)) {
        if (auto* point = AcDb2dVertex::cast(vertex))
            return polyline->appendVertex(point);
    } else if (auto* polyline3d = AcDb3dPolyline::cast(owner)) {
        if (auto* point = AcDb3dPolylineVertex::cast(vertex)) {
            // A spline-fit polyline makes a vertex appended a control vertex: a record keeps
            // the type its flags give (a fit vertex among them).
            const AcDb::Vertex3dType type = point->vertexType();
            const Acad::ErrorStatus status = polyline3d->appendVertex(point);
            if (status == Acad::eOk)
                point->setVertexType(type);
            return status;
        }
    } else if (auto* grid = AcDbPolygonMesh::cast(owner)) {
        if (auto* point = AcDbPolygonMeshVertex::cast(vertex))
            return grid->appendVertex(point);
    } else if (auto* faces = AcDbPolyFaceMesh::cast(owner)) {
        if (auto* point = AcDbPolyFaceMeshVertex::cast(vertex))
            return faces->appendVertex(point);
        if (auto* face = AcDbFaceRecord::cast(vertex))
            return faces->appendFaceRecord(face);
    } else if (auto* reference = AcDbBlockReference::cast(owner)) {
        if (auto* attribute = AcDbAttribute::cast(vertex))
            return reference->appendAttribute(attribute);
        // A record that dxfRecordOf reports as a raw ATTRIB record (a name and its groups) goes
        // straight into the reference's attribute list, bypassing appendAttribute. That is why
        // write access is asserted here.
        std::string name;
        std::string_view groups;
        if (dxfRecordOf(vertex, name, groups) && name == "ATTRIB") {
            reference->assertWriteEnabled();
            ObjectAccess::attributes(reference).push_back(vertex);
            return Acad::eOk;
        }
    }
    // This is reached by a record of the wrong kind for its owner and by an owner of none of these
    // classes.
    return Acad::eBadDxfSequence;
}

// The bits are tested in precedence order 64, 16, 8. For example, flags 80 (64|16) give a polyface
// mesh, flags 8 give a 3D polyline and flags 0 give a 2D polyline.
AcRxClass* ovdb_polylineClass(int flags) {
    if (flags & kPolylineOfFacesFlag)
        return AcDbPolyFaceMesh::desc();
    if (flags & kPolylineOfGridFlag)
        return AcDbPolygonMesh::desc();
    return (flags & kPolylineIn3dFlag) ? AcDb3dPolyline::desc() : AcDb2dPolyline::desc();
}

AcRxClass* ovdb_vertexClass(const AcDbEntity* owner, int flags) {
    if (owner == nullptr)
        return nullptr;
    if (owner->isKindOf(AcDb2dPolyline::desc()))
        return AcDb2dVertex::desc();
    if (owner->isKindOf(AcDb3dPolyline::desc()))
        return AcDb3dPolylineVertex::desc();
    if (owner->isKindOf(AcDbPolygonMesh::desc()))
        return AcDbPolygonMeshVertex::desc();
    // A face record needs bit 128 set and bit 64 clear. For example, flags 128 give a face record,
    // while flags 192 or 64 give a polyface mesh vertex.
    if (owner->isKindOf(AcDbPolyFaceMesh::desc()))
        return (flags & (kVertexIsFaceFlag | kVertexOfMeshFlag)) == kVertexIsFaceFlag
                   ? AcDbFaceRecord::desc()
                   : AcDbPolyFaceMeshVertex::desc();
    return nullptr;
}

Acad::ErrorStatus ovdb_appendVertexRecord(AcDbEntity* owner, AcDbEntity* vertex) {
    // Null pointers are rejected here before delegating, since ovdb::appendVertexRecord casts
    // without checking.
    if (owner == nullptr || vertex == nullptr)
        return Acad::eNullObjectPointer;
    return ovdb::appendVertexRecord(owner, vertex);
}
