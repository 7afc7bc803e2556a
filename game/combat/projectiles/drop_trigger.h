#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class RigidBody;
}
class Fall;

// Releases a held body and lets it fall as soon as something of the target layers enters.
class Drop_Trigger : public engine::Script {
public:
    engine::Ref<engine::RigidBody> rb;
    engine::LayerMask targetLayer = 0;
    engine::Ref<Fall> fall;

    void on_trigger_enter(engine::Collider& other) override;
};
