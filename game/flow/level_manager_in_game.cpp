#include "game/flow/level_manager_in_game.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/audio_source.h"
#include "engine/store/store_service.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/core/ui/lerp_text_animation.h"
#include "game/core/ui/ui_slide_in_out_screen_center.h"
#include "game/flow/empty_slot.h"
#include "game/flow/game_manager.h"
#include "game/flow/item_detail.h"
#include "game/flow/item_keys.h"
#include "game/flow/item_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/time_caculation.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/skills/skill_manager.h"
#include "game/progression/skills/skill_point_manager.h"
#include "game/progression/skills/skill_ui_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/services/analytics/ondrel.h"

namespace {

constexpr float kBlockerAlpha = 0.6f;
constexpr float kBlockerFadeSeconds = 1.0f;
constexpr float kCoinCountSeconds = 1.0f;
constexpr int32_t kTestKeyDamage = 9999;

void slide_to_centre(const engine::Ref<engine::Object>& window) {
    if (!window) return;
    if (auto* slide = window->get<UISlide_InOut_Screen_Center>()) slide->MoveToCenterOfScreen();
}

void set_text(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

}  // namespace

bool Level_Manager_In_Game::is_shooter() const {
    return GameManager::Instance().checkGameType(GameType::Prendak_3D_Shooting_Gun);
}

// Levels marked "levelID_" + number report nothing and pay no skill point.
bool Level_Manager_In_Game::reports_level() const {
    return !engine::save_store(runtime()).has("levelID_" + std::to_string(currentLevel));
}

void Level_Manager_In_Game::on_enable() {
    // Enabled again after a disable: the buttons are not bound twice.
    listeners_.clear();
    auto bind = [this](const engine::Ref<engine::Button>& button, auto action) {
        listeners_.push_back(button->connect(*this, action));
    };
    if (level_failed_retry_level_button) bind(level_failed_retry_level_button, [this] { RetryGame(); });
    if (back_to_menu_button) bind(back_to_menu_button, [this] { back_to_menu(); });
    for (const auto& button : pass_level_buttons) {
        if (!button) {
            engine::log::warning("One of the buttons in pass_level_buttons is null.");
            continue;
        }
        bind(button, [this] { LevelCleared(); });
    }
}

void Level_Manager_In_Game::on_destroy() {
    for (const auto& button : pass_level_buttons)
        if (!button) engine::log::warning("One of the buttons in pass_level_buttons is null.");
}

void Level_Manager_In_Game::start() {
    if (!is_shooter()) return;
    if (on_continue_button)
        continue_listener_ =
            on_continue_button->connect(*this, [this] { on_press_pass_level_continue_button(); });
    if (on_double_reward_button)
        double_reward_listener_ =
            on_double_reward_button->connect(*this, [this] { on_press_double_reward_button(); });
    Skill_Manager::Instance().set_up_skill_manager();
    totalEnemies = static_cast<int32_t>(std::min<std::size_t>(enemies.size(), INT32_MAX));
    UpdateEnemyClearStatus();
    if (reports_level() && Ondrel::HasReference())
        Ondrel::Instance().StartLevel(std::to_string(currentLevel));
    if (show_skill_window_when_start && SkillPointManager::Instance().skillPoints > 0)
        Skill_UI_Manager::Instance().open_skill_window();
}

void Level_Manager_In_Game::OnEnemyDeath(engine::Object& enemy) {
    if (level_ended()) return;
    totall_kill = engine::maths::saturating_add(totall_kill, 1);
    const auto listed = std::find_if(enemies.begin(), enemies.end(),
                                     [&](const engine::Ref<engine::Object>& e) { return e.get() == &enemy; });
    if (listed != enemies.end()) {
        enemies.erase(listed);
        engine::log::info("Enemy removed. Remaining enemies: " + std::to_string(enemies.size()));
        if (enemies.empty()) LevelCleared();
    }
    UpdateEnemyClearStatus();
}

void Level_Manager_In_Game::save_progress() {
    if (Exp_UI_Bar_2D_Space_Slider_Manager::HasReference())
        Exp_UI_Bar_2D_Space_Slider_Manager::Instance().save();
    if (CoinManager::HasReference()) CoinManager::Instance().save();
}

void Level_Manager_In_Game::fade_in_blocker() {
    if (!blocker) return;
    engine::Object& dimmer = blocker->object();
    dimmer.set_active(true);
    engine::Ref<engine::CanvasGroup> group = dimmer.get<engine::CanvasGroup>();
    if (!group) return;
    group->set_alpha(0.0f);
    engine::tween_float(
        runtime(), [] { return 0.0f; },
        [group](float a) {
            if (group) group->set_alpha(a);
        },
        kBlockerAlpha, kBlockerFadeSeconds)
        .set_ease(engine::Ease::Linear)
        .set_target(dimmer);
}

void Level_Manager_In_Game::LevelCleared() {
    if (!is_shooter()) return;
    if (level_ended()) return;
    set_text(pass_level_level_text, "Level" + std::to_string(currentLevel));
    save_progress();
    pass_level = true;
    engine::log::info("Level " + std::to_string(currentLevel) + " cleared!");
    fade_in_blocker();
    start_routine(show_complete_window());
    if (reports_level()) {
        if (Ondrel::HasReference()) Ondrel::Instance().CompleteLevel(std::to_string(currentLevel));
        if (SkillPointManager::HasReference()) SkillPointManager::Instance().AddSkillPoints(1);
    }
    // Probed: a scene short of its counter still shows its window instead of failing midway.
    if (!Level_Manager::HasReference()) {
        engine::log::error("No Level_Manager to advance past level " + std::to_string(currentLevel) + ".");
        return;
    }
    Level_Manager& levels = Level_Manager::Instance();
    if (currentLevel == levels.max_level) {
        levels.SaveLevelData(1);
        levels.levelID = 1;
    } else {
        levels.SaveLevelData(engine::maths::saturating_add(currentLevel, 1));
        levels.levelID = engine::maths::saturating_add(levels.levelID, 1);
    }
}

engine::Routine Level_Manager_In_Game::show_complete_window() {
    co_await engine::wait_seconds(level_clear_next_action_delay);
    slide_to_centre(level_complete_stats_window);
    if (time_Caculation) time_Caculation->StopTimer();
    set_text(time_text, time_Caculation ? time_Caculation->GetTimeHMS() : std::string());
    set_text(kill_text, std::to_string(totall_kill));
    place_coin_reward(pass_level_reward_gridLayoutGroup.get());
    if (audioSource) {
        audioSource->set_clip(pass_level_audioClip);
        audioSource->play();
    }
}

void Level_Manager_In_Game::on_level_failed() {
    if (level_ended()) return;
    level_failed_ = true;
    if (is_shooter()) {
        save_progress();
        fade_in_blocker();
        set_text(level_failed_time_text, time_Caculation ? time_Caculation->GetTimeHMS() : std::string());
        set_text(level_failed_kill_text, std::to_string(totall_kill));
        place_coin_reward(level_failed_reward_gridLayoutGroup.get());
        start_routine(show_failed_window());
    }
    if (reports_level() && Ondrel::HasReference()) Ondrel::Instance().FailLevel(std::to_string(currentLevel));
}

engine::Routine Level_Manager_In_Game::show_failed_window() {
    co_await engine::wait_seconds(level_failed_next_action_delay);
    slide_to_centre(level_failed_window);
}

void Level_Manager_In_Game::place_coin_reward(engine::Object* grid) {
    engine::Object* item = place_item(Item_Manager::Instance().getItemByName(Item_Keys::Cash_keys), grid);
    instantiated_coin_item = item;
    if (!item) return;
    auto* detail = item->get<Item_Detail>();
    if (!detail || !detail->amount_text) return;
    Lerp_Text_Animation::Instance().animatextChange(*detail->amount_text, 0, current_level_coin,
                                                    kCoinCountSeconds);
}

engine::Object* Level_Manager_In_Game::place_item(const engine::Prefab* item, engine::Object* grid) {
    if (!item) {
        engine::log::error("Item prefab not found!");
        return nullptr;
    }
    if (!grid) return nullptr;
    for (Empty_Slot* slot : grid->get_all_in_children<Empty_Slot>()) {
        if (slot->slot_full) continue;
        engine::Object& copy = runtime().instantiate(*item, engine::Vec3{0.0f}, engine::maths::kIdentity);
        copy.set_parent(&slot->object(), false);
        slot->slot_full = true;
        return &copy;
    }
    return nullptr;
}

void Level_Manager_In_Game::leave_to(const std::string& scene) {
    if (leaving_) return;
    Transition_To_Target_Scene& transition = Transition_To_Target_Scene::Instance();
    transition.target_scene_name = scene;
    transition.transition();
    // A refused name leaves the player where they are, free to press again.
    leaving_ = transition.in_progress();
}

void Level_Manager_In_Game::RetryGame() {
    if (leaving_) return;
    const std::string name = runtime().scenes().active_name();
    engine::log::info("Retry Scene Name: " + name);
    leave_to(name);
    // Giving up a level that is still running fails it; one that already failed was reported.
    if (!leaving_ || level_ended()) return;
    level_failed_ = true;
    if (reports_level() && Ondrel::HasReference()) Ondrel::Instance().FailLevel(std::to_string(currentLevel));
}

void Level_Manager_In_Game::back_to_menu() { leave_to(menu_scene_name); }

void Level_Manager_In_Game::on_press_pass_level_continue_button() {
    const Level_Manager& levels = Level_Manager::Instance();
    leave_to(currentLevel == levels.max_level ? std::string("Level_1")
                                              : "Level_" + std::to_string(levels.levelID));
}

void Level_Manager_In_Game::on_level_coin_increased(int32_t coins) {
    current_level_coin = engine::maths::saturating_add(current_level_coin, coins);
}

void Level_Manager_In_Game::UpdateEnemyClearStatus() {
    if (level_info)
        level_info->set_text(prefix + std::to_string(totall_kill) + "/" + std::to_string(totalEnemies));
}

void Level_Manager_In_Game::update() {
    if (!engine::InputState::of(runtime()).pressed(engine::Key::P)) return;
    for (AI_Health_Creep* creep : runtime().find_all<AI_Health_Creep>()) creep->applyDamage(kTestKeyDamage);
}
