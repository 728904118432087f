/* binary_body_geometry.h - what the builder of a shape from a body's binary form reads records
 * with: a checked cursor over a record's fields, and the surfaces and curves of the records
 * that give them. Only binary_body*.cpp include it. */
#pragma once

#include "body_forms.h"
#include "db_acis_records.h"

#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

namespace binary_body {

/* The fields of one record after its attribute pointer and identifier, read in order. A
 * record that is not there or not of the type expected (null: any) has no fields; every read
 * that finds another tag than its own, or runs past the last field, answers false, and so
 * does every read after it. */
class Fields {
public:
    Fields(const ovdb::AcisBinary& body, size_t record, const char* type);
    /* The record's type ("" when it is not there). */
    const std::string& type() const;
    /* A pointer: -1 (none) or the number of a record there, of the type when one is given. */
    bool pointer(long long& target, const char* type = nullptr);
    bool pointer() {
        long long ignored = 0;
        return pointer(ignored);
    }
    bool integer(long long& value);
    bool integer() {
        long long ignored = 0;
        return integer(ignored);
    }
    bool enumeration(long long& value);
    bool real(double& value);
    bool real() {
        double ignored = 0.0;
        return real(ignored);
    }
    /* A flag: true for its first word ("reversed", "reverse_v", "double" ...). */
    bool flag(bool& value);
    bool position(gp_Pnt& point);
    /* A direction of a length that is not zero; length receives it, and vector the values
     * read. */
    bool direction(gp_Dir& direction, double& length, gp_XYZ& vector);
    /* An interval's end: infinite ("I") or a real ("F" and the value). */
    bool interval();
    bool intervals(size_t count) {
        for (size_t at = 0; at < count; ++at) {
            if (!interval())
                return false;
        }
        return true;
    }
    /* A sub-type's values start or end; a sub-type's name. */
    bool subtypeStart();
    /* Passes over the values up to the end of the sub-type whose start was taken last, and
     * that end. */
    bool subtypeEnd();
    /* The count of values left to read: counts read from the record are bounded by it. */
    size_t left() const;
    bool typeName(std::string& name);
    /* A string's text. */
    bool text(std::string& value);

private:
    const ovdb::AcisValue* take(ovdb::AcisValue::Tag tag);

    const ovdb::AcisBinary& m_body;
    const ovdb::AcisRecord* m_record = nullptr;
    size_t m_at = 0;
};

/* The surface of a surface record, an analytic one's numbers read kept in forms. False for
 * another record, one that breaks its layout, or geometry the kernel cannot make (a zero
 * radius ...). */
bool surfaceOf(const ovdb::AcisBinary& body, size_t record, Handle(Geom_Surface) & surface,
               body_forms::Forms& forms);

/* The curve of a curve record, as surfaceOf. */
bool curveOf(const ovdb::AcisBinary& body, size_t record, Handle(Geom_Curve) & curve,
             body_forms::Forms& forms);

/* Bounds a face on a cylinder or cone whose loops are each one closed edge round the axis (two,
 * or one and the apex) with the seam the kernel needs: true with face replaced by the bounded
 * face (its edges' curves on the surface given), false, face unchanged, for any other face or
 * when the face would not be valid. Distances are judged in the body's unit (unitOf)
 * (binary_body_seams.cpp). */
bool withSeam(TopoDS_Face& face, double unit);

/* The length a body's distances are judged in, so that a body scaled by a power of two is read
 * as the same body scaled: the power of two at or below the largest side of the box of its
 * vertices' points, or of the diameter of a circle or ellipse an edge runs whole round where
 * that is larger (a thin plate's two circles have a vertex each, close together), or for a body
 * whose vertices do not lie apart (a sphere, a torus, a cone of one circle) of the largest diameter
 * its spheres, tori, cones and circles give; 1 for a body that gives neither. The records must have
 * passed recordsHold (binary_body_checks.cpp). */
double unitOf(const ovdb::AcisBinary& body);

/* Whether the records may be built: every number below 1e10 in magnitude (beyond, the kernel's
 * results drift, and far beyond its searches do not end), and the topology
 * of the first body a tree whose lumps, shells, faces, loops and coedges are each met once and
 * name what they belong to, each coedge's partners a ring on its edge, each edge naming one of
 * its coedges and each of its vertices naming an edge that starts or ends at it. False, at
 * once, for a chain that comes back to a record it has walked (binary_body_checks.cpp). */
bool recordsHold(const ovdb::AcisBinary& body);

/* Whether the shape built from the records agrees with its geometry, its distances judged in
 * unit: each edge on the surface of each face it bounds, each solid's shells closed and the
 * solid facing out as its faces' senses give it (not turned inside out, as a face turned over
 * on a closed surface makes it). A shape that agrees needs no other orientation
 * (binary_body_checks.cpp). */
bool shapeAgrees(const TopoDS_Shape& shape, double unit);

/* The B-spline surface of a spline-surface record's fields after its pattern pointer: its
 * sense, its exact B-spline block and its ranges (binary_body_splines.cpp). */
bool splineSurface(Fields& fields, Handle(Geom_Surface) & surface);
/* The B-spline curve of an intcurve-curve record's fields, as splineSurface. */
bool splineCurve(Fields& fields, Handle(Geom_Curve) & curve);

} // namespace binary_body
