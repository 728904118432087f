/* binary_body.cpp - a kernel shape from a body's binary form (SAB) as the host writes it: the
 * records read as tagged values (db_acis_records.h), then topology and geometry built record by
 * record, each face on its surface and each edge on its curve, with the senses the records
 * give. Everything a record names is checked before it is used (its type, its values' tags and
 * ranges, chains that must end); a body that breaks its records' layouts or does not build a
 * valid shape is refused as corrupt. */
#include "solid_internal.h"

#include "binary_body_geometry.h"
#include "db_acis_records.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomLib_Tool.hxx>
#include <GeomProjLib.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <gp_Vec2d.hxx>
#include <Geom_Plane.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Edge.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Wire.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopTools_DataMapIteratorOfDataMapOfShapeInteger.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Mat.hxx>
#include <gp_Quaternion.hxx>
#include <gp_Trsf.hxx>

#include <charconv>
#include <limits>
#include <cmath>
#include <map>
#include <string_view>

using namespace solid_internal;
using binary_body::Fields;

namespace {

// How far a vertex may be from its edge's curve and still lie on it, in the body's unit
// (binary_body::unitOf).
const double kFar = 1e-5;
// The tolerance a vertex takes over its distance from its edge's curve.
const double kToleranceMargin = 1.001;
// The samples of an edge at which a curve on a surface is measured against it.
const int kOffSamples = 32;
// How many times the kernel's tolerance in proportion to the body's size a curve on a surface
// may lie off its edge before it is made again (the kernel's own curves lie up to twice as far
// off), and the part of that tolerance within which it is made again.
const double kFarOff = 10, kCloser = 0.01;

// How far a transform's rotation may be from orthonormal and its scale from 1 for the
// transform to be taken as a placement.
const double kRigidTolerance = 1e-9;
// A transform's reals: the images of the three axes, the translation and the scale.
const size_t kTransformReals = 13;

/* The rigid motion of a transform record (its values one string, as the binary form gives
 * them: the images of the axes, each a row, the translation, the scale, then "rotate" or
 * "no_rotate", "no_reflect" and "no_shear"), and its numbers as read (body_forms.h). False for
 * a record that is no such motion: a scale other than 1, a reflection or shear, a translation
 * that reaches kLargest. */
bool placementOf(const ovdb::AcisBinary& body, long long record, gp_Trsf& motion,
                 body_forms::Numbers& read) {
    Fields fields(body, (size_t)record, "transform");
    std::string text;
    if (!fields.text(text))
        return false;
    double reals[kTransformReals] = {};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (double& real : reals) {
        while (at < end && *at == ' ')
            ++at;
        const auto [next, error] = std::from_chars(at, end, real);
        if (error != std::errc() || !std::isfinite(real))
            return false;
        at = next;
    }
    const std::string_view words(at, (size_t)(end - at));
    if (words != " rotate no_reflect no_shear " && words != " no_rotate no_reflect no_shear ")
        return false;
    gp_XYZ axes[3];
    for (int axis = 0; axis < 3; ++axis)
        axes[axis].SetCoord(reals[3 * axis], reals[3 * axis + 1], reals[3 * axis + 2]);
    for (int axis = 0; axis < 3; ++axis) {
        const gp_XYZ& next = axes[(axis + 1) % 3];
        if (std::fabs(axes[axis].Modulus() - 1.0) > kRigidTolerance ||
            std::fabs(axes[axis].Dot(next)) > kRigidTolerance)
            return false;
    }
    if (axes[0].Crossed(axes[1]).Dot(axes[2]) <= 0.0 ||
        std::fabs(reals[12] - 1.0) > kRigidTolerance)
        return false;
    for (int coordinate = 9; coordinate < 12; ++coordinate) {
        if (!(std::fabs(reals[coordinate]) < kLargest))
            return false;
    }
    // The rotation as a unit quaternion: a motion of scale exactly 1, as the kernel takes for a
    // placement, from axes written to fewer digits (orthonormal to 1e-12 only).
    gp_Quaternion rotation(gp_Mat(axes[0], axes[1], axes[2]));
    rotation.Normalize();
    motion.SetTransformation(rotation, gp_Vec(reals[9], reals[10], reals[11]));
    read.assign(1, body_forms::kTransform);
    read.insert(read.end(), std::begin(reals), std::end(reals));
    return true;
}

/* The topology of the records, built once per record: scaled about the origin by factor (a
 * power of two, exact), its tolerances in unit, and its curves on surfaces made within
 * tolerances in proportion to size, the body's size as it is built. Its chains are walked as they
 * come: the records must have passed binary_body::recordsHold, which refuses a chain that comes
 * back. */
class TopologyBuilder {
public:
    TopologyBuilder(const ovdb::AcisBinary& body, double unit, double factor, double size)
        : m_body(body), m_unit(unit), m_tolerance(kTolerance * unit), m_far(kFar * unit),
          m_fine(kTolerance * size) {
        m_scale.SetScale(gp_Pnt(0.0, 0.0, 0.0), factor);
    }

