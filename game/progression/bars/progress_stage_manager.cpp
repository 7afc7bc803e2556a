#include "game/progression/bars/progress_stage_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/ui/slider.h"
#include "game/progression/bars/level_rule.h"
#include "game/progression/bars/level_steps.h"
#include "game/progression/skills/skill_point_manager.h"

namespace {

const char* bool_text(bool value) { return value ? "True" : "False"; }

// Rounds down to whole points: a fraction of 0.5 in a stage of 600 sits at 300.
int32_t checkpoint_value(float fraction, int32_t requirement) {
    return engine::maths::floor_to_int(fraction * static_cast<float>(requirement));
}

}  // namespace

void Progress_Stage_Manager::awake() {
    // Comes before anything is derived, because the climb through the stages ends only under a
    // valid rule.
    level_steps::ensure_valid_rule("Progress", initialMaxProgress, progressGrowthFactor);
    maxExp = initialMaxProgress;
    InitializeCheckPointsStatus();
    load();
    CalculateProgressAndExpFromTotal();
}

void Progress_Stage_Manager::InitializeCheckPointsStatus() {
    // Flags that already match their checkpoints in number are kept; otherwise the whole list
    // starts again as unpassed.
    for (StageCheckPoints& record : stageCheckPointsList)
        if (record.checkPointsPassed.size() != record.checkPoints.size())
            record.checkPointsPassed.assign(record.checkPoints.size(), false);
}

std::string Progress_Stage_Manager::passed_key(const StageCheckPoints& record) const {
    // Each stage has its own key: a record for stage 2 ends in "stage_2_checkpoints_passed".
    // Changing this format would orphan the flags already stored.
    return progress_key + "stage_" + std::to_string(record.stage) + "_checkpoints_passed";
}

void Progress_Stage_Manager::load() {
    engine::log::info("Loading progress...");
    engine::SaveStore& store = engine::save_store(runtime());
    is_lock_by_checking_point = store.load(progress_key + "checkingpoint", false);
    totalprogress = store.load(progress_key + "totalProgress_value", int32_t{0});
    stage = store.load(progress_key + "stage", int32_t{1});
    maxExp = store.load(progress_key + "max_progress_value", initialMaxProgress);
    for (StageCheckPoints& record : stageCheckPointsList) {
        engine::BoolList passed =
            store.load(passed_key(record), engine::BoolList(record.checkPoints.size(), false));
        // A list stored before the scene's checkpoints changed keeps the flags it has for the
        // checkpoints that are still there; new ones start unpassed.
        passed.resize(record.checkPoints.size(), false);
        record.checkPointsPassed = std::move(passed);
    }
    // Stage and requirement are recomputed from the loaded total, so the stored pair has no effect
    // on the result.
    CalculateProgressAndExpFromTotal();
    engine::log::info(
        fmt::format("Progress loaded: stage={0}, is_lock_by_checking_point={1}, totalProgress_value={2}, "
                    "max_progress_value={3}",
                    stage, bool_text(is_lock_by_checking_point), totalprogress, maxExp));
}

void Progress_Stage_Manager::save() {
    engine::SaveStore& store = engine::save_store(runtime());
    store.save(progress_key + "stage", stage);
    store.save(progress_key + "checkingpoint", is_lock_by_checking_point);
    store.save(progress_key + "totalProgress_value", totalprogress);
    store.save(progress_key + "max_progress_value", maxExp);
    for (const StageCheckPoints& record : stageCheckPointsList)
        store.save(passed_key(record), engine::BoolList(record.checkPointsPassed));
    engine::log::info(
        fmt::format("Progress saved: stage={0}, is_lock_by_checking_point={1}, totalProgress_value={2}, "
                    "max_progress_value={3}",
                    stage, bool_text(is_lock_by_checking_point), totalprogress, maxExp));
}

void Progress_Stage_Manager::CalculateProgressAndExpFromTotal() {
    // Under a rule of 600 and 1.2, a total of 700 gives stage 2 with 100 of 720.
    const level_rule::Derived d = level_rule::derive(totalprogress, initialMaxProgress, progressGrowthFactor);
    stage = d.level;
    maxExp = d.max;
    currentprogress_value = d.current;
    UpdateProgress();
    UpdateUI();
}

