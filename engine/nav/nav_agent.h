#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/maths.h"
#include "engine/nav/nav_path.h"

namespace engine {

class NavMesh;
class NavWorld;

namespace detour {
struct Corridor;
}

// Walks its object over the navigation mesh of its scene. Plans are synchronous: a path
// exists, or has failed, by the time set_destination returns, so nothing is ever pending.
//
// The agent writes its transform only while it moves itself (enabled, not stopped, with a
// path). Whatever moves the transform otherwise (a tween while stopped, a script teleporting
// it) is taken up on the next frame: a short move slides the agent along the mesh to it, a
// long one puts it back on the mesh where it landed and plans again to its destination.
class NavAgent : public Component {
public:
    NavAgent();
    ~NavAgent() override;

    // Metres per second, metres per second squared, degrees per second, metres.
    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; }
    float acceleration() const { return acceleration_; }
    void set_acceleration(float acceleration) { acceleration_ = acceleration; }
    float angular_speed() const { return angular_speed_; }
    void set_angular_speed(float degrees_per_second) { angular_speed_ = degrees_per_second; }
    // The agent stops advancing once the path left is this short.
    float stopping_distance() const { return stopping_distance_; }
    void set_stopping_distance(float distance) { stopping_distance_ = distance; }
    float radius() const { return radius_; }
    void set_radius(float radius) { radius_ = radius; }
    float height() const { return height_; }
    void set_height(float height) { height_ = height; }
    // Slows down ahead of the path's end so as to halt at the stopping distance, rather
    // than arriving at full speed.
    bool auto_braking() const { return auto_braking_; }
    void set_auto_braking(bool on) { auto_braking_ = on; }
    // Whether the agent moves its transform, and turns it toward where it goes (off by
    // default: the brains turn their bodies themselves).
    bool update_position() const { return update_position_; }
    void set_update_position(bool on) { update_position_ = on; }
    bool update_rotation() const { return update_rotation_; }
    void set_update_rotation(bool on) { update_rotation_ = on; }

    // Plans from where the agent stands. False, with no path left, when the target is off the
    // mesh or unreachable altogether; a target it can only get near gives a partial path.
    // Only an enabled agent that is on a mesh can plan. The stopped flag is kept.
    bool set_destination(const Vec3& target);
    // The end of the path as planned (snapped onto the mesh); the agent's own position
    // without a path.
    Vec3 destination() const;
    // From a successful plan until the path is cleared, a plan fails or the agent is
    // disabled. Arriving does not clear it.
    bool has_path() const { return has_path_; }
    bool path_pending() const { return false; }
    NavPathStatus path_status() const { return has_path_ ? path_status_ : NavPathStatus::Invalid; }
    void clear_path();

    // A stopped agent stands still and keeps its path; new destinations replan it.
    bool stopped() const { return stopped_; }
    void set_stopped(bool stopped);

    // The next corner of the path, its end once no corner is left; the agent's position
    // without a path.
    Vec3 steering_target() const;
    // Length of the straight path from the agent to the path's end; 0 without a path.
    float remaining_distance() const;
    // A path from the agent to target, without following it. False when none exists.
    bool calculate_path(const Vec3& target, NavPath& path) const;

    // Whether the agent stands on a mesh; an agent off the mesh neither plans nor moves.
    bool on_mesh() const { return placed_; }
    // Where the agent is on the mesh; its transform's position when off the mesh.
    Vec3 position() const;
    // Moves the agent to the mesh point nearest position, dropping its path. A disabled or
    // inactive agent has only its transform moved, and is placed there once enabled.
    // False, moving nothing, when no mesh lies near.
    bool warp(const Vec3& position);

    // The velocity of the last frame's move, and the one it was steering for.
    Vec3 velocity() const { return velocity_; }
    // Sets the speed the agent carries on with; its direction follows the path.
    void set_velocity(const Vec3& velocity);
    Vec3 desired_velocity() const { return desired_velocity_; }

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static constexpr int kMaxCorners = 4;

private:
    friend class NavWorld;

    NavWorld& world();
    bool current() const;
    bool place_at(const Vec3& point, bool write_transform);
    bool plan(const Vec3& target);
    void drop_path();
    void halt();
    void follow_transform();
    void write_transform(float dt);
    void ensure_corners() const;
    const float* target_ptr() const;

    // Driven by the world.
    void advance(float dt);
    void rebind();
    void unbind();

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angular_speed_ = 120.0f;
    float stopping_distance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool auto_braking_ = true;
    bool update_position_ = true;
    bool update_rotation_ = false;

    NavWorld* world_ = nullptr;
    NavMesh* mesh_ = nullptr;
    uint64_t mesh_generation_ = 0;
    std::unique_ptr<detour::Corridor> detour_;
    bool placed_ = false;
    bool has_path_ = false;
    bool stopped_ = false;
    NavPathStatus path_status_ = NavPathStatus::Invalid;
    Vec3 requested_{0.0f};

    float current_speed_ = 0.0f;
    Vec3 velocity_{0.0f};
    Vec3 desired_velocity_{0.0f};
    // The transform position as the agent last saw or wrote it; a difference means someone
    // else moved it.
    Vec3 last_seen_{0.0f};

    // Bumped by every change of the corridor; the caches below follow it.
    uint64_t path_version_ = 1;
    mutable uint64_t corners_version_ = 0;
    mutable int corner_count_ = 0;
    mutable float corner_verts_[kMaxCorners * 3] = {};
    mutable unsigned char corner_flags_[kMaxCorners] = {};
    mutable uint64_t remaining_version_ = 0;
    mutable float remaining_ = 0.0f;

    bool attached_ = false;
    std::size_t world_index_ = 0;
};

}  // namespace engine
