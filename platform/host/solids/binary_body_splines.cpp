/* binary_body_splines.cpp - the B-spline surfaces and curves of a body's binary form: an exact
 * B-spline block (its name and version, rational or not, degrees, closures, singularities,
 * distinct knots with their multiplicities, poles with u running fastest and their weights,
 * and a fit tolerance; what follows it is passed over) made into the kernel's B-spline. The
 * block gives the end knots of a clamped vector at multiplicity degree, the kernel at degree
 * plus one. */
#include "binary_body_geometry.h"

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>
#include <string>

namespace binary_body {

namespace {

// The highest degree the kernel's B-splines take.
const long long kHighestDegree = 25;
// The most poles a B-spline surface or curve of a body may have. The kernel's projections onto
// a B-spline surface (which give the edges of a face their curves on it) start from a grid of
// samples that grows with its poles, and each point of an edge projected is measured against
// the whole grid: a curved face of 100,000 poles reads in 13 seconds in a build for debugging,
// in 4.5 seconds and 430 megabytes on the sanitizers' build. A surface of more poles, or a
// curve of more on it, is refused before anything is made of it. The surfaces the host's
// kernel writes have far fewer (an approximated one at most 200 spans of degree 8 each way).
const unsigned long long kMostSurfacePoles = 100000, kMostCurvePoles = 10000;
// The closures and singularities the block names, by their values.
const long long kClosures = 3, kSingularities = 4;

/* One parameter direction: degree and distinct knots with their multiplicities. */
struct Direction {
    long long degree = 0;
    std::vector<double> knots;
    std::vector<int> multiplicities;
    /* The count of poles along the direction the knots give. */
    long long poles() const {
        long long sum = 0;
        for (int m : multiplicities)
            sum += m;
        return sum - degree + 1;
    }
    /* The kernel's knots and multiplicities, the ends clamped at degree plus one. */
    void arrays(TColStd_Array1OfReal& knotArray, TColStd_Array1OfInteger& multArray) const {
        const int count = (int)knots.size();
        knotArray.Resize(1, count, false);
        multArray.Resize(1, count, false);
        for (int at = 0; at < count; ++at) {
            knotArray.SetValue(at + 1, knots[(size_t)at]);
            const bool end = at == 0 || at + 1 == count;
            multArray.SetValue(at + 1, multiplicities[(size_t)at] + (end ? 1 : 0));
        }
    }
};

/* The block of a surface (two directions) or a curve (one): up to its poles, which are read
 * into poles (3 reals each, and a weight each into weights when rational). */
class Block {
public:
    Block(Fields& fields, bool surface) : m_fields(fields), m_surface(surface) {}

    bool read() {
        std::string name, form;
        long long version = 0, ignored = 0;
        if (!m_fields.subtypeStart() || !m_fields.typeName(name) ||
            name != (m_surface ? "exact_spl_sur" : "exact_int_cur") || !m_fields.integer(version) ||
            !m_fields.enumeration(ignored) || !m_fields.typeName(form) ||
            (form != "nubs" && form != "nurbs"))
            return false;
        m_rational = form == "nurbs";
        for (size_t at = 0; at < directions(); ++at) {
            if (!m_fields.integer(m_directions[at].degree) || m_directions[at].degree < 1 ||
                m_directions[at].degree > kHighestDegree)
                return false;
        }
        std::string both;
        if (m_surface && m_rational && (!m_fields.typeName(both) || both != "both"))
            return false;
        for (size_t at = 0; at < directions(); ++at) {
            long long closure = 0;
            if (!m_fields.enumeration(closure) || closure < 0 || closure >= kClosures)
                return false;
        }
        for (size_t at = 0; m_surface && at < directions(); ++at) {
            long long singularity = 0;
            if (!m_fields.enumeration(singularity) || singularity < 0 ||
                singularity >= kSingularities)
                return false;
        }
        return knots() && poles() && m_fields.real() && m_fields.subtypeEnd();
    }

