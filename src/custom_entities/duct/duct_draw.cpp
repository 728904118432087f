/* duct_draw.cpp - Ov_Duct's drawing: the corner points of its two end sections, and what it
 * draws for each draw-mode word, regeneration type and render mode (centre line, edges,
 * mesh, shell of the side walls), for proxy graphics and in architectural section commands. */
#include "cust_centerline.h"
#include "cust_dict.h"
#include "cust_draw.h"
#include "cust_settings.h"
#include "db_database.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "ov_cust_settings.h"
#include "ov_duct.h"

namespace {

/* Selection markers of the duct's graphics. */
const Adesk::GsMarker kMeshMarker = 2;
const Adesk::GsMarker kEdgeMarker = 3;

/* Appends the corners of one section: centre, height and width vectors (full sizes). */
void appendSection(const AcGePoint3d& center, const AcGeVector3d& height, const AcGeVector3d& width,
                   bool open, AcGePoint3dArray& points) {
    AcGePoint3d p = center + width / 2.0 + height / 2.0;
    points.append(p);
    p -= height;
    points.append(p);
    p -= width;
    points.append(p);
    p += height;
    points.append(p);
    if (!open) {
        p += width;
        points.append(p);
    }
}

/* Projects points [from, to) along the axis onto the face through the end point, when the
 * face's normal is neither zero nor along the axis. */
void projectOntoFace(AcGePoint3dArray& points, int from, int to, const AcGePoint3d& endPoint,
                     const AcGeVector3d& normal, const AcGeVector3d& axis) {
    if (normal.isZeroLength() || normal.isParallelTo(axis))
        return;
    const AcGePlane face(endPoint, normal);
    for (int i = from; i < to; ++i)
        points[i] = points[i].project(face, axis);
}

} // namespace

void Ov_Duct::buildVertexList(const AcGePoint3d& start, const AcGePoint3d& end,
                              const std::array<double, 4>& sizes, bool open,
                              AcGePoint3dArray& points) const {
    const AcGeVector3d axis = end - start;
    const AcGeVector3d width = mRefVec.normal();
    const bool startSquare = mStartNormal.isZeroLength() || mStartNormal == mEndNormal;
    const bool endSquare = mEndNormal.isZeroLength() || mEndNormal == mStartNormal;
    /* Across unit directions: the vectors a scaling leaves short give an up direction at any
     * size of the duct. */
    const AcGeVector3d startUp = width.crossProduct((startSquare ? axis : -mStartNormal).normal());
    const AcGeVector3d endUp = width.crossProduct((endSquare ? axis : mEndNormal).normal());
    const int first = points.length();
    appendSection(start, startUp.normal() * sizes[1], width * sizes[0], open, points);
    const int second = points.length();
    appendSection(end, endUp.normal() * sizes[3], width * sizes[2], open, points);
    projectOntoFace(points, first, second, start, mStartNormal, axis);
    projectOntoFace(points, second, points.length(), end, mEndNormal, axis);
}

void Ov_Duct::getVertexList(AcGePoint3dArray& points) const {
    buildVertexList(mStartPoint, mEndPoint, {mStartWidth, mStartHeight, mEndWidth, mEndHeight},
                    topIsOpen() != 0, points);
}

std::vector<std::pair<int, int>> Ov_Duct::edgeIndices(int pointCount) {
    const int sides = pointCount == 8 ? 3 : 4;
    const int ring = sides + 1;
    std::vector<std::pair<int, int>> edges;
    for (int i = 0; i < sides; ++i) {
        edges.emplace_back(i, i + 1);
        edges.emplace_back(ring + i, ring + i + 1);
        edges.emplace_back(i, ring + i);
    }
    if (pointCount == 8)
        edges.emplace_back(3, 7);
    return edges;
}

void Ov_Duct::viewportDrawCenterLine(AcGiViewportDraw* mode) const {
    ov_Cust_drawEntityCenterLine(objectId(), mode, mStartPoint, mEndPoint);
}

void Ov_Duct::viewportDrawNonSilhItems(AcGiViewportDraw* mode) const {
    AcGePoint3dArray points;
    getVertexList(points);
    mode->subEntityTraits().setSelectionMarker(kEdgeMarker);
    for (const auto& edge : edgeIndices(points.length())) {
        const AcGePoint3d segment[2] = {points[edge.first], points[edge.second]};
        mode->geometry().polyline(2, segment);
    }
}

