/*
 * Records where a moving object has been as time-stamped points. Enabling registers the trail with
 * the runtime's TrailSystem, which then calls sample() every frame; disabling and destruction both
 * unregister it, so the system keeps no pointer to a dead trail.
 */
#include "engine/media/trail_renderer.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/media/trail_system.h"

namespace engine {

// May follow on_disable() or on_destroy(); remove() returns at once for a trail that has no slot.
TrailRenderer::~TrailRenderer() {
    if (system_) system_->remove(*this);
}

Vec3 TrailRenderer::position(std::size_t index) const {
    return index < points_.size() ? points_[index].position : Vec3{0.0f};
}

std::vector<Vec3> TrailRenderer::positions() const {
    std::vector<Vec3> out;
    out.reserve(points_.size());
    for (const Point& p : points_) out.push_back(p.position);
    return out;
}

void TrailRenderer::add_position(const Vec3& position) { points_.push_back({position, runtime().time()}); }

void TrailRenderer::sample(double now) {
    const double life = std::max(0.0f, time);
    // Points are stored in order of birth, so the expired ones form the front of the list. This
    // runs before the emitting check so that a trail still fades after emission stops.
    auto expired =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born <= life; });
    points_.erase(points_.begin(), expired);
    if (!emitting) return;
    const Vec3 here = transform().position();
    if (points_.empty() || maths::distance(points_.back().position, here) >= min_point_spacing)
        points_.push_back({here, now});
}

void TrailRenderer::on_enable() {
    system_ = &runtime().system<TrailSystem>();
    system_->add(*this);
}

void TrailRenderer::on_disable() {
    if (system_) system_->remove(*this);
}

void TrailRenderer::on_destroy() {
    if (system_) system_->remove(*this);
}

}  // namespace engine
