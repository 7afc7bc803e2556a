#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/flow/player_health.h"
#include "game/player/camera/camera_dead.h"
#include "game/player/controller/health_manager.h"
#include "game/player/feedback/get_hurt_screen.h"
#include "game/player/feedback/show_dead_ui.h"
#include "tests/fixtures/feedback_scene.h"

using namespace engine;
using feedback_scene::FirstPersonPlayer;
using feedback_scene::kFrame;
using State = Get_Hurt_Screen::FlashState;

namespace {

// Frames of 1/64 s in `seconds`, rounded up: the moves end on the first frame past their time.
int frames(double seconds) { return static_cast<int>(std::ceil(seconds / kFrame)); }

}  // namespace

// The peak is one minus health over maximum, so 100 of 200 gives 0.5. The rise takes 0.15 s, which
// is 9.6 frames and so 10 whole ones.
TEST(HurtFlash, RisesToOneMinusTheHealthShareHoldsAndFades) {
    Runtime rt;
    FirstPersonPlayer p(rt);  // 100 of 200
    p.hurt->screen_flash();
    EXPECT_EQ(p.hurt->currentState, State::TransitionToMax);
    rt.run_frames(frames(0.15), kFrame);
    EXPECT_FLOAT_EQ(p.overlay->alpha(), 0.5f);
    EXPECT_EQ(p.hurt->currentState, State::HoldAtMax);
    EXPECT_FLOAT_EQ(p.overlay->color().r, 0.8f) << "only the alpha changes";

    // After 0.28 s the hold is still on and 0.05 s later it is over, which brackets the 0.2888 s
    // that the tests below count with.
    rt.run_for(0.28, kFrame);
    EXPECT_EQ(p.hurt->currentState, State::HoldAtMax);
    EXPECT_FLOAT_EQ(p.overlay->alpha(), 0.5f);
    rt.run_for(0.05, kFrame);
    EXPECT_EQ(p.hurt->currentState, State::TransitionToMin);
    rt.run_for(0.4, kFrame);
    EXPECT_EQ(p.hurt->currentState, State::None);
    EXPECT_FLOAT_EQ(p.overlay->alpha(), 0.0f);

    p.health->health = 200;
    p.hurt->screen_flash();
    rt.run_frames(frames(0.15), kFrame);
    EXPECT_FLOAT_EQ(p.overlay->alpha(), 0.0f) << "no flash at full health";
}

TEST(HurtFlash, AHitDuringTheFadeOutRisesFromThereInProportionallyLessTime) {
    Runtime rt;
    FirstPersonPlayer p(rt);
    p.hurt->screen_flash();
    // The sum covers the rise and the hold and leaves 0.2 s of fade, so the second flash starts
    // from an alpha between the old peak and 0.
    rt.run_for(0.15 + 0.2888 + 0.2, kFrame);
    ASSERT_EQ(p.hurt->currentState, State::TransitionToMin);
    const float from = p.overlay->alpha();
    ASSERT_GT(from, 0.0f);

    p.health->health = 20;  // the new peak is 0.9
    p.hurt->screen_flash();
    // The full 0.15 s is scaled by the part of the new peak still to climb. From an alpha of 0.2
    // it would be 0.15 * 0.7 / 0.9, about 0.117 s, or 8 frames where a rise from 0 takes 10.
    const float rise = 0.15f * (0.9f - from) / 0.9f;
    // The shorter rise must differ in whole frames, or the checks below would also pass for a rise
    // of fixed length.
    ASSERT_LT(frames(rise), frames(0.15));
    // The move takes its first step when it starts, then one a frame.
    rt.run_frames(frames(rise) - 2, kFrame);
    EXPECT_LT(p.overlay->alpha(), 0.9f);
    EXPECT_GT(p.overlay->alpha(), from) << "rising from where the fade was";
    rt.run_frames(1, kFrame);
    EXPECT_FLOAT_EQ(p.overlay->alpha(), 0.9f);
    rt.step(kFrame);
    EXPECT_EQ(p.hurt->currentState, State::HoldAtMax);
}

// A peak of 0 during the fade-out divided 0 by 0: the flash must rise at once and end.
TEST(HurtFlash, APeakOfZeroOrBelowTheCurrentAlphaRisesAtOnce) {
    // Full health makes the peak 0. A start of 0 leaves no distance to climb, and a start of 0.3
    // is already above the peak.
    for (float start_alpha : {0.0f, 0.3f}) {
        Runtime rt;
        FirstPersonPlayer p(rt);
        p.health->health = p.health->maximumHealth;
        p.hurt->screen_flash();
        rt.run_for(0.15 + 0.2888 + 0.05, kFrame);
        ASSERT_EQ(p.hurt->currentState, State::TransitionToMin);
        // A flash with a peak of 0 fades from 0, so the starting alpha has to be put in by hand.
        p.overlay->set_alpha(start_alpha);

        p.hurt->screen_flash();
        EXPECT_TRUE(std::isfinite(p.overlay->alpha()));
        // No frame has run since the call, so the alpha drops to the peak and the hold begins
        // inside screen_flash() itself.
        EXPECT_FLOAT_EQ(p.overlay->alpha(), 0.0f) << start_alpha;
        EXPECT_EQ(p.hurt->currentState, State::HoldAtMax);
        rt.run_for(1.0, kFrame);
        EXPECT_EQ(p.hurt->currentState, State::None);
        EXPECT_TRUE(std::isfinite(p.overlay->alpha()));
    }
}

