#include "game/progression/skills/skill_manager.h"

int32_t Skill_Manager::getSkillLevel(const std::string& skillName) const {
    const auto it = learnedSkills.find(skillName);
    return it == learnedSkills.end() ? 0 : it->second;
}
