#pragma once

namespace engine {
class Object;
class Runtime;
}  // namespace engine

namespace combat_ai {

// The first active object tagged "Player", for the brains' per-frame target search. The find
// is remembered for the launch while that object stays active and tagged, so a field of
// creeps costs one check per brain rather than a walk over every object; a miss is walked
// again at most once per frame.
engine::Object* first_player(engine::Runtime& runtime);

}  // namespace combat_ai
