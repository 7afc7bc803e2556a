#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class Animator;
class Collider;
class NavAgent;
class Object;
class Runtime;
class Transform;
}  // namespace engine
class PlayerHealthPort;

// What the two first-person chasers share: the hit window's sphere test, the blow to the
// player with its block, and the walk after the player. Each chaser keeps its own decisions.
namespace chaser {

// The players already struck in the open hit window, so a player inside two attack points'
// spheres (or in one for many frames) is hit once per window.
class StruckSet {
public:
    bool contains(const PlayerHealthPort& target) const;
    void add(PlayerHealthPort& target);
    void clear() { struck_.clear(); }
    std::size_t size() const { return struck_.size(); }

private:
    std::vector<engine::Ref<PlayerHealthPort>> struck_;
};

// Strikes every not yet struck player whose collider on `mask` lies within `range` of `point`.
// `scratch` is the caller's buffer, so a window held open for many frames allocates nothing.
void strike_around(engine::Runtime& runtime, const engine::Vec3& point, float range, engine::LayerMask mask,
                   int32_t damage, StruckSet& struck, std::vector<engine::Collider*>& scratch);

// One blow of `damage` to the player, through the block: the health, the HUD bar, the hurt
// flash and a camera shake. A full block only shakes the camera.
void strike_player(PlayerHealthPort& target, int32_t damage);

// The walk's state that the chasers carry as fields.
struct Walk {
    bool& stop_chase;
    float& lastStateChangeTime;
    float distanceTotarget;
    float stoppingBuffer;
    float stateChangeDelay;
    float start_accleration;
    float stop_accleration;
    float rotate_speed;
};

// Eases "SPEED" up while walking and down once stopped near the player (clearing the path when
// it is still), with a hold so a player at the edge of reach does not flicker the chaser between
// the two; turns the body toward the path's next corner.
void walk(engine::NavAgent& agent, engine::Animator* animator, engine::Transform& body, Walk walk, float now,
          float dt);

// "ATTACK1"/"ATTACK2" and friends: set a bool only when it differs.
void set_flag(engine::Animator* animator, const char* name, bool value);

}  // namespace chaser
