#include "scenes/harvoc/harvoc_autopilot.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/spawn/mode_manager.h"
#include "game/combat/spawn/ui_controll_hf.h"
#include "game/core/ui/ui_slide_in_out.h"
#include "game/flow/level_manager_single_scene_type.h"
#include "game/flow/loading_and_disappear.h"
#include "game/flow/loading_manager_type2.h"
#include "game/flow/splash_manager.h"
#include "game/progression/heroes/hero_selection_manager.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "scenes/harvoc/fight_stage.h"

namespace scenes::harvoc {

namespace {

bool shown(const engine::Button* button) { return button && button->object().active_in_hierarchy(); }

// A sliding panel is on screen when it rests where it started.
bool on_screen(const engine::Ref<engine::RectTransform>& panel) {
    if (!panel) return false;
    const auto* slide = panel->get<UISlide_InOut>();
    if (!slide) return true;
    const engine::Vec2 at = panel->anchored_position();
    return std::abs(at.x - slide->originalPosition.x) < 1.0f &&
           std::abs(at.y - slide->originalPosition.y) < 1.0f;
}

// Position of the stronger hero in the carousel's monsters; it must follow the order in which the
// scene fills that list.
constexpr std::size_t kStrongHero = 1;

}  // namespace

bool& HarvocAutopilot::retried_once() { return runtime().class_state<Retried>().done; }

// Adds the frame's time on every call, so it may be called only once per update or the pause runs
// short. A hidden button or a refused click leaves reading_ as it is, so the press is tried again
// on the next call.
bool HarvocAutopilot::press_after_reading(engine::Button* button) {
    reading_ += runtime().unscaled_delta_time();
    if (reading_ < reading_pause || !shown(button) || !button->click()) return false;
    reading_ = 0.0f;
    return true;
}

bool HarvocAutopilot::starting() {
    if (started_) return false;
    if (!looked_) {
        looked_ = true;
        splash_ = runtime().find_first<Splash_Manager>();
        loading_ = runtime().find_first<Loading_Manager_Type2>();
    }
    // The splash hides itself at its end; the overlay is over once its background has faded.
    if (splash_ && splash_->object().active_self()) return true;
    if (loading_ && loading_->bg_canvasGroup && loading_->bg_canvasGroup->alpha() > 0.0f) return true;
    started_ = true;
    return false;
}

void HarvocAutopilot::update() {
    if (!LevelManager_Single_Scene_Type::HasReference() || !Mode_Manager::HasReference()) return;
    if (starting()) return;
    if (results()) return;
    if (Loading_And_Disappear::HasReference() && Loading_And_Disappear::Instance().isCoroutineRunning) {
        reading_ = 0.0f;
        return;
    }
    if (Mode_Manager::Instance().currentMode == Mode_Manager::Mode::Farming)
        farming();
    else
        ring();
}

bool HarvocAutopilot::results() {
    auto& levels = LevelManager_Single_Scene_Type::Instance();
    if (levels.level_complete_ui && levels.level_complete_ui->active_self()) {
        if (press_after_reading(levels.level_continue_button.get())) {
            fighting_ = false;
        }
        return true;
    }
    if (levels.level_faild_ui && levels.level_faild_ui->active_self()) {
        // The first loss of a launch is retried from a fresh scene; later ones go back to the farm.
        if (!retried_once()) {
            auto* retry = levels.level_faild_ui->find_child("Retry_Button");
            if (retry && press_after_reading(retry->get<engine::Button>())) retried_once() = true;
            return true;
        }
        auto* lose = levels.level_faild_ui->get_in_children<engine::Button>();
        if (press_after_reading(lose)) {
            fighting_ = false;
            back_to_farm_ = true;
        }
        return true;
    }
    return false;
}

void HarvocAutopilot::farming() {
    // Counts only updates spent on the farm with no window or cover up, in unscaled time. By
    // default the challenge is due after 25 seconds, or 8 once the stronger hero is selected.
    farmed_ += runtime().unscaled_delta_time();
    // With the stronger hero a short warm-up on the farm is enough.
    const bool strong =
        HeroSelectionManager::Instance().selectedCharacterIndex == static_cast<int32_t>(kStrongHero);
    if (farmed_ < (strong ? strong_hero_session : farm_session)) {
        shop();
        return;
    }
    if (press_after_reading(Mode_Manager::Instance().switch_challenge_mode_button.get())) {
        farmed_ = 0.0f;
        back_to_farm_ = false;
    }
}

void HarvocAutopilot::shop() {
    auto& carousel = HeroSelectionManager::Instance();
    const int32_t coins = CoinManager::Instance().coin();
    if (carousel.monsters.size() > kStrongHero) {
        const auto& strong = carousel.monsters[kStrongHero];
        const bool owned =
            carousel.unlockedCharacters.contains(strong.name) && carousel.unlockedCharacters.at(strong.name);
        // The price as the carousel shows it.
        if (!owned && strong.coin_price >= 0 && coins >= strong.coin_price) {
            // One step per reading pause: next is pressed until the stronger hero is the selected
            // entry, then purchase. The return keeps coins from going to monsters meanwhile.
            if (carousel.selectedIndex != static_cast<int32_t>(kStrongHero))
                press_after_reading(carousel.nextButton.get());
            else
                press_after_reading(carousel.coin_purchaseButton.get());
            return;
        }
    }
    // A couple of extra monsters speed the farm up; the rest is saved for the hero.
    auto& farm = Upgrade_And_Envolution_Manager::Instance();
    if (farm.evolution_stats_Level != 1 || farm.upgrade_stats_level >= 3) return;
    for (auto& item : farm.upgradeItems) {
        if (!item.isAvailable || !item.upgradeButton || !item.upgradeButton->interactable()) continue;
        if (press_after_reading(item.upgradeButton.get())) return;
        // Only the first item that can be upgraded is tried; going on to another would add the
        // frame's time to reading_ twice.
        break;
    }
}

void HarvocAutopilot::ring() {
    if (back_to_farm_) {
        if (press_after_reading(Mode_Manager::Instance().switch_traning_mode_button.get()))
            back_to_farm_ = false;
        return;
    }
    // Stays set from the fight press until results() sees its window answered, so fight is pressed
    // once per round.
    if (fighting_) return;
    if (!stage_) stage_ = runtime().find_first<FightStage>();
    if (!stage_ || !stage_->rival()) return;
    auto& panels = UI_Controll_HF::Instance();
    if (!on_screen(panels.fight_button_ui)) {
        // Restarting the timer here makes the pause count from the moment the button has slid into
        // place.
        reading_ = 0.0f;
        return;
    }
    auto* fight = panels.fight_button_ui->get_in_children<engine::Button>();
    if (press_after_reading(fight)) fighting_ = true;
}

}  // namespace scenes::harvoc
