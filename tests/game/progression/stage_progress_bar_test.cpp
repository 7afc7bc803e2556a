/*
 * Tests a progress bar that climbs through stages, each needing 1.2 times the progress of the one
 * before, with checkpoints that halt it until a key is pressed. StageBar creates the bar on a
 * slider with its checkpoints, and tests feed it through AddProgress or the keys. A stage-up takes
 * effect in the call itself, but the remaining gain is added after a slider sweep, so tests run
 * time forward before checking it. currentprogress_value counts within the stage and totalprogress
 * over all stages; a restart works out the stage from the latter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/ui/slider.h"
#include "game/progression/bars/progress_stage_manager.h"
#include "game/progression/skills/skill_point_manager.h"
#include "tests/fixtures/temp_save_dir.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.02;

// Skill points and a stage bar on a slider; checkpoints per test, set before the bar is created.
struct StageBar {
    // The checkpoints go in before end_batch because the bar starts there, sizes the passed flags
    // to match them and loads saved progress. A log capture meant to see the loading messages must
    // therefore exist before this constructor runs.
    StageBar(Runtime& rt, std::vector<StageCheckPoints> records, bool with_points = true) : rt(rt) {
        rt.begin_batch();
        if (with_points) points = &rt.create_object("Points").add<SkillPointManager>();
        Object& o = rt.create_object("StageBar");
        bar = &o.add<Progress_Stage_Manager>();
        bar->stageCheckPointsList = std::move(records);
        slider = &rt.create_object("Slider", &o).add<Slider>();
        bar->progress_bar_Slider = slider;
        rt.end_batch();
    }
    // Runs 12 seconds of simulated time, enough for the slider to come to rest on its final value.
    void settle() { rt.run_for(12.0, kFrame); }
    void tap(Key key) {
        InputState::of(rt).feed().tap(key);
        rt.run_frames(2, kFrame);
    }
    Runtime& rt;
    // Stays null when the scene is built without points, so those tests must not use it.
    SkillPointManager* points = nullptr;
    Progress_Stage_Manager* bar = nullptr;
    Slider* slider = nullptr;
};

}  // namespace

TEST(StageBar, AGainPastTheRequirementStagesUpOnceAndAddsTheRestInTheNextStage) {
    Runtime rt;
    StageBar s(rt, {});
    LogCapture log;
    // Stage 1 needs 600, so 700 completes it and leaves 100. The next requirement is 600 * 1.2 =
    // 720, and the slider ends at 100 / 720.
    s.bar->AddProgress(700);
    EXPECT_EQ(s.bar->stage, 2) << "the stage-up begins within the call";
    EXPECT_EQ(s.bar->maxExp, 720);
    EXPECT_EQ(s.points->skillPoints, 1);
    EXPECT_EQ(s.bar->totalprogress, 600) << "the rest waits for the sweep";
    EXPECT_TRUE(log.contains("Leveled up to stage 2. New maxExp: 720. Remaining progress: 100"));
    EXPECT_TRUE(log.contains("Skill Points: 1"));
    EXPECT_EQ(log.count("No checkpoints found for the current stage."), 1u);
    rt.run_for(0.3, kFrame);
    EXPECT_EQ(s.bar->currentprogress_value, 100);
    EXPECT_EQ(s.bar->totalprogress, 700);
    EXPECT_EQ(log.count("No checkpoints found for the current stage."), 3u)
        << "once in stage 1, after the sweep, and for the rest";
    s.settle();
    EXPECT_NEAR(s.slider->value(), 100.0f / 720.0f, 1e-5f);
    EXPECT_FALSE(s.bar->lerpCoroutine.running());
    EXPECT_EQ(s.points->skillPoints, 1);
}

TEST(StageBar, ACheckpointStopsProgressDropsTheRestAndHoldsUntilPassed) {
    Runtime rt;
    // The checkpoints lie at 10 and 50 percent of the 600 needed, that is at 60 and 300. The flag
    // list is left empty here, and the assertion below shows that the bar fills it with one false
    // per checkpoint.
    StageBar s(rt, {{1, {0.1f, 0.5f}, {}}});
    ASSERT_EQ(s.bar->stageCheckPointsList[0].checkPointsPassed, (std::vector<bool>{false, false}));
    LogCapture log;
    s.bar->AddProgress(100);
    EXPECT_EQ(s.bar->currentprogress_value, 60);
    EXPECT_EQ(s.bar->totalprogress, 60) << "the other 40 are not added";
    EXPECT_TRUE(s.bar->checkpointReached);
    EXPECT_TRUE(s.bar->is_lock_by_checking_point);
    EXPECT_EQ(s.bar->current_checkpoint, 0);
    EXPECT_EQ(s.bar->stageCheckPointsList[0].checkPointsPassed, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.contains("Checking checkpoint 0: 10% of maxExp (60 progress). Current progress: 60"));
    EXPECT_TRUE(log.contains("Checkpoint reached at stage 1: 10% of current stage maxExp."));

    s.bar->AddProgress(5);
    EXPECT_EQ(s.bar->totalprogress, 60);
    EXPECT_TRUE(log.contains("Progress blocked at stage 1, checkpoint 0. Press 'A' to continue."));
    s.tap(Key::E);
    EXPECT_EQ(s.bar->totalprogress, 60) << "the test key adds nothing while locked";

    // A releases the lock and sets the checkpoint index back to -1, but the passed flag stays, so
    // the bar does not stop at 60 again. From 60, a gain of 500 would reach 560; the checkpoint at
    // 300 cuts it short.
    s.tap(Key::A);
    EXPECT_FALSE(s.bar->is_lock_by_checking_point);
    EXPECT_EQ(s.bar->current_checkpoint, -1);
    EXPECT_TRUE(log.contains("Checkpoint passed. You can add more progress now."));
    s.bar->AddProgress(500);
    EXPECT_EQ(s.bar->currentprogress_value, 300)
        << "stops at the second checkpoint; the first is not tested again";
    EXPECT_EQ(log.count("Checkpoint reached at stage 1: 10% of current stage maxExp."), 1u);
}

TEST(StageBar, ACheckpointAtTheStartOfTheNextStageLocksRightAfterTheSweep) {
    Runtime rt;
    // A checkpoint at 0 percent is reached as soon as its stage begins. Of the 650, 600 finish
    // stage 1, and the other 50 meet the lock once the sweep is over.
    StageBar s(rt, {{2, {0.0f}, {}}});
    LogCapture log;
    s.bar->AddProgress(650);
    EXPECT_FALSE(s.bar->checkpointReached) << "not before the sweep ends";
    rt.run_for(0.3, kFrame);
    EXPECT_TRUE(s.bar->checkpointReached);
    EXPECT_EQ(s.bar->stage, 2);
    EXPECT_EQ(s.bar->currentprogress_value, 0);
    EXPECT_EQ(s.bar->totalprogress, 600) << "the 50 left are dropped";
    EXPECT_TRUE(log.contains("Progress blocked at stage 2, checkpoint 0. Press 'A' to continue."));
}

TEST(StageBar, WithoutSkillPointsTheStageStillRisesAndSaysSo) {
    Runtime rt;
    StageBar s(rt, {}, false);
    LogCapture log;
    // Reaching the requirement exactly is enough; no surplus is needed to stage up.
    s.bar->AddProgress(600);
    EXPECT_EQ(s.bar->stage, 2);
    EXPECT_TRUE(log.contains("SkillPointManager reference not found"));
}

TEST(StageBar, ARestartDerivesTheStageFromTheTotalAndKeepsFlagsAndLockButNotTheStop) {
    fixtures::TempSaveDir dir;
    RuntimeSettings settings;
    settings.save_dir = dir.path();
    {
        Runtime rt(settings);
        StageBar s(rt, {{1, {0.1f, 0.9f}, {}}});
        s.bar->AddProgress(100);
        LogCapture log;
        // Progress is written on quitting. The total is 60 and not 100, because the checkpoint at
        // 10 percent dropped the rest.
        rt.app().quit();
        rt.step(kFrame);
        ASSERT_TRUE(
            log.contains("Progress saved: stage=1, is_lock_by_checking_point=True, "
                         "totalProgress_value=60, max_progress_value=600"));
        auto& store = save_store(rt);
        // These values contradict the total and are stored after the save on quit, which would
        // otherwise overwrite them. The reload must still report stage 1 and 600, both worked out
        // from the total of 60.
        store.save("Player_progressstage", int32_t{7});
        store.save("Player_progressmax_progress_value", int32_t{3});
    }
    Runtime rt(settings);
    LogCapture log;
    // The scene gained a checkpoint since: the stored flags are kept for the ones still there.
    StageBar s(rt, {{1, {0.1f, 0.9f, 0.95f}, {}}});
    EXPECT_TRUE(log.contains("Loading progress..."));
    EXPECT_TRUE(
        log.contains("Progress loaded: stage=1, is_lock_by_checking_point=True, "
                     "totalProgress_value=60, max_progress_value=600"));
    EXPECT_EQ(s.bar->stageCheckPointsList[0].checkPointsPassed, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(s.bar->is_lock_by_checking_point);
    EXPECT_FALSE(s.bar->checkpointReached);
    s.tap(Key::E);
    EXPECT_EQ(s.bar->totalprogress, 60) << "the key stays blocked by the saved lock";
    // From 60 the gain of 40 reaches 100 because the first checkpoint is restored as passed, and
    // the next one lies at 540.
    s.bar->AddProgress(40);
    EXPECT_EQ(s.bar->totalprogress, 100) << "a call adds again: the stop itself was not saved";
    EXPECT_EQ(s.bar->stageCheckPointsList[0].checkPointsPassed[0], true);
}

// A first requirement of 0 stays 0 however often it is multiplied by 1.2, so any gain would
// complete stage after stage without end. The rule is checked at the start, which is why the field
// is set inside the batch and the log capture comes first.
TEST(StageBar, ARuleThatCannotClimbIsRefused) {
    Runtime rt;
    LogCapture log;
    rt.begin_batch();
    auto& bar = rt.create_object("StageBar").add<Progress_Stage_Manager>();
    bar.initialMaxProgress = 0;
    rt.end_batch();
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Progress rule refused (first requirement 0, growth 1.2); using 600 and 1.2."));
    // The bar remains usable after the refusal: 50 counts towards the fallback requirement of 600.
    bar.AddProgress(50);
    EXPECT_EQ(bar.maxExp, 600);
    EXPECT_EQ(bar.currentprogress_value, 50);
}
