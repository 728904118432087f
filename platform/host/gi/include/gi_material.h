/* gi_material.h - the colour and map of one channel of a material (its diffuse colour, for
 * one): plain values that materials hand out and take back. */
#pragma once

#include <string>

#include "db_entity.h"

/* A channel's colour: the object's own colour (inherit) or the colour given here (override),
 * times a factor. */
class AcGiMaterialColor {
public:
    enum Method { kInherit = 0, kOverride = 1 };
    AcGiMaterialColor() = default;
    Method method() const { return m_method; }
    void setMethod(Method method) { m_method = method; }
    /* The factor is kept as given; materials refuse factors outside 0 to 1. */
    double factor() const { return m_factor; }
    void setFactor(double factor) { m_factor = factor; }
    const AcCmEntityColor& color() const { return m_color; }
    void setColor(const AcCmEntityColor& color) { m_color = color; }

private:
    Method m_method = kInherit;
    double m_factor = 1.0;
    AcCmEntityColor m_color;
};

/* A channel's map: an image file (none when the name is empty) blended in by a factor. */
class AcGiMaterialMap {
public:
    AcGiMaterialMap() = default;
    double blendFactor() const { return m_blendFactor; }
    void setBlendFactor(double factor) { m_blendFactor = factor; }
    const TCHAR* sourceFileName() const { return m_fileName.c_str(); }
    /* Null clears the name. */
    void setSourceFileName(const TCHAR* fileName) {
        m_fileName = fileName != nullptr ? fileName : _T("");
    }

private:
    double m_blendFactor = 1.0;
    std::basic_string<TCHAR> m_fileName;
};
