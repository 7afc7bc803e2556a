#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/services/online/play_gate_port.h"

namespace engine {
class CanvasGroup;
class Slider;
}  // namespace engine

// The two-stage loading overlay: the bar runs to its first mark, waits there for the release
// (5 s after start, or earlier from the server time in the hero-fight game), runs to full and
// fades away. Everything runs on game time, so a paused game holds the overlay still.
class Loading_Manager_Type2 : public SingletonThrough<Loading_Manager_Type2, PlayGatePort> {
public:
    bool debugg_skip_loading_and_play = false;
    bool is_able_to_play_game = false;
    engine::Ref<engine::Slider> slider;
    float stage1TargetValue = 0.7f;
    float stage2TargetValue = 1.0f;
    float stage_1_duration = 2.0f;
    float stage_2_duration = 2.0f;
    engine::Ref<engine::CanvasGroup> loading_icon_canvasGroup1;
    engine::Ref<engine::CanvasGroup> loading_bar_canvasGroup2;
    engine::Ref<engine::CanvasGroup> bg_canvasGroup;
    float loading_icon_canvasGroup1_disappear_duration = 1.0f;
    float loading_bar_canvasGroup2_disappear_duration = 1.0f;
    float bg_disappear_duration = 1.0f;
    float stage_2_start_delay = 1.0f;
    float post_slider_max_delay = 1.0f;
    bool useDisappearForCanvasGroup = true;

    // The release; only the first call counts.
    void on_able_to_play_game() override;
    void loading_end();
    void on_bg_disappear();

    void awake() override;
    void start() override;

private:
    engine::Routine move_bar(float target, float duration, bool final_stage);
    engine::Routine wait_for_stage1();
    engine::Routine fade(engine::Ref<engine::CanvasGroup> group, float from, float to, float duration);
    engine::Routine fade_bar_then_background();
    // One frame of a fade: a negative elapsed time starts it; returns the new elapsed time, or
    // a negative one once the end alpha is set.
    double fade_step(const engine::Ref<engine::CanvasGroup>& group, float from, float to, float duration,
                     double elapsed);
    void show_bar(float value);
    // The bar's value, kept here as well so the stages still time out without a slider.
    float bar_ = 0.0f;
};
