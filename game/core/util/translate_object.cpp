#include "game/core/util/translate_object.h"

#include "engine/core/runtime.h"
#include "engine/core/transform.h"

void TranslateObject::start() { startY = transform().position().y; }

void TranslateObject::update() {
    engine::Vec3 position = transform().position();
    const float step = speed * runtime().delta_time();
    position.y += movingUp ? step : -step;
    // Clamped to the band edge on the turn, so a long frame never carries it past.
    if (movingUp && position.y >= startY + distance) {
        position.y = startY + distance;
        movingUp = false;
    } else if (!movingUp && position.y <= startY - distance) {
        position.y = startY - distance;
        movingUp = true;
    }
    transform().set_position(position);
}
