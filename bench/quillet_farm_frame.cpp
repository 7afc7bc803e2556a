// One frame of Velmora_Quillet's busiest play scene, "Farm": the hero-fight farm: the carousel's hero against the farm monsters the spawn loop sends, the autopilot pressing the fight button.
// The scene and its prefabs come from the game's own scene builders. One iteration is one
// frame; `allocs_per_frame` counts the heap allocations of the measured frames.

#include <benchmark/benchmark.h>

#include "bench/support/scene_frames.h"

namespace {

void BM_Frame(benchmark::State& state) {
    bench::play_scene_frames(state, {"Velmora_Quillet", "Farm", 600, 0x23681u});
}

}  // namespace

BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Iterations(600);

BENCHMARK_MAIN();
