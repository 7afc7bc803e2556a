#include "bench/support/scene_frames.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "scenes/catalog.h"

namespace bench {

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

void play_scene_frames(benchmark::State& state, const ScenePlay& play) {
    engine::log::set_console(false);
    engine::RuntimeSettings settings;
    settings.seed = play.seed;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (std::string("arena-bench-") + play.game);
    std::filesystem::remove_all(dir);
    settings.save_dir = dir;
    {
        engine::Runtime rt(settings);
        if (!scenes::register_game(rt, play.game, true) || !rt.scenes().load(play.scene)) {
            state.SkipWithError("the game or its scene is missing");
            return;
        }
        for (int i = 0; i < play.warm_up_frames; ++i) rt.step(kFrame);

        std::string scene = rt.scenes().active_name();
        int changes = 0;
        FrameAllocations allocs;
        for (auto _ : state) {
            rt.step(kFrame);
            const engine::Scene* now = rt.scenes().active_scene();
            if (now && now->name != scene) {
                ++changes;
                state.PauseTiming();
                scene = now->name;
                state.ResumeTiming();
            }
        }
        allocs.report(state, state.iterations());
        state.counters["objects"] = static_cast<double>(rt.object_count());
        state.counters["scene_changes"] = changes;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace bench
