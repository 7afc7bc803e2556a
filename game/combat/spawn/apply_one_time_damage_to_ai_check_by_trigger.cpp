/*
 * Deals one hit to each creep collider touching the volume during a short time window. Enter and
 * stay events both lead to check, which filters by layer and by the list of colliders already
 * handled. Taking stay events as well catches a collider whose enter event brought no hit.
 */
#include "game/combat/spawn/apply_one_time_damage_to_ai_check_by_trigger.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/physics/collider.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"

// The delayed removal is scheduled once, so changing stop_check_time after start has no effect on
// it.
void Apply_One_Time_Damage_To_AI_Check_By_Trigger::start() { runtime().destroy(*this, stop_check_time); }

void Apply_One_Time_Damage_To_AI_Check_By_Trigger::on_trigger_enter(engine::Collider& other) { check(other); }

void Apply_One_Time_Damage_To_AI_Check_By_Trigger::on_trigger_stay(engine::Collider& other) { check(other); }

bool Apply_One_Time_Damage_To_AI_Check_By_Trigger::handled(const engine::Collider& other) const {
    return std::any_of(damagedObjects.begin(), damagedObjects.end(),
                       [&](const engine::Ref<engine::Collider>& c) { return c.get() == &other; });
}

// The list holds colliders, not characters, so two colliders on one creep object each deal damage.
// With damage 10 the text reads "-10", whatever health the creep has left.
void Apply_One_Time_Damage_To_AI_Check_By_Trigger::check(engine::Collider& other) {
    if (!engine::layer_in_mask(other.object().layer(), targetLayer) || handled(other)) return;
    if (AI_Health_Creep* creep = other.object().get<AI_Health_Creep>()) {
        creep->applyDamage(static_cast<float>(damage));
        if (creep->float_text_point) {
            engine::DamageNumbers::of(runtime())
                .spawn(damage_text_Prefab, creep->float_text_point->transform().position(),
                       "-" + std::to_string(damage))
                .set_scale(damage_text_scale);
        }
        damagedObjects.emplace_back(&other);
    } else if (other.object().get<AI_Health>()) {
        // Plain AI_Health takes no damage here; listing it just spares the component lookups on
        // later stay events.
        damagedObjects.emplace_back(&other);
    }
}
