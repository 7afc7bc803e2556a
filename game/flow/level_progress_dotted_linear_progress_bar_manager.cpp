#include "game/flow/level_progress_dotted_linear_progress_bar_manager.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

void LevelProgress_Dotted_Linear_Progress_Bar_Manager::start() {
    engine::SaveStore& store = engine::save_store(runtime());
    if (store.has(current_level_key)) currentLevel = store.load(current_level_key, currentLevel);
    refresh();
}

void LevelProgress_Dotted_Linear_Progress_Bar_Manager::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::P)) PassLevel();
}

void LevelProgress_Dotted_Linear_Progress_Bar_Manager::PassLevel() {
    currentLevel = engine::maths::saturating_add(currentLevel, 1);
    refresh();
    if (enable_save_progress) save();
}

void LevelProgress_Dotted_Linear_Progress_Bar_Manager::save() {
    engine::save_store(runtime()).save(current_level_key, currentLevel);
}

void LevelProgress_Dotted_Linear_Progress_Bar_Manager::refresh() {
    // Truncating remainders, as the row has always been drawn: a negative saved level leaves
    // every dot white and no animator on.
    const auto dots = static_cast<int64_t>(progressCircles.size());
    if (dots > 0) {
        const int64_t p = currentLevel % dots;
        for (int64_t i = 0; i < dots; ++i) {
            engine::Image* dot = progressCircles[static_cast<std::size_t>(i)].get();
            if (!dot) continue;
            dot->set_color(i < p ? passedColor : i == p ? currentColor : upcomingColor);
        }
    }
    const auto animators = static_cast<int64_t>(circleAnimators.size());
    if (animators > 0) {
        const int64_t on = currentLevel % animators;
        for (int64_t i = 0; i < animators; ++i)
            if (engine::Animator* animator = circleAnimators[static_cast<std::size_t>(i)].get())
                animator->set_enabled(i == on);
    }
    if (levelText) levelText->set_text("Level: " + std::to_string(static_cast<int64_t>(currentLevel) + 1));
}
