#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace engine {

// What an element asks of the layout it sits in. Sizes below 0 mean "not set". Flexible sizes
// share out the room left over once every element has its preferred size, in proportion.
class LayoutElement : public Component {
public:
    static constexpr float kUnset = -1.0f;

    bool ignore_layout() const { return ignore_layout_; }
    void set_ignore_layout(bool on) { ignore_layout_ = on, ++version_; }

    float min_width() const { return min_width_; }
    float min_height() const { return min_height_; }
    float preferred_width() const { return preferred_width_; }
    float preferred_height() const { return preferred_height_; }
    float flexible_width() const { return flexible_width_; }
    float flexible_height() const { return flexible_height_; }
    void set_min_width(float v) { min_width_ = v, ++version_; }
    void set_min_height(float v) { min_height_ = v, ++version_; }
    void set_preferred_width(float v) { preferred_width_ = v, ++version_; }
    void set_preferred_height(float v) { preferred_height_ = v, ++version_; }
    void set_flexible_width(float v) { flexible_width_ = v, ++version_; }
    void set_flexible_height(float v) { flexible_height_ = v, ++version_; }

    // By axis: 0 width, 1 height.
    float min_size(int axis) const { return axis == 0 ? min_width_ : min_height_; }
    float preferred_size(int axis) const { return axis == 0 ? preferred_width_ : preferred_height_; }
    float flexible_size(int axis) const { return axis == 0 ? flexible_width_ : flexible_height_; }

    // Bumped by every change; layouts watch it.
    uint64_t version() const { return version_; }

private:
    bool ignore_layout_ = false;
    float min_width_ = kUnset;
    float min_height_ = kUnset;
    float preferred_width_ = kUnset;
    float preferred_height_ = kUnset;
    float flexible_width_ = kUnset;
    float flexible_height_ = kUnset;
    uint64_t version_ = 0;
};

}  // namespace engine
