/*
 * Checks the state that trails, lines, lights and renderers hold for drawing, without drawing
 * anything. The trail is the one that depends on frames: it samples its object's position as the
 * runtime steps and drops points by age. The others answer straight after a call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/light.h"
#include "engine/media/line_renderer.h"
#include "engine/media/renderer.h"
#include "engine/media/trail_renderer.h"

using namespace engine;

TEST(TrailRenderer, SamplesMovementAndForgetsPointsOlderThanItsTime) {
    Runtime rt;
    Object& bullet = rt.create_object("bullet");
    auto& trail = bullet.add<TrailRenderer>();
    // The window is two steps long, and a point exactly 0.5 old is still kept. After four steps
    // the ages are 0.75, 0.5, 0.25 and 0, so only the point at x = 0 has gone.
    trail.time = 0.5f;
    for (int x = 0; x < 4; ++x) {
        bullet.transform().set_position({static_cast<float>(x), 0.0f, 0.0f});
        rt.step(0.25);
    }
    EXPECT_EQ(trail.positions(), (std::vector<Vec3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    rt.step(0.25);  // standing still adds nothing; the oldest point expires
    EXPECT_EQ(trail.position_count(), 2u);
    trail.emitting = false;
    bullet.transform().set_position({9.0f, 0.0f, 0.0f});
    // Points go on ageing while emission is off: x = 2 expires, x = 3 is just 0.5 old, and the
    // move to 9 is not recorded.
    rt.step(0.25);
    EXPECT_EQ(trail.position(0), Vec3(3, 0, 0));
    trail.clear();
    EXPECT_EQ(trail.position_count(), 0u);

    // Emission is turned back on so that only the disabling can explain the empty trail.
    trail.emitting = true;
    trail.set_enabled(false);
    rt.step(0.25);
    EXPECT_EQ(trail.position_count(), 0u) << "a disabled trail records nothing";
}

TEST(LineRenderer, PositionsInWorldOrOwnSpace) {
    Runtime rt;
    Object& o = rt.create_object("laser");
    o.transform().set_position({0.0f, 1.0f, 0.0f});
    auto& line = o.add<LineRenderer>();
    line.set_position_count(2);
    line.set_position(1, {0.0f, 0.0f, 5.0f});
    EXPECT_EQ(line.position(0), Vec3(0.0f));
    EXPECT_EQ(line.world_positions()[1], Vec3(0.0f, 0.0f, 5.0f));
    // The stored point does not change; it is now read relative to the object at height 1, so y
    // becomes 1.
    line.world_space = false;
    EXPECT_EQ(line.world_positions()[1], Vec3(0.0f, 1.0f, 5.0f));

    LogCapture log;
    // With two points the last valid index is 1. The call is refused with an error and does not
    // grow the line.
    line.set_position(2, {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(line.position_count(), 2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "The line renderer on 'laser' cannot set point 2: it has 2."));
}

TEST(Light, SettingsStayInRange) {
    Runtime rt;
    auto& light = rt.create_object("sun").add<Light>();
    light.set_intensity(-2.0f);
    light.set_cone_angle(500.0f);
    // NaN is ignored, so the range keeps its default of 10.
    light.set_range(std::nanf(""));
    EXPECT_EQ(light.intensity(), 0.0f);
    EXPECT_EQ(light.cone_angle(), 179.0f);
    EXPECT_EQ(light.range(), 10.0f);
}

TEST(Renderer, OwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
    Runtime rt;
    auto shared = make_material("Skin");
    shared->set_color(Color{1.0f, 0.0f, 0.0f, 1.0f});
    shared->set_int("stencil", 3);
    auto& a = rt.create_object("a").add<SkinnedRenderer>();
    auto& b = rt.create_object("b").add<MeshRenderer>();
    a.set_material_handle(shared);
    b.set_material_handle(shared);

    // The first call copies the shared material, values included, and puts the copy on this
    // renderer alone. Later calls return the same copy.
    Material& own = a.own_material();
    own.set_color(Color{0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(&a.own_material(), &own) << "made once";
    EXPECT_EQ(own.name(), "Skin (Instance)");
    EXPECT_EQ(own.get_int("stencil"), 3);
    EXPECT_EQ(shared->color(), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(b.material_handle(), shared);
    EXPECT_NE(a.material_handle(), shared);
    // The value was stored as an int and is not converted.
    EXPECT_EQ(shared->get_float("stencil", -1.0f), -1.0f) << "read as another kind gives the fallback";

    a.shadow_casting = ShadowCasting::Off;
    a.set_enabled(false);
    EXPECT_FALSE(a.enabled());
}

TEST(Renderer, WorldBoundsFollowTheObject) {
    Runtime rt;
    Object& o = rt.create_object("crate");
    auto& r = o.add<MeshRenderer>();
    r.local_bounds = Bounds(Vec3{0.0f}, Vec3{2.0f});
    o.transform().set_position({5.0f, 0.0f, 0.0f});
    o.transform().set_rotation(maths::euler(0.0f, 45.0f, 0.0f));
    const Bounds b = r.bounds();
    EXPECT_NEAR(b.centre.x, 5.0f, 1e-5f);
    // A half-width of 1 turned by 45 degrees about y reaches cos 45 + sin 45 = 1.414 along x,
    // while the height stays 1.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
}
