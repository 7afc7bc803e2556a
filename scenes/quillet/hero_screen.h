#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Object;
class Runtime;
}  // namespace engine
class CharacterInstantiator;
class HeroSelectionManager;
class Hero_Upgrade_Skill_Manager;
class Pellix_Unlock_Character_Reward;

namespace scenes::quillet {

// The hero placer with its player point "PlayerPoint" under it.
CharacterInstantiator& hero_placer(engine::Runtime& rt, const std::string& name);

// The hero carousel on screen: its five buttons ("Previous", "Next", "Select", "Purchase",
// "WatchAd"), the ad and price texts, the three portrait slots, the selection mark and the name,
// tied to the character-unlock placement. The heroes are the caller's.
HeroSelectionManager& hero_carousel(engine::Runtime& rt, engine::Object& screen,
                                    Pellix_Unlock_Character_Reward* unlock_ad);

// The hero-upgrade manager on holder with its sound and level-up clip.
Hero_Upgrade_Skill_Manager& hero_upgrades(engine::Runtime& rt, engine::Object& holder);

// One hero's upgrade panel "<hero>_Panel" under the manager: level text, paid, free and locked
// upgrade buttons, and, unless skill is empty, that skill's lock, unlock-level text, lock
// detail, button and hidden detail "<skill>_Detail" with its "Upgrade" button.
engine::Object& hero_upgrade_panel(engine::Runtime& rt, Hero_Upgrade_Skill_Manager& upgrades,
                                   const std::string& hero, const std::string& skill, int32_t skill_level);

}  // namespace scenes::quillet
