// Frames of Useless's "Level_3", the first-person melee arena that sends the most chasers, as
// the game's autopilot plays it from two seconds in: the fight, before the arena is cleared and
// the next one loads. The scene and its prefabs come from the game's own scene builders. One
// iteration is one frame; `allocs_per_frame` counts the heap allocations of the measured frames,
// and `scene_changes` says whether the play left the scene meanwhile.

#include <benchmark/benchmark.h>

#include "bench/support/scene_frames.h"

namespace {

void BM_Frame(benchmark::State& state) {
    bench::play_scene_frames(state, {"Useless", "Level_3", 120, 0x7362u});
}

}  // namespace

BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK_MAIN();
