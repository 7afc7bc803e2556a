#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/media/audio_clip.h"
#include "engine/physics/physics_layers.h"
#include "game/combat/ai/combo_animation.h"

namespace engine {
class AudioSource;
}
class Custom_Range_AI_Type_1;
class Extra_combo;
class Muzzle_Generator;

// The ranged creep's attack. A range action raises the aim, fires a burst of ray shots with a
// random spread from the muzzle, then waits before the brain may start the next one. A shot
// that reaches the player damages the brain's target.
class Custom_Range_AI_Attack_Type_1 : public engine::Script {
public:
    std::string impact_pool_tag;
    std::string impact_sound_pool_tag;
    engine::LayerMask obstacleLayerMask = 0;
    engine::LayerMask target_layerMask = 0;
    // The muzzle the shots are cast from.
    engine::Ref<engine::Object> ray_start_point;
    // Added to every shot's direction, before the random spread.
    engine::Vec3 defaultOffset{0.0f};
    float randomOffsetRange = 0.5f;
    bool waiting_next_action = false;
    float next_action_wait_time = 5.0f;
    float aim_time = 1.0f;
    engine::Ref<Muzzle_Generator> muzzle_Generator;
    engine::Ref<Extra_combo> extra_Combo;
    engine::Ref<Custom_Range_AI_Type_1> custom_range_AI_Type_1;
    float damage = 20.0f;
    // Seconds between the shots of a burst.
    float attackInterval = 2.0f;
    int32_t fire_each_action = 1;
    float lastAttackInterval = 0.0f;
    engine::RoutineHandle firesCoroutine;
    int32_t current_combo = 0;
    bool isAttacking = false;
    // The fire state (played by name) and the trigger reset when the fire stops.
    std::string fire_animation_name = "FIRE";
    // The tag of the animator's fire states.
    std::string attack_stats_tag = "FIRE";
    std::string aim_trigger_name = "AIM";
    std::string aim_stats_tag = "AIM";
    std::vector<ComboAnimation> comboAnimations;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipHandle hit_clip;
    float timer = 0.0f;
    std::string damage_text_Prefab;
    float damage_text_scale = 0.35f;
    bool is_on_action = false;
    bool isInAimState = false;
    bool isAnimationEventTriggered = false;

    void awake() override;

    // Starts a range action unless one is still aiming.
    void on_range_action();
    // Lets go of the fire once the brain has no opponent.
    void stop_attack();
    void reset();
    void init();
    void oAttackAnimationEvent(int combo);
    void SetCurrentComboIndex(int index);
    // A shot that reached the target.
    void on_apply_damage(int combo);
    // An impact effect from the pool at the pose, going back on its own timer.
    void generate_impact(const engine::Vec3& position, const engine::Quat& rotation);
    // The first entry's clip paces every entry.
    void set_combo_speed();

    // Whether the burst or the wait after it is still running.
    bool action_running() const;
    // Forgets an action whose routines are gone (they stop with the object), so a reused
    // creep can act again.
    void clear_finished_action();

private:
    engine::Routine fires();
    engine::Routine wait_next_action();
    engine::Routine after_hit_frame();
    void shoot();
    void start_wait_and_blend_back();

    engine::RoutineHandle waitCoroutine_;
};
