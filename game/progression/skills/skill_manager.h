#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/save_value.h"
#include "game/core/loadout_ports.h"

// The learned skills and their levels, saved under "learnedSkills"; the gun and the reload ask
// it for a level at every use, and it pushes three skills into the gun.
class Skill_Manager : public SingletonThrough<Skill_Manager, SkillLevelsPort> {
public:
    struct SkillData {
        std::string skillName;
        int32_t obtainedCount = 0;
    };

    std::vector<SkillData> skills;
    // Skill name to learned level, in the order the skills were first learned.
    engine::TextIntMap learnedSkills;

    const engine::TextIntMap& LearnedSkills() const { return learnedSkills; }
    // 0 for a skill that was never learned.
    int32_t getSkillLevel(const std::string& skillName) const override;
    void set_up_skill_manager();
    void SaveSkill(const std::string& skillName, int32_t level);
    void UpdateSkill();
    void LoadSkills();
    void SyncDictionary();

    // Loaded on creation too: a take before the level's set-up would otherwise save a map
    // without the skills learned earlier.
    void awake() override;
    void update() override;
};
