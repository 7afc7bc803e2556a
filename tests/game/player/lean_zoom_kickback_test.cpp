// Leaning round corners, zooming the cameras toward and back, and the kickback spring.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/camera.h"
#include "engine/physics/box_collider.h"
#include "game/player/controller/first_person_controller_manager.h"
#include "game/player/controller/long_press_handler.h"
#include "game/player/controller/player_functions.h"
#include "game/player/controller/script_manager.h"
#include "game/player/controller/stabilize_kickback.h"

using namespace engine;
using Brask::Player::PlayerFunctions;
using Brask::Player::StabilizeKickback;

namespace {

// A sixtieth of a second, the step length the tests pass when they advance one frame by hand.
constexpr double kFrame = 1.0 / 60.0;

InputFeed& feed(Runtime& rt) { return InputState::of(rt).feed(); }

// The script hub with the lean and zoom on it, a camera pivot at the origin looking along +z
// with the main camera under it, and an arms camera.
struct Rig {
    Runtime rt;
    PlayerFunctions* functions = nullptr;
    Camera* main = nullptr;
    Camera* arms = nullptr;
    Object* pivot = nullptr;

    // The device type is static state shared by all rigs, so each test names its own and it is
    // written before any component exists; a value left by an earlier rig would otherwise carry
    // over.
    explicit Rig(DeviceType device, bool weapon_camera = true) {
        First_Person_Controller_Manager::devicetype() = device;
        // Holding creation in a batch lets the fields below be filled first. The defaults are
        // captured from them: ZoomFOV is set to 30 after the component is added, and ResetDefaults
        // still gives back 30.
        rt.begin_batch();
        pivot = &rt.create_object("Pivot");
        Object& cam = rt.create_object("MainCamera", pivot);
        main = &cam.add<Camera>();
        main->set_field_of_view(60.0f);
        if (weapon_camera) {
            arms = &rt.create_object("ArmsCamera").add<Camera>();
            arms->set_field_of_view(60.0f);
        }
        Object& hub = rt.create_object("Scripts");
        // The script hub has to carry both cameras, because PlayerFunctions takes its own
        // references from here and is never handed them directly.
        auto& scripts = hub.add<Brask::Systems::ScriptManager>();
        scripts.MainCamera = main;
        scripts.ArmsCamera = arms;
        functions = &hub.add<PlayerFunctions>();
        functions->NormalFOV = 60.0f;
        functions->ZoomFOV = 30.0f;
        // Bit 8 selects layer 8, the layer wall() gives its boxes. Change the two together, or the
        // lean would find no obstacle.
        functions->LeanMask = 1u << 8;
        functions->LeanRay = 2.0f;
        functions->LeanAngle = 15.0f;
        functions->LeanPos = 0.5f;
        functions->LeanSpeed = 6.0f;
        functions->LeanBackSpeed = 6.0f;
        functions->LeanBackDistance = 1.0f;
        rt.end_batch();
        rt.step(kFrame);
    }
    Transform& camera() { return main->transform(); }
    // Roll of the main camera, degrees, positive to the left.
    float roll() const {
        // Turns the local up vector and reads its tilt in the x-y plane. A lean to the left moves
        // up to about (-0.26, 0.97), and atan2(0.26, 0.97) gives +15°.
        const Vec3 up = maths::rotate(main->transform().local_rotation(), maths::kUp);
        return std::atan2(-up.x, up.y) * maths::kRad2Deg;
    }
    // The box is 0.2 thick, so its near face lies 0.1 before x: a wall at 0.8 begins 0.7 from the
    // pivot, inside the lean-back distance of 1.
    void wall(float x) {
        Object& w = rt.create_object("wall");
        w.set_layer(8);
        w.transform().set_position({x, 0.0f, 0.0f});
        w.add<BoxCollider>().set_size({0.2f, 4.0f, 4.0f});
    }
};

}  // namespace

