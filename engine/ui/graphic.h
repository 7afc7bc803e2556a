#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/maths.h"

namespace engine {

class Canvas;
class RectTransform;

// A visible interface element: a colour over its rectangle. While enabled and active it is
// known to the interface system, which hits it with pointer raycasts when it is a raycast
// target. It needs a RectTransform on its object and adds one when there is none.
class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void set_color(const Color& color) { color_ = color; }
    float alpha() const { return color_.a; }
    void set_alpha(float alpha) { color_.a = alpha; }

    bool raycast_target() const { return raycast_target_; }
    void set_raycast_target(bool on) { raycast_target_ = on; }

    // Colour alpha times the alpha of the canvas groups above.
    float effective_alpha() const;

    RectTransform& rect() const;
    Canvas* canvas() const;

    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    friend class UiSystem;

    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycast_target_ = true;
    std::size_t registry_slot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
