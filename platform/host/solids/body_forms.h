/* body_forms.h - the numbers of the records of a body's analytic surfaces and curves (plane,
 * cone, sphere, torus; line, circle, ellipse) as the writer of bodies gives them of the
 * kernel's geometry, and the numbers a body that was read gave where the reader made that
 * geometry of them. The reader scales directions to unit length and squares frames, so the
 * numbers of the geometry it makes differ from those it read in their last bits; written as
 * they were read, they read back to the same geometry, and a body opened and saved again
 * writes the same records. Only the library's .cpp files include it. */
#pragma once

#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <gp_Trsf.hxx>

#include <map>
#include <vector>

namespace body_forms {

/* A record's numbers in the order it gives them, after one that tells its kind. */
using Numbers = std::vector<double>;

/* The kinds of records, as the first of their numbers. */
enum Kind { kPlane = 1, kCone, kSphere, kTorus, kLine, kEllipse, kTransform };

/* The numbers of the record of an analytic surface (not trimmed, in place):
 *   plane:  origin, normal, x direction;
 *   cone:   centre, axis, major axis (its length the radius), sine and cosine of the half
 *           angle, radius (a cylinder's sine is 0);
 *   sphere: centre, radius, x direction, pole;
 *   torus:  centre, normal, major and minor radius, x direction;
 * flipped when the record's normal is against the kernel's. False for another kind. */
bool surfaceNumbers(const Handle(Geom_Surface) & surface, Numbers& numbers, bool& flipped);
/* The numbers of the record of an analytic curve (not trimmed, in place):
 *   line:    origin, direction;
 *   ellipse: centre, normal, major axis (its length the major radius), ratio of minor to
 *            major (1 for a circle).
 * False for another kind. */
bool curveNumbers(const Handle(Geom_Curve) & curve, Numbers& numbers);

/* The numbers of the transform record of a rigid motion: the images of the three axes, the
 * translation and the scale (1). */
Numbers transformNumbers(const gp_Trsf& motion);

/* The numbers a body read gave, by the geometry the reader made of them and its numbers. */
class Forms {
public:
    /* Keeps the numbers read for the geometry made of them, whose numbers are made. */
    void keep(const Handle(Standard_Transient) & geometry, const Numbers& made,
              const Numbers& read);
    /* The numbers read for geometry of the numbers given (made of the body, or by the kernel
     * again since: the kernel's fixes may set a curve's frame anew, changing it in its last
     * bits), else those given. */
    const Numbers& writtenAs(const Standard_Transient* geometry, const Numbers& made) const;

private:
    struct Read {
        Handle(Standard_Transient) geometry; // held, so that no other takes its address
        Numbers made, read;
    };
    std::map<Numbers, Numbers> m_byNumbers;
    std::map<const Standard_Transient*, Read> m_byGeometry;
};

} // namespace body_forms
