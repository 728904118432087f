/* geometry.cpp - the recorder's geometry: each primitive is checked, taken to world
 * coordinates and appended to the display list with the traits in force. */
#include <cstdlib>

#include "AcGeCircArc3d.h"
#include "gi_internal.h"

namespace ovgi {

namespace {

/* Copies count entries of an optional array (nothing for null). */
template <class T> void copyArray(std::vector<T>& to, const T* from, std::size_t count) {
    if (from != nullptr)
        to.assign(from, from + count);
}

void copyEdgeData(Primitive& primitive, const AcGiEdgeData* data, std::size_t edges) {
    if (data == nullptr)
        return;
    copyArray(primitive.edgeVisibility, data->visibility(), edges);
    copyArray(primitive.edgeColors, data->colors(), edges);
    copyArray(primitive.edgeMarkers, data->selectionMarkers(), edges);
}

void copyFaceData(Primitive& primitive, const AcGiFaceData* data, std::size_t faces) {
    if (data == nullptr)
        return;
    copyArray(primitive.faceVisibility, data->visibility(), faces);
    copyArray(primitive.faceColors, data->colors(), faces);
    copyArray(primitive.faceMarkers, data->selectionMarkers(), faces);
}

/* Counts the edges and faces of a shell's face list; false when the list is malformed: a
 * zero count, a hole before any face, a loop running past the list, an index outside the
 * vertices. */
bool countShell(Adesk::UInt32 vertexCount, Adesk::UInt32 size, const Adesk::Int32* list,
                std::size_t& edges, std::size_t& faces) {
    edges = faces = 0;
    std::size_t at = 0;
    while (at < size) {
        const long long count = list[at];
        const long long loop = std::llabs(count);
        if (count == 0 || (count < 0 && faces == 0) || loop > (long long)(size - at - 1))
            return false;
        for (long long i = 1; i <= loop; ++i) {
            const Adesk::Int32 index = list[at + (std::size_t)i];
            if (index < 0 || (Adesk::UInt32)index >= vertexCount)
                return false;
        }
        edges += (std::size_t)loop;
        if (count > 0)
            ++faces;
        at += (std::size_t)loop + 1;
    }
    return faces > 0;
}

/* Collinear or coincident points define no circle. */
bool definesCircle(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& third) {
    return !(second - first).crossProduct(third - first).isZeroLength();
}

} // namespace

template <class Base> Primitive* RecordingGeometry<Base>::append(PrimitiveKind kind) {
    if (m_state.aborted)
        return nullptr;
    m_state.list.primitives.emplace_back();
    Primitive& primitive = m_state.list.primitives.back();
    primitive.kind = kind;
    primitive.traits = m_state.traits.values;
    primitive.inViewportDraw = m_viewportPass;
    return &primitive;
}

template <class Base>
void RecordingGeometry<Base>::getModelToWorldTransform(AcGeMatrix3d& transform) const {
    transform = m_state.modelToWorld();
}

template <class Base>
void RecordingGeometry<Base>::getWorldToModelTransform(AcGeMatrix3d& transform) const {
    transform = m_state.modelToWorld().inverse();
}

template <class Base>
bool RecordingGeometry<Base>::pushModelTransform(const AcGeMatrix3d& transform) {
    if (transform.isSingular())
        return false;
    m_state.modelStack.push_back(m_state.modelToWorld() * transform);
    return true;
}

template <class Base> bool RecordingGeometry<Base>::popModelTransform() {
    if (m_state.modelStack.size() <= m_state.modelFloor)
        return false;
    m_state.modelStack.pop_back();
    return true;
}

template <class Base>
bool RecordingGeometry<Base>::polyline(Adesk::UInt32 count, const AcGePoint3d* points,
                                       const AcGeVector3d* normal, Adesk::GsMarker baseMarker) {
    if (count < 2 || points == nullptr)
        return m_state.aborted;
    Primitive* primitive = append(PrimitiveKind::kPolyline);
    if (primitive == nullptr)
        return true;
    const AcGeMatrix3d& toWorld = m_state.modelToWorld();
    primitive->points.reserve(count);
    for (Adesk::UInt32 i = 0; i < count; ++i)
        primitive->points.push_back(toWorld * points[i]);
    if (normal != nullptr && !normal->isZeroLength()) {
        primitive->normal = (toWorld * *normal).normal();
        primitive->hasNormal = true;
    }
    primitive->baseMarker = baseMarker;
    return false;
}

template <class Base>
bool RecordingGeometry<Base>::polygon(Adesk::UInt32 count, const AcGePoint3d* points) {
    if (count < 3 || points == nullptr)
        return m_state.aborted;
    Primitive* primitive = append(PrimitiveKind::kPolygon);
    if (primitive == nullptr)
        return true;
    primitive->points.reserve(count);
    for (Adesk::UInt32 i = 0; i < count; ++i)
        primitive->points.push_back(m_state.modelToWorld() * points[i]);
    return false;
}

template <class Base>
bool RecordingGeometry<Base>::circle(const AcGePoint3d& center, double radius,
                                     const AcGeVector3d& normal) {
    return arc(PrimitiveKind::kCircle, center, radius, normal, normal.perpVector(),
               2.0 * 3.14159265358979323846, kAcGiArcSimple);
}

template <class Base>
bool RecordingGeometry<Base>::circle(const AcGePoint3d& first, const AcGePoint3d& second,
                                     const AcGePoint3d& third) {
    if (!definesCircle(first, second, third))
        return m_state.aborted;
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
 * arc's turning sense under a mirroring transform. */
template <class Base>
bool RecordingGeometry<Base>::arc(PrimitiveKind kind, const AcGePoint3d& center, double radius,
                                  const AcGeVector3d& normal, const AcGeVector3d& startVector,
                                  double sweepAngle, AcGiArcType arcType) {
    if (!(radius > 0.0) || normal.isZeroLength())
        return m_state.aborted;
    const AcGeVector3d unitNormal = normal.normal();
    const AcGeVector3d inPlane = startVector - unitNormal * startVector.dotProduct(unitNormal);
    if (inPlane.isZeroLength())
        return m_state.aborted;
    Primitive* primitive = append(kind);
    if (primitive == nullptr)
        return true;
    const AcGeMatrix3d& toWorld = m_state.modelToWorld();
    const AcGeVector3d u = toWorld * (inPlane.normal() * radius);
    const AcGeVector3d v = toWorld * (unitNormal.crossProduct(inPlane.normal()) * radius);
    primitive->center = toWorld * center;
    primitive->radius = u.length();
    primitive->normal = u.crossProduct(v).normal();
    primitive->hasNormal = true;
    primitive->startVector = u.normal();
    primitive->sweepAngle = sweepAngle;
    primitive->arcType = arcType;
    return false;
}

template <class Base>
bool RecordingGeometry<Base>::circularArc(const AcGePoint3d& start, const AcGePoint3d& point,
                                          const AcGePoint3d& end, AcGiArcType arcType) {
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
    if (rows < 2 || columns < 2 || vertices == nullptr)
        return m_state.aborted;
    Primitive* primitive = append(PrimitiveKind::kMesh);
    if (primitive == nullptr)
        return true;
    const std::size_t count = (std::size_t)rows * columns;
    primitive->points.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        primitive->points.push_back(m_state.modelToWorld() * vertices[i]);
    primitive->rows = rows;
    primitive->columns = columns;
    copyEdgeData(*primitive, edgeData,
                 (std::size_t)rows * (columns - 1) + (std::size_t)(rows - 1) * columns);
    copyFaceData(*primitive, faceData, (std::size_t)(rows - 1) * (columns - 1));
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
        !countShell(vertexCount, faceListSize, faceList, edges, faces))
        return m_state.aborted;
    Primitive* primitive = append(PrimitiveKind::kShell);
    if (primitive == nullptr)
        return true;
    primitive->points.reserve(vertexCount);
    for (Adesk::UInt32 i = 0; i < vertexCount; ++i)
        primitive->points.push_back(m_state.modelToWorld() * vertices[i]);
    primitive->faceList.assign(faceList, faceList + faceListSize);
    copyEdgeData(*primitive, edgeData, edges);
    copyFaceData(*primitive, faceData, faces);
    return false;
}

template <class Base>
bool RecordingGeometry<Base>::text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                   const AcGeVector3d& direction, double height, double width,
                                   double oblique, const TCHAR* message) {
    if (message == nullptr)
        return m_state.aborted;
    Primitive* primitive = append(PrimitiveKind::kText);
    if (primitive == nullptr)
        return true;
    const AcGeMatrix3d& toWorld = m_state.modelToWorld();
    primitive->center = toWorld * position;
    primitive->normal = (toWorld * normal).normal();
    primitive->hasNormal = !normal.isZeroLength();
    primitive->direction = (toWorld * direction).normal();
    primitive->height = height * toWorld.scale();
    primitive->widthFactor = width;
    primitive->oblique = oblique;
    primitive->text = message;
    return false;
}

template <class Base> bool RecordingGeometry<Base>::draw(AcGiDrawable* drawable) {
    return m_state.draw(drawable);
}

bool RecordingViewportGeometry::polylineEye(Adesk::UInt32 count, const AcGePoint3d* points) {
    if (count < 2 || points == nullptr)
        return m_state.aborted;
    AcGeMatrix3d eyeToModel;
    m_state.viewport.getEyeToModelTransform(eyeToModel);
    std::vector<AcGePoint3d> model(points, points + count);
    for (AcGePoint3d& point : model)
        point.transformBy(eyeToModel);
    if (polyline(count, model.data(), nullptr, -1))
        return true;
    m_state.list.primitives.back().fromEye = true;
    return false;
}

template class RecordingGeometry<AcGiWorldGeometry>;
template class RecordingGeometry<AcGiViewportGeometry>;

} // namespace ovgi
