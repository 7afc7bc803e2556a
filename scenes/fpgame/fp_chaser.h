#pragma once

#include <memory>
#include <optional>

#include "engine/core/prefab.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class AnimatorController;
class Object;
}  // namespace engine

namespace scenes::fpgame {

inline constexpr int kChaserLayer = 12;

// How a chaser is built. The defaults are the arenas' chaser; a test bench may change the
// timings and the tuning it does not test.
struct ChaserBuild {
    // The swing: its length, and the share of it during which the blow lands. A long wind-up lets
    // a block raised when the swing starts be held long enough to stop it.
    float swing_seconds = 1.4f;
    float counter_seconds = 1.6f;
    float hit_opens = 0.45f;
    float hit_closes = 0.6f;
    // A breath after each swing before the next, and the walk-back state of the first brain.
    bool recover_and_back_off = true;
    float stopping_distance = 1.4f;
    // The agent's speed by brain; unset keeps the agent's own.
    std::optional<float> first_speed = 3.2f;
    std::optional<float> second_speed = 2.6f;
    // Unset keeps the brain's own.
    std::optional<float> chase_distance = 60.0f;
    // Where the blows come from: ahead of the chest, and the second brain's point to the side.
    float reach = 0.9f;
    float side = 0.4f;
    float limb_radius = 0.45f;
    // The layers the blows land on: the arenas' player.
    engine::LayerMask target_mask = 1u << 9;
    // The arenas' tuning: the faction tag, the first brain's back-off and hyper armour, the second's
    // lasting armour and lighter blow.
    bool arena_tuning = true;
};

// The chaser's animator: "Locomotion" (looping), "ATTACK1" (the swing, its hit window between
// EnableAttack and DisableAttack), "ATTACK2" (the counter from any state, with Attack_Animation),
// "HIT_BACK", and with recover_and_back_off "Recover" after each swing and "BACKWARD"; bools
// "ATTACK1", "ATTACK2", "BACKWARD", float "SPEED".
std::shared_ptr<engine::AnimatorController> chaser_controller(const ChaserBuild& build = {});

// The melee chaser in its hazmat suit, chasing `target`: the first brain, or the second one
// with its lasting armour. A root on the chaser layer with its agent, animator, fighter health
// labelled "Injured_hazmat_suit", knock-back and brain, its attack points "AttackPoint" (and
// "AttackPoint2" for the second brain), and a limb "Body" (sphere, kinematic body, contact
// detector) on the same layer.
engine::Prefab chaser_prefab(bool second_brain, const ChaserBuild& build = {},
                             engine::Object* target = nullptr);

}  // namespace scenes::fpgame
