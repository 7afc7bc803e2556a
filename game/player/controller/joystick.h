#pragma once

#include <cstdint>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class RectTransform;
}
class FingerAreaDetect;

// The on-screen stick: a finger pressed or dragged on its background moves the handle and
// gives a direction in -1..1 per axis, back to 0 when the finger lifts. It also reports whether
// the finger lies in a run zone.
class Joystick : public engine::Script {
public:
    enum class AxisOptions : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

    // How far the handle travels, in background radii.
    float handleRange = 1.0f;
    // Input at or below this length reads 0.
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    // Snapping turns an axis into -1, 0 or 1 by the direction's eighth of the circle.
    bool snapX = false;
    bool snapY = false;
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::RectTransform> handle;

    engine::Ref<FingerAreaDetect> fingerAreaDetect;
    engine::Ref<engine::RectTransform> finger_drag_detect_Area;
    bool is_finger_on_drag_detect_Area = false;

    float Horizontal() const;
    float Vertical() const;
    engine::Vec2 Direction() const { return {Horizontal(), Vertical()}; }

    // Sets the run-zone flag from where the finger is: inside with the lower and left edges,
    // outside on the upper and right ones. A point the zone's canvas cannot map changes nothing.
    void CheckIfWithinTargetArea(engine::Vec2 screenPosition);

    void on_pointer_down(const engine::PointerEvent& event) override;
    void on_drag(const engine::PointerEvent& event) override;
    void on_pointer_up(const engine::PointerEvent& event) override;

protected:
    engine::Vec2 input_{0.0f};

private:
    float snapped(float value, AxisOptions axis) const;
};

// The stick as the player's controls use it: fixed in place on the screen.
class FixedJoystick : public Joystick {};