// Returns the first record for the stage, so a duplicate further down is ignored. Null means the
// stage has no checkpoints, which callers must handle.
StageCheckPoints* Progress_Stage_Manager::current_record() {
    for (StageCheckPoints& record : stageCheckPointsList)
        if (record.stage == stage) return &record;
    return nullptr;
}

const StageCheckPoints* Progress_Stage_Manager::current_record() const {
    for (const StageCheckPoints& record : stageCheckPointsList)
        if (record.stage == stage) return &record;
    return nullptr;
}

int32_t Progress_Stage_Manager::GetNextCheckpointValue() const {
    const StageCheckPoints* record = current_record();
    if (!record) return maxExp;
    for (const float fraction : record->checkPoints) {
        const int32_t value = checkpoint_value(fraction, maxExp);
        // Strictly greater, so a checkpoint the bar already stands on is skipped and the next step
        // is not zero. The first match in list order wins, which makes ascending fractions a
        // precondition. With 0.5 of 600, the answer is 300 from 0, and 600 from 300.
        if (value > currentprogress_value) return value;
    }
    return maxExp;
}

void Progress_Stage_Manager::CheckForCheckPoints() {
    StageCheckPoints* record = current_record();
    if (!record) {
        engine::log::info("No checkpoints found for the current stage.");
        return;
    }
    engine::log::info(fmt::format("Checking checkpoints for stage {0}...", stage));
    // Bounded by both lists, so a flag list that is too short cannot be read past its end.
    for (std::size_t i = 0; i < record->checkPoints.size() && i < record->checkPointsPassed.size(); ++i) {
        // Without this test, a confirmed checkpoint would lock the bar again on the next gain.
        if (record->checkPointsPassed[i]) continue;
        const float fraction = record->checkPoints[i];
        const std::string percent = engine::text::float_text(fraction * 100.0f);
        const int32_t value = checkpoint_value(fraction, maxExp);
        engine::log::info(
            fmt::format("Checking checkpoint {0}: {1}% of maxExp ({2} progress). Current progress: {3}", i,
                        percent, value, currentprogress_value));
        if (currentprogress_value < value) continue;
        is_lock_by_checking_point = true;
        engine::log::info(
            fmt::format("Checkpoint reached at stage {0}: {1}% of current stage maxExp.", stage, percent));
        checkpointReached = true;
        current_checkpoint = static_cast<int32_t>(i);
        // The bar rests exactly on the checkpoint. AddProgress limits its steps to the same value,
        // so its own gains already arrive there.
        currentprogress_value = value;
        record->checkPointsPassed[i] = true;
        // At most one checkpoint is taken per call, so each needs its own confirmation.
        return;
    }
}

void Progress_Stage_Manager::AddProgress(int32_t expAmount) {
    if (checkpointReached) {
        is_lock_by_checking_point = true;
        engine::log::info(fmt::format("Progress blocked at stage {0}, checkpoint {1}. Press 'A' to continue.",
                                      stage, current_checkpoint));
        return;
    }
    int32_t amount = expAmount;
    while (amount > 0) {
        const int32_t next = GetNextCheckpointValue();
        // A saved total below zero leaves the bar far below its checkpoints: the gaps saturate.
        const int32_t step = std::min({amount, engine::maths::saturating_sub(next, currentprogress_value),
                                       engine::maths::saturating_sub(maxExp, currentprogress_value)});
        // A full bar (its stage-up not yet begun) takes nothing more here.
        if (step <= 0) break;
        totalprogress = engine::maths::saturating_add(totalprogress, step);
        currentprogress_value = engine::maths::saturating_add(currentprogress_value, step);
        CheckForCheckPoints();
        amount = engine::maths::saturating_sub(amount, step);
        if (checkpointReached || currentprogress_value >= maxExp) break;
    }
    if (currentprogress_value < maxExp)
        UpdateProgress();
    else
        start_routine(StageUp(amount));
    UpdateUI();
}

