/*
 * Checks a camera's conversions between world, viewport and screen space, its setting limits, its
 * frustum and the choice of main camera. Screen points carry pixels in x and y and depth along the
 * view direction in z, which is what lets a point be turned back into a world position. Expected
 * values follow from the screen size set on the runtime's app and from the camera object's
 * transform.
 */
#include "engine/media/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

// Takes away the part of d that lies along the ray and measures the rest, which is only right for
// a unit direction. With the origin at zero, direction +z and p = (3, 4, 10), it leaves (3, 4, 0),
// so the distance is 5.
float distance_to_ray(const Ray& ray, const Vec3& p) {
    const Vec3 d = p - ray.origin;
    return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

// The camera is moved off the origin and turned, so that a conversion which ignored either would
// fail the round trip.
struct Shot {
    Runtime rt;
    Object& obj = rt.create_object("cam");
    Camera& cam = obj.add<Camera>();
    Shot() {
        rt.app().set_screen_size(800, 600);
        obj.transform().set_position({1.0f, 2.0f, -10.0f});
        obj.transform().set_rotation(maths::euler(10.0f, 20.0f, 0.0f));
    }
};

}  // namespace

TEST(Camera, WorldToScreenToRayRoundTrips) {
    for (Projection projection : {Projection::Perspective, Projection::Orthographic}) {
        Shot s;
        s.cam.projection = projection;
        const Transform& t = s.obj.transform();
        const std::vector<Vec3> points{
            t.position() + t.forward() * 5.0f,
            t.transform_point({1.0f, -0.5f, 8.0f}),
            t.transform_point({-2.0f, 1.5f, 30.0f}),
        };
        for (const Vec3& p : points) {
            const Vec3 screen = s.cam.world_to_screen(p);
            // Only x and y go in, so the depth is lost and the point can only be expected
            // somewhere along the ray. The full screen point with its z is needed to get p itself
            // back below.
            const Ray ray = s.cam.ray_through_screen_point({screen.x, screen.y});
            EXPECT_LT(distance_to_ray(ray, p), 1e-3f);
            EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f) << "the point lies ahead of the ray";
            EXPECT_NEAR(glm::dot(ray.origin - t.position(), t.forward()), s.cam.near_clip(), 1e-4f)
                << "rays start on the near plane";
            EXPECT_NEAR(screen.z, glm::dot(p - t.position(), t.forward()), 1e-3f);
            const Vec3 back = s.cam.screen_to_world(screen);
            EXPECT_LT(glm::length(back - p), 1e-3f);
        }
    }
}

