#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/media/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_melee_ai_1.h"
#include "game/combat/debug/debug_trigger.h"
#include "game/combat/debug/screenwriter.h"
#include "game/core/debug/camera_controller.h"
#include "game/core/debug/game_pause_resume.h"
#include "game/core/debug/gizmo_drawer.h"
#include "game/core/debug/gizmo_trail_tracer_manager.h"
#include "game/core/debug/self_rotate.h"
#include "game/core/debug/time_scale_controller.h"
#include "tests/fixtures/creep_scene.h"

using namespace engine;
using namespace engine::maths;

namespace {

// 0.02 has no exact binary form, so timed checks such as the one at 14.9 s for a change at 15 s
// keep some distance from the boundary.
constexpr double kFrame = 1.0 / 50.0;

// Two living creeps, a plain button and a trigger listening to it. The button is assigned before
// the first frame is stepped.
struct HiddenButton : ::testing::Test {
    Runtime rt;
    fixtures::AiScene scene{rt, GameType::Prendak_3D_Shooting_Gun};
    fixtures::Creep a = scene.spawn(Vec3{-3.0f, 0.0f, 5.0f});
    fixtures::Creep b = scene.spawn(Vec3{3.0f, 0.0f, 5.0f});
    Button& button = rt.create_object("Debug").add<Button>();
    DebugTrigger& trigger = rt.create_object("Trigger").add<DebugTrigger>();

    HiddenButton() {
        trigger.debugButton = button;
        rt.step(kFrame);
    }
    // Taps the button `count` times, `gap` seconds of game time apart.
    void taps(int count, double gap) {
        for (int i = 0; i < count; ++i) {
            // The gap is skipped before the first tap, so n taps span (n - 1) gaps, and a second
            // call to taps() continues immediately after the last tap of the previous call.
            if (i > 0) rt.run_for(gap, kFrame);
            button.click();
        }
    }
};

TEST_F(HiddenButton, TenTapsWithinTheWindowKillEveryCreep) {
    LogCapture log;
    taps(10, 0.4);  // 3.6 s
    EXPECT_TRUE(a.health->isDead);
    EXPECT_TRUE(b.health->isDead);
    // One log line covers both creeps, so the message belongs to the trigger and not to the single
    // kill.
    EXPECT_EQ(log.count("Debug method triggered. Applied 99999 damage to all creeps."), 1u);
    EXPECT_EQ(trigger.tapCount, 0);
}

TEST_F(HiddenButton, TapsSpreadOverSixSecondsDoNothingAndTheLateTapStartsOver) {
    taps(10, 0.6);  // the tenth comes 5.4 s after the first
    EXPECT_FALSE(a.health->isDead);
    EXPECT_EQ(trigger.tapCount, 0) << "the late tap only closed the window";
    taps(9, 0.1);
    // Had the late tap counted as the first of a new window, these nine would have made ten and
    // killed the creeps here. The single tap that follows is the real tenth.
    EXPECT_FALSE(a.health->isDead) << "nine in the new window";
    taps(1, 0.1);
    EXPECT_TRUE(a.health->isDead);
}

TEST(PauseAndTimeScale, KeyPTogglesAndTheWheelStaysBetweenZeroAndTwo) {
    Runtime rt;
    auto& pause = rt.create_object("Pause").add<GamePauseResume>();
    Text& label = rt.create_object("Label").add<Text>();
    auto& wheel = rt.create_object("Wheel").add<TimeScaleController>();
    wheel.timeScaleText = label;
    rt.step(kFrame);
    EXPECT_EQ(label.text(), "Time Scale: 1.00");
    auto& feed = InputState::of(rt).feed();

    feed.tap(Key::P);
    // Two frames run for one tap, so a toggle that fired again on the second frame would undo
    // itself and fail here. The second tap also shows that the key is still read while the time
    // scale is 0.
    rt.run_frames(2, kFrame);
    EXPECT_TRUE(pause.isPaused);
    EXPECT_EQ(rt.time_scale(), 0.0f);
    feed.tap(Key::P);
    rt.run_frames(2, kFrame);
    EXPECT_FALSE(pause.isPaused);
    EXPECT_EQ(rt.time_scale(), 1.0f);

    // Fifty notches read 5 on the wheel axis: +0.5 a frame, soon far past the top.
    for (int i = 0; i < 10; ++i) {
        feed.scroll(50.0f);
        rt.step(kFrame);
        ASSERT_LE(rt.time_scale(), 2.0f);
    }
    // From 1.0 the scale reaches 2.0 in two frames, and the other eight push against the limit. On
    // the way down four frames reach 0 and six push against it. The assertions inside the loops
    // catch an overshoot that a later frame would correct.
    EXPECT_EQ(rt.time_scale(), 2.0f);
    EXPECT_EQ(label.text(), "Time Scale: 2.00");
    for (int i = 0; i < 10; ++i) {
        feed.scroll(-50.0f);
        rt.step(kFrame);
        ASSERT_GE(rt.time_scale(), 0.0f);
    }
    EXPECT_EQ(label.text(), "Time Scale: 0.00");

    // The wheel left the scale at 0 and the game was not paused, yet resuming sets it to 1. No
    // frame runs between these calls, so the wheel controller has no chance to interfere.
    pause.ResumeGame();
    EXPECT_EQ(rt.time_scale(), 1.0f);
    pause.PauseGame();
    EXPECT_TRUE(pause.isPaused);
}

TEST(TestCamera, FliesOnItsOwnAxesAndTurnsByTheFingerWhileOneIsDown) {
    Runtime rt;
    Object& cam = rt.create_object("Camera");
    cam.transform().set_euler_angles({0.0f, 90.0f, 0.0f});  // facing +x: its right is -z
    auto& controller = cam.add<CameraController>();
    rt.step(kFrame);
    EXPECT_EQ(controller.rotationSpeed, 0.5f);
    auto& feed = InputState::of(rt).feed();

    feed.press(Key::D);
    rt.run_for(1.0, kFrame);
    feed.release(Key::D);
    rt.run_for(1.0, kFrame);
    const Vec3 p = cam.transform().position();
    EXPECT_LT(p.z, -5.0f) << "moved along its own right";
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);

