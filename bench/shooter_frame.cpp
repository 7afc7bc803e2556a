// The shooter's level frame under a crowd: "Level_1" as the game builds it (without the demo
// player), with N more melee creeps placed around the player, facing it, so they see it, chase
// it over the navigation mesh and strike it. The player is healed before every frame so the
// crowd never runs out of a target.
//
// One benchmark iteration is one frame; the time reported is wall time per frame. The counters
// say how much fighting the frames held: creeps chasing at the end and damage dealt per frame;
// `allocs_per_frame` counts the heap allocations of the measured frames.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "bench/support/alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/flow/loot_manager.h"
#include "game/flow/player_health.h"
#include "scenes/catalog.h"
#include "scenes/shooter/shooter_scenes.h"

namespace {

using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 30;
constexpr uint64_t kSeed = 0x5407u;
constexpr float kInnerRing = 3.0f;
constexpr float kOuterRing = 17.0f;

void heal(Player_Health& player) {
    player.currentHealth = player.maxHealth;
    player.isDead = false;
}

void BM_ShooterFrame(benchmark::State& state) {
    engine::log::set_console(false);
    engine::RuntimeSettings settings;
    settings.seed = kSeed;
    // A save directory of its own, so a run never touches the player's saves.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "arena-bench-shooter-frame";
    std::filesystem::remove_all(dir);
    settings.save_dir = dir;
    engine::Runtime rt(settings);
    scenes::register_game(rt, "Prendak_3D_Shooting_Gun", false);
    rt.scenes().load("Level_1");
    rt.step(kFrame);

    Player_Health& player = *rt.find_first<Player_Health>();
    const Vec3 centre = player.transform().position();
    const auto creeps = static_cast<int>(state.range(0));
    for (int i = 0; i < creeps; ++i) {
        const float angle = rt.random().range(0.0f, 2.0f * engine::maths::kPi);
        const float radius = rt.random().range(kInnerRing, kOuterRing);
        Vec3 at{centre.x + radius * std::sin(angle), 0.0f, centre.z + radius * std::cos(angle)};
        // The arena's walls bound where a creep can stand.
        at.x = engine::maths::clamp(at.x, -19.0f, 19.0f);
        at.z = engine::maths::clamp(at.z, -19.0f, 19.0f);
        const float yaw = std::atan2(centre.x - at.x, centre.z - at.z) * engine::maths::kRad2Deg;
        engine::Object& creep =
            rt.instantiate(scenes::shooter::creep_prefab(false), at, engine::maths::euler(0.0f, yaw, 0.0f));
        creep.get<AI_Health_Creep>()->init_ai_health();
        creep.get<Loot_Manager>()->init_loot();
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        heal(player);
        rt.step(kFrame);
    }

    double damage = 0.0;
    bench::FrameAllocations allocs;
    for (auto _ : state) {
        heal(player);
        rt.step(kFrame);
        damage += player.maxHealth - player.currentHealth;
    }
    allocs.report(state, state.iterations());
    int chasing = 0;
    for (const Custom_Combo_AI_Type_1* brain : rt.find_all<Custom_Combo_AI_Type_1>())
        if (brain->isChasing || brain->isInStopDistance) ++chasing;
    state.counters["creeps_engaged"] = chasing;
    state.counters["damage_per_frame"] = benchmark::Counter(damage / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_ShooterFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK_MAIN();
