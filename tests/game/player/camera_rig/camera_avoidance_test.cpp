/*
 * Checks how the third-person camera is kept clear of walls, how aim markers follow the centre of
 * the screen, and how virtual cameras are bound and switched. Each test builds its own Runtime,
 * places objects, steps fixed frames and then reads the resulting transforms, flags or log lines.
 * The CameraAvoidance tests share AvoidanceRig, whose component casts rays around a check point
 * and moves a separate camera object. Eased positions are compared after seconds of frames, and
 * single frames are stepped where the rate or an immediate reaction matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/camera.h"
#include "engine/physics/box_collider.h"
#include "engine/rig/virtual_camera.h"
#include "game/player/camera/aim_screen_center.h"
#include "game/player/camera/auto_camrail_target_binder.h"
#include "game/player/camera/camera_collision_avoidance.h"
#include "game/player/camera/camrail_manager.h"
#include "game/player/camera/reachkit_aim_mnagaer.h"
#include "game/player/camera/third_person_avoidence.h"
#include "game/player/camera/trigger_detection.h"
#include "game/player/controller/mouse_look.h"
#include "tests/fixtures/player_scene.h"

using namespace engine;
using player_scene::box;
using player_scene::kLevelMask;

namespace {

// One sixty-fourth is exact in binary, so summed frame times do not drift and a share such as 2/64
// can be written out directly in an expectation.
constexpr double kFrame = 1.0 / 64.0;

// The avoidance rig: the component and its check point at the origin facing +Z, the camera it
// moves behind them.
struct AvoidanceRig {
    // own_depth is the z of the component's own object, which serves as the camera's resting
    // depth. The check point stays at the origin whatever its value.
    explicit AvoidanceRig(Runtime& rt, float own_depth = -3.0f) {
        Object& root = rt.create_object("rig");
        root.transform().set_local_position({0.0f, 0.0f, own_depth});
        // The references are assigned inside the batch, so they are in place before the component
        // is set up at end_batch.
        rt.begin_batch();
        avoid = &root.add<CameraCollision_Avoidance>();
        Object& point = rt.create_object("check_point");
        camera = &rt.create_object("camera");
        // A height of 1 differs from that of the root and the check point, so a test can tell that
        // avoidance leaves y alone.
        camera->transform().set_local_position({0.0f, 1.0f, 0.0f});
        avoid->camera_avoidence_start_checking_point = &point;
        avoid->target = camera;
        avoid->layerMask = kLevelMask;
        rt.end_batch();
    }
    // Both pointers refer to objects made by the Runtime passed in, so the rig must not be used
    // after that Runtime is gone.
    CameraCollision_Avoidance* avoid;
    Object* camera;
};

}  // namespace

TEST(CameraAvoidance, SideRaysTellThickWallsFromThinOnes) {
    struct Case {
        const char* name;
        Vec3 centre;
        Vec3 size;
        bool left;
        bool right;
        float slide;
    };
    // The left ray starts 2 units right of the check point and the right ray 2 units left: a
    // wall that holds a ray's start is invisible to that ray.
    const Case cases[] = {
        {"thick wall on the right", {2.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 1.0f}, false, true, -0.5f},
        {"thick wall on the left", {-2.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 1.0f}, true, false, 0.5f},
        {"thin wall on the right", {1.5f, 0.0f, 0.0f}, {0.2f, 4.0f, 1.0f}, true, true, 0.0f},
    };
    // The first wall spans x = 1 to 3 and holds the left ray's start at x = 2, so the right ray
    // alone hits, at x = 1, and the camera slides left to -0.5. The thin wall spans 1.4 to 1.6 and
    // holds neither start: both rays hit it, from opposite sides, which counts as blocked on both
    // sides and gives no slide.
    for (const Case& c : cases) {
        Runtime rt;
        AvoidanceRig rig(rt, 0.0f);
        box(rt, "wall", c.centre, c.size);
        rt.run_for(5.0, kFrame);
        EXPECT_EQ(rig.avoid->ray_hit_left, c.left) << c.name;
        EXPECT_EQ(rig.avoid->ray_hit_right, c.right) << c.name;
        EXPECT_FALSE(rig.avoid->back_hit) << c.name;
        EXPECT_TRUE(rig.avoid->isLerpingTo) << c.name;
        const Vec3 at = rig.camera->transform().local_position();
        EXPECT_NEAR(at.x, c.slide, 1e-3f) << c.name;
        EXPECT_FLOAT_EQ(at.y, 1.0f) << c.name;
        // The resting depth is 0 here, so 0.5 is the forward pull that comes with a side hit.
        EXPECT_NEAR(at.z, 0.5f, 1e-3f) << c.name;
    }
}

TEST(CameraAvoidance, BothSidesBlockedSlidesBackToTheCentreKeepingTheDepth) {
    Runtime rt;
    AvoidanceRig rig(rt, 0.0f);
    box(rt, "left_wall", {-2.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 1.0f});
    rt.run_for(4.0, kFrame);
    // The slide to 0.5 must have happened first; otherwise a camera that had not moved at all
    // would pass the check for x = 0 below.
    ASSERT_NEAR(rig.camera->transform().local_position().x, 0.5f, 1e-3f);
    box(rt, "right_wall", {2.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 1.0f});
    rt.run_for(4.0, kFrame);
    EXPECT_TRUE(rig.avoid->ray_hit_left && rig.avoid->ray_hit_right);
    EXPECT_NEAR(rig.camera->transform().local_position().x, 0.0f, 1e-3f);
    // With both sides blocked the sideways slide is cancelled, but the forward pull remains.
    EXPECT_NEAR(rig.camera->transform().local_position().z, 0.5f, 1e-3f);
}

TEST(CameraAvoidance, BackAndDiagonalRaysPullInAndTheWayOutEasesBack) {
    Runtime rt;
    AvoidanceRig rig(rt, 0.0f);
    // The post spans x = 0.8 to 1.2 and z = -1.4 to -1.0. That is off the centre line, so the
    // straight back ray passes it and the diagonal one meets it.
    Object& behind_right = box(rt, "post", {1.0f, 0.0f, -1.2f}, {0.4f, 4.0f, 0.4f});
    rt.run_for(4.0, kFrame);
    EXPECT_TRUE(rig.avoid->back_right_hit);
    EXPECT_FALSE(rig.avoid->back_left_hit);
    EXPECT_FALSE(rig.avoid->back_hit);
    EXPECT_NEAR(rig.camera->transform().local_position().x, -0.5f, 1e-3f) << "blocked behind on the right";

    rt.destroy(behind_right);
    // This wall is centred on x = 0 with its near face at z = -5.5, in the path of the straight
    // back ray.
    box(rt, "back_wall", {0.0f, 0.0f, -6.0f}, {1.0f, 4.0f, 1.0f});
    rt.step(kFrame);
    EXPECT_TRUE(rig.avoid->back_hit);
    rt.destroy(*rt.find_object("back_wall"));  // gone at the end of the next frame
    // The first of these frames still finds the wall, as it is removed at that frame's end; the
    // second finds nothing and starts the way back.
    rt.run_frames(2, kFrame);
    EXPECT_FALSE(rig.avoid->isLerpingTo);
    // The depth is sampled after the return has begun, so its exact value does not matter. A frame
    // removes 2/64 of whatever is left: 0.48 would become 0.465.
    const float z0 = rig.camera->transform().local_position().z;
    rt.step(kFrame);
    const float z1 = rig.camera->transform().local_position().z;
    EXPECT_NEAR(z1, z0 - z0 * (2.0f / 64.0f), 1e-5f) << "eased back by lerpSpeed x dt of the gap";
}

TEST(CameraAvoidance, PitchAddsADepthOffsetOutsideTheDeadZone) {
    struct Case {
        float pitch;
        const char* line;
        float depth_offset;
    };
    const Case cases[] = {
        {-60.0f, "in lower", 0.5f},                              // straight down: the full offset
        {-30.0f, "in lower", 0.25f}, {0.0f, "in middle", 0.0f},  // level: none
        {5.0f, "in middle", 0.0f},                               // inside the dead zone above the level
        {20.0f, "in top", 0.5f},                                 // past it: all at once
    };
    // With limits of -60 and 60 a level look has weight 0.5. Below it the offset is 0.5 minus the
    // weight: a pitch of -30 has weight 0.25 and gives 0.25. Above the level there is no such
    // ramp: 5 degrees gives nothing and 20 degrees the full 0.5, so the dead zone ends somewhere
    // between them.
    for (const Case& c : cases) {
        Runtime rt;
        Object& look_obj = rt.create_object("look");
        auto& look = look_obj.add<Brask::Player::MouseLook>();
        look.set_enabled(false);  // only its pitch weights are read
        look.minimumY = -60.0f;
        look.maximumY = 60.0f;
        look.rotationY = c.pitch;
        AvoidanceRig rig(rt, -3.0f);
        rig.avoid->mouseLook = &look;
        // The pitch offset needs this switch; the other avoidance tests leave it alone and expect
        // depths without a pitch share.
        rig.avoid->enable_transform_z_offest_when_mouselook_y_weight_is_smaller_than_point_half = true;
        LogCapture log;
        rt.run_for(5.0, kFrame);
        EXPECT_TRUE(log.contains(LogLevel::Info, c.line)) << c.pitch;
        // targetZ takes the new depth directly and is compared as an exact value, while
        // extra_currentZ and the camera ease towards it and need a tolerance. For a pitch of -30
        // the depth is -3 + 0.25 = -2.75.
        EXPECT_FLOAT_EQ(rig.avoid->targetZ, -3.0f + c.depth_offset) << c.pitch;
        EXPECT_NEAR(rig.avoid->extra_currentZ, -3.0f + c.depth_offset, 1e-3f) << c.pitch;
        EXPECT_NEAR(rig.camera->transform().local_position().z, -3.0f + c.depth_offset, 1e-3f) << c.pitch;
    }
}

TEST(CameraAvoidance, WithoutACheckPointNothingMoves) {
    Runtime rt;
    AvoidanceRig rig(rt, 0.0f);
    // The check point is taken away after setup but before the first frame. The wall would push a
    // complete rig to x = -0.5, so an unchanged position shows that the update does no work
    // without its start point.
    rig.avoid->camera_avoidence_start_checking_point.reset();
    box(rt, "wall", {2.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 1.0f});
    rt.run_for(1.0, kFrame);
    EXPECT_EQ(rig.camera->transform().local_position(), Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(rig.avoid->GetMaxRangeValue("lerpSpeed").has_value());
}

TEST(ThirdPersonAvoidance, AColliderInViewSnapsAtOnceAndTheWayBackIsEased) {
    Runtime rt;
    constexpr int kWallLayer = 9;
    Object& rig_root = rt.create_object("rig");
    Object& point = rt.create_object("avoid_point", &rig_root);
    point.transform().set_local_position({0.0f, 1.0f, -1.0f});
    Object& cam = rt.create_object("cam", &rig_root);
    cam.transform().set_local_position({0.0f, 2.0f, -4.0f});
    Object& look_obj = rt.create_object("look");
    auto& look = look_obj.add<Brask::Player::MouseLook>();
    look.set_enabled(false);
    rt.begin_batch();
    auto& camera = cam.add<Camera>();
    auto& sensor = cam.add<Trigger_Detection>();
    auto& avoid = cam.add<Third_Person_Avoidence>();
    avoid.camera = &camera;
    avoid.target = &cam;
    avoid.target_avoidence_point = &point;
    avoid.trigger_Detection = &sensor;
    avoid.mouseLook = &look;
    // The mask holds the wall's layer bit alone, so colliders on other layers must not trigger the
    // snap.
    avoid.camera_avoidence_collider_targetLayer = 1u << kWallLayer;
    rt.end_batch();
    Object& wall = rt.create_object("wall");
    wall.set_layer(kWallLayer);
    wall.transform().set_position({0.0f, 2.0f, 6.0f});
    wall.add<BoxCollider>().set_size({2.0f, 2.0f, 2.0f});
    // This box stands between the camera and the wall, so it would be the first thing found if the
    // layer were ignored.
    box(rt, "unlisted_layer", {0.0f, 2.0f, 3.0f}, {1.0f, 1.0f, 1.0f});

    LogCapture log;
    rt.step(kFrame);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Collider detected: wall"));
    EXPECT_FALSE(log.contains(LogLevel::Info, "Collider detected: unlisted_layer"));
    // The rig root is at the origin, so this is the avoidance point's own position, reached
    // without any ease.
    EXPECT_EQ(cam.transform().local_position(), Vec3(0.0f, 1.0f, -1.0f)) << "in one frame";
    // The two flags mean different things: camera_touch_collider says that a collider is in view
    // now, start_avoidence that the camera is being held at the avoidance point. They part below,
    // once the wall has moved while the trigger is still set.
    EXPECT_TRUE(look.start_avoidence);
    EXPECT_TRUE(look.camera_touch_collider);

    wall.transform().set_position({0.0f, 2.0f, -30.0f});  // behind the camera now
    // The trigger state is set by hand, so no trigger volume is needed to hold the camera in
    // place.
    sensor.isInTrigger = true;
    rt.run_frames(5, kFrame);
    EXPECT_FALSE(look.camera_touch_collider);
    EXPECT_TRUE(look.start_avoidence) << "inside a trigger the camera keeps its place";
    EXPECT_EQ(cam.transform().local_position(), Vec3(0.0f, 1.0f, -1.0f));

    sensor.isInTrigger = false;
    rt.step(kFrame);
    EXPECT_FALSE(look.start_avoidence);
    const Vec3 first = cam.transform().local_position();
    // The gap from -1 back to -4 is -3, and one frame covers 5/64 of it, which puts z at about
    // -1.234.
    EXPECT_NEAR(first.z, -1.0f + (-4.0f + 1.0f) * (5.0f / 64.0f), 1e-4f) << "a speed x dt share of the gap";
    rt.run_for(3.0, kFrame);
    EXPECT_NEAR(cam.transform().local_position().z, -4.0f, 1e-3f);
    EXPECT_NEAR(cam.transform().local_position().y, 2.0f, 1e-3f);
}

TEST(ScreenCentreAim, TheMarkerFollowsTheHitAndAMissParksTheAimFiftyUnitsOut) {
    Runtime rt;
    Object& cam = rt.create_object("cam");
    auto& camera = cam.add<Camera>();
    Object& marker = rt.create_object("marker");
    // Each aim component gets its own marker, because the two share a camera and a layer but treat
    // a miss differently.
    Object& reach_marker = rt.create_object("reach_marker");
    auto& aim = rt.create_object("aim").add<Aim_Screen_Center>();
    aim.playerCamera = &camera;
    aim.hitPointSphere = &marker;
    aim.targetLayer = kLevelMask;
    auto& reach = rt.create_object("reach").add<Reachkit_Aim_Mnagaer>();
    reach.playerCamera = &camera;
    reach.hitPointSphere = &reach_marker;
    reach.targetLayer = kLevelMask;

    Object& wall = box(rt, "wall", {0.0f, 0.0f, 10.0f}, {4.0f, 4.0f, 1.0f});
    rt.run_for(4.0, kFrame);
    // The point is an optional that is empty on a miss, so it must be checked before it is read.
    // The hit lies on the wall's near face, 10 - 0.5 = 9.5.
    ASSERT_TRUE(aim.point.has_value());
    EXPECT_NEAR(aim.point->z, 9.5f, 1e-3f);
    EXPECT_NEAR(marker.transform().position().z, 9.5f, 1e-2f);
    EXPECT_NEAR(reach_marker.transform().position().z, 9.5f, 1e-2f);

    rt.destroy(wall);
    rt.run_for(6.0, kFrame);
    EXPECT_FALSE(aim.point.has_value());
    EXPECT_NEAR(marker.transform().position().z, 9.5f, 1e-2f) << "a miss leaves the marker";
    // These coordinates are the centre of a 1920 by 1080 screen. The marker without a hit is
    // expected 50 units along that ray, so the test follows the camera's own projection instead of
    // a fixed position.
    const Ray ray = camera.ray_through_screen_point({960.0f, 540.0f});
    const Vec3 parked = ray.point_at(50.0f);
    EXPECT_NEAR(maths::distance(reach_marker.transform().position(), parked), 0.0f, 1e-2f);
}

TEST(ScreenCentreAim, TheAimTargetKeepsItsDistanceFromTheBone) {
    Runtime rt;
    Object& bone = rt.create_object("bone");
    bone.transform().set_position({1.0f, 1.0f, 1.0f});
    Object& target = rt.create_object("target");
    auto& reach = rt.create_object("reach").add<Reachkit_Aim_Mnagaer>();
    reach.aimTransform = &bone;
    reach.aimTarget = &target;
    reach.minAimDistance = 2.0f;

    // The target is 0.5 from the bone along +X, closer than the minimum of 2, so it is pushed out
    // in the same direction to x = 1 + 2 = 3. The recorded distance is the one measured before the
    // push.
    target.transform().set_position({1.5f, 1.0f, 1.0f});
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(reach.target_distance_to_aim, 0.5f);
    EXPECT_NEAR(maths::distance(target.transform().position(), Vec3(3.0f, 1.0f, 1.0f)), 0.0f, 1e-5f);

    // With the target exactly on the bone there is no direction to push along, and dividing by the
    // zero length would give NaN. The target is expected to stay where it is.
    target.transform().set_position({1.0f, 1.0f, 1.0f});
    rt.step(kFrame);
    const Vec3 at = target.transform().position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << "zero-safe direction";
    EXPECT_EQ(at, Vec3(1.0f, 1.0f, 1.0f));
}

TEST(Camrail, BindsEveryCameraAndSwitchesByPriority) {
    Runtime rt;
    Object& rail = rt.create_object("rail");
    auto& cam_a = rt.create_object("vcam_a", &rail).add<VirtualCamera>();
    auto& cam_b = rt.create_object("vcam_b", &rail).add<VirtualCamera>();
    auto& manager = rail.add<Camrail_Manager>();
    rt.step(kFrame);
    // The manager has collected the rail's cameras after one frame. The size is asserted because
    // the index passed to SwitchCamera below relies on it.
    ASSERT_EQ(manager.virtualCameras.size(), 2u);

    manager.SwitchCamera(1);
    EXPECT_EQ(cam_a.priority(), 0);
    EXPECT_EQ(cam_b.priority(), 10);
    // The key Digit1 selects index 0, so keys count from one and indices from zero. The chosen
    // camera gets priority 10 and the other drops back to 0.
    InputState::of(rt).feed().tap(Key::Digit1);
    rt.run_frames(2, kFrame);
    EXPECT_EQ(cam_a.priority(), 10);
    EXPECT_EQ(cam_b.priority(), 0);

    Object& hero = rt.create_object("hero");
    // The hero is inactive while the binder is added. No frame runs between activation and the
    // checks, so the binding has to happen during activation itself.
    hero.set_active(false);
    hero.add<Auto_Camrail_TargetBinder>();
    hero.set_active(true);
    EXPECT_EQ(cam_a.follow(), &hero);
    EXPECT_EQ(cam_b.look_at(), &hero);
}

TEST(Camrail, ABinderBuiltWithTheRigBindsBeforeTheManagerStarts) {
    Runtime rt;
    // Rail, manager and binder are all set up by one end_batch, and no frame follows. The binder
    // must therefore find the camera without relying on work the manager does in its first frame.
    rt.begin_batch();
    Object& rail = rt.create_object("rail");
    auto& cam_a = rt.create_object("vcam_a", &rail).add<VirtualCamera>();
    rail.add<Camrail_Manager>();
    Object& hero = rt.create_object("hero");
    hero.add<Auto_Camrail_TargetBinder>();
    rt.end_batch();
    EXPECT_EQ(cam_a.follow(), &hero);
    EXPECT_EQ(cam_a.look_at(), &hero);
}
