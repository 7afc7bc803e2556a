#pragma once

#include <string>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
}
class PlayerController;

// Feeds the third-person model's directional blend ("X", "Y", "SPEED") from the mover's input:
// small components are dropped, a weak stick is raised to a walking blend, and both floats
// ease toward the input.
class Third_Person_Animation : public engine::Script {
public:
    float min_move_threshold = 0.35f;
    float trigger_set_min_animation_speed_magnitude_threadshold = 0.8f;
    float set_min_animation_speed_when_input_magnitude_lower_than_threadshold = 0.8f;
    engine::Ref<engine::Animator> anim;
    engine::Ref<PlayerController> controller;
    engine::Vec2 movement{0.0f};
    float lerpSpeed = 5.0f;
    float minMovementThreshold = 0.1f;
    // Read for running; set by the scene.
    engine::Ref<PlayerController> playerController;
    std::string run_animation_bool_name = "RUN";

    void awake() override;
    void update() override;
};
