// Pool hand-out and return against instantiate and destroy of the same prefab: a root with a
// few components and a child. Each iteration moves a batch of 64 copies and steps one frame,
// so both sides pay the same frame cost.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/runtime.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_info.h"

namespace {

// Both benchmarks move this many copies per iteration, which keeps their item rates comparable.
constexpr int kBatch = 64;

struct Spin : engine::Script {
    float angle = 0.0f;
    void update() override { angle += 1.0f; }
};
struct Health : engine::Script {
    float value = 100.0f;
};

// The tag set on the root is the same string the pool benchmark uses to hand out and return, so
// the three must change together. The child carries its own Spin, so each copy has two scripts
// with an update.
engine::Prefab enemy_prefab() {
    return {"Enemy", [](engine::Object& root) {
                root.add<Pool_Object_Info>().pool_object_pool_tag = "Enemy";
                root.add<Spin>();
                root.add<Health>();
                engine::Object& child = root.runtime().create_object("Bar", &root);
                child.add<Spin>();
            }};
}

void PoolHandOutAndReturn(benchmark::State& state) {
    engine::log::set_console(false);
    engine::Runtime rt;
    rt.begin_batch();
    auto& pooler = rt.create_object("Pooler").add<Tessaline::ObjectPooler>();
    pooler.pools.push_back({"Enemy", enemy_prefab(), kBatch, false, 0});
    rt.end_batch();
    // Reserved before timing starts. clear() keeps the capacity, so the timed loop never pays for
    // a reallocation.
    std::vector<engine::Object*> out;
    out.reserve(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            out.push_back(pooler.GetFromPool("Enemy", engine::Vec3{float(i), 0, 0}, engine::maths::kIdentity));
        // The whole batch is out before the first return, so a copy returned here cannot serve a
        // hand-out of the same iteration.
        for (engine::Object* o : out) pooler.ReturnToPool("Enemy", *o);
        out.clear();
        rt.step(1.0 / 60.0);
    }
    // Items are copies, not iterations, so each item's time includes a 64th of the stepped frame.
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void InstantiateAndDestroy(benchmark::State& state) {
    engine::log::set_console(false);
    engine::Runtime rt;
    // Built once outside the timed loop, so only copying it is measured.
    const engine::Prefab prefab = enemy_prefab();
    std::vector<engine::Object*> out;
    out.reserve(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            out.push_back(&rt.instantiate(prefab, engine::Vec3{float(i), 0, 0}, engine::maths::kIdentity));
        // The pointers are cleared right after the destroy calls and before the step, so none is
        // used once its object is gone.
        for (engine::Object* o : out) rt.destroy(*o);
        out.clear();
        rt.step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

}  // namespace

BENCHMARK(PoolHandOutAndReturn);
BENCHMARK(InstantiateAndDestroy);
BENCHMARK_MAIN();
