/* kept_record_extents.cpp - the extents of an entity record kept as it is, from its point
 * groups, by the form its type gives them in. */
#include "kept_record_extents.h"

#include <array>
#include <cmath>
#include <vector>

#include "AcGeMatrix3d.h"
#include "dxf_groups.h"
#include "entity_values.h"
#include "polyline_segments.h"

namespace ovdb {

namespace {

/* How a type gives the points that place it. */
enum class Form {
    kWorld,  // points in the world
    kPlane,  // points in the plane of its normal, at its elevation (38) where they have no z
    kBulged, // vertices in that plane (10), each with the bulge (42) of the segment it starts
    kCircle, // a centre in the plane and a radius (40)
    kImage,  // a corner (10), the vectors of a pixel (11, 12) and the size in pixels (13)
    kText,   // a corner (10) of a box of its size along its direction (11)
    kNone,   // none: the record reaches out of every box, or has no points
};

/* The x codes of a type's points (0 ends them). */
using PointCodes = std::array<int, 5>;

struct TypeForm {
    std::string_view type;
    Form form;
    PointCodes points;
};

const TypeForm kForms[] = {
    {"3DFACE", Form::kWorld, {10, 11, 12, 13}},
    {"LINE", Form::kWorld, {10, 11}},
    {"SPLINE", Form::kWorld, {10, 11}},
    {"MLINE", Form::kWorld, {10, 11}},
    {"LEADER", Form::kWorld, {10}},
    {"DIMENSION", Form::kWorld, {10, 13, 14, 15, 16}},
    {"ARC_DIMENSION", Form::kWorld, {10, 13, 14, 15, 16}},
    {"LARGE_RADIAL_DIMENSION", Form::kWorld, {10, 13, 14, 15}},
    {"LWPOLYLINE", Form::kBulged, {10}},
    {"SOLID", Form::kPlane, {10, 11, 12, 13}},
    {"TRACE", Form::kPlane, {10, 11, 12, 13}},
    {"TEXT", Form::kPlane, {10}},
    {"INSERT", Form::kPlane, {10}},
    {"CIRCLE", Form::kCircle, {10}},
    {"ARC", Form::kCircle, {10}},
    {"IMAGE", Form::kImage, {10}},
    {"WIPEOUT", Form::kImage, {10}},
    {"MTEXT", Form::kText, {10}},
    {"XLINE", Form::kNone, {}},
    {"RAY", Form::kNone, {}},
};
const TypeForm kOtherTypes = {"", Form::kWorld, {10}};

const int kDxfElevation = 38, kDxfSize = 40, kDxfReferenceWidth = 41, kDxfWidth = 42,
          kDxfHeight = 43, kDxfAttachment = 71, kDxfNormal = 210, kDxfBulge = 42, kDxfFlags = 70;
const int kClosedFlag = 1;        // of a light polyline's flags (70),
const double kMaxFlags = 32767.0; // which are a 16-bit number

/* True for a box whose corners are finite numbers. */
bool isFiniteBox(const AcDbExtents& box) {
    const AcGePoint3d low = box.minPoint(), high = box.maxPoint();
    return std::isfinite(low.x) && std::isfinite(low.y) && std::isfinite(low.z) &&
           std::isfinite(high.x) && std::isfinite(high.y) && std::isfinite(high.z);
}
const int kDxfYOffset = 10, kDxfZOffset = 20;

/* A number group of the record. */
struct Number {
    int code;
    double value;
};

/* The groups of the text whose values are finite numbers, in order. */
std::vector<Number> numbersOf(std::string_view groups) {
    std::vector<Number> numbers;
    DxfGroups reader(groups);
    DxfGroup group;
    double value = 0.0;
    while (reader.next(group) == DxfGroups::kGroup) {
        if (dxfReal(group.value, value) && std::isfinite(value))
            numbers.push_back({group.code, value});
    }
    return numbers;
}

/* The record's groups, as numbers: points by their x groups, single values by their codes. */
class RecordNumbers {
public:
    explicit RecordNumbers(std::string_view groups) : m_numbers(numbersOf(groups)) {}
    /* Every point of the x code (its y next to it, its z after that or zDefault). */
    std::vector<AcGePoint3d> points(int code, double zDefault) const {
        std::vector<AcGePoint3d> found;
        for (size_t i = 0; i + 1 < m_numbers.size(); ++i) {
            if (m_numbers[i].code != code || m_numbers[i + 1].code != code + kDxfYOffset)
                continue;
            const bool z = i + 2 < m_numbers.size() && m_numbers[i + 2].code == code + kDxfZOffset;
            found.emplace_back(m_numbers[i].value, m_numbers[i + 1].value,
                               z ? m_numbers[i + 2].value : zDefault);
        }
        return found;
    }
    /* The vertices (10, in the plane at zDefault) and the bulge (42) given after each before
     * the next vertex (0 where none is). */
    void bulgedVertices(double zDefault, AcGePoint3dArray& vertices,
                        AcGeDoubleArray& bulges) const {
        for (size_t i = 0; i < m_numbers.size(); ++i) {
            const bool vertex = m_numbers[i].code == 10 && i + 1 < m_numbers.size() &&
                                m_numbers[i + 1].code == 10 + kDxfYOffset;
            if (vertex) {
                vertices.append(AcGePoint3d(m_numbers[i].value, m_numbers[i + 1].value, zDefault));
                bulges.append(0.0);
            } else if (m_numbers[i].code == kDxfBulge && !bulges.isEmpty()) {
                bulges.last() = m_numbers[i].value;
            }
        }
    }
    /* The first point of the x code, or false. */
    bool point(int code, AcGePoint3d& point) const {
        const std::vector<AcGePoint3d> found = points(code, 0.0);
        if (!found.empty())
            point = found.front();
        return !found.empty();
    }
    /* The first value of the code, or otherwise. */
    double value(int code, double otherwise) const {
        for (const Number& number : m_numbers)
            if (number.code == code)
                return number.value;
        return otherwise;
    }
    /* The normal (210), or the world's z axis when none or a zero one is given. */
    AcGeVector3d normal() const {
        AcGePoint3d given;
        const AcGeVector3d normal =
            point(kDxfNormal, given) ? given.asVector() : AcGeVector3d::kZAxis;
        return normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
    }

private:
    std::vector<Number> m_numbers;
};

const TypeForm& formOf(std::string_view type) {
    for (const TypeForm& form : kForms)
        if (form.type == type)
            return form;
    return kOtherTypes;
}

/* The box of a light polyline: its vertices and the arcs of its bulges. */
void addBulgedBox(const RecordNumbers& numbers, const AcGeVector3d& normal, double elevation,
                  AcDbExtents& box) {
    AcGePoint3dArray vertices;
    AcGeDoubleArray bulges;
    numbers.bulgedVertices(elevation, vertices, bulges);
    for (int i = 0; i < vertices.length(); ++i) {
        vertices[i] = dxfWorldPoint(normal, vertices[i]);
        box.addPoint(vertices[i]);
    }
    const double flags = numbers.value(kDxfFlags, 0.0);
    const bool closed = std::fabs(flags) <= kMaxFlags && ((int)flags & kClosedFlag) != 0;
    AcDbExtents arcs;
    // An arc of a bulge too large to work out reaches no finite box: its ends are taken.
    if (segmentsExtents(bulgedSegments(vertices, bulges, closed, normal), arcs) == Acad::eOk &&
        isFiniteBox(arcs))
        box.addExt(arcs);
}

/* The box of a paragraph text: its size (42 x 43 as laid out, else 41 x 40) placed at its
 * corner by its attachment (71: 1 top left to 9 bottom right), along its direction (11, else
 * the x axis of its plane). */
void addTextBox(const RecordNumbers& numbers, AcDbExtents& box) {
    AcGePoint3d corner, direction;
    if (!numbers.point(10, corner))
        return;
    const AcGeVector3d normal = numbers.normal();
    AcGeVector3d x = numbers.point(11, direction) ? direction.asVector() : AcGeVector3d::kXAxis;
    if (x.isZeroLength() || x.isParallelTo(normal))
        x = AcGeMatrix3d::planeToWorld(normal) * AcGeVector3d::kXAxis;
    x.normalize();
    const AcGeVector3d y = normal.crossProduct(x).normal();
    const double width = numbers.value(kDxfWidth, numbers.value(kDxfReferenceWidth, 0.0));
    const double height = numbers.value(kDxfHeight, numbers.value(kDxfSize, 0.0));
    const int kFirstAttachment = 1, kLastAttachment = 9, kPerRow = 3;
    const double attachment = numbers.value(kDxfAttachment, kFirstAttachment);
    const int place = attachment >= kFirstAttachment && attachment <= kLastAttachment
                          ? (int)attachment - kFirstAttachment
                          : 0;
    // Left, centre, right; top, middle, bottom: where the corner stands on the box.
    const double left = -width * (place % kPerRow) / 2.0;
    const double bottom = -height + height * (place / kPerRow) / 2.0;
    for (double u : {left, left + width})
        for (double v : {bottom, bottom + height})
            box.addPoint(corner + x * u + y * v);
}

} // namespace

bool keptRecordExtents(std::string_view recordName, std::string_view groups, AcDbExtents& box) {
    const TypeForm& form = formOf(recordName);
    if (form.form == Form::kNone)
        return false;
    const RecordNumbers numbers(groups);
    AcDbExtents found;
    const AcGeVector3d normal = numbers.normal();
    const double elevation = numbers.value(kDxfElevation, 0.0);
    AcGePoint3d corner, across, up, size;
    switch (form.form) {
    case Form::kWorld:
    case Form::kPlane:
        for (int code : form.points) {
            if (code == 0)
                break;
            for (const AcGePoint3d& point : numbers.points(code, elevation))
                found.addPoint(form.form == Form::kWorld ? point : dxfWorldPoint(normal, point));
        }
        break;
    case Form::kBulged:
        addBulgedBox(numbers, normal, elevation, found);
        break;
    case Form::kCircle: {
        const double radius = std::fabs(numbers.value(kDxfSize, 0.0));
        for (const AcGePoint3d& centre : numbers.points(10, elevation))
            for (double dx : {-radius, radius})
                for (double dy : {-radius, radius})
                    found.addPoint(dxfWorldPoint(normal, centre + AcGeVector3d(dx, dy, 0.0)));
        break;
    }
    case Form::kImage:
        if (!numbers.point(10, corner))
            break;
        found.addPoint(corner);
        if (numbers.point(11, across) && numbers.point(12, up) && numbers.point(13, size)) {
            const AcGeVector3d u = across.asVector() * size.x, v = up.asVector() * size.y;
            for (const AcGeVector3d& reach : {u, v, u + v})
                found.addPoint(corner + reach);
        }
        break;
    case Form::kText:
        addTextBox(numbers, found);
        break;
    case Form::kNone:
        break;
    }
    // Sums of large finite numbers may overflow.
    if (found.isEmpty() || !isFiniteBox(found))
        return false;
    box = found;
    return true;
}

} // namespace ovdb
