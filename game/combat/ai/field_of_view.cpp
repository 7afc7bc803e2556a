/*
 * Finds targets in three stages: a sphere query gathers colliders in targetMask, an angle test
 * keeps those inside the cone, and a ray against obstacleMask checks the line of sight. The scan
 * routine waits before each pass, so the first result comes one interval after enabling. Each
 * result goes through set_find_target, which signals only a change.
 */
#include "game/combat/ai/field_of_view.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

void FieldOfView::on_enable() {
    // A cone back from the pool has seen nothing yet, so its first sighting is news to the
    // brains again.
    visibleTargets.clear();
    obstacleHits.clear();
    see_target = false;
    // Written directly, not through set_find_target, so enabling raises no signal.
    _findTarget = false;
    scan_.stop();
    scan_ = start_routine(scan());
}

void FieldOfView::on_disable() { scan_.stop(); }

engine::Routine FieldOfView::scan() {
    for (;;) {
        co_await engine::wait_seconds(kScanInterval);
        FindVisibleTargets();
    }
}

void FieldOfView::set_find_target(bool value) {
    if (value == _findTarget) return;
    // Stored before the signal, because FactionBrain::OnTargetChanged reads it back through
    // find_target().
    _findTarget = value;
    OnTargetStatusChanged.emit();
}

engine::Vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += transform().euler_angles().y;
    const float radians = angleInDegrees * engine::maths::kDeg2Rad;
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

void FieldOfView::FindVisibleTargets() {
    visibleTargets.clear();
    obstacleHits.clear();
    engine::PhysicsWorld& world = engine::PhysicsWorld::of(runtime());
    const engine::Vec3 eye = transform().position();
    const engine::Vec3 forward = opposite_direction ? -transform().forward() : transform().forward();
    world.overlap_sphere(overlaps_, eye, viewRadius, targetMask);
    for (engine::Collider* collider : overlaps_) {
        const engine::Vec3 target = collider->transform().position();
        const engine::Vec3 direction = engine::maths::normalize_safe(target - eye);
        // A viewAngle of 90 admits targets less than 45 degrees off the axis; the negated
        // comparison also skips a NaN angle.
        if (!(engine::maths::angle(forward, direction) < viewAngle / 2.0f)) continue;
        const float distance = engine::maths::distance(eye, target);
        // The ray ends at the target's position, so obstacles behind it do not block.
        if (auto hit = world.ray_cast(eye, direction, distance, obstacleMask)) {
            obstacleHits.push_back(hit->point);
        } else {
            visibleTargets.emplace_back(&collider->object());
        }
    }
    // The buffer only serves this scan; it keeps no pointers between scans.
    overlaps_.clear();
    see_target = !visibleTargets.empty();
    set_find_target(see_target);
}
