#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/core/signal.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class RectTransform;

// A content rectangle moved behind a viewport, by dragging or by code.
//
// The normalised position says how far the content is scrolled on each axis: x from 0 (left
// edge of the content at the left of the viewport) to 1 (right edge at the right), y from 0
// (bottom edge at the bottom) to 1 (top edge at the top). An axis whose content is no larger
// than the viewport reads 0 and does not move. Positions are held within 0..1: the content
// never leaves the viewport's edges. value_changed carries the new normalised position
// whenever it changes through a drag or a setter.
class ScrollView : public Script, public PointerInterest {
public:
    RectTransform* content() const { return content_.get(); }
    void set_content(RectTransform* content);
    // The viewport given, or this object's own rectangle.
    RectTransform* viewport() const;
    void set_viewport(RectTransform* viewport);

    bool horizontal() const { return horizontal_; }
    void set_horizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void set_vertical(bool on) { vertical_ = on; }

    Vec2 normalized_position() const;
    void set_normalized_position(Vec2 position);
    float horizontal_position() const { return normalized_position().x; }
    void set_horizontal_position(float x);
    float vertical_position() const { return normalized_position().y; }
    void set_vertical_position(float y);

    // The content's rectangle and the viewport's, both in the viewport's local space.
    UiRect content_bounds() const;
    UiRect viewport_bounds() const;

    // Moves the content by a distance in the viewport's space along the enabled axes.
    void scroll_by(Vec2 delta);
    bool dragging() const { return dragging_; }

    Signal<Vec2>& on_value_changed() { return value_changed_; }

    bool takes_pointer(PointerKind kind) const override;
    void on_begin_drag(const PointerEvent& event) override;
    void on_drag(const PointerEvent& event) override;
    void on_end_drag(const PointerEvent& event) override;
    void on_disable() override { dragging_ = false; }

private:
    void move_content(Vec2 delta);
    void keep_inside();
    float position_on(int axis) const;
    void set_position_on(int axis, float t);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    bool dragging_ = false;
    Signal<Vec2> value_changed_;
};

}  // namespace engine
