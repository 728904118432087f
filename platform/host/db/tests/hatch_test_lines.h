/* hatch_test_lines.h - the lines a hatch explodes to, and whether two sets of lines are the
 * same, for the hatch tests. */
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "db_hatch.h"
#include "db_line.h"

using HatchLines = std::vector<std::pair<AcGePoint3d, AcGePoint3d>>;

/* The lines a hatch explodes to, their ends in world coordinates; each part must be a line. */
inline HatchLines explodedLines(const AcDbHatch& hatch) {
    AcDbVoidPtrArray parts;
    EXPECT_EQ(hatch.explode(parts), Acad::eOk);
    HatchLines lines;
    for (int i = 0; i < parts.length(); ++i) {
        auto* part = static_cast<AcDbEntity*>(parts[i]);
        const AcDbLine* line = AcDbLine::cast(part);
        EXPECT_NE(line, nullptr);
        if (line != nullptr)
            lines.emplace_back(line->startPoint(), line->endPoint());
        delete part;
    }
    return lines;
}

/* True when both sets hold the same lines (to 1e-7), either way round. */
inline bool sameLines(const HatchLines& a, const HatchLines& b) {
    if (a.size() != b.size())
        return false;
    AcGeTol tolerance;
    tolerance.setEqualPoint(1e-7);
    for (const auto& line : a) {
        bool found = false;
        for (size_t i = 0; i < b.size() && !found; ++i) {
            found = (line.first.isEqualTo(b[i].first, tolerance) &&
                     line.second.isEqualTo(b[i].second, tolerance)) ||
                    (line.first.isEqualTo(b[i].second, tolerance) &&
                     line.second.isEqualTo(b[i].first, tolerance));
        }
        if (!found)
            return false;
    }
    return true;
}
