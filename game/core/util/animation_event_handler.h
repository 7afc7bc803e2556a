#pragma once

#include <deque>

#include "engine/core/script.h"
#include "engine/core/signal.h"

// Lets an animation clip fire one of several scene-bound event lists by index.
class AnimationEventHandler : public engine::Script {
public:
    // A deque, so the scene can add lists in place (a signal cannot be moved).
    std::deque<engine::Signal<>> animationEvents;

    void awake() override;

    // Indices outside the list are ignored: a clip edited out of step with its handler must not
    // break the animation.
    void HandleAnimationEvent(int index);
};