    size_t directions() const { return m_surface ? 2 : 1; }
    const Direction& direction(size_t at) const { return m_directions[at]; }
    bool rational() const { return m_rational; }
    const std::vector<double>& poleValues() const { return m_poles; }

private:
    bool knots() {
        long long counts[2] = {};
        for (size_t at = 0; at < directions(); ++at) {
            if (!m_fields.integer(counts[at]) || counts[at] < 2 ||
                (unsigned long long)counts[at] > m_fields.left())
                return false;
        }
        for (size_t at = 0; at < directions(); ++at) {
            Direction& direction = m_directions[at];
            direction.knots.resize((size_t)counts[at]);
            direction.multiplicities.resize((size_t)counts[at]);
            for (size_t knot = 0; knot < direction.knots.size(); ++knot) {
                long long multiplicity = 0;
                if (!m_fields.real(direction.knots[knot]) || !m_fields.integer(multiplicity) ||
                    multiplicity < 1 || multiplicity > direction.degree ||
                    (knot > 0 && !(direction.knots[knot] > direction.knots[knot - 1])))
                    return false;
                direction.multiplicities[knot] = (int)multiplicity;
            }
        }
        return true;
    }

    bool poles() {
        unsigned long long count = 1;
        for (size_t at = 0; at < directions(); ++at) {
            const long long along = m_directions[at].poles();
            if (along < 2 || (unsigned long long)along > m_fields.left())
                return false;
            count *= (unsigned long long)along;
            if (count > m_fields.left() ||
                count > (m_surface ? kMostSurfacePoles : kMostCurvePoles))
                return false;
        }
        m_poles.resize((size_t)count * (m_rational ? 4 : 3));
        for (double& value : m_poles) {
            if (!m_fields.real(value))
                return false;
        }
        return true;
    }

    Fields& m_fields;
    bool m_surface;
    bool m_rational = false;
    Direction m_directions[2];
    std::vector<double> m_poles;
};

/* The pole at index (counted from 0) of the block's poles, and its weight (1 when not
 * rational); false for a weight that is not positive. */
bool poleAt(const Block& block, size_t index, gp_Pnt& pole, double& weight) {
    const size_t stride = block.rational() ? 4 : 3;
    const double* at = block.poleValues().data() + index * stride;
    pole.SetCoord(at[0], at[1], at[2]);
    weight = block.rational() ? at[3] : 1.0;
    return weight > 0.0;
}

} // namespace

bool splineSurface(Fields& fields, Handle(Geom_Surface) & surface) {
    bool reversed = false;
    Block block(fields, true);
    if (!fields.flag(reversed) || !block.read() || !fields.intervals(4))
        return false;
    TColStd_Array1OfReal uKnots(1, 1), vKnots(1, 1);
    TColStd_Array1OfInteger uMults(1, 1), vMults(1, 1);
    block.direction(0).arrays(uKnots, uMults);
    block.direction(1).arrays(vKnots, vMults);
    const int uCount = (int)block.direction(0).poles(), vCount = (int)block.direction(1).poles();
    TColgp_Array2OfPnt poles(1, uCount, 1, vCount);
    TColStd_Array2OfReal weights(1, uCount, 1, vCount);
    for (int v = 0; v < vCount; ++v) {
        for (int u = 0; u < uCount; ++u) {
            gp_Pnt pole;
            double weight = 1.0;
            if (!poleAt(block, (size_t)v * (size_t)uCount + (size_t)u, pole, weight))
                return false;
            poles.SetValue(u + 1, v + 1, pole);
            weights.SetValue(u + 1, v + 1, weight);
        }
    }
    Handle(Geom_BSplineSurface) made =
        new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults,
                                (int)block.direction(0).degree, (int)block.direction(1).degree);
    if (reversed)
        made->UReverse();
    surface = made;
    return true;
}

bool splineCurve(Fields& fields, Handle(Geom_Curve) & curve) {
    bool reversed = false;
    Block block(fields, false);
    if (!fields.flag(reversed) || !block.read() || !fields.intervals(2))
        return false;
    TColStd_Array1OfReal knots(1, 1);
    TColStd_Array1OfInteger mults(1, 1);
    block.direction(0).arrays(knots, mults);
    const int count = (int)block.direction(0).poles();
    TColgp_Array1OfPnt poles(1, count);
    TColStd_Array1OfReal weights(1, count);
    for (int at = 0; at < count; ++at) {
        gp_Pnt pole;
        double weight = 1.0;
        if (!poleAt(block, (size_t)at, pole, weight))
            return false;
        poles.SetValue(at + 1, pole);
        weights.SetValue(at + 1, weight);
    }
    Handle(Geom_BSplineCurve) made =
        new Geom_BSplineCurve(poles, weights, knots, mults, (int)block.direction(0).degree);
    if (reversed)
        made->Reverse();
    curve = made;
    return true;
}

} // namespace binary_body
