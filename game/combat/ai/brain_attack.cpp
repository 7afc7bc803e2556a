#include "game/combat/ai/brain_attack.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/core/shooter_player_health.h"

namespace combat_ai {

bool damage_player(engine::Object& target, float damage) {
    ShooterPlayerHealth* player = target.get<ShooterPlayerHealth>();
    if (!player) return false;
    player->takeDamage(damage);
    player->lower_hud_bar(damage);
    return true;
}

bool combo_index_valid(const engine::Object& owner, int combo, std::size_t count) {
    // Checking for at least 1 first keeps a negative number from becoming a huge size_t in the
    // cast.
    if (combo >= 1 && static_cast<std::size_t>(combo) <= count) return true;
    engine::log::error("Combo index " + std::to_string(combo) + " names no combo animation of " +
                       owner.name() + " (it has " + std::to_string(count) + ").");
    return false;
}

void leave_attack_state(engine::Animator* animator, const std::string& attack_tag,
                        const std::string& attack_trigger, const std::string& blend_tree_trigger) {
    if (!animator || !animator->current_state(0).has_tag(attack_tag)) return;
    animator->reset_trigger(attack_trigger);
    animator->set_trigger(blend_tree_trigger);
}

}  // namespace combat_ai
