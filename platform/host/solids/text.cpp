/* text.cpp - a shape as the kernel's text form, for the filers, and back. */
#include "solid_internal.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <TopTools_FormatVersion.hxx>

#include <sstream>

using namespace solid_internal;

SolidStatus SolidShape::writeText(std::string& text) const {
    return guarded([&] {
        if (isEmpty()) {
            text.clear();
            return SolidStatus::kOk;
        }
        std::ostringstream out;
        BRepTools::Write(m_impl->shape, out, false, false, TopTools_FormatVersion_CURRENT);
        if (!out)
            return SolidStatus::kModelingFailed;
        text = out.str();
        return SolidStatus::kOk;
    });
}

SolidStatus SolidShape::readText(const std::string& text) {
    const SolidStatus status = guarded([&] {
        if (text.empty()) {
            m_impl->shape.Nullify();
            return SolidStatus::kOk;
        }
        std::istringstream in(text);
        TopoDS_Shape read;
        BRepTools::Read(read, in, BRep_Builder());
        SolidKind kind;
        if (read.IsNull() || !classify(read, kind))
            return SolidStatus::kCorruptData;
        if (kind == SolidKind::kRegion) {
            if (!BRepCheck_Analyzer(read).IsValid())
                return SolidStatus::kCorruptData;
        } else if (!acceptSolid(read, false)) {
            return SolidStatus::kCorruptData;
        }
        m_impl->shape = read;
        return SolidStatus::kOk;
    });
    // Whatever the reader threw on, the text was at fault.
    return status == SolidStatus::kModelingFailed ? SolidStatus::kCorruptData : status;
}
