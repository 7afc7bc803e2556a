#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/media/audio_clip.h"
#include "game/core/singleton.h"

namespace engine {
class AudioSource;
class Button;
class Object;
class Text;
}  // namespace engine

// The hero-upgrade panel: the browsed hero's level, its skills with the level each unlocks at,
// and the upgrade buttons. Free points raise a hero's level; levels and points are saved while
// saving is allowed.
class Hero_Upgrade_Skill_Manager : public Singleton<Hero_Upgrade_Skill_Manager> {
public:
    struct Hero_Skill {
        // Also the key of the skill's saved level.
        std::string hero_skill_name;
        engine::Ref<engine::Object> hero_skill;
        int32_t skill_unlockLevel = 0;
        engine::Ref<engine::Text> unlockLevel_text;
        engine::Ref<engine::Object> Skill_Lock;
        std::vector<engine::Ref<engine::Object>> Skill_Lock_details;
        engine::Ref<engine::Button> skill_button;
        engine::Ref<engine::Object> upgrade_detail_content;
        int32_t current_skill_level = 0;
        bool is_unlock = false;
        engine::Ref<engine::Button> skill_detail_upgrade_button;
    };

    struct HeroUpgradeContent {
        engine::Ref<engine::Object> heroUpgradeContent;
        // Must match the hero's name in the carousel.
        std::string heroName;
        int32_t heroLevel = 1;
        std::vector<engine::Ref<engine::Text>> heroLevel_text;
        std::vector<Hero_Skill> hero_skills;
        engine::Ref<engine::Button> upgrade_hero_button;
        engine::Ref<engine::Button> upgrade_hero_free_button;
        engine::Ref<engine::Button> upgrade_hero_locked_button;
    };

    // (index, name, unlocked) of the browsed hero, as the carousel reports it.
    using Details = std::tuple<int32_t, std::string, bool>;

    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipHandle hero_level_up_clip;
    std::string current_operation_hero_name;
    // A locked nobody until the carousel is first asked.
    Details details{0, std::string(), false};
    int32_t all_herofree_upgrade_point = 0;
    int32_t current_all_hero_upgrade_point = 0;
    std::string debugg_upgrade_skill_name = "SkillName";
    std::string debugg_skill_name;
    std::vector<HeroUpgradeContent> heroUpgradeContents;

    void update_SelectedHeroData();
    void IncreaseFreeUpgradePoints();
    void UpgradeHeroLevel(const std::string& heroName);
    void UpgradeSkillLevel(const std::string& skillName);
    // The first skill of that name over all heroes, or null.
    Hero_Skill* GetHeroSkillStatus(const std::string& skillName);
    void ShowSkillDetail(const engine::Ref<engine::Object>& detail);
    void InitializeHeroUpgradeButtons();

    void start() override;
    void update() override;

private:
    bool browsed_unlocked() const { return std::get<2>(details); }
    // True when the level went up; a locked or unknown hero is left alone.
    bool raise_hero_level(const std::string& heroName);
    void free_upgrade(const std::string& panelHeroName);
    void show_hero_panel(const std::string& heroName);
    void refresh_skill_locks(const std::string& heroName);
    void save_free_points();
    bool saving_allowed() const;
};
