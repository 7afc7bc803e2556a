#include "game/player/camera/camera_dead.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "game/core/shooter_player_health.h"
#include "game/player/controller/health_manager.h"

void Camera_Dead::StartFalling() {
    // Saved before currentVelocity is overwritten, so a revival brings back the speed from before
    // the fall.
    remember_rest();
    isFalling = true;
    currentVelocity = fallSpeed;
}

void Camera_Dead::remember_rest() {
    // The first call wins: saving again midway would make the sunken pose the rest.
    if (rest_known_) return;
    rest_known_ = true;
    rest_position_ = transform().local_position();
    rest_rotation_ = transform().local_rotation();
    rest_velocity_ = currentVelocity;
}

void Camera_Dead::update() {
    const float dt = runtime().delta_time();
    // Only a death has set isFalling, so the first-person health is looked up only then.
    const bool first_person_down = isFalling && Brask::Player::HealthManager::HasReference() &&
                                   Brask::Player::HealthManager::Instance().isDead;
    if (first_person_down) sink_and_tilt(dt);

    if (player_Health && player_Health->isDead) {
        if (!shooter_down_) remember_rest();
        shooter_down_ = true;
        sink_and_tilt(dt);
    } else if (shooter_down_) {
        shooter_down_ = false;
        // While the first-person death still holds, the camera stays down and the saved pose is
        // kept.
        if (!first_person_down && rest_known_) {
            transform().set_local_position(rest_position_);
            transform().set_local_rotation(rest_rotation_);
            currentVelocity = rest_velocity_;
            rest_known_ = false;
        }
    }
}

void Camera_Dead::sink_and_tilt(float dt) {
    engine::Transform& t = transform();
    engine::Vec3 position = t.local_position();
    // At speed 0.05 and a frame of 0.1 s the camera drops 0.005, then the speed grows to 0.06. The
    // max stops it at targetHeight.
    position.y = std::max(targetHeight, position.y - currentVelocity * dt);
    t.set_local_position(position);
    currentVelocity += acceleration * dt;

    engine::Vec3 euler = t.local_euler_angles();
    // Closes a fraction of the remaining angle, so the tilt slows as it nears the target; the
    // clamp prevents overshoot on a long frame.
    euler.x += (targetXRotation - euler.x) * engine::maths::clamp01(fallSpeed * dt);
    t.set_local_euler_angles(euler);
}
