#pragma once

#include <limits>

#include "engine/core/maths.h"
#include "engine/core/ref.h"

namespace engine {

class Collider;
class Object;
class RigidBody;
class Transform;

// Whether a query sees trigger volumes: the world's default (hit them, unless changed), or
// this query's own choice.
enum class QueryTriggers { Default, Hit, Ignore };

// Rays asked for without a limit travel this far; the solver's single precision does not
// serve longer ones.
inline constexpr float kUnlimitedRayDistance = 100000.0f;
inline constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// The closest hit of a ray or sphere cast.
struct RayHit {
    // For a ray the point on the surface; for a sphere cast the point where the sphere
    // touched, derived from the distance and the normal.
    Vec3 point{0.0f};
    // Out of the surface hit, facing the query.
    Vec3 normal{0.0f};
    // Along the query direction from its origin (for a sphere cast, how far the centre went).
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<RigidBody> body;

    // The hit collider's object and transform; null once the collider is gone.
    Object* object() const;
    Transform* transform() const;
};

}  // namespace engine
