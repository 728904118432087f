/* meshes.cpp - polyface and polygon meshes built in model space or outside any drawing,
 * triangle face data, and the feature edges of triangle meshes. */
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"
#include "cust_meshes.h"
#include "db_database.h"

namespace {

/* Opens the working database's block table for reading and its model space for writing.
 * false (nothing left open) when either fails; the table may be null then too. */
bool openModelSpace(AcDbBlockTable*& table, AcDbBlockTableRecord*& modelSpace) {
    // Both outputs are cleared first, so on failure the caller sees nulls and must close nothing.
    table = nullptr;
    modelSpace = nullptr;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
        table = nullptr;
        return false;
    }
    // On success both the table and model space stay open, and the caller must close both.
    if (table->getAt(_T("*Model_Space"), modelSpace, AcDb::kForWrite) != Acad::eOk) {
        modelSpace = nullptr;
        table->close();
        table = nullptr;
        return false;
    }
    return true;
}

/* The three vertex indices of triangle face (four integers per face), or false when they
 * are not all points of the array. */
bool triangle(const AcArray<Adesk::Int32>& faceData, const AcGePoint3dArray& points, int face,
              Adesk::Int32 corners[3]) {
    // Each face takes four integers, a count and then three indices; for example, face 2 reads
    // faceData[9], [10] and [11].
    for (int k = 0; k < 3; ++k) {
        corners[k] = faceData[4 * face + 1 + k];
        if (corners[k] < 0 || corners[k] >= points.length())
            return false;
    }
    return true;
}

} // namespace

// faceData holds for each face a count (4 means a quad, any other value a triangle) followed by
// zero-based indices. The indices become one-based face record numbers. Each corner takes the next
// edgeVisibility entry, and a 0 makes its number negative to hide that edge. For example,
// {3,0,1,2} with visibility {1,0,1} gives the record (1,-2,3,0).
AcDbObjectId ov_Cust_makePolyFaceMesh(const AcGePoint3dArray& points, int faceCount,
                                      const AcArray<Adesk::Int32>& faceData,
                                      const AcArray<Adesk::UInt8>* edgeVisibility) {
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* modelSpace = nullptr;
    if (!openModelSpace(table, modelSpace))
        return AcDbObjectId::kNull;
    AcDbPolyFaceMesh* mesh = new AcDbPolyFaceMesh();
    AcDbObjectId id;
    // On failure the mesh is deleted and null returned; once appended, the database owns it.
    if (modelSpace->appendAcDbEntity(id, mesh) != Acad::eOk) {
        delete mesh;
        modelSpace->close();
        table->close();
        return AcDbObjectId::kNull;
    }
    // The status of the vertex append is not checked; faces are added regardless.
    ov_Cust_appendPolyFaceVertices(points, mesh);
    int at = 0, visibilityAt = 0;
    // The loop stops when faceData runs out; a face whose indices would pass its end is dropped.
    for (int face = 0; face < faceCount && at < faceData.length(); ++face) {
        int corners = faceData[at++] == 4 ? 4 : 3;
        if (at + corners > faceData.length())
            break;
        Adesk::Int16 numbers[4] = {0, 0, 0, 0};
        for (int k = 0; k < corners; ++k) {
            numbers[k] = static_cast<Adesk::Int16>(faceData[at++] + 1);
            if (edgeVisibility != nullptr && visibilityAt < edgeVisibility->length() &&
                (*edgeVisibility)[visibilityAt++] == 0)
                numbers[k] = static_cast<Adesk::Int16>(-numbers[k]);
        }
        AcDbFaceRecord* record = new AcDbFaceRecord(numbers[0], numbers[1], numbers[2], numbers[3]);
        if (mesh->appendFaceRecord(record) != Acad::eOk)
            delete record;
        else
            record->close();
    }
    // Returns the mesh id even when some face records failed to append.
    mesh->close();
    modelSpace->close();
    table->close();
    return id;
}

// Stops at the first failed append, deleting that vertex; vertices appended before it stay in the
// mesh.
Acad::ErrorStatus ov_Cust_appendPolyFaceVertices(const AcGePoint3dArray& points,
                                                 AcDbPolyFaceMesh* mesh) {
    Acad::ErrorStatus status = Acad::eOk;
    for (int i = 0; i < points.length() && status == Acad::eOk; ++i) {
        AcDbPolyFaceMeshVertex* vertex = new AcDbPolyFaceMeshVertex(points[i]);
        status = mesh->appendVertex(vertex);
        if (status != Acad::eOk)
            delete vertex;
        else
            vertex->close();
    }
    return status;
}

