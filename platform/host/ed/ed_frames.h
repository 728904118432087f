/* ed_frames.h - private: the coordinate systems of the editor (world, the user's, the
 * display's and an entity's), the current UCS and view, and the small vector arithmetic they
 * need. */
#pragma once

#include <cmath>

#include "rx_resbuf.h"

namespace hosted {

struct Vec {
    double x = 0.0, y = 0.0, z = 0.0;
};

inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec a) {
    return std::sqrt(dot(a, a));
}
inline Vec fromPoint(const double* p) {
    return {p[0], p[1], p[2]};
}
inline void toPoint(Vec v, double* p) {
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

/* An orthonormal frame in world coordinates. */
struct Frame {
    Vec origin;
    Vec x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};

    /* A point (or, with displacement, a vector) of this frame in world coordinates. */
    Vec toWorld(Vec p, bool displacement) const {
        Vec w = x * p.x + y * p.y + z * p.z;
        return displacement ? w : w + origin;
    }
    Vec fromWorld(Vec w, bool displacement) const {
        Vec d = displacement ? w : w - origin;
        return {dot(d, x), dot(d, y), dot(d, z)};
    }
};

/* The frame of a normal by the arbitrary-axis rule of entity coordinate systems; false for
 * a zero normal. */
bool normalFrame(Vec normal, Frame& frame);

/* The current user coordinate system; setting it keeps the earlier one for "previous" and
 * updates UCSORG, UCSXDIR, UCSYDIR and the view variables given in it. */
Frame currentUcs();
void setUcs(const Frame& ucs);
/* Goes back to the UCS before the last change; false when there is none. */
bool previousUcs();

/* The display coordinate system of the current view. */
Frame displayFrame();

/* The view: centre (world) and height; setting it keeps the earlier view for "previous" and
 * updates VIEWCTR and VIEWSIZE. */
void setView(Vec centre, double height);
Vec viewCentre();
double viewHeight();
bool previousView();

/* Forgets the UCS and view history and goes back to the world UCS and the default view. */
void resetFrames();

} // namespace hosted
