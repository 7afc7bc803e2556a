// The AI-against-AI fight: N brawlers in two factions, each picking the nearest live opponent
// among everything tagged "AI" every frame, walking to it on the navigation mesh and punching.
// One iteration is one frame; the counters say how many brawlers were engaged and how much
// health the field lost per frame, so a faster run can be told from an idler one;
// `allocs_per_frame` counts the heap allocations of the measured frames.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_slender_ai_attack_io_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/info_tag.h"
#include "game/flow/game_manager.h"

namespace {

using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 60;
constexpr float kField = 100.0f;

std::shared_ptr<engine::AnimatorController> controller() {
    auto c = std::make_shared<engine::AnimatorController>("Brawl");
    c->add_float("SPEED");
    c->add_float("ATTACK_SPEED", 1.0f);
    c->add_trigger("ATTACK");
    c->add_state("BLEND_TREE", engine::AnimationClip("Locomotion", 1.0f, true)).tag = "BLEND_TREE";
    engine::AnimationClip punch("ATTACK", 1.0f);
    punch.add_event(0.5f, "on_apply_damage");
    engine::ControllerState& state = c->add_state("ATTACK", punch);
    state.speed_parameter = "ATTACK_SPEED";
    c->add_transition("BLEND_TREE", "ATTACK").when("ATTACK");
    c->add_transition("ATTACK", "BLEND_TREE").exit_at(1.0f);
    return c;
}

void BM_BrawlerFight(benchmark::State& state) {
    engine::log::set_console(false);
    engine::Runtime rt;
    const int n = static_cast<int>(state.range(0));
    const auto animation = controller();
    rt.begin_batch();
    rt.create_object("GameManager").add<GameManager>().gameType = GameType::Velmora_Quillet;
    rt.create_object("Floor").add<engine::NavSurface>().add_box(Vec3{0.0f, -0.1f, 0.0f},
                                                                Vec3{kField, 0.2f, kField});
    std::vector<AI_Health*> healths;
    for (int i = 0; i < n; ++i) {
        engine::Object& o = rt.create_object("Brawler");
        o.set_tag("AI");
        const int faction = i % 2;
        const float row = static_cast<float>(i / 2) - static_cast<float>(n / 4);
        o.transform().set_position(Vec3{faction == 0 ? -5.0f : 5.0f, 0.0f, row * 1.5f});
        auto& tag = o.add<Info_TAG>();
        tag.factionID = faction;
        tag.roletype = Info_TAG::role::Enemy;
        auto& agent = o.add<engine::NavAgent>();
        auto& animator = o.add<engine::Animator>(animation);
        auto& health = o.add<AI_Health>();
        // Nobody falls during the run, and a punch still shows in a float this large.
        health.maxHealth = 1e6f;
        healths.push_back(&health);
        auto& brain = o.add<Custom_Slender_AI_IO_Type_1>();
        brain.agent = &agent;
        brain.animator = &animator;
        brain.on_off = true;
        o.add<Custom_Slender_AI_Attack_IO_Type_1>().custom_Slender_AI_IO_Type_1 = &brain;
    }
    rt.end_batch();
    for (AI_Health* h : healths) h->currentHealth = h->maxHealth;
    rt.system<engine::NavWorld>().rebuild();
    for (int i = 0; i < kWarmUpFrames; ++i) rt.step(kFrame);

    double before = 0.0;
    for (const AI_Health* h : healths) before += h->currentHealth;
    bench::FrameAllocations allocs;
    for (auto _ : state) rt.step(kFrame);
    allocs.report(state, state.iterations());
    double after = 0.0;
    int engaged = 0;
    for (const AI_Health* h : healths) after += h->currentHealth;
    for (const Custom_Slender_AI_IO_Type_1* b : rt.find_all<Custom_Slender_AI_IO_Type_1>())
        if (b->isChasing || b->isInStopDistance) ++engaged;
    state.counters["engaged"] = engaged;
    state.counters["damage_per_frame"] =
        benchmark::Counter((before - after) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_BrawlerFight)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK_MAIN();
