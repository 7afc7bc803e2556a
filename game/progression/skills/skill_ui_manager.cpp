#include "game/progression/skills/skill_ui_manager.h"

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "game/core/game_identity.h"
#include "game/progression/skills/customizable_selection_with_save_load.h"
#include "game/progression/skills/skill_manager.h"
#include "game/progression/skills/skill_point_manager.h"
#include "game/services/ads/pellix_refresh_skill_reward.h"

void Skill_UI_Manager::start() {
    if (show_skill_window_button)
        show_skill_window_button->add_listener(*this, [this] { on_show_skill_window_button_click(); });
    set_show_skill_button_status();
    rewarded_ = Pellix_Refresh_Skill_Reward::OnRewarded().connect(*this, [this] { start_routine(reroll()); });
    if (refresh_button) refresh_button->add_listener(*this, [this] { on_refresh_button_click(); });
}

SkillPointManager* Skill_UI_Manager::point_manager() {
    if (skillPointManager) return skillPointManager.get();
    return SkillPointManager::HasReference() ? &SkillPointManager::Instance() : nullptr;
}

void Skill_UI_Manager::set_show_skill_button_status() {
    SkillPointManager* points = point_manager();
    // Replaces the count in memory with the stored one. Adding and spending points save at once,
    // so changes made through them are not lost.
    if (points) points->LoadSkillPoints();
    const auto show = [&](bool on) {
        if (skill_upgrade_dot) skill_upgrade_dot->set_active(on);
        if (show_skill_window_button) show_skill_window_button->set_interactable(on);
    };
    if (!points || points->skillPoints <= 0) {
        show(false);
        return;
    }
    // Without a selection to ask, depleted is false and the points alone decide.
    const bool depleted =
        customizable_Selection_With_Save_Load && customizable_Selection_With_Save_Load->areAllItemsDepleted();
    engine::log::info(depleted ? "True" : "False");
    // With nothing left to learn the window could show no card, so it is not offered.
    show(!depleted);
}

void Skill_UI_Manager::on_show_skill_window_button_click() {
    // The cards are built before time is stopped, so a click that finds nothing to offer never
    // pauses play.
    refresh(get_item_each_time);
    if (items.empty()) {
        close_if_empty();
        return;
    }
    runtime().set_time_scale(0.0f);
    // Must go with the time scale above: close_if_empty and update restart time only when this is
    // set.
    paused_for_window_ = true;
}

// Opens the window without stopping time, so closing it again when empty leaves the time scale
// alone.
void Skill_UI_Manager::open_skill_window() {
    if (skill_window) skill_window->set_active(true);
    refresh(get_item_each_time);
    close_if_empty();
}

void Skill_UI_Manager::close_if_empty() {
    if (!items.empty()) return;
    engine::log::info("No skill card to offer; the window stays closed.");
    if (skill_window) skill_window->set_active(false);
    // True when a reroll comes up empty in a window that had paused play; without this, time would
    // stay at 0 behind a hidden window.
    if (paused_for_window_) {
        runtime().set_time_scale(1.0f);
        paused_for_window_ = false;
    }
}

void Skill_UI_Manager::refresh(int32_t count) {
    // The old cards go first, so a refresh that finds no selection or no names leaves an empty
    // list for close_if_empty to see.
    clear_list();
    if (!customizable_Selection_With_Save_Load_skill_item) return;
    const std::vector<std::string> names =
        customizable_Selection_With_Save_Load_skill_item->GetRandomItemNames(count);
    if (names.empty()) {
        engine::log::info("No items found.");
        return;
    }
    for (const std::string& name : names) {
        // An empty name is a slot with nothing to offer. It is skipped, so fewer cards than count
        // can appear, or none.
        if (name.empty()) {
            engine::log::info("Refreshed item: null - No item available or depleted.");
            continue;
        }
        const auto status = customizable_Selection_With_Save_Load_skill_item->GetItemStatusByName(name);
        ProcessItemDetails(name, status.obtainedCount, status.stock, status.depleted);
    }
}

void Skill_UI_Manager::clear_list() {
    for (const auto& card : items)
        if (card) runtime().destroy(*card);
    items.clear();
    engine::log::info("Cleared all skill cards.");
}

void Skill_UI_Manager::ProcessItemDetails(const std::string& name, int32_t level, int32_t /*stock*/,
                                          bool /*depleted*/) {
    for (const Item& skill : Items) {
        if (skill.item_Name != name) continue;
        for (const ItemDetail& detail : skill.Items) {
            // The card of the level the take would reach.
            if (detail.itemLevel != engine::maths::saturating_add(level, 1)) continue;
            AddItemObject(detail.itemObject);
            return;
        }
        return;
    }
}

void Skill_UI_Manager::AddItemObject(const engine::Prefab& itemObject) {
    engine::Object& card = runtime().instantiate(itemObject, engine::Vec3{0.0f}, engine::maths::kIdentity);
    card.set_parent(item_container.get(), false);
    // Kept so that the next clear_list can destroy the card; close_if_empty also judges by this
    // list.
    items.emplace_back(card);
}

void Skill_UI_Manager::on_refresh_button_click() { Pellix_Refresh_Skill_Reward::Instance().ShowRewardedAd(); }

engine::Routine Skill_UI_Manager::reroll() {
    // The window holds play at time scale 0; an end-of-frame wait does not depend on it.
    co_await engine::end_of_frame();
    if (!GameIdentity::Instance().checkGameType(GameType::Prendak_3D_Shooting_Gun)) co_return;
    engine::log::info("Player has been rewarded.");
    if (customizable_Selection_With_Save_Load_skill_item) {
        customizable_Selection_With_Save_Load_skill_item->lock_last_time_random_skill = false;
        customizable_Selection_With_Save_Load_skill_item->Savelock_last_time_random_skill_stats();
    }
    refresh(get_item_each_time);
    close_if_empty();
}

void Skill_UI_Manager::update() {
    if (paused_for_window_ && skill_window && !skill_window->active_in_hierarchy()) {
        // Closed some other way than by a take: play goes on.
        paused_for_window_ = false;
        runtime().set_time_scale(1.0f);
    }
    if (engine::InputState::of(runtime()).pressed(engine::Key::R)) refresh(get_item_each_time);
}

void Skill_Select_Button_Action::on_enable() {
    if (select_button) listener_ = select_button->connect(*this, [this] { select_skill(); });
}

void Skill_Select_Button_Action::on_disable() { listener_.disconnect(); }

void Skill_Select_Button_Action::select_skill() {
    // Found on the skill manager's object, so the button needs no reference of its own to the
    // selection.
    auto* selection = Skill_Manager::Instance().get<Customizable_Selection_With_Save_Load>();
    if (!selection) {
        engine::log::error("The skill manager's object has no selection to take " + item_name + " from.");
        return;
    }
    selection->ObtainItem(item_name);
}
