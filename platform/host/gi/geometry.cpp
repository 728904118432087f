/* geometry.cpp - the recorder's geometry: each primitive is checked, taken to world
 * coordinates and appended to the display list with the traits in force. */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AcGeCircArc3d.h"
#include "gi_internal.h"

namespace ovgi {

namespace {

/* Copies count entries of an optional array (nothing for null). */
template <class T> void copyArray(std::vector<T>& to, const T* from, std::size_t count) {
    // With a null source the target vector is left as it is, and the callers' vectors start empty.
    if (from != nullptr)
        to.assign(from, from + count);
}

// AcGiEdgeData may give any of its three arrays or none. Each one given is read for exactly edges
// entries.
void copyEdgeData(PrimitiveList::FacetData& to, const AcGiEdgeData* data, std::size_t edges) {
    if (data == nullptr)
        return;
    copyArray(to.edgeVisibility, data->visibility(), edges);
    copyArray(to.edgeColors, data->colors(), edges);
    copyArray(to.edgeMarkers, data->selectionMarkers(), edges);
}

// The same for faces, each array read for faces entries.
void copyFaceData(PrimitiveList::FacetData& to, const AcGiFaceData* data, std::size_t faces) {
    if (data == nullptr)
        return;
    copyArray(to.faceVisibility, data->visibility(), faces);
    copyArray(to.faceColors, data->colors(), faces);
    copyArray(to.faceMarkers, data->selectionMarkers(), faces);
}

/* Takes count points from model to world coordinates. */
void toWorld(const AcGeMatrix3d& transform, const AcGePoint3d* points, std::size_t count,
             AcGePoint3d* world) {
    // world must have room for count points. It is the run the display list just handed out.
    for (std::size_t i = 0; i < count; ++i)
        world[i] = transform * points[i];
}

/* The vector's direction at any length: scaled by its largest component before it is
 * normalised, so that a vector far shorter than the normalising tolerance (the side of a
 * circle a millionth across) or one whose squared length overflows keeps its direction. The
 * zero vector stays zero. */
AcGeVector3d unitOf(const AcGeVector3d& vector) {
    // Example: (3e-9, 4e-9, 0) is divided by 4e-9 to give (0.75, 1, 0), which normalises to (0.6,
    // 0.8, 0).
    const double largest =
        std::max(std::fabs(vector.x), std::max(std::fabs(vector.y), std::fabs(vector.z)));
    return largest > 0.0 && std::isfinite(largest) ? (vector / largest).normal() : vector;
}

/* Collinear or coincident points define no circle: the sides from the first point are judged
 * by their directions, so that three points define a circle at any size. */
bool definesCircle(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& third) {
    // The cross product of the two unit sides is zero only when the sides are parallel or one of
    // them is zero. Example: (0,0,0), (1e-7,0,0) and (0,1e-7,0) give units (1,0,0) and (0,1,0),
    // whose cross product (0,0,1) is not zero.
    return !unitOf(second - first).crossProduct(unitOf(third - first)).isZeroLength();
}

} // namespace

// Walks the face list as a run of loops, each a count followed by that many vertex indices. A
// positive count starts a face; a negative count is a loop added to the face before it. Edges are
// the sum of loop lengths and faces are the positive counts. Example: vertexCount 4 and list
// {4,0,1,2,3,-3,0,1,2} give 7 edges and 1 face. An empty list fails.
bool countShell(Adesk::UInt32 vertexCount, Adesk::UInt32 size, const Adesk::Int32* list,
                std::size_t& edges, std::size_t& faces) {
    edges = faces = 0;
    std::size_t at = 0;
    while (at < size) {
        const long long count = list[at];
        const long long loop = std::llabs(count);
        // Refuses a zero count, a negative loop before any face, and a loop whose indices would
        // run past the end. Example: size 5 at 0 takes a count of 4 but not 5.
        if (count == 0 || (count < 0 && faces == 0) || loop > (long long)(size - at - 1))
            return false;
        for (long long i = 1; i <= loop; ++i) {
            const Adesk::Int32 index = list[at + (std::size_t)i];
            if (index < 0 || (Adesk::UInt32)index >= vertexCount)
                return false;
        }
        // Loops are closed, so a loop of n vertices has n edges.
        edges += (std::size_t)loop;
        if (count > 0)
            ++faces;
        at += (std::size_t)loop + 1;
    }
    return faces > 0;
}

template <class Base>
void RecordingGeometry<Base>::getModelToWorldTransform(AcGeMatrix3d& transform) const {
    // The composed transform on top of the model stack.
    transform = m_state.modelToWorld();
}

template <class Base>
void RecordingGeometry<Base>::getWorldToModelTransform(AcGeMatrix3d& transform) const {
    // Every pushed transform is non-singular, so the composition can be inverted.
    transform = m_state.modelToWorld().inverse();
}

// The new top is current times transform, so the pushed matrix acts on model points first. A
// singular matrix is refused so the stack stays invertible.
template <class Base>
bool RecordingGeometry<Base>::pushModelTransform(const AcGeMatrix3d& transform) {
    if (transform.isSingular())
        return false;
    m_state.modelStack.push_back(m_state.modelToWorld() * transform);
    return true;
}

// The stack is never popped down to modelFloor entries or below; such a pop returns false.
template <class Base> bool RecordingGeometry<Base>::popModelTransform() {
    if (m_state.modelStack.size() <= m_state.modelFloor)
        return false;
    m_state.modelStack.pop_back();
    return true;
}

template <class Base>
bool RecordingGeometry<Base>::polyline(Adesk::UInt32 count, const AcGePoint3d* points,
                                       const AcGeVector3d* normal, Adesk::GsMarker baseMarker) {
    // Ordinary polylines are recorded as not given in eye coordinates.
    return recordPolyline(count, points, normal, baseMarker, false);
}

template <class Base>
bool RecordingGeometry<Base>::recordPolyline(Adesk::UInt32 count, const AcGePoint3d* points,
                                             const AcGeVector3d* normal, Adesk::GsMarker baseMarker,
                                             bool fromEye) {
    // Fewer than two points or a null array is skipped. The result is false, meaning go on, unless
    // recording was aborted.
    if (count < 2 || points == nullptr || m_state.aborted)
        return m_state.aborted;
    const AcGeMatrix3d& transform = m_state.modelToWorld();
    AcGeVector3d worldNormal;
    // A zero normal counts as none.
    const bool hasNormal = normal != nullptr && !normal->isZeroLength();
    // The normal is transformed as a vector and renormalised to unit length.
    if (hasNormal)
        worldNormal = (transform * *normal).normal();
    // The world points are written straight into the run the list returns, with no extra copy.
    toWorld(transform, points, count,
            m_state.list.primitives.addPolyline(m_state.traits.values, m_viewportPass, count,
                                                hasNormal ? &worldNormal : nullptr, baseMarker,
                                                fromEye));
    return false;
}

template <class Base>
bool RecordingGeometry<Base>::polygon(Adesk::UInt32 count, const AcGePoint3d* points) {
    // A polygon needs at least three points.
    if (count < 3 || points == nullptr || m_state.aborted)
        return m_state.aborted;
    toWorld(m_state.modelToWorld(), points, count,
            m_state.list.primitives.addPolygon(m_state.traits.values, m_viewportPass, count));
    return false;
}

template <class Base>
bool RecordingGeometry<Base>::circle(const AcGePoint3d& center, double radius,
                                     const AcGeVector3d& normal) {
    // A full turn that starts along the normal's perpendicular vector.
    return arc(PrimitiveKind::kCircle, center, radius, normal, normal.perpVector(),
               2.0 * 3.14159265358979323846, kAcGiArcSimple);
}

template <class Base>
bool RecordingGeometry<Base>::circle(const AcGePoint3d& first, const AcGePoint3d& second,
                                     const AcGePoint3d& third) {
    // Degenerate points are skipped before AcGeCircArc3d is built from them.
    if (!definesCircle(first, second, third))
        return m_state.aborted;
    // The circle through the three points gives the center, radius, normal and reference vector.
    const AcGeCircArc3d through(first, second, third);
    return arc(PrimitiveKind::kCircle, through.center(), through.radius(), through.normal(),
               through.refVec(), 2.0 * 3.14159265358979323846, kAcGiArcSimple);
}

template <class Base>
bool RecordingGeometry<Base>::circularArc(const AcGePoint3d& center, double radius,
                                          const AcGeVector3d& normal,
                                          const AcGeVector3d& startVector, double sweepAngle,
                                          AcGiArcType arcType) {
    return arc(PrimitiveKind::kCircularArc, center, radius, normal, startVector, sweepAngle,
               arcType);
}

/* The world normal is the cross product of the images of two in-plane axes, which keeps the
 * arc's turning sense under a mirroring transform. Directions are taken by unitOf, so that an
 * arc of any radius, under a transform of any scale, keeps its plane. */
template <class Base>
bool RecordingGeometry<Base>::arc(PrimitiveKind kind, const AcGePoint3d& center, double radius,
                                  const AcGeVector3d& normal, const AcGeVector3d& startVector,
                                  double sweepAngle, AcGiArcType arcType) {
    // !(radius > 0.0) also rejects a NaN radius.
    const AcGeVector3d unitNormal = unitOf(normal);
    if (!(radius > 0.0) || unitNormal.isZeroLength())
        return m_state.aborted;
    const AcGeVector3d start = unitOf(startVector);
    // Removes the start vector's part along the normal. Example: normal (0,0,1) and start (1,0,1)
    // give a unit start of (0.707,0,0.707) and inPlane (0.707,0,0). A start along the normal
    // leaves nothing and the arc is skipped.
    const AcGeVector3d inPlane = start - unitNormal * start.dotProduct(unitNormal);
    if (inPlane.isZeroLength() || m_state.aborted)
        return m_state.aborted;
    const AcGeMatrix3d& transform = m_state.modelToWorld();
    // u is the image of the radius vector at the start and v the image of the radius vector a
    // quarter turn on.
    const AcGeVector3d u = transform * (inPlane.normal() * radius);
    const AcGeVector3d v = transform * (unitNormal.crossProduct(inPlane.normal()) * radius);
    // The world radius is the length of u. Example: under a uniform scale of 2, radius 3 is
    // recorded as 6. hasNormal is always true here.
    m_state.list.primitives.addArc(m_state.traits.values, m_viewportPass, kind, transform * center,
                                   u.length(), unitOf(unitOf(u).crossProduct(unitOf(v))), true,
                                   unitOf(u), sweepAngle, arcType);
    return false;
}

template <class Base>
bool RecordingGeometry<Base>::circularArc(const AcGePoint3d& start, const AcGePoint3d& point,
                                          const AcGePoint3d& end, AcGiArcType arcType) {
    // The sweep is the end angle minus the start angle, measured from the reference vector.
    if (!definesCircle(start, point, end))
        return m_state.aborted;
    const AcGeCircArc3d through(start, point, end);
    return arc(PrimitiveKind::kCircularArc, through.center(), through.radius(), through.normal(),
               through.refVec(), through.endAng() - through.startAng(), arcType);
}

template <class Base>
bool RecordingGeometry<Base>::mesh(Adesk::UInt32 rows, Adesk::UInt32 columns,
                                   const AcGePoint3d* vertices, const AcGiEdgeData* edgeData,
                                   const AcGiFaceData* faceData, const AcGiVertexData*) {
    // A mesh needs at least two rows and two columns.
    if (rows < 2 || columns < 2 || vertices == nullptr || m_state.aborted)
        return m_state.aborted;
    const std::size_t count = (std::size_t)rows * columns;
    PrimitiveList::FacetData data;
    data.rows = rows;
    data.columns = columns;
    // Edges of a grid: rows × (columns-1) along the rows plus (rows-1) × columns across them.
    // Example: 3×4 gives 9 + 8 = 17 edges and 2 × 3 = 6 faces.
    copyEdgeData(data, edgeData,
                 (std::size_t)rows * (columns - 1) + (std::size_t)(rows - 1) * columns);
    copyFaceData(data, faceData, (std::size_t)(rows - 1) * (columns - 1));
    toWorld(m_state.modelToWorld(), vertices, count,
            m_state.list.primitives.addFacets(m_state.traits.values, m_viewportPass,
                                              PrimitiveKind::kMesh, count, std::move(data)));
    return false;
}

template <class Base>
bool RecordingGeometry<Base>::shell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                                    Adesk::UInt32 faceListSize, const Adesk::Int32* faceList,
                                    const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                                    const AcGiVertexData*, const struct resbuf*) {
    std::size_t edges = 0;
    std::size_t faces = 0;
    if (vertices == nullptr || faceList == nullptr ||
        !countShell(vertexCount, faceListSize, faceList, edges, faces) || m_state.aborted)
        return m_state.aborted;
    PrimitiveList::FacetData data;
    // The face list is kept as given; countShell has already checked it.
    data.faceList.assign(faceList, faceList + faceListSize);
    copyEdgeData(data, edgeData, edges);
    copyFaceData(data, faceData, faces);
    // All vertexCount vertices are transformed and stored, whether the face list uses them or not.
    toWorld(m_state.modelToWorld(), vertices, vertexCount,
            m_state.list.primitives.addFacets(m_state.traits.values, m_viewportPass,
                                              PrimitiveKind::kShell, vertexCount, std::move(data)));
    return false;
}

