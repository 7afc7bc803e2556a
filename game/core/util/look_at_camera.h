#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Object;
}

// Turns its object smoothly toward a target each frame, upright by default (billboards, name
// plates). The scene sets the target.
class look_at_target : public engine::Script {
public:
    engine::Ref<engine::Object> target;
    float rotationSpeed = 5.0f;
    // Ignores the height difference, so the object only turns about the vertical.
    bool lockYAxis = true;

    void update() override;
};

// The same turning, toward the main camera it finds on its first frame.
class Look_At_Camera : public engine::Script {
public:
    engine::Ref<engine::Object> target;
    float rotationSpeed = 5.0f;
    bool lockYAxis = true;

    void start() override;
    void update() override;
};
