#include "game/combat/projectiles/arrow_controller.h"

#include "engine/core/object.h"
#include "engine/physics/rigid_body.h"

void ArrowController::start() {
    rb = get<engine::RigidBody>();
    initial_force();
}

void ArrowController::initial_force() {
    initialVelocity = transform().forward() * shootForce;
    if (rb) rb->set_linear_velocity(initialVelocity);
}
