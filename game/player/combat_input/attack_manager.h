#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
}

// A test component: a left click plays the punch on the upper-body layer.
class Attack_Manager : public engine::Script {
public:
    engine::Ref<engine::Animator> animator;

    void update() override;
};
