#pragma once

#include <cstdint>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine
class Custom_Melee_AI_1;
class Custom_Melee_AI_2;

// Pushes a melee chaser back when the knife hits it: a short slide backwards, a squash-shake of
// its scale and the "HIT_BACK" state. An armoured chaser stands its ground. Only a chaser whose
// agent is on is pushed, so a corpse (its agent switched off at death) never slides.
class KnockbackEffect : public engine::Script {
public:
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> animator;
    float knockbackDistance = 1.0f;
    float knockbackDuration = 0.5f;
    // The shake's strength as a share of the original scale.
    float shakeIntensity = 0.05f;
    float shakeDuration = 0.15f;
    int32_t vibrato = 5;
    engine::Vec3 originalScale{1.0f};
    engine::Vec3 originalPosition{0.0f};
    engine::Ref<Custom_Melee_AI_1> custom_Melee_AI1;
    engine::Ref<Custom_Melee_AI_2> custom_Melee_AI2;

    void start() override;
    // The test key H knocks back without asking about the armour.
    void update() override;

    void apply_hit_back();
    void ApplyKnockback();
    void DeformAndShake();

private:
    bool armoured() const;
    void hit_back();
};
