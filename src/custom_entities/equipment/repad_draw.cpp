/* repad_draw.cpp - Ov_RePad's drawing: the choice by the viewport's draw mode, regeneration
 * type and shade mode, the centre line, the ring polylines, the silhouette edges, the meshes
 * and the shells, and the proxy graphics. A pad without geometry draws only its centre
 * line. */
#include <vector>

#include "AcGePlane.h"
#include "cust_centerline.h"
#include "cust_dict.h"
#include "cust_draw.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "cust_settings.h"
#include "db_database.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "ov_cust_settings.h"
#include "ov_repad.h"

namespace {

/* One byte per triangle record of the face list (3 and three indices): 1 when the triangle
 * faces the viewer, that is when the normal (first - second) x (third - second) of the plane
 * through its points points towards the eye after the model-to-eye transform; 0 otherwise,
 * also for a triangle seen edge-on or without area. Records with an index outside the points
 * give no byte. */
std::vector<Adesk::UInt8> markFrontFaces(AcGiViewportDraw* draw,
                                         const AcArray<Adesk::Int32>& faceList,
                                         const AcGePoint3dArray& points) {
    AcGeMatrix3d modelToEye;
    draw->viewport().getModelToEyeTransform(modelToEye);
    std::vector<Adesk::UInt8> flags;
    flags.reserve(faceList.length() / 4);
    for (int k = 0; k + 3 < faceList.length(); k += 4) {
        const int first = faceList[k + 1], second = faceList[k + 2], third = faceList[k + 3];
        if (first < 0 || second < 0 || third < 0 || first >= points.length() ||
            second >= points.length() || third >= points.length())
            continue;
        AcGePlane plane;
        plane.set(points[first], points[second], points[third]);
        plane.transformBy(modelToEye);
        flags.push_back(plane.normal().z > 0.0 ? 1 : 0);
    }
    return flags;
}

/* A two-point polyline between two points of the array. */
void drawEdge(AcGiGeometry& geometry, const AcGePoint3dArray& points, int from, int to) {
    const AcGePoint3d edge[2] = {points[from], points[to]};
    geometry.polyline(2, edge);
}

} // namespace

bool Ov_RePad::worldDraw(AcGiWorldDraw* mode) {
    return ov_Cust_worldDrawForViewport(this, mode);
}

void Ov_RePad::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    const AcGiRegenType regen = mode->regenType();
    const int shade = ov_Cust_getShadeMode(mode, nullptr);
    const int drawMode = ov_Cust_getViewportDrawMode(mode);
    mode->subEntityTraits().setSelectionMarker(2);
    ov_Cust_drawBodyView(drawMode, regen, shade,
                         {[&] { viewportDrawMesh(mode, kAcGiVisible); },
                          [&] { viewportDrawCenterLine(mode); },
                          [&] {
                              viewportDrawNonSilhItems(mode);
                              viewportDrawSilhItems(mode);
                          },
                          [&] {
                              viewportDrawNonSilhItems(mode);
                              viewportDrawSilhItems(mode);
                              viewportDrawShell(mode, kAcGiInvisible);
                          },
                          [&] { viewportDrawMesh(mode, kAcGiVisible); },
                          [&] { viewportDrawShell(mode, kAcGiInvisible); },
                          [&] {
                              OvCustSilhouettesOn silhouettes;
                              viewportDrawShell(mode, kAcGiSilhouette);
                              return true;
                          }});
}

void Ov_RePad::viewportDrawCenterLine(AcGiViewportDraw* mode) {
    ov_Cust_drawEntityCenterLine(objectId(), mode, mCenter, upperHoleCenter());
}

void Ov_RePad::worldDrawCenterLine(AcGiWorldDraw* mode) {
    ov_Cust_drawCenterLine(mode, mCenter, upperHoleCenter());
}

/* Ring 1, ring 2 (not the olet's), ring 3, the collar rings 5 and 6 of the saddle and ring 4
 * (not the olet's), each a closed polyline. */
void Ov_RePad::drawNonSilhItems(AcGiCommonDraw* draw, AcGiGeometry& geometry) {
    AcGePoint3dArray rings[kRingCount];
    if (!getArrays(ov_Cust_getCircleSegmentCount(draw, mRadius, kAcGiMaxDevForCircle), rings))
        return;
    closeArrays(rings);
    draw->subEntityTraits().setSelectionMarker(2);
    const bool olet = isOlet() != 0, saddle = !olet && isSaddle() != 0;
    auto ring = [&geometry, &rings](int index) {
        geometry.polyline(rings[index].length(), rings[index].asArrayPtr());
    };
    ring(0);
    if (!olet)
        ring(1);
    ring(2);
    if (saddle) {
        ring(4);
        ring(5);
    }
    if (!olet)
        ring(3);
}

