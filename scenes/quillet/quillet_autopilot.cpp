#include "scenes/quillet/quillet_autopilot.h"

#include <cstddef>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/core/ui/open_close_ui_glidework.h"
#include "game/flow/game_manager.h"
#include "game/flow/loading_manager_type2.h"
#include "game/flow/revive_manager.h"
#include "game/flow/tutorial_phase_1.h"
#include "game/progression/heroes/hero_selection_manager.h"
#include "game/progression/heroes/hero_upgrade_skill_manager.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/rewards/daily_reward_panel.h"
#include "game/progression/ui/main_tab_bar_manager.h"
#include "game/progression/ui/tab_bar_ui_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/services/ads/pellix_unlock_character_reward.h"
#include "scenes/quillet/quillet_scenes.h"

using namespace engine;

namespace scenes::quillet {

namespace {

// Only what is on screen can be pressed.
bool press(const Ref<Button>& button) {
    // A missing or hidden button gives false without being clicked, which lets the caller go on to
    // its next choice.
    return button && button->object().active_in_hierarchy() && button->click();
}

// Looks the hero up by name. An index past the list, or a name without an entry, counts as locked.
bool unlocked(const HeroSelectionManager& carousel, std::size_t index) {
    if (index >= carousel.monsters.size()) return false;
    const auto it = carousel.unlockedCharacters.find(carousel.monsters[index].name);
    return it != carousel.unlockedCharacters.end() && it->second;
}

}  // namespace

// No loading manager counts as gone, but a manager without a background group keeps the player
// waiting.
bool QuilletAutopilot::overlay_gone() const {
    const Loading_Manager_Type2* loading = runtime().find_first<Loading_Manager_Type2>();
    if (!loading) return true;
    return loading->is_able_to_play_game && loading->bg_canvasGroup &&
           loading->bg_canvasGroup->alpha() <= 0.0f;
}

void QuilletAutopilot::update() {
    const float dt = runtime().unscaled_delta_time();
    since_press_ += dt;
    since_fight_ += dt;
    if (ad_wait_ > 0.0f) ad_wait_ -= dt;
    if (!overlay_gone()) return;

    // The revive offer is timed, so it is watched for every frame.
    if (revive_offer()) {
        since_press_ = 0.0f;
        return;
    }
    if (since_press_ < reading_pause) return;
    // The guided first play leads while it runs: only its own buttons are pressed then.
    if (tutorial_step()) {
        since_press_ = 0.0f;
        return;
    }
    if (tutorial_running()) return;
    bool pressed = daily_claim() || free_upgrade() || tab_bars();
    if (!pressed && (!fought_ || since_fight_ >= fight_every)) {
        if (FarmStart* start = runtime().find_first<FarmStart>(); start && press(start->fight_button)) {
            fought_ = true;
            since_fight_ = 0.0f;
            pressed = true;
        }
    }
    if (!pressed) pressed = hero_purchase() || hero_ad() || farm_purchase();
    if (pressed) since_press_ = 0.0f;
}

bool QuilletAutopilot::tutorial_running() const {
    const Tutorial_Phase_1* guided = runtime().find_first<Tutorial_Phase_1>();
    // Its last continue turns saving on and records the completion.
    return guided && !(GameManager::HasReference() && GameManager::Instance().allow_save);
}

bool QuilletAutopilot::tutorial_step() {
    Tutorial_Phase_1* guided = runtime().find_first<Tutorial_Phase_1>();
    if (!guided || !tutorial_running()) return false;
    if (guided->guide_content && guided->guide_content->active_in_hierarchy()) {
        if (press(guided->continueButton)) {
            tutorial_seen_ = true;
            return true;
        }
        return false;
    }
    // The level steps stop play until their window has been used.
    if (runtime().time_scale() > 0.0f) return false;
    const bool covered = guided->conver_canvas_998 && guided->conver_canvas_998->object().active_self();
    const bool stats_step = guided->upgrade_stats_ui && guided->upgrade_stats_ui->active_self();
    if (covered)
        return press(stats_step ? guided->upgrade_atk_stats_purchase_button
                                : guided->upgrade_monster_purchase_button);
    const Ref<Object>& show =
        stats_step ? guided->show_upgrade_stats_button_object : guided->show_upgrade_monster_button_object;
    return show && press(Ref<Button>(show->get<Button>()));
}

bool QuilletAutopilot::tab_bars() {
    // Every main button once it is unlocked, then each hero tab, then the window closes.
    if (tabs_done_) return false;
    Main_Tab_Bar_Manager* bar = runtime().find_first<Main_Tab_Bar_Manager>();
    if (!bar) return false;
    for (ButtonPair& pair : bar->buttonPair) {
        if (!pair.mainButton || opened_.count(pair.action_name)) continue;
        if (!press(pair.mainButton)) continue;
        opened_.insert(pair.action_name);
        return true;
    }
    if (TabBarUIManager* tabs = runtime().find_first<TabBarUIManager>()) {
        if (tab_index_ < tabs->tabBars.size()) {
            if (press(tabs->tabBars[tab_index_].tabButton)) {
                ++tab_index_;
                return true;
            }
        }
    }
    if (opened_.size() < bar->buttonPair.size()) return false;
    for (ButtonPair& pair : bar->buttonPair)
        if (pair.use_close_Button && press(pair.closeMainButton)) return true;
    if (Open_Close_Ui_Glidework* pop = runtime().find_first<Open_Close_Ui_Glidework>())
        for (auto& control : pop->closeUIControls)
            if (press(control.button)) {
                tabs_done_ = true;
                return true;
            }
    return false;
}

bool QuilletAutopilot::revive_offer() {
    if (!Revive_Manager::HasReference()) return false;
    Revive_Manager& revive = Revive_Manager::Instance();
    // A countdown that is not running resets the timer, which also arms the single press for the
    // next opening.
    if (!revive.countdownCoroutine.running()) {
        revive_open_for_ = 0.0f;
        return false;
    }
    revive_open_for_ += runtime().unscaled_delta_time();
    // False while the window waits lets the ordinary presses go on in the meantime.
    if (revive_open_for_ < revive_pause) return false;
    revive_open_for_ = -1000.0f;  // one press for this opening; the ad takes its time
    return press(revive.revive_reward_ad_button);
}

bool QuilletAutopilot::daily_claim() {
    // Slots are built with their claim button not interactable, and the check passes over those.
    // One slot is claimed per call; the next waits for another pause.
    for (DailyRewardPanel* panel : runtime().find_all<DailyRewardPanel>())
        for (auto& slot : panel->items)
            if (slot.claim_button && slot.claim_button->interactable() && press(slot.claim_button))
                return true;
    return false;
}

bool QuilletAutopilot::free_upgrade() {
    if (!Hero_Upgrade_Skill_Manager::HasReference()) return false;
    for (auto& panel : Hero_Upgrade_Skill_Manager::Instance().heroUpgradeContents)
        if (press(panel.upgrade_hero_free_button)) return true;
    return false;
}

bool QuilletAutopilot::farm_purchase() {
    if (!Upgrade_And_Envolution_Manager::HasReference() || !CoinManager::HasReference()) return false;
    auto& farm = Upgrade_And_Envolution_Manager::Instance();
    const int32_t coins = CoinManager::Instance().coin();
    // From the first evolution on, the coin hero comes before the farm.
    const bool saving = farm.evolution_stats_Level >= 2 && HeroSelectionManager::HasReference() &&
                        !unlocked(HeroSelectionManager::Instance(), 1);
    for (auto& item : farm.upgradeItems) {
        if (!item.isAvailable) continue;
        if (item.isReadyForEvolution) {
            if (saving) continue;
            if (item.evolutionButton && item.evolutionButton->interactable() && press(item.evolutionButton))
                return true;
            // An item ready to evolve is never upgraded instead, even when its evolution button
            // cannot be pressed yet.
            continue;
        }
        // With a price of 70 and 300 kept back, the upgrade waits until there are 370 coins.
        if (saving && coins < item.upgradePrice + hero_savings) continue;
        if (item.upgradeButton && item.upgradeButton->interactable() && press(item.upgradeButton))
            return true;
    }
    return false;
}

// Moves one place per call, so a hero two places away takes two presses with a pause between them.
bool QuilletAutopilot::browse_to(int32_t index) {
    HeroSelectionManager& carousel = HeroSelectionManager::Instance();
    if (carousel.selectedIndex < index) return press(carousel.nextButton);
    if (carousel.selectedIndex > index) return press(carousel.previousButton);
    return false;
}

bool QuilletAutopilot::hero_purchase() {
    if (!HeroSelectionManager::HasReference() || !CoinManager::HasReference()) return false;
    HeroSelectionManager& carousel = HeroSelectionManager::Instance();
    for (std::size_t i = 0; i < carousel.monsters.size(); ++i) {
        const auto& hero = carousel.monsters[i];
        // Passes over heroes already owned, not sold for coins, marked with a negative price or
        // too dear for the purse.
        if (unlocked(carousel, i) ||
            hero.unlockMethod != HeroSelectionManager::UnlockMethod::unlock_with_coin ||
            hero.coin_price < 0 || CoinManager::Instance().coin() < hero.coin_price)
            continue;
        if (browse_to(static_cast<int32_t>(i))) return true;
        return press(carousel.coin_purchaseButton);
    }
    return false;
}

bool QuilletAutopilot::hero_ad() {
    if (!HeroSelectionManager::HasReference() || ad_wait_ > 0.0f) return false;
    HeroSelectionManager& carousel = HeroSelectionManager::Instance();
    // The ad hero comes after the coin hero; ads cost nothing, so they go before farm purchases.
    if (!unlocked(carousel, 1)) return false;
    for (std::size_t i = 0; i < carousel.monsters.size(); ++i) {
        const auto& hero = carousel.monsters[i];
        if (unlocked(carousel, i) ||
            hero.unlockMethod != HeroSelectionManager::UnlockMethod::unlock_with_watch_ad)
            continue;
        if (browse_to(static_cast<int32_t>(i))) return true;
        const Pellix_Unlock_Character_Reward* placement = carousel.unlock_character_reward.get();
        // Without an ad at hand the answer is false, so update() can go on to farm purchases. The
        // carousel has already been moved to the hero by then.
        if (!placement || !placement->_rewardedAd) return false;
        if (!press(carousel.watch_ad_unlock_button)) return false;
        // An ad plays for a while; the next one is asked for once this one has paid.
        ad_wait_ = 4.0f;
        return true;
    }
    return false;
}

}  // namespace scenes::quillet