/* The mesh's rows are the two sections; its columns come from the vertex list itself, so a
 * record whose stored densities disagree with its open-top bit never reads past it. */
void Ov_Duct::drawMesh(AcGiCommonDraw* mode, AcGiVisibility visibility) const {
    AcGePoint3dArray points;
    getVertexList(points);
    const Adesk::UInt32 rows = 2, columns = static_cast<Adesk::UInt32>(points.length()) / 2;
    std::vector<Adesk::UInt8> edges(rows * (columns - 1) + (rows - 1) * columns,
                                    static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    mode->subEntityTraits().setSelectionMarker(kMeshMarker);
    mode->rawGeometry()->mesh(rows, columns, points.asArrayPtr(), &edgeData);
}

void Ov_Duct::drawShell(AcGiCommonDraw* mode, AcGiVisibility visibility) const {
    AcGePoint3dArray points;
    getVertexList(points);
    std::vector<Adesk::Int32> faces;
    std::vector<Adesk::UInt8> edges;
    if (points.length() == 8) {
        /* The wall on the -W side, the wall on the +W side and the bottom. */
        const Adesk::Int32 triangles[6][3] = {{3, 6, 2}, {6, 3, 7}, {4, 1, 5},
                                              {1, 4, 0}, {1, 6, 2}, {6, 1, 5}};
        for (const auto& triangle : triangles) {
            faces.insert(faces.end(), {3, triangle[0], triangle[1], triangle[2]});
            edges.insert(edges.end(), {kAcGiInvisible, kAcGiVisible, kAcGiVisible});
        }
    } else {
        const Adesk::Int32 sides = points.length() / 2 - 1;
        const auto shown = static_cast<Adesk::UInt8>(visibility);
        for (Adesk::Int32 i = 0; i < sides; ++i) {
            faces.insert(faces.end(), {3, i, i + 1, i + sides + 1});
            faces.insert(faces.end(), {3, i + sides + 1, i + 1, i + sides + 2});
            edges.insert(edges.end(), {shown, kAcGiInvisible, shown});
            edges.insert(edges.end(), {kAcGiInvisible, shown, shown});
        }
    }
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    mode->subEntityTraits().setSelectionMarker(kMeshMarker);
    mode->rawGeometry()->shell(static_cast<Adesk::UInt32>(points.length()), points.asArrayPtr(),
                               static_cast<Adesk::UInt32>(faces.size()), faces.data(), &edgeData);
}

void Ov_Duct::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    const AcGiRegenType regenType = mode->regenType();
    const int renderMode = ov_Cust_getShadeMode(mode, nullptr);
    const int word = ov_Cust_getViewportDrawMode(mode);
    ov_Cust_drawBodyView(
        word, regenType, renderMode,
        {[&] { drawMesh(mode, kAcGiVisible); }, [&] { viewportDrawCenterLine(mode); },
         [&] { viewportDrawNonSilhItems(mode); },
         [&] {
             viewportDrawNonSilhItems(mode);
             drawShell(mode, kAcGiInvisible);
         },
         [&] { drawShell(mode, kAcGiVisible); }, [&] { drawShell(mode, kAcGiInvisible); },
         [&] {
             drawShell(mode, kAcGiSilhouette);
             return true;
         }});
}

void Ov_Duct::getDrawables() {
    /* Walls 0.001 thick. */
    ov_Cust_cacheSectionSolid(mDrawables, asAcDb3dSolid(), -0.001 * 1.0);
}

void Ov_Duct::worldDrawADT(AcGiWorldDraw* mode) {
    getDrawables();
    ov_Cust_drawCachedDrawables(mode, mDrawables);
}

bool Ov_Duct::worldDraw(AcGiWorldDraw* mode) {
    if (ov_Cust_isSectionCommandActive()) {
        worldDrawADT(mode);
        return true;
    }
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    return mode->regenAbort();
}

void Ov_Duct::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    if (ov_Cust_savesProxyGraphics())
        drawMesh(mode, kAcGiVisible);
}
