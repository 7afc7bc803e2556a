#pragma once

#include "engine/core/maths.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace Brask::Player {

// A spring in the camera chain: every frame it pulls its transform's local rotation back to
// rest, so kicks given to that transform fade out.
class StabilizeKickback : public engine::Script {
public:
    float returnSpeed = 2.0f;

    // Kicks this transform by -offset degrees over time seconds, then springs back at
    // returnSpeed.
    engine::RoutineHandle ApplyKickback(engine::Vec3 offset, float time, float returnSpeed);
    void late_update() override;

private:
    engine::Routine StartKickback(engine::Vec3 offset, float time);
};

}  // namespace Brask::Player
