#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Object;
}

// Keeps a world-space sprite turned toward its target about the vertical axis only, so it
// never tilts toward a camera above or below it.
class SpriteLookAt : public engine::Script {
public:
    // Whose position it faces.
    engine::Ref<engine::Object> target;

    void update() override;
};