    /* The shape of the body records: the first body's lumps as solids, or the one face of a
     * body whose face is seen from both sides, a region. False for records that do not build
     * one. */
    bool build(TopoDS_Shape& shape) {
        size_t bodyRecord = 0;
        while (bodyRecord < m_body.records.size() && m_body.records[bodyRecord].type != "body")
            ++bodyRecord;
        Fields body(m_body, bodyRecord, "body");
        long long lump = -1, wire = -1, transform = -1;
        if (!body.pointer() || !body.pointer(lump, "lump") || !body.pointer(wire) ||
            !body.pointer(transform, "transform") || wire >= 0 || lump < 0)
            return false;
        gp_Trsf motion;
        body_forms::Numbers read;
        if (transform >= 0) {
            if (!placementOf(m_body, transform, motion, read))
                return false;
            m_placement = TopLoc_Location(motion);
            m_forms.keep(m_placement.FirstDatum(), body_forms::transformNumbers(motion), read);
        }
        TopoDS_Compound solids;
        m_builder.MakeCompound(solids);
        std::vector<TopoDS_Face> faces;
        size_t lumps = 0;
        for (; lump >= 0; lump = nextOf(lump, "lump"), ++lumps) {
            Fields fields(m_body, (size_t)lump, "lump");
            long long next = -1, shell = -1;
            if (!fields.pointer() || !fields.pointer(next, "lump") ||
                !fields.pointer(shell, "shell") || shell < 0)
                return false;
            TopoDS_Solid solid;
            m_builder.MakeSolid(solid);
            for (; shell >= 0; shell = nextOf(shell, "shell")) {
                TopoDS_Shell made;
                if (!this->shell((size_t)shell, made, faces))
                    return false;
                m_builder.Add(solid, made);
            }
            m_builder.Add(solids, solid);
        }
        if (m_failed)
            return false;
        // A region is a face seen from both sides, alone in its body; a solid's faces are seen
        // from outside.
        if (m_doubleSided != 0) {
            if (faces.size() != 1 || m_doubleSided != 1)
                return false;
            shape = faces.front();
            return true;
        }
        shape = lumps == 1 ? TopoDS_Iterator(solids).Value() : TopoDS_Shape(solids);
        return true;
    }

    /* The faces that keep the kernel's face fixes (faces on a sphere or torus without loops,
     * and any other the body does not bound as the kernel needs) mended by them: they add the
     * seams and poles a closed surface needs; what they change in one face is changed in every
     * face that shares it. */
    TopoDS_Shape withFacesMended(const TopoDS_Shape& shape) const {
        if (m_toMend.IsEmpty())
            return shape;
        Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape;
        for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
            if (!m_toMend.Contains(faces.Current()))
                continue;
            ShapeFix_Face fix;
            fix.SetContext(context);
            fix.Init(TopoDS::Face(context->Apply(faces.Current())));
            fix.SetPrecision(m_tolerance);
            fix.SetMinTolerance(m_tolerance);
            fix.SetMaxTolerance(m_unit);
            fix.Perform();
        }
        return context->Apply(shape);
    }

    /* Gives each edge on a B-spline curve that bounds a curved face of the shape once (no seam)
     * a closer curve on the face's surface where it needs one (closerCurveOnSurface). Run on
     * the shape built, its faces mended: what the faces' checks and fixes made of the curves
     * projected stays as it was. */
    void closerCurvesOnSurfaces(const TopoDS_Shape& shape) {
        for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
            const TopoDS_Face& face = TopoDS::Face(faces.Current());
            TopLoc_Location location;
            const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
            if (surface.IsNull() || !location.IsIdentity() ||
                !Handle(Geom_Plane)::DownCast(surface).IsNull())
                continue;
            const TopTools_DataMapOfShapeInteger uses = usesOf(face);
            for (TopTools_DataMapIteratorOfDataMapOfShapeInteger it(uses); it.More(); it.Next()) {
                if (it.Value() == 1)
                    closerCurveOnSurface(TopoDS::Edge(it.Key()), face, surface);
            }
        }
    }

    /* The numbers the records gave for the analytic geometry made of them. */
    body_forms::Forms& forms() { return m_forms; }

    /* Where the body's transform places the shape built (identity without one). */
    const TopLoc_Location& placement() const { return m_placement; }

