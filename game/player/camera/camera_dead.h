#pragma once

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "game/player/controller/death_view_ports.h"

class ShooterPlayerHealth;

// Lowers and tilts the camera after the player's death, for either health component: an
// accelerating sink down to targetHeight and a pitch eased toward targetXRotation.
class Camera_Dead : public SingletonThrough<Camera_Dead, FallingCameraPort> {
public:
    engine::Ref<ShooterPlayerHealth> player_Health;
    // The lowest local height.
    float targetHeight = -1.0f;
    // The starting sink speed, and the rate of the tilt.
    float fallSpeed = 0.05f;
    // Added to the sink speed per second.
    float acceleration = 0.1f;
    // Degrees of local pitch.
    float targetXRotation = 8.0f;
    bool isFalling = false;
    float currentVelocity = 0.0f;

    void update() override;

    void StartFalling() override;

private:
    void sink_and_tilt(float dt);
    void remember_rest();

    // The pose the sink started from, put back when the shooter's player is revived (the
    // first-person health has no revive): a revived player must not look out of the floor.
    bool rest_known_ = false;
    engine::Vec3 rest_position_{0.0f};
    engine::Quat rest_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float rest_velocity_ = 0.0f;
    bool shooter_down_ = false;
};
