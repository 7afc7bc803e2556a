#pragma once

#include <cstdint>

namespace engine {
class Runtime;
}

namespace scenes {

// Where the demo server clock starts: 2025-03-01T09:00:00Z, so no log depends on the day of
// the run.
inline constexpr std::int64_t kDemoServerStartMs = 1740819600000;

// The launch's online services for the runner and the play tests: the simulated backend with
// sign-in and the server time answering after a short latency, on a clock the frames' real time
// moves instead of the wall clock. Its server clock starts at kDemoServerStartMs.
void install_demo_online_backend(engine::Runtime& runtime);

}  // namespace scenes
