#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/hit_feedback_ports.h"

namespace engine {
class Image;
}

// The full-screen hurt overlay of the first-person player: a flash of its alpha, stronger the
// lower the health.
class Get_Hurt_Screen : public SingletonThrough<Get_Hurt_Screen, HurtScreenPort> {
public:
    enum class FlashState : int32_t { None = 0, TransitionToMax = 1, HoldAtMax = 2, TransitionToMin = 3 };

    // Only the alpha of its colour changes.
    engine::Ref<engine::Image> screen_get_hurt_image;
    float transitionToMaxDuration = 0.15f;
    float holdDuration = 0.2888f;
    float transitionToMinDuration = 0.3888f;
    FlashState currentState = FlashState::None;
    engine::RoutineHandle currentTransition;

    // A flash that peaks at 1 - the health share. One that comes while the last is fading out
    // takes over from its current alpha at the same speed; during a rise or hold both run.
    void screen_flash() override;

private:
    float alpha() const;
    void set_alpha(float alpha);
    engine::Routine flash(float target, float rise);
};
