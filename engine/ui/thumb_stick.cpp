/*
 * Turns a pointer position into a stick value and places the handle to match. Presses and drags
 * share on_drag, while release and disabling return to zero; all of them finish in set_value,
 * which keeps the value and the handle together.
 */
#include "engine/ui/thumb_stick.h"

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* ThumbStick::background() const {
    if (RectTransform* b = background_.get()) return b;
    return get<RectTransform>();
}

void ThumbStick::set_background(RectTransform* rect) { background_.reset(rect); }

void ThumbStick::set_handle(RectTransform* rect) {
    handle_.reset(rect);
    // Puts a newly given handle where the current value says it belongs.
    set_value(value_);
}

bool ThumbStick::takes_pointer(PointerKind kind) const {
    return kind == PointerKind::Down || kind == PointerKind::Up || kind == PointerKind::BeginDrag ||
           kind == PointerKind::Drag || kind == PointerKind::EndDrag;
}

void ThumbStick::on_pointer_down(const PointerEvent& event) { on_drag(event); }

void ThumbStick::on_drag(const PointerEvent& event) {
    const RectTransform* area = background();
    if (!area) return;
    const auto local = area->screen_to_local(event.position);
    if (!local) return;
    const UiRect r = area->rect();
    const Vec2 half = r.size * 0.5f;
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    // On a background 100 wide and high, a pointer 30 right and 40 up gives (0.6, 0.8).
    Vec2 v = (*local - r.center()) / half;
    if (axes_ == StickAxes::HorizontalOnly) v.y = 0.0f;
    if (axes_ == StickAxes::VerticalOnly) v.x = 0.0f;
    // Measured after the unused axis is zeroed, so sideways movement on a one-axis stick cannot
    // lift it out of the dead zone.
    const float length = glm::length(v);
    if (length <= dead_zone_) {
        v = Vec2{0.0f};
    } else if (length > 1.0f) {
        v /= length;
    }
    // Snapping follows the length limit, so (0.6, 0.8) with both axes snapped becomes (1, 1).
    if (snap_x_ && v.x != 0.0f) v.x = v.x > 0.0f ? 1.0f : -1.0f;
    if (snap_y_ && v.y != 0.0f) v.y = v.y > 0.0f ? 1.0f : -1.0f;
    set_value(v);
}

void ThumbStick::on_pointer_up(const PointerEvent&) { set_value(Vec2{0.0f}); }

void ThumbStick::on_disable() { set_value(Vec2{0.0f}); }

void ThumbStick::set_value(Vec2 value) {
    value_ = value;
    RectTransform* h = handle_.get();
    const RectTransform* area = background();
    if (!h || !area) return;
    h->set_anchored_position(value_ * area->rect().size * 0.5f * handle_range_);
}

}  // namespace engine
