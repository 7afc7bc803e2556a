/*
 * Holds a number between two bounds and shows it by moving anchors. Setters and pointer input meet
 * in change, which limits the value, drops it if nothing differs, redraws, and only then raises
 * the signal, so listeners see the fill and handle already in place. Pointer input is first turned
 * into a 0..1 fraction of the slider's rectangle.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
bool vertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
}  // namespace

// The bounds are sorted first because std::clamp needs them in order, while min_ may be larger
// than max_.
float Slider::held(float value) const {
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (whole_numbers_) value = std::nearbyint(value);
    return value;
}

void Slider::change(float value, bool notify) {
    // NaN would pass through the clamp and then differ from every value, itself included.
    if (std::isnan(value)) return;
    const float next = held(value);
    if (next == value_) return;
    value_ = next;
    show();
    if (notify) value_changed_.emit(value_);
}

void Slider::set_value(float value) { change(value, true); }
void Slider::set_value_silently(float value) { change(value, false); }

void Slider::set_min_value(float min) {
    if (std::isnan(min) || min == min_) return;
    min_ = min;
    change(value_, true);
    // Needed even when the value stays put, because its fraction moves: 5 within 0..10 sits at
    // 0.5, but within -10..10 it sits at 0.75.
    show();
}

void Slider::set_max_value(float max) {
    if (std::isnan(max) || max == max_) return;
    max_ = max;
    change(value_, true);
    show();
}

void Slider::set_whole_numbers(bool on) {
    if (whole_numbers_ == on) return;
    whole_numbers_ = on;
    change(value_, true);
}

float Slider::normalized_value() const {
    // Equal bounds leave no span to divide by.
    if (min_ == max_) return 0.0f;
    return maths::inverse_lerp(min_, max_, value_);
}

void Slider::set_normalized_value(float t) {
    if (std::isnan(t)) return;
    set_value(maths::lerp(min_, max_, t));
}

void Slider::set_direction(SliderDirection direction) {
    direction_ = direction;
    show();
}

void Slider::set_fill_rect(RectTransform* rect) {
    fill_.reset(rect);
    show();
}

void Slider::set_handle_rect(RectTransform* rect) {
    handle_.reset(rect);
    show();
}

// Writes the fraction into the anchors along the slider's axis and keeps the other axis as it was.
// At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed, and the handle's two anchors meet
// at 0.25 or 0.75.
void Slider::show() {
    const float t = normalized_value();
    const int axis = vertical(direction_) ? 1 : 0;
    if (RectTransform* fill = fill_.get()) {
        Vec2 lo = fill->anchor_min();
        Vec2 hi = fill->anchor_max();
        lo[axis] = reversed(direction_) ? 1.0f - t : 0.0f;
        hi[axis] = reversed(direction_) ? 1.0f : t;
        fill->set_anchors(lo, hi);
    }
    if (RectTransform* handle = handle_.get()) {
        Vec2 lo = handle->anchor_min();
        Vec2 hi = handle->anchor_max();
        lo[axis] = hi[axis] = reversed(direction_) ? 1.0f - t : t;
        handle->set_anchors(lo, hi);
    }
}

bool Slider::takes_pointer(PointerKind kind) const {
    return Selectable::takes_pointer(kind) || kind == PointerKind::BeginDrag || kind == PointerKind::Drag ||
           kind == PointerKind::EndDrag;
}

void Slider::on_pointer_down(const PointerEvent& event) {
    // The base records the press; the value then jumps to the pressed point without waiting for a
    // drag.
    Selectable::on_pointer_down(event);
    follow_pointer(event);
}

void Slider::on_drag(const PointerEvent& event) { follow_pointer(event); }

void Slider::follow_pointer(const PointerEvent& event) {
    if (event.button != MouseButton::Left || !is_interactable()) return;
    const RectTransform* area = get<RectTransform>();
    if (!area) return;
    const auto local = area->screen_to_local(event.position);
    if (!local) return;
    const UiRect r = area->rect();
    const int axis = vertical(direction_) ? 1 : 0;
    if (r.size[axis] == 0.0f) return;
    // Clamping lets a drag run past the rectangle's ends and rest at a bound.
    float t = maths::clamp01(((*local)[axis] - r.min()[axis]) / r.size[axis]);
    // Mirrors the flip in show, so the handle lands under the pointer in reversed directions too.
    if (reversed(direction_)) t = 1.0f - t;
    set_normalized_value(t);
}

}  // namespace engine
