#pragma once

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between a minimum and a maximum, set by code or by pressing and dragging along the
// slider's rectangle. The value is always held between the two bounds (whichever is larger),
// and rounded half to even while whole numbers are on. value_changed is raised whenever the
// value actually changes, by code or by pointer, also when a new bound moves it.
// The fill and handle rectangles, when given, have their anchors follow the value.
class Slider : public Selectable {
public:
    float min_value() const { return min_; }
    float max_value() const { return max_; }
    float value() const { return value_; }
    bool whole_numbers() const { return whole_numbers_; }
    void set_min_value(float min);
    void set_max_value(float max);
    void set_value(float value);
    // Sets the value (held and rounded the same way) without raising value_changed.
    void set_value_silently(float value);
    void set_whole_numbers(bool on);

    // Where the value lies from min (0) to max (1); 0 when the bounds are equal.
    float normalized_value() const;
    void set_normalized_value(float t);

    SliderDirection direction() const { return direction_; }
    void set_direction(SliderDirection direction);

    RectTransform* fill_rect() const { return fill_.get(); }
    void set_fill_rect(RectTransform* rect);
    RectTransform* handle_rect() const { return handle_.get(); }
    void set_handle_rect(RectTransform* rect);

    Signal<float>& on_value_changed() { return value_changed_; }

    bool takes_pointer(PointerKind kind) const override;
    void on_pointer_down(const PointerEvent& event) override;
    void on_drag(const PointerEvent& event) override;

private:
    float held(float value) const;
    void change(float value, bool notify);
    void follow_pointer(const PointerEvent& event);
    void show();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_numbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    Signal<float> value_changed_;
};

}  // namespace engine
