/* color.cpp - entity colours and the 256-colour palette, and extents boxes. */
#include <cfloat>

#include "db_entity.h"

namespace {

/* The standard 256-colour palette every DXF reader shares, as 0xRRGGBB by index: 1 to 9 the
 * named colours, 10 to 249 twenty-four hues in ten shades each, 250 to 255 greys. Index 0
 * (by block) has no colour of its own. */
const Adesk::UInt32 kPalette[256] = {
    0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080,
    0xC0C0C0, 0xFF0000, 0xFF7F7F, 0xA50000, 0xA55252, 0x7F0000, 0x7F3F3F, 0x4C0000, 0x4C2626,
    0x260000, 0x261313, 0xFF3F00, 0xFF9F7F, 0xA52900, 0xA56752, 0x7F1F00, 0x7F4F3F, 0x4C1300,
    0x4C2F26, 0x260900, 0x261713, 0xFF7F00, 0xFFBF7F, 0xA55200, 0xA57C52, 0x7F3F00, 0x7F5F3F,
    0x4C2600, 0x4C3926, 0x261300, 0x261C13, 0xFFBF00, 0xFFDF7F, 0xA57C00, 0xA59152, 0x7F5F00,
    0x7F6F3F, 0x4C3900, 0x4C4226, 0x261C00, 0x262113, 0xFFFF00, 0xFFFF7F, 0xA5A500, 0xA5A552,
    0x7F7F00, 0x7F7F3F, 0x4C4C00, 0x4C4C26, 0x262600, 0x262613, 0xBFFF00, 0xDFFF7F, 0x7CA500,
    0x91A552, 0x5F7F00, 0x6F7F3F, 0x394C00, 0x424C26, 0x1C2600, 0x212613, 0x7FFF00, 0xBFFF7F,
    0x52A500, 0x7CA552, 0x3F7F00, 0x5F7F3F, 0x264C00, 0x394C26, 0x132600, 0x1C2613, 0x3FFF00,
    0x9FFF7F, 0x29A500, 0x67A552, 0x1F7F00, 0x4F7F3F, 0x134C00, 0x2F4C26, 0x092600, 0x172613,
    0x00FF00, 0x7FFF7F, 0x00A500, 0x52A552, 0x007F00, 0x3F7F3F, 0x004C00, 0x264C26, 0x002600,
    0x132613, 0x00FF3F, 0x7FFF9F, 0x00A529, 0x52A567, 0x007F1F, 0x3F7F4F, 0x004C13, 0x264C2F,
    0x002609, 0x135817, 0x00FF7F, 0x7FFFBF, 0x00A552, 0x52A57C, 0x007F3F, 0x3F7F5F, 0x004C26,
    0x264C39, 0x002613, 0x13581C, 0x00FFBF, 0x7FFFDF, 0x00A57C, 0x52A591, 0x007F5F, 0x3F7F6F,
    0x004C39, 0x264C42, 0x00261C, 0x135858, 0x00FFFF, 0x7FFFFF, 0x00A5A5, 0x52A5A5, 0x007F7F,
    0x3F7F7F, 0x004C4C, 0x264C4C, 0x002626, 0x135858, 0x00BFFF, 0x7FDFFF, 0x007CA5, 0x5291A5,
    0x005F7F, 0x3F6F7F, 0x00394C, 0x26427E, 0x001C26, 0x135858, 0x007FFF, 0x7FBFFF, 0x0052A5,
    0x527CA5, 0x003F7F, 0x3F5F7F, 0x00264C, 0x26397E, 0x001326, 0x131C58, 0x003FFF, 0x7F9FFF,
    0x0029A5, 0x5267A5, 0x001F7F, 0x3F4F7F, 0x00134C, 0x262F7E, 0x000926, 0x131758, 0x0000FF,
    0x7F7FFF, 0x0000A5, 0x5252A5, 0x00007F, 0x3F3F7F, 0x00004C, 0x26267E, 0x000026, 0x131358,
    0x3F00FF, 0x9F7FFF, 0x2900A5, 0x6752A5, 0x1F007F, 0x4F3F7F, 0x13004C, 0x2F267E, 0x090026,
    0x171358, 0x7F00FF, 0xBF7FFF, 0x5200A5, 0x7C52A5, 0x3F007F, 0x5F3F7F, 0x26004C, 0x39267E,
    0x130026, 0x1C1358, 0xBF00FF, 0xDF7FFF, 0x7C00A5, 0x9152A5, 0x5F007F, 0x6F3F7F, 0x39004C,
    0x42264C, 0x1C0026, 0x581358, 0xFF00FF, 0xFF7FFF, 0xA500A5, 0xA552A5, 0x7F007F, 0x7F3F7F,
    0x4C004C, 0x4C264C, 0x260026, 0x581358, 0xFF00BF, 0xFF7FDF, 0xA5007C, 0xA55291, 0x7F005F,
    0x7F3F6F, 0x4C0039, 0x4C2642, 0x26001C, 0x581358, 0xFF007F, 0xFF7FBF, 0xA50052, 0xA5527C,
    0x7F003F, 0x7F3F5F, 0x4C0026, 0x4C2639, 0x260013, 0x58131C, 0xFF003F, 0xFF7F9F, 0xA50029,
    0xA55267, 0x7F001F, 0x7F3F4F, 0x4C0013, 0x4C262F, 0x260009, 0x581317, 0x000000, 0x656565,
    0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF,
};

} // namespace

