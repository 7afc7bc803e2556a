#pragma once

#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace scenes {

// What the runner reports of a game in play, beyond frames and time: it looks at the game
// after every frame, says where the game stands in a progress line, and sums the run up.
class PlayWatcher {
public:
    virtual ~PlayWatcher() = default;
    virtual void frame(engine::Runtime& runtime) = 0;
    virtual std::string progress(engine::Runtime& runtime) const = 0;
    virtual std::vector<std::string> summary(engine::Runtime& runtime) const = 0;
};

}  // namespace scenes
