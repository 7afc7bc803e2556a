// Navigation cost on a level-sized mesh: 100 m x 100 m of floor with walls and pillars.
// Path plans per second, mesh build time, and frames of N agents chasing moving targets.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"

namespace {

using engine::NavArea;
using engine::NavGeometry;
using engine::Vec3;

// Half the side of the square floor, which spans -50 to 50 on x and z.
constexpr float kHalf = 50.0f;

// An axis-aligned box given by its centre and full side lengths, not half extents.
struct Block {
    Vec3 center;
    Vec3 size;
};

// The same layout every run: a cross of long walls with gaps, and scattered pillars.
std::vector<Block> level_blocks() {
    std::vector<Block> blocks;
    // Walls running along z: 40 long and centred at -28 and 28, they cover -48 to -8 and 8 to 48.
    // That leaves a 16 m gap in the middle and 2 m at each edge of the floor.
    for (const float x : {-30.0f, 0.0f, 30.0f}) {
        blocks.push_back({{x, 1.0f, -28.0f}, {1.0f, 2.0f, 40.0f}});
        blocks.push_back({{x, 1.0f, 28.0f}, {1.0f, 2.0f, 40.0f}});
    }
    // Walls running along x: the first covers -47 to 3 and the second 20 to 48, which leaves a 17
    // m gap between them.
    for (const float z : {-15.0f, 15.0f}) {
        blocks.push_back({{-22.0f, 1.0f, z}, {50.0f, 2.0f, 1.0f}});
        blocks.push_back({{34.0f, 1.0f, z}, {28.0f, 2.0f, 1.0f}});
    }
    engine::Random random(7);
    for (int i = 0; i < 60; ++i) {
        const float s = random.range(1.0f, 3.0f);
        // A braced list is evaluated left to right, so x is drawn before z on every compiler.
        // Changing the order or number of draws changes the whole layout and makes timings
        // incomparable with earlier ones.
        blocks.push_back({{random.range(-45.0f, 45.0f), 1.5f, random.range(-45.0f, 45.0f)}, {s, 3.0f, s}});
    }
    return blocks;
}

NavGeometry level_geometry() {
    NavGeometry g;
    g.add_box(Vec3{0.0f, -0.1f, 0.0f}, Vec3{2.0f * kHalf, 0.2f, 2.0f * kHalf});
    for (const Block& b : level_blocks()) g.add_box(b.center, b.size, NavArea::Obstacle);
    return g;
}

// Points on the mesh, spread over the level.
std::vector<Vec3> mesh_points(const engine::NavMesh& mesh, int count, uint64_t seed) {
    engine::Random random(seed);
    std::vector<Vec3> points;
    engine::NavSample hit;
    // Draws points until enough of them lie within 1 m of the mesh, and keeps the position on the
    // mesh rather than the drawn one. The loop has no other exit, so the mesh must already be
    // built and have walkable ground.
    while (static_cast<int>(points.size()) < count) {
        const Vec3 p{random.range(-kHalf, kHalf), 0.0f, random.range(-kHalf, kHalf)};
        if (mesh.sample_position(p, 1.0f, hit)) points.push_back(hit.position);
    }
    return points;
}

// The geometry is made once outside the loop, so only the build is timed. Each iteration builds
// into the same mesh object.
void BM_BuildLevelMesh(benchmark::State& state) {
    const NavGeometry g = level_geometry();
    engine::NavMesh mesh;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.build(g, {}));
    state.counters["polygons"] = static_cast<double>(mesh.polygon_count());
}
BENCHMARK(BM_BuildLevelMesh)->Unit(benchmark::kMillisecond);

void BM_PlanPath(benchmark::State& state) {
    engine::NavMesh mesh;
    if (!mesh.build(level_geometry(), {})) {
        state.SkipWithError("mesh build failed");
        return;
    }
    // Building the mesh and sampling the points happen before the loop and stay out of the timing.
    const std::vector<Vec3> points = mesh_points(mesh, 512, 11);
    engine::NavPath path;
    std::size_t i = 0;
    for (auto _ : state) {
        const Vec3& from = points[i % points.size()];
        // Pairs go 0 to 3, 1 to 10, 2 to 17 and so on, wrapping at 512. The indices differ by 6i +
        // 3, which is odd and so never a multiple of 512: no plan starts and ends at the same
        // point. The sequence of pairs repeats after 512 iterations.
        const Vec3& to = points[(i * 7 + 3) % points.size()];
        benchmark::DoNotOptimize(mesh.calculate_path(from, to, path));
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PlanPath);

// One iteration is one frame: every agent is given its target's new position, then the frame
// runs (agents move). Targets circle around their own centres, a few metres per second.
void BM_AgentsChase(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Runtime rt;
    engine::log::set_console(false);
    auto& world = rt.system<engine::NavWorld>();
    engine::Object& level = rt.create_object("Level");
    auto& surface = level.add<engine::NavSurface>();
    surface.add_box(Vec3{0.0f, -0.1f, 0.0f}, Vec3{2.0f * kHalf, 0.2f, 2.0f * kHalf});
    engine::Object& blocks = rt.create_object("Blocks");
    auto& solid = blocks.add<engine::NavSurface>();
    solid.set_area(NavArea::Obstacle);
    for (const Block& b : level_blocks()) solid.add_box(b.center, b.size);
    // The surfaces must be in place before this call, and it must succeed before the active mesh
    // is dereferenced and sampled below.
    if (!world.rebuild()) {
        state.SkipWithError("mesh build failed");
        return;
    }
    const engine::NavMesh& mesh = *world.active_mesh();
    const std::vector<Vec3> starts = mesh_points(mesh, n, 21);
    // A different seed from the starts, so an agent does not begin at the centre of its own
    // target's circle.
    const std::vector<Vec3> centres = mesh_points(mesh, n, 33);
    std::vector<engine::NavAgent*> agents;
    for (int i = 0; i < n; ++i) {
        engine::Object& o = rt.create_object("Agent");
        o.transform().set_position(starts[static_cast<std::size_t>(i)]);
        agents.push_back(&o.add<engine::NavAgent>());
    }
    constexpr double kFrame = 1.0 / 60.0;
    double t = 0.0;
    for (auto _ : state) {
        t += kFrame;
        for (int i = 0; i < n; ++i) {
            // Half a radian per second on a 4 m radius moves each target at 2 m/s, one lap in
            // about 12.6 s. Adding i radians puts the targets at different points of their
            // circles. Only the centre was sampled from the mesh, so the target itself can fall
            // inside a wall.
            const float phase = static_cast<float>(t) * 0.5f + static_cast<float>(i);
            const Vec3 target =
                centres[static_cast<std::size_t>(i)] + Vec3{std::cos(phase), 0.0f, std::sin(phase)} * 4.0f;
            agents[static_cast<std::size_t>(i)]->set_destination(target);
        }
        rt.step(kFrame);
    }
    // Counted after the last frame, so a run that is quick because agents had no path can be told
    // from one that is really faster.
    int with_path = 0;
    for (const engine::NavAgent* a : agents) with_path += a->has_path() ? 1 : 0;
    state.counters["with_path"] = with_path;
    // An item here is one agent in one frame, which makes the rates for 100 and 1000 agents
    // comparable.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_AgentsChase)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
