#include "game/flow/loading_and_disappear.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 16.0;

// A cover whose triggers nothing consumes, so the test sees each one that was
// fired.
struct Cover : ::testing::Test {
    Runtime rt;
    Loading_And_Disappear* cover = nullptr;
    Animator* animator = nullptr;
    void SetUp() override {
        auto controller = std::make_shared<AnimatorController>("ModeCover");
        controller->add_state("Idle");
        controller->add_trigger("SHOW");
        controller->add_trigger("BACK");
        Object& object = rt.create_object("ModeCover");
        animator = &object.add<Animator>(controller);
        cover = &object.add<Loading_And_Disappear>();
        cover->animator = animator;
        rt.step(kFrame);
    }
    void clear_triggers() {
        animator->reset_trigger("SHOW");
        animator->reset_trigger("BACK");
    }
};

TEST_F(Cover, ComesInStaysItsDelayAndGoesIgnoringRequestsMeanwhile) {
    cover->start_loading();
    EXPECT_TRUE(animator->get_bool("SHOW"));
    EXPECT_TRUE(cover->isCoroutineRunning);
    clear_triggers();
    rt.run_for(0.5, kFrame);
    cover->start_loading();
    EXPECT_FALSE(animator->get_bool("SHOW")) << "a request while the cover is up is ignored";
    rt.run_for(0.4375, kFrame);
    EXPECT_FALSE(animator->get_bool("BACK"));
    rt.step(kFrame);
    EXPECT_TRUE(animator->get_bool("BACK"));
    EXPECT_FALSE(cover->isCoroutineRunning);

    clear_triggers();
    cover->start_loading();
    EXPECT_TRUE(animator->get_bool("SHOW")) << "idle again, it takes the next request";
}

TEST_F(Cover, ASequenceCutShortByDeactivationDoesNotLockTheSwitch) {
    cover->start_loading();
    cover->object().set_active(false);
    cover->object().set_active(true);
    rt.run_for(2.0, kFrame);
    EXPECT_TRUE(cover->isCoroutineRunning) << "the cut routine never got to clear it";
    clear_triggers();
    cover->start_loading();
    EXPECT_TRUE(animator->get_bool("SHOW"));
    rt.run_for(1.0625, kFrame);
    EXPECT_TRUE(animator->get_bool("BACK"));
    EXPECT_FALSE(cover->isCoroutineRunning);
}

TEST(ModeCover, TheFullCoverHandsTheSwitchToTheModeManager) {
    Runtime rt;
    auto controller = std::make_shared<AnimatorController>("ModeCover");
    controller->add_trigger("SHOW");
    controller->add_state("Idle");
    AnimationClip in("CoverIn", 0.5f);
    in.add_event(0.5f, "on_loading_cover");
    controller->add_state("Covering", in);
    controller->add_transition("Idle", "Covering").when("SHOW");
    Object& object = rt.create_object("ModeCover");
    auto& cover = object.add<Loading_And_Disappear>();
    cover.animator = &object.add<Animator>(controller);
    rt.step(kFrame);
    LogCapture log;
    cover.start_loading();
    rt.run_for(0.5, kFrame);
    // This scene has no mode manager: the event reaches for it and says so.
    EXPECT_TRUE(log.contains(LogLevel::Error, "The singleton reference to a Mode_Manager does not found!"));
}

}  // namespace
