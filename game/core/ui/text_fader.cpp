/*
 * Fades a text out and in again in a loop once startDelay has passed. pulse awaits one fade_to at
 * a time, so two fades never write the alpha together.
 */
#include "game/core/ui/text_fader.h"

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"

void TextFader::start() {
    if (!text) text = get<engine::Text>();
    if (!text) return;
    start_routine(pulse());
}

engine::Routine TextFader::pulse() {
    co_await engine::wait_seconds(startDelay);
    while (true) {
        co_await start_routine(fade_to(0.0f));
        co_await start_routine(fade_to(1.0f));
    }
}

engine::Routine TextFader::fade_to(float target) {
    if (!text) co_return;
    // Starting from the alpha the text has now, not from an assumed 1, keeps the first fade from
    // jumping on a half transparent text.
    const float from = text->alpha();
    const float length = fadeDuration;
    float elapsed = 0.0f;
    while (elapsed < length) {
        elapsed += runtime().delta_time();
        if (!text) co_return;
        text->set_alpha(engine::maths::lerp(from, target, engine::maths::clamp01(elapsed / length)));
        co_await engine::next_frame();
    }
    if (text) text->set_alpha(target);
    // A fade of no length still takes a frame, or the pulse would never yield.
    if (!(length > 0.0f)) co_await engine::next_frame();
}
