/* body_forms.cpp - the numbers of the records of analytic surfaces and curves as the kernel's
 * geometry gives them (body_forms.h). */
#include "body_forms.h"

#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>

#include <algorithm>
#include <cmath>

namespace body_forms {

namespace {

void add(Numbers& numbers, const gp_XYZ& v) {
    numbers.insert(numbers.end(), {v.X(), v.Y(), v.Z()});
}

// How far the numbers of geometry the kernel set anew may be from those it was made with, for
// their size (at least 1): its last bits.
const double kLastBits = 1e-12;

/* True when the numbers are those given but for their last bits. */
bool near(const Numbers& a, const Numbers& b) {
    if (a.size() != b.size() || a.empty() || a.front() != b.front())
        return false;
    for (size_t at = 1; at < a.size(); ++at) {
        const double size = std::max({1.0, std::fabs(a[at]), std::fabs(b[at])});
        if (!(std::fabs(a[at] - b[at]) <= kLastBits * size))
            return false;
    }
    return true;
}

/* A cone's or cylinder's numbers: its frame, radius and half angle. */
Numbers cone(const gp_Ax3& axes, double radius, double angle) {
    Numbers numbers{kCone};
    add(numbers, axes.Location().XYZ());
    add(numbers, axes.Direction().XYZ());
    add(numbers, axes.XDirection().XYZ() * radius);
    numbers.insert(numbers.end(), {std::sin(angle), std::cos(angle), radius});
    return numbers;
}

} // namespace

bool surfaceNumbers(const Handle(Geom_Surface) & surface, Numbers& numbers, bool& flipped) {
    flipped = false;
    if (const auto plane = Handle(Geom_Plane)::DownCast(surface)) {
        // The record's normal is the kernel's: along the frame's axis when the frame is
        // right-handed, against it when not.
        const gp_Ax3& axes = plane->Position();
        numbers = {kPlane};
        add(numbers, axes.Location().XYZ());
        add(numbers, axes.Direct() ? axes.Direction().XYZ() : axes.Direction().XYZ().Reversed());
        add(numbers, axes.XDirection().XYZ());
        return true;
    }
    if (const auto cylinder = Handle(Geom_CylindricalSurface)::DownCast(surface)) {
        flipped = !cylinder->Position().Direct();
        numbers = cone(cylinder->Position(), cylinder->Radius(), 0.0);
        return true;
    }
    if (const auto conical = Handle(Geom_ConicalSurface)::DownCast(surface)) {
        flipped = !conical->Position().Direct();
        numbers = cone(conical->Position(), conical->RefRadius(), conical->SemiAngle());
        return true;
    }
    if (const auto sphere = Handle(Geom_SphericalSurface)::DownCast(surface)) {
        const gp_Ax3& axes = sphere->Position();
        flipped = !axes.Direct();
        numbers = {kSphere};
        add(numbers, axes.Location().XYZ());
        numbers.push_back(sphere->Radius());
        add(numbers, axes.XDirection().XYZ());
        add(numbers, axes.Direction().XYZ());
        return true;
    }
    if (const auto torus = Handle(Geom_ToroidalSurface)::DownCast(surface)) {
        const gp_Ax3& axes = torus->Position();
        flipped = !axes.Direct();
        numbers = {kTorus};
        add(numbers, axes.Location().XYZ());
        add(numbers, axes.Direction().XYZ());
        numbers.insert(numbers.end(), {torus->MajorRadius(), torus->MinorRadius()});
        add(numbers, axes.XDirection().XYZ());
        return true;
    }
    return false;
}

bool curveNumbers(const Handle(Geom_Curve) & curve, Numbers& numbers) {
    if (const auto line = Handle(Geom_Line)::DownCast(curve)) {
        numbers = {kLine};
        add(numbers, line->Position().Location().XYZ());
        add(numbers, line->Position().Direction().XYZ());
        return true;
    }
    if (const auto circle = Handle(Geom_Circle)::DownCast(curve)) {
        const gp_Ax2& axes = circle->Position();
        numbers = {kEllipse};
        add(numbers, axes.Location().XYZ());
        add(numbers, axes.Direction().XYZ());
        add(numbers, axes.XDirection().XYZ() * circle->Radius());
        numbers.push_back(1.0);
        return true;
    }
    if (const auto ellipse = Handle(Geom_Ellipse)::DownCast(curve)) {
        const gp_Ax2& axes = ellipse->Position();
        numbers = {kEllipse};
        add(numbers, axes.Location().XYZ());
        add(numbers, axes.Direction().XYZ());
        add(numbers, axes.XDirection().XYZ() * ellipse->MajorRadius());
        numbers.push_back(ellipse->MinorRadius() / ellipse->MajorRadius());
        return true;
    }
    return false;
}

Numbers transformNumbers(const gp_Trsf& motion) {
    Numbers numbers = {kTransform};
    for (int axis = 1; axis <= 3; ++axis) {
        for (int row = 1; row <= 3; ++row)
            numbers.push_back(motion.Value(row, axis));
    }
    const gp_XYZ& shift = motion.TranslationPart();
    numbers.insert(numbers.end(), {shift.X(), shift.Y(), shift.Z(), 1.0});
    return numbers;
}

void Forms::keep(const Handle(Standard_Transient) & geometry, const Numbers& made,
                 const Numbers& read) {
    m_byNumbers[made] = read;
    m_byGeometry[geometry.get()] = Read{geometry, made, read};
}

const Numbers& Forms::writtenAs(const Standard_Transient* geometry, const Numbers& made) const {
    const auto byNumbers = m_byNumbers.find(made);
    if (byNumbers != m_byNumbers.end())
        return byNumbers->second;
    const auto byGeometry = m_byGeometry.find(geometry);
    if (byGeometry != m_byGeometry.end() && near(byGeometry->second.made, made))
        return byGeometry->second.read;
    // Geometry made again of other geometry (a body read at unit size and scaled back) differs
    // from the numbers made in its last bits.
    for (const auto& [numbers, read] : m_byNumbers) {
        if (near(numbers, made))
            return read;
    }
    return made;
}

} // namespace body_forms
