#pragma once

#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace Brask::Systems {

// A trigger volume below or around the level that kills what falls into it through both player
// health components. Only the slider bar is lowered; the image bar keeps what it showed.
class Player_OutOfBoundary_Death_Trigger : public engine::Script {
public:
    engine::LayerMask triggerLayerMask = 0;

    void on_trigger_enter(engine::Collider& other) override;
};

}  // namespace Brask::Systems
