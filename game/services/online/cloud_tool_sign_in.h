#pragma once

#include <functional>

namespace engine {
class Component;
}

// The developer tools' own start-up: initialise the online services, then sign in anonymously,
// then run next. A failure of either step is not handled: it is raised as an error on the game
// thread and next never runs. Dropped when owner is gone.
void cloud_tool_sign_in(engine::Component& owner, std::function<void()> next);
