/*
 * Finds the player through a lookup kept in the runtime, rechecking the remembered object on each
 * call and searching by tag when it no longer qualifies.
 */
#include "game/combat/ai/player_target.h"

#include <cstdint>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace combat_ai {

namespace {
struct PlayerLookup {
    engine::Ref<engine::Object> found;
    // The maximum value means no miss yet, so a lookup in frame 0 still searches.
    uint64_t missed_frame = std::numeric_limits<uint64_t>::max();
};

bool still_player(const engine::Object& o) {
    return !o.destroying() && o.active_in_hierarchy() && o.compare_tag("Player");
}
}  // namespace

engine::Object* first_player(engine::Runtime& runtime) {
    PlayerLookup& lookup = runtime.class_state<PlayerLookup>();
    if (engine::Object* o = lookup.found.get(); o && still_player(*o)) return o;
    if (lookup.missed_frame == runtime.frame_count()) return nullptr;
    engine::Object* o = runtime.find_with_tag("Player");
    lookup.found = o;
    if (!o) lookup.missed_frame = runtime.frame_count();
    return o;
}

}  // namespace combat_ai
