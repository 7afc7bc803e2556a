#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
}

// A pooled step sound each time the third-person walk's foot curve crosses zero; a curve that
// rests on zero is silent.
class Third_Person_Foot_Step : public engine::Script {
public:
    float max_volume = 1.0f;
    float min_volume = 0.2f;
    std::string step_sound_pool_tag;
    engine::Ref<engine::Animator> Animator;
    float _lastFootstep = 0.0f;
    // The animator float that carries the foot curve.
    std::string Footstep = "Footstep";
    float footstep = 0.0f;

    void update() override;
};
