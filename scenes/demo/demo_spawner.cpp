/*
 * Exercises the pool with a steady flow of loans. One endless routine asks for a copy per
 * interval, and each copy granted gets its own routine that gives it back later. Three counters
 * track the outcome.
 */
#include "scenes/demo/demo_spawner.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/core/pool/object_pooler.h"

namespace scenes::demo {

void DemoSpawner::start() { start_routine(spawn_loop()); }

engine::Routine DemoSpawner::spawn_loop() {
    for (int32_t n = 0;; ++n) {
        // Steps of 0.7 radians round a ring of radius 4: nine steps make 6.3, just over a full
        // turn, so the tenth copy lands almost on the first.
        const float angle = static_cast<float>(n) * 0.7f;
        const engine::Vec3 at{std::cos(angle) * 4.0f, 0.5f, std::sin(angle) * 4.0f};
        engine::Object* copy =
            Tessaline::ObjectPooler::Instance().GetFromPool(pool_tag, at, engine::maths::look_rotation(-at));
        if (copy) {
            ++handed_out;
            // Loans overlap: with the defaults, copies taken at 0, 0.5, 1.0 and 1.5 s are all out
            // until the first goes back at 1.75 s.
            start_routine(return_later(copy));
        } else {
            ++refused;
        }
        co_await engine::wait_seconds(interval);
    }
}

engine::Routine DemoSpawner::return_later(engine::Ref<engine::Object> copy) {
    co_await engine::wait_seconds(lifetime);
    // The copy may have been destroyed during the wait; it is then neither returned nor counted.
    if (!copy) co_return;
    Tessaline::ObjectPooler::Instance().ReturnToPool(pool_tag, *copy);
    ++returned;
    if (returned % 10 == 0)
        engine::log::info(
            fmt::format("Demo: {} orbs handed out, {} returned, {} refused", handed_out, returned, refused));
}

}  // namespace scenes::demo
