#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
class RigidBody;
}  // namespace engine

// Switches a character's limbs between animated (kinematic) and physical bodies. Every death
// and revive goes through it; callers switch the animator themselves.
class RagdollManager : public engine::Script {
public:
    std::vector<engine::Ref<engine::RigidBody>> ragdollParts;
    // Counts the body on the manager's own object among the parts.
    bool get_rb_include_transfrom = false;
    // Makes every part kinematic when the character is created.
    bool deactivate_awake = true;
    std::vector<int32_t> rb_layersToIgnorer;
    // Only the test keys use it.
    engine::Ref<engine::Animator> animator;

    void awake() override;
    void update() override;

    void ActivateRagdoll();
    void DeactivateRagdoll();
    // Pool reuse and revives: the same as DeactivateRagdoll.
    void reset();

private:
    void set_kinematic(bool kinematic);
};