    feed.mouse_by({100.0f, 0.0f});  // "Mouse X" 10: 5 degrees
    rt.step(kFrame);
    EXPECT_NEAR(cam.transform().euler_angles().y, 95.0f, 1e-3f);

    feed.touch_begin(0, {500.0f, 500.0f});
    rt.step(kFrame);
    feed.mouse_by({100.0f, 0.0f});
    rt.step(kFrame);
    EXPECT_NEAR(cam.transform().euler_angles().y, 95.0f, 1e-3f)
        << "a finger down: the mouse no longer turns it";
    feed.touch_move(0, {540.0f, 500.0f});
    rt.step(kFrame);
    EXPECT_NEAR(cam.transform().euler_angles().y, 115.0f, 1e-3f);
}

TEST(SelfRotateTest, TurnsAtItsRateInPhysicsSteps) {
    Runtime rt;
    Object& platform = rt.create_object("Platform");
    platform.add<SelfRotate>();
    rt.run_for(0.5, kFrame);
    // Half a second is 25 steps of 1/50 s, so 50 degrees about y means a default rate of 100
    // degrees per second.
    EXPECT_NEAR(platform.transform().euler_angles().y, 50.0f, 1e-2f);
}

// Runs the same scene without and with a chaser. The first pass shows that passing 15 s has no
// effect by itself when there is nobody to change.
TEST(ScreenwriterTest, FifteenSecondsInTheChaserChasesFromAfarWithALaughLoggedOnce) {
    for (const bool with_chaser : {false, true}) {
        SCOPED_TRACE(with_chaser);
        Runtime rt;
        Custom_Melee_AI_1* chaser = nullptr;
        if (with_chaser) chaser = &rt.create_object("Chaser").add<Custom_Melee_AI_1>();
        Object& director = rt.create_object("Director");
        auto& audio = director.add<AudioSource>();
        auto& writer = director.add<Screenwriter>();
        writer.audio = audio;
        writer.laught_clip = make_audio_clip("Laugh", 2.0f);
        // Capturing starts after the scene is built, so setup messages cannot spoil the empty-log
        // check of the pass without a chaser.
        LogCapture log;
        rt.run_for(14.9, kFrame);
        if (chaser) {
            EXPECT_EQ(chaser->chase_distance, 10.0f);
        }
        rt.run_for(1.0, kFrame);
        if (chaser) {
            EXPECT_EQ(chaser->chase_distance, 99.0f);
            EXPECT_EQ(audio.clip(), writer.laught_clip);
            EXPECT_EQ(audio.play_count(), 1);
            EXPECT_EQ(log.count("chasedistance参数已经修改为99！"), 1u);
            EXPECT_FALSE(writer.hasChangedChaseDistance);
        } else {
            EXPECT_EQ(audio.play_count(), 0);
            EXPECT_TRUE(log.empty());
        }
    }
}