Adesk::UInt32 AcCmEntityColor::lookUpRGB(Adesk::UInt8 index) {
    // The index is an 8-bit value, so it is always within the 256 entries of the table.
    return kPalette[index];
}

AcCmEntityColor::AcCmEntityColor(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
    setRGB(red, green, blue);
}

Acad::ErrorStatus AcCmEntityColor::setColorIndex(Adesk::Int16 index) {
    // Accepted indexes run from 0 to 256. 0 means by block, 256 means by layer, and 1 to 255 are
    // palette colours, so 7 gives kByACI with value 7. Anything else returns eInvalidInput and
    // leaves the colour unchanged.
    if (index < 0 || index > 256)
        return Acad::eInvalidInput;
    if (index == 0)
        m_method = kByBlock, m_value = 0;
    else if (index == 256)
        m_method = kByLayer, m_value = 0;
    else
        m_method = kByACI, m_value = (Adesk::UInt32)index;
    return Acad::eOk;
}

Adesk::Int16 AcCmEntityColor::colorIndex() const {
    switch (m_method) {
    case kByBlock:
        return 0;
    case kByLayer:
        return 256;
    case kByACI:
        return (Adesk::Int16)m_value;
    // For a true colour, the result is the palette index from 1 to 255 that is nearest by squared
    // RGB distance. For example, 0x102030 against an entry 0x0F2232 gives 1 + 4 + 4 = 9. The
    // strict comparison keeps the lower index on a tie. The starting value 7 is always replaced at
    // index 1, because bestDistance starts below zero.
    case kByColor: {
        Adesk::Int16 best = 7;
        long bestDistance = -1;
        for (int i = 1; i < 256; ++i) {
            Adesk::UInt32 rgb = lookUpRGB((Adesk::UInt8)i);
            long dr = (long)(rgb >> 16) - (long)(m_value >> 16 & 0xFF);
            long dg = (long)(rgb >> 8 & 0xFF) - (long)(m_value >> 8 & 0xFF);
            long db = (long)(rgb & 0xFF) - (long)(m_value & 0xFF);
            long distance = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || distance < bestDistance)
                best = (Adesk::Int16)i, bestDistance = distance;
        }
        return best;
    }
    default:
        // Methods other than the four cases above, kNone among them, report 256.
        return 256;
    }
}

void AcCmEntityColor::setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
    m_method = kByColor;
    // Red takes bits 16 to 23, green 8 to 15, and blue 0 to 7, so 0x12, 0x34 and 0x56 pack to
    // 0x123456.
    m_value = (Adesk::UInt32)red << 16 | (Adesk::UInt32)green << 8 | blue;
}

static Adesk::UInt32 rgbOf(AcCmEntityColor::ColorMethod method, Adesk::UInt32 value) {
    if (method == AcCmEntityColor::kByColor)
        return value;
    if (method == AcCmEntityColor::kByACI)
        return AcCmEntityColor::lookUpRGB((Adesk::UInt8)value);
    // By layer, by block and none have no colour of their own, so red, green and blue all read 0
    // for them.
    return 0;
}

