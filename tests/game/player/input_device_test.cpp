// The device type, the press-and-hold button, the on-screen joystick with its run zone, and
// the diagnostic mover, driven by injected touches on a screen canvas.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/input/input_state.h"
#include "engine/physics/scripted_mover.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/player/controller/finger_area_detect.h"
#include "game/player/controller/first_person_controller.h"
#include "game/player/controller/first_person_controller_manager.h"
#include "game/player/controller/joystick.h"
#include "game/player/controller/long_press_handler.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/script_manager.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Touches go in through the same input state the game reads, so the tests exercise the whole path
// from finger to stick.
InputFeed& feed(Runtime& rt) { return InputState::of(rt).feed(); }

PointerEvent pointer_at(Vec2 position) {
    PointerEvent e;
    e.position = position;
    return e;
}

// Both anchors sit in the parent's lower left corner, so for a child of the canvas the centre can
// be given as plain screen coordinates.
RectTransform& rect_at(Object& o, Vec2 centre, Vec2 size) {
    RectTransform& r = ensure_rect(o);
    r.set_anchors({0.0f, 0.0f}, {0.0f, 0.0f});
    r.set_size(size);
    r.set_anchored_position(centre);
    return r;
}

// A joystick at (300, 300), 200 px across, with a run zone spanning x 200..400, y 450..550.
struct StickScene {
    Runtime rt;
    FixedJoystick* stick = nullptr;
    FingerAreaDetect* zone = nullptr;
    RectTransform* handle = nullptr;

    StickScene() {
        Object& canvas = rt.create_object("Canvas");
        canvas.add<Canvas>();
        Object& back = rt.create_object("Joystick", &canvas);
        rect_at(back, {300.0f, 300.0f}, {200.0f, 200.0f});
        back.add<Image>();
        Object& knob = rt.create_object("Handle", &back);
        // The handle is a child of the background and is not placed by rect_at(), so its position
        // reads as the offset from the stick's centre, with 0 at rest.
        handle = &ensure_rect(knob);
        handle->set_size({60.0f, 60.0f});
        Object& area = rt.create_object("RunZone", &canvas);
        rect_at(area, {300.0f, 500.0f}, {200.0f, 100.0f});
        // The run flag lives on its own object, apart from the rectangle that is tested for the
        // finger.
        zone = &rt.create_object("RunFlag").add<FingerAreaDetect>();
        stick = &back.add<FixedJoystick>();
        stick->background = &ensure_rect(back);
        stick->handle = handle;
        stick->fingerAreaDetect = zone;
        stick->finger_drag_detect_Area = &ensure_rect(area);
        // One frame runs with every reference filled in, before a test touches the stick.
        rt.step(kFrame);
    }
};

}  // namespace

// ---- device type ----------------------------------------------------------------------------

TEST(DeviceType, MobileUntilAManagerSetsItAndKeptBySceneLoadsWithoutOne) {
    // The device type belongs to no scene. A manager sets it, it outlives that manager's scene,
    // and building a new Runtime puts it back to Mobile.
    Runtime rt;
    EXPECT_EQ(First_Person_Controller_Manager::Get_CurrentDeviceType(), DeviceType::Mobile);
    rt.scenes().register_scene("Desk", [](Runtime& r) {
        r.create_object("Scripts").add<Brask::Systems::ScriptManager>();
        Object& player = r.create_object("Player");
        player.add<ScriptedMover>();
        player.add<PlayerController>();
        auto& manager = r.create_object("Manager").add<First_Person_Controller_Manager>();
        // The type is assigned after add(), and the check after the load still finds PC, so the
        // manager reads it only once the scene function has filled it in.
        manager.currentDeviceType = DeviceType::PC;
        manager.m_PlayerObj = &player;
    });
    rt.scenes().register_scene("Plain", [](Runtime&) {});
    rt.scenes().load("Desk");
    rt.step(kFrame);
    EXPECT_EQ(First_Person_Controller_Manager::devicetype(), DeviceType::PC);
    EXPECT_TRUE(PlayerController::Instance().isControllable);
    // This scene has no manager, so nothing sets the type again and PC has to carry over.
    rt.scenes().load("Plain");
    rt.step(kFrame);
    EXPECT_EQ(First_Person_Controller_Manager::devicetype(), DeviceType::PC);

    // The first Runtime is still alive here, so it is the creation of the new one that resets the
    // type.
    Runtime fresh;
    EXPECT_EQ(First_Person_Controller_Manager::devicetype(), DeviceType::Mobile)
        << "a new launch starts over";
}

