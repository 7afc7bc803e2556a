#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/input/pointer_event.h"

namespace engine {

class RectTransform;

enum class StickAxes { Both, HorizontalOnly, VerticalOnly };

// An on-screen stick: pressing or dragging inside its background moves the handle and sets a
// value in -1..1 per axis, back to 0 on release. The value is the pointer's offset from the
// background's centre over half its size, limited to length 1; below the dead zone it is 0.
// The handle sits at value x half size x handle range from the centre. Snapping an axis makes
// any value on it a whole -1 or 1. Game sticks derive from it and call these hooks first.
class ThumbStick : public Script, public PointerInterest {
public:
    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    Vec2 value() const { return value_; }

    float handle_range() const { return handle_range_; }
    void set_handle_range(float range) { handle_range_ = range < 0.0f ? 0.0f : range; }
    float dead_zone() const { return dead_zone_; }
    void set_dead_zone(float zone) { dead_zone_ = zone < 0.0f ? 0.0f : zone; }
    StickAxes axes() const { return axes_; }
    void set_axes(StickAxes axes) { axes_ = axes; }
    bool snap_x() const { return snap_x_; }
    bool snap_y() const { return snap_y_; }
    void set_snap(bool x, bool y) { snap_x_ = x, snap_y_ = y; }

    // The area the stick reads pointers in; this object's rectangle when none is set.
    RectTransform* background() const;
    void set_background(RectTransform* rect);
    RectTransform* handle() const { return handle_.get(); }
    void set_handle(RectTransform* rect);

    bool takes_pointer(PointerKind kind) const override;
    void on_pointer_down(const PointerEvent& event) override;
    void on_drag(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event) override;
    void on_disable() override;

private:
    void set_value(Vec2 value);

    Vec2 value_{0.0f};
    float handle_range_ = 1.0f;
    float dead_zone_ = 0.0f;
    StickAxes axes_ = StickAxes::Both;
    bool snap_x_ = false;
    bool snap_y_ = false;
    Ref<RectTransform> background_;
    Ref<RectTransform> handle_;
};

}  // namespace engine
