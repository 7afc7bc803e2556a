/*
 * Samples the registered trails after the late phase and keeps their list compact. Each trail
 * stores its own index in slot_, so removal needs no search; it leaves a null hole, which run()
 * closes after sampling.
 */
#include "engine/media/trail_system.h"

#include "engine/core/runtime.h"
#include "engine/media/trail_renderer.h"

namespace engine {

namespace {
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
}

TrailSystem::TrailSystem(Runtime& runtime) : runtime_(runtime) {
    runtime_.add_phase_hook(Phase::AfterLate, [this] { run(); });
}

void TrailSystem::add(TrailRenderer& trail) {
    if (trail.slot_ != kNoSlot) return;
    trail.slot_ = trails_.size();
    trails_.push_back(&trail);
}

void TrailSystem::remove(TrailRenderer& trail) {
    if (trail.slot_ == kNoSlot) return;
    // Erasing here would shift later trails and make their slots wrong.
    trails_[trail.slot_] = nullptr;
    trail.slot_ = kNoSlot;
    holes_ = true;
}

void TrailSystem::run() {
    const double now = runtime_.time();
    for (TrailRenderer* t : trails_)
        if (t) t->sample(now);
    if (!holes_) return;
    std::size_t out = 0;
    // Order is kept: A, null, C becomes A, C, and C's slot changes from 2 to 1. out never passes
    // the read position, so no unread entry is overwritten.
    for (TrailRenderer* t : trails_) {
        if (!t) continue;
        t->slot_ = out;
        trails_[out++] = t;
    }
    trails_.resize(out);
    holes_ = false;
}

}  // namespace engine