TEST(DeviceType, AManagerWithoutPlayerStillSetsTheTypeAndReportsTheGap) {
    Runtime rt;
    LogCapture log;
    // The type is filled in inside the batch, so it is in place when the batch ends, and the check
    // below needs no frame.
    rt.begin_batch();
    rt.create_object("Manager").add<First_Person_Controller_Manager>().currentDeviceType = DeviceType::PC;
    rt.end_batch();
    EXPECT_EQ(First_Person_Controller_Manager::devicetype(), DeviceType::PC);
    EXPECT_FALSE(log.texts(LogLevel::Error).empty());
}

// ---- long press -----------------------------------------------------------------------------

TEST(LongPressHandler, ActivatesOnceHeldForItsTimeUntilReleased) {
    // Reaching the hold time is enough: with 0.5 s, three frames give 0.375 and stay inactive,
    // while the fourth gives exactly 0.5 and activates. A hold time of 0 still needs one frame.
    struct Case {
        float hold;
        int frames_held;
        bool active;
    };
    // Frames of 1/8 s so the sums are exact.
    for (const Case& c : {Case{0.5f, 3, false}, Case{0.5f, 4, true}, Case{0.0f, 1, true}}) {
        Runtime rt;
        auto& button = rt.create_object("button").add<LongPressHandler>();
        button.holdTime = c.hold;
        rt.step(0.125);
        button.on_pointer_down({});
        rt.run_frames(c.frames_held, 0.125);
        EXPECT_EQ(button.IsLongPressActive, c.active) << "hold " << c.hold << " for " << c.frames_held;
        button.on_pointer_up({});
        EXPECT_FALSE(button.IsLongPressActive);
        EXPECT_FLOAT_EQ(button.pointerDownTimer, 0.0f);
        // Two more frames show that the timer does not run on once the button is released.
        rt.run_frames(2, 0.125);
        EXPECT_FALSE(button.IsLongPressActive);
    }
}

// ---- joystick -------------------------------------------------------------------------------

