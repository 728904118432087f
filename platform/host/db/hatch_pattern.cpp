/* hatch_pattern.cpp - the hatch's pattern lines: the "LINE" pattern, the lines carried by maps
 * of the plane, and the hatch lines and dashes they give within the loops. */
#include <algorithm>
#include <cmath>

#include "hatch_internal.h"

namespace {

// The "LINE" pattern: lines along the pattern angle, this far apart at scale 1.
const double kLineSpacing = 0.125;
// More hatch lines (dashes counted one by one) than this are refused (a scale far too small
// for the area).
const size_t kMaxLines = 100000;
// Lines times boundary segments, and dashes looked at, beyond this are refused too, so that a
// hatch read from a file with a huge boundary or tiny dashes cannot keep the host busy.
const double kMaxCrossingTests = 5e7;
// Lines closer than this part of the boundary's size are taken as one family of no lines.
const double kFlatFamily = 1e-12;

AcGePoint2d rotated(const AcGePoint2d& point, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return AcGePoint2d(point.x * c - point.y * s, point.x * s + point.y * c);
}

typedef std::vector<std::pair<AcGePoint2d, AcGePoint2d>> HatchSegments;

/* Collects the hatch lines of one pattern line: in its frame the lines run along x, each
 * the offset on from the last; counts work done in lines and tests. False when the work
 * would go beyond the limits. */
class Family {
public:
    Family(const AcDbHatch::PatternLine& line, HatchSegments& out, double& tests)
        : m_line(line), m_out(out), m_tests(tests) {}

    bool hatch(const HatchSegments& boundary) {
        double low = HUGE_VAL, high = -HUGE_VAL, size = 0.0;
        m_segments.clear();
        for (const auto& segment : boundary) {
            const AcGePoint2d from = rotated(segment.first, -m_line.angle);
            const AcGePoint2d to = rotated(segment.second, -m_line.angle);
            m_segments.emplace_back(from, to);
            low = std::min(low, std::min(from.y, to.y));
            high = std::max(high, std::max(from.y, to.y));
            size = std::max(size, std::max(std::fabs(from.x), std::fabs(from.y)));
        }
        const AcGePoint2d offset =
            rotated(AcGePoint2d(m_line.offset.x, m_line.offset.y), -m_line.angle);
        // The lines one offset apart across x; a family with its offset along x has none.
        m_spacing = std::fabs(offset.y);
        if (!(m_spacing > kFlatFamily * std::max(1.0, size)))
            return true;
        m_shift = offset.y > 0.0 ? offset.x : -offset.x;
        const AcGePoint2d base = rotated(m_line.base, -m_line.angle);
        m_base = base;
        const double first = std::ceil((low - base.y) / m_spacing);
        const double last = std::floor((high - base.y) / m_spacing);
        m_tests += (last - first + 1.0) * (double)m_segments.size();
        if (!(last - first < (double)kMaxLines) || m_tests > kMaxCrossingTests)
            return false;
        // Counted apart from the lines' numbers: far from the origin a number plus one is
        // the same number, and a loop over the numbers would not end.
        const size_t lines = last >= first ? size_t(last - first) + 1 : 0;
        for (size_t line = 0; line < lines; ++line) {
            if (!hatchLine(first + double(line)))
                return false;
        }
        return true;
    }

private:
    /* The line of the number: its spans between crossings of the boundary, dashed. */
    bool hatchLine(double number) {
        const double y = m_base.y + number * m_spacing;
        m_crossings.clear();
        // A segment counts where y lies in [lower end, upper end): a vertex on the line is
        // counted once, a horizontal segment never.
        for (const auto& segment : m_segments) {
            const AcGePoint2d& a = segment.first;
            const AcGePoint2d& b = segment.second;
            if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y))
                m_crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(m_crossings.begin(), m_crossings.end());
        const double phase = m_base.x + number * m_shift;
        for (size_t i = 0; i + 1 < m_crossings.size(); i += 2) {
            if (m_crossings[i + 1] - m_crossings[i] > 1e-12 * m_spacing &&
                !dashes(m_crossings[i], m_crossings[i + 1], phase, y))
                return false;
        }
        return true;
    }

    /* The dashes (and dots) of the span [from, to] of the line at y whose dash pattern
     * starts at phase; the whole span without dashes. */
    bool dashes(double from, double to, double phase, double y) {
        double period = 0.0;
        for (double dash : m_line.dashes)
            period += std::fabs(dash);
        if (!(period > 0.0))
            return add(from, to, y);
        const double cycle = std::floor((from - phase) / period);
        const double cycles = std::ceil((to - from) / period) + 1.0;
        // Each dash looked at is work, drawn or not (a pattern of gaps draws nothing).
        m_tests += cycles * (double)m_line.dashes.size();
        if (!(m_tests <= kMaxCrossingTests))
            return false;
        for (double n = 0.0; n <= cycles; n += 1.0) {
            double at = phase + (cycle + n) * period;
            for (double dash : m_line.dashes) {
                const double start = std::max(at, from), end = std::min(at + dash, to);
                if ((dash > 0.0 && end > start) || (dash == 0.0 && at >= from && at <= to)) {
                    if (!add(start, dash == 0.0 ? start : end, y))
                        return false;
                }
                at += std::fabs(dash);
            }
        }
        return true;
    }

    bool add(double from, double to, double y) {
        if (m_out.size() >= kMaxLines)
            return false;
        m_out.emplace_back(rotated(AcGePoint2d(from, y), m_line.angle),
                           rotated(AcGePoint2d(to, y), m_line.angle));
        return true;
    }

    const AcDbHatch::PatternLine& m_line;
    HatchSegments& m_out;
    double& m_tests;
    HatchSegments m_segments;
    std::vector<double> m_crossings;
    AcGePoint2d m_base;
    double m_spacing = 0.0, m_shift = 0.0;
};

} // namespace

namespace ovdb {

const TCHAR* const kLinePattern = _T("LINE");

AcDbHatch::PatternLine linePatternLine(double scale, double angle, const AcGePoint2d& origin) {
    AcDbHatch::PatternLine line;
    line.angle = angle;
    line.base = origin;
    const AcGePoint2d offset = rotated(AcGePoint2d(0.0, kLineSpacing * scale), angle);
    line.offset = AcGeVector2d(offset.x, offset.y);
    return line;
}

void carryPatternLines(std::vector<AcDbHatch::PatternLine>& lines,
                       const std::function<AcGePoint2d(const AcGePoint2d&)>& point,
                       const std::function<AcGeVector2d(const AcGeVector2d&)>& vector) {
    for (AcDbHatch::PatternLine& line : lines) {
        const AcGeVector2d along = vector(AcGeVector2d(std::cos(line.angle), std::sin(line.angle)));
        line.angle = std::atan2(along.y, along.x);
        line.base = point(line.base);
        line.offset = vector(line.offset);
        for (double& dash : line.dashes)
            dash *= along.length();
    }
}

} // namespace ovdb

Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) {
    assertWriteEnabled();
    m_lines.clear();
    if (m_solidFill || m_loops.empty())
        return Acad::eOk;
    HatchSegments boundary;
    for (const Loop& loop : m_loops)
        ovdb::flattenLoop(loop, boundary);
    HatchSegments lines;
    double tests = 0.0;
    for (const PatternLine& line : m_patternLines) {
        if (!Family(line, lines, tests).hatch(boundary))
            return Acad::eInvalidInput;
    }
    m_lines.swap(lines);
    return Acad::eOk;
}
