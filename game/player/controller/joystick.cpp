/*
 * Turns finger positions on the stick's background into a stored direction and a handle offset. A
 * press goes through on_drag, so the stick reacts before the finger has moved, and a lift zeroes
 * both. The stored direction stays analogue; snapping is worked out when Horizontal or Vertical
 * reads it.
 */
#include "game/player/controller/joystick.h"

#include <cmath>

#include "engine/input/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "game/player/controller/finger_area_detect.h"
#include "game/player/controller/required.h"

float Joystick::Horizontal() const { return snapX ? snapped(input_.x, AxisOptions::Horizontal) : input_.x; }

float Joystick::Vertical() const { return snapY ? snapped(input_.y, AxisOptions::Vertical) : input_.y; }

float Joystick::snapped(float value, AxisOptions axis) const {
    if (value == 0.0f) return 0.0f;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    // With one axis in use on_drag keeps the other at 0, so there is no diagonal to sort out and
    // the sign is enough.
    if (axisOptions != AxisOptions::Both) return sign;
    // Degrees between the stick's direction and straight up: the horizontal part vanishes near
    // the vertical, the vertical part near the horizontal.
    const float from_up = std::atan2(std::fabs(input_.x), input_.y) * engine::maths::kRad2Deg;
    // An input of (0.3, 0.9) lies about 18 degrees from up, so it reads 0 across and 1 up; (0.5,
    // 0.5) lies at 45 and reads 1 on both.
    if (axis == AxisOptions::Horizontal) return (from_up < 22.5f || from_up > 157.5f) ? 0.0f : sign;
    return (from_up > 67.5f && from_up < 112.5f) ? 0.0f : sign;
}

void Joystick::on_pointer_down(const engine::PointerEvent& event) { on_drag(event); }

void Joystick::on_drag(const engine::PointerEvent& event) {
    engine::RectTransform& back = Brask::Player::required(background, "Joystick background");
    const engine::UiRect area = back.rect();
    const engine::Vec2 radius = area.size * 0.5f;
    if (const auto local = back.screen_to_local(event.position);
        local && radius.x > 0.0f && radius.y > 0.0f) {
        engine::Vec2 input = (*local - area.center()) / radius;
        if (axisOptions == AxisOptions::Horizontal) input.y = 0.0f;
        if (axisOptions == AxisOptions::Vertical) input.x = 0.0f;
        const float length = glm::length(input);
        // The negated test also sends a NaN length to 0. An input longer than 1 is scaled back to
        // length 1, so (3, 4) becomes (0.6, 0.8).
        if (!(length > deadZone))
            input = engine::Vec2{0.0f};
        else if (length > 1.0f)
            input /= length;
        input_ = input;
        if (handle) handle->set_anchored_position(input_ * radius * handleRange);
    }
    // Runs even when the background could not map the point.
    CheckIfWithinTargetArea(event.position);
}

void Joystick::on_pointer_up(const engine::PointerEvent& /*event*/) {
    input_ = engine::Vec2{0.0f};
    if (handle) handle->set_anchored_position(engine::Vec2{0.0f});
}

void Joystick::CheckIfWithinTargetArea(engine::Vec2 screenPosition) {
    engine::RectTransform& area = Brask::Player::required(finger_drag_detect_Area, "finger_drag_detect_Area");
    FingerAreaDetect& detect = Brask::Player::required(fingerAreaDetect, "fingerAreaDetect");
    const auto local = area.screen_to_local(screenPosition);
    if (!local) return;
    const engine::UiRect r = area.rect();
    const bool inside =
        local->x >= r.min().x && local->x < r.max().x && local->y >= r.min().y && local->y < r.max().y;
    detect.is_on_finger_area_detect = inside;
}
