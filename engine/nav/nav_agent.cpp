#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/nav/detour_glue.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"

namespace engine {

namespace {

// A destination moved by no more than this slides the corridor's end along the mesh instead
// of planning again: brains chase moving targets and set a destination every frame.
constexpr float kRetargetDistance = 1.0f;
// Outside moves of the transform up to this far across are followed along the mesh.
constexpr float kFollowDistance = 1.0f;
// The corridor end counts as met by a slide only this close to the asked point.
constexpr float kTargetTolerance = 1.0e-3f;

using detour::ptr;
using detour::to_vec;

}  // namespace

NavAgent::NavAgent() : detour_(std::make_unique<detour::Corridor>()) {
    detour_->corridor.init(NavMesh::kMaxPathPolygons);
}

NavAgent::~NavAgent() {
    if (attached_ && world_) world_->detach(*this);
}

NavWorld& NavAgent::world() {
    if (!world_) world_ = &runtime().system<NavWorld>();
    return *world_;
}

void NavAgent::awake() { world(); }

void NavAgent::on_enable() {
    world().attach(*this);
    // Pooled objects are moved while inactive: bind to the mesh where the transform is now.
    place_at(transform().position(), true);
}

void NavAgent::on_disable() {
    if (attached_ && world_) world_->detach(*this);
    unbind();
}

void NavAgent::on_destroy() {
    if (attached_ && world_) world_->detach(*this);
}

const float* NavAgent::target_ptr() const { return detour_->corridor.getTarget(); }

// Polygon references belong to the mesh generation they came from, so once the generation changes
// the corridor can't be used until rebind().
bool NavAgent::current() const { return placed_ && mesh_ && mesh_->generation() == mesh_generation_; }

bool NavAgent::place_at(const Vec3& point, bool write_transform) {
    last_seen_ = transform().position();
    placed_ = false;
    has_path_ = false;
    path_status_ = NavPathStatus::Invalid;
    mesh_ = nullptr;
    halt();
    ++path_version_;
    NavMesh* mesh = world().mesh_for(object());
    if (!mesh || !mesh->ready()) return false;
    dtPolyRef ref = 0;
    Vec3 snapped{0.0f};
    if (!mesh->detour().snap(point, ref, snapped)) return false;
    mesh_ = mesh;
    mesh_generation_ = mesh->generation();
    detour_->corridor.reset(ref, ptr(snapped));
    placed_ = true;
    if (write_transform && update_position_) {
        transform().set_position(snapped);
        last_seen_ = transform().position();
    }
    return true;
}

void NavAgent::halt() {
    current_speed_ = 0.0f;
    velocity_ = Vec3{0.0f};
    desired_velocity_ = Vec3{0.0f};
}

void NavAgent::drop_path() {
    has_path_ = false;
    path_status_ = NavPathStatus::Invalid;
    if (placed_) {
        const Vec3 here = to_vec(detour_->corridor.getPos());
        detour_->corridor.reset(detour_->corridor.getFirstPoly(), ptr(here));
    }
    ++path_version_;
    halt();
}

bool NavAgent::plan(const Vec3& target) {
    dtPolyRef end_ref = 0;
    Vec3 end{0.0f};
    if (!mesh_->detour().snap(target, end_ref, end)) {
        drop_path();
        return false;
    }
    dtNavMeshQuery* query = mesh_->detour().query.get();
    if (has_path_ && glm::distance(end, to_vec(target_ptr())) <= kRetargetDistance &&
        detour_->corridor.moveTargetPosition(ptr(end), query, &mesh_->detour().filter) &&
        detour_->corridor.getLastPoly() == end_ref &&
        glm::distance(to_vec(target_ptr()), end) <= kTargetTolerance) {
        path_status_ = mesh_->detour().reaches(target, end_ref, end_ref, end, false) ? NavPathStatus::Complete
                                                                                     : NavPathStatus::Partial;
        ++path_version_;
        return true;
    }
    bool partial = false;
    Vec3 reached = end;
    const int count = mesh_->detour().find_path(
        detour_->corridor.getFirstPoly(), to_vec(detour_->corridor.getPos()), end_ref, reached, partial);
    if (count == 0) {
        drop_path();
        return false;
    }
    detour_->corridor.setCorridor(ptr(reached), mesh_->detour().path_buffer.data(), count);
    has_path_ = true;
    path_status_ = mesh_->detour().reaches(target, end_ref, detour_->corridor.getLastPoly(), reached, partial)
                       ? NavPathStatus::Complete
                       : NavPathStatus::Partial;
    ++path_version_;
    return true;
}

bool NavAgent::set_destination(const Vec3& target) {
    if (!active_and_enabled()) return false;
    if (placed_ && !current()) rebind();
    if (!placed_) return false;
    // Kept as asked, before snapping, so that rebind() and follow_transform() can plan towards the
    // same point after the corridor is reset.
    requested_ = target;
    return plan(target);
}

Vec3 NavAgent::destination() const { return has_path_ && current() ? to_vec(target_ptr()) : position(); }

void NavAgent::clear_path() { drop_path(); }

// Unlike clear_path(), this keeps the corridor, so lifting the stop continues along the same path,
// accelerating from rest.
void NavAgent::set_stopped(bool stopped) {
    stopped_ = stopped;
    if (stopped) halt();
}

void NavAgent::ensure_corners() const {
    if (corners_version_ == path_version_) return;
    corners_version_ = path_version_;
    corner_count_ =
        detour_->corridor.findCorners(corner_verts_, corner_flags_, detour_->corner_polys, kMaxCorners,
                                      mesh_->detour().query.get(), &mesh_->detour().filter);
}

Vec3 NavAgent::steering_target() const {
    if (!has_path_ || !current()) return position();
    ensure_corners();
    return corner_count_ > 0 ? to_vec(corner_verts_) : to_vec(target_ptr());
}

float NavAgent::remaining_distance() const {
    if (!has_path_ || !current()) return 0.0f;
    if (remaining_version_ != path_version_) {
        remaining_version_ = path_version_;
        remaining_ =
            mesh_->detour().straight_length(to_vec(detour_->corridor.getPos()), to_vec(target_ptr()),
                                            detour_->corridor.getPath(), detour_->corridor.getPathCount());
    }
    return remaining_;
}

bool NavAgent::calculate_path(const Vec3& target, NavPath& path) const {
    if (!current()) {
        path.clear();
        return false;
    }
    return mesh_->calculate_path(position(), target, path) != NavPathStatus::Invalid;
}

Vec3 NavAgent::position() const {
    return placed_ ? to_vec(detour_->corridor.getPos()) : transform().position();
}

bool NavAgent::warp(const Vec3& position) {
    NavMesh* mesh = world().mesh_for(object());
    dtPolyRef ref = 0;
    Vec3 snapped{0.0f};
    if (!mesh || !mesh->detour().snap(position, ref, snapped)) return false;
    if (!active_and_enabled()) {
        transform().set_position(snapped);
        return true;
    }
    return place_at(snapped, true);
}

// The next step takes only the speed from here, as the value to accelerate or brake from; its
// direction comes from the path.
void NavAgent::set_velocity(const Vec3& velocity) {
    velocity_ = velocity;
    current_speed_ = glm::length(velocity);
}

void NavAgent::rebind() {
    const bool had_path = has_path_;
    const Vec3 from = placed_ ? to_vec(detour_->corridor.getPos()) : transform().position();
    if (place_at(from, true) && had_path) plan(requested_);
}

void NavAgent::unbind() {
    placed_ = false;
    has_path_ = false;
    path_status_ = NavPathStatus::Invalid;
    mesh_ = nullptr;
    ++path_version_;
    halt();
}

void NavAgent::follow_transform() {
    const Vec3 seen = transform().position();
    if (seen == last_seen_) return;
    last_seen_ = seen;
    const Vec3 here = to_vec(detour_->corridor.getPos());
    const float across = glm::distance(Vec2(seen.x, seen.z), Vec2(here.x, here.z));
    if (across <= kFollowDistance && std::abs(seen.y - here.y) <= height_) {
        detour_->corridor.movePosition(ptr(seen), mesh_->detour().query.get(), &mesh_->detour().filter);
        ++path_version_;
        return;
    }
    const bool had_path = has_path_;
    if (place_at(seen, false) && had_path) plan(requested_);
}

void NavAgent::advance(float dt) {
    if (!placed_) {
        // Off the mesh: try again only once something has moved the transform.
        if (transform().position() == last_seen_ || !place_at(transform().position(), false)) return;
    }
    if (!current()) rebind();
    if (!placed_) return;
    if (update_position_) follow_transform();
    if (!placed_) return;
    if (!has_path_ || stopped_) {
        halt();
        return;
    }
    if (!(dt > 0.0f)) return;

    ensure_corners();
    const Vec3 start = to_vec(detour_->corridor.getPos());
    if (corner_count_ == 0) {
        halt();
        return;
    }
    // How far the agent may still go: unbounded until the path's end shows among the corners.
    float ahead = 0.0f;
    Vec3 previous = start;
    for (int i = 0; i < corner_count_; ++i) {
        const Vec3 corner = to_vec(&corner_verts_[i * 3]);
        ahead += glm::distance(previous, corner);
        previous = corner;
    }
    const bool end_in_sight = (corner_flags_[corner_count_ - 1] & DT_STRAIGHTPATH_END) != 0;
    const float room = end_in_sight ? ahead - stopping_distance_ : std::numeric_limits<float>::infinity();
    if (room <= 0.0f) {
        halt();
        return;
    }

    float target_speed = std::max(speed_, 0.0f);
    // The fastest speed from which the acceleration still stops the agent within the room left.
    if (auto_braking_ && end_in_sight && acceleration_ > 0.0f)
        target_speed = std::min(target_speed, std::sqrt(2.0f * acceleration_ * room));
    current_speed_ = maths::move_towards(current_speed_, target_speed, std::max(acceleration_, 0.0f) * dt);
    const Vec3 heading = maths::normalize_safe(to_vec(corner_verts_) - start);
    desired_velocity_ = heading * target_speed;

    // Follow the corners rather than cutting the first one when a step goes past it.
    float left = std::min(current_speed_ * dt, room);
    Vec3 goal = start;
    for (int i = 0; i < corner_count_ && left > 0.0f; ++i) {
        const Vec3 corner = to_vec(&corner_verts_[i * 3]);
        const float length = glm::distance(goal, corner);
        if (length >= left) {
            goal += (corner - goal) * (left / length);
            left = 0.0f;
        } else {
            goal = corner;
            left -= length;
        }
    }
    detour_->corridor.movePosition(ptr(goal), mesh_->detour().query.get(), &mesh_->detour().filter);
    ++path_version_;
    const Vec3 moved = to_vec(detour_->corridor.getPos());
    velocity_ = (moved - start) / dt;
    write_transform(dt);
}

void NavAgent::write_transform(float dt) {
    if (update_position_) {
        transform().set_position(to_vec(detour_->corridor.getPos()));
        last_seen_ = transform().position();
    }
    if (update_rotation_) {
        const Vec3 flat{velocity_.x, 0.0f, velocity_.z};
        if (glm::length(flat) > 1.0e-4f)
            transform().set_rotation(maths::rotate_towards(transform().rotation(), maths::look_rotation(flat),
                                                           angular_speed_ * dt));
    }
}

}  // namespace engine
