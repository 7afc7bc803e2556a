// One frame of Harvoc_Fight's busiest play scene, "Fight_Arena": the monster fight: the farm and the ring of the first level, the autopilot farming and fighting.
// The scene and its prefabs come from the game's own scene builders. One iteration is one
// frame; `allocs_per_frame` counts the heap allocations of the measured frames.

#include <benchmark/benchmark.h>

#include "bench/support/scene_frames.h"

namespace {

void BM_Frame(benchmark::State& state) {
    bench::play_scene_frames(state, {"Harvoc_Fight", "Fight_Arena", 600, 0x23561u});
}

}  // namespace

BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Iterations(600);

BENCHMARK_MAIN();
