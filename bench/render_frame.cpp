// What drawing costs per frame: the shooter's "Level_1" (without the demo player) with 100 more
// melee creeps around the player, seen through the player's camera. Two figures: collecting the
// frame into a draw list (the scene walk, shapes and shading; no window needed), and collecting
// plus drawing it in a 1280 x 720 window, waiting until the drawing is done (software OpenGL
// under a virtual X server in CI). Without a display the drawing benchmark is left out, with a
// line saying so. No target: figures to watch.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/render/display_module.h"
#include "engine/render/draw_list.h"
#include "engine/render/scene_collector.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/flow/player_health.h"
#include "game/flow/loot_manager.h"
#include "scenes/catalog.h"
#include "scenes/shooter/shooter_scenes.h"

namespace {

using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 30;
constexpr int kCreeps = 100;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr uint64_t kSeed = 0x5407u;

// The level with its crowd, a few frames in.
struct Crowd {
    std::unique_ptr<engine::Runtime> rt;

    Crowd() {
        engine::log::set_console(false);
        engine::RuntimeSettings settings;
        settings.seed = kSeed;
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "arena-bench-render-frame";
        std::filesystem::remove_all(dir);
        settings.save_dir = dir;
        rt = std::make_unique<engine::Runtime>(settings);
        rt->app().set_screen_size(kWidth, kHeight);
        engine::InputState::of(*rt).set_screen_size(kWidth, kHeight);
        scenes::register_game(*rt, "Prendak_3D_Shooting_Gun", false);
        rt->scenes().load("Level_1");
        rt->step(kFrame);
        const Vec3 centre = rt->find_first<Player_Health>()->transform().position();
        for (int i = 0; i < kCreeps; ++i) {
            const float angle = rt->random().range(0.0f, 2.0f * engine::maths::kPi);
            const float radius = rt->random().range(3.0f, 17.0f);
            Vec3 at{centre.x + radius * std::sin(angle), 0.0f, centre.z + radius * std::cos(angle)};
            at.x = engine::maths::clamp(at.x, -19.0f, 19.0f);
            at.z = engine::maths::clamp(at.z, -19.0f, 19.0f);
            engine::Object& creep =
                rt->instantiate(scenes::shooter::creep_prefab(false), at, engine::maths::kIdentity);
            creep.get<AI_Health_Creep>()->init_ai_health();
            creep.get<Loot_Manager>()->init_loot();
        }
        for (int i = 0; i < kWarmUpFrames; ++i) rt->step(kFrame);
    }
};

void BM_CollectFrame(benchmark::State& state) {
    Crowd crowd;
    engine::SceneCollector collector(*crowd.rt);
    engine::DrawList frame;
    for (auto _ : state) {
        collector.collect(frame);
        benchmark::DoNotOptimize(frame.triangles.data());
    }
    state.counters["triangles"] = static_cast<double>(frame.triangles.size());
}

void BM_DrawFrame(benchmark::State& state, engine::Display* display) {
    Crowd crowd;
    engine::SceneCollector collector(*crowd.rt);
    engine::DrawList frame;
    for (auto _ : state) {
        collector.collect(frame);
        display->draw(frame);
        display->finish();
    }
    state.counters["triangles"] = static_cast<double>(frame.triangles.size());
    state.SetLabel(display->renderer_name());
}

}  // namespace

BENCHMARK(BM_CollectFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string error;
    std::unique_ptr<engine::DisplayModule> module = engine::DisplayModule::load(&error);
    std::unique_ptr<engine::Display> display;
    if (module) {
        engine::DisplaySettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        display = module->open(settings, &error);
    }
    // A machine without a display leaves the drawing out instead of failing it.
    if (display) {
        benchmark::RegisterBenchmark("BM_DrawFrame", BM_DrawFrame, display.get())
            ->Unit(benchmark::kMillisecond)
            ->Iterations(100);
    } else {
        std::printf("render_frame: drawing left out: %s\n", error.c_str());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    display.reset();
    return 0;
}