Adesk::UInt8 AcCmEntityColor::red() const {
    return rgbOf(colorMethod(), m_value) >> 16 & 0xFF;
}
Adesk::UInt8 AcCmEntityColor::green() const {
    return rgbOf(colorMethod(), m_value) >> 8 & 0xFF;
}
Adesk::UInt8 AcCmEntityColor::blue() const {
    return rgbOf(colorMethod(), m_value) & 0xFF;
}

Acad::ErrorStatus AcCmEntityColor::setColor(Adesk::UInt32 word) {
    // The top byte of the word is the method and the low 24 bits are the value.
    Adesk::UInt32 method = word >> 24;
    Adesk::UInt32 value = word & 0xFFFFFF;
    // The word is refused in three cases: a method numbered past kNone, a kByACI value outside 1
    // to 255 (a value of 256 is refused), or a non-zero value with by layer, by block or none. Any
    // 24-bit value is accepted for kByColor. A refused word leaves the colour unchanged.
    if (method > kNone || (method == kByACI && (value < 1 || value > 255)) ||
        ((method == kByLayer || method == kByBlock || method == kNone) && value != 0))
        return Acad::eInvalidInput;
    m_method = (ColorMethod)method;
    m_value = value;
    return Acad::eOk;
}

AcDbExtents::AcDbExtents()
    : m_min(DBL_MAX, DBL_MAX, DBL_MAX), m_max(-DBL_MAX, -DBL_MAX, -DBL_MAX) {}

AcDbExtents::AcDbExtents(const AcGePoint3d& minimum, const AcGePoint3d& maximum) : AcDbExtents() {
    // Because both corners go through addPoint, corners given out of order still make a valid box.
    // For example, (2,0,0) and (0,1,0) give a minimum of (0,0,0) and a maximum of (2,1,0).
    addPoint(minimum);
    addPoint(maximum);
}

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& minimum, const AcGePoint3d& maximum) {
    // If the minimum is above the maximum on any one axis, eInvalidExtents is returned and the box
    // is left as it was.
    if (minimum.x > maximum.x || minimum.y > maximum.y || minimum.z > maximum.z)
        return Acad::eInvalidExtents;
    m_min = minimum;
    m_max = maximum;
    return Acad::eOk;
}

void AcDbExtents::addPoint(const AcGePoint3d& point) {
    // Each axis widens on its own, so one point can lower the minimum on one axis and raise the
    // maximum on another.
    for (int i = 0; i < 3; ++i) {
        if (point[i] < m_min[i])
            m_min[i] = point[i];
        if (point[i] > m_max[i])
            m_max[i] = point[i];
    }
}

void AcDbExtents::addExt(const AcDbExtents& other) {
    // Without this check, the inverted corners of an empty box would be added and push this box
    // out to DBL_MAX and -DBL_MAX.
    if (other.isEmpty())
        return;
    addPoint(other.m_min);
    addPoint(other.m_max);
}

// The box grows to cover itself moved by the vector. For example, x from 0 to 1 moved by (2,0,0)
// spans 0 to 3. A negative component widens the low side instead.
void AcDbExtents::expandBy(const AcGeVector3d& vector) {
    // An empty box stays empty, because moving its inverted corners would make it a real box.
    if (isEmpty())
        return;
    // Both corners are moved before either is added: adding one changes the other.
    const AcGePoint3d low = m_min + vector;
    const AcGePoint3d high = m_max + vector;
    addPoint(low);
    addPoint(high);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& transform) {
    if (isEmpty())
        return;
    AcDbExtents result;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner number pick the maximum or minimum x, y and z, which
        // covers all eight corners of the box.
        AcGePoint3d point(corner & 1 ? m_max.x : m_min.x, corner & 2 ? m_max.y : m_min.y,
                          corner & 4 ? m_max.z : m_min.z);
        // The result is the axis-aligned box around the eight moved corners. For example, the unit
        // square turned 45 degrees about z spans x from -0.707 to 0.707 and y from 0 to 1.414.
        result.addPoint(point.transformBy(transform));
    }
    *this = result;
}