TEST(Joystick, TouchesMoveTheStickWithinItsRangeAndLiftingReturnsIt) {
    StickScene s;
    feed(s.rt).touch_begin(0, {300.0f, 300.0f});
    s.rt.step(kFrame);
    EXPECT_FLOAT_EQ(s.stick->Horizontal(), 0.0f);
    // The stick reaches 100 px from its centre, so 50 px to the right reads as 0.5 and moves the
    // handle by the same 50 px.
    feed(s.rt).touch_move(0, {350.0f, 300.0f});
    s.rt.step(kFrame);
    EXPECT_NEAR(s.stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(s.stick->Vertical(), 0.0f, 1e-4f);
    EXPECT_NEAR(s.handle->anchored_position().x, 50.0f, 1e-3f);
    // The finger is 200 px below the centre, twice the reach, so the value is cut to -1 instead of
    // reading -2.
    feed(s.rt).touch_move(0, {300.0f, 100.0f});
    s.rt.step(kFrame);
    EXPECT_NEAR(s.stick->Vertical(), -1.0f, 1e-4f) << "held to the rim";
    feed(s.rt).touch_end(0);
    s.rt.step(kFrame);
    EXPECT_EQ(s.stick->Direction(), Vec2(0.0f));
    EXPECT_EQ(s.handle->anchored_position(), Vec2(0.0f));
}

TEST(Joystick, DeadZoneAxisLockAndSnapping) {
    StickScene s;
    s.stick->deadZone = 0.2f;
    // An offset of 10 px each way has a length of about 0.14, inside the dead zone of 0.2, so it
    // reads as no input.
    s.stick->on_pointer_down(pointer_at({310.0f, 310.0f}));
    EXPECT_EQ(s.stick->Direction(), Vec2(0.0f));
    s.stick->axisOptions = Joystick::AxisOptions::Horizontal;
    s.stick->on_drag(pointer_at({360.0f, 390.0f}));
    // The unused axis is dropped before the length is limited. With both axes, (0.6, 0.9) is
    // longer than 1 and would be scaled down to about 0.55 across.
    EXPECT_NEAR(s.stick->Horizontal(), 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(s.stick->Vertical(), 0.0f);
    s.stick->axisOptions = Joystick::AxisOptions::Both;
    s.stick->snapX = s.stick->snapY = true;
    s.stick->on_drag(pointer_at({310.0f, 390.0f}));
    EXPECT_EQ(s.stick->Direction(), Vec2(0.0f, 1.0f)) << "near vertical snaps to straight up";
    s.stick->on_drag(pointer_at({360.0f, 360.0f}));
    // Snapping works on each axis by itself, so a diagonal gives 1 on both and the direction is
    // longer than 1.
    EXPECT_EQ(s.stick->Direction(), Vec2(1.0f, 1.0f));
}

// The zone is half open: x from 200 up to but not including 400, and y from 450 up to but not
// including 550. Zones placed side by side would therefore never both claim a finger on their
// shared edge.
TEST(Joystick, RunZoneKeepsLowerLeftEdgesAndDropsUpperRightOnes) {
    struct Case {
        Vec2 at;
        bool inside;
    };
    StickScene s;
    for (const Case& c :
         {Case{{300.0f, 500.0f}, true}, Case{{200.0f, 450.0f}, true}, Case{{400.0f, 500.0f}, false},
          Case{{300.0f, 550.0f}, false}, Case{{399.5f, 549.5f}, true}, Case{{300.0f, 449.0f}, false}}) {
        s.stick->CheckIfWithinTargetArea(c.at);
        EXPECT_EQ(s.zone->is_on_finger_area_detect, c.inside) << c.at.x << "," << c.at.y;
    }
}

TEST(Joystick, DraggingIntoTheRunZoneSetsTheFlagAndLiftingKeepsIt) {
    StickScene s;
    feed(s.rt).touch_begin(3, {300.0f, 300.0f});
    s.rt.step(kFrame);
    EXPECT_FALSE(s.zone->is_on_finger_area_detect);
    // The zone is tested against the finger at y 480. The handle stops at the rim, at y 400, and
    // could never reach the zone itself.
    feed(s.rt).touch_move(3, {300.0f, 480.0f});
    s.rt.step(kFrame);
    EXPECT_TRUE(s.zone->is_on_finger_area_detect);
    EXPECT_NEAR(s.stick->Vertical(), 1.0f, 1e-4f);
    feed(s.rt).touch_end(3);
    s.rt.step(kFrame);
    // Lifting centres the stick but does not touch the flag, so whoever uses the flag has to clear
    // it.
    EXPECT_TRUE(s.zone->is_on_finger_area_detect) << "the run request survives the release";
    EXPECT_FLOAT_EQ(s.stick->Vertical(), 0.0f);
}

TEST(Joystick, AMissingRunFlagIsReportedAfterTheStickMoved) {
    StickScene s;
    s.stick->fingerAreaDetect = nullptr;
    // The stick's value is set before the run zone is looked at, so the exception leaves a stick
    // that has already moved.
    EXPECT_THROW(s.stick->on_drag(pointer_at({350.0f, 300.0f})), NullReferenceError);
    EXPECT_NEAR(s.stick->Horizontal(), 0.5f, 1e-4f);
}

// ---- diagnostic mover -----------------------------------------------------------------------

TEST(FirstPersonController, EasesTowardTheStickAndOnlyLogs) {
    StickScene s;
    Object& body = s.rt.create_object("Diag");
    auto& mover = body.add<ScriptedMover>();
    auto& diag = body.add<First_Person_Controller>();
    diag.joystick = s.stick;
    // The touch is 100 px above the centre, which is full deflection, so the eased input is
    // heading for 1.
    s.stick->on_pointer_down(pointer_at({300.0f, 400.0f}));
    LogCapture log;
    s.rt.step(0.1);
    // At 5 units per second a frame of 0.1 s adds 0.5, so full input takes two frames.
    EXPECT_NEAR(diag.inputY, 0.5f, 1e-5f) << "5 units per second";
    EXPECT_TRUE(log.contains("(0.00, 0.50)"));
    s.rt.step(0.1);
    // The input has now reached 1, and the forward part is that input times a speed of 5. The
    // downward part is 0.75 times the same speed, which is 3.75.
    EXPECT_NEAR(diag.moveDirection.z, 5.0f, 1e-4f);
    EXPECT_NEAR(diag.moveDirection.y, -0.75f * 5.0f, 1e-4f);
    EXPECT_TRUE(mover.requests().empty()) << "it never moves the capsule";
    // Switching control off has to clear the run request and the input on the next frame, even
    // though the stick is still held up.
    diag.isControllable = false;
    diag.RunPressed = true;
    s.rt.step(0.1);
    EXPECT_FALSE(diag.RunPressed);
    EXPECT_EQ(diag.inputMovement, Vec2(0.0f));
}
