#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// The launch's ad network for the runner and the play tests: the simulated network in demo mode
// (every load succeeds, every ad pays), on a clock that moves with the frames' real time instead
// of the wall clock. Its callbacks still come from the network's own thread, but each frame only
// lets through what fell due by then, so one seed plays one game however fast the machine steps.
void install_demo_ad_network(engine::Runtime& runtime);

}  // namespace scenes
