/* gi_geometry.h - the primitives a drawing context draws: polylines, polygons, circles and
 * circular arcs, meshes, shells, text and nested drawables, in model coordinates. */
#pragma once

#include "AcGeMatrix3d.h"
#include "gi_drawable.h"
#include "tchar.h"

struct resbuf;

/* Every primitive answers true when the drawing should stop (the regeneration was aborted;
 * nothing is drawn then), false otherwise. Points are model coordinates: the model transform
 * (the identity unless pushed) takes them to world coordinates. Arrays are read, not kept. */
class OV_HOST_API AcGiGeometry {
public:
    virtual ~AcGiGeometry() = default;

    /* The transforms between world and model coordinates (inverses of each other). */
    virtual void getModelToWorldTransform(AcGeMatrix3d& transform) const = 0;
    virtual void getWorldToModelTransform(AcGeMatrix3d& transform) const = 0;
    /* Makes model coordinates those of the transform applied on top of the present ones (a
     * block's entities drawn inside a reference). false for a singular transform (nothing
     * pushed). Each successful push needs one pop; a pop without a push answers false. */
    virtual bool pushModelTransform(const AcGeMatrix3d& transform) = 0;
    virtual bool popModelTransform() = 0;

    /* An open polyline of count points (count below 2 draws nothing). The normal (null: none)
     * is the plane of the points; a base marker other than -1 numbers the segments: segment
     * i gets selection marker baseMarker + i. */
    virtual bool polyline(Adesk::UInt32 count, const AcGePoint3d* points,
                          const AcGeVector3d* normal = nullptr,
                          Adesk::GsMarker baseMarker = -1) = 0;
    /* A closed polygon (count below 3 draws nothing), filled by the fill type. */
    virtual bool polygon(Adesk::UInt32 count, const AcGePoint3d* points) = 0;
    /* A circle by centre, radius and plane normal; a radius of 0 or below or a zero normal
     * draws nothing. */
    virtual bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) = 0;
    /* The circle through three points; collinear or coincident points draw nothing. */
    virtual bool circle(const AcGePoint3d& first, const AcGePoint3d& second,
                        const AcGePoint3d& third) = 0;
    /* An arc by centre, radius, plane normal, start vector (from the centre to the start) and
     * sweep angle (counter-clockwise about the normal; negative turns the other way). */
    virtual bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                             const AcGeVector3d& startVector, double sweepAngle,
                             AcGiArcType arcType = kAcGiArcSimple) = 0;
    /* The arc from start through point to end; collinear or coincident points draw
     * nothing. */
    virtual bool circularArc(const AcGePoint3d& start, const AcGePoint3d& point,
                             const AcGePoint3d& end, AcGiArcType arcType = kAcGiArcSimple) = 0;
    /* A grid of rows x columns vertices, row after row. Its edges are numbered first along
     * the rows (rows x (columns - 1)), then along the columns ((rows - 1) x columns); its
     * faces row by row ((rows - 1) x (columns - 1)). Fewer than 2 rows or columns draws
     * nothing. */
    virtual bool mesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertices,
                      const AcGiEdgeData* edgeData = nullptr,
                      const AcGiFaceData* faceData = nullptr,
                      const AcGiVertexData* vertexData = nullptr) = 0;
    /* Faces over a vertex list. The face list holds, per face, its vertex count n and n
     * vertex indices; edges are numbered face by face, n per face (first to second vertex
     * ... last to first). A negative count starts a hole of the face before. A face list
     * that runs past its size, a zero count or an index outside the vertices draws nothing
     * and answers false. */
    virtual bool shell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                       Adesk::UInt32 faceListSize, const Adesk::Int32* faceList,
                       const AcGiEdgeData* edgeData = nullptr,
                       const AcGiFaceData* faceData = nullptr,
                       const AcGiVertexData* vertexData = nullptr,
                       const struct resbuf* extraData = nullptr) = 0;
    /* A text at position in the plane of normal, along direction, with height, width factor
     * and oblique angle. Null text draws nothing. */
    virtual bool text(const AcGePoint3d& position, const AcGeVector3d& normal,
                      const AcGeVector3d& direction, double height, double width, double oblique,
                      const TCHAR* message) = 0;
    /* Draws a drawable inside this one as the host draws it: its attributes, its worldDraw
     * and, when that answers false and there is a viewport, its viewportDraw. The traits in
     * force before are restored afterwards. */
    virtual bool draw(AcGiDrawable* drawable) = 0;
};

class OV_HOST_API AcGiWorldGeometry : public AcGiGeometry {};

class OV_HOST_API AcGiViewportGeometry : public AcGiGeometry {
public:
    /* A polyline given in the viewport's eye coordinates. */
    virtual bool polylineEye(Adesk::UInt32 count, const AcGePoint3d* points) = 0;
};
