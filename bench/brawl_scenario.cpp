// A brawl on an open field: N capsule fighters in two factions chase their nearest enemy over the
// navigation mesh, bump into the obstacles and into each other through the capsule mover, and
// strike when close. Everything runs through the engine the way game code would: a fighter is a
// script on an object with a capsule mover, the field is colliders and navigation surfaces, and
// the frame is one Runtime::step with one physics step in it.
//
// One benchmark iteration is one frame, so the reported time is the wall time per frame. After
// the benchmarks, one line per fighter count sums up the frames and the work done in them, so
// two runs (or two engines) can be checked for doing the same thing:
//   brawl n=N ms_per_frame=... hits=... deaths=... paths=...

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/script.h"
#include "engine/nav/nav_path.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_mover.h"

namespace {

using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 600;
constexpr uint64_t kSeed = 0xB7A3Lu;

constexpr float kFieldSize = 100.0f;
constexpr float kObstacleSide = 4.0f;
constexpr float kObstacleHeight = 2.0f;
constexpr float kObstacleRows[] = {-30.0f, -10.0f, 10.0f, 30.0f};

constexpr float kRadius = 0.5f;
constexpr float kHeight = 2.0f;
constexpr float kSpawnX = 12.0f;
constexpr float kSpawnHalfLength = 45.0f;

constexpr float kSpeed = 3.5f;
constexpr float kCornerReach = 0.3f;
constexpr float kStrikeRange = 1.5f;
constexpr float kStrikeDamage = 10.0f;
constexpr float kStrikeCooldown = 1.0f;
constexpr float kFullHealth = 100.0f;
constexpr int kRetargetPeriod = 30;

float flat_distance_squared(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// What the fight has done since the counters were last cleared.
struct BrawlTally {
    int64_t hits = 0;
    int64_t deaths = 0;
    int64_t paths = 0;
    // Not part of the summary line: they show how crowded the moves were.
    int64_t moves = 0;
    int64_t contacts = 0;
};

class Fighter;

// Everyone in the fight, by faction, for the nearest-enemy scan.
struct BrawlRoster {
    std::vector<engine::Ref<Fighter>> factions[2];
};

class Fighter : public engine::Script {
public:
    Fighter(int faction, int index) : faction_(faction), index_(index) {}

    // Counts respawns: a chaser that saw another life of its target has lost that target.
    int life() const { return life_; }

    void awake() override {
        mover_ = get<engine::CapsuleMover>();
        runtime().class_state<BrawlRoster>().factions[faction_].emplace_back(this);
    }

    void update() override {
        engine::Runtime& rt = runtime();
        const float dt = rt.delta_time();
        cooldown_ = std::max(0.0f, cooldown_ - dt);

        Fighter* target = target_.get();
        if (target && target->life() != target_life_) target = nullptr;
        const bool due = static_cast<int>(rt.frame_count() % kRetargetPeriod) == index_ % kRetargetPeriod;
        if (!target || due) target = retarget();
        if (!target) return;

        const Vec3 here = transform().position();
        const Vec3 there = target->transform().position();
        if (flat_distance_squared(here, there) <= kStrikeRange * kStrikeRange) {
            if (cooldown_ <= 0.0f) strike(*target);
            return;
        }
        walk(here, there, dt);
    }

    void on_mover_hit(const engine::MoverHit& /*hit*/) override {
        ++runtime().class_state<BrawlTally>().contacts;
    }

    void take_hit(float damage) {
        health_ -= damage;
        if (health_ > 0.0f) return;
        ++runtime().class_state<BrawlTally>().deaths;
        respawn();
    }

    // A fresh life on the faction's spawn line.
    void respawn() {
        engine::Runtime& rt = runtime();
        health_ = kFullHealth;
        cooldown_ = 0.0f;
        ++life_;
        target_.reset();
        path_.clear();
        corner_ = 0;
        const float x = faction_ == 0 ? -kSpawnX : kSpawnX;
        const float z = rt.random().range(-kSpawnHalfLength, kSpawnHalfLength);
        transform().set_position(spawn_point(x, z));
    }

    // Moves are level, so fighters keep the height they spawn at: a little above the floor, so
    // that no move starts inside it.
    static Vec3 spawn_point(float x, float z) { return {x, kHeight * 0.5f + 0.1f, z}; }

private:
    Fighter* retarget() {
        const Vec3 here = transform().position();
        Fighter* best = nullptr;
        float best_distance = std::numeric_limits<float>::infinity();
        for (const engine::Ref<Fighter>& ref : runtime().class_state<BrawlRoster>().factions[1 - faction_]) {
            Fighter* enemy = ref.get();
            if (!enemy) continue;
            const float d = flat_distance_squared(here, enemy->transform().position());
            if (d < best_distance) {
                best_distance = d;
                best = enemy;
            }
        }
        target_.reset(best);
        if (!best) return nullptr;
        target_life_ = best->life();
        ++runtime().class_state<BrawlTally>().paths;
        runtime().system<engine::NavWorld>().calculate_path(here, best->transform().position(), path_);
        // The first corner is where the fighter stands.
        corner_ = 1;
        return best;
    }

    void strike(Fighter& target) {
        cooldown_ = kStrikeCooldown;
        ++runtime().class_state<BrawlTally>().hits;
        target.take_hit(kStrikeDamage);
        if (target.life() != target_life_) target_.reset();
    }

    // Along the path's corners; past its last one (the target has moved on since the plan),
    // straight at the target, sliding along whatever is in the way.
    void walk(const Vec3& here, const Vec3& there, float dt) {
        const std::vector<Vec3>& corners = path_.corners;
        while (corner_ < corners.size() &&
               flat_distance_squared(here, corners[corner_]) <= kCornerReach * kCornerReach)
            ++corner_;
        const Vec3 goal = corner_ < corners.size() ? corners[corner_] : there;
        const Vec3 to_goal{goal.x - here.x, 0.0f, goal.z - here.z};
        const float distance = std::sqrt(to_goal.x * to_goal.x + to_goal.z * to_goal.z);
        if (distance <= 0.0f) return;
        const float stride = std::min(kSpeed * dt, distance);
        engine::CapsuleMover* mover = mover_.get();
        if (!mover) return;
        ++runtime().class_state<BrawlTally>().moves;
        mover->move(to_goal * (stride / distance));
    }

    int faction_;
    int index_;
    int life_ = 0;
    float health_ = kFullHealth;
    float cooldown_ = 0.0f;
    engine::Ref<engine::CapsuleMover> mover_;
    engine::Ref<Fighter> target_;
    int target_life_ = 0;
    engine::NavPath path_;
    std::size_t corner_ = 0;
};

// The field: a floor and the obstacles, each solid to the mover and marked for the mesh.
void build_field(engine::Runtime& rt) {
    engine::Object& ground = rt.create_object("Ground");
    ground.transform().set_position({0.0f, -0.1f, 0.0f});
    ground.add<engine::BoxCollider>().set_size({kFieldSize, 0.2f, kFieldSize});
    ground.add<engine::NavSurface>().add_box(Vec3{0.0f}, {kFieldSize, 0.2f, kFieldSize});

    for (const float x : kObstacleRows) {
        for (const float z : kObstacleRows) {
            engine::Object& block = rt.create_object("Obstacle");
            block.transform().set_position({x, kObstacleHeight * 0.5f, z});
            block.add<engine::BoxCollider>().set_size({kObstacleSide, kObstacleHeight, kObstacleSide});
            auto& surface = block.add<engine::NavSurface>();
            surface.set_area(engine::NavArea::Obstacle);
            surface.add_box(Vec3{0.0f}, {kObstacleSide, kObstacleHeight, kObstacleSide});
        }
    }
}

void spawn_fighters(engine::Runtime& rt, int count) {
    for (int k = 0; k < count; ++k) {
        const int faction = k % 2;
        const float x = faction == 0 ? -kSpawnX : kSpawnX;
        const float z = rt.random().range(-kSpawnHalfLength, kSpawnHalfLength);
        engine::Object& o = rt.create_object("Fighter");
        o.transform().set_position(Fighter::spawn_point(x, z));
        auto& mover = o.add<engine::CapsuleMover>();
        mover.set_radius(kRadius);
        mover.set_height(kHeight);
        o.add<Fighter>(faction, k);
    }
}

struct BrawlResult {
    double ms_per_frame = 0.0;
    BrawlTally tally;
};

std::map<int, BrawlResult>& results() {
    static std::map<int, BrawlResult> by_count;
    return by_count;
}

void BM_Brawl(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::log::set_console(false);
    engine::RuntimeSettings settings;
    settings.seed = kSeed;
    engine::Runtime rt(settings);
    rt.set_fixed_delta_time(kFrame);

    auto& nav = rt.system<engine::NavWorld>();
    engine::NavBuildSettings mesh_settings;
    mesh_settings.agent_radius = kRadius;
    mesh_settings.agent_height = kHeight;
    nav.set_settings(mesh_settings);
    build_field(rt);
    if (!nav.rebuild()) {
        state.SkipWithError("navigation mesh build failed");
        return;
    }
    spawn_fighters(rt, count);

    rt.run_frames(kWarmUpFrames, kFrame);
    rt.class_state<BrawlTally>() = {};

    bench::FrameAllocations allocs;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) rt.step(kFrame);
    const auto end = std::chrono::steady_clock::now();
    allocs.report(state, state.iterations());

    BrawlResult& r = results()[count];
    r.ms_per_frame = std::chrono::duration<double, std::milli>(end - begin).count() /
                     static_cast<double>(state.iterations());
    r.tally = rt.class_state<BrawlTally>();
    state.counters["hits"] = static_cast<double>(r.tally.hits);
    state.counters["deaths"] = static_cast<double>(r.tally.deaths);
    state.counters["paths"] = static_cast<double>(r.tally.paths);
    state.counters["us_per_fighter"] = r.ms_per_frame * 1000.0 / count;
    // Frame time per move and contacts per move tell a denser fight from a slower engine.
    const double moves = static_cast<double>(std::max<int64_t>(r.tally.moves, 1));
    state.counters["moves_per_frame"] = moves / static_cast<double>(state.iterations());
    state.counters["contacts_per_move"] = static_cast<double>(r.tally.contacts) / moves;
    state.counters["us_per_move"] = r.ms_per_frame * 1000.0 * static_cast<double>(state.iterations()) / moves;
}
BENCHMARK(BM_Brawl)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(kMeasuredFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [count, r] : results())
        std::printf("brawl n=%d ms_per_frame=%.3f hits=%lld deaths=%lld paths=%lld\n", count, r.ms_per_frame,
                    static_cast<long long>(r.tally.hits), static_cast<long long>(r.tally.deaths),
                    static_cast<long long>(r.tally.paths));
    return 0;
}