// Keeps what the trail recorder draws, in the frame it was drawn in.
struct RecordingDrawer : GizmoDrawer {
    // What the fields hold depends on kind: a line has its ends in a and b, a sphere its centre in
    // a and its radius, a cube its centre in a and its size in b.
    struct Shape {
        std::string kind;
        Vec3 a{0.0f};
        Vec3 b{0.0f};
        float radius = 0.0f;
        bool solid = false;
        Color color{0.0f};
    };
    std::vector<Shape> shapes;
    Color color{0.0f};
    Mat4 frame{1.0f};

    void set_color(const Color& c) override { color = c; }
    void set_matrix(const Mat4& m) override { frame = m; }
    Mat4 matrix() const override { return frame; }
    // The w of 1 lets the translation of the frame apply. Just points go through here; radius and
    // cube size are stored as given, without the scale of the frame.
    Vec3 world(const Vec3& p) const { return Vec3(frame * glm::vec4(p, 1.0f)); }
    void draw_line(const Vec3& from, const Vec3& to) override {
        shapes.push_back({"line", world(from), world(to), 0.0f, false, color});
    }
    void draw_sphere(const Vec3& centre, float radius, bool solid) override {
        shapes.push_back({"sphere", world(centre), {}, radius, solid, color});
    }
    void draw_cube(const Vec3& centre, const Vec3& size, bool solid) override {
        shapes.push_back({"cube", world(centre), size, 0.0f, solid, color});
    }
};

// The blade will carry the tracer, the target sits on the layer that counts, and the bystander on
// one that does not.
struct Trail : ::testing::Test {
    Runtime rt;
    Object& blade = rt.create_object("Blade");
    Object& target = rt.create_object("Target");
    Object& bystander = rt.create_object("Bystander");
    Gizmo_Trail_Tracer_Manager* tracer = nullptr;

    Trail() {
        target.set_layer(fixtures::kCreepLayer);
        bystander.set_layer(fixtures::kWallLayer);
        target.add<BoxCollider>();
        bystander.add<BoxCollider>();
    }
    // Kept out of the constructor so that a test can give the blade its collider first. The mask
    // needs a bit, not a layer number, hence the shift.
    void build() {
        tracer = &blade.add<Gizmo_Trail_Tracer_Manager>();
        tracer->targetLayerMask = 1u << fixtures::kCreepLayer;
        rt.step(kFrame);
    }
};

TEST_F(Trail, WithoutAnyColliderNothingIsRecorded) {
    build();
    rt.run_for(2.0, kFrame);
    // The target has a collider but the blade has none, and even a direct contact call then leaves
    // no record.
    tracer->on_trigger_enter(*target.get<BoxCollider>());
    EXPECT_TRUE(tracer->trailData.empty());
}

