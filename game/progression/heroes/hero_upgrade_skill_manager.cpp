#include "game/progression/heroes/hero_upgrade_skill_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/audio_source.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_identity.h"
#include "game/progression/heroes/hero_selection_manager.h"

namespace {
constexpr const char* kFreePointsKey = "free_upgrade_point";

// A hero named "Bram" is stored under "Bram_level". Skills build their key the same way, so a hero
// and a skill with one name would overwrite each other's level.
std::string level_key(const std::string& name) { return name + "_level"; }
const char* bool_text(bool value) { return value ? "True" : "False"; }
void show(const engine::Ref<engine::Object>& object, bool on) {
    if (object) object->set_active(on);
}
// Turns the whole button object on or off rather than making it non-interactable; an unset
// reference is skipped.
void show(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->object().set_active(on);
}
}  // namespace

void Hero_Upgrade_Skill_Manager::start() {
    auto& store = engine::save_store();
    if (store.has(kFreePointsKey)) {
        all_herofree_upgrade_point = store.load(kFreePointsKey, all_herofree_upgrade_point);
        engine::log::info("Loaded free upgrade points: " + std::to_string(all_herofree_upgrade_point));
    }
    for (HeroUpgradeContent& hero : heroUpgradeContents)
        if (store.has(level_key(hero.heroName))) {
            const int32_t saved = store.load(level_key(hero.heroName), hero.heroLevel);
            // Heroes start at level 1 and only rise; a level below was never saved, and the
            // skills unlocked by level would read it as none.
            if (saved < 1)
                engine::log::warning("Saved \"" + level_key(hero.heroName) + "\" = " + std::to_string(saved) +
                                     " is no level; level 1 is used.");
            hero.heroLevel = std::max(saved, int32_t{1});
        }

    for (HeroUpgradeContent& hero : heroUpgradeContents) {
        for (Hero_Skill& skill : hero.hero_skills) {
            // A skill the scene left without its buttons is still shown and locked; it only
            // cannot be opened, instead of leaving every later button unbound.
            if (skill.skill_button) {
                engine::Ref<engine::Object> detail = skill.upgrade_detail_content;
                skill.skill_button->add_listener(*this, [this, detail] { ShowSkillDetail(detail); });
            } else {
                engine::log::warning("Skill " + skill.hero_skill_name + " has no skill button.");
            }
            if (skill.skill_detail_upgrade_button) {
                const std::string name = skill.hero_skill_name;
                skill.skill_detail_upgrade_button->add_listener(*this, [name] {
                    engine::log::info("Skill " + name + " - " + "upgrade" + " button clicked.");
                });
            }
        }
        const std::string name = hero.heroName;
        if (hero.upgrade_hero_button)
            hero.upgrade_hero_button->add_listener(*this, [name] {
                engine::log::info("Hero " + name + " - " + "upgrade" + " button clicked.");
            });
        if (hero.upgrade_hero_free_button)
            hero.upgrade_hero_free_button->add_listener(*this, [this, name] { free_upgrade(name); });
        if (hero.upgrade_hero_locked_button)
            hero.upgrade_hero_locked_button->add_listener(
                *this, [name] { engine::log::info("Hero " + name + " - " + "locked" + " button clicked."); });
    }
    InitializeHeroUpgradeButtons();
}

void Hero_Upgrade_Skill_Manager::update_SelectedHeroData() {
    // Must come before the calls below: they read the unlocked flag through browsed_unlocked, and
    // with the old tuple they would draw the previous hero's state.
    details = HeroSelectionManager::Instance().GetSelectedCharacterDetails();
    const auto& [index, name, unlocked] = details;
    engine::log::info("Selected Index: " + std::to_string(index) + ", Character Name: " + name +
                      ", Is Unlocked: " + bool_text(unlocked));
    current_operation_hero_name = name;
    show_hero_panel(name);
    refresh_skill_locks(name);
}

