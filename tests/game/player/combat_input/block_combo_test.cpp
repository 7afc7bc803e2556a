/*
 * Plays the player's attack and block controls against a small animator and checks how presses,
 * clip progress and timers interact. Block_Event_Controller takes pointer presses, sets the block
 * pose through ComboSystem and enforces a cooldown, while Block_Manager follows the button and
 * grades a block by how long it is held. ComboSystem moves through hit1 to hit3 by setting
 * animator bools, and the clips answer with a combo_detect event that opens the next step. A press
 * has to fall after that event to advance the combo, so the waits between calls are chosen to land
 * before or after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/input/pointer_event.h"
#include "game/player/combat_input/attack_manager.h"
#include "game/player/combat_input/block_event_controller.h"
#include "game/player/combat_input/block_manager.h"
#include "game/player/combat_input/combo_system.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 64.0;
// Attack clip length in seconds. The waits of 0.3 s in the tests lie between its halfway mark at
// 0.25 s and its end at 0.5 s.
constexpr float kStepClip = 0.5f;

// The player's arms: idle, three attack clips that allow the next step halfway, a block pose.
std::shared_ptr<AnimatorController> arms_controller() {
    auto c = std::make_shared<AnimatorController>("Arms");
    for (const char* b : {"hit1", "hit2", "hit3", "combo", "BLOCK"}) c->add_bool(b);
    c->add_state("Idle", AnimationClip("Idle", 1.0f, true));
    // The event's 0.5f is a fraction of the clip, so combo_detect fires 0.25 s in.
    for (const char* step : {"hit1", "hit2", "hit3"})
        c->add_state(step, AnimationClip(step, kStepClip, false).add_event(0.5f, "combo_detect"));
    // No transition leads into or out of this state, so the block code has to play it directly;
    // the same goes for PUNCH on the upper layer.
    c->add_state("BLOCK_ON", AnimationClip("BLOCK_ON", 0.25f, false));
    c->add_transition("Idle", "hit1").when("hit1");
    c->add_transition("hit1", "hit2").when("hit2");
    c->add_transition("hit2", "hit3").when("hit3");
    // A step falls back to Idle as soon as "combo" is cleared, so that bool must stay set for as
    // long as an attack is running.
    for (const char* step : {"hit1", "hit2", "hit3"}) c->add_transition(step, "Idle").when_not("combo");
    // Empty comes first so that the upper layer has something to rest in until a punch is played.
    c->add_layer("Upper").add_state("Empty");
    c->layer(1).add_state("PUNCH", AnimationClip("PUNCH", 0.4f, false));
    return c;
}

// Builds the three linked components and steps one frame, so a test starts with them already
// running. The pointers belong to the Runtime, so a Player must not be used after its rt is gone.
struct Player {
    explicit Player(Runtime& rt) {
        Object& arms = rt.create_object("Arms");
        rt.begin_batch();
        animator = &arms.add<Animator>(arms_controller());
        combo = &arms.add<ComboSystem>();
        Object& button = rt.create_object("BlockButton");
        block_button = &button.add<Block_Event_Controller>();
        // The links are set inside the batch, ahead of the first frame, so that no component runs
        // a frame with its reference still empty.
        block_button->comboSystem = combo;
        block = &rt.create_object("Block").add<Block_Manager>();
        block->Block_Event_Controller = block_button;
        rt.end_batch();
        rt.step(kFrame);
    }
    // Calls the handler directly, so neither a pointer position nor a hit test on the button is
    // involved.
    void press() { block_button->on_pointer_down(PointerEvent{}); }
    void release() { block_button->on_pointer_up(PointerEvent{}); }
    std::string state() const { return animator->current_state(0).name(); }

    Animator* animator;
    ComboSystem* combo;
    Block_Event_Controller* block_button;
    Block_Manager* block;
};

// One hold: frames steps of dt seconds each, then the block type and the reduction value expected
// at that moment.
struct HoldCase {
    double dt;
    int frames;
    const char* type;
    float reduction;
};

class BlockTiming : public ::testing::TestWithParam<HoldCase> {};

}  // namespace

// Upper bounds are inclusive. Six frames of 1/64 s give 0.094 s and read Perfect, as does exactly
// 0.1 s; 0.2 s and 0.3 s read Slow; 0.4 s and longer fall through to Keep Blocking.
TEST_P(BlockTiming, HoldTimeMapsToTheFirstCoveringRow) {
    const HoldCase& c = GetParam();
    Runtime rt;
    Player p(rt);
    p.press();
    rt.run_frames(c.frames, c.dt);
    EXPECT_TRUE(p.block->blocking);
    EXPECT_EQ(p.block->GetBlockType(), c.type);
    EXPECT_FLOAT_EQ(p.block->GetDamageReductionPercentage(), c.reduction);
    p.release();
    // Block_Manager learns of the release when it next runs, so a frame has to pass before
    // blocking drops and the hold time returns to zero.
    rt.step(c.dt);
    EXPECT_FALSE(p.block->blocking);
    EXPECT_FLOAT_EQ(p.block->timeSinceBlocked, 0.0f);
}

// Steps of 0.1 s add up to exactly 0.1f, 0.2f and 0.3f, so the row boundaries are met exactly.
INSTANTIATE_TEST_SUITE_P(Holds, BlockTiming,
                         ::testing::Values(HoldCase{1.0 / 64.0, 6, "Perfect", 0.0f},
                                           HoldCase{0.1, 1, "Perfect", 0.0f}, HoldCase{0.1, 2, "Slow", 0.2f},
                                           HoldCase{0.1, 3, "Slow", 0.2f},
                                           HoldCase{0.1, 4, "Keep Blocking", 1.0f},
                                           HoldCase{0.1, 20, "Keep Blocking", 1.0f}));

TEST(BlockButton, APressDuringTheCooldownIsRefusedButItsReleaseStillClearsThePose) {
    Runtime rt;
    Player p(rt);
    p.press();
    EXPECT_TRUE(p.combo->is_blocking);
    EXPECT_TRUE(p.animator->get_bool("BLOCK"));
    rt.run_frames(2, kFrame);
    EXPECT_EQ(p.state(), "BLOCK_ON");
    p.release();
    // The cooldown is counted from the release, not from the press.
    EXPECT_TRUE(p.block_button->isCoolingDown);
    EXPECT_FALSE(p.animator->get_bool("BLOCK"));

    // Halfway through the 0.5 s cooldown.
    rt.run_for(0.25, kFrame);
    p.press();
    EXPECT_FALSE(p.block_button->is_blocking) << "refused while cooling down";
    rt.step(kFrame);
    EXPECT_FALSE(p.block->blocking);
    p.combo->Block_animation_On();  // the pose set some other way, to see the refused release clear it
    p.release();
    EXPECT_FALSE(p.combo->is_blocking);
    EXPECT_FALSE(p.animator->get_bool("BLOCK"));

    // 0.25 s, one frame and 0.26 s add up to about 0.53 s since the first release. Had the refused
    // release restarted the cooldown, only 0.26 s would have passed and the button would still
    // refuse.
    rt.run_for(0.26, kFrame);  // 0.5 s after the first release, not after the refused one
    EXPECT_FALSE(p.block_button->isCoolingDown);
    p.press();
    EXPECT_TRUE(p.block_button->is_blocking);

    p.release();
    // Waits out the new cooldown first, so that the refusal below can only come from the switch.
    rt.run_for(0.6, kFrame);
    p.block_button->set_block_check_onoff(false);
    p.press();
    EXPECT_FALSE(p.block_button->is_blocking) << "the switch refuses presses";
}

TEST(Combo, PressesBeforeTheClipAllowsItStayOnStepOne) {
    Runtime rt;
    Player p(rt);
    p.combo->Attack();
    // Three frames are about 0.05 s, well short of the 0.25 s at which hit1 allows a follow-up, so
    // the second press must change nothing.
    rt.run_frames(3, kFrame);
    p.combo->Attack();
    EXPECT_EQ(p.combo->currentComboStep, 1);
    EXPECT_TRUE(p.animator->get_bool("hit1"));
    EXPECT_TRUE(p.animator->get_bool("combo"));
    EXPECT_EQ(p.state(), "hit1");
}

TEST(Combo, AFullComboRepeatsItsLastStepAndGoesIdleWhenTheClipEnds) {
    Runtime rt;
    Player p(rt);
    p.combo->Attack();
    rt.run_for(0.3, kFrame);  // past combo_detect of hit1
    ASSERT_TRUE(p.combo->start_combo_detect);
    p.combo->Attack();
    EXPECT_EQ(p.combo->currentComboStep, 2);
    // Moving on clears the previous step's bool before the animator's next update, leaving just
    // one hit bool set.
    EXPECT_FALSE(p.animator->get_bool("hit1"));
    EXPECT_TRUE(p.animator->get_bool("hit2"));
    rt.run_for(0.3, kFrame);
    EXPECT_EQ(p.state(), "hit2");
    p.combo->Attack();
    EXPECT_EQ(p.combo->currentComboStep, 3);
    // Each new step starts the timer afresh at its full 1 s, even though 0.6 s have passed since
    // the first press.
    EXPECT_FLOAT_EQ(p.combo->comboTimer, 1.0f);

    rt.run_for(0.3, kFrame);
    EXPECT_EQ(p.state(), "hit3");
    const float timer = p.combo->comboTimer;
    p.combo->Attack();
    EXPECT_EQ(p.combo->currentComboStep, 3) << "the last step repeats";
    EXPECT_FLOAT_EQ(p.combo->comboTimer, timer) << "without renewing the timer";
    EXPECT_TRUE(p.animator->get_bool("hit3"));

    // 0.3 + 0.4 s is past the 0.5 s clip, which also shows that the repeated press did not restart
    // it. The 1 s timer has not run out yet, so the reset comes from the clip ending.
    rt.run_for(0.4, kFrame);  // hit3 ends
    EXPECT_EQ(p.combo->currentComboStep, 0);
    EXPECT_FLOAT_EQ(p.combo->comboTimer, -1.0f);
    for (const char* b : {"hit1", "hit2", "hit3", "combo"}) EXPECT_FALSE(p.animator->get_bool(b)) << b;
    rt.run_frames(3, kFrame);
    EXPECT_EQ(p.state(), "Idle");
}

TEST(Combo, AStepLeftAloneResetsWhenItsClipFinishesAndABlockAlwaysResets) {
    Runtime rt;
    Player p(rt);
    p.combo->Attack();
    // Longer than the 0.5 s clip but shorter than the 1 s timer, so it is the end of the clip that
    // resets the combo.
    rt.run_for(0.7, kFrame);
    EXPECT_EQ(p.combo->currentComboStep, 0);
    // If this flag outlived the reset, the first press of the next combo would already allow the
    // second one before its clip did.
    EXPECT_FALSE(p.combo->start_combo_detect);

    p.combo->Attack();
    rt.run_for(0.3, kFrame);
    // hit1 is past combo_detect here, so an attack would have advanced. A block drops the combo
    // instead, and its pose wins over the step's own return to Idle.
    p.press();
    EXPECT_EQ(p.combo->currentComboStep, 0);
    EXPECT_FALSE(p.animator->get_bool("hit1"));
    rt.run_frames(2, kFrame);
    EXPECT_EQ(p.state(), "BLOCK_ON");
}

TEST(Combo, TheComboTimerLapsingWithTheClipDoneLogsTheStep) {
    Runtime rt;
    Player p(rt);
    // Must be set before Attack, which starts the timer from this value.
    p.combo->comboMaxTime = static_cast<float>(kFrame);  // lapses on the next frame
    p.combo->Attack();
    // The start position is a fraction of the clip, so 1.0f puts hit1 at its end. A lapsed timer
    // and a finished clip then meet in the same frame.
    p.animator->play("hit1", 0, 1.0f);  // with its clip already at the end
    LogCapture log;
    rt.step(kFrame);
    EXPECT_TRUE(log.contains(LogLevel::Info, "hit1"));
    EXPECT_EQ(p.combo->currentComboStep, 0);
}

TEST(Combo, TestInputsAndThePunchComponent) {
    Runtime rt;
    Player p(rt);
    // Lets ComboSystem read the mouse buttons itself: left attacks and right blocks.
    p.combo->enable_debugg = true;
    auto& puncher = p.animator->object().add<Attack_Manager>();
    puncher.animator = p.animator;
    rt.step(kFrame);
    InputState::of(rt).feed().press(MouseButton::Left);
    // One left press reaches both components in the same frame: the combo starts on layer 0 while
    // Attack_Manager plays PUNCH on layer 1.
    rt.step(kFrame);
    EXPECT_EQ(p.combo->currentComboStep, 1);
    EXPECT_EQ(p.animator->current_state(1).name(), "PUNCH");
    InputState::of(rt).feed().release(MouseButton::Left);
    InputState::of(rt).feed().press(MouseButton::Right);
    rt.step(kFrame);
    EXPECT_TRUE(p.combo->is_blocking);
    LogCapture log;
    // Called by its name, so renaming the method breaks this call without a compile error.
    p.animator->object().get<ComboSystem>()->call_method("ResetAnimator_block_Bools");
    EXPECT_TRUE(log.contains(LogLevel::Info, "ff"));
    EXPECT_FALSE(p.animator->get_bool("BLOCK"));
}
