#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "game/core/singleton.h"

namespace engine {
class AudioSource;
class Slider;
class Text;
}  // namespace engine

// The HUD experience bar on a slider: the player's level from the experience earned, one skill
// point per level gained, one level per short sweep of the bar. Its saves obey the game's save
// switch.
class Exp_UI_Bar_2D_Space_Slider_Manager : public Singleton<Exp_UI_Bar_2D_Space_Slider_Manager> {
public:
    std::string exp_key = "Player_exp";
    engine::Ref<engine::Slider> expBarSlider;
    engine::Ref<engine::Text> expBarText;
    engine::Ref<engine::Text> levelText;
    int32_t level = 1;
    // Raised once per level-up start, with the level its first step reached.
    engine::Signal<int32_t> OnLevelChanged;
    int32_t initialMaxExp = 600;
    int32_t maxExp = 600;
    int32_t currentExp = 0;
    float expGrowthFactor = 1.2f;
    int32_t totalExp = 0;
    int32_t exp_debugg_value = 10;
    // The bar animation under way (an ease or a level-up); it owns the slider while it runs.
    engine::RoutineHandle lerpCoroutine;
    float lerpSpeed = 2.0f;
    // One level-up sweep lasts 1 / this many seconds.
    float levelUpLerpSpeed = 5.0f;
    engine::Ref<engine::AudioSource> level_up_audio;

    void AddExp(int32_t expAmount);
    // Writes only while the game manager allows saving.
    void save();
    void load();
    void CalculateLevelAndExpFromTotal();
    void UpdateUI();
    void UpdateExpBar();
    void LevelUp();
    float GetExpPercentage() const;

    void awake() override;
    void update() override;
    void on_pause(bool paused) override;
    void on_focus(bool focused) override;
    void on_quit() override;

private:
    engine::Routine LerpExpBar();
    engine::Routine LevelUpRoutine();
    void level_step();
    bool running() const { return lerpCoroutine.running(); }
};
