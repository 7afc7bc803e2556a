#include "game/flow/loading_manager_type2.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/services/analytics/ondrel.h"

namespace {
// Not a setting: the overlay always lets play go 5 s after it starts, server time or not.
constexpr double kReleaseDelay = 5.0;

// Whether a stage or fade of `duration` is over after `elapsed`, the sum of its frame times.
// Frame times are floats: sixty of 1/60 come to just under 1 s, so a plain comparison ends each
// stage a frame late and the chain drifts. The sum is kept in double and given 10 us of slack,
// far below a frame at any rate and far above what float frame times lose over a stage. A NaN
// duration is over at once, as before.
bool over(double elapsed, float duration) { return !(elapsed < static_cast<double>(duration) - 1e-5); }
}  // namespace

void Loading_Manager_Type2::awake() {
    expose("on_able_to_play_game", [this] { on_able_to_play_game(); });
}

void Loading_Manager_Type2::start() {
    if (debugg_skip_loading_and_play) {
        loading_end();
        return;
    }
    show_bar(0.0f);
    if (loading_icon_canvasGroup1) loading_icon_canvasGroup1->set_alpha(1.0f);
    if (loading_bar_canvasGroup2) loading_bar_canvasGroup2->set_alpha(1.0f);
    start_routine(move_bar(stage1TargetValue, stage_1_duration, false));
    invoke("on_able_to_play_game", kReleaseDelay);
}

void Loading_Manager_Type2::show_bar(float value) {
    bar_ = value;
    if (slider) slider->set_value(value);
}

void Loading_Manager_Type2::on_able_to_play_game() {
    if (is_able_to_play_game) return;
    is_able_to_play_game = true;
    start_routine(wait_for_stage1());
}

engine::Routine Loading_Manager_Type2::move_bar(float target, float duration, bool final_stage) {
    const float from = bar_;
    double elapsed = 0.0;
    while (!over(elapsed, duration)) {
        co_await engine::next_frame();
        elapsed += runtime().delta_time();
        show_bar(from + std::min(1.0f, static_cast<float>(elapsed / duration)) * (target - from));
    }
    show_bar(target);
    if (!final_stage) co_return;

    engine::log::info("Slider reached the final value at stage 2.");
    if (useDisappearForCanvasGroup) start_routine(fade_bar_then_background());
    co_await engine::wait_seconds(post_slider_max_delay);
    if (!useDisappearForCanvasGroup) {
        loading_end();
        engine::log::info("CanvasGroup2 game object disabled.");
    }
}

engine::Routine Loading_Manager_Type2::wait_for_stage1() {
    while (bar_ < stage1TargetValue) co_await engine::next_frame();
    co_await engine::wait_seconds(post_slider_max_delay);
    co_await engine::wait_seconds(stage_2_start_delay);
    if (useDisappearForCanvasGroup)
        start_routine(
            fade(loading_icon_canvasGroup1, 1.0f, 0.0f, loading_icon_canvasGroup1_disappear_duration));
    start_routine(move_bar(stage2TargetValue, stage_2_duration, true));
}

engine::Routine Loading_Manager_Type2::fade_bar_then_background() {
    // Back to back in one routine, so the background starts in the very frame the bar is gone.
    for (double elapsed = fade_step(loading_bar_canvasGroup2, 1.0f, 0.0f,
                                    loading_bar_canvasGroup2_disappear_duration, -1.0);
         elapsed >= 0.0; elapsed = fade_step(loading_bar_canvasGroup2, 1.0f, 0.0f,
                                             loading_bar_canvasGroup2_disappear_duration, elapsed))
        co_await engine::next_frame();
    for (double elapsed = fade_step(bg_canvasGroup, 1.0f, 0.0f, bg_disappear_duration, -1.0); elapsed >= 0.0;
         elapsed = fade_step(bg_canvasGroup, 1.0f, 0.0f, bg_disappear_duration, elapsed))
        co_await engine::next_frame();
    loading_end();
}

engine::Routine Loading_Manager_Type2::fade(engine::Ref<engine::CanvasGroup> group, float from, float to,
                                            float duration) {
    for (double elapsed = fade_step(group, from, to, duration, -1.0); elapsed >= 0.0;
         elapsed = fade_step(group, from, to, duration, elapsed))
        co_await engine::next_frame();
}

double Loading_Manager_Type2::fade_step(const engine::Ref<engine::CanvasGroup>& group, float from, float to,
                                        float duration, double elapsed) {
    if (elapsed < 0.0) {
        if (group) group->set_alpha(duration > 0.0f ? from : to);
        return duration > 0.0f ? 0.0 : -1.0;
    }
    elapsed += runtime().delta_time();
    if (over(elapsed, duration)) {
        if (group) group->set_alpha(to);
        return -1.0;
    }
    if (group) group->set_alpha(from + static_cast<float>(elapsed / duration) * (to - from));
    return elapsed;
}

void Loading_Manager_Type2::loading_end() {
    engine::log::info("Loading end");
    if (!GameManager::Instance().checkGameType(GameType::Prendak_3D_Shooting_Gun)) return;
    Level_Manager::Instance().on_play_button_click();
    if (runtime().app().platform() == engine::Platform::IPhone) Ondrel::Instance().init_Ondrel();
}

void Loading_Manager_Type2::on_bg_disappear() { loading_end(); }
