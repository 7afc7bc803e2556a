#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/loadout_ports.h"

class Pistol_Manager;

// The "Extra_Draw" skill: every few normal shots the gun fires one more, for free.
class Extra_Draw : public SingletonThrough<Extra_Draw, ExtraDrawPort> {
public:
    engine::Ref<Pistol_Manager> pistol_Manager;
    int32_t current_shoot_count = 0;
    int32_t extra_shoot_when_reach_current_shoot_count_level_1 = 10;
    int32_t extra_shoot_when_reach_current_shoot_count_level_2 = 9;
    int32_t extra_shoot_when_reach_current_shoot_count_level_3 = 8;
    float delay_shoot = 0.25f;

    // Counts one normal shot; the shot that reaches the level's count brings the extra one.
    void on_shoot();
    engine::Routine DelayShoot();

    void update() override;
};
