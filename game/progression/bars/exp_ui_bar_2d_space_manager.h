#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/sibling_ports.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The experience bar on an image fill: every level a gain reaches is paid within the call. It
// saves on its own timer, whatever the game's save switch says.
class Exp_UI_Bar_2D_Space_Manager : public SingletonThrough<Exp_UI_Bar_2D_Space_Manager, ExperienceBarPort> {
public:
    float auto_save_frequency = 10.0f;
    bool auto_save = false;
    engine::Ref<engine::Image> expBarImage;
    engine::Ref<engine::Text> expBarText;
    engine::Ref<engine::Text> levelText;
    int32_t level = 1;
    int32_t initialMaxExp = 600;
    int32_t maxExp = 600;
    int32_t currentExp = 0;
    float expGrowthFactor = 1.2f;
    float fadeFactor = 0.5f;
    engine::RoutineHandle fadeCoroutine;
    int32_t totalExp = 0;
    int32_t exp_debugg_value = 10;

    void AddExp(int32_t expAmount) override;
    void Save();
    void Load();
    void CalculateLevelAndExpFromTotal();
    void LevelUp();
    void UpdateUI();
    float GetExpPercentage() const;
    void UpdateExpBarInstantly() {}
    void UpdateExpBarGradually() {}

    void awake() override;
    void start() override;
    void update() override;

private:
    engine::Routine AutoSave();
    engine::Routine FadeToCurrentExp();
};