void Ov_RePad::viewportDrawNonSilhItems(AcGiViewportDraw* mode) {
    drawNonSilhItems(mode, mode->geometry());
}

void Ov_RePad::worldDrawNonSilhItems(AcGiWorldDraw* mode) {
    drawNonSilhItems(mode, mode->geometry());
}

/* Walks the triangles of the shell row by row (2n per band) and draws the joining edge where
 * a triangle's facing differs from the one before it; at the end of a row the last triangle
 * is compared with the row's first instead. */
void Ov_RePad::viewportDrawSilhItems(AcGiViewportDraw* mode) {
    const int n = ov_Cust_getCircleSegmentCount(mode, mRadius, kAcGiMaxDevForFacet);
    AcArray<Adesk::Int32> faceList;
    AcGePoint3dArray points;
    if (!getShellData(n, &faceList, &points))
        return;
    const std::vector<Adesk::UInt8> flags = markFrontFaces(mode, faceList, points);
    const int triangles = static_cast<int>(flags.size());
    mode->subEntityTraits().setSelectionMarker(2);
    AcGiGeometry& geometry = mode->geometry();
    Adesk::UInt8 previous = triangles > 0 ? flags[0] : 0, rowFirst = previous;
    int position = 0;
    for (int t = 0; t + 1 < triangles; ++t) {
        const int* vertex = &faceList[4 * t + 1];
        if (position == 2 * n - 1) {
            if (flags[t] != rowFirst)
                drawEdge(geometry, points, vertex[0], vertex[1]);
            rowFirst = previous = flags[t + 1];
            position = 0;
            continue;
        }
        if (flags[t] != previous) {
            if (t % 2 == 0)
                drawEdge(geometry, points, vertex[0], vertex[2]);
            else
                drawEdge(geometry, points, vertex[1], vertex[2]);
        }
        previous = flags[t];
        ++position;
    }
}

