/*
 * Drives health bars with two ends: the front shows a new value at once and the fade end follows
 * in a routine. trailing_bar_update is the way in, and it handles both ends through BarFill, so
 * sliders and filled images take the same path.
 */
#include "game/core/ui/trailing_bar.h"

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/script.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

BarFill::BarFill(engine::Slider* slider) : slider_(slider) {}
BarFill::BarFill(engine::Image* image) : image_(image) {}

BarFill::operator bool() const { return slider_ || image_; }

float BarFill::value() const {
    if (slider_) return slider_->value();
    if (image_) return image_->fill_amount();
    return 0.0f;
}

void BarFill::set(float value) const {
    if (slider_) slider_->set_value(value);
    if (image_) image_->set_fill_amount(value);
}

float health_fraction(float current, float maximum) { return maximum != 0.0f ? current / maximum : 0.0f; }

namespace {

engine::Routine trail(engine::Runtime& runtime, BarFill front, BarFill fade, float fade_factor) {
    // The exact comparison can end the loop because move_towards stops on its target instead of
    // passing it. At a fade_factor of 0.5, a drop from 1 to 0.7 takes 0.6 s.
    while (front && fade && fade.value() != front.value()) {
        fade.set(
            engine::maths::move_towards(fade.value(), front.value(), fade_factor * runtime.delta_time()));
        co_await engine::next_frame();
    }
}

}  // namespace

void trailing_bar_update(engine::Script& owner, engine::RoutineHandle& routine, const BarFill& front,
                         const BarFill& fade, float fraction, float fade_factor) {
    front.set(fraction);
    if (fade && front.value() > fade.value()) fade.set(front.value());
    // Two routines left running would both move the same fade end and speed it up.
    routine.stop();
    routine = owner.start_routine(trail(owner.runtime(), front, fade, fade_factor));
}
