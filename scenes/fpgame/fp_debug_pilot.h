#pragma once

#include "engine/core/maths.h"
#include "engine/core/script.h"

namespace scenes::fpgame {

// The demo player of the touch-control test scene: a finger goes down on the on-screen stick,
// drags forward into the run zone and holds there a while, lifts, and the left button taps the
// test punch; then it starts over.
class FpDebugPilot : public engine::Script {
public:
    // Screen points: the middle of the stick and of the run zone above it.
    engine::Vec2 stick_centre{300.0f, 300.0f};
    engine::Vec2 run_zone_centre{300.0f, 500.0f};
    // Seconds the finger holds in the run zone.
    float hold_time = 3.0f;
    // Seconds between the lift and the next press.
    float rest_time = 2.0f;

    void update() override;
    void on_disable() override;

private:
    float clock_ = 0.0f;
    int stage_ = 0;
};

}  // namespace scenes::fpgame
