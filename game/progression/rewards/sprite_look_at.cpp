/*
 * On each update, looks at the target's position moved to the sprite's own height, which keeps it
 * upright.
 */
#include "game/progression/rewards/sprite_look_at.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"

void SpriteLookAt::update() {
    if (!target) return;
    engine::Vec3 point = target->transform().position();
    point.y = transform().position().y;
    transform().look_at(point);
}
