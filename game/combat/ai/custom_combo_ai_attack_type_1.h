#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/media/audio_clip.h"
#include "game/combat/ai/combo_animation.h"

namespace engine {
class AudioSource;
class Object;
}  // namespace engine
class Custom_Combo_AI_Type_1;
class Extra_combo;

// The attack beside a melee brain. One attack at a time: it fires the attack trigger, waits for
// the animation to report its hit moment, and paces the next so an attack takes attackInterval.
// Damage lands at the animation's on_apply_damage event, routed by game type.
class Custom_Combo_AI_Attack_Type_1 : public engine::Script {
public:
    engine::Ref<Extra_combo> extra_Combo;
    // The brain whose animator, target and state the attack uses.
    engine::Ref<Custom_Combo_AI_Type_1> custom_Combo_AI_IO_Type_1;
    float damage = 20.0f;
    float attackInterval = 2.0f;
    float lastAttackInterval = 0.0f;
    int32_t current_combo = 0;
    bool isAttacking = false;
    std::string attack_trigger_name = "ATTACK";
    // The tag of the animator's attack states.
    std::string attack_stats_tag = "ATTACK";
    std::vector<ComboAnimation> comboAnimations;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipHandle punch_clip;
    float timer = 0.0f;
    // The damage-number style of the hit numbers.
    std::string damage_text_Prefab;
    float damage_text_scale = 0.35f;
    bool isAnimationEventTriggered = false;

    void awake() override;

    // Every frame while the target is in reach; starts an attack when none runs.
    void update_attack();
    // Lets go of the attack once the brain has no opponent.
    void stop_attack();
    void reset();
    void init();
    void oAttackAnimationEvent(int combo);
    void on_apply_damage(int combo);
    void SetCurrentComboIndex(int index);
    // Sets each clip's speed float so that it plays in attackInterval / multiplier.
    void set_combo_speed();

private:
    engine::Routine attack_routine();
    engine::Routine after_hit_frame();
    // The entry of a 1-based combo index, or null with an error logged.
    const ComboAnimation* combo_entry(int combo) const;
    void show_number(const engine::Object* point, float value);

    engine::RoutineHandle attack_;
};
