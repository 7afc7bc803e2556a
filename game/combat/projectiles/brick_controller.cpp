#include "game/combat/projectiles/brick_controller.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/ai/health_bar_3d_space_manager.h"
#include "game/combat/projectiles/throw_reward.h"
#include "game/core/sibling_ports.h"

void BrickController::start() {
    rb = get<engine::RigidBody>();
    initial_force();
}

void BrickController::initial_force() {
    initialVelocity = transform().forward() * shootForce;
    if (rb) rb->set_linear_velocity(initialVelocity);
}

void BrickController::fixed_update() {
    if (hasCollided || !rb) return;
    projectiles::fly(*rb, transform(), gravity, runtime().fixed_delta_time());
}

void BrickController::on_collision_enter(const engine::Collision& collision) {
    hasCollided = true;
    engine::Object* other = collision.object.get();
    if (!other || !engine::layer_in_mask(other->layer(), target_layer)) return;
    if (collision.relative_speed() < lowVelocityThreshold || hashit_target) return;
    if (impact_fx) runtime().instantiate(impact_fx, collision.point, engine::maths::kIdentity);
    const int32_t amount = projectiles::draw_amount(runtime(), max_damage, min_damage);
    projectiles::show_experience(runtime(), damage_text_pro_Prefab, collision.point, amount,
                                 impact_sound_pool_tag);
    if (ExperienceBarPort::HasReference()) ExperienceBarPort::Instance().AddExp(amount);
    if (auto* bar = other->get_in_children<Health_Bar_3D_Space_Manager>())
        bar->takeDamage(static_cast<float>(amount));
    hashit_target = false;
}
