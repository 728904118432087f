/* binary_body_geometry.cpp - the fields of a body's records and the surfaces and curves they
 * give (binary_body_geometry.h). */
#include "binary_body_geometry.h"

#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>

#include <cmath>

using ovdb::AcisValue;

namespace binary_body {

namespace {

const std::string kNoType;
// Below this a length is none, and two directions are parallel.
const double kTiny = 1e-12;
// How far a direction written as of length 1 may be from it.
const double kUnit = 1e-9;

/* Whether a direction read is of length 1, as a normal, an axis, a pole or a line's direction
 * is written: a body that gives another length is damaged (its geometry cannot be told). */
bool ofUnitLength(double length) {
    return std::fabs(length - 1.0) <= kUnit;
}

bool finite(const double* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

/* A frame at origin with main direction z and x direction towards x (which must not be
 * parallel to z; its part along z is dropped). */
bool frame(const gp_Pnt& origin, const gp_Dir& z, const gp_Dir& x, gp_Ax3& axes) {
    if (z.IsParallel(x, kTiny))
        return false;
    axes = gp_Ax3(origin, z, x);
    return true;
}

} // namespace

Fields::Fields(const ovdb::AcisBinary& body, size_t record, const char* type) : m_body(body) {
    if (record >= body.records.size())
        return;
    const ovdb::AcisRecord& found = body.records[record];
    if (type != nullptr && found.type != type)
        return;
    // The attribute pointer and the identifier.
    if (found.values.size() < 2 || found.values[0].tag != AcisValue::Tag::kPointer ||
        found.values[1].tag != AcisValue::Tag::kInteger)
        return;
    m_record = &found;
    m_at = 2;
}

const std::string& Fields::type() const {
    return m_record != nullptr ? m_record->type : kNoType;
}

const AcisValue* Fields::take(AcisValue::Tag tag) {
    if (m_record == nullptr || m_at >= m_record->values.size() ||
        m_record->values[m_at].tag != tag) {
        m_record = nullptr;
        return nullptr;
    }
    return &m_record->values[m_at++];
}

bool Fields::pointer(long long& target, const char* type) {
    const AcisValue* value = take(AcisValue::Tag::kPointer);
    if (value == nullptr || value->integer < -1 ||
        value->integer >= (long long)m_body.records.size() ||
        (type != nullptr && value->integer >= 0 &&
         m_body.records[(size_t)value->integer].type != type)) {
        m_record = nullptr;
        return false;
    }
    target = value->integer;
    return true;
}

bool Fields::integer(long long& value) {
    const AcisValue* read = take(AcisValue::Tag::kInteger);
    if (read == nullptr)
        return false;
    value = read->integer;
    return true;
}

bool Fields::enumeration(long long& value) {
    const AcisValue* read = take(AcisValue::Tag::kEnum);
    if (read == nullptr)
        return false;
    value = read->integer;
    return true;
}

bool Fields::real(double& value) {
    const AcisValue* read = take(AcisValue::Tag::kReal);
    if (read == nullptr || !std::isfinite(read->reals[0]))
        return m_record = nullptr, false;
    value = read->reals[0];
    return true;
}

bool Fields::flag(bool& value) {
    if (m_record != nullptr && m_at < m_record->values.size() &&
        m_record->values[m_at].tag == AcisValue::Tag::kTrue) {
        ++m_at;
        value = true;
        return true;
    }
    value = false;
    return take(AcisValue::Tag::kFalse) != nullptr;
}

bool Fields::position(gp_Pnt& point) {
    const AcisValue* read = take(AcisValue::Tag::kPosition);
    if (read == nullptr || !finite(read->reals, 3))
        return m_record = nullptr, false;
    point.SetCoord(read->reals[0], read->reals[1], read->reals[2]);
    return true;
}

bool Fields::direction(gp_Dir& direction, double& length, gp_XYZ& vector) {
    const AcisValue* read = take(AcisValue::Tag::kDirection);
    if (read == nullptr || !finite(read->reals, 3))
        return m_record = nullptr, false;
    vector.SetCoord(read->reals[0], read->reals[1], read->reals[2]);
    length = vector.Modulus();
    if (!(length > kTiny) || !std::isfinite(length))
        return m_record = nullptr, false;
    direction = gp_Dir(vector / length);
    return true;
}

bool Fields::interval() {
    bool finiteEnd = false;
    return flag(finiteEnd) && (!finiteEnd || real());
}

bool Fields::subtypeStart() {
    return take(AcisValue::Tag::kSubtypeStart) != nullptr;
}

bool Fields::subtypeEnd() {
    for (size_t depth = 1; m_record != nullptr && m_at < m_record->values.size(); ++m_at) {
        const AcisValue::Tag tag = m_record->values[m_at].tag;
        depth += tag == AcisValue::Tag::kSubtypeStart ? 1 : 0;
        if (tag == AcisValue::Tag::kSubtypeEnd && --depth == 0) {
            ++m_at;
            return true;
        }
    }
    m_record = nullptr;
    return false;
}

size_t Fields::left() const {
    return m_record != nullptr ? m_record->values.size() - m_at : 0;
}

bool Fields::typeName(std::string& name) {
    const AcisValue* read = take(AcisValue::Tag::kTypeName);
    if (read == nullptr)
        return false;
    name = read->text;
    return true;
}

bool Fields::text(std::string& value) {
    const AcisValue* read = take(AcisValue::Tag::kString);
    if (read == nullptr)
        return false;
    value = read->text;
    return true;
}

namespace {

/* The four interval ends of a surface's parameter ranges. */
bool surfaceRanges(Fields& fields) {
    return fields.intervals(4);
}

/* The numbers of a record's position or vector, appended to those read. */
void add(body_forms::Numbers& numbers, const gp_XYZ& value) {
    numbers.insert(numbers.end(), {value.X(), value.Y(), value.Z()});
}

bool plane(Fields& fields, Handle(Geom_Surface) & surface, body_forms::Numbers& read) {
    gp_Pnt origin;
    gp_Dir normal, uDirection;
    gp_XYZ normalRead, uRead;
    double length = 0.0;
    bool reverseV = false;
    gp_Ax3 axes;
    if (!fields.pointer() || !fields.position(origin) ||
        !fields.direction(normal, length, normalRead) || !ofUnitLength(length) ||
        !fields.direction(uDirection, length, uRead) || !fields.flag(reverseV) ||
        !surfaceRanges(fields) || !frame(origin, normal, uDirection, axes))
        return false;
    surface = new Geom_Plane(axes);
    read = {body_forms::kPlane};
    add(read, origin.XYZ());
    add(read, normalRead);
    add(read, uRead);
    return true;
}

/* A cone or cylinder: its base (centre, axis, major axis whose length is the radius there,
 * the ratio of minor to major, which must be 1), the sine and cosine of its half angle (a
 * cylinder's sine is 0), the scale of its u parameter and the sense of u, which changes its
 * parameters only. Its normal points away from the axis. */
bool cone(Fields& fields, Handle(Geom_Surface) & surface, body_forms::Numbers& read) {
    gp_Pnt centre;
    gp_Dir axis, major;
    gp_XYZ axisRead, majorRead;
    double length = 0.0, radius = 0.0, ratio = 0.0, sine = 0.0, cosine = 0.0, scale = 0.0;
    bool reversedU = false;
    gp_Ax3 axes;
    if (!fields.pointer() || !fields.position(centre) ||
        !fields.direction(axis, length, axisRead) || !ofUnitLength(length) ||
        !fields.direction(major, radius, majorRead) || !fields.real(ratio) || !fields.interval() ||
        !fields.interval() || !fields.real(sine) || !fields.real(cosine) || !fields.real(scale) ||
        !fields.flag(reversedU) || !surfaceRanges(fields) || std::fabs(ratio - 1.0) > kTiny ||
        !frame(centre, axis, major, axes))
        return false;
    read = {body_forms::kCone};
    add(read, centre.XYZ());
    add(read, axisRead);
    add(read, majorRead);
    read.insert(read.end(), {sine, cosine, scale});
    const double turn = std::hypot(sine, cosine);
    if (!(turn > kTiny))
        return false;
    sine /= turn;
    cosine /= turn;
    if (std::fabs(sine) <= kTiny) {
        surface = new Geom_CylindricalSurface(axes, radius);
        return true;
    }
    // The kernel's cone widens along its axis with a positive angle below a right angle.
    if (cosine < 0.0) {
        axes.ZReverse();
        cosine = -cosine;
        sine = -sine;
    }
    if (!(cosine > kTiny))
        return false;
    surface = new Geom_ConicalSurface(axes, std::atan2(sine, cosine), radius);
    return true;
}

bool sphere(Fields& fields, Handle(Geom_Surface) & surface, body_forms::Numbers& read) {
    gp_Pnt centre;
    gp_Dir uDirection, pole;
    gp_XYZ uRead, poleRead;
    double radius = 0.0, length = 0.0;
    bool reverseV = false;
    gp_Ax3 axes;
    if (!fields.pointer() || !fields.position(centre) || !fields.real(radius) ||
        !fields.direction(uDirection, length, uRead) || !ofUnitLength(length) ||
        !fields.direction(pole, length, poleRead) || !ofUnitLength(length) ||
        !fields.flag(reverseV) || !surfaceRanges(fields) || !(radius > kTiny) ||
        !frame(centre, pole, uDirection, axes))
        return false;
    surface = new Geom_SphericalSurface(axes, radius);
    read = {body_forms::kSphere};
    add(read, centre.XYZ());
    read.push_back(radius);
    add(read, uRead);
    add(read, poleRead);
    return true;
}

bool torus(Fields& fields, Handle(Geom_Surface) & surface, body_forms::Numbers& read) {
    gp_Pnt centre;
    gp_Dir normal, uDirection;
    gp_XYZ normalRead, uRead;
    double major = 0.0, minor = 0.0, length = 0.0;
    bool reverseV = false;
    gp_Ax3 axes;
    if (!fields.pointer() || !fields.position(centre) ||
        !fields.direction(normal, length, normalRead) || !ofUnitLength(length) ||
        !fields.real(major) || !fields.real(minor) ||
        !fields.direction(uDirection, length, uRead) || !ofUnitLength(length) ||
        !fields.flag(reverseV) || !surfaceRanges(fields) || !(major > kTiny) || !(minor > kTiny) ||
        !frame(centre, normal, uDirection, axes))
        return false;
    surface = new Geom_ToroidalSurface(axes, major, minor);
    read = {body_forms::kTorus};
    add(read, centre.XYZ());
    add(read, normalRead);
    read.insert(read.end(), {major, minor});
    add(read, uRead);
    return true;
}

/* A line: its origin and its direction, of length 1 (the length scales its parameters). */
bool line(Fields& fields, Handle(Geom_Curve) & curve, body_forms::Numbers& read) {
    gp_Pnt origin;
    gp_Dir direction;
    gp_XYZ directionRead;
    double length = 0.0;
    if (!fields.pointer() || !fields.position(origin) ||
        !fields.direction(direction, length, directionRead) || !ofUnitLength(length) ||
        !fields.interval() || !fields.interval())
        return false;
    curve = new Geom_Line(origin, direction);
    read = {body_forms::kLine};
    add(read, origin.XYZ());
    add(read, directionRead);
    return true;
}

/* An ellipse: its centre, normal, major axis (whose length is the major radius) and the ratio
 * of minor to major; a ratio of 1 is a circle. */
bool ellipse(Fields& fields, Handle(Geom_Curve) & curve, body_forms::Numbers& read) {
    gp_Pnt centre;
    gp_Dir normal, major;
    gp_XYZ normalRead, majorRead;
    double radius = 0.0, ratio = 0.0, length = 0.0;
    gp_Ax3 axes;
    if (!fields.pointer() || !fields.position(centre) ||
        !fields.direction(normal, length, normalRead) || !ofUnitLength(length) ||
        !fields.direction(major, radius, majorRead) || !fields.real(ratio) || !fields.interval() ||
        !fields.interval() || !(ratio > kTiny) || ratio > 1.0 + kTiny ||
        !frame(centre, normal, major, axes))
        return false;
    if (std::fabs(ratio - 1.0) <= kTiny)
        curve = new Geom_Circle(axes.Ax2(), radius);
    else
        curve = new Geom_Ellipse(axes.Ax2(), radius, radius * ratio);
    read = {body_forms::kEllipse};
    add(read, centre.XYZ());
    add(read, normalRead);
    add(read, majorRead);
    read.push_back(ratio);
    return true;
}

} // namespace

bool surfaceOf(const ovdb::AcisBinary& body, size_t record, Handle(Geom_Surface) & surface,
               body_forms::Forms& forms) {
    Fields fields(body, record, nullptr);
    const std::string type = fields.type();
    if (type == "spline-surface")
        return fields.pointer() && splineSurface(fields, surface);
    body_forms::Numbers read, made;
    bool flipped = false;
    if (!(type == "plane-surface"    ? plane(fields, surface, read)
          : type == "cone-surface"   ? cone(fields, surface, read)
          : type == "sphere-surface" ? sphere(fields, surface, read)
          : type == "torus-surface"  ? torus(fields, surface, read)
                                     : false))
        return false;
    if (body_forms::surfaceNumbers(surface, made, flipped))
        forms.keep(surface, made, read);
    return true;
}

bool curveOf(const ovdb::AcisBinary& body, size_t record, Handle(Geom_Curve) & curve,
             body_forms::Forms& forms) {
    Fields fields(body, record, nullptr);
    const std::string type = fields.type();
    if (type == "intcurve-curve")
        return fields.pointer() && splineCurve(fields, curve);
    body_forms::Numbers read, made;
    if (!(type == "straight-curve"  ? line(fields, curve, read)
          : type == "ellipse-curve" ? ellipse(fields, curve, read)
                                    : false))
        return false;
    if (body_forms::curveNumbers(curve, made))
        forms.keep(curve, made, read);
    return true;
}

} // namespace binary_body
