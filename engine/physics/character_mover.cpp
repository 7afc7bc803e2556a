#include "engine/physics/character_mover.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {

// A negative radius counts as its absolute value. A real change marks two shapes stale: the
// collider's shape in the world through reshape(), and whatever the implementation caches through
// capsule_changed().
void CharacterMover::set_radius(float radius) {
    radius = std::abs(radius);
    if (std::isnan(radius) || radius == radius_) return;
    radius_ = radius;
    reshape();
    capsule_changed();
}

void CharacterMover::set_height(float height) {
    height = std::abs(height);
    if (std::isnan(height) || height == height_) return;
    height_ = height;
    reshape();
    capsule_changed();
}

void CharacterMover::set_slope_limit(float degrees) {
    if (!std::isnan(degrees)) slope_limit_ = std::clamp(degrees, 0.0f, 180.0f);
}

void CharacterMover::set_step_offset(float offset) {
    if (!std::isnan(offset)) step_offset_ = std::max(0.0f, offset);
}

// The new width is compared after clamping, so passing -1 while the width is 0 changes nothing.
// The world shape is not marked for a rebuild here, just the implementation's own.
void CharacterMover::set_skin_width(float width) {
    if (std::isnan(width) || std::max(0.0f, width) == skin_width_) return;
    skin_width_ = std::max(0.0f, width);
    capsule_changed();
}

void CharacterMover::set_min_move_distance(float distance) {
    if (!std::isnan(distance)) min_move_distance_ = std::max(0.0f, distance);
}

bool CharacterMover::refuse(const Vec3& d) const {
    if (in_hooks_) {
        log::engine_warning(fmt::format(
            "The capsule mover of '{}' refused a move from inside its own contact hook.", object().name()));
        return true;
    }
    if (!active_and_enabled()) {
        log::engine_warning(
            fmt::format("The capsule mover of '{}' is disabled; the move was ignored.", object().name()));
        return true;
    }
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) {
        log::engine_warning(
            fmt::format("The capsule mover of '{}' refused a move that is not finite ({}, {}, {}).",
                        object().name(), d.x, d.y, d.z));
        return true;
    }
    return false;
}

bool CharacterMover::deliver_hits(const std::vector<MoverHit>& hits) {
    // A hook may destroy this mover, so a Ref watches it and is tested before each member access.
    // Components are walked by index because a hook may add or remove some.
    const Ref<CharacterMover> self(this);
    in_hooks_ = true;
    for (const MoverHit& hit : hits) {
        Object& owner = object();
        for (std::size_t i = 0; self && i < owner.components().size(); ++i) {
            auto* script = dynamic_cast<Script*>(owner.components()[i].get());
            if (script && script->active_and_enabled()) guarded([&] { script->on_mover_hit(hit); });
        }
        if (!self) return false;
    }
    in_hooks_ = false;
    return true;
}

void CharacterMover::finish_move(MoverFlags flags, const Vec3& velocity) {
    flags_ = flags;
    velocity_ = velocity;
}

}  // namespace engine
