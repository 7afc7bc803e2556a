#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"

// One attack clip of a melee or ranged attack: which clip, which animator float scales its
// playback, and by how much. Combo indices are 1-based into the list of these.
struct ComboAnimation {
    std::string comboAnimationClipName;
    std::string attackSpeedAnimationName;
    float comboAttackSpeedMultiplier = 1.0f;
    float lastComboAttackSpeedMultiplier = 1.0f;
    engine::Ref<engine::Object> attackPoint;
};
