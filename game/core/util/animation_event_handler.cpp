/*
 * Registers HandleAnimationEvent under its own name in awake(), then emits the signal found at the
 * index it is given.
 */
#include "game/core/util/animation_event_handler.h"

void AnimationEventHandler::awake() {
    expose("HandleAnimationEvent", [this](int index) { HandleAnimationEvent(index); });
}

void AnimationEventHandler::HandleAnimationEvent(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= animationEvents.size()) return;
    animationEvents[static_cast<std::size_t>(index)].emit();
}
