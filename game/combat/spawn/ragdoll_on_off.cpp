#include "game/combat/spawn/ragdoll_on_off.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

void Ragdoll_On_Off::InitializeRagdollParts() {
    ragdoll_colliders.clear();
    ragdoll_rigibodies.clear();
    for (engine::Collider* collider : object().get_all_in_children<engine::Collider>())
        ragdoll_colliders.emplace_back(collider);
    for (engine::RigidBody* body : object().get_all_in_children<engine::RigidBody>())
        ragdoll_rigibodies.emplace_back(body);
    collected_ = true;
}

void Ragdoll_On_Off::ToggleRagdoll(bool isRagdoll) {
    if (!collected_) InitializeRagdollParts();
    for (const auto& body : ragdoll_rigibodies)
        if (body) body->set_kinematic(!isRagdoll);
    for (const auto& collider : ragdoll_colliders)
        if (collider) collider->set_enabled(isRagdoll);
    if (auto* animator = get<engine::Animator>()) animator->set_enabled(!isRagdoll);
    if (auto* own = get<engine::Collider>()) own->set_enabled(!isRagdoll);
}
