/* text.cpp - a shape as the kernel's text form, for the filers, and back.
 *
 * The kernel's reader trusts its input: a damaged text can make it loop, crash or build a
 * shape that crashes the validity check. So the text goes out behind a header line
 *     OVBREP <length of the kernel's text in bytes> <its 64-bit FNV-1a hash, 16 hex digits>
 * and comes back to the reader only when length and hash agree; cut, padded or edited texts
 * are refused before the kernel sees them. Its numbers are written exactly and its sizes are
 * checked against its length before the reader, which trusts them, sees it (kernel_text.h).
 * The reader then runs on a stream that throws on any failed read, and the shape it builds is
 * checked for missing geometry before the validity check runs. The text read is kept with the
 * shape and written again as it is while the shape is unchanged, so an unchanged shape saves
 * the same text however often it is read and written. */
#include "kernel_text.h"
#include "solid_internal.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_FormatVersion.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>

#include <sstream>
#include <unordered_map>
#include <vector>

using namespace solid_internal;

// The deepest a shape may nest: a shape of the host's nests solid, shell, face, wire, edge and
// vertex in a compound or two; deeper nesting would only run the recursive checks after out
// of stack.
static const size_t kDeepest = 16;

// Whether exploring the shape meets at most limit sub-shapes, counting a shared one each time
// it is met, and no sub-shape nested deeper than kDeepest. The kernel's text names each shape
// once and shares it by reference, so a small text can nest shared compounds whose
// exploration (by every check after) never ends; here each shape's count is taken once, on an
// explicit stack.
static bool explorationWithin(const TopoDS_Shape& shape, size_t limit) {
    struct Frame {
        TopoDS_Shape shape;
        TopoDS_Iterator children;
        size_t met;
    };
    std::unordered_map<const TopoDS_TShape*, size_t> metIn; // by shape: its count, once taken
    std::vector<Frame> stack;
    stack.push_back(Frame{shape, TopoDS_Iterator(shape, false, false), 1});
    while (true) {
        Frame& top = stack.back();
        if (top.children.More()) {
            const TopoDS_Shape child = top.children.Value();
            top.children.Next();
            const auto known = metIn.find(child.TShape().get());
            if (known != metIn.end()) {
                top.met += known->second;
                if (top.met > limit)
                    return false;
            } else if (stack.size() == kDeepest) {
                return false;
            } else {
                stack.push_back(Frame{child, TopoDS_Iterator(child, false, false), 1});
            }
            continue;
        }
        const size_t met = top.met;
        metIn[top.shape.TShape().get()] = met;
        stack.pop_back();
        if (stack.empty())
            return true;
        stack.back().met += met;
        if (stack.back().met > limit)
            return false;
    }
}

// Whether the topology read holds the geometry every part of it needs: a surface for each
// face, a curve for each edge that is not degenerate, and a curve on the surface for each
// edge of a face. The validity check assumes all of these and would fail on a text that
// leaves one out.
static bool complete(const TopoDS_Shape& shape) {
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face& face = TopoDS::Face(faces.Current());
        if (BRep_Tool::Surface(face).IsNull())
            return false;
        for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
            double first, last;
            if (BRep_Tool::CurveOnSurface(edge, face, first, last).IsNull())
                return false;
        }
    }
    for (TopExp_Explorer edges(shape, TopAbs_EDGE); edges.More(); edges.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
        double first, last;
        if (!BRep_Tool::Degenerated(edge) && BRep_Tool::Curve(edge, first, last).IsNull())
            return false;
        TopoDS_Vertex v1, v2;
        TopExp::Vertices(edge, v1, v2);
        if (v1.IsNull() || v2.IsNull())
            return false;
    }
    return true;
}

// Clears the mark the kernel's fixes leave on the parts they looked at (a face mended as a
// body is read carries it). Its text reader never sets that mark again, so a text that kept
// it would read back to a shape whose text differs from the one it was read from.
static void clearCheckedMarks(const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape parts;
    TopExp::MapShapes(shape, parts);
    for (int i = 1; i <= parts.Extent(); ++i) {
        TopoDS_Shape part = parts(i);
        part.Checked(false);
    }
}

SolidStatus SolidShape::writeText(std::string& text) const {
    return guarded([&] {
        if (isEmpty()) {
            text.clear();
            return SolidStatus::kOk;
        }
        if (const std::string* kept = m_impl->keptFor(m_impl->keptText)) {
            text = *kept;
            return SolidStatus::kOk;
        }
        clearCheckedMarks(m_impl->shape);
        std::ostringstream out;
        out << std::hexfloat;
        BRepTools::Write(m_impl->shape, out, false, false, TopTools_FormatVersion_CURRENT);
        if (!out)
            return SolidStatus::kModelingFailed;
        const std::string body = kernel_text::exactDecimal(out.str());
        text = kernel_text::framed(body);
        return SolidStatus::kOk;
    });
}

SolidStatus SolidShape::readText(const std::string& text) {
    const SolidStatus status = guarded([&] {
        if (text.empty()) {
            m_impl->shape.Nullify();
            return SolidStatus::kOk;
        }
        std::string body;
        if (!kernel_text::unframed(text, body) || !kernel_text::withinBounds(body))
            return SolidStatus::kCorruptData;
        std::istringstream in(body);
        // The reader loops on a stream that has failed (text cut short, a number where a
        // word belongs) and would never return: every failed read throws instead.
        in.exceptions(std::ios::failbit | std::ios::badbit);
        TopoDS_Shape read;
        BRepTools::Read(read, in, BRep_Builder());
        SolidKind kind;
        // Each sub-shape met costs at least a byte of the text.
        if (read.IsNull() || !explorationWithin(read, body.size()) || !classify(read, kind) ||
            !complete(read) || !withinReach(read))
            return SolidStatus::kCorruptData;
        // A shape a rigid placement carries is checked where its geometry lies: the placement
        // keeps it valid, and out where it carries it (a solid made near the origin and moved
        // 1e9 out) the checks would meet the last bits of its coordinates, not its own sizes.
        const TopLoc_Location placement = read.Location();
        const bool placed = isRigid(placement.Transformation());
        TopoDS_Shape geometry = placed ? read.Located(TopLoc_Location()) : read;
        if (kind == SolidKind::kRegion) {
            if (!BRepCheck_Analyzer(geometry).IsValid())
                return SolidStatus::kCorruptData;
        } else if (!acceptSolid(geometry, false)) {
            return SolidStatus::kCorruptData;
        }
        read = placed ? geometry.Located(placement) : geometry;
        m_impl->shape = read;
        m_impl->keptText = std::make_shared<const Impl::KeptText>(Impl::KeptText{read, text});
        return SolidStatus::kOk;
    });
    // Whatever the reader threw on, the text was at fault.
    return status == SolidStatus::kModelingFailed ? SolidStatus::kCorruptData : status;
}
