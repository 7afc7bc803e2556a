#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "game/combat/ai/combo_animation.h"

class Custom_Range_AI_Type_1;

// The ranged creep's attack. Here so far: its combo speeds and the running burst, which the
// creep's death stops.
class Custom_Range_AI_Attack_Type_1 : public engine::Script {
public:
    engine::Ref<Custom_Range_AI_Type_1> custom_range_AI_Type_1;
    // Seconds between the shots of a burst.
    float attackInterval = 2.0f;
    std::vector<ComboAnimation> comboAnimations;
    engine::RoutineHandle firesCoroutine;

    void init();
    // The first entry's clip paces every entry.
    void set_combo_speed();
};
