/*
 * Applies one force, almost wholly vertical and downward while force is negative.
 */
#include "game/combat/projectiles/fall.h"

#include "engine/physics/rigid_body.h"

void Fall::add_fall_force() {
    if (rb) rb->add_force(engine::Vec3{1.0f, static_cast<float>(force), 1.0f});
}
