#include "game/player/feedback/player_out_of_boundary_death_trigger.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/player/controller/health_manager.h"
#include "game/player/feedback/player_health.h"

namespace Brask::Systems {

namespace {
constexpr float kFallDamage = 100'000'000.0f;
}

void Player_OutOfBoundary_Death_Trigger::on_trigger_enter(engine::Collider& other) {
    engine::Object& entering = other.object();
    if (!engine::layer_in_mask(entering.layer(), triggerLayerMask)) return;
    if (auto* health = entering.get<Brask::Player::HealthManager>()) health->InstantDeath();
    if (auto* health = entering.get<Player_Health>()) {
        health->takeDamage(kFallDamage);
        if (health->health_UI_Bar_2D_Ui_Slider_Manager)
            health->health_UI_Bar_2D_Ui_Slider_Manager->Apply_Damage_to_2d_health_bar_slider(kFallDamage);
    }
}

}  // namespace Brask::Systems