// Appends a triangle record, with 0 as the fourth corner; the record is closed once the mesh owns
// it and deleted otherwise.
Acad::ErrorStatus ov_Cust_appendFaceRecord(AcDbPolyFaceMesh* mesh, Adesk::Int16 first,
                                           Adesk::Int16 second, Adesk::Int16 third) {
    AcDbFaceRecord* record = new AcDbFaceRecord(first, second, third, 0);
    Acad::ErrorStatus status = mesh->appendFaceRecord(record);
    if (status != Acad::eOk)
        delete record;
    else
        record->close();
    return status;
}

// Uses the four-integer layout that triangle and ov_Cust_hideSharedFaceEdges read.
void ov_Cust_appendTriangleFace(AcArray<Adesk::Int32>& faces, int first, int second, int third) {
    faces.append(3);
    faces.append(first);
    faces.append(second);
    faces.append(third);
}

// Returns a mesh outside any database that the caller owns, or null on any failure. m and n must
// lie in 0 to 32767. When points are given, there must be at least m*n of them, and exactly that
// many vertices are appended, row after row; without points the mesh has no vertices.
AcDbPolygonMesh* ov_Cust_newPolygonMesh(int m, int n, bool mClosed, bool nClosed,
                                        const AcGePoint3dArray* points) {
    const int most = std::numeric_limits<Adesk::Int16>::max();
    if (m < 0 || n < 0 || m > most || n > most || (points != nullptr && points->length() < m * n))
        return nullptr;
    // The unique_ptr deletes the half-built mesh on every early return.
    std::unique_ptr<AcDbPolygonMesh> mesh(new (std::nothrow) AcDbPolygonMesh);
    if (!mesh || mesh->setPolyMeshType(AcDb::kSimpleMesh) != Acad::eOk ||
        mesh->setMSize(static_cast<Adesk::Int16>(m)) != Acad::eOk ||
        mesh->setNSize(static_cast<Adesk::Int16>(n)) != Acad::eOk)
        return nullptr;
    if (mClosed)
        mesh->makeMClosed();
    else
        mesh->makeMOpen();
    if (nClosed)
        mesh->makeNClosed();
    else
        mesh->makeNOpen();
    // For example, with m = 2 and n = 3, the first six points become the vertices.
    for (int i = 0; points != nullptr && i < m * n; ++i) {
        auto* vertex = new (std::nothrow) AcDbPolygonMeshVertex((*points)[i]);
        if (vertex == nullptr || mesh->appendVertex(vertex) != Acad::eOk) {
            delete vertex;
            return nullptr;
        }
    }
    return mesh.release();
}

// Returns 1 on success and 0 otherwise. id is set as soon as the mesh is appended, even when a
// vertex append fails later. The mesh is closed whenever it was appended.
int ov_Cust_appendPolygonMesh(AcDbObjectId& id, AcDbPolygonMesh* mesh,
                              const AcGePoint3dArray& points) {
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* modelSpace = nullptr;
    if (!openModelSpace(table, modelSpace))
        return 0;
    Acad::ErrorStatus status = modelSpace->appendAcDbEntity(id, mesh);
    if (status == Acad::eOk) {
        int count = mesh->mSize() * mesh->nSize();
        // Too few points leave the mesh in model space with no vertices and make the call fail.
        if (count > points.length())
            status = Acad::eInvalidInput;
        for (int i = 0; i < count && status == Acad::eOk; ++i) {
            AcDbPolygonMeshVertex* vertex = new AcDbPolygonMeshVertex(points[i]);
            status = mesh->appendVertex(vertex);
            if (status != Acad::eOk)
                delete vertex;
            else
                vertex->close();
        }
        mesh->close();
    }
    modelSpace->close();
    table->close();
    return status == Acad::eOk ? 1 : 0;
}

