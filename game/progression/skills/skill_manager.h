#pragma once

#include <cstdint>
#include <string>

#include "engine/store/save_value.h"
#include "game/core/singleton.h"

// The learned skills and their levels; the gun and the reload ask it for a level at every use.
class Skill_Manager : public Singleton<Skill_Manager> {
public:
    // Skill name to learned level.
    engine::TextIntMap learnedSkills;

    const engine::TextIntMap& LearnedSkills() const { return learnedSkills; }
    // 0 for a skill that was never learned.
    int32_t getSkillLevel(const std::string& skillName) const;
};
