// The look on both device types: mouse and right-half touch input, clamps and weights, the
// interface test on a press, the smooth turn toward a point.

#include "game/player/controller/mouse_look.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/ui/ignore_point_over.h"
#include "game/player/controller/first_person_controller_manager.h"

using namespace engine;
using Brask::Player::MouseLook;

namespace {

constexpr double kFrame = 1.0 / 60.0;

InputFeed& feed(Runtime& rt) { return InputState::of(rt).feed(); }

// The player object carries the yaw and the holder under it the pitch, with the camera below both.
// MouseLook sits on the holder and reaches the body through its player field, which is set before
// the first frame runs.
struct LookScene {
    Runtime rt;
    Object* player = nullptr;
    Object* holder = nullptr;
    MouseLook* look = nullptr;

    explicit LookScene(DeviceType device) {
        // Written before MouseLook is added, since the static value decides whether mouse or touch
        // steers.
        First_Person_Controller_Manager::devicetype() = device;
        player = &rt.create_object("Player");
        holder = &rt.create_object("Holder", player);
        // The eye height of 0.9 is also the height of the look-at targets below, which makes the
        // expected pitch of those turns zero.
        holder->transform().set_local_position({0.0f, 0.9f, 0.0f});
        Object& cam = rt.create_object("Camera", holder);
        cam.set_tag("MainCamera");
        cam.add<Camera>();
        look = &holder->add<MouseLook>();
        look->player = player;
        rt.step(kFrame);
    }

    float yaw() const { return maths::to_euler(player->transform().local_rotation()).y; }
    float pitch_up() const {
        // The height of the turned unit forward vector is the sine of the pitch, so looking up
        // reads positive. The holder's local rotation leaves the yaw out.
        const Vec3 f = maths::rotate(holder->transform().local_rotation(), maths::kForward);
        return std::asin(f.y) * maths::kRad2Deg;
    }

