/*
 * Checks ray, box and plane arithmetic against distances that can be worked out by hand.
 */
#include "engine/core/geometry.h"

#include <gtest/gtest.h>

using namespace engine;

// The shared geometry types that cameras hand to physics queries.
TEST(Geometry, RaysAgainstBoxesAndPlanes) {
    const Bounds box({0.0f, 0.0f, 5.0f}, Vec3{2.0f});
    float d = -1.0f;
    // The box spans z from 4 to 6. The direction of length 3 is normalised, so the hit distance is
    // 4 world units and not 4/3.
    EXPECT_TRUE(box.intersect_ray(Ray({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}), d));
    EXPECT_FLOAT_EQ(d, 4.0f);
    EXPECT_TRUE(box.intersect_ray(Ray({0.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 0.0f}), d));
    EXPECT_EQ(d, 0.0f) << "from inside";
    EXPECT_FALSE(box.intersect_ray(Ray({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}), d));
    EXPECT_FALSE(box.intersect_ray(Ray({3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}), d))
        << "parallel, outside the slab";

    // The normal is normalised too: height 3 over a floor at 1 gives 2, not 4.
    const Plane floor(Vec3{0.0f, 2.0f, 0.0f}, Vec3{0.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(floor.signed_distance({5.0f, 3.0f, 0.0f}), 2.0f);
    EXPECT_TRUE(floor.raycast(Ray({0.0f, 4.0f, 0.0f}, {0.0f, -1.0f, 0.0f}), d));
    EXPECT_FLOAT_EQ(d, 3.0f);
    EXPECT_FALSE(floor.raycast(Ray({0.0f, 4.0f, 0.0f}, {0.0f, 1.0f, 0.0f}), d));
    // Point order sets the side the normal faces: x cross z is -y.
    const Plane tri({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(tri.normal.y, -1.0f);
}

TEST(Geometry, BoundsGrowAndOverlap) {
    Bounds b({0.0f, 0.0f, 0.0f}, Vec3{0.0f});
    b.encapsulate(Vec3{2.0f, -1.0f, 4.0f});
    EXPECT_EQ(b.min(), Vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(b.max(), Vec3(2.0f, 0.0f, 4.0f));
    EXPECT_TRUE(b.contains({1.0f, -0.5f, 2.0f}));
    // This box starts at x = 2, exactly where b ends, and touching counts as overlapping.
    EXPECT_TRUE(b.intersects(Bounds({2.5f, 0.0f, 0.0f}, Vec3{1.0f})));
    EXPECT_FALSE(b.intersects(Bounds({3.6f, 0.0f, 0.0f}, Vec3{1.0f})));
    EXPECT_FLOAT_EQ(b.sqr_distance({4.0f, 0.0f, 0.0f}), 4.0f);
}