void Ov_RePad::drawMesh(AcGiCommonDraw* draw, AcGiGeometry& geometry, AcGiVisibility visibility) {
    const int n = (ov_CustomDrawMode_get() & OV_CUSTDRAW_MESH) != 0
                      ? mNDensity
                      : ov_Cust_getCircleSegmentCount(draw, mRadius, kAcGiMaxDevForCircle);
    AcGePoint3dArray points;
    const int columns = getVertexList(&points, n);
    if (columns == 0)
        return;
    const int rows = getMeshRingCount();
    const std::vector<Adesk::UInt8> edges(rows * (columns - 1) + (rows - 1) * columns,
                                          static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    draw->subEntityTraits().setSelectionMarker(2);
    geometry.mesh(rows, columns, points.asArrayPtr(), &edgeData);
}

void Ov_RePad::viewportDrawMesh(AcGiViewportDraw* mode, AcGiVisibility visibility) {
    drawMesh(mode, mode->geometry(), visibility);
}

void Ov_RePad::worldDrawMesh(AcGiWorldDraw* mode, AcGiVisibility visibility) {
    drawMesh(mode, mode->geometry(), visibility);
}

void Ov_RePad::viewportDrawMesh(AcGiViewportDraw* mode) {
    AcGePoint3dArray points;
    const int columns = getVertexList(&points, mNDensity);
    if (columns == 0)
        return;
    const int rows = getMeshRingCount();
    mode->subEntityTraits().setSelectionMarker(2);
    if (mode->regenType() != kAcGiHideOrShadeCommand) {
        mode->geometry().mesh(rows, columns, points.asArrayPtr());
        return;
    }
    const std::vector<Adesk::UInt8> edges(rows * (columns - 1) + (rows - 1) * columns,
                                          static_cast<Adesk::UInt8>(kAcGiSilhouette));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    mode->geometry().mesh(rows, columns, points.asArrayPtr(), &edgeData);
}

/* Per quad the edge bytes [ring, v, v, v, v, ring]: the two ring edges are visible in a hide
 * regeneration and carry the visibility otherwise; the others always carry it. */
void Ov_RePad::drawShell(AcGiCommonDraw* draw, AcGiGeometry& geometry, AcGiVisibility visibility) {
    int n = ov_Cust_getCircleSegmentCount(draw, mRadius, kAcGiMaxDevForFacet);
    if (n % 2 != 0)
        ++n;
    AcArray<Adesk::Int32> faceList;
    AcGePoint3dArray points;
    if (!getShellData(n, &faceList, &points))
        return;
    const Adesk::UInt8 inner = static_cast<Adesk::UInt8>(visibility);
    const Adesk::UInt8 ring =
        draw->regenType() == kAcGiHideOrShadeCommand ? Adesk::UInt8(kAcGiVisible) : inner;
    const int quads = getRowCount() * n;
    std::vector<Adesk::UInt8> edges;
    edges.reserve(6 * quads);
    for (int q = 0; q < quads; ++q)
        edges.insert(edges.end(), {ring, inner, inner, inner, inner, ring});
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    draw->subEntityTraits().setSelectionMarker(2);
    geometry.shell(points.length(), points.asArrayPtr(), faceList.length(), faceList.asArrayPtr(),
                   &edgeData);
}

void Ov_RePad::viewportDrawShell(AcGiViewportDraw* mode, AcGiVisibility visibility) {
    drawShell(mode, mode->geometry(), visibility);
}

void Ov_RePad::worldDrawShell(AcGiWorldDraw* mode, AcGiVisibility visibility) {
    drawShell(mode, mode->geometry(), visibility);
}

/* Every band of the closed rings, the bottom face included. Render: faces turned the other
 * way and no edge data. Hide: ring edges visible, the others silhouette. Standard display:
 * ring edges visible, and every edge between a triangle facing the viewer and one facing
 * away, the triangles taken as one ring in face order. */
void Ov_RePad::viewportDrawShell(AcGiViewportDraw* mode) {
    const int n = (ov_Cust_getViewportDrawMode(mode) & OV_CUSTDRAW_MESH) != 0
                      ? mNDensity
                      : ov_Cust_getCircleSegmentCountForCircle(mode, mRadius);
    const AcGiRegenType regen = mode->regenType();
    AcGePoint3dArray points;
    const int columns = getVertexList(&points, n);
    if (columns == 0)
        return;
    const int bands = isOlet() != 0 ? 1 : isSaddle() != 0 ? 6 : 4;
    AcArray<Adesk::Int32> faceList;
    for (int b = 0; b < bands; ++b) {
        for (int c = 0; c < columns - 1; ++c) {
            const int q = b * columns + c;
            if (regen == kAcGiRenderCommand) {
                ov_Cust_appendTriangleFace(faceList, q, q + columns, q + 1);
                ov_Cust_appendTriangleFace(faceList, q + columns, q + columns + 1, q + 1);
            } else {
                ov_Cust_appendTriangleFace(faceList, q, q + 1, q + columns);
                ov_Cust_appendTriangleFace(faceList, q + columns, q + 1, q + columns + 1);
            }
        }
    }
    mode->subEntityTraits().setSelectionMarker(2);
    if (regen == kAcGiRenderCommand) {
        mode->geometry().shell(points.length(), points.asArrayPtr(), faceList.length(),
                               faceList.asArrayPtr());
        return;
    }
    const int triangles = faceList.length() / 4;
    std::vector<Adesk::UInt8> edges;
    edges.reserve(3 * triangles);
    const Adesk::UInt8 inner = regen == kAcGiHideOrShadeCommand ? 2 : 0;
    for (int t = 0; t < triangles; t += 2)
        edges.insert(edges.end(), {1, inner, inner, inner, inner, 1});
    if (regen != kAcGiHideOrShadeCommand) {
        const std::vector<Adesk::UInt8> flags = markFrontFaces(mode, faceList, points);
        for (int t = 0; t < triangles; ++t) {
            if (flags[t] == 0)
                continue;
            const int previous = (t + triangles - 1) % triangles, next = (t + 1) % triangles;
            if (flags[previous] == 0)
                edges[3 * t + (t % 2 == 0 ? 2 : 0)] = 1;
            if (flags[next] == 0)
                edges[3 * t + 1] = 1;
        }
    }
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    OvCustSilhouettesOn silhouettes;
    mode->subEntityTraits().setSelectionMarker(2);
    mode->geometry().shell(points.length(), points.asArrayPtr(), faceList.length(),
                           faceList.asArrayPtr(), &edgeData);
}

void Ov_RePad::viewportDrawWireFrame(AcGiViewportDraw* mode) {
    viewportDrawShell(mode);
}

void Ov_RePad::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    if (ov_Cust_savesProxyGraphics())
        worldDrawMesh(mode, kAcGiVisible);
}
