#pragma once

#include "engine/physics/physics_layers.h"
#include "game/player/controller/body_animator_base.h"

namespace Brask::Player {

// The first-person player's visible body: its animator follows the mover, it turns under the
// camera (freely within a clamp, or in the angled-body mode by dead zones while standing still),
// bends its spine toward the look, shifts per stance, can be hidden from the camera, climbs
// ladders, and falls as a ragdoll at death.
class BodyAnimator : public BodyAnimatorBase {
public:
    // Degrees: the body yaw's clamp outside the angled-body mode.
    float Body_rotate_minAngle = -45.0f;
    float Body_rotate_maxAngle = 45.0f;
    // Its value is the layer number the meshes move to when the body is not to be seen.
    engine::LayerMask InvisibleLayer = 0;
    bool angledBody = false;
    bool visibleToCamera = true;
    bool ladderReady = false;

    void awake() override;
    void start() override;
    void update() override;
    void late_update() override;

private:
    void turn_step();
    void body_yaw_step(float dt);
};

}  // namespace Brask::Player