void Progress_Stage_Manager::UpdateProgress() {
    // The previous ease is stopped first, so two routines never pull the slider toward different
    // targets.
    stop_routine(lerpCoroutine);
    lerpCoroutine = start_routine(LerpExpBar());
}

void Progress_Stage_Manager::UpdateUI() {
    // A running ease is left to finish; writing here would make the bar jump to its end.
    if (progress_bar_Slider && !lerpCoroutine.running())
        progress_bar_Slider->set_value(GetProgressPercentage());
}

float Progress_Stage_Manager::GetProgressPercentage() const {
    // Cannot divide by zero, since a valid rule keeps the requirement at 1 or more.
    return static_cast<float>(currentprogress_value) / static_cast<float>(maxExp);
}

engine::Routine Progress_Stage_Manager::LerpExpBar() {
    // Taken once at the start; UpdateProgress restarts the routine whenever the target has to
    // change.
    const float target = GetProgressPercentage();
    while (progress_bar_Slider &&
           !level_steps::ease_bar(*progress_bar_Slider, target, lerpSpeed, runtime().delta_time()))
        co_await engine::next_frame();
    lerpCoroutine.reset();
}

engine::Routine Progress_Stage_Manager::StageUp(int32_t remainingExp) {
    while (currentprogress_value >= maxExp) {
        // AddProgress fills the bar to exactly maxExp, so the climb leaves 0 points: 600 of 600
        // becomes 0 of 720. The leftover is still outside, in remainingExp.
        level_steps::climb(currentprogress_value, stage, maxExp, progressGrowthFactor);
        engine::log::info(fmt::format("Leveled up to stage {0}. New maxExp: {1}. Remaining progress: {2}",
                                      stage, maxExp, remainingExp));
        if (SkillPointManager* points = level_steps::award_skill_point())
            engine::log::info(fmt::format("Skill Points: {0}", points->skillPoints));
        const float start = progress_bar_Slider ? progress_bar_Slider->value() : 0.0f;
        // Read after the climb, so it is the fraction of the new stage and the bar sweeps down to
        // it.
        const float target = GetProgressPercentage();
        const float length = 1.0f / levelUpLerpSpeed;
        float elapsed = 0.0f;
        while (elapsed < length) {
            if (progress_bar_Slider)
                progress_bar_Slider->set_value(start + engine::maths::clamp01(elapsed * levelUpLerpSpeed) *
                                                           (target - start));
            elapsed += runtime().delta_time();
            co_await engine::next_frame();
        }
        // Closes the gap left by the last frame, which usually draws slightly less than the full
        // sweep.
        if (progress_bar_Slider) progress_bar_Slider->set_value(target);
        // The new stage may have a checkpoint right at its start, a fraction of 0 for example,
        // which must lock before the leftover is spent.
        CheckForCheckPoints();
        if (checkpointReached) break;
    }
    // Going through AddProgress makes the leftover obey the new stage's checkpoints, and it can
    // start a further StageUp. If the check above has just locked the bar, the leftover is dropped
    // there.
    if (remainingExp > 0) AddProgress(remainingExp);
    UpdateProgress();
    UpdateUI();
}

void Progress_Stage_Manager::update() {
    auto& input = engine::InputState::of(runtime());
    // Handled before E, so pressing both keys in one frame confirms the checkpoint and adds
    // progress at once.
    if (input.pressed(engine::Key::A) && is_lock_by_checking_point) {
        is_lock_by_checking_point = false;
        // Both flags must fall together: this one blocks AddProgress, the other blocks the E key.
        checkpointReached = false;
        // Outside the range of list indices, so it stands for no checkpoint.
        current_checkpoint = -1;
        engine::log::info("Checkpoint passed. You can add more progress now.");
    }
    if (input.pressed(engine::Key::E) && !is_lock_by_checking_point) AddProgress(progress_debugg_value);
}

void Progress_Stage_Manager::on_pause(bool paused) {
    // Saves on pause, focus loss and quit go straight to the store, without asking the game
    // manager as the experience slider does.
    if (paused) save();
}

void Progress_Stage_Manager::on_focus(bool focused) {
    if (!focused) save();
}

void Progress_Stage_Manager::on_quit() { save(); }
