#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/script.h"

namespace Brask::Systems {

// Relays a named animation event to the event lists the scene bound to that name.
class AnimationEvent : public engine::Script {
public:
    struct AnimEvents {
        std::string EventCallName;
        // Scene-bound calls, run in order.
        std::vector<std::function<void()>> CallEvent;
    };

    // Animation clips reach SendEvent by name with the call name as their text argument.
    AnimationEvent();

    // An empty entry is scene data that was never filled in.
    std::vector<std::optional<AnimEvents>> AnimationEvents;

    // Runs, in order, the calls of every entry named CallName (exact match). An empty entry
    // raises a null-reference error and ends the relay there.
    void SendEvent(std::string_view CallName);
};

}  // namespace Brask::Systems
