/*
 * Plays queued outcomes back in place of real collision: each accepted move takes the front one,
 * shifts the object, passes the hits to the hooks, then finishes with the achieved velocity.
 */
#include "engine/physics/scripted_mover.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/rigid_body.h"

namespace engine {

void ScriptedMover::script(Outcome outcome) { script_.push_back(std::move(outcome)); }

std::unique_ptr<btCollisionShape> ScriptedMover::build_shape(const Vec3& /*scale*/) const { return nullptr; }

bool ScriptedMover::frame_contains(const Vec3& /*point*/, const Vec3& /*scale*/) const { return false; }

MoverFlags ScriptedMover::move(const Vec3& displacement) {
    if (refuse(displacement)) return MoverFlags::None;
    requests_.push_back(displacement);
    Outcome outcome;
    if (!script_.empty()) {
        outcome = std::move(script_.front());
        script_.pop_front();
    }
    const Vec3 achieved = outcome.achieved.value_or(displacement);
    transform().set_position(transform().position() + achieved);
    for (MoverHit& hit : outcome.hits) {
        hit.mover = this;
        if (hit.move_direction == Vec3{0.0f}) hit.move_direction = maths::normalize_safe(displacement);
    }
    // A hook can destroy this mover, so self is checked before members are touched again; the
    // flags returned come from the local outcome.
    const Ref<ScriptedMover> self(this);
    if (!deliver_hits(outcome.hits) || !self) return outcome.flags;
    const float dt = runtime().delta_time();
    // Achieving 0.5 in a dt of 0.02 gives a speed of 25; a zero dt gives zero velocity instead of
    // dividing by it.
    finish_move(outcome.flags, dt > 0.0f ? achieved / dt : Vec3{0.0f});
    return outcome.flags;
}

}  // namespace engine
