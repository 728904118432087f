/* triple_expect.h - test assertions on triples of doubles (points, vectors, matrix rows). */
#pragma once

#include <gtest/gtest.h>

/* Expects got to be (x, y, z) within tolerance, naming the component that differs. */
inline void expectTriple(const double* got, double x, double y, double z, double tolerance = 1e-9) {
    const double want[3] = {x, y, z};
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
}

inline void expectTriple(const double* got, const double* want, double tolerance = 1e-9) {
    expectTriple(got, want[0], want[1], want[2], tolerance);
}
