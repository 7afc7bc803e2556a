#include "game/player/feedback/player_out_of_boundary_death_trigger.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/core/shooter_player_health.h"
#include "game/player/controller/health_manager.h"

namespace Brask::Systems {

namespace {
// Far above the default health of 100, yet within int32 range for takeDamage's rounding.
constexpr float kFallDamage = 100'000'000.0f;
}

void Player_OutOfBoundary_Death_Trigger::on_trigger_enter(engine::Collider& other) {
    engine::Object& entering = other.object();
    if (!engine::layer_in_mask(entering.layer(), triggerLayerMask)) return;
    if (auto* health = entering.get<Brask::Player::HealthManager>()) health->InstantDeath();
    if (auto* health = entering.get<ShooterPlayerHealth>()) {
        health->takeDamage(kFallDamage);
        health->lower_hud_bar(kFallDamage);
    }
}

}  // namespace Brask::Systems
