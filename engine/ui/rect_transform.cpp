/*
 * Computes a rectangle from anchors, pivot and size_delta against the parent's rectangle, and
 * keeps Transform positions in step when any of them change. Setters measure the old rectangle and
 * anchored position, apply the change, bump the version and write the position back; if the
 * rectangle differs, children_follow and follow_parent carry the change down the tree. Nothing is
 * cached, so reading rect() walks up through the parents.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace engine {

RectTransform& ensure_rect(Object& object) {
    if (auto* rect = object.get<RectTransform>()) return *rect;
    return object.add<RectTransform>();
}

RectTransform* RectTransform::parent_rect() const {
    Object* parent = object().parent();
    return parent ? parent->get<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return object().get_in_parent<Canvas>(); }

UiRect RectTransform::parent_area() const {
    // The recursion through rect() ends at the first object whose parent has no RectTransform.
    const RectTransform* parent = parent_rect();
    return parent ? parent->rect() : UiRect{};
}

UiRect RectTransform::rect_in(const UiRect& parent) const {
    // In a 200 x 100 parent, anchors (0, 0) to (1, 0) with size_delta (-20, 30) give 180 x 30; a
    // centred pivot puts the lower corner at (-90, -15).
    const Vec2 size = parent.size * (anchor_max_ - anchor_min_) + size_delta_;
    return UiRect{-pivot_ * size, size};
}

Vec2 RectTransform::anchor_reference_in(const UiRect& parent) const {
    // A parent spanning -100 to 100 in x, with anchors 0 to 1 and pivot 0.5, gives reference 0,
    // its middle.
    const Vec2 anchor = anchor_min_ + (anchor_max_ - anchor_min_) * pivot_;
    return parent.position + parent.size * anchor;
}

UiRect RectTransform::rect() const { return rect_in(parent_area()); }

Vec2 RectTransform::anchored_position() const {
    const Vec3& local = transform().local_position();
    return Vec2{local.x, local.y} - anchor_reference_in(parent_area());
}

void RectTransform::set_anchored_position(Vec2 value) {
    set_local_xy(anchor_reference_in(parent_area()) + value);
}

void RectTransform::set_local_xy(Vec2 xy) {
    const Vec3& local = transform().local_position();
    if (local.x == xy.x && local.y == xy.y) return;
    transform().set_local_position(Vec3{xy.x, xy.y, local.z});
}

template <class Fn>
void RectTransform::change_shape(Fn&& fn) {
    const UiRect parent = parent_area();
    // The anchored position and old rectangle must be read before fn() changes the fields they are
    // computed from. The parent's area does not depend on this rectangle, so one reading serves
    // both sides.
    const Vec2 anchored = Vec2{transform().local_position()} - anchor_reference_in(parent);
    const UiRect old_rect = rect_in(parent);
    fn();
    ++version_;
    set_local_xy(anchor_reference_in(parent) + anchored);
    const UiRect new_rect = rect_in(parent);
    // A pivot change alone also counts: at width 100, going from 0.5 to 0 moves the rectangle's
    // local start from -50 to 0, and children are placed relative to that.
    if (!(new_rect == old_rect)) children_follow(old_rect, new_rect);
}

void RectTransform::children_follow(const UiRect& old_rect, const UiRect& new_rect) {
    for (Object* child : object().children())
        if (auto* rect = child->get<RectTransform>()) rect->follow_parent(old_rect, new_rect);
}

// The old rectangle has to be passed in, since the parent already has its new shape by now.
// Example in x: the parent goes from -100..100 to -150..150, and a child with both anchors at 1
// and local x 90 is 10 short of the edge, so it moves to 140.
void RectTransform::follow_parent(const UiRect& old_parent, const UiRect& new_parent) {
    const Vec2 anchored = Vec2{transform().local_position()} - anchor_reference_in(old_parent);
    const UiRect old_rect = rect_in(old_parent);
    set_local_xy(anchor_reference_in(new_parent) + anchored);
    const UiRect new_rect = rect_in(new_parent);
    // With equal anchors the size does not depend on the parent, so the walk down stops here.
    if (!(new_rect == old_rect)) {
        ++version_;
        children_follow(old_rect, new_rect);
    }
}

void RectTransform::set_anchor_min(Vec2 value) {
    change_shape([&] { anchor_min_ = value; });
}

void RectTransform::set_anchor_max(Vec2 value) {
    change_shape([&] { anchor_max_ = value; });
}

void RectTransform::set_anchors(Vec2 min, Vec2 max) {
    change_shape([&] {
        anchor_min_ = min;
        anchor_max_ = max;
    });
}

void RectTransform::set_pivot(Vec2 value) {
    change_shape([&] { pivot_ = value; });
}

void RectTransform::set_size_delta(Vec2 value) {
    change_shape([&] { size_delta_ = value; });
}

void RectTransform::set_size(Vec2 size) {
    const UiRect parent = parent_area();
    // Solves the size formula for size_delta: width 150 in a parent of 200 with anchors 0 to 1
    // gives -50.
    set_size_delta(size - parent.size * (anchor_max_ - anchor_min_));
}

std::array<Vec3, 4> RectTransform::local_corners() const {
    const UiRect r = rect();
    const Vec2 lo = r.min();
    const Vec2 hi = r.max();
    return {Vec3{lo.x, lo.y, 0.0f}, Vec3{lo.x, hi.y, 0.0f}, Vec3{hi.x, hi.y, 0.0f}, Vec3{hi.x, lo.y, 0.0f}};
}

std::array<Vec3, 4> RectTransform::world_corners() const {
    auto corners = local_corners();
    for (auto& c : corners) c = transform().transform_point(c);
    return corners;
}

std::optional<Vec3> RectTransform::screen_to_world(Vec2 screen) const {
    const Canvas* c = canvas();
    if (!c) return std::nullopt;
    const auto ray = c->ray_through(screen);
    if (!ray) return std::nullopt;
    // The plane passes through the pivot and faces along the Transform's forward axis, so rotated
    // rectangles are handled too.
    return ray->hit_plane(transform().position(), transform().forward());
}

std::optional<Vec2> RectTransform::screen_to_local(Vec2 screen) const {
    const auto world = screen_to_world(screen);
    if (!world) return std::nullopt;
    const Vec3 local = transform().inverse_transform_point(*world);
    return Vec2{local.x, local.y};
}

bool RectTransform::contains_screen_point(Vec2 screen) const {
    const auto local = screen_to_local(screen);
    return local && rect().contains(*local);
}

void RectTransform::set_anchors_keep_placement(Vec2 min, Vec2 max) {
    // The rectangle's corners stay put: size_delta and the anchored position absorb the change.
    const UiRect parent = parent_area();
    const UiRect before = rect_in(parent);
    const Vec2 pivot_point = Vec2{transform().local_position()};
    anchor_min_ = min;
    anchor_max_ = max;
    // Going from equal anchors to 0 and 1 at width 100 in a parent of 200 gives 100 - 200 = -100.
    // Size and pivot stay the same, so children need no update.
    size_delta_ = before.size - parent.size * (anchor_max_ - anchor_min_);
    ++version_;
    set_local_xy(pivot_point);
}

void RectTransform::set_pivot_keep_placement(Vec2 value) {
    const UiRect parent = parent_area();
    const UiRect before = rect_in(parent);
    // The pivot moves within the unchanged rectangle; the Transform follows it there.
    const Vec2 shift = (value - pivot_) * before.size;
    // The shift is in local units, so it goes through this Transform to pick up rotation and
    // scale, then back into the parent's space, where the local position is stored.
    const Vec3 moved = transform().transform_point(Vec3{shift.x, shift.y, 0.0f});
    const Transform* parent_transform = transform().parent();
    const Vec3 moved_local = parent_transform ? parent_transform->inverse_transform_point(moved) : moved;
    pivot_ = value;
    ++version_;
    set_local_xy(Vec2{moved_local.x, moved_local.y});
    const UiRect after = rect_in(parent);
    // Size is unchanged but the local origin moved. Pivot 0.5 to 0 at width 100 shifts the origin
    // by -50, and children gain 50 in local x, which leaves them where they were.
    if (!(after == before)) children_follow(before, after);
}

void RectTransform::place_from_top_left(Vec2 offset, Vec2 size) {
    const UiRect parent = parent_area();
    const UiRect old_rect = rect_in(parent);
    anchor_min_ = Vec2{0.0f, 1.0f};
    anchor_max_ = Vec2{0.0f, 1.0f};
    size_delta_ = size;
    ++version_;
    // Offsets grow downward while local y grows upward, hence the negated terms. Offset (10, 20),
    // size (100, 40) and a centred pivot give (60, -40): the top edge is 20 below the parent's and
    // the pivot another 20 below that.
    const Vec2 anchored{offset.x + pivot_.x * size.x, -offset.y - (1.0f - pivot_.y) * size.y};
    set_local_xy(anchor_reference_in(parent) + anchored);
    const UiRect new_rect = rect_in(parent);
    if (!(new_rect == old_rect)) children_follow(old_rect, new_rect);
}

}  // namespace engine
