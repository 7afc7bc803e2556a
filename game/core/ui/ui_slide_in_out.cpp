#include "game/core/ui/ui_slide_in_out.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"

void UISlide_InOut::awake() {
    rectTransform = get<engine::RectTransform>();
    if (rectTransform) originalPosition = rectTransform->anchored_position();
}

void UISlide_InOut::SlideTo() {
    // Starts from the resting position, not the current one: from (100, 50) with a distance of
    // 500, Left gives (-400, 50) however often it is called.
    engine::Vec2 target = originalPosition;
    switch (direction) {
        case SlideDirection::Top:
            target.y += moveDistance;
            break;
        case SlideDirection::Bottom:
            target.y -= moveDistance;
            break;
        case SlideDirection::Left:
            target.x -= moveDistance;
            break;
        case SlideDirection::Right:
            target.x += moveDistance;
            break;
    }
    move_to(target);
}

void UISlide_InOut::SlideBack() { move_to(originalPosition); }

void UISlide_InOut::move_to(engine::Vec2 target) {
    if (!rectTransform) return;
    engine::Ref<engine::RectTransform> rect = rectTransform;
    // The getter reads the position the panel has at that moment, so a slide asked for halfway
    // does not start from the far end.
    engine::tween_vec2(
        runtime(), [rect] { return rect ? rect->anchored_position() : engine::Vec2{0.0f}; },
        [rect](engine::Vec2 v) {
            if (rect) rect->set_anchored_position(v);
        },
        target, duration)
        .set_unscaled(ignoreTimeScale)
        .set_target(rectTransform->object());
}

void UISlide_InOut::update() {
    auto& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::I)) SlideTo();
    if (input.pressed(engine::Key::O)) SlideBack();
}
