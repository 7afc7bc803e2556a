/*
 * Sums frame time while the pointer is down, so a holdTime of 0 turns active at the next update,
 * and letting go clears the sum for the next press.
 */
#include "game/player/controller/long_press_handler.h"

#include "engine/core/runtime.h"

void LongPressHandler::on_pointer_down(const engine::PointerEvent& /*event*/) { isPointerDown = true; }

void LongPressHandler::on_pointer_up(const engine::PointerEvent& /*event*/) { Reset(); }

void LongPressHandler::update() {
    if (!isPointerDown) return;
    pointerDownTimer += runtime().delta_time();
    if (pointerDownTimer >= holdTime) IsLongPressActive = true;
}

void LongPressHandler::Reset() {
    isPointerDown = false;
    pointerDownTimer = 0.0f;
    IsLongPressActive = false;
}