TEST(Camera, ScreenCentreAndViewportRect) {
    Shot s;
    const Ray centre = s.cam.ray_through_screen_point({400.0f, 300.0f});
    EXPECT_LT(glm::length(centre.direction - s.obj.transform().forward()), 1e-5f);

    // The rect is x, y, width and height as fractions of the screen, here the right half. Its
    // middle is at 400 + 0.5 * 400 = 600 pixels across.
    s.cam.set_viewport_rect({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_EQ(s.cam.width_px(), 400);
    EXPECT_FLOAT_EQ(s.cam.aspect(), 400.0f / 600.0f);
    const Vec3 screen = s.cam.viewport_to_screen({0.5f, 0.5f, 3.0f});
    EXPECT_EQ(screen, Vec3(600.0f, 300.0f, 3.0f));
    EXPECT_EQ(s.cam.screen_to_viewport(screen), Vec3(0.5f, 0.5f, 3.0f));
    s.cam.set_aspect(2.0f);
    EXPECT_EQ(s.cam.aspect(), 2.0f);
    // After the reset the aspect follows the screen again: half of 1200 is 600 wide by 600 high,
    // so 1.
    s.cam.reset_aspect();
    s.rt.app().set_screen_size(1200, 600);
    EXPECT_FLOAT_EQ(s.cam.aspect(), 1.0f);
}

TEST(Camera, ClipSettingsStayValid) {
    Shot s;
    s.cam.set_field_of_view(0.0f);
    EXPECT_EQ(s.cam.field_of_view(), Camera::kMinFieldOfView);
    s.cam.set_field_of_view(500.0f);
    EXPECT_EQ(s.cam.field_of_view(), Camera::kMaxFieldOfView);
    // NaN leaves the field of view as it was, at the maximum set just before.
    s.cam.set_field_of_view(std::nanf(""));
    EXPECT_EQ(s.cam.field_of_view(), Camera::kMaxFieldOfView);
    s.cam.set_near_clip(-1.0f);
    EXPECT_EQ(s.cam.near_clip(), Camera::kMinNearClip);
    // Far has to stay beyond near whichever of the two was set last.
    s.cam.set_far_clip(0.0f);
    EXPECT_GT(s.cam.far_clip(), s.cam.near_clip());
    s.cam.set_near_clip(50.0f);
    EXPECT_GT(s.cam.far_clip(), 50.0f);
}

TEST(Camera, FrustumPlanesFaceInwardAndTestBounds) {
    Runtime rt;
    // A square screen gives aspect 1, so the sideways and upward limits are equal.
    rt.app().set_screen_size(100, 100);
    Camera& cam = rt.create_object("cam").add<Camera>();
    cam.set_field_of_view(90.0f);  // at depth z the view spans -z..z both ways
    cam.set_far_clip(100.0f);
    // At depth 10 the view spans -10 to 10, so 5 lies three quarters across, at pixel 75.
    EXPECT_EQ(cam.world_to_screen({5.0f, 5.0f, 10.0f}), Vec3(75.0f, 75.0f, 10.0f)) << "right and up grow";
    const Frustum f = cam.frustum();
    // At depth 5 the left plane stands at x = -5. Inside is positive, so -4 passes and -6 does
    // not.
    EXPECT_GT(f.planes[Frustum::Left].signed_distance({-4.0f, 0.0f, 5.0f}), 0.0f);
    EXPECT_LT(f.planes[Frustum::Left].signed_distance({-6.0f, 0.0f, 5.0f}), 0.0f);
    EXPECT_LT(f.planes[Frustum::Top].signed_distance({0.0f, 6.0f, 5.0f}), 0.0f);
    EXPECT_NEAR(f.planes[Frustum::Near].signed_distance({0.0f, 0.0f, 1.0f}), 0.7f, 1e-5f);
    EXPECT_LT(f.planes[Frustum::Far].signed_distance({0.0f, 0.0f, 101.0f}), 0.0f);

    struct Case {
        Vec3 centre;
        bool seen;
    };
    // Each box is 2 wide and reaches 1 from its centre. The one at 10.5 starts at 9.5 and is seen;
    // the one at y = -13 ends at -12, below the view even at its far face.
    const std::vector<Case> cases{
        {{0.0f, 0.0f, 10.0f}, true},   {{0.0f, 0.0f, -10.0f}, false},
        {{20.0f, 0.0f, 10.0f}, false}, {{10.5f, 0.0f, 10.0f}, true},  // straddles the right plane
        {{0.0f, 0.0f, 200.0f}, false}, {{0.0f, -13.0f, 10.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cam.sees(Bounds(c.centre, Vec3{2.0f})), c.seen)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z;
}

TEST(Camera, MainCameraIsTheFirstEnabledOneTaggedSo) {
    Runtime rt;
    EXPECT_EQ(Camera::main_camera(rt), nullptr);
    Object& untagged = rt.create_object("ui");
    untagged.add<Camera>();
    Object& first = rt.create_object("first");
    first.set_tag("MainCamera");
    Camera& a = first.add<Camera>();
    Object& second = rt.create_object("second");
    second.set_tag("MainCamera");
    Camera& b = second.add<Camera>();
    EXPECT_EQ(Camera::main_camera(rt), &a);
    a.set_enabled(false);
    EXPECT_EQ(Camera::main_camera(rt), &b);
    second.set_active(false);
    EXPECT_EQ(Camera::main_camera(rt), nullptr);
    a.set_enabled(true);
    EXPECT_EQ(Camera::main_camera(rt), &a);
    // The camera on the inactive object is left out, leaving the untagged one and a.
    EXPECT_EQ(Camera::all(rt).size(), 2u);
}
