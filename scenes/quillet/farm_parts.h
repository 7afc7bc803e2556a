#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {
class Object;
class Runtime;
}  // namespace engine
class Upgrade_And_Envolution_Manager;

namespace scenes::quillet {

// The parts of a farm monster the pool, the spawner, the fight switch and the boss spawner deal
// with: its pool tag, the other side's fighter tag and the melee brain those switches wake.
// The farm's own prefab adds the body, the pool reset and the payout on top.
void farm_monster_base(engine::Object& root, const std::string& pool_tag);

// One monster kind of the farm's upgrade panel.
struct FarmKind {
    const char* id;
    const char* tag;
    // The pool tag that takes over once this kind evolves.
    const char* next_tag;
    int32_t index;
    int32_t evolve_at;
    int32_t price;
    int32_t evolution_price;
};

// The farm's upgrade panel on holder: the manager with its sound and notification, and per kind
// an entry (price, count, upgrade button, red dot) and an evolution entry (evolve button, price,
// red dot), each widget on an object of its own. The clips are "insufficient" and "purchase".
// Nothing is initialised and every entry stays as made (shown).
Upgrade_And_Envolution_Manager& farm_panel(engine::Runtime& rt, engine::Object& holder,
                                           std::span<const FarmKind> kinds);

}  // namespace scenes::quillet
