#pragma once

namespace engine {
class Button;
class Object;
class Runtime;
}  // namespace engine
class Customizable_Selection_With_Save_Load;
class SkillPointManager;
class Skill_Manager;
class Skill_UI_Manager;

namespace scenes::shooter {

// The shooter's skill offer as every scene carries it.
struct SkillOffer {
    Skill_Manager* skills = nullptr;
    Customizable_Selection_With_Save_Load* selection = nullptr;
    Skill_UI_Manager* window = nullptr;
    engine::Object* window_object = nullptr;
    engine::Object* dot = nullptr;
    engine::Object* container = nullptr;
    engine::Button* open_button = nullptr;
    engine::Button* reroll_button = nullptr;
};

// The skill manager with its selection on one object (five skills of three levels each:
// "Ricochet" and "Careless" common, "Overload" and "Extra_Draw" rare, "Absolute_Zero" epic), and
// the offer window, hidden, with its open and re-roll buttons, notification dot and card
// container. Cards are named "<skill>_L<level>"; pressing a card's button takes its skill, and the
// open button shows the window.
SkillOffer build_skill_offer(engine::Runtime& rt, SkillPointManager& points, bool keep_offer = false);

}  // namespace scenes::shooter
