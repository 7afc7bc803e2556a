#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/media/audio_clip.h"

namespace engine {
class AudioSource;
}
class Custom_Slender_AI_IO_Type_1;

// The brawler's punch. One punch at a time, paced so that each takes attackInterval; the hit
// lands at the clip's on_apply_damage event, and a few punches in a hundred explode for triple
// damage.
class Custom_Slender_AI_Attack_IO_Type_1 : public engine::Script {
public:
    int32_t damage = 20;
    engine::Ref<Custom_Slender_AI_IO_Type_1> custom_Slender_AI_IO_Type_1;
    float attackInterval = 2.0f;
    bool isAttacking = false;
    // The attack trigger and the name of its clip.
    std::string attack_animation_name = "ATTACK";
    std::string blendtree_animation_name = "BLEND_TREE";
    // The animator float that scales the attack clip.
    std::string attack_speed_animation_name = "ATTACK_SPEED";
    // Per cent of the punches that explode.
    int32_t explosion_chance_punch = 7;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipHandle punch_clip;
    engine::Ref<engine::Object> attack_point;
    engine::Prefab explosion;
    float original_attack_animation_duration = 0.0f;
    float new_attack_states_speed = 0.0f;
    float adjust_attack_animation_duration = 0.0f;
    float timer = 0.0f;
    // The damage-number style of the hit numbers.
    std::string damage_text_Prefab;
    float damage_text_scale = 0.55f;
    float damage_text_original_scale = 0.55f;

    void awake() override;
    void start() override;

    // Every frame while the brain has a live fighter and an opponent; starts a punch when due.
    void update_attack();
    // Lets go of the punch once the brain has lost its opponent.
    void stop_attack();
    // The clip's hit moment.
    void on_apply_damage();

private:
    engine::Routine punch_routine();
    engine::Routine explode_after_frame();
    void show_number(const engine::Object* point, int32_t value);

    engine::RoutineHandle punch_;
};
