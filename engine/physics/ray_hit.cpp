/*
 * Resolves the weak-style collider reference once per call and tests that pointer before following
 * it to its owner.
 */
#include "engine/physics/ray_hit.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace engine {

Object* RayHit::object() const {
    Collider* c = collider.get();
    return c ? &c->object() : nullptr;
}

Transform* RayHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

}  // namespace engine
