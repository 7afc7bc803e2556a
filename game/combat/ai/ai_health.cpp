#include "game/combat/ai/ai_health.h"

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"

void AI_Health::takeDamage(float damage) {
    if (isDead) return;
    currentHealth -= static_cast<float>(engine::maths::round_to_int(damage));
    if (currentHealth <= 0.0f) Die();
}

void AI_Health::Die() {
    isDead = true;
    engine::log::info(object().name() + " died.");
}
