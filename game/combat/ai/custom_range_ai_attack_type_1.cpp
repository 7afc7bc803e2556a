#include "game/combat/ai/custom_range_ai_attack_type_1.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/combat/ai/custom_range_ai_type_1.h"

void Custom_Range_AI_Attack_Type_1::init() { set_combo_speed(); }

void Custom_Range_AI_Attack_Type_1::set_combo_speed() {
    const Custom_Range_AI_Type_1* brain = custom_range_AI_Type_1.get();
    engine::Animator* animator = brain ? brain->animator.get() : nullptr;
    if (!animator || !animator->controller() || comboAnimations.empty()) return;
    const engine::AnimationClip* clip =
        animator->controller()->find_clip(comboAnimations.front().comboAnimationClipName);
    if (!clip || !(clip->length() > 0.0f) || !(attackInterval > 0.0f) || !std::isfinite(attackInterval)) {
        engine::log::warning("The fire clip of " + object().name() +
                             " cannot pace its combo speeds; left as they are.");
        return;
    }
    for (ComboAnimation& combo : comboAnimations) {
        const float multiplier = combo.comboAttackSpeedMultiplier;
        if (!(multiplier > 0.0f) || !std::isfinite(multiplier)) continue;
        animator->set_float(combo.attackSpeedAnimationName, clip->length() / attackInterval * multiplier);
        combo.lastComboAttackSpeedMultiplier = multiplier;
    }
}
