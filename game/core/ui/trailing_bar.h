#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class Script;
class Slider;
}  // namespace engine

// One end of a trailing health bar: a slider's value or a filled image's fill amount. It reads
// back what the widget holds (clamped to its range), so two ends compared this way always meet.
class BarFill {
public:
    BarFill() = default;
    BarFill(engine::Slider* slider);
    BarFill(engine::Image* image);

    explicit operator bool() const;
    float value() const;
    void set(float value) const;

private:
    engine::Ref<engine::Slider> slider_;
    engine::Ref<engine::Image> image_;
};

// current / maximum in floating point, and 0 for a maximum of 0 so a bar never shows NaN.
float health_fraction(float current, float maximum);

// The scheme the HUD and world bars share: the front jumps to `fraction`; the fade end jumps up
// with it, or slides down after it at `fade_factor` of the whole bar per second of game time, in
// one routine per bar that each update stops and starts again.
void trailing_bar_update(engine::Script& owner, engine::RoutineHandle& routine, const BarFill& front,
                         const BarFill& fade, float fraction, float fade_factor);
