#pragma once

#include <cstdint>

#include "game/core/singleton.h"

// The skill points the player has to spend on skills, saved under "SkillPoints" at every change.
class SkillPointManager : public Singleton<SkillPointManager> {
public:
    static constexpr const char* SkillPointsKey = "SkillPoints";

    int32_t skillPoints = 0;

    void AddSkillPoints(int32_t points);
    // Refused with a warning when the points do not cover it.
    void UseSkillPoints(int32_t points);
    void LoadSkillPoints();
    void SaveSkillPoints();
    int32_t GetSkillPoints() const { return skillPoints; }

    // Loaded on creation: an add or a spend before anything else loaded would otherwise write
    // over the stored count.
    void awake() override;
};
