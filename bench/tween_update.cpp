// Frame cost with many tweens running (the frames are otherwise empty), and the cost of tweens
// started and finished during play, which the record pool keeps from growing.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

void BM_FloatTweensRunning(benchmark::State& state) {
    Runtime rt;
    const auto count = static_cast<std::size_t>(state.range(0));
    // Sized once and never grown: the tweens hold raw pointers to its elements, which a
    // reallocation would leave dangling.
    std::vector<float> values(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &values[i];
        // The durations cycle from 1 to 7 (i = 9 gives 3), so the tweens do not all turn round in
        // the same frame. Endless loops keep the number running constant for the whole
        // measurement.
        tween_float(
            rt, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + static_cast<float>(i % 7))
            .set_loops(-1, LoopType::Yoyo);
    }
    // One step before timing keeps the first frame's work out of the result.
    rt.step(kFrame);
    for (auto _ : state) {
        rt.step(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FloatTweensRunning)->Arg(1000)->Arg(10000);

void BM_TransformTweensRunning(benchmark::State& state) {
    Runtime rt;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Object& o = rt.create_object("mover");
        // Two endless tweens on each object, one for position and one for scale, which is why the
        // item count below is doubled: 10000 objects make 20000 tween updates a frame.
        tween_position(o.transform(), Vec3{static_cast<float>(i), 1.0f, 0.0f}, 2.0f)
            .set_loops(-1, LoopType::Yoyo);
        tween_scale(o.transform(), 2.0f, 1.5f).set_loops(-1, LoopType::Yoyo);
    }
    rt.step(kFrame);
    for (auto _ : state) rt.step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_TransformTweensRunning)->Arg(10000);

// Short tweens started every frame, as hit effects and counters do: the pool recycles records.
void BM_TweensStartedAndFinishedEachFrame(benchmark::State& state) {
    Runtime rt;
    float value = 0.0f;
    const int per_frame = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A tween of 0.05 lasts about three frames of 1/60, so with 100 started per frame a few
        // hundred overlap. All of them read and write the same value, and completion puts it back
        // to 0 so that later tweens have a distance to cover again.
        for (int i = 0; i < per_frame; ++i)
            tween_float(
                rt, [&value] { return value; }, [&value](float x) { value = x; }, 1.0f, 0.05f)
                .on_complete([&value] { value = 0.0f; });
        rt.step(kFrame);
    }
    benchmark::DoNotOptimize(value);
    // Read after the loop: with records recycled, this stays near the number of tweens alive at
    // once instead of growing with the iterations.
    state.counters["pool"] = static_cast<double>(TweenSystem::of(rt).pool_size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweensStartedAndFinishedEachFrame)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