TEST(PlayerFunctions, TakesItsCamerasFromTheScriptHubAndItsDefaultsOnCreation) {
    Rig r(DeviceType::PC);
    EXPECT_EQ(r.functions->MainCamera.get(), r.main);
    EXPECT_EQ(r.functions->WeaponCamera.get(), r.arms);
    // A live value unlike the captured one, so that the reset has something to undo.
    r.functions->ZoomFOV = 10.0f;
    r.functions->ResetDefaults();
    EXPECT_FLOAT_EQ(r.functions->ZoomFOV, 30.0f) << "the scene's values, taken when it was created";
}

TEST(PlayerFunctions, LeansByKeyAndBothKeysLeanLeft) {
    struct Case {
        std::vector<Key> keys;
        float roll_sign;
        float offset;
    };
    // With both keys down the left key wins, so the third case expects the same numbers as the
    // first. Each case builds its own rig because the sideways offset outlives the key and would
    // leak into the next one.
    for (const Case& c : {Case{{Key::Digit1}, 1.0f, -0.5f}, Case{{Key::Digit3}, -1.0f, 0.5f},
                          Case{{Key::Digit1, Key::Digit3}, 1.0f, -0.5f}}) {
        Rig r(DeviceType::PC);
        for (Key k : c.keys) feed(r.rt).press(k);
        r.rt.run_frames(90);
        EXPECT_NEAR(r.roll(), 15.0f * c.roll_sign, 0.1f);
        EXPECT_NEAR(r.camera().local_position().x, c.offset, 1e-3f);
        for (Key k : c.keys) feed(r.rt).release(k);
        r.rt.run_frames(90);
        EXPECT_NEAR(r.roll(), 0.0f, 0.1f) << "rolls back on release";
        EXPECT_NEAR(r.camera().local_position().x, c.offset, 1e-3f) << "the sideways offset stays";
    }
}

TEST(PlayerFunctions, AWallNearerThanTheLeanBackDistanceStopsTheLean) {
    Rig r(DeviceType::Mobile, false);
    // This touch rig has no zoom button, so zoom is switched off and just the lean keys act.
    r.functions->zoomEnabled = false;
    r.wall(0.8f);
    feed(r.rt).press(Key::Digit3);
    r.rt.run_frames(60);
    EXPECT_NEAR(r.roll(), 0.0f, 0.01f);
    EXPECT_NEAR(r.camera().local_position().x, 0.0f, 1e-4f);
    // The right key goes up first, because holding both also leans left and would hide which key
    // caused the turn.
    feed(r.rt).release(Key::Digit3);
    feed(r.rt).press(Key::Digit1);
    r.rt.run_frames(60);
    EXPECT_GT(r.roll(), 14.0f) << "the other side is clear";
}

TEST(PlayerFunctions, ZoomsTowardTheZoomFieldOfViewAndBackOnDesktop) {
    Rig r(DeviceType::PC);
    feed(r.rt).press(MouseButton::Right);
    // Five frames in, the view must lie strictly between 60 and 30, which shows that the zoom
    // eases and does not jump.
    r.rt.run_frames(5);
    EXPECT_LT(r.main->field_of_view(), 60.0f);
    EXPECT_GT(r.main->field_of_view(), 30.0f);
    r.rt.run_frames(60);
    EXPECT_NEAR(r.main->field_of_view(), 30.0f, 0.1f);
    EXPECT_NEAR(r.arms->field_of_view(), 30.0f, 0.1f);
    feed(r.rt).release(MouseButton::Right);
    r.rt.run_frames(90);
    EXPECT_NEAR(r.main->field_of_view(), 60.0f, 0.1f);
    EXPECT_NEAR(r.arms->field_of_view(), 60.0f, 0.1f);

    // The flag is raised by hand once the view is back at 60. Set any earlier, a reading of 60
    // could not be told from a zoom still on its way out.
    r.functions->wallHit = true;
    feed(r.rt).press(MouseButton::Right);
    r.rt.run_frames(30);
    EXPECT_NEAR(r.main->field_of_view(), 60.0f, 0.1f) << "no zoom while the wall flag holds";
}