// On failure, a mesh that was never appended is deleted. An appended one is erased only with
// kErase and otherwise left in the drawing. id should come in null, since a null id after the
// failure is what marks the mesh as never appended.
int ov_Cust_addPolygonMesh(AcDbObjectId& id, AcDbPolygonMesh* mesh, const AcGePoint3dArray& points,
                           OvCustPartialMesh partial) {
    if (mesh == nullptr)
        return 0;
    if (ov_Cust_appendPolygonMesh(id, mesh, points) == 1)
        return 1;
    if (id.isNull()) {
        delete mesh;
    } else if (partial == OvCustPartialMesh::kErase &&
               acdbOpenObject(mesh, id, AcDb::kForWrite) == Acad::eOk) {
        mesh->erase();
        mesh->close();
    }
    return 0;
}

// An empty array returns eInvalidExtents and leaves extents untouched. The status returned is that
// of the first set; the status of addPoint is not checked.
Acad::ErrorStatus ov_Cust_setExtentsToPoints(AcDbExtents& extents, const AcGePoint3dArray& points) {
    if (points.isEmpty())
        return Acad::eInvalidExtents;
    const Acad::ErrorStatus status = extents.set(points[0], points[0]);
    for (int i = 1; i < points.length(); ++i)
        extents.addPoint(points[i]);
    return status;
}

// After the properties are copied, the layer is overridden by the working database's current
// layer.
void ov_Cust_setMeshPropertiesFrom(AcDbEntity* mesh, const AcDbEntity* entity) {
    mesh->setPropertiesFrom(entity);
    if (const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase())
        mesh->setLayer(database->clayer());
}

// The entity is closed only when appended; on failure the caller still owns it, as
// ov_Cust_addProjectionToModelSpace shows by deleting it.
bool ov_Cust_appendToModelSpace(AcDbObjectId& id, AcDbEntity* entity) {
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* modelSpace = nullptr;
    if (entity == nullptr || !openModelSpace(table, modelSpace))
        return false;
    bool appended = modelSpace->appendAcDbEntity(id, entity) == Acad::eOk;
    if (appended)
        entity->close();
    modelSpace->close();
    table->close();
    return appended;
}

// For each pair of triangles in the same group that share exactly two corners, with normals more
// than 45 degrees apart, sets face i's visibility entry to 1 for the edge lying on the shared
// line. Every pair is compared, so the cost grows with the square of the face count.
void ov_Cust_hideSharedFaceEdges(int faceCount, const AcArray<Adesk::UInt8>& groups,
                                 const AcArray<Adesk::Int32>& faceData,
                                 const AcGePoint3dArray& points,
                                 AcArray<Adesk::UInt8>& visibility) {
    // faceCount is clipped so no array is read past its end; for example, 10 faces, 8 groups, 36
    // face integers and 24 visibility entries give min(10, 8, 9, 8) = 8.
    faceCount =
        std::min({faceCount, groups.length(), faceData.length() / 4, visibility.length() / 3});
    for (int i = 0; i < faceCount; ++i) {
        Adesk::Int32 first[3];
        if (!triangle(faceData, points, i, first))
            continue;
        for (int j = 0; j < faceCount; ++j) {
            Adesk::Int32 second[3];
            if (j == i || groups[j] != groups[i] || !triangle(faceData, points, j, second))
                continue;
            AcGePoint3d shared[3];
            int sharedCount = 0;
            for (Adesk::Int32 corner : second)
                if (std::find(first, first + 3, corner) != first + 3)
                    shared[sharedCount++] = points[corner];
            if (sharedCount != 2)
                continue;
            AcGePlane planeI(points[first[0]], points[first[1]], points[first[2]]);
            AcGePlane planeJ(points[second[0]], points[second[1]], points[second[2]]);
            // Faces meeting at π/4 or less count as smooth, and their shared edge is left as it
            // is.
            if (planeI.normal().angleTo(planeJ.normal()) <= M_PI / 4.0)
                continue;
            AcGeLine3d sharedLine(shared[0], shared[1]);
            // Edge k runs from corner k to corner k+1 (mod 3); the first edge whose two ends lie
            // on the shared line is the one marked.
            for (int edge = 0; edge < 3; ++edge) {
                if (sharedLine.isOn(points[first[edge]]) &&
                    sharedLine.isOn(points[first[(edge + 1) % 3]])) {
                    visibility[3 * i + edge] = 1;
                    break;
                }
            }
        }
    }
}
