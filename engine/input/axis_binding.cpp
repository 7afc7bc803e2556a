/*
 * Supplies the stock axes and the smoothing that turns a key axis's raw value into a gradual one.
 */
#include "engine/input/axis_binding.h"

#include "engine/core/maths.h"

namespace engine {

std::vector<AxisBinding> AxisBinding::defaults() {
    std::vector<AxisBinding> axes;
    AxisBinding horizontal;
    horizontal.name = "Horizontal";
    horizontal.positive = {Key::D, Key::Right};
    horizontal.negative = {Key::A, Key::Left};
    axes.push_back(horizontal);

    AxisBinding vertical;
    vertical.name = "Vertical";
    vertical.positive = {Key::W, Key::Up};
    vertical.negative = {Key::S, Key::Down};
    axes.push_back(vertical);

    AxisBinding mouse_x;
    mouse_x.name = "Mouse X";
    mouse_x.source = AxisSource::MouseX;
    mouse_x.scale = 0.1f;
    axes.push_back(mouse_x);

    // Copying the first mouse axis carries over its 0.1 scale and empty key lists; the wheel does
    // the same.
    AxisBinding mouse_y = mouse_x;
    mouse_y.name = "Mouse Y";
    mouse_y.source = AxisSource::MouseY;
    axes.push_back(mouse_y);

    AxisBinding wheel = mouse_x;
    wheel.name = "Mouse ScrollWheel";
    wheel.source = AxisSource::ScrollWheel;
    axes.push_back(wheel);
    return axes;
}

float AxisBinding::step(float value, float raw, float dt) const {
    // Released keys use the fall rate: from 1 at 3 per second, 0.1 seconds gives 0.7.
    if (raw == 0.0f) return maths::move_towards(value, 0.0f, fall * dt);
    // A negative product means opposite signs. Going from 0.5 to a raw -1 at rise 3 over 0.1
    // seconds gives -0.3 with snap and 0.2 without.
    if (snap && value * raw < 0.0f) value = 0.0f;
    return maths::move_towards(value, raw, rise * dt);
}

}  // namespace engine