TEST_F(Trail, KeepsOnlyTheLastSecondsColouredByContactsOnCountedLayers) {
    blade.transform().set_local_scale({2.0f, 1.0f, 3.0f});
    auto& box = blade.add<BoxCollider>();
    box.set_trigger(true);
    box.set_size({1.0f, 0.5f, 2.0f});
    build();
    rt.run_for(5.0, kFrame);
    ASSERT_FALSE(tracer->trailData.empty());
    for (const BoxData& r : tracer->trailData) {
        EXPECT_GE(r.timestamp, static_cast<float>(rt.time()) - 2.0f);
        EXPECT_EQ(r.color, tracer->normalColor);
        // The recorded size is the collider size times the object scale: 1 x 2, 0.5 x 1 and 2 x 3.
        EXPECT_EQ(r.size, (Vec3{2.0f, 0.5f, 6.0f}));
    }
    // Records 0.3 s apart fit at most seven times into 2 s, so the bound leaves one to spare.
    EXPECT_LE(tracer->trailData.size(), 8u) << "one record per 0.3 s over 2 s";

    const std::size_t before = tracer->trailData.size();
    tracer->on_trigger_enter(*bystander.get<BoxCollider>());
    EXPECT_EQ(tracer->trailData.size(), before) << "a layer outside the mask";
    tracer->on_trigger_enter(*target.get<BoxCollider>());
    EXPECT_EQ(tracer->trailData.back().color, tracer->triggerEnterColor);
    EXPECT_TRUE(tracer->trailData.back().highlightFrame);
    EXPECT_TRUE(tracer->Trigger_has_activity);
    rt.run_for(1.0, kFrame);
    // One second would have held about three normal records. The contact record is still inside
    // the 2 s window, so it remains the newest.
    EXPECT_EQ(tracer->trailData.back().color, tracer->triggerEnterColor)
        << "no normal records during contact";
    tracer->on_trigger_stay(*target.get<BoxCollider>());
    EXPECT_EQ(tracer->trailData.back().color, tracer->triggerStayColor);
    tracer->on_trigger_exit(*target.get<BoxCollider>());
    EXPECT_EQ(tracer->trailData.back().color, tracer->triggerExitColor);
    EXPECT_FALSE(tracer->Trigger_has_activity);
}

TEST_F(Trail, ACapsuleDrawsTwoEndSpheresJoinedByTwelveLinesAlongItsAxis) {
    blade.transform().set_position({0.0f, 1.0f, 0.0f});
    auto& capsule = blade.add<CapsuleCollider>();
    capsule.set_trigger(true);
    capsule.set_radius(0.25f);
    capsule.set_height(2.0f);
    capsule.set_direction(Axis::X);
    build();
    // Drops whatever the frame in build() recorded, so the drawing below comes from a single
    // record.
    tracer->trailData.clear();
    tracer->RecordBoxData(tracer->triggerEnterColor, true);
    ASSERT_EQ(tracer->trailData.size(), 1u);
    // The diameter goes into x and z and the height into y, although this capsule lies along x;
    // the axis is not reflected in the size.
    EXPECT_EQ(tracer->trailData[0].size, (Vec3{0.5f, 2.0f, 0.5f}));

    RecordingDrawer draw;
    tracer->draw_gizmos(draw);
    ASSERT_EQ(draw.shapes.size(), 14u);
    EXPECT_EQ(draw.shapes[0].kind, "sphere");
    // The end spheres are centred at height / 2 - radius = 1 - 0.25 = 0.75 from the middle.
    EXPECT_NEAR(draw.shapes[0].a.x, 0.75f, 1e-5f) << "the ends lie along x";
    EXPECT_NEAR(draw.shapes[1].a.x, -0.75f, 1e-5f);
    EXPECT_EQ(draw.shapes[0].radius, 0.25f);
    EXPECT_TRUE(draw.shapes[0].solid) << "highlighted";
    for (std::size_t i = 2; i < draw.shapes.size(); ++i) {
        EXPECT_EQ(draw.shapes[i].kind, "line");
        // Joining lines are as long as the straight part, 2 - 2 x 0.25 = 1.5, and start on the
        // circle around the +x end, at the blade's height of 1.
        EXPECT_NEAR(distance(draw.shapes[i].a, draw.shapes[i].b), 1.5f, 1e-5f);
        EXPECT_NEAR(distance(draw.shapes[i].a, Vec3{0.75f, 1.0f, 0.0f}), 0.25f, 1e-5f) << "on the end circle";
    }
    EXPECT_EQ(draw.frame, Mat4(1.0f)) << "the drawing frame is restored";
}

}  // namespace
