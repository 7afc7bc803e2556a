#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AnimatorController;
class Object;
}  // namespace engine

namespace scenes::shooter {

// The melee creep's animator: "BLEND_TREE" (locomotion, looping), "Punch1" (combo 1, 1 s clip,
// its hit reported at 0.3 and dealt at 0.5, speed float "PUNCH_SPEED") and "Kick2" (combo 2,
// the extra combo, 1.2 s, speed float "KICK_SPEED"), both tagged "ATTACK"; the triggers
// "ATTACK", "SWITCH_TO_BLEND_TREE" and "EXTRA_COMBO" and the float "SPEED".
std::shared_ptr<engine::AnimatorController> melee_controller();

struct MeleeCreepOptions {
    int32_t faction = 1;
    // Sleeps until its view cone sees the player.
    bool view_cone = true;
    bool patrol = false;
    bool extra_combo = true;
    std::string pool_tag = "Troll";
};

// One melee creep on the creep layer: brain, attack (and extra combo), creep health with a text
// point and a world-space bar, loot, agent (stopping distance 2), animator, ragdoll limbs "Hips",
// "Hips/Spine" and "Hips/Spine/Head" (tagged "Head"), each a body, a sphere collider and a
// contact detector; a view cone child "Eyes" at 1.5 m (radius 20, angle 90, seeing the player
// layer, blocked by walls), a patrol, and the freeze debuff; ready for the pool's reset.
void build_melee_creep(engine::Object& root, const MeleeCreepOptions& options);

}  // namespace scenes::shooter
