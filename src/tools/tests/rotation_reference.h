/* rotation_reference.h - rotations computed independently of the library, to judge its
 * rotation matrices, quaternions and transforms against. */
#pragma once

#include <math.h>

/* out := v turned by angle (radians, right-handed) about axis, by Rodrigues' formula:
 * v cos + (k x v) sin + k (k . v)(1 - cos) with k = unit(axis). out may not be v. */
inline void rodrigues(double* out, const double* axis, double angle, const double* v) {
    double length = sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const double k[3] = {axis[0] / length, axis[1] / length, axis[2] / length};
    const double cross[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2],
                             k[0] * v[1] - k[1] * v[0]};
    double dot = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    for (int i = 0; i < 3; i++)
        out[i] = v[i] * cos(angle) + cross[i] * sin(angle) + k[i] * dot * (1 - cos(angle));
}
