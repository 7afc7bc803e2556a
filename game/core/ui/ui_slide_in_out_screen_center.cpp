/*
 * Slides a window between its recorded position and anchored zero. take_rectangle() records that
 * position once, from start() or from the first move if that comes earlier, and move_to() runs the
 * tween for both directions.
 */
#include "game/core/ui/ui_slide_in_out_screen_center.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"

void UISlide_InOut_Screen_Center::start() { take_rectangle(); }

void UISlide_InOut_Screen_Center::take_rectangle() {
    // Later calls must not record again: a window moved before start() would otherwise store a
    // position from partway along its slide.
    if (taken_) return;
    taken_ = true;
    rectTransform = get<engine::RectTransform>();
    if (rectTransform) originalPosition = rectTransform->anchored_position();
}

// Anchored positions count from the anchors, so zero is the screen centre only for a window
// anchored there.
void UISlide_InOut_Screen_Center::MoveToCenterOfScreen() { move_to(engine::Vec2{0.0f}); }

void UISlide_InOut_Screen_Center::MoveToOriginalPosition() {
    // Needed although move_to() does the same: the argument is copied before that call, and would
    // still be zero.
    take_rectangle();
    move_to(originalPosition);
}

void UISlide_InOut_Screen_Center::move_to(engine::Vec2 target) {
    // A call before the first frame still knows where the window came from.
    take_rectangle();
    if (!rectTransform) return;
    engine::Ref<engine::RectTransform> rect = rectTransform;
    engine::tween_vec2(
        runtime(), [rect] { return rect ? rect->anchored_position() : engine::Vec2{0.0f}; },
        [rect](engine::Vec2 v) {
            if (rect) rect->set_anchored_position(v);
        },
        target, moveDuration)
        .set_ease(engine::Ease::InOutQuad)
        .set_unscaled(ignoreTimeScale)
        .set_target(rectTransform->object());
}

void UISlide_InOut_Screen_Center::update() {
    auto& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::I)) MoveToCenterOfScreen();
    if (input.pressed(engine::Key::O)) MoveToOriginalPosition();
}
