#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/input/input_state.h"
#include "engine/media/audio_source.h"
#include "engine/store/store_service.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/game_identity.h"
#include "game/progression/bars/level_rule.h"
#include "game/progression/bars/level_steps.h"
#include "game/progression/skills/skill_point_manager.h"
#include "game/progression/skills/skill_ui_manager.h"

void Exp_UI_Bar_2D_Space_Slider_Manager::awake() {
    level_steps::ensure_valid_rule("Experience", initialMaxExp, expGrowthFactor);
    maxExp = initialMaxExp;
    load();
    CalculateLevelAndExpFromTotal();
}

void Exp_UI_Bar_2D_Space_Slider_Manager::load() {
    level_steps::load_totals(engine::save_store(runtime()), exp_key, {totalExp, level, maxExp},
                             initialMaxExp);
    // The stored level and requirement are overwritten here, so the total alone decides where the
    // player stands.
    CalculateLevelAndExpFromTotal();
}

void Exp_UI_Bar_2D_Space_Slider_Manager::save() {
    if (!GameIdentity::HasReference() || !GameIdentity::Instance().allow_save) return;
    level_steps::save_totals(engine::save_store(runtime()), exp_key, {totalExp, level, maxExp});
}

void Exp_UI_Bar_2D_Space_Slider_Manager::CalculateLevelAndExpFromTotal() {
    const level_rule::Derived d = level_rule::derive(totalExp, initialMaxExp, expGrowthFactor);
    level = d.level;
    maxExp = d.max;
    currentExp = d.current;
    UpdateUI();
}

float Exp_UI_Bar_2D_Space_Slider_Manager::GetExpPercentage() const {
    return static_cast<float>(currentExp) / static_cast<float>(maxExp);
}

void Exp_UI_Bar_2D_Space_Slider_Manager::UpdateUI() {
    if (expBarText) expBarText->set_text(std::to_string(currentExp) + " / " + std::to_string(maxExp));
    if (levelText) levelText->set_text("Lvl: " + std::to_string(level));
    // A running animation owns the slider, so only the texts change until it has finished.
    if (!running() && expBarSlider) expBarSlider->set_value(GetExpPercentage());
}

void Exp_UI_Bar_2D_Space_Slider_Manager::AddExp(int32_t expAmount) {
    totalExp = engine::maths::saturating_add(totalExp, expAmount);
    currentExp = engine::maths::saturating_add(currentExp, expAmount);
    if (currentExp < maxExp)
        UpdateExpBar();
    else
        LevelUp();
    UpdateUI();
    // In the frame of the gain, beside the skill point a level-up has just saved: a crash must not
    // take the experience back and pay the point again on the replay.
    save();
}

void Exp_UI_Bar_2D_Space_Slider_Manager::UpdateExpBar() {
    stop_routine(lerpCoroutine);
    lerpCoroutine = start_routine(LerpExpBar());
}

void Exp_UI_Bar_2D_Space_Slider_Manager::LevelUp() {
    // A bar without its sound still levels up.
    if (level_up_audio) level_up_audio->play();
    // Cutting off an earlier level-up loses no level: its unpaid points are still in currentExp,
    // and the new routine goes on from there.
    stop_routine(lerpCoroutine);
    lerpCoroutine = start_routine(LevelUpRoutine());
    // The routine has already run its first level_step by now, so listeners receive the new level,
    // not the old one.
    if (!OnLevelChanged.empty()) OnLevelChanged.emit(level);
    if (Skill_UI_Manager::HasReference()) Skill_UI_Manager::Instance().set_show_skill_button_status();
}

void Exp_UI_Bar_2D_Space_Slider_Manager::level_step() {
    // Makes a step harmless when no level is owed, since the routine calls it before testing its
    // loop condition.
    if (currentExp < maxExp) return;
    level_steps::climb(currentExp, level, maxExp, expGrowthFactor);
    if (SkillPointManager* points = level_steps::award_skill_point())
        engine::log::info("Leveled up to " + std::to_string(level) +
                          ", Skill Points: " + std::to_string(points->skillPoints));
}

engine::Routine Exp_UI_Bar_2D_Space_Slider_Manager::LevelUpRoutine() {
    // With 1390 points at level 1, the first pass leaves 790 of 720 and the second 70 of 864, so
    // the bar sweeps twice.
    do {
        level_step();
        // The bar runs down to empty, one sweep per level.
        const float start = expBarSlider ? expBarSlider->value() : 0.0f;
        const float target = 0.0f;
        // At the default speed of 5 a sweep lasts 0.2 s; the speed must be above zero for the
        // sweep to end.
        const float length = 1.0f / levelUpLerpSpeed;
        float elapsed = 0.0f;
        while (elapsed < length) {
            if (expBarSlider)
                expBarSlider->set_value(start + engine::maths::clamp01(elapsed * levelUpLerpSpeed) *
                                                    (target - start));
            elapsed += runtime().delta_time();
            co_await engine::next_frame();
        }
        // The last frame drawn usually falls short of the full sweep, so the bar is put exactly on
        // empty.
        if (expBarSlider) expBarSlider->set_value(target);
    } while (currentExp >= maxExp);
    // Hands the slider to the ease toward the new fraction; this routine stops itself here.
    UpdateExpBar();
    UpdateUI();
}

engine::Routine Exp_UI_Bar_2D_Space_Slider_Manager::LerpExpBar() {
    // The target is fixed when the ease starts; a later gain restarts the routine to pick up the
    // new fraction.
    const float target = GetExpPercentage();
    while (expBarSlider && !level_steps::ease_bar(*expBarSlider, target, lerpSpeed, runtime().delta_time()))
        co_await engine::next_frame();
    // Gives the slider back, so UpdateUI may write it directly again.
    lerpCoroutine.reset();
}

void Exp_UI_Bar_2D_Space_Slider_Manager::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::E)) AddExp(exp_debugg_value);
}

void Exp_UI_Bar_2D_Space_Slider_Manager::on_pause(bool paused) {
    if (paused) save();
}

void Exp_UI_Bar_2D_Space_Slider_Manager::on_focus(bool focused) {
    if (!focused) save();
}

void Exp_UI_Bar_2D_Space_Slider_Manager::on_quit() { save(); }
