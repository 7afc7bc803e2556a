/*
 * Declares the placement that hangs on one object and reaches its parent through that object. Only
 * local values are stored; world getters derive theirs on demand, and world setters convert to
 * local values before storing them.
 */
#pragma once

#include "engine/core/maths.h"

namespace engine {

class Object;

// Picks whose axes translate() and rotate() work along; both default to Self.
enum class Space { World, Self };

// Placement of an object: local position, rotation and scale relative to its parent; world
// values are derived through the parent chain.
class Transform {
public:
    // Keeps the owner's address without owning it, so the owner must outlive the transform.
    explicit Transform(Object& owner) : owner_(&owner) {}
    // A copy would be a second transform claiming the same owner.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *owner_; }
    // Null when the owner has no parent, which makes local and world values the same.
    Transform* parent() const;

    const Vec3& local_position() const { return local_position_; }
    const Quat& local_rotation() const { return local_rotation_; }
    const Vec3& local_scale() const { return local_scale_; }
    void set_local_position(const Vec3& p);
    void set_local_rotation(const Quat& q);
    void set_local_scale(const Vec3& s);

    Vec3 position() const;
    Quat rotation() const;
    // Product of the scales up the chain, axis by axis; rotations between levels are ignored, so
    // it is approximate for skewed hierarchies.
    Vec3 lossy_scale() const;
    void set_position(const Vec3& p);
    void set_rotation(const Quat& q);
    void set_position_and_rotation(const Vec3& p, const Quat& q);

    // Degrees, read back in [0, 360), applied Z then X then Y.
    Vec3 euler_angles() const;
    Vec3 local_euler_angles() const;
    void set_euler_angles(const Vec3& degrees);
    void set_local_euler_angles(const Vec3& degrees);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    void set_forward(const Vec3& direction);

    Mat4 local_to_world() const;
    Mat4 world_to_local() const;
    Vec3 transform_point(const Vec3& p) const;
    Vec3 inverse_transform_point(const Vec3& p) const;
    // Directions are only rotated and keep their length; vectors are scaled too, and points also
    // get the position.
    Vec3 transform_direction(const Vec3& d) const;
    Vec3 inverse_transform_direction(const Vec3& d) const;
    Vec3 transform_vector(const Vec3& v) const;
    Vec3 inverse_transform_vector(const Vec3& v) const;

    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& euler_degrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void rotate_around(const Vec3& point, const Vec3& axis, float degrees);
    void look_at(const Vec3& target, const Vec3& world_up = Vec3{0.0f, 1.0f, 0.0f});

    // Bumped by every change of this transform's local values.
    uint64_t version() const { return version_; }

private:
    Object* owner_;
    Vec3 local_position_{0.0f};
    // The quaternion's w comes first, so this is no rotation.
    Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 local_scale_{1.0f};
    uint64_t version_ = 0;
};

}  // namespace engine