template <class Base>
bool RecordingGeometry<Base>::text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                   const AcGeVector3d& direction, double height, double width,
                                   double oblique, const TCHAR* message) {
    if (message == nullptr || m_state.aborted)
        return m_state.aborted;
    const AcGeMatrix3d& transform = m_state.modelToWorld();
    // Height is scaled by the transform's scale factor; width and oblique are kept as given.
    // hasNormal reflects whether the model normal was non-zero.
    m_state.list.primitives.addText(m_state.traits.values, m_viewportPass, transform * position,
                                    (transform * normal).normal(), !normal.isZeroLength(),
                                    (transform * direction).normal(), height * transform.scale(),
                                    width, oblique, message);
    return false;
}

template <class Base> bool RecordingGeometry<Base>::draw(AcGiDrawable* drawable) {
    // Nested drawables go to the shared state, which records them into the same list.
    return m_state.draw(drawable);
}

// Points given in eye coordinates are taken to model coordinates with the viewport's transform.
// They are copied because the input is const. recordPolyline then applies model-to-world as usual
// and records them as fromEye, with no normal and no marker.
bool RecordingViewportGeometry::polylineEye(Adesk::UInt32 count, const AcGePoint3d* points) {
    if (count < 2 || points == nullptr)
        return m_state.aborted;
    AcGeMatrix3d eyeToModel;
    m_state.viewport.getEyeToModelTransform(eyeToModel);
    std::vector<AcGePoint3d> model(points, points + count);
    for (AcGePoint3d& point : model)
        point.transformBy(eyeToModel);
    return recordPolyline(count, model.data(), nullptr, -1, true);
}

// Explicit instantiations so the definitions in this file exist for both the world and the
// viewport geometry bases.
template class RecordingGeometry<AcGiWorldGeometry>;
template class RecordingGeometry<AcGiViewportGeometry>;

} // namespace ovgi
