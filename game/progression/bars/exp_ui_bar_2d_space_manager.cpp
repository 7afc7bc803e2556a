/*
 * Keeps experience as one running total and derives level, requirement and points into the level
 * from it. awake checks the level rule, loads the total and derives the rest; AddExp then moves
 * the total and the current points together and lets LevelUp pay for the levels reached. Text and
 * fill are redrawn from those fields after each change.
 */
#include "game/progression/bars/exp_ui_bar_2d_space_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progression/bars/level_rule.h"
#include "game/progression/bars/level_steps.h"
#include "game/progression/skills/skill_point_manager.h"

void Exp_UI_Bar_2D_Space_Manager::awake() {
    // Must precede the derivation and any level-up: both loop until the points fall below the
    // requirement, which an invalid rule might never allow.
    level_steps::ensure_valid_rule("Experience", initialMaxExp, expGrowthFactor);
    maxExp = initialMaxExp;
    Load();
    CalculateLevelAndExpFromTotal();
}

void Exp_UI_Bar_2D_Space_Manager::start() {
    // The switch is read once here, so turning it on later starts no timer.
    if (auto_save) start_routine(AutoSave());
}

void Exp_UI_Bar_2D_Space_Manager::Load() {
    engine::SaveStore& store = engine::save_store(runtime());
    totalExp = store.load("totalExp", int32_t{0});
    level = store.load("level", int32_t{1});
    maxExp = store.load("maxExp", initialMaxExp);
    // Replaces the level and maxExp just read: only the stored total decides them.
    CalculateLevelAndExpFromTotal();
}

void Exp_UI_Bar_2D_Space_Manager::Save() {
    engine::log::info("save");
    engine::SaveStore& store = engine::save_store(runtime());
    store.save("level", level);
    store.save("totalExp", totalExp);
    store.save("maxExp", maxExp);
}

void Exp_UI_Bar_2D_Space_Manager::CalculateLevelAndExpFromTotal() {
    // With 600 and 1.2, a total of 1500 pays 600 and then 720, which leaves level 3 with 180 of
    // 864.
    const level_rule::Derived d = level_rule::derive(totalExp, initialMaxExp, expGrowthFactor);
    level = d.level;
    maxExp = d.max;
    currentExp = d.current;
    UpdateUI();
}

float Exp_UI_Bar_2D_Space_Manager::GetExpPercentage() const {
    // A valid rule keeps maxExp at 1 or more, so this does not divide by zero.
    return static_cast<float>(currentExp) / static_cast<float>(maxExp);
}

void Exp_UI_Bar_2D_Space_Manager::UpdateUI() {
    if (expBarText) expBarText->set_text(std::to_string(currentExp) + " / " + std::to_string(maxExp));
    if (levelText) levelText->set_text("Level: " + std::to_string(level));
    if (expBarImage) expBarImage->set_fill_amount(GetExpPercentage());
}

void Exp_UI_Bar_2D_Space_Manager::AddExp(int32_t expAmount) {
    // Both sums stop at the int32 limit instead of wrapping to a negative value.
    totalExp = engine::maths::saturating_add(totalExp, expAmount);
    currentExp = engine::maths::saturating_add(currentExp, expAmount);
    if (currentExp >= maxExp) LevelUp();
    UpdateUI();
}

void Exp_UI_Bar_2D_Space_Manager::LevelUp() {
    bool first = true;
    // From 590 of 600, a gain of 800 makes 1390: 790 remain at level 2, then 70 of 864 at level 3.
    while (currentExp >= maxExp) {
        if (!first && fadeCoroutine) {
            stop_routine(fadeCoroutine);
            fadeCoroutine.reset();
        }
        first = false;
        level_steps::climb(currentExp, level, maxExp, expGrowthFactor);
        if (SkillPointManager* points = level_steps::award_skill_point())
            engine::log::info("Leveled up to " + std::to_string(level) +
                              ", Skill Points: " + std::to_string(points->skillPoints));
    }
    if (expBarImage) expBarImage->set_fill_amount(GetExpPercentage());
    UpdateUI();
}

engine::Routine Exp_UI_Bar_2D_Space_Manager::AutoSave() {
    // Saves at once, then after each wait; clearing auto_save ends the loop when the current wait
    // is over.
    while (auto_save) {
        Save();
        co_await engine::wait_seconds(auto_save_frequency);
    }
}

engine::Routine Exp_UI_Bar_2D_Space_Manager::FadeToCurrentExp() {
    co_await engine::next_frame();
    fadeCoroutine.reset();
}

void Exp_UI_Bar_2D_Space_Manager::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::J)) AddExp(exp_debugg_value);
}
