/*
 * Holds a point balance that is loaded at creation and stored after each add or spend. Both
 * saturate at the int32 limits, and a refused spend neither changes nor stores anything.
 */
#include "game/progression/skills/skill_point_manager.h"

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/store/store_service.h"

void SkillPointManager::awake() { LoadSkillPoints(); }

void SkillPointManager::AddSkillPoints(int32_t points) {
    skillPoints = engine::maths::saturating_add(skillPoints, points);
    SaveSkillPoints();
}

void SkillPointManager::UseSkillPoints(int32_t points) {
    // Spending the exact balance is allowed: 5 out of 5 leaves 0.
    if (skillPoints < points) {
        engine::log::warning("Not enough skill points.");
        return;
    }
    skillPoints = engine::maths::saturating_sub(skillPoints, points);
    SaveSkillPoints();
}

void SkillPointManager::LoadSkillPoints() {
    // Without a stored count the balance becomes 0.
    skillPoints = engine::save_store(runtime()).load(SkillPointsKey, int32_t{0});
}

void SkillPointManager::SaveSkillPoints() { engine::save_store(runtime()).save(SkillPointsKey, skillPoints); }
