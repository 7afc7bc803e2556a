// Frames of Harvoc_Fight's "Fight_Arena", the one scene of the monster fight: the farm, the ring and the
// levels, as the game's autopilot plays it after ten seconds of play. The scene and its prefabs come from the
// game's own scene builders. One iteration is one frame; `allocs_per_frame` counts the heap allocations of
// the measured frames, and `scene_changes` says whether the play left the scene meanwhile.

#include <benchmark/benchmark.h>

#include "bench/support/scene_frames.h"

namespace {

void BM_Frame(benchmark::State& state) {
    bench::play_scene_frames(state, {"Harvoc_Fight", "Fight_Arena", 600, 0x23561u});
}

}  // namespace

BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Iterations(600);

BENCHMARK_MAIN();
