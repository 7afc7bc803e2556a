/*
 * Frees the held body on a matching entry, then pushes it; the order matters because a kinematic
 * body ignores forces.
 */
#include "game/combat/projectiles/drop_trigger.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/projectiles/fall.h"

void Drop_Trigger::on_trigger_enter(engine::Collider& other) {
    if (!engine::layer_in_mask(other.object().layer(), targetLayer)) return;
    if (rb) rb->set_kinematic(false);
    if (fall) fall->add_fall_force();
}
