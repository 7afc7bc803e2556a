#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "game/core/flow_ports.h"

namespace engine {
class Button;
class Object;
class Slider;
class Text;
}  // namespace engine
class UIObjectMover;

// The revive window of the shooter's player and of a fallen ally: it slides in with a countdown
// bar, the revive ad brings the fallen one back, and the level fails when the countdown runs out.
class Revive_Manager : public SingletonThrough<Revive_Manager, ReviveWindowPort> {
public:
    engine::Ref<engine::Button> retry_button;
    // Carries the window's slide to and from the screen centre.
    engine::Ref<engine::Object> revive_window;
    float revive_reward_ad_avaliable_count_down = 10.0f;
    engine::Ref<engine::Slider> revive_time_slider;
    engine::Ref<engine::Text> revive_reward_ad_avaliable_time_text;
    engine::Ref<engine::Button> revive_reward_ad_button;
    engine::RoutineHandle countdownCoroutine;
    engine::Ref<UIObjectMover> gem_ui_mover;
    int32_t gem_reward_amount = 20;
    void show_revive_window() override;
    void retry();
    void OnReviveRewardAdButtonClicked();
    void OnRewarded();
    // Stops the countdown and fills the bar again.
    void reset();
    // Stops the countdown and forgets it.
    void PauseReviveRewardCountDown();
    void StartReviveRewardCountDown();
    void set_revive_object(engine::Object& object);

    void start() override;
    void on_destroy() override;

private:
    engine::Routine countdown();
    engine::Routine grant();
    void move_window_back();
    void show_countdown(float remaining);

    engine::Connection rewarded_;
    engine::Connection retry_listener_;
};
