/*
 * Starts one endless yoyo tween from the hand's local position at start; with the defaults each
 * leg covers 10 units in 0.5 seconds.
 */
#include "game/core/ui/hand_pointer_movement.h"

#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"

void HandPointerMovement::start() {
    engine::Transform& t = transform();
    engine::tween_local_position(t, t.local_position() + t.right() * moveDistance, moveDuration)
        .set_ease(engine::Ease::InOutSine)
        .set_loops(-1, engine::LoopType::Yoyo)
        .set_unscaled(true);
}
