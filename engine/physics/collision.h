#pragma once

#include "engine/core/maths.h"
#include "engine/core/ref.h"

namespace engine {

class Collider;
class Object;
class RigidBody;

// A contact between two solid colliders, as one side sees it: the fields name the other side.
struct Collision {
    // The collider touched, its object and its attached body (empty for static geometry).
    Ref<Collider> collider;
    Ref<Object> object;
    Ref<RigidBody> body;
    // Which of this side's colliders was touched (a body may own several).
    Ref<Collider> own_collider;
    // The first contact: the point on the other's surface, and the normal pointing from the
    // other toward this side.
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    int contact_count = 0;
    // This side's velocity minus the other's, as the bodies moved into the step that found
    // the contact (the solver has already stopped them by the time the hook runs).
    Vec3 relative_velocity{0.0f};

    float relative_speed() const;
};

}  // namespace engine
