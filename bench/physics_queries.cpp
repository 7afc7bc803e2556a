// Query and mover cost against a level-sized static mesh: a 256 m square of rolling ground
// at half-metre cells (over half a million triangles), as the shooter levels' terrain is.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_mover.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"

namespace {

using engine::Vec3;

constexpr int kCells = 512;
constexpr float kCell = 0.5f;
constexpr float kHalf = kCells * kCell * 0.5f;

float ground_height(float x, float z) {
    return 1.5f * std::sin(x * 0.07f) * std::cos(z * 0.05f) + 0.3f * std::sin(x * 0.5f + z * 0.3f);
}

std::shared_ptr<engine::TriangleMesh> terrain() {
    auto mesh = std::make_shared<engine::TriangleMesh>();
    const int n = kCells + 1;
    mesh->vertices.reserve(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float x = -kHalf + static_cast<float>(i) * kCell;
            const float z = -kHalf + static_cast<float>(j) * kCell;
            mesh->vertices.push_back({x, ground_height(x, z), z});
        }
    mesh->indices.reserve(static_cast<std::size_t>(kCells) * kCells * 6);
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            const auto a = static_cast<uint32_t>(i * n + j);
            const auto b = a + static_cast<uint32_t>(n);
            // Counter-clockwise seen from above.
            mesh->indices.insert(mesh->indices.end(), {a, a + 1, b, b, a + 1, b + 1});
        }
    return mesh;
}

struct Level {
    engine::Runtime rt;
    engine::PhysicsWorld& world;
    std::vector<Vec3> points;

    Level() : world(engine::PhysicsWorld::of(rt)) {
        engine::log::set_console(false);
        rt.create_object("terrain").add<engine::MeshCollider>().set_mesh(terrain());
        // Spread query origins over the level the same way every run.
        uint32_t seed = 12345u;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 4096; ++i)
            points.push_back(
                {(next() * 2.0f - 1.0f) * kHalf * 0.9f, 0.0f, (next() * 2.0f - 1.0f) * kHalf * 0.9f});
        rt.step(1.0 / 60.0);
        // The mesh's tree is built on the first sync; keep that out of the timings.
        world.sync();
    }
};

Level& level() {
    static Level l;
    return l;
}

void BM_RayCastDown(benchmark::State& state) {
    Level& l = level();
    std::size_t i = 0;
    for (auto _ : state) {
        const Vec3& p = l.points[i++ & 4095];
        benchmark::DoNotOptimize(l.world.ray_cast({p.x, 20.0f, p.z}, engine::maths::kDown, 50.0f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RayCastDown);

// Aim rays skimming the ground for up to 100 m, as screen-centre aiming casts them.
void BM_RayCastAcross(benchmark::State& state) {
    Level& l = level();
    std::size_t i = 0;
    for (auto _ : state) {
        const Vec3& p = l.points[i++ & 4095];
        const Vec3 origin{p.x, ground_height(p.x, p.z) + 1.6f, p.z};
        const Vec3 direction{-p.x, -0.5f, -p.z};
        benchmark::DoNotOptimize(l.world.ray_cast(origin, direction, 100.0f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RayCastAcross);

void BM_SphereCastDown(benchmark::State& state) {
    Level& l = level();
    std::size_t i = 0;
    for (auto _ : state) {
        const Vec3& p = l.points[i++ & 4095];
        benchmark::DoNotOptimize(l.world.sphere_cast({p.x, 20.0f, p.z}, 0.5f, engine::maths::kDown, 50.0f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SphereCastDown);

void BM_OverlapSphereOnGround(benchmark::State& state) {
    Level& l = level();
    std::vector<engine::Collider*> found;
    std::size_t i = 0;
    for (auto _ : state) {
        const Vec3& p = l.points[i++ & 4095];
        benchmark::DoNotOptimize(l.world.overlap_sphere(found, {p.x, ground_height(p.x, p.z), p.z}, 1.0f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapSphereOnGround);

// One grounded walking move per iteration (3 m/s, pressed down as a player controller does),
// turning now and then to stay on the level.
void BM_MoverMoveOnTerrain(benchmark::State& state) {
    Level& l = level();
    engine::Object& player = l.rt.create_object("player");
    player.transform().set_position({0.0f, ground_height(0.0f, 0.0f) + 1.5f, 0.0f});
    auto& mover = player.add<engine::CapsuleMover>();
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i) mover.move({0.0f, -5.0f * dt, 0.0f});
    float heading = 0.0f;
    long moves = 0;
    for (auto _ : state) {
        if (++moves % 240 == 0) heading += 2.1f;
        const Vec3 step{std::cos(heading) * 3.0f * dt, -2.25f * dt, std::sin(heading) * 3.0f * dt};
        benchmark::DoNotOptimize(mover.move(step));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["grounded"] = mover.is_grounded() ? 1.0 : 0.0;
    l.rt.destroy_now(player);
}
BENCHMARK(BM_MoverMoveOnTerrain);

// Rays in a busy scene: 500 boxes, one of them moved before each ray, so every ray pays for
// bringing Bullet up to date first.
void BM_RayCastAfterASceneChange(benchmark::State& state) {
    engine::Runtime rt;
    engine::log::set_console(false);
    engine::PhysicsWorld& world = engine::PhysicsWorld::of(rt);
    std::vector<engine::Object*> boxes;
    for (int i = 0; i < 500; ++i) {
        engine::Object& o = rt.create_object("box");
        o.transform().set_position(
            {static_cast<float>(i % 25) * 3.0f, 0.5f, static_cast<float>(i / 25) * 3.0f});
        o.add<engine::BoxCollider>();
        boxes.push_back(&o);
    }
    rt.step(1.0 / 60.0);
    std::size_t i = 0;
    for (auto _ : state) {
        engine::Object& o = *boxes[i++ % boxes.size()];
        o.transform().translate({0.0f, 0.0f, (i & 1) ? 0.01f : -0.01f}, engine::Space::World);
        benchmark::DoNotOptimize(world.ray_cast({-5.0f, 0.5f, 30.0f}, engine::maths::kRight, 100.0f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RayCastAfterASceneChange);

}  // namespace

BENCHMARK_MAIN();
