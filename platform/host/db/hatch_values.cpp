/* hatch_values.cpp - the values a hatch's readers (DXF and the drawing file) stage: their
 * check, and the hatch taking them. */
#include <algorithm>
#include <cmath>

#include "hatch_internal.h"

namespace ovdb {

// A NaN scale fails both the comparison above 0 and the finite test. Pixel size is checked even
// when hasPixelSize is false, so it must stay finite; its staged default is 0.
bool isSoundValues(const HatchValues& values) {
    const bool seedsFinite =
        std::all_of(values.seeds.begin(), values.seeds.end(), [](const AcGePoint2d& seed) {
            return std::isfinite(seed.x) && std::isfinite(seed.y);
        });
    return values.patternType >= AcDbHatch::kUserDefined &&
           values.patternType <= AcDbHatch::kCustomDefined && values.style >= AcDbHatch::kNormal &&
           values.style <= AcDbHatch::kIgnore && values.patternScale > 0.0 &&
           std::isfinite(values.patternScale) && std::isfinite(values.patternAngle) &&
           std::isfinite(values.elevation) && std::isfinite(values.pixelSize) &&
           !values.normal.isZeroLength() && seedsFinite;
}

} // namespace ovdb

// Expects values that passed isSoundValues: the casts to the enums and normalizing the normal rely
// on it. The strings and vectors are moved out, so values is spent afterwards.
void AcDbHatch::takeValues(ovdb::HatchValues& values) {
    m_patternType = (HatchPatternType)values.patternType;
    m_patternName = std::move(values.patternName);
    m_patternScale = values.patternScale;
    m_patternAngle = values.patternAngle;
    m_origin = values.origin;
    m_style = (HatchStyle)values.style;
    m_elevation = values.elevation;
    m_normal = values.normal.normal();
    m_solidFill = values.solidFill;
    m_associative = values.associative;
    m_double = values.isDouble;
    m_hasPixelSize = values.hasPixelSize;
    m_pixelSize = values.pixelSize;
    m_patternLines = std::move(values.patternLines);
    m_seeds = std::move(values.seeds);
    m_gradient = std::move(values.gradient);
    m_loops = std::move(values.loops);
    // The hatch lines are rebuilt from the new loops and pattern lines, which needs the hatch open
    // for write. The status is dropped, so a pattern too dense for its area leaves the hatch with
    // no lines.
    evaluateHatch();
}
