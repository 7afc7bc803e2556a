/*
 * Writes the start value into a text at once, then runs two separate unscaled tweens on it: one
 * rewrites the number step by step to the end value, the other scales the text up and back.
 */
#include "game/core/ui/lerp_text_animation.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"

namespace {
constexpr float kPopScale = 1.2f;
constexpr float kPopSeconds = 0.1f;
}  // namespace

void Lerp_Text_Animation::animatextChange(engine::Text& text, int32_t startValue, int32_t endValue,
                                          float duration) {
    text.set_text(std::to_string(startValue));
    engine::Ref<engine::Text> shown = text;
    engine::tween_int(
        runtime(), [startValue] { return startValue; },
        [shown](int32_t value) {
            if (shown) shown->set_text(std::to_string(value));
        },
        endValue, duration)
        .set_unscaled(true)
        .set_target(text.object());
    engine::Transform& t = text.transform();
    engine::TweenSequence pop = engine::tween_sequence(runtime());
    // The pop lasts 0.1 s up and 0.1 s down, 0.2 s in all whatever the count's duration, and it
    // ends at scale 1, not at the scale the text had before.
    pop.append(engine::tween_scale(t, kPopScale, kPopSeconds).set_unscaled(true))
        .append(engine::tween_scale(t, 1.0f, kPopSeconds).set_unscaled(true));
    pop.set_unscaled(true).set_target(text.object());
}
