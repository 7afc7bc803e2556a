#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class RigidBody;
}

// Pushes a released body down hard, for one physics step.
class Fall : public engine::Script {
public:
    int32_t force = -8000;
    engine::Ref<engine::RigidBody> rb;

    void add_fall_force();
};
