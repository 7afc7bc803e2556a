// One frame of Velmora_Dustrel's busiest play scene, "Level_5": the brawler level with the longest enemy line, heroes and enemies fighting under the autopilot.
// The scene and its prefabs come from the game's own scene builders. One iteration is one
// frame; `allocs_per_frame` counts the heap allocations of the measured frames.

#include <benchmark/benchmark.h>

#include "bench/support/scene_frames.h"

namespace {

void BM_Frame(benchmark::State& state) {
    bench::play_scene_frames(state, {"Velmora_Dustrel", "Level_5", 600, 0x13571u});
}

}  // namespace

BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Iterations(600);

BENCHMARK_MAIN();
