/* Tests of the rays and planes: the shared record, and where a ray's line meets a plane,
 * against hand-computed points. */
#include <gtest/gtest.h>

#include "alloc_fault.h"
#include "ov_ray.h"
#include "triple_expect.h"

// One record serves both types. A plane's point and orthogonal vector are read back through the
// ray functions as the ray's point and vector.
TEST(Ray, RaysAndPlanesShareOneRecord) {
    const double point[3] = {1, 2, 3}, vector[3] = {0, 0, 2};
    ov_Plane* plane = ov_Plane_create(point, vector);
    ASSERT_NE(plane, nullptr);
    double out[3];
    EXPECT_EQ(ov_Plane_getPoint(out, plane), 1);
    // Values are copied exactly. The normal (0, 0, 2) keeps its length and is not scaled to unit.
    expectTriple(out, 1, 2, 3, 0);
    EXPECT_EQ(ov_Plane_getOrthoVector(out, plane), 1);
    expectTriple(out, 0, 0, 2, 0);
    const double elsewhere[3] = {-1, -1, -1}, along[3] = {1, 0, 0};
    // ov_Ray_set on the plane pointer replaces both the point and the vector.
    EXPECT_EQ(ov_Ray_set(plane, elsewhere, along), 1);
    EXPECT_EQ(ov_Ray_getVector(out, plane), 1);
    expectTriple(out, 1, 0, 0, 0);
    EXPECT_EQ(ov_Ray_getPoint(out, plane), 1);
    expectTriple(out, -1, -1, -1, 0);
    // A null point is refused with 0.
    EXPECT_EQ(ov_Plane_set(plane, nullptr, along), 0);
    EXPECT_EQ(ov_Ray_getPoint(out, nullptr), 0);
    ov_Plane_destroy(plane);

    EXPECT_EQ(ov_Ray_create(point, nullptr), nullptr);
    // While failAllocation(1) is in force, create answers null. failAllocation(0) turns the
    // failures off before the next create.
    alloc_fault::failAllocation(1);
    EXPECT_EQ(ov_Ray_create(point, vector), nullptr);
    alloc_fault::failAllocation(0);
    ov_Ray* ray = ov_Ray_create(point, vector);
    ASSERT_NE(ray, nullptr);
    ov_Ray_destroy(ray);
}

TEST(Ray, IntersectionWithAPlane) {
    // Worked cases: for z = 5, the ray (1, 1, 0) + t(0, 0, −3) needs t = −5/3, giving (1, 1, 5).
    // For x + y + z = 3, the ray t(1, 2, 3) gives 6t = 3, so t = 0.5. Negative t is accepted, so
    // the whole line counts and not just the half ahead of the point. A direction square to the
    // normal, a zero normal or a direction of length 1e-6 answers 0.
    struct Case {
        const char* name;
        double planePoint[3], normal[3], rayPoint[3], direction[3];
        int found;
        double meet[3];
    } cases[] = {
        {"plane z = 5", {0, 0, 5}, {0, 0, 2}, {1, 1, 0}, {0, 0, -3}, 1, {1, 1, 5}},
        {"x + y + z = 3", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {1, 2, 3}, 1, {0.5, 1, 1.5}},
        {"behind the ray's point", {0, 0, 0}, {1, 0, 0}, {4, 1, 2}, {2, 1, 0}, 1, {0, -1, 2}},
        {"parallel", {0, 0, 5}, {0, 0, 1}, {1, 1, 0}, {1, -1, 0}, 0, {}},
        {"no normal", {0, 0, 5}, {0, 0, 0}, {1, 1, 0}, {0, 0, 1}, 0, {}},
        {"no direction", {0, 0, 5}, {0, 0, 1}, {1, 1, 0}, {0, 0, 1e-6}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ov_Plane* plane = ov_Plane_create(c.planePoint, c.normal);
        ov_Ray* ray = ov_Ray_create(c.rayPoint, c.direction);
        // out starts at −7 so that a refused case can be shown to leave it untouched, checked with
        // zero tolerance.
        double out[3] = {-7, -7, -7};
        EXPECT_EQ(ov_Plane_intersectionWithRay(out, plane, ray), c.found);
        if (c.found)
            expectTriple(out, c.meet);
        else
            expectTriple(out, -7, -7, -7, 0);
        ov_Plane_destroy(plane);
        ov_Ray_destroy(ray);
    }
}