TEST(PlayerFunctions, OnTouchDevicesTheZoomButtonsLongPressZoomsOnlyTheMainCameraWithoutAWeaponOne) {
    Rig r(DeviceType::Mobile, false);
    Object& button = r.rt.create_object("ZoomButton");
    auto& press = button.add<LongPressHandler>();
    press.holdTime = 0.2f;
    // The button is assigned after the rig's first frame, so its handler has to be looked up later
    // than that; the check on LongPressHandler shows that it was.
    r.functions->zoomButton = &button;
    press.on_pointer_down({});
    // At 60 frames a second ten frames are 0.167 s, short of the 0.2 s hold time.
    r.rt.run_frames(10);
    EXPECT_NEAR(r.main->field_of_view(), 60.0f, 1e-3f) << "not held long enough yet";
    r.rt.run_frames(60);
    EXPECT_NEAR(r.main->field_of_view(), 30.0f, 0.1f);
    EXPECT_EQ(r.functions->LongPressHandler.get(), &press);
    press.on_pointer_up({});
    r.rt.run_frames(90);
    EXPECT_NEAR(r.main->field_of_view(), 60.0f, 0.1f);
}

TEST(StabilizeKickback, AKickSettlesBackByAboutThreePercentAFrame) {
    Runtime rt;
    auto& spring = rt.create_object("Kick").add<StabilizeKickback>();
    // One frame takes off a share of the angle equal to return speed times frame time. At a speed
    // of 2 that is 2/60, so 12° becomes 11.6°, and 240 further frames shrink it to well under a
    // hundredth of a degree.
    spring.transform().set_local_rotation(maths::euler(12.0f, 0.0f, 0.0f));
    rt.step(kFrame);
    const float first = maths::angle(spring.transform().local_rotation(), maths::kIdentity);
    EXPECT_NEAR(first, 12.0f * (1.0f - 2.0f / 60.0f), 0.01f);
    rt.run_frames(240);
    EXPECT_LT(maths::angle(spring.transform().local_rotation(), maths::kIdentity), 0.05f);
}

TEST(StabilizeKickback, TheKickRoutineTurnsAgainstTheOffsetThenSpringsBack) {
    Runtime rt;
    auto& spring = rt.create_object("Kick").add<StabilizeKickback>();
    // The arguments are the offset, the duration and the new return speed, which is stored at
    // once. A duration of 0.1 s is six frames at 60 a second, so eight are enough for the routine
    // to end.
    const RoutineHandle kick = spring.ApplyKickback({10.0f, 0.0f, 0.0f}, 0.1f, 4.0f);
    EXPECT_FLOAT_EQ(spring.returnSpeed, 4.0f);
    rt.run_frames(8);
    EXPECT_TRUE(kick.done());
    // A turn of -10° gives forward.y = sin 10°, about 0.17. The limit of 0.1 leaves room for what
    // the spring has already taken back.
    const Vec3 forward = maths::rotate(spring.transform().local_rotation(), maths::kForward);
    EXPECT_GT(forward.y, 0.1f) << "-10° about x tips the view up";
    rt.run_frames(180);
    EXPECT_LT(maths::angle(spring.transform().local_rotation(), maths::kIdentity), 0.05f);

    // Dividing elapsed time by a zero duration could put NaN into the quaternion, where it would
    // spread to later frames; the finite check on w would catch it.
    const RoutineHandle instant = spring.ApplyKickback({5.0f, 0.0f, 0.0f}, 0.0f, 2.0f);
    rt.step(kFrame);
    EXPECT_TRUE(instant.done());
    EXPECT_TRUE(std::isfinite(spring.transform().local_rotation().w)) << "a zero-length kick lands at once";
}
