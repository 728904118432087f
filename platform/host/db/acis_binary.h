/* acis_binary.h - a solid's body data from its text form (SAT) to its binary form (SAB).
 *
 * DXF files before release 2013 give the body of a 3D solid, region or body as the text form
 * of the ACIS save format; files from release 2013 on give it in the binary form, which holds
 * the same records as tagged values. The records are converted one by one by the layout of
 * their type (which field is a pointer, an integer, a real, a position, a direction, a flag
 * word or a string); a type whose layout is not known here is not converted, so nothing is
 * guessed. The binary form written is that of version 21800, which readers of release 2013
 * and later read: an asmheader record first, the two integers that form adds to each vertex
 * and coedge, a transform as one literal string, and the end marker of that form.
 *
 * The records converted, each after its attribute pointer and identifier (text form; "I" an
 * infinite interval end, "F x" a finite one; words in the binary form are true/false tags):
 *   asmheader       version string
 *   body            pattern, lump, wire, transform
 *   lump            pattern, next lump, shell, body
 *   shell           pattern, next shell, subshell, face, wire, lump
 *   face            pattern, next face, loop, shell, subshell, surface, reversed|forward,
 *                   double|single, and for a double face in|out
 *   loop            pattern, next loop, coedge, face
 *   coedge          pattern, next, previous, partner, edge, reversed|forward, loop,
 *                   [an integer of the binary form alone], pcurve
 *   edge            pattern, start vertex, start parameter, end vertex, end parameter, coedge,
 *                   curve, reversed|forward, convexity string
 *   vertex          pattern, edge, [an integer of the binary form alone], point
 *   point           pattern, position
 *   transform       12 reals, scale, rotate|no_rotate, reflect|no_reflect, shear|no_shear
 *   plane-surface   pattern, root, normal, u direction, reverse_v|forward_v, u and v intervals
 *   cone-surface    pattern, centre, axis, major axis (a vector, its length the radius at the
 *                   centre), ratio of the minor axis, an interval, sine and cosine of the half
 *                   angle (0 and 1 for a cylinder), u scale, reversed|forward, u and v intervals
 *   sphere-surface  pattern, centre, radius, u direction, pole, reverse_v|forward_v, intervals
 *   torus-surface   pattern, centre, axis, major radius, minor radius, u direction,
 *                   reverse_v|forward_v, u and v intervals
 *   straight-curve  pattern, root, direction, interval
 *   ellipse-curve   pattern, centre, normal, major axis (a vector), ratio, interval
 *   spline-surface  pattern, reversed|forward, "{" exact B-spline surface "}", u and v intervals
 *   intcurve-curve  pattern, reversed|forward, "{" exact B-spline curve "}", interval
 *
 * An exact B-spline surface, text form (a text of versions 700 and on may give the short name,
 * no version integer, and leave out what follows the fit tolerance: the rest is then filled in):
 *   exactsur|exact_spl_sur [version] full nubs|nurbs u-degree v-degree [both (nurbs)]
 *   open|closed|periodic (u, v) none|low|high|both (singularity in u, v) u-knots v-knots
 *   (knot multiplicity) per distinct knot, u then v, the ends of a clamped vector at
 *   multiplicity degree (not degree + 1), so poles = sum of multiplicities - degree + 1
 *   poles u fastest, x y z and for nurbs its weight
 *   fit tolerance, the u and the v discontinuities (three lists each, of derivative order 1
 *   to 3: a count and its knots), F, the safe u and v ranges (F 1 F 0 F 1 F 0), UNEXTENDED
 * and an exact B-spline curve:
 *   exactcur|exact_int_cur [version] full nubs|nurbs degree open|closed|periodic knots
 *   (knot multiplicity)..., poles (x y z [weight])..., fit tolerance, null_surface null_surface
 *   nullbs nullbs, an interval (I I), the discontinuities (three lists), 0, the safe range
 *   (F 1 F 0), UNEXTENDED UNEXTENDED
 * The binary form gives these blocks between subtype tags: the name and the words nubs, nurbs,
 * both, null_surface, nullbs as identifiers, the version kSubtypeVersion, full, the closures
 * (open 0, closed 1, periodic 2), singularities (none 0, low 1, high 2, both 3) and extensions
 * (UNEXTENDED 0) as enumeration values, counts, degrees and multiplicities as integers, knots,
 * poles, weights and tolerances as reals, F/T as false/true. Other subtypes (procedural
 * surfaces and curves, references to earlier subtypes) and pcurves are not converted. */
#pragma once

#include <string>
#include <string_view>
#include <vector>

// kHostAcisProduct: the product named in the header of the bodies of the host's own solids.
#include "db_acis_bodies.h"

namespace ovdb {

/* The version integer the binary form gives after the name of an exact B-spline subtype. */
inline constexpr int kSubtypeVersion = 21800;

/* The binary form of a body given in the text form (the header, the records, the end marker;
 * lines end with '\n'). True with binary filled; false, binary empty, with why (a short
 * reason in English naming what was refused) when the text is no body of a version from 700
 * to 21800 made only of records whose layout is known (body, lump, shell, face, loop, coedge,
 * edge, vertex, point, transform, asmheader and the surfaces and curves above), when a record
 * breaks its layout or names a record that is not there, or when the text has history data
 * after the body. Any text may be given: its size bounds the work, and nothing is read past
 * it. */
bool acisBinaryOfText(std::string_view text, std::vector<unsigned char>& binary, std::string& why);

} // namespace ovdb
