#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

// A simpler ragdoll switch: limbs physical and colliding, or animated and without colliders.
// The object's own collider always ends opposite to the limbs.
class Ragdoll_On_Off : public engine::Script {
public:
    std::vector<engine::Ref<engine::Collider>> ragdoll_colliders;
    std::vector<engine::Ref<engine::RigidBody>> ragdoll_rigibodies;

    void InitializeRagdollParts();
    void ToggleRagdoll(bool isRagdoll);

private:
    bool collected_ = false;
};
