#pragma once

#include "engine/core/script.h"

// The melee faction brain of fighters and creeps.
class Custom_Combo_AI_Type_1 : public engine::Script {
public:
    bool enable_ai_when_get_hit = true;
    bool on_off = false;
    float chase_distance = 50.0f;
    bool isChasing = false;
    bool is_dead = false;

    // A gun hit wakes the brain and lets it chase from any distance.
    void on_get_hit();
};
