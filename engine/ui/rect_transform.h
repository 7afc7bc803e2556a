#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/maths.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Object;

// The rectangle of an interface element, laid over the object's Transform.
//
// Anchors are fractions of the parent's rectangle (the parent object's RectTransform; a
// rectangle without one sits in an empty rectangle at the parent's origin). The pivot is a
// fraction of this rectangle and is where the Transform's position lies. Size is
// (anchor_max - anchor_min) x parent size + size_delta. The anchored position is the pivot's
// offset from the anchor point, the point between the anchors picked by the pivot.
//
// The Transform stays the one source of position: the anchored position is read from it and
// written to it (x and y; z is left alone). Changing anchors, pivot or size keeps the anchored
// position, of this rectangle and of every child rectangle, as the rules above say.
class RectTransform : public Component {
public:
    Vec2 anchor_min() const { return anchor_min_; }
    Vec2 anchor_max() const { return anchor_max_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 size_delta() const { return size_delta_; }
    void set_anchor_min(Vec2 value);
    void set_anchor_max(Vec2 value);
    void set_anchors(Vec2 min, Vec2 max);
    void set_pivot(Vec2 value);
    void set_size_delta(Vec2 value);

    Vec2 anchored_position() const;
    void set_anchored_position(Vec2 value);

    Vec2 size() const { return rect().size; }
    // Sets size_delta so that the rectangle gets this size with the current anchors.
    void set_size(Vec2 size);
    void set_width(float width) { set_size({width, size().y}); }
    void set_height(float height) { set_size({size().x, height}); }

    // The rectangle in this object's local space: the pivot is the origin.
    UiRect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> local_corners() const;
    std::array<Vec3, 4> world_corners() const;

    // The parent object's rectangle, if it has one.
    RectTransform* parent_rect() const;
    // The nearest canvas at or above this object.
    Canvas* canvas() const;

    // Where a screen point falls on this rectangle's plane, in its local space, seen through
    // its canvas (straight on for screen-space canvases, through the canvas's camera for
    // world-space ones). Nothing when the canvas cannot see the point.
    std::optional<Vec2> screen_to_local(Vec2 screen) const;
    std::optional<Vec3> screen_to_world(Vec2 screen) const;
    bool contains_screen_point(Vec2 screen) const;

    // Change anchors or pivot without moving the rectangle on screen.
    void set_anchors_keep_placement(Vec2 min, Vec2 max);
    void set_pivot_keep_placement(Vec2 value);

    // Lays this rectangle out the way layouts do: anchored to the parent's top-left corner,
    // `offset` right and down from it, with the given size.
    void place_from_top_left(Vec2 offset, Vec2 size);

    // Bumped by every change of anchors, pivot or size (not of position).
    uint64_t shape_version() const { return version_; }

    // The rectangle and anchored position against a given parent rectangle.
    UiRect rect_in(const UiRect& parent) const;
    Vec2 anchor_reference_in(const UiRect& parent) const;

private:
    UiRect parent_area() const;
    template <class Fn>
    void change_shape(Fn&& fn);
    // The parent's rectangle was `old_parent` and is now `new_parent`: keep the anchored
    // position and pass the change on when this rectangle changed with it.
    void follow_parent(const UiRect& old_parent, const UiRect& new_parent);
    void children_follow(const UiRect& old_rect, const UiRect& new_rect);
    void set_local_xy(Vec2 xy);

    Vec2 anchor_min_{0.5f};
    Vec2 anchor_max_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 size_delta_{100.0f};
    uint64_t version_ = 0;
};

// The object's RectTransform, added when it has none.
RectTransform& ensure_rect(Object& object);

}  // namespace engine
