#include "game/flow/revive_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/text.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/handle_revive.h"
#include "game/core/game_identity.h"
#include "game/core/ui/ui_object_mover.h"
#include "game/core/ui/ui_slide_in_out_screen_center.h"
#include "game/core/util/countdown_timer.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/player_health.h"
#include "game/progression/wallet/gem_manager.h"
#include "game/services/ads/pellix_revive_reward.h"

void Revive_Manager::start() {
    if (retry_button) retry_listener_ = retry_button->connect(*this, [this] { retry(); });
    if (revive_reward_ad_button)
        revive_reward_ad_button->add_listener(*this, [this] { OnReviveRewardAdButtonClicked(); });
    rewarded_ = Pellix_Revive_Reward::OnRewarded().connect(*this, [this] { OnRewarded(); });
}

void Revive_Manager::on_destroy() {
    engine::log::info("removed");
    retry_listener_.disconnect();
    rewarded_.disconnect();
}

void Revive_Manager::show_revive_window() {
    if (revive_window)
        if (auto* slide = revive_window->get<UISlide_InOut_Screen_Center>()) slide->MoveToCenterOfScreen();
    // A countdown already running goes on: each opening has its own.
    countdownCoroutine = start_routine(countdown());
}

void Revive_Manager::StartReviveRewardCountDown() { countdownCoroutine = start_routine(countdown()); }

void Revive_Manager::PauseReviveRewardCountDown() {
    countdownCoroutine.stop();
    countdownCoroutine.reset();
}

void Revive_Manager::reset() {
    countdownCoroutine.stop();
    if (revive_time_slider) revive_time_slider->set_value(1.0f);
    if (revive_reward_ad_avaliable_time_text)
        revive_reward_ad_avaliable_time_text->set_text(
            "Countdown: " + engine::text::fixed(revive_reward_ad_avaliable_count_down, 1));
}

void Revive_Manager::set_revive_object(engine::Object& object) { revivve_object = &object; }

void Revive_Manager::retry() {
    if (Level_Manager_In_Game::HasReference()) Level_Manager_In_Game::Instance().RetryGame();
}

void Revive_Manager::OnReviveRewardAdButtonClicked() {
    Pellix_Revive_Reward::Instance().ShowRewardedAd();
    engine::log::info("Revive reward ad button clicked.");
}

void Revive_Manager::OnRewarded() { start_routine(grant()); }

void Revive_Manager::move_window_back() {
    if (revive_window)
        if (auto* slide = revive_window->get<UISlide_InOut_Screen_Center>()) slide->MoveToOriginalPosition();
}

void Revive_Manager::show_countdown(float remaining) {
    const float length = revive_reward_ad_avaliable_count_down;
    if (revive_time_slider) revive_time_slider->set_value(length != 0.0f ? remaining / length : 0.0f);
    if (revive_reward_ad_avaliable_time_text)
        revive_reward_ad_avaliable_time_text->set_text("Countdown: " + engine::text::fixed(remaining, 1));
}

engine::Routine Revive_Manager::countdown() {
    engine::log::info("Countdown started.");
    float remaining = revive_reward_ad_avaliable_count_down;
    while (remaining > 0.0f) {
        show_countdown(remaining);
        co_await engine::wait_seconds(0.1);
        remaining -= 0.1f;
    }
    move_window_back();
    Level_Manager_In_Game::Instance().on_level_failed();
}

engine::Routine Revive_Manager::grant() {
    co_await engine::end_of_frame();
    GameIdentity& game = GameIdentity::Instance();
    if (game.checkGameType(GameType::Prendak_3D_Shooting_Gun)) {
        engine::log::info("Player has been rewarded.");
        move_window_back();
        if (revivve_object)
            if (auto* health = revivve_object->get<Player_Health>()) health->revive();
    }
    reset();
    if (!game.checkGameType(GameType::Velmora_Quillet)) co_return;

    engine::log::info("Player has been rewarded.");
    move_window_back();
    if (gem_ui_mover) gem_ui_mover->PlayAnimation();
    PauseReviveRewardCountDown();
    // Without a fallen ally there is nobody to revive nor a timer to stop, but the gems the
    // player watched the ad for are still paid.
    engine::Object* fallen = revivve_object.get();
    if (fallen) {
        if (auto* brain = fallen->get<Custom_Combo_AI_Type_1>()) brain->revive();
        if (auto* brawler = fallen->get<Custom_Slender_AI_IO_Type_1>()) brawler->revive();
    }
    GemManager::Instance().AddGems(gem_reward_amount);
    if (!fallen) co_return;
    // A fighter set up without its world countdown is revived all the same.
    if (auto* timer = fallen->get_in_children<CountdownTimer>(true))
        timer->StopTimer();
    else
        engine::log::warning(fallen->name() + " has no CountdownTimer to stop.");
    if (auto* handle = fallen->get_in_children<Handle_Revive>(true)) {
        if (handle->sprite) handle->sprite->set_active(false);
    } else {
        engine::log::warning(fallen->name() + " has no Handle_Revive to hide.");
    }
}
