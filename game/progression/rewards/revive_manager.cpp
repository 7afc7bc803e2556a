#include "game/progression/rewards/revive_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/text.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/flow/level_manager_in_game.h"
#include "game/core/ui/ui_slide_in_out_screen_center.h"

void Revive_Manager::show_revive_window() {
    if (revive_window)
        if (auto* slide = revive_window->get<UISlide_InOut_Screen_Center>()) slide->MoveToCenterOfScreen();
    // A countdown already running goes on: each opening has its own.
    countdownCoroutine = start_routine(countdown());
}

engine::Routine Revive_Manager::countdown() {
    engine::log::info("Countdown started.");
    const float length = revive_reward_ad_avaliable_count_down;
    float remaining = length;
    while (remaining > 0.0f) {
        if (revive_time_slider) revive_time_slider->set_value(length != 0.0f ? remaining / length : 0.0f);
        if (revive_reward_ad_avaliable_time_text)
            revive_reward_ad_avaliable_time_text->set_text("Countdown: " + engine::text::fixed(remaining, 1));
        co_await engine::wait_seconds(0.1);
        remaining -= 0.1f;
    }
    if (revive_window)
        if (auto* slide = revive_window->get<UISlide_InOut_Screen_Center>()) slide->MoveToOriginalPosition();
    Level_Manager_In_Game::Instance().on_level_failed();
}
