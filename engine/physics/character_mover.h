#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace engine {

class Object;
class RigidBody;

// Where a move touched something, relative to the capsule: Below on the lower cap (under the
// centre of its lower hemisphere), Above on the upper cap, Sides anywhere between.
enum class MoverFlags : uint32_t { None = 0, Sides = 1u << 0, Above = 1u << 1, Below = 1u << 2 };

constexpr MoverFlags operator|(MoverFlags a, MoverFlags b) {
    return static_cast<MoverFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr MoverFlags operator&(MoverFlags a, MoverFlags b) {
    return static_cast<MoverFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr MoverFlags& operator|=(MoverFlags& a, MoverFlags b) { return a = a | b; }
constexpr bool any(MoverFlags f) { return f != MoverFlags::None; }

class CharacterMover;

// One contact of a move, handed to on_mover_hit of every script on the mover's object.
struct MoverHit {
    Ref<CharacterMover> mover;
    Ref<Collider> collider;
    Ref<Object> object;
    Ref<RigidBody> body;  // the touched collider's attached body, if any
    // On the touched surface, and out of it toward the capsule.
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    // Unit vector of the requested displacement (zero for a zero request), and how far the
    // capsule had travelled in this move when it made the contact.
    Vec3 move_direction{0.0f};
    float move_length = 0.0f;
};

// What a player controller drives: a capsule moved by displacements, reporting where it
// touched. CapsuleMover does it in the world; ScriptedMover plays back what a test scripts.
//
// Contract of move():
// - refused (returns None, changes nothing) when disabled or inactive (a warning), for a
//   non-finite displacement (a warning) and from inside the mover's own contact hook;
// - flags() keeps the flags of the last completed move; while the contact hooks of a move
//   run, it still reports the previous move's;
// - velocity() is what the move achieved ÷ the frame time, not what was asked.
class CharacterMover : public Collider {
public:
    virtual MoverFlags move(const Vec3& displacement) = 0;

    MoverFlags flags() const { return flags_; }
    bool is_grounded() const { return any(flags_ & MoverFlags::Below); }
    const Vec3& velocity() const { return velocity_; }

    float radius() const { return radius_; }
    void set_radius(float radius);
    // Reads back what was set, even below 2 × radius (then the capsule is a sphere).
    float height() const { return height_; }
    void set_height(float height);
    // Degrees from world up; walkable ground is at most this steep.
    float slope_limit() const { return slope_limit_; }
    void set_slope_limit(float degrees);
    float step_offset() const { return step_offset_; }
    void set_step_offset(float offset);
    // The gap the capsule keeps from what it touches.
    float skin_width() const { return skin_width_; }
    void set_skin_width(float width);
    // Shorter requests do not move the capsule at all.
    float min_move_distance() const { return min_move_distance_; }
    void set_min_move_distance(float distance);

    // The capsule's middle in world space (its frame).
    Vec3 world_centre() const { return frame_position(); }

protected:
    bool turns_with_object() const override { return false; }
    // Configuration that changes the capsule's shape calls this.
    virtual void capsule_changed() {}
    bool self_moving() const override { return true; }
    // For implementations: whether a move must be refused (logged), by the contract above.
    bool refuse(const Vec3& displacement) const;
    // Calls on_mover_hit of every active script on the mover's object, refusing nested moves
    // meanwhile. False when a hook destroyed the mover.
    bool deliver_hits(const std::vector<MoverHit>& hits);
    // The flags and velocity of a completed move.
    void finish_move(MoverFlags flags, const Vec3& velocity);

private:
    bool in_hooks_ = false;
    MoverFlags flags_ = MoverFlags::None;
    Vec3 velocity_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slope_limit_ = 45.0f;
    float step_offset_ = 0.3f;
    float skin_width_ = 0.08f;
    float min_move_distance_ = 0.001f;
};

}  // namespace engine