private:
    /* The next record of a chain (the second field of lumps, shells, faces and loops), -1 at
     * its end; sets m_failed when the record breaks its layout. */
    long long nextOf(long long record, const char* type) {
        Fields fields(m_body, (size_t)record, type);
        long long next = -1;
        if (!fields.pointer() || !fields.pointer(next, type))
            m_failed = true;
        return m_failed ? -1 : next;
    }

    bool shell(size_t record, TopoDS_Shell& shell, std::vector<TopoDS_Face>& faces) {
        Fields fields(m_body, record, "shell");
        long long face = -1;
        if (!fields.pointer() || !fields.pointer() || !fields.pointer() ||
            !fields.pointer(face, "face") || face < 0)
            return false;
        m_builder.MakeShell(shell);
        for (; face >= 0; face = nextOf(face, "face")) {
            TopoDS_Face made;
            if (!this->face((size_t)face, made))
                return false;
            m_builder.Add(shell, made);
            faces.push_back(made);
        }
        return !m_failed;
    }

    bool face(size_t record, TopoDS_Face& face) {
        Fields fields(m_body, record, "face");
        long long loop = -1, surface = -1;
        bool reversed = false, doubleSided = false;
        if (!fields.pointer() || !fields.pointer() || !fields.pointer(loop, "loop") ||
            !fields.pointer() || !fields.pointer() || !fields.pointer(surface) || surface < 0 ||
            !fields.flag(reversed) || !fields.flag(doubleSided))
            return false;
        Handle(Geom_Surface)& geometry = m_surfaces[(size_t)surface];
        if (geometry.IsNull()) {
            Handle(Geom_Surface) read;
            if (!binary_body::surfaceOf(m_body, (size_t)surface, read, m_forms))
                return false;
            geometry = Handle(Geom_Surface)::DownCast(read->Transformed(m_scale));
        }
        m_doubleSided += doubleSided ? 1 : 0;
        m_builder.MakeFace(face, geometry, m_tolerance);
        std::vector<TopoDS_Wire> wires;
        for (; loop >= 0; loop = nextOf(loop, "loop")) {
            TopoDS_Wire wire;
            if (!this->loop((size_t)loop, wire))
                return false;
            wires.push_back(wire);
        }
        if (m_failed)
            return false;
        // The loops run round with the face's material on their left seen from the face's
        // outside; a face reversed on its surface keeps them reversed in its own sense.
        for (const TopoDS_Wire& wire : wires)
            m_builder.Add(face, reversed ? wire.Reversed() : TopoDS_Shape(wire));
        curvesOnSurface(face);
        if (reversed)
            face.Reverse();
        return true;
    }

    /* How often each edge bounds the face: twice for a seam. */
    static TopTools_DataMapOfShapeInteger usesOf(const TopoDS_Face& face) {
        TopTools_DataMapOfShapeInteger uses;
        for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
            if (!uses.IsBound(edges.Current()))
                uses.Bind(edges.Current(), 0);
            ++uses.ChangeFind(edges.Current());
        }
        return uses;
    }

    /* Gives the edges of a face (as yet unreversed) their curves on its surface: on a plane
     * computed directly; on another surface projected (a seam's two), and moved by whole turns
     * where their wire needs them; a face on a cylinder or cone then bounded with the seam the
     * body leaves out, and one still not bounded as the kernel needs kept for the kernel's face
     * fixes. */
    void curvesOnSurface(TopoDS_Face& face) {
        TopLoc_Location location;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
        const bool plane = !Handle(Geom_Plane)::DownCast(surface).IsNull();
        // One analysis of the surface for all its edges: the projections it makes start from a
        // grid of samples that grows with a B-spline's poles, which it builds only once.
        const Handle(ShapeAnalysis_Surface) analysis =
            plane ? nullptr : new ShapeAnalysis_Surface(surface);
        const TopTools_DataMapOfShapeInteger uses = usesOf(face);
        for (TopTools_DataMapIteratorOfDataMapOfShapeInteger it(uses); it.More(); it.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(it.Key());
            if (plane)
                BRepLib::BuildPCurveForEdgeOnPlane(edge, face);
            else
                ShapeFix_Edge().FixAddPCurve(edge, surface, location, it.Value() > 1, analysis,
                                             m_tolerance);
        }
        if (plane)
            return;
        // Curves projected a turn away from where their wire needs them are moved there.
        for (TopoDS_Iterator wires(face); wires.More(); wires.Next())
            ShapeFix_Wire(TopoDS::Wire(wires.Value()), face, m_tolerance).FixShifted();
        if (TopoDS_Iterator(face).More() &&
            (BRepCheck_Analyzer(face).IsValid() || binary_body::withSeam(face, m_unit)))
            return;
        m_toMend.Add(face);
    }

    /* Replaces the curve on the surface that the projection gave an edge on a B-spline curve,
     * where it lies more than kFarOff times m_fine off the edge (its fixed samples left
     * such curves on B-spline surfaces and cylinders up to 50 times the tolerance off, and a
     * pad's body of size 0.25 read back 3e-6 off its volume), by one the kernel approximates
     * within a part of the tolerance, moved by whole periods to where the first starts and
     * ending where it ends, when that one lies nearer. */
    void closerCurveOnSurface(const TopoDS_Edge& edge, const TopoDS_Face& face,
                              const Handle(Geom_Surface) & surface) {
        TopLoc_Location edgeLocation;
        double first = 0.0, last = 0.0, from = 0.0, to = 0.0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, edgeLocation, first, last);
        const Handle(Geom2d_Curve) projected = BRep_Tool::CurveOnSurface(edge, face, from, to);
        if (curve.IsNull() || projected.IsNull() || !edgeLocation.IsIdentity() ||
            curve->DynamicType() != STANDARD_TYPE(Geom_BSplineCurve))
            return;
        const double off = offCurve(curve, *projected, *surface, first, last);
        if (off <= kFarOff * m_fine)
            return;
        Handle(Geom2d_Curve) closer;
        try {
            double achieved = m_fine * kCloser;
            closer = GeomProjLib::Curve2d(curve, first, last, surface, achieved);
        } catch (const Standard_Failure&) {
            return;
        }
        Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(closer);
        if (spline.IsNull() || std::fabs(spline->FirstParameter() - first) > kTolerance ||
            std::fabs(spline->LastParameter() - last) > kTolerance)
            return;
        const gp_Pnt2d was = projected->Value(first), is = spline->Value(first);
        gp_Vec2d turns(0.0, 0.0);
        if (surface->IsUPeriodic())
            turns.SetX(std::round((was.X() - is.X()) / surface->UPeriod()) * surface->UPeriod());
        if (surface->IsVPeriodic())
            turns.SetY(std::round((was.Y() - is.Y()) / surface->VPeriod()) * surface->VPeriod());
        spline->Translate(turns);
        // It ends where the first ends, the edge's vertices projected: the order of the edges
        // of a wire round a face, which the writers follow, is found from those ends.
        spline->SetPole(1, projected->Value(first));
        spline->SetPole(spline->NbPoles(), projected->Value(last));
        if (offCurve(curve, *spline, *surface, first, last) >= off)
            return;
        m_builder.UpdateEdge(edge, spline, face, BRep_Tool::Tolerance(edge));
        m_builder.SameParameter(edge, false);
        BRepLib::SameParameter(edge, m_tolerance);
    }

    /* How far the curve on the surface lies from the curve in space between first and last,
     * sampled. */
    static double offCurve(const Handle(Geom_Curve) & curve, const Geom2d_Curve& onSurface,
                           const Geom_Surface& surface, double first, double last) {
        double off = 0.0;
        for (int k = 0; k <= kOffSamples; ++k) {
            const gp_Pnt2d uv = onSurface.Value(first + (last - first) * k / kOffSamples);
            GeomAPI_ProjectPointOnCurve nearest(surface.Value(uv.X(), uv.Y()), curve, first, last);
            if (nearest.NbPoints() == 0)
                return std::numeric_limits<double>::infinity();
            off = std::fmax(off, nearest.LowerDistance());
        }
        return off;
    }

    bool loop(size_t record, TopoDS_Wire& wire) {
        Fields fields(m_body, record, "loop");
        long long first = -1;
        if (!fields.pointer() || !fields.pointer() || !fields.pointer(first, "coedge") || first < 0)
            return false;
        m_builder.MakeWire(wire);
        long long coedge = first;
        do {
            Fields co(m_body, (size_t)coedge, "coedge");
            long long next = -1, edge = -1;
            bool reversed = false;
            if (!co.pointer() || !co.pointer(next, "coedge") || !co.pointer() || !co.pointer() ||
                !co.pointer(edge, "edge") || edge < 0 || !co.flag(reversed) || next < 0)
                return false;
            TopoDS_Edge made;
            if (!this->edge((size_t)edge, made))
                return false;
            m_builder.Add(wire, reversed ? made.Reversed() : TopoDS_Shape(made));
            coedge = next;
        } while (coedge != first);
        wire.Closed(true);
        return true;
    }

    bool vertex(long long record, TopoDS_Vertex& vertex) {
        const auto made = m_vertices.find(record);
        if (made != m_vertices.end()) {
            vertex = made->second;
            return true;
        }
        Fields fields(m_body, (size_t)record, "vertex");
        long long point = -1;
        if (!fields.pointer() || !fields.pointer() || !fields.integer() ||
            !fields.pointer(point, "point") || point < 0)
            return false;
        Fields at(m_body, (size_t)point, "point");
        gp_Pnt position;
        if (!at.pointer() || !at.position(position))
            return false;
        position.Transform(m_scale);
        m_builder.MakeVertex(vertex, position, m_tolerance);
        m_vertices.emplace(record, vertex);
        return true;
    }

    /* An edge on its curve between its vertices, running the way the curve runs or against
     * it. Built once per record: the faces on either side share it. */
    bool edge(size_t record, TopoDS_Edge& edge) {
        const auto made = m_edges.find(record);
        if (made != m_edges.end()) {
            edge = made->second;
            return true;
        }
        Fields fields(m_body, record, "edge");
        long long start = -1, end = -1, curve = -1;
        bool reversed = false;
        double given[2] = {0.0, 0.0};
        if (!fields.pointer() || !fields.pointer(start, "vertex") || !fields.real(given[0]) ||
            !fields.pointer(end, "vertex") || !fields.real(given[1]) || !fields.pointer() ||
            !fields.pointer(curve) || start < 0 || end < 0 || curve < 0 || !fields.flag(reversed))
            return false;
        TopoDS_Vertex first, last;
        Handle(Geom_Curve)& known = m_curves[(size_t)curve];
        if (!vertex(start, first) || !vertex(end, last))
            return false;
        if (known.IsNull()) {
            Handle(Geom_Curve) read;
            if (!binary_body::curveOf(m_body, (size_t)curve, read, m_forms))
                return false;
            known = Handle(Geom_Curve)::DownCast(read->Transformed(m_scale));
        }
        // The parameters given, on the curve scaled (a line's are lengths).
        given[0] = known->TransformedParameter(given[0], m_scale);
        given[1] = known->TransformedParameter(given[1], m_scale);
        Handle(Geom_Curve) geometry = known;
        if (reversed)
            geometry = geometry->Reversed();
        // The parameters the edge gives on its curve, where its vertices lie (at most a turn
        // apart on a closed curve); on a curve it runs against, its vertices' parameters.
        const bool periodic = geometry->IsPeriodic();
        const double period = periodic ? geometry->Period() : 0.0;
        double from = given[0], to = given[1];
        const bool fits = from < to && !(periodic && to - from > period + kFar) &&
                          BRep_Tool::Pnt(first).Distance(geometry->Value(from)) <= m_far &&
                          BRep_Tool::Pnt(last).Distance(geometry->Value(to)) <= m_far;
        if (!reversed && !fits)
            return false;
        if (reversed) {
            if (!GeomLib_Tool::Parameter(geometry, BRep_Tool::Pnt(first), m_far, from) ||
                !GeomLib_Tool::Parameter(geometry, BRep_Tool::Pnt(last), m_far, to))
                return false;
            // Within one turn of each other: the edge runs forward from its start.
            if (periodic && to <= from + kTolerance)
                to += period;
            if (periodic && start == end)
                to = from + period;
        }
        // The vertices take the tolerance of their distance from the curve's ends: the body
        // gives no tolerances, and the kernel's own edges may keep their vertices that far.
        for (const auto& [vertex, parameter] : {std::pair(first, from), std::pair(last, to)}) {
            const double off = BRep_Tool::Pnt(vertex).Distance(geometry->Value(parameter));
            if (off > BRep_Tool::Tolerance(vertex))
                m_builder.UpdateVertex(vertex, off * kToleranceMargin);
        }
        BRepBuilderAPI_MakeEdge maker(geometry, first, last, from, to);
        if (!maker.IsDone())
            return false;
        edge = maker.Edge();
        m_edges.emplace(record, edge);
        return true;
    }

    const ovdb::AcisBinary& m_body;
    const double m_unit, m_tolerance, m_far;
    // The tolerance in proportion to the body's size as it is built, below unit size too.
    const double m_fine;
    gp_Trsf m_scale;
    BRep_Builder m_builder;
    std::map<long long, TopoDS_Vertex> m_vertices;
    std::map<size_t, TopoDS_Edge> m_edges;
    // The surfaces and curves of the records, each made once however many name it.
    std::map<size_t, Handle(Geom_Surface)> m_surfaces;
    std::map<size_t, Handle(Geom_Curve)> m_curves;
    size_t m_doubleSided = 0;     // the faces seen from both sides
    TopTools_MapOfShape m_toMend; // the faces left to the kernel's face fixes
    body_forms::Forms m_forms;
    TopLoc_Location m_placement;
    bool m_failed = false;
};

} // namespace

