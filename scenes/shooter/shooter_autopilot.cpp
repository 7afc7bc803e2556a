#include "scenes/shooter/shooter_autopilot.h"

#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/debug/debug_trigger.h"
#include "game/combat/gun/ammo_manager.h"
#include "game/combat/gun/out_of_bullet_manager.h"
#include "game/combat/gun/pistol_manager.h"
#include "game/core/debug/game_pause_resume.h"
#include "game/core/ui/ui_slide_in_out_screen_center.h"
#include "game/core/util/check_animator.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/player_health.h"
#include "game/flow/revive_manager.h"
#include "game/flow/splash_manager.h"
#include "game/player/controller/mouse_look.h"
#include "game/progression/rewards/customizable_selection.h"
#include "game/progression/shop/shop_manager_type_1.h"
#include "game/progression/skills/skill_point_manager.h"
#include "game/progression/skills/skill_ui_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/services/ads/pellix_double_reward.h"

using namespace engine;

namespace scenes::shooter {

namespace {

// Creeps are struck about the chest.
constexpr float kAimHeight = 1.3f;

// A button shows only once its window has arrived; until then a press does nothing.
bool press(engine::Button* button) { return button && button->click(); }

// A sliding window is up from the moment it leaves its resting place until it is back there.
bool window_up(const engine::Ref<engine::Object>& window) {
    if (!window) return false;
    const auto* rect = window->get<RectTransform>();
    const auto* slide = window->get<UISlide_InOut_Screen_Center>();
    if (!rect || !slide) return false;
    const Vec2 at = rect->anchored_position();
    return std::abs(at.x - slide->originalPosition.x) >= 1.0f ||
           std::abs(at.y - slide->originalPosition.y) >= 1.0f;
}

}  // namespace

void ShooterAutopilot::update() {
    if (pressed_) return;
    debug_tools();
    if (!Level_Manager_In_Game::HasReference()) {
        menu();
        return;
    }
    auto& level = Level_Manager_In_Game::Instance();
    if (level.level_ended()) {
        after_level(level.pass_level);
        return;
    }
    if (out_of_ammunition() || revive_offer()) {
        hold_back(false);
        return;
    }
    fight();
}

bool ShooterAutopilot::out_of_ammunition() {
    if (!Out_Of_Bullet_Manager::HasReference()) return false;
    auto& window = Out_Of_Bullet_Manager::Instance();
    if (!window_up(window.out_of_bullet_window)) {
        ammo_window_for_ = 0.0f;
        asked_refill_ = false;
        return false;
    }
    // The window pauses play, so its time is the wall clock's.
    ammo_window_for_ += runtime().unscaled_delta_time();
    if (ammo_window_for_ < result_pause) return true;
    if (!asked_refill_ && window.current_refill_amount < window.max_refill_amount) {
        asked_refill_ = true;
        if (!press(window.refill_ad_button.get())) window.on_refill_button_click();
        return true;
    }
    // No refill came (none left, or the ad never paid): the level starts over.
    if (ammo_window_for_ < result_pause + ad_patience) return true;
    if (!press(window.retry_button.get())) window.on_out_of_bullet_button_click();
    pressed_ = true;
    return true;
}

bool ShooterAutopilot::revive_offer() {
    if (!Revive_Manager::HasReference()) return false;
    auto& revive = Revive_Manager::Instance();
    if (!revive.countdownCoroutine.running()) {
        revive_offer_for_ = 0.0f;
        return false;
    }
    revive_offer_for_ += runtime().unscaled_delta_time();
    // One ad per level: after a second fall, or an ad that did not pay, the countdown runs out
    // and the level fails.
    if (asked_revive_ || revive_offer_for_ < result_pause) return true;
    asked_revive_ = true;
    if (!press(revive.revive_reward_ad_button.get())) revive.OnReviveRewardAdButtonClicked();
    return true;
}

void ShooterAutopilot::menu() {
    // The splash is watched to its end before anything is pressed.
    if (runtime().find_first<Splash_Manager>()) return;
    idle_ += runtime().unscaled_delta_time();
    if (idle_ < result_pause) return;
    shop();
    const On_Play* play = runtime().find_first<On_Play>();
    pressed_ = play && press(play->get<Button>());
}

void ShooterAutopilot::after_level(bool cleared) {
    hold_back(false);
    auto& level = Level_Manager_In_Game::Instance();
    // The window comes in only after the level's own pause; a person reads it a moment more.
    const auto window_delay = static_cast<float>(cleared ? level.level_clear_next_action_delay
                                                         : level.level_failed_next_action_delay);
    idle_ += runtime().unscaled_delta_time();
    if (idle_ < window_delay + result_pause) return;
    if (cleared && double_reward()) return;
    pressed_ = press(cleared ? level.on_continue_button.get() : level.level_failed_retry_level_button.get());
}

void ShooterAutopilot::shop() {
    if (shopped_) return;
    shopped_ = true;
    auto* shop = runtime().find_first<Shop_Manager_Type_1>();
    const CoinManager* coins = runtime().find_first<CoinManager>();
    if (!shop || !coins) return;
    // The dearer of what it can afford; nothing when the wallet is short of both.
    const ItemDisplay* best = nullptr;
    for (const ItemDisplay& item : shop->itemsToPurchase)
        if (coins->coins >= item.itemPrice && (!best || item.itemPrice > best->itemPrice)) best = &item;
    if (!best) return;
    if (Object* found = runtime().find_object("Buy_" + best->itemName)) press(found->get<Button>());
}

void ShooterAutopilot::debug_tools() {
    if (debug_done_) return;
    DebugTrigger* trigger = runtime().find_first<DebugTrigger>();
    if (!trigger) {
        debug_done_ = true;
        return;
    }
    debug_for_ += runtime().unscaled_delta_time();
    auto* pause = trigger->get<GamePauseResume>();
    // Half a second of pause early in the level, then the ten taps.
    if (pause && !pause->isPaused && debug_for_ >= 2.0f && debug_for_ < 2.5f) pause->PauseGame();
    if (pause && pause->isPaused && debug_for_ >= 2.5f) pause->ResumeGame();
    if (debug_for_ < 3.0f) return;
    if (auto* draw = trigger->get<Customizable_Selection>()) draw->GetRandomItem();
    if (auto* check = trigger->get<Check_Animator>()) {
        for (AI_Health_Creep* creep : runtime().find_all<AI_Health_Creep>())
            if (creep->animator) check->check_animator_isPlaying(0, creep->animator.get(), "BLEND_TREE");
    }
    for (int tap = 0; tap < trigger->tapThreshold; ++tap) press(trigger->debugButton.get());
    debug_done_ = true;
}

bool ShooterAutopilot::double_reward() {
    Object* found = runtime().find_object("Double_Reward_Button");
    Button* button = found ? found->get<Button>() : nullptr;
    if (!button) return false;
    if (!asked_double_) {
        asked_double_ = true;
        // Off already when the boost took this level's ad.
        return press(button);
    }
    // The payout turns the button off; an ad that never pays is waited out.
    double_for_ += runtime().unscaled_delta_time();
    return button->interactable() && double_for_ < ad_patience;
}

void ShooterAutopilot::boost() {
    if (boosted_ || Level_Manager_In_Game::Instance().currentLevel % 2 == 0) return;
    // A person presses it once the offer is up, which is when the ad has arrived.
    if (!Pellix_Double_Reward::HasReference() || !Pellix_Double_Reward::Instance()._rewardedAd) return;
    boosted_ = true;
    if (Object* found = runtime().find_object("Boost_Button"))
        if (auto* button = found->get<Button>()) press(button);
}

// With no live creep the result is null and distance holds the largest float, so test the pointer
// before using the distance. On a tie the first creep found wins.
Object* ShooterAutopilot::nearest_creep(float& distance) const {
    distance = std::numeric_limits<float>::max();
    Object* best = nullptr;
    if (!Pistol_Manager::HasReference()) return nullptr;
    const Vec3 from = Pistol_Manager::Instance().transform().position();
    for (AI_Health_Creep* creep : runtime().find_all<AI_Health_Creep>()) {
        if (creep->isDead) continue;
        const float d = maths::distance(from, creep->transform().position());
        if (d < distance) {
            distance = d;
            best = &creep->object();
        }
    }
    return best;
}

// Sends the key only on a change, so it can be called on every update without repeating the press.
void ShooterAutopilot::hold_back(bool on) {
    if (on == backing_) return;
    backing_ = on;
    auto& feed = InputState::of(runtime()).feed();
    if (on)
        feed.press(Key::S);
    else
        feed.release(Key::S);
}

bool ShooterAutopilot::skill_offer() {
    if (!Skill_UI_Manager::HasReference()) return false;
    auto& offer = Skill_UI_Manager::Instance();
    if (!offer.skill_window || !offer.skill_window->active_self()) {
        // Cleared while the window is closed, so each newly opened offer gets its full reading
        // time.
        reading_ = 0.0f;
        // Points left after the offer on the way in are spent once more during the level.
        const SkillPointManager* points = offer.skillPointManager.get();
        if (!opened_offer_ && points && points->skillPoints > 0) {
            // Set whatever the press returns, so this instance asks for the extra offer a single
            // time.
            opened_offer_ = true;
            press(offer.show_skill_window_button.get());
        }
        return false;
    }
    reading_ += runtime().unscaled_delta_time();
    if (reading_ < result_pause) return true;
    // Empty slots, and cards without an action or with a refusing button, are passed over; the
    // first card that accepts the click is taken.
    for (const Ref<Object>& card : offer.items) {
        const auto* action = card ? card->get<Skill_Select_Button_Action>() : nullptr;
        if (action && press(action->select_button.get())) {
            reading_ = 0.0f;
            return true;
        }
    }
    // With no card taken the offer still counts as open, which keeps fight() from shooting behind
    // the window.
    return true;
}

void ShooterAutopilot::fight() {
    idle_ = 0.0f;
    boost();
    if (skill_offer()) {
        hold_back(false);
        return;
    }
    if (!Pistol_Manager::HasReference() || !Brask::Player::MouseLook::HasReference()) return;
    const Player_Health* player = runtime().find_first<Player_Health>();
    if (player && player->isDead) {
        hold_back(false);
        return;
    }
    float distance = 0.0f;
    Object* target = nearest_creep(distance);
    hold_back(target && distance < retreat_distance);
    if (!target) return;

    auto& look = Brask::Player::MouseLook::Instance();
    const Vec3 eye = look.transform().position();
    const Vec3 to = target->transform().position() + Vec3{0.0f, kAimHeight, 0.0f} - eye;
    look.rotationX = std::atan2(to.x, to.z) * maths::kRad2Deg;
    look.rotationY = std::atan2(to.y, std::hypot(to.x, to.z)) * maths::kRad2Deg;

    // A magazine out is being reloaded on its own; tapping through it only wastes the frames.
    // The checks need the weapon's name: without one they know of no weapon and answer no.
    const auto& ammo = Ammo_Manager::Instance();
    const std::optional<std::string> weapon = ammo.current_weapon_name;
    if (ammo.isWeaponReloading(weapon) || ammo.IsAmmoDepleted(weapon)) return;
    Pistol_Manager::Instance().OnShootButtonPressed();
}

}  // namespace scenes::shooter
