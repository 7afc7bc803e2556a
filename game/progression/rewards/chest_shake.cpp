/*
 * Shakes the object's transform and, when the tween completes, fires the attached event, if there
 * is one, and logs the end.
 */
#include "game/progression/rewards/chest_shake.h"

#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "game/core/util/on_complete_event.h"

void ChestShake::ShakeChest() {
    // The callback checks a handle, because this script may be destroyed before the shake ends.
    engine::Ref<ChestShake> self = this;
    engine::shake_position(transform(), duration, engine::Vec3{strength}, vibrato, randomness, false, true,
                           engine::ShakeMode::Full)
        .on_complete([self] {
            if (self) self->OnShakeComplete();
        });
}

void ChestShake::OnShakeComplete() {
    if (onCompleteEvent) onCompleteEvent->onCompleteevent_method();
    engine::log::info("Shake complete!");
}
