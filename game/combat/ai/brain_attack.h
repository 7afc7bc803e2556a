#pragma once

#include <cstddef>
#include <string>

namespace engine {
class Animator;
class Object;
}  // namespace engine

// What the melee and the ranged attack components do the same way.
namespace combat_ai {

// A blow of `damage` to the shooter's player: its health, and its HUD bar while that shows any
// health left. False when `target` is not a player.
bool damage_player(engine::Object& target, float damage);

// Whether a 1-based combo index names one of `count` combo animations of `owner`; an index that
// names none is logged as an error.
bool combo_index_valid(const engine::Object& owner, int combo, std::size_t count);

// An animator still in an attack state (tagged `attack_tag`) lets go of `attack_trigger` and is
// sent back to the blend tree.
void leave_attack_state(engine::Animator* animator, const std::string& attack_tag,
                        const std::string& attack_trigger, const std::string& blend_tree_trigger);

}  // namespace combat_ai
