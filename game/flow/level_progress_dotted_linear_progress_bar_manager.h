#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

// The level progress as a row of dots: passed ones green, the current one yellow and animated,
// the rest white; the row starts over once every dot is passed.
class LevelProgress_Dotted_Linear_Progress_Bar_Manager : public engine::Script {
public:
    static constexpr const char* current_level_key = "currentLevel";

    bool enable_save_progress = true;
    // Left to right.
    std::vector<engine::Ref<engine::Image>> progressCircles;
    // One per dot.
    std::vector<engine::Ref<engine::Animator>> circleAnimators;
    engine::Ref<engine::Text> levelText;
    engine::Color passedColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color currentColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color upcomingColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Levels passed, counted from 0.
    int32_t currentLevel = 0;

    void PassLevel();
    int32_t getCurrentLevel() const { return currentLevel; }
    void save();

    void start() override;
    void update() override;

private:
    void refresh();
};