void Hero_Upgrade_Skill_Manager::show_hero_panel(const std::string& heroName) {
    // Hiding the panels first means a name without an entry, such as the empty one reported for an
    // index outside the list, leaves none on screen.
    for (HeroUpgradeContent& hero : heroUpgradeContents) show(hero.heroUpgradeContent, false);
    for (HeroUpgradeContent& hero : heroUpgradeContents) {
        if (hero.heroName != heroName) continue;
        show(hero.heroUpgradeContent, true);
        const std::string level =
            browsed_unlocked() ? "Level: " + std::to_string(hero.heroLevel) : std::string("Locked");
        for (const auto& text : hero.heroLevel_text)
            if (text) text->set_text(level);
        // The flag may have changed along with the browsed hero, so the buttons are chosen again
        // here.
        InitializeHeroUpgradeButtons();
        refresh_skill_locks(heroName);
        engine::log::info("Hero Upgrade Content for " + heroName + ": Level " +
                          std::to_string(hero.heroLevel));
        return;
    }
}

// Leaves one of the three buttons visible per hero: not unlocked gives the locked one, unlocked
// with 2 points the free one, unlocked with 0 points the ordinary one. The flag belongs to the
// browsed hero but is applied to the whole list, which works because show_hero_panel keeps the
// other panels hidden.
void Hero_Upgrade_Skill_Manager::InitializeHeroUpgradeButtons() {
    const bool unlocked = browsed_unlocked();
    const bool has_free = all_herofree_upgrade_point >= 1;
    for (HeroUpgradeContent& hero : heroUpgradeContents) {
        show(hero.upgrade_hero_locked_button, !unlocked);
        show(hero.upgrade_hero_free_button, unlocked && has_free);
        show(hero.upgrade_hero_button, unlocked && !has_free);
    }
}

void Hero_Upgrade_Skill_Manager::refresh_skill_locks(const std::string& heroName) {
    for (HeroUpgradeContent& hero : heroUpgradeContents) {
        if (hero.heroName != heroName) continue;
        for (Hero_Skill& skill : hero.hero_skills) {
            // The unlock level itself already opens the skill: with skill_unlockLevel 5, level 4
            // is locked and shows "LV.5", level 5 is open. Only the level counts here, not whether
            // the hero is owned.
            const bool locked = hero.heroLevel < skill.skill_unlockLevel;
            skill.is_unlock = !locked;
            show(skill.Skill_Lock, locked);
            if (skill.unlockLevel_text) {
                skill.unlockLevel_text->object().set_active(locked);
                if (locked) skill.unlockLevel_text->set_text("LV." + std::to_string(skill.skill_unlockLevel));
            }
            for (const auto& detail : skill.Skill_Lock_details) show(detail, locked);
        }
    }
}

void Hero_Upgrade_Skill_Manager::free_upgrade(const std::string& panelHeroName) {
    // Only a point actually held is spent, and only on a level actually gained: a refused
    // level-up must not cost the point, nor may the points go below zero.
    if (all_herofree_upgrade_point <= 0) return;
    if (audioSource) audioSource->play_one_shot(hero_level_up_clip);
    const bool raised = raise_hero_level(current_operation_hero_name);
    engine::log::info("Hero " + panelHeroName + " - " + "free upgrade" + " button clicked.");
    if (!raised) return;
    all_herofree_upgrade_point = engine::maths::saturating_sub(all_herofree_upgrade_point, 1);
    InitializeHeroUpgradeButtons();
    save_free_points();
}

void Hero_Upgrade_Skill_Manager::UpgradeHeroLevel(const std::string& heroName) { raise_hero_level(heroName); }

bool Hero_Upgrade_Skill_Manager::raise_hero_level(const std::string& heroName) {
    HeroUpgradeContent* hero = nullptr;
    for (HeroUpgradeContent& h : heroUpgradeContents)
        if (h.heroName == heroName) {
            hero = &h;
            break;
        }
    if (!hero) return false;
    // Tests the browsed hero's flag, not one looked up for heroName, so callers should pass the
    // browsed hero's name.
    if (!browsed_unlocked()) {
        engine::log::info("Cannot upgrade hero " + heroName +
                          " because it is not unlocked. Please unlock the hero first.");
        return false;
    }
    // At the largest int32 value the level stays put instead of wrapping to a negative one, which
    // would lock the skills again.
    hero->heroLevel = engine::maths::saturating_add(hero->heroLevel, 1);
    // With saving off the level still rises, but only in memory.
    if (saving_allowed()) {
        engine::save_store().save(level_key(heroName), hero->heroLevel);
        engine::log::info("Saved " + heroName + " level " + std::to_string(hero->heroLevel));
    }
    for (const auto& text : hero->heroLevel_text)
        if (text) text->set_text("Level: " + std::to_string(hero->heroLevel));
    // The new level may just have reached a skill's unlock level.
    refresh_skill_locks(heroName);
    engine::log::info("Upgraded " + heroName + " to level " + std::to_string(hero->heroLevel));
    return true;
}

