#include "game/combat/ai/ragdoll_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/physics/rigid_body.h"

void RagdollManager::awake() {
    ragdollParts.clear();
    for (engine::RigidBody* body : object().get_all_in_children<engine::RigidBody>()) {
        if (!get_rb_include_transfrom && &body->object() == &object()) continue;
        ragdollParts.emplace_back(body);
    }
    if (deactivate_awake) set_kinematic(true);
}

void RagdollManager::update() {
    const engine::InputState& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::Z)) {
        ActivateRagdoll();
        if (animator) animator->set_enabled(false);
    }
    if (input.pressed(engine::Key::X)) {
        DeactivateRagdoll();
        if (animator) animator->set_enabled(true);
    }
}

void RagdollManager::ActivateRagdoll() { set_kinematic(false); }

void RagdollManager::DeactivateRagdoll() { set_kinematic(true); }

void RagdollManager::reset() { DeactivateRagdoll(); }

void RagdollManager::set_kinematic(bool kinematic) {
    for (const auto& part : ragdollParts)
        if (part) part->set_kinematic(kinematic);
}
