/*
 * Scrolls by moving the content's transform, with no stored offset: each position is measured
 * afresh from the content and viewport rectangles. Drags go through scroll_by, which moves the
 * content and then pulls its edges back, while the setters compute a clamped target directly. Both
 * paths end in move_content and compare the normalised position before and after to decide whether
 * to raise the signal.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ScrollView::set_content(RectTransform* content) { content_.reset(content); }

void ScrollView::set_viewport(RectTransform* viewport) { viewport_.reset(viewport); }

RectTransform* ScrollView::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return get<RectTransform>();
}

UiRect ScrollView::viewport_bounds() const {
    const RectTransform* v = viewport();
    return v ? v->rect() : UiRect{};
}

// Takes the box around the content's four world corners after bringing them into the viewport's
// space, so a scaled or rotated content is measured as it appears there. Without a content or
// viewport the result is an empty rectangle.
UiRect ScrollView::content_bounds() const {
    const RectTransform* v = viewport();
    const RectTransform* c = content_.get();
    if (!v || !c) return UiRect{};
    Vec2 lo{std::numeric_limits<float>::max()};
    Vec2 hi{std::numeric_limits<float>::lowest()};
    for (const Vec3& corner : c->world_corners()) {
        const Vec3 p = v->transform().inverse_transform_point(corner);
        lo = glm::min(lo, Vec2{p.x, p.y});
        hi = glm::max(hi, Vec2{p.x, p.y});
    }
    return UiRect{lo, hi - lo};
}

// Divides the part already scrolled past by the part that does not fit. With a viewport from 0 to
// 100 and a content 300 wide starting at -50, 200 is hidden and the position is 50 / 200 = 0.25.
float ScrollView::position_on(int axis) const {
    const UiRect content = content_bounds();
    const UiRect view = viewport_bounds();
    const float hidden = content.size[axis] - view.size[axis];
    if (!content_ || hidden <= 0.0f) return 0.0f;
    return (view.min()[axis] - content.min()[axis]) / hidden;
}

Vec2 ScrollView::normalized_position() const { return Vec2{position_on(0), position_on(1)}; }

// The inverse of position_on: for t = 0.25 with 200 hidden and the viewport starting at 0, the
// content's lower edge must land at -50. The horizontal and vertical switches are not consulted
// here; they limit scroll_by.
void ScrollView::set_position_on(int axis, float t) {
    const UiRect content = content_bounds();
    const UiRect view = viewport_bounds();
    const float hidden = content.size[axis] - view.size[axis];
    if (!content_ || hidden <= 0.0f || std::isnan(t)) return;
    const float target_min = view.min()[axis] - maths::clamp01(t) * hidden;
    Vec2 delta{0.0f};
    delta[axis] = target_min - content.min()[axis];
    move_content(delta);
}

void ScrollView::set_normalized_position(Vec2 position) {
    // Both axes are set before comparing, so a change on two axes raises one signal.
    const Vec2 before = normalized_position();
    set_position_on(0, position.x);
    set_position_on(1, position.y);
    const Vec2 after = normalized_position();
    if (after != before) value_changed_.emit(after);
}

void ScrollView::set_horizontal_position(float x) { set_normalized_position({x, vertical_position()}); }

void ScrollView::set_vertical_position(float y) { set_normalized_position({horizontal_position(), y}); }

void ScrollView::move_content(Vec2 delta) {
    RectTransform* c = content_.get();
    const RectTransform* v = viewport();
    if (!c || !v || (delta.x == 0.0f && delta.y == 0.0f)) return;
    // The delta is a distance in viewport space, but the local position is in the parent's space,
    // so it goes through world space as a vector, which leaves translation out.
    Vec3 step = v->transform().transform_vector(Vec3{delta, 0.0f});
    if (const Transform* parent = c->transform().parent()) step = parent->inverse_transform_vector(step);
    c->transform().set_local_position(c->transform().local_position() + step);
}

// Closes a gap between a viewport edge and the content. Only an axis where the content is larger
// is corrected, so closing one side cannot open the other.
void ScrollView::keep_inside() {
    const UiRect content = content_bounds();
    const UiRect view = viewport_bounds();
    Vec2 delta{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        if (content.size[axis] <= view.size[axis]) continue;
        if (content.min()[axis] > view.min()[axis])
            delta[axis] = view.min()[axis] - content.min()[axis];
        else if (content.max()[axis] < view.max()[axis])
            delta[axis] = view.max()[axis] - content.max()[axis];
    }
    move_content(delta);
}

void ScrollView::scroll_by(Vec2 delta) {
    const UiRect content = content_bounds();
    const UiRect view = viewport_bounds();
    if (!horizontal_ || content.size.x <= view.size.x) delta.x = 0.0f;
    if (!vertical_ || content.size.y <= view.size.y) delta.y = 0.0f;
    const Vec2 before = normalized_position();
    move_content(delta);
    keep_inside();
    // Read after keep_inside, so pushing against an edge that gives no way raises nothing.
    const Vec2 after = normalized_position();
    if (after != before) value_changed_.emit(after);
}

bool ScrollView::takes_pointer(PointerKind kind) const {
    return kind == PointerKind::BeginDrag || kind == PointerKind::Drag || kind == PointerKind::EndDrag;
}

void ScrollView::on_begin_drag(const PointerEvent& event) {
    if (event.button == MouseButton::Left) dragging_ = true;
}

void ScrollView::on_drag(const PointerEvent& event) {
    if (!dragging_ || event.button != MouseButton::Left) return;
    const RectTransform* v = viewport();
    if (!v) return;
    // Both ends of the movement are converted, since the delta is in screen units and the content
    // moves in the viewport's own.
    const auto now = v->screen_to_local(event.position);
    const auto before = v->screen_to_local(event.position - event.delta);
    if (!now || !before) return;
    scroll_by(*now - *before);
}

void ScrollView::on_end_drag(const PointerEvent& event) {
    if (event.button == MouseButton::Left) dragging_ = false;
}

}  // namespace engine