/* Marks each shell closed as it is, and each solid as a part of another, as the kernel marks
 * the solids a checked result holds (acceptSolid): a face fix or a scale leaves a solid it
 * rebuilt unmarked, and the kernel's text keeps the mark, so the drawing file would not write
 * again what it read. */
static void markParts(const TopoDS_Shape& shape) {
    for (TopExp_Explorer it(shape, TopAbs_SHELL); it.More(); it.Next()) {
        TopoDS_Shape shell = it.Current();
        shell.Closed(BRep_Tool::IsClosed(shell));
    }
    for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) {
        TopoDS_Shape solid = it.Current();
        solid.Free(false);
    }
}

// The sizes (powers of two of the body's unit) a body is built at as it is, as the conversions
// to solids make them: beyond, the kernel's own distances are of another proportion to the
// body, and it is built at unit size and scaled back.
const int kUsualSizes[2] = {-4, 14};

SolidStatus SolidShape::readBinaryBody(const std::vector<unsigned char>& bytes) {
    const SolidStatus status = guarded([&] {
        ovdb::AcisBinary body;
        std::string why;
        if (!ovdb::readAcisBinary(bytes.data(), bytes.size(), body, why) ||
            !binary_body::recordsHold(body))
            return SolidStatus::kCorruptData;
        // Its distances are judged in proportion to the body's size: at its own size for a body
        // of usual size (in absolute terms below unit size), else at unit size.
        const double unit = binary_body::unitOf(body);
        const int exponent = std::ilogb(unit);
        const bool usual = exponent >= kUsualSizes[0] && exponent <= kUsualSizes[1];
        const double judged = usual ? std::fmax(unit, 1.0) : 1.0;
        TopoDS_Shape shape;
        TopologyBuilder builder(body, judged, usual ? 1.0 : 1.0 / unit, usual ? unit : 1.0);
        if (!builder.build(shape))
            return SolidStatus::kCorruptData;
        shape = builder.withFacesMended(shape);
        builder.closerCurvesOnSurfaces(shape);
        BRepLib::SameParameter(shape, kTolerance * judged);
        markParts(shape);
        SolidKind kind;
        // A shape that agrees with its records has every solid closed and facing out: the
        // kernel's analysis is the one check left.
        if (!binary_body::shapeAgrees(shape, judged) || !classify(shape, kind) ||
            kind == SolidKind::kEmpty || !BRepCheck_Analyzer(shape).IsValid())
            return SolidStatus::kCorruptData;
        if (!usual) {
            if (!scaledCopy(shape, unit, shape))
                return SolidStatus::kCorruptData;
            markParts(shape);
        }
        // Built and checked where its records give it, then placed (its records' numbers and
        // its transform's translation each below kLargest), where it must lie within reach
        // as well: records 6e9 out moved 6e9 further lie beyond it.
        shape.Move(builder.placement());
        if (!withinReach(shape))
            return SolidStatus::kCorruptData;
        m_impl->shape = shape;
        m_impl->bodyRead = shape;
        m_impl->forms = std::make_shared<const body_forms::Forms>(std::move(builder.forms()));
        return SolidStatus::kOk;
    });
    // Whatever the kernel threw on, the body was at fault.
    return status == SolidStatus::kModelingFailed ? SolidStatus::kCorruptData : status;
}