    // An interface element over the screen's right half.
    Object& right_half_button() {
        Object& canvas = rt.create_object("Canvas");
        canvas.add<Canvas>();
        Object& button = rt.create_object("Button", &canvas);
        RectTransform& r = ensure_rect(button);
        // Anchors from half the width to the full width, with no extra size, make the element fill
        // the right half whatever size the canvas has.
        r.set_anchors({0.5f, 0.0f}, {1.0f, 1.0f});
        r.set_size_delta({0.0f, 0.0f});
        button.add<Image>();
        return button;
    }
};

// Brings an Euler angle from 0 to 360 into the signed range: 350 becomes -10, while 180 stays as
// it is. Negative input passes through unchanged.
float wrapped(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace

TEST(MouseLook, DesktopMouseTurnsYawOnThePlayerAndPitchOnTheHolder) {
    LookScene s(DeviceType::PC);
    EXPECT_EQ(s.rt.app().cursor_lock(), CursorLock::Locked);
    EXPECT_FALSE(s.rt.app().cursor_visible());
    feed(s.rt).mouse_by({10.0f, 5.0f});
    s.rt.step(kFrame);
    // 10 px × 0.3 / 30 × a 60° field of view.
    EXPECT_NEAR(s.look->rotationX, 6.0f, 1e-4f);
    EXPECT_NEAR(s.look->rotationY, 3.0f, 1e-4f);
    EXPECT_NEAR(wrapped(s.yaw()), 6.0f, 1e-3f);
    EXPECT_NEAR(s.pitch_up(), 3.0f, 1e-3f);
    // Inversion flips the sign of new input and leaves the stored pitch alone: the same 5 px now
    // count as -3, and 3 - 3 = 0.
    s.look->lookInverted = true;
    feed(s.rt).mouse_by({0.0f, 5.0f});
    s.rt.step(kFrame);
    EXPECT_NEAR(s.look->rotationY, 0.0f, 1e-4f);
}

TEST(MouseLook, YawAndPitchHoldAtTheirClampsAndTheBodyClampNarrowsTheYaw) {
    LookScene s(DeviceType::PC);
    // At 0.6° per pixel this asks for 300° of yaw and -300° of pitch, and both stop at their 60°
    // limits.
    feed(s.rt).mouse_by({500.0f, -500.0f});
    s.rt.step(kFrame);
    EXPECT_FLOAT_EQ(s.look->rotationX, 60.0f);
    EXPECT_FLOAT_EQ(s.look->rotationY, -60.0f);
    // The excess beyond the clamp is not remembered. -50 px are -30°, counted from the held 60 and
    // not from 300, so the yaw leaves the limit at once.
    feed(s.rt).mouse_by({-50.0f, 0.0f});
    s.rt.step(kFrame);
    EXPECT_NEAR(s.look->rotationX, 30.0f, 1e-4f);
    // The range is given relative to the current yaw and stored as absolute angles: 30 - 10 = 20
    // and 30 + 10 = 40.
    s.look->SetClampRange(-10.0f, 10.0f);
    EXPECT_NEAR(s.look->clampRange.x, 20.0f, 1e-4f);
    EXPECT_NEAR(s.look->clampRange.y, 40.0f, 1e-4f);
    s.look->bodyClamp = true;
    // 120° more would reach 150. The body clamp stops it at 40, before the ordinary limit of 60.
    feed(s.rt).mouse_by({200.0f, 0.0f});
    s.rt.step(kFrame);
    EXPECT_NEAR(s.look->rotationX, 40.0f, 1e-4f);
}

TEST(MouseLook, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, want;
    };
    // One full turn is added or taken off, and only past ±360: -370 becomes -10, but 725 becomes
    // 365 and stays there as the range allows it. -359 is not past the edge, so it is clamped to
    // -60 although it points the same way as 1°.
    for (const Case& c : {Case{-370.0f, -60.0f, 60.0f, -10.0f}, Case{370.0f, -60.0f, 60.0f, 10.0f},
                          Case{725.0f, -1000.0f, 1000.0f, 365.0f}, Case{-725.0f, -1000.0f, 1000.0f, -365.0f},
                          Case{100.0f, -60.0f, 60.0f, 60.0f}, Case{-359.0f, -60.0f, 60.0f, -60.0f}})
        EXPECT_FLOAT_EQ(MouseLook::ClampAngle(c.angle, c.min, c.max), c.want) << c.angle;
}

TEST(MouseLook, PitchWeightsForTheCameraAvoidance) {
    LookScene s(DeviceType::PC);
    EXPECT_FLOAT_EQ(s.look->get_middle_weight_for_minmax_y(), 0.5f);
    // In the range -60 to 60 a pitch of 30 has covered 90 of 120 degrees, hence 0.75.
    s.look->rotationY = 30.0f;
    EXPECT_FLOAT_EQ(s.look->CheckProximityToMinRotation_Y_weight(), 0.75f);
    // Equal limits leave a range of zero width, which cannot be divided by; both weights must then
    // come out as 0.
    s.look->minimumY = s.look->maximumY = 20.0f;
    EXPECT_FLOAT_EQ(s.look->get_middle_weight_for_minmax_y(), 0.0f);
    EXPECT_FLOAT_EQ(s.look->CheckProximityToMinRotation_Y_weight(), 0.0f);
}

TEST(MouseLook, LockedLookTakesNoInput) {
    LookScene s(DeviceType::PC);
    s.look->EnableCameraMovement(false);
    feed(s.rt).mouse_by({10.0f, 10.0f});
    s.rt.step(kFrame);
    EXPECT_EQ(s.look->GetRotation(), Vec2(0.0f));
}

TEST(MouseLook, TouchSteersOnlyWithAFingerBegunOnTheRightHalf) {
    LookScene s(DeviceType::Mobile);
    // Left half: never steers.
    feed(s.rt).touch_begin(0, {500.0f, 500.0f});
    s.rt.step(kFrame);
    // The move comes a frame after the touch began, so that press and drag are seen as separate
    // phases.
    feed(s.rt).touch_move(0, {520.0f, 500.0f});
    s.rt.step(kFrame);
    EXPECT_FLOAT_EQ(s.look->rotationX, 0.0f);
    EXPECT_FALSE(s.look->rotationTouchFingerId);

    // Right half: tracked at its Began frame, turns on moves; the 0.3 applies twice.
    feed(s.rt).touch_begin(1, {1500.0f, 500.0f});
    s.rt.step(kFrame);
    EXPECT_EQ(s.look->rotationTouchFingerId, 1);
    feed(s.rt).touch_move(1, {1510.0f, 505.0f});
    s.rt.step(kFrame);
    // Two factors of 0.3 turn 10 px into 0.9, and 0.9 / 30 × 60 is 1.8°, less than a third of what
    // the mouse gives for the same distance.
    EXPECT_NEAR(s.look->rotationX, 10.0f * 0.3f * 0.3f / 30.0f * 60.0f, 1e-4f);
    EXPECT_NEAR(s.look->rotationY, 5.0f * 0.3f * 0.3f / 30.0f * 60.0f, 1e-4f);

    // A second right-half finger is ignored; the resting first finger stops the turn.
    const Vec2 before = s.look->GetRotation();
    feed(s.rt).touch_begin(2, {1700.0f, 300.0f});
    s.rt.step(kFrame);
    // Followed, these 90 px would turn the view by 16.2°. The first finger keeps its claim while
    // it rests, and its own delta has to fall to zero or the last turn would repeat each frame.
    feed(s.rt).touch_move(2, {1790.0f, 300.0f});
    s.rt.step(kFrame);
    EXPECT_EQ(s.look->GetRotation(), before);
    EXPECT_EQ(s.look->GetInputDelta(), Vec2(0.0f));

    feed(s.rt).touch_end(1);
    s.rt.step(kFrame);
    EXPECT_FALSE(s.look->rotationTouchFingerId);
}

TEST(MouseLook, ACancelledTouchEndsTheLookFingerLikeALift) {
    LookScene s(DeviceType::Mobile);
    s.look->lookInverted = true;
    feed(s.rt).touch_begin(4, {1500.0f, 500.0f});
    s.rt.step(kFrame);
    feed(s.rt).touch_move(4, {1500.0f, 510.0f});
    s.rt.step(kFrame);
    EXPECT_LT(s.look->rotationY, 0.0f) << "inverted for touches too";
    feed(s.rt).touch_cancel(4);
    s.rt.step(kFrame);
    EXPECT_FALSE(s.look->rotationTouchFingerId);
    EXPECT_EQ(s.look->GetInputDelta(), Vec2(0.0f));
    const Vec2 after = s.look->GetRotation();
    // Idle frames after the cancel bring out a delta that was not cleared, since it would add to
    // the rotation each time.
    s.rt.run_frames(5);
    EXPECT_EQ(s.look->GetRotation(), after) << "no leftover delta keeps turning the view";
}

TEST(MouseLook, APressOverTheInterfaceSkipsItsFrameButTheFingerIsStillTracked) {
    LookScene s(DeviceType::Mobile);
    s.right_half_button();
    s.look->deltaInputX = 50.0f;  // a stale value the skipped frame must not apply
    feed(s.rt).touch_begin(0, {1500.0f, 500.0f});
    s.rt.step(kFrame);
    EXPECT_FLOAT_EQ(s.look->rotationX, 0.0f);
    EXPECT_EQ(s.look->rotationTouchFingerId, 0);
    // Tracking starts at the press, so a finger passed over on the skipped frame could never
    // steer. The result is 1.8, from these 10 px alone, which shows that the stale 50 was replaced
    // and not added.
    feed(s.rt).touch_move(0, {1510.0f, 500.0f});
    s.rt.step(kFrame);
    EXPECT_NEAR(s.look->rotationX, 1.8f, 1e-4f);
}

TEST(MouseLook, TheIgnoreMarkerLetsAPressThrough) {
    LookScene s(DeviceType::PC);
    Object& button = s.right_half_button();
    feed(s.rt).mouse_to({1500.0f, 500.0f});
    s.rt.step(kFrame);
    s.look->rotationX = 0.0f;  // the pointer's way to the button turned the view
    feed(s.rt).press(MouseButton::Left);
    feed(s.rt).mouse_by({10.0f, 0.0f});
    s.rt.step(kFrame);
    EXPECT_FLOAT_EQ(s.look->rotationX, 0.0f) << "a press over a button skips the frame";
    feed(s.rt).release(MouseButton::Left);
    // A frame with the button up, so that the next press counts as a new one and the interface
    // test runs again.
    s.rt.step(kFrame);

    // The marker is the one thing that changes. The same press and the same 10 px that were
    // swallowed before now give the full 6°.
    button.add<Ignore_Point_Over>();
    feed(s.rt).press(MouseButton::Left);
    feed(s.rt).mouse_by({10.0f, 0.0f});
    s.rt.step(kFrame);
    EXPECT_NEAR(s.look->rotationX, 6.0f, 1e-4f);
}

TEST(MouseLook, SmoothTurnHoldsInputThenHandsItsAnglesToTheLook) {
    LookScene s(DeviceType::PC);
    LogCapture log;
    // From the eye at (0, 0.9, 0) the target lies equally far along x and z at the same height, so
    // the turn ends at yaw 45 and pitch 0.
    const RoutineHandle turn = s.look->PlayerLookAtTarget({10.0f, 0.9f, 10.0f}, 0.25f);
    EXPECT_TRUE(s.look->isLookingAtTarget);
    feed(s.rt).mouse_by({30.0f, 0.0f});
    // A turn of 0.25 s takes 15 frames. The remaining five let the ordinary look run again, and
    // would show it if that look still held its old angles.
    s.rt.run_frames(20);
    EXPECT_TRUE(turn.done());
    EXPECT_TRUE(log.contains("Rotation to target completed."));
    EXPECT_FALSE(s.look->isLookingAtTarget) << "look input resumes after the turn";
    EXPECT_NEAR(s.look->rotationX, 45.0f, 0.01f);
    EXPECT_NEAR(s.look->rotationY, 0.0f, 0.01f);
    const Vec3 view = maths::rotate(s.holder->transform().rotation(), maths::kForward);
    EXPECT_NEAR(view.x, std::sqrt(0.5f), 1e-3f) << "no snap back once the look runs again";
    EXPECT_NEAR(view.z, std::sqrt(0.5f), 1e-3f);
    // 5 px add 3° to the 45 handed over, so input goes on from where the turn ended.
    feed(s.rt).mouse_by({5.0f, 0.0f});
    s.rt.step(kFrame);
    EXPECT_NEAR(s.look->rotationX, 48.0f, 0.01f);
}

TEST(MouseLook, ATurnCutShortByDeactivationHandsTheLookBack) {
    LookScene s(DeviceType::PC);
    s.look->PlayerLookAtTarget({10.0f, 0.9f, 10.0f}, 1.0f);
    s.rt.run_frames(5);
    // Deactivation cuts the turn off before its own end, so the flag has to be cleared another
    // way; left set, it would hold back look input for good.
    s.holder->set_active(false);
    s.rt.step(kFrame);
    s.holder->set_active(true);
    EXPECT_FALSE(s.look->isLookingAtTarget);
    EXPECT_FALSE(s.look->PlayerLookAtTarget({std::nanf(""), 0.0f, 0.0f}, 1.0f))
        << "a non-finite target is refused";
    // Input must work after both the broken-off turn and the refused one, so neither may leave the
    // look held.
    feed(s.rt).mouse_by({10.0f, 0.0f});
    s.rt.step(kFrame);
    EXPECT_NE(s.look->rotationX, 0.0f);
}

TEST(MouseLook, SmoothLookEasesOnRealTimeWhilePaused) {
    LookScene s(DeviceType::PC);
    s.look->smoothLook = true;
    // With the time scale at zero a scaled frame time is zero too, and easing based on it would
    // never move. The first frame must already show part of the 6°, and later frames the rest.
    s.rt.set_time_scale(0.0f);
    feed(s.rt).mouse_by({10.0f, 0.0f});
    s.rt.step(kFrame);
    const float first = wrapped(s.yaw());
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 6.0f);
    s.rt.run_frames(120);
    EXPECT_NEAR(wrapped(s.yaw()), 6.0f, 0.01f);
}
