/*
 * Looks up the entries bound to an event name and runs their calls; clips get here through the
 * exposed SendEvent.
 */
#include "game/player/controller/animation_event.h"

#include "engine/core/errors.h"
#include "engine/core/guard.h"

namespace Brask::Systems {

AnimationEvent::AnimationEvent() {
    expose("SendEvent", [this](const std::string& name) { SendEvent(name); });
}

void AnimationEvent::SendEvent(std::string_view CallName) {
    for (std::size_t i = 0; i < AnimationEvents.size(); ++i) {
        const auto& entry = AnimationEvents[i];
        // Tested before the name, so an empty entry raises even for an unrelated event, after
        // earlier matches have already run.
        if (!entry)
            throw engine::NullReferenceError("AnimationEvents entry " + std::to_string(i) + " is empty");
        if (entry->EventCallName != CallName) continue;
        for (const auto& call : entry->CallEvent)
            if (call) engine::guarded(call);
    }
}

}  // namespace Brask::Systems
