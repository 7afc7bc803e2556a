/*
 * Checks how virtual cameras compete for and move the main camera. Each test creates cameras
 * through the fixture, changes priorities, activity or targets, then steps the runtime, because
 * the outcome is read after a step from the main camera's transform. The winner is picked by
 * priority, then by most recent enabling, and it supplies a position built from its own transform
 * or its follow target. The later tests cover damping over time and what remains when targets or
 * the main camera vanish.
 */
#include "engine/rig/camera_rig.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/rig/virtual_camera.h"

using namespace engine;

namespace {

// A power of two, so it is exact in binary and 16 frames make exactly 0.25 s.
constexpr double kStep = 1.0 / 64.0;

struct Rig : ::testing::Test {
    // Must stay the first member: the references below are initialised from it in declaration
    // order.
    Runtime rt;
    Object& main_camera = rt.create_object("Main Camera");
    Object& player = rt.create_object("player");
    Object& boss = rt.create_object("boss");

    // The rig finds its camera by this tag unless set_camera names another.
    Rig() { main_camera.set_tag("MainCamera"); }

    // The component is enabled as it is added, so creation order is also enabling order, which
    // decides ties between equal priorities.
    VirtualCamera& vcam(const char* name, int priority, const Vec3& at) {
        Object& o = rt.create_object(name);
        o.transform().set_position(at);
        auto& c = o.add<VirtualCamera>();
        c.set_priority(priority);
        return c;
    }
    Vec3 camera_position() const { return main_camera.transform().position(); }
};

TEST_F(Rig, TheHighestLivePriorityDrivesTheMainCamera) {
    VirtualCamera& low = vcam("low", 5, Vec3{1.0f, 0.0f, 0.0f});
    VirtualCamera& high = vcam("high", 20, Vec3{2.0f, 0.0f, 0.0f});
    rt.step(kStep);
    EXPECT_EQ(camera_position(), (Vec3{2.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(high.live());
    EXPECT_FALSE(low.live());

    low.set_priority(30);
    rt.step(kStep);
    EXPECT_EQ(camera_position(), (Vec3{1.0f, 0.0f, 0.0f}));

    low.object().set_active(false);  // inactive cameras are not live
    rt.step(kStep);
    EXPECT_EQ(camera_position(), (Vec3{2.0f, 0.0f, 0.0f}));

    // The other camera is still inactive, so destroying this one leaves no candidate at all.
    rt.destroy(high.object());
    rt.step(kStep);
    EXPECT_EQ(CameraRig::of(rt).live(), nullptr);
    rt.step(kStep);  // with nothing live the camera stays put
    EXPECT_EQ(camera_position(), (Vec3{2.0f, 0.0f, 0.0f}));
    // The cuts are to high, to low and back to high. The first pick counts; losing the last live
    // camera does not.
    EXPECT_EQ(CameraRig::of(rt).cut_count(), 3);
}

TEST_F(Rig, AmongEqualPrioritiesTheMostRecentlyEnabledWins) {
    VirtualCamera& a = vcam("a", 10, Vec3{1.0f, 0.0f, 0.0f});
    VirtualCamera& b = vcam("b", 10, Vec3{2.0f, 0.0f, 0.0f});
    rt.step(kStep);
    EXPECT_TRUE(b.live());
    // Created first, a loses the tie until switching it off and on makes it the most recently
    // enabled.
    a.set_enabled(false);
    a.set_enabled(true);
    rt.step(kStep);
    EXPECT_TRUE(a.live());
    EXPECT_EQ(camera_position(), (Vec3{1.0f, 0.0f, 0.0f}));
}

TEST_F(Rig, FollowsAtAnOffsetAndLooksAtItsTarget) {
    player.transform().set_position(Vec3{0.0f, 0.0f, 5.0f});
    boss.transform().set_position(Vec3{0.0f, 0.0f, 20.0f});
    VirtualCamera& c = vcam("follow", 10, Vec3{0.0f});
    c.set_follow(&player);
    c.set_follow_offset(Vec3{0.0f, 3.0f, -4.0f});
    c.set_look_at(&boss);
    rt.step(kStep);
    // The offset is in world axes by default: (0, 0, 5) + (0, 3, -4).
    EXPECT_EQ(camera_position(), (Vec3{0.0f, 3.0f, 1.0f}));
    const Vec3 to_boss = glm::normalize(boss.transform().position() - camera_position());
    EXPECT_NEAR(glm::dot(main_camera.transform().forward(), to_boss), 1.0f, 1e-5f);

    // An offset in the target's space turns with it: behind a player facing +X is -X.
    player.transform().set_rotation(maths::euler(0.0f, 90.0f, 0.0f));
    c.set_follow_offset(Vec3{0.0f, 0.0f, -4.0f}, /*in_target_space=*/true);
    rt.step(kStep);
    // The 90 degree yaw turns the offset (0, 0, -4) into (-4, 0, 0), while z stays at the player's
    // 5.
    EXPECT_NEAR(camera_position().x, -4.0f, 1e-5f);
    EXPECT_NEAR(camera_position().z, 5.0f, 1e-5f);
}

TEST_F(Rig, DampingHalvesTheGapEachHalfLifeAfterAnInitialSnap) {
    VirtualCamera& c = vcam("damped", 10, Vec3{0.0f});
    c.set_follow(&player);
    c.set_follow_damping(0.25f);
    rt.step(kStep);
    EXPECT_EQ(camera_position(), Vec3{0.0f});  // snapped onto the target at first
    player.transform().set_position(Vec3{8.0f, 0.0f, 0.0f});
    // Sixteen frames are one half-life: the gap of 8 shrinks to 4, then to 2 after the next
    // sixteen.
    rt.run_frames(16, kStep);
    EXPECT_NEAR(camera_position().x, 4.0f, 1e-4f);
    rt.run_frames(16, kStep);
    EXPECT_NEAR(camera_position().x, 6.0f, 1e-4f);

    // At time scale 0 the damping does not move.
    rt.set_time_scale(0.0f);
    rt.run_frames(16, kStep);
    EXPECT_NEAR(camera_position().x, 6.0f, 1e-4f);
}

TEST_F(Rig, DestroyedTargetsAndAMissingCameraAreHarmless) {
    VirtualCamera& c = vcam("follow", 10, Vec3{0.0f});
    c.set_follow(&player);
    c.set_look_at(&boss);
    player.transform().set_position(Vec3{1.0f, 2.0f, 3.0f});
    rt.step(kStep);
    rt.destroy(player);
    rt.destroy(boss);
    // Two frames, so that at least one full update runs with both targets already gone.
    rt.run_frames(2, kStep);
    EXPECT_EQ(c.follow(), nullptr);
    // Losing the follow target leaves the camera at the last followed position instead of sending
    // it back to the origin.
    EXPECT_EQ(camera_position(), (Vec3{1.0f, 2.0f, 3.0f}));

    rt.destroy(main_camera);
    rt.run_frames(2, kStep);
    EXPECT_EQ(CameraRig::of(rt).camera(), nullptr);

    // A camera given outright replaces the tag lookup.
    Object& other = rt.create_object("other camera");
    CameraRig::of(rt).set_camera(&other);
    rt.step(kStep);
    // The virtual camera outlived the main one and kept its position, so the replacement takes it
    // over in a single step.
    EXPECT_EQ(other.transform().position(), (Vec3{1.0f, 2.0f, 3.0f}));
}

}  // namespace