// The checked times fit a 2 s pause, then the dark layer over the third second and the panel over
// the fourth.
TEST(DeathScreen, TheDarkLayerThenThePanelFadeInAfterThePause) {
    Runtime rt;
    FirstPersonPlayer p(rt);
    p.dead_ui->ShowDeadPanel();
    // The canvas is active and the panel takes raycasts from the moment of the call, long before
    // anything is visible.
    EXPECT_TRUE(p.dead_canvas->active_self());
    EXPECT_TRUE(p.panel->blocks_raycasts());
    rt.run_for(1.0, kFrame);
    rt.set_time_scale(0.0f);
    // These 3 s pass at time scale 0 and add nothing to game time, so the count stays at 1 s.
    rt.run_for(3.0, kFrame);
    EXPECT_FLOAT_EQ(p.dark->alpha(), 0.0f) << "held at time scale 0";
    rt.set_time_scale(1.0f);

    rt.run_for(1.5, kFrame);  // 2.5 s of game time
    // Half way through a one-second fade the alpha is 0.5. A frame adds about 0.016, so the
    // tolerance allows for nearly two frames.
    EXPECT_NEAR(p.dark->alpha(), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(p.panel->alpha(), 0.0f);
    rt.run_for(0.55, kFrame);  // 3.05 s
    EXPECT_FLOAT_EQ(p.dark->alpha(), 1.0f);
    EXPECT_GT(p.panel->alpha(), 0.0f);
    EXPECT_LT(p.panel->alpha(), 0.1f);
    rt.run_for(0.9, kFrame);  // 3.95 s
    EXPECT_LT(p.panel->alpha(), 1.0f);
    rt.run_for(0.1, kFrame);
    EXPECT_FLOAT_EQ(p.panel->alpha(), 1.0f);

    p.dead_ui->hide_dead_ui();
    EXPECT_FALSE(p.dead_canvas->active_self());
    EXPECT_FLOAT_EQ(p.dark->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(p.panel->alpha(), 0.0f);
}

TEST(DeathScreen, HidingDuringThePauseKeepsItHidden) {
    Runtime rt;
    FirstPersonPlayer p(rt);
    p.dead_ui->ShowDeadPanel();
    rt.run_for(1.0, kFrame);
    p.dead_ui->hide_dead_ui();
    // The pause and both fades would be over by now, so alphas of 0 show that hiding also stopped
    // the sequence that was waiting.
    rt.run_for(4.0, kFrame);
    EXPECT_FLOAT_EQ(p.dark->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(p.panel->alpha(), 0.0f);
}

TEST(DeathCamera, SinksFasterAndFasterDownToItsFloorAndTiltsTowardEightDegrees) {
    Runtime rt;
    FirstPersonPlayer p(rt);
    Transform& cam = p.death_camera->transform();
    const float start_y = cam.local_position().y;
    rt.run_for(1.0, kFrame);
    EXPECT_FLOAT_EQ(cam.local_position().y, start_y) << "no sink before a death";

    p.health->takeDamage(500);
    rt.step(kFrame);
    const float v0 = p.death_camera->fallSpeed;
    // The camera moves by the old speed first and the speed grows afterwards. The first frame
    // therefore sinks it by exactly v0 / 64, and only then adds 0.1 / 64 to the speed.
    EXPECT_NEAR(cam.local_position().y, start_y - v0 * static_cast<float>(kFrame), 1e-6f);
    EXPECT_NEAR(p.death_camera->currentVelocity, v0 + 0.1f * static_cast<float>(kFrame), 1e-6f);
    // The tilt covers a share of 0.05 per second of the way to 8 degrees, which is 0.00625 degrees
    // in the first frame.
    EXPECT_NEAR(cam.local_euler_angles().x, 8.0f * 0.05f / 64.0f, 1e-4f);

    float last_x = cam.local_euler_angles().x;
    // A minute of frames is checked one by one, so a single overshoot of the floor or a tilt that
    // turns back would show.
    for (int i = 0; i < 60 * 64; ++i) {
        rt.step(kFrame);
        ASSERT_GE(cam.local_position().y, p.death_camera->targetHeight);
        const float x = cam.local_euler_angles().x;
        ASSERT_GE(x, last_x);
        ASSERT_LE(x, 8.0f + 1e-4f);
        last_x = x;
    }
    EXPECT_FLOAT_EQ(cam.local_position().y, -1.0f);
}

TEST(DeathCamera, TheShooterHealthSinksItWithoutStartingAFall) {
    Runtime rt;
    feedback_scene::ShooterPlayer p(rt);
    Transform& cam = p.death_camera->transform();
    const float start_y = cam.local_position().y;
    p.health->takeDamage(500.0f);
    EXPECT_FALSE(p.death_camera->isFalling);
    rt.step(kFrame);
    // Movement comes before acceleration, so at speed 0 the first frame leaves the height as it
    // was and the sink shows only later.
    EXPECT_FLOAT_EQ(cam.local_position().y, start_y) << "the sink starts at speed 0";
    rt.run_for(2.0, kFrame);
    EXPECT_LT(cam.local_position().y, start_y);
}
