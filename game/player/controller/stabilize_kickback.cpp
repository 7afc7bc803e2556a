/*
 * Two motions share one local rotation: a routine turns it from its current pose to a kicked one,
 * while late_update keeps pulling it toward identity. The routine recomputes each step from fixed
 * end poses, so the pull does not accumulate during a kick.
 */
#include "game/player/controller/stabilize_kickback.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace Brask::Player {

engine::RoutineHandle StabilizeKickback::ApplyKickback(engine::Vec3 offset, float time, float speed) {
    // Set before the finite check, so a rejected offset, which returns an empty handle, still
    // changes the spring's speed.
    returnSpeed = speed;
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z)) return {};
    return start_routine(StartKickback(offset, time));
}

engine::Routine StabilizeKickback::StartKickback(engine::Vec3 offset, float time) {
    const engine::Quat s = transform().local_rotation();
    const engine::Quat e = s * engine::maths::euler(-offset);
    // A kick of no duration lands at once instead of dividing by zero.
    const bool instant = !(time > 0.0f);
    const float rate = instant ? 0.0f : 1.0f / time;
    float t = 0.0f;
    while (t < 1.0f) {
        t = instant ? 1.0f : t + runtime().delta_time() * rate;
        transform().set_local_rotation(engine::maths::slerp(s, e, t));
        co_await engine::next_frame();
    }
}

void StabilizeKickback::late_update() {
    const float step = runtime().delta_time() * returnSpeed;
    // Written as a negation so that a NaN step also leaves the rotation alone.
    if (!(step > 0.0f)) return;
    transform().set_local_rotation(
        engine::maths::slerp(transform().local_rotation(), engine::maths::kIdentity, step));
}

}  // namespace Brask::Player
