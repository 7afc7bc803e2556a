#pragma once

// A game's play scene as the runner plays it, for the frame benchmarks of the games that have
// no benchmark of their own.

#include <cstdint>

namespace benchmark {
class State;
}

namespace bench {

struct ScenePlay {
    const char* game;
    const char* scene;
    // Frames played before the measured ones: long enough for the fight to be under way.
    int warm_up_frames;
    uint64_t seed;
};

// Registers `play.game` with its autopilot in a fresh launch (its saves in a directory of its
// own), loads `play.scene`, plays the warm-up, then one frame per iteration. Counters: the objects
// alive at the end, scene changes during the measured frames, and `allocs_per_frame`.
void play_scene_frames(benchmark::State& state, const ScenePlay& play);

}  // namespace bench
