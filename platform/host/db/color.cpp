/* color.cpp - entity colours and the 256-colour palette, and extents boxes. */
#include <cfloat>
#include <cmath>

#include "db_entity.h"

/* The palette: 1 to 9 named colours, 10 to 249 a hue every 15 degrees (the tens) in five
 * shades, full and half saturated (the units), 250 to 255 greys. */
Adesk::UInt32 AcCmEntityColor::lookUpRGB(Adesk::UInt8 index) {
    static const Adesk::UInt32 basic[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                            0x0000FF, 0xFF00FF, 0xFFFFFF, 0x414141, 0x808080};
    if (index == 0)
        return 0;
    if (index < 10)
        return basic[index];
    if (index >= 250) {
        static const Adesk::UInt32 greys[6] = {0x333333, 0x505050, 0x696969,
                                               0x828282, 0xBEBEBE, 0xFFFFFF};
        return greys[index - 250];
    }
    /* Hue from the tens, lightness and saturation from the units. */
    int hueStep = (index - 10) / 10;
    int tone = index % 10;
    double hue = hueStep * 15.0;
    static const double value[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    double v = value[tone / 2];
    double s = tone % 2 == 0 ? 1.0 : 0.5;
    double c = v * s;
    double h = hue / 60.0;
    double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch ((int)h) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    double m = v - c;
    auto channel = [m](double part) { return (Adesk::UInt32)((part + m) * 255.0 + 0.5); };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

AcCmEntityColor::AcCmEntityColor(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
    setRGB(red, green, blue);
}

Acad::ErrorStatus AcCmEntityColor::setColorIndex(Adesk::Int16 index) {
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
        return 256;
    }
}

void AcCmEntityColor::setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
    m_method = kByColor;
    m_value = (Adesk::UInt32)red << 16 | (Adesk::UInt32)green << 8 | blue;
}

static Adesk::UInt32 rgbOf(AcCmEntityColor::ColorMethod method, Adesk::UInt32 value) {
    if (method == AcCmEntityColor::kByColor)
        return value;
    if (method == AcCmEntityColor::kByACI)
        return AcCmEntityColor::lookUpRGB((Adesk::UInt8)value);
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
    Adesk::UInt32 method = word >> 24;
    Adesk::UInt32 value = word & 0xFFFFFF;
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
    addPoint(minimum);
    addPoint(maximum);
}

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& minimum, const AcGePoint3d& maximum) {
    if (minimum.x > maximum.x || minimum.y > maximum.y || minimum.z > maximum.z)
        return Acad::eInvalidExtents;
    m_min = minimum;
    m_max = maximum;
    return Acad::eOk;
}

void AcDbExtents::addPoint(const AcGePoint3d& point) {
    for (int i = 0; i < 3; ++i) {
        if (point[i] < m_min[i])
            m_min[i] = point[i];
        if (point[i] > m_max[i])
            m_max[i] = point[i];
    }
}

void AcDbExtents::addExt(const AcDbExtents& other) {
    if (other.isEmpty())
        return;
    addPoint(other.m_min);
    addPoint(other.m_max);
}

void AcDbExtents::expandBy(const AcGeVector3d& vector) {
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
        AcGePoint3d point(corner & 1 ? m_max.x : m_min.x, corner & 2 ? m_max.y : m_min.y,
                          corner & 4 ? m_max.z : m_min.z);
        result.addPoint(point.transformBy(transform));
    }
    *this = result;
}
