#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "game/core/singleton.h"

namespace engine {
class Button;
class Object;
}  // namespace engine
class Customizable_Selection_With_Save_Load;
class SkillPointManager;

// The skill offer window: a button with a notification dot opens it, it shows one card per
// offered skill for that skill's next level, and a rewarded ad re-rolls the offer.
class Skill_UI_Manager : public Singleton<Skill_UI_Manager> {
public:
    struct ItemDetail {
        engine::Prefab itemObject;
        int32_t itemLevel = 0;
    };
    // The cards of one skill, one per level.
    struct Item {
        std::string item_Name;
        std::vector<ItemDetail> Items;
    };

    // Draws the offers.
    engine::Ref<Customizable_Selection_With_Save_Load> customizable_Selection_With_Save_Load_skill_item;
    engine::Ref<engine::Object> skill_window;
    engine::Ref<engine::Button> show_skill_window_button;
    engine::Ref<engine::Button> refresh_button;
    std::vector<Item> Items;
    engine::Ref<engine::Object> item_container;
    int32_t get_item_each_time = 3;
    // Its depletion decides the button's state.
    engine::Ref<Customizable_Selection_With_Save_Load> customizable_Selection_With_Save_Load;
    // The cards shown now.
    std::vector<engine::Ref<engine::Object>> items;
    engine::Ref<engine::Object> skill_upgrade_dot;
    engine::Ref<SkillPointManager> skillPointManager;

    void set_show_skill_button_status();
    void refresh(int32_t count);
    void on_show_skill_window_button_click();
    // Shows the window with a fresh offer and without pausing play (a level's start); an offer
    // without a card leaves it closed.
    void open_skill_window();
    void on_refresh_button_click();
    void clear_list();
    void ProcessItemDetails(const std::string& name, int32_t level, int32_t stock, bool depleted);
    void AddItemObject(const engine::Prefab& itemObject);

    void start() override;
    void update() override;

private:
    engine::Routine reroll();
    // An offer without a single card closes the window again and leaves play running.
    void close_if_empty();
    SkillPointManager* point_manager();

    engine::Connection rewarded_;
    // Set while play is paused for the open window, so that however the window closes, play
    // resumes.
    bool paused_for_window_ = false;
};

// The button on a skill card: it takes the card's skill.
class Skill_Select_Button_Action : public engine::Script {
public:
    std::string item_name;
    engine::Ref<engine::Button> select_button;

    void select_skill();

    void on_enable() override;
    void on_disable() override;

private:
    engine::Connection listener_;
};
