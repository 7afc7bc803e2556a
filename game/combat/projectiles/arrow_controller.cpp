/*
 * Launches the body once at start, steers it every physics step and freezes it on its first ground
 * contact. hasCollided links the two: once set, fixed_update() no longer moves the body.
 */
#include "game/combat/projectiles/arrow_controller.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/projectiles/throw_reward.h"

void ArrowController::start() {
    // The body must be found before initial_force(), which sets no velocity without it.
    rb = get<engine::RigidBody>();
    initial_force();
}

void ArrowController::initial_force() {
    initialVelocity = transform().forward() * shootForce;
    if (rb) rb->set_linear_velocity(initialVelocity);
}

void ArrowController::fixed_update() {
    if (hasCollided || !rb) return;
    projectiles::fly(*rb, transform(), gravity, runtime().fixed_delta_time());
}

void ArrowController::on_collision_enter(const engine::Collision& collision) {
    // Contacts outside groundLayer change nothing here, so the flight carries on after them.
    if (!collision.object || !engine::layer_in_mask(collision.object->layer(), groundLayer)) return;
    hasCollided = true;
    // A kinematic body no longer answers to forces or collisions, which holds it where it struck.
    if (rb) rb->set_kinematic(true);
    const int32_t amount = projectiles::draw_amount(runtime(), max_damage, min_damage);
    projectiles::show_experience(runtime(), damage_text_pro_Prefab, collision.point, amount,
                                 impact_sound_pool_tag);
}