void Hero_Upgrade_Skill_Manager::UpgradeSkillLevel(const std::string& skillName) {
    for (HeroUpgradeContent& hero : heroUpgradeContents) {
        // Restricts the search to the browsed hero, so a skill of the same name under another hero
        // keeps its level in memory.
        if (hero.heroName != current_operation_hero_name) continue;
        if (!browsed_unlocked()) {
            engine::log::info("Cannot upgrade skill " + skillName + " because hero " + hero.heroName +
                              " is not unlocked. Please unlock the hero first.");
            return;
        }
        for (Hero_Skill& skill : hero.hero_skills) {
            if (skill.hero_skill_name != skillName) continue;
            skill.current_skill_level = engine::maths::saturating_add(skill.current_skill_level, 1);
            if (saving_allowed()) {
                engine::save_store().save(level_key(skillName), skill.current_skill_level);
                engine::log::info("Upgraded " + skillName + " to level " +
                                  std::to_string(skill.current_skill_level));
            }
            break;
        }
    }
}

// The pointer leads into the hero's skill vector, so it must not be kept across anything that adds
// or removes heroes or skills.
Hero_Upgrade_Skill_Manager::Hero_Skill* Hero_Upgrade_Skill_Manager::GetHeroSkillStatus(
    const std::string& skillName) {
    for (HeroUpgradeContent& hero : heroUpgradeContents)
        for (Hero_Skill& skill : hero.hero_skills)
            if (skill.hero_skill_name == skillName) return &skill;
    return nullptr;
}

void Hero_Upgrade_Skill_Manager::ShowSkillDetail(const engine::Ref<engine::Object>& detail) {
    engine::log::info("detail");
    // Closing the details of all heroes first keeps at most one open; a null detail simply closes
    // them.
    for (HeroUpgradeContent& hero : heroUpgradeContents)
        for (Hero_Skill& skill : hero.hero_skills) show(skill.upgrade_detail_content, false);
    show(detail, true);
}

void Hero_Upgrade_Skill_Manager::IncreaseFreeUpgradePoints() {
    all_herofree_upgrade_point = engine::maths::saturating_add(all_herofree_upgrade_point, 1);
    // Going from 0 to 1 point has to bring up the free button for an unlocked hero.
    InitializeHeroUpgradeButtons();
    save_free_points();
}

void Hero_Upgrade_Skill_Manager::save_free_points() {
    if (!saving_allowed()) return;
    engine::save_store().save(kFreePointsKey, all_herofree_upgrade_point);
    engine::log::info("Saved free upgrade points: " + std::to_string(all_herofree_upgrade_point));
}

bool Hero_Upgrade_Skill_Manager::saving_allowed() const { return GameIdentity::Instance().allow_save; }

void Hero_Upgrade_Skill_Manager::update() {
    const auto& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::U)) UpgradeSkillLevel(debugg_upgrade_skill_name);
    if (input.pressed(engine::Key::H)) {
        engine::log::info("upgrade:" + current_operation_hero_name);
        // Goes straight to the level-up, so unlike free_upgrade it spends no point; the unlock
        // check still applies.
        UpgradeHeroLevel(current_operation_hero_name);
    }
    if (input.pressed(engine::Key::F)) IncreaseFreeUpgradePoints();
    if (input.pressed(engine::Key::S)) {
        if (const Hero_Skill* skill = GetHeroSkillStatus(debugg_skill_name))
            engine::log::info("Skill Name: " + skill->hero_skill_name +
                              ", Is Unlocked: " + bool_text(skill->is_unlock));
        else
            engine::log::info("Skill not found.");
    }
}
