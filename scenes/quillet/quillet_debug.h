#pragma once

#include <cstdint>

#include "engine/core/script.h"

namespace engine {
class Runtime;
}

namespace scenes::quillet {

// The developer scene of the farm's online services: the cloud store panel, the cloud function
// call, the economy tool, and the comeback daily panel, which keeps its claims under the same key
// as the farm's daily panel and so has a scene of its own.
inline constexpr const char* kDebugScene = "Quillet_Debug";

void build_debug(engine::Runtime& rt);

// The runner's switch for the debug scene's demo player.
void set_debug_autopilot(engine::Runtime& rt, bool on);

// Goes through the tools once each: saves, loads, lists and deletes the cloud keys, then lists
// the economy's items, finds one, sets and reads the balance, and claims the comeback reward
// whenever one is offered.
class QuilletDebugAutopilot : public engine::Script {
public:
    // Real seconds between two steps, long enough for a reply.
    float step_pause = 1.5f;

    void update() override;

    int32_t steps_done() const { return step_; }

private:
    float since_step_ = 0.0f;
    int32_t step_ = 0;
    bool key_down_ = false;
};

}  // namespace scenes::quillet
