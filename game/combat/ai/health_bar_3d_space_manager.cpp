#include "game/combat/ai/health_bar_3d_space_manager.h"

#include <cmath>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/particle_system.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"

void Health_Bar_3D_Space_Manager::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::J)) takeDamage(damage);
}

void Health_Bar_3D_Space_Manager::init_3d_health_bar() {
    if (aI_Health) original_health = aI_Health->maxHealth;
    if (aI_Health_Creeps) original_health = aI_Health_Creeps->maxHealth;
    health = original_health;
}

void Health_Bar_3D_Space_Manager::takeDamage(float damageAmount) {
    if (isdead) return;
    health -= static_cast<float>(engine::maths::round_to_int(damageAmount));
    if (health > 0.0f) {
        const float share = health / original_health;
        if (health_bar_changer && std::isfinite(share)) {
            engine::Transform& bar = health_bar_changer->transform();
            engine::Vec3 scale = bar.local_scale();
            scale.x = share;
            bar.set_local_scale(scale);
        }
        if (health_lose) {
            const float size = damageAmount / original_health * 1.2f;
            if (std::isfinite(size)) health_lose->main_module().start_size = size;
            health_lose->play();
        }
        return;
    }
    health = 0.0f;
    isdead = true;
    if (health_bar_root) runtime().destroy(*health_bar_root, 1.0);
    if (health_bar_changer) health_bar_changer->set_active(false);
}
