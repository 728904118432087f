/* cust_meshes.h - host meshes built in the model space of the working database, for the
 * conversions that copy entities as meshes, polygon meshes made outside any drawing (for
 * explode), triangle face data, and the marking of a triangle mesh's feature edges.
 *
 * Face data, as the polyface builder reads it: per face its vertex count, then that many
 * 0-based vertex indices; a count of 4 is a quadrilateral, any other count a triangle (three
 * indices). Edge visibility: one byte per face vertex in the same order, 0 making the edge
 * that starts at the vertex invisible. Builders stop at the first host failure and report
 * only through their result. */
#pragma once

#include "AcGePoint3d.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"

/* The largest vertex, row or column number of the host's meshes, which number them in 16
 * bits. */
constexpr int kOvCustMostMeshNumber = 32767;

/* Appends the triangle of the three 0-based vertex indices to face data: a count of 3, then
 * the indices, as the polyface builder and the drawing contexts' shells read it. */
void ov_Cust_appendTriangleFace(AcArray<Adesk::Int32>& faces, int first, int second, int third);

/* A new polyface mesh in model space with a vertex per point and the faces of faceData
 * (faceCount faces; reading stops where the data runs out), edges made invisible by the
 * visibility bytes when given. Its id, or null when the model space cannot be opened or the
 * mesh not appended. */
AcDbObjectId ov_Cust_makePolyFaceMesh(const AcGePoint3dArray& points, int faceCount,
                                      const AcArray<Adesk::Int32>& faceData,
                                      const AcArray<Adesk::UInt8>* edgeVisibility);
/* Appends a vertex per point to the open mesh; the status of the last one (eOk for no
 * points), stopping at the first refusal. */
Acad::ErrorStatus ov_Cust_appendPolyFaceVertices(const AcGePoint3dArray& points,
                                                 AcDbPolyFaceMesh* mesh);
/* Appends the triangle of the three 1-based vertex numbers to the open mesh; the host's
 * status (a refused record is deleted). */
Acad::ErrorStatus ov_Cust_appendFaceRecord(AcDbPolyFaceMesh* mesh, Adesk::Int16 first,
                                           Adesk::Int16 second, Adesk::Int16 third);
/* A new simple polygon mesh in no database (the caller owns it), m by n vertices, closed
 * along M and along N as asked; with points, it holds a vertex for each of the first m n of
 * them. Null when memory runs out, the host refuses a size (the host takes 0 to 256) or a
 * vertex, or points holds fewer than m n. */
AcDbPolygonMesh* ov_Cust_newPolygonMesh(int m, int n, bool mClosed, bool nClosed,
                                        const AcGePoint3dArray* points = nullptr);
/* Appends the new polygon mesh (M by N, sizes set by the caller; the database owns it
 * afterwards) to model space and gives it a vertex per point of the M x N points. 1 with id
 * set when all of it was done; 0 when something failed (a mesh that was appended stays in
 * model space with the vertices appended so far; a mesh that was not is still the
 * caller's). */
int ov_Cust_appendPolygonMesh(AcDbObjectId& id, AcDbPolygonMesh* mesh,
                              const AcGePoint3dArray& points);
/* What ov_Cust_addPolygonMesh does with a mesh that model space took but that did not get
 * all its vertices: leave it there, or erase it. */
enum class OvCustPartialMesh { kKeep, kErase };
/* ov_Cust_appendPolygonMesh for a mesh the caller hands over in every case: a mesh that
 * model space did not take is deleted, one it took with too few vertices is kept or erased as
 * partial says. 1 with id set when all of it was done; 0 otherwise, also for a null mesh. */
int ov_Cust_addPolygonMesh(AcDbObjectId& id, AcDbPolygonMesh* mesh, const AcGePoint3dArray& points,
                           OvCustPartialMesh partial = OvCustPartialMesh::kKeep);
/* Sets the extents to the box of the points (the vertices of a mesh or shell): the status of
 * setting them to the first point; eInvalidExtents, the extents unchanged, for no points. */
Acad::ErrorStatus ov_Cust_setExtentsToPoints(AcDbExtents& extents, const AcGePoint3dArray& points);

/* Gives a mesh made from the entity (an exploded piece) the entity's properties, on the
 * working drawing's current layer when there is a working drawing. */
void ov_Cust_setMeshPropertiesFrom(AcDbEntity* mesh, const AcDbEntity* entity);
/* Appends the entity to model space (the database owns it afterwards) and closes it; true
 * with id set when appended. */
bool ov_Cust_appendToModelSpace(AcDbObjectId& id, AcDbEntity* entity);

/* Marks the feature edges of a triangle mesh: where two triangles of the same group byte
 * share an edge and meet at more than 45 degrees, that edge of each is made visible (byte
 * 1). faceData holds four integers per face (an ignored count, then three 0-based indices),
 * visibility three bytes per face; other bytes keep their values. Faces beyond the data
 * given are not looked at. */
void ov_Cust_hideSharedFaceEdges(int faceCount, const AcArray<Adesk::UInt8>& groups,
                                 const AcArray<Adesk::Int32>& faceData,
                                 const AcGePoint3dArray& points, AcArray<Adesk::UInt8>& visibility);
