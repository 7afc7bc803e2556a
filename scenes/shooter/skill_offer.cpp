#include "scenes/shooter/skill_offer.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "game/progression/skills/customizable_selection_with_save_load.h"
#include "game/progression/skills/skill_manager.h"
#include "game/progression/skills/skill_point_manager.h"
#include "game/progression/skills/skill_ui_manager.h"

using namespace engine;

namespace scenes::shooter {

namespace {
const char* const kSkills[] = {"Ricochet", "Careless", "Overload", "Extra_Draw", "Absolute_Zero"};
constexpr int kLevelsPerSkill = 3;
}  // namespace

SkillOffer build_skill_offer(Runtime& rt, SkillPointManager& points, bool keep_offer) {
    SkillOffer offer;
    Object& skill_object = rt.create_object("Skill_Manager");
    offer.skills = &skill_object.add<Skill_Manager>();
    offer.selection = &skill_object.add<Customizable_Selection_With_Save_Load>();
    offer.selection->enable_keep_item_ = keep_offer;
    // These names must match kSkills, from which the cards take their item_name; a skill added to
    // one list only would lack either its cards or its place in the selection.
    offer.selection->rarityLevels = {
        {"Common", 60.0f, false, {{"Ricochet", 0, kLevelsPerSkill}, {"Careless", 0, kLevelsPerSkill}}},
        {"Rare", 30.0f, false, {{"Overload", 0, kLevelsPerSkill}, {"Extra_Draw", 0, kLevelsPerSkill}}},
        {"Epic", 10.0f, false, {{"Absolute_Zero", 0, kLevelsPerSkill}}}};

    Object& ui = rt.create_object("Skill_Window_UI");
    offer.window_object = &rt.create_object("Skill_Window", &ui);
    offer.window_object->set_active(false);
    offer.dot = &rt.create_object("Skill_Dot", &ui);
    // Beside the window rather than in it, so that cards are live while the window is hidden.
    offer.container = &rt.create_object("Cards", &ui);
    offer.open_button = &rt.create_object("Skill_Button", &ui).add<Button>();
    offer.reroll_button = &rt.create_object("Reroll_Button", &ui).add<Button>();
    // Captured by value, since offer is a local that is gone when the button is pressed; the
    // listener tests it because the window may have been destroyed by then.
    Ref<Object> window_object = offer.window_object;
    offer.open_button->add_listener([window_object] {
        if (window_object) window_object->set_active(true);
    });

    auto& window = ui.add<Skill_UI_Manager>();
    offer.window = &window;
    window.customizable_Selection_With_Save_Load_skill_item = offer.selection;
    window.customizable_Selection_With_Save_Load = offer.selection;
    window.skill_window = offer.window_object;
    window.show_skill_window_button = offer.open_button;
    window.refresh_button = offer.reroll_button;
    window.item_container = offer.container;
    window.skill_upgrade_dot = offer.dot;
    window.skillPointManager = &points;
    for (const char* skill : kSkills) {
        // Each skill gets its cards in rising level order: "Overload" yields "Overload_L1" to
        // "Overload_L3", paired with levels 1 to 3.
        Skill_UI_Manager::Item cards{skill, {}};
        for (int level = 1; level <= kLevelsPerSkill; ++level) {
            const std::string name = std::string(skill) + "_L" + std::to_string(level);
            // The lambda may run long after this function returns; that works because skill points
            // to a string literal, not to the loop's own storage.
            cards.Items.push_back({Prefab{name,
                                          [skill](Object& root) {
                                              auto& action = root.add<Skill_Select_Button_Action>();
                                              action.item_name = skill;
                                              action.select_button = &root.add<Button>();
                                          }},
                                   level});
        }
        window.Items.push_back(cards);
    }
    return offer;
}

}  // namespace scenes::shooter
