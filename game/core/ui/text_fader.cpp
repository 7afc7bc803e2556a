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
    const float from = text->alpha();
    const float length = fadeDuration;
    // The fade ends in the frame its time is up, so the next one takes over in the following
    // frame and the pulse keeps its beat. The sum of float frame times is kept in double with
    // 10 us of slack: sixty floats of 1/60 come to just under 1 s and would end each fade a
    // frame late, drifting the pulse by a frame per fade.
    double elapsed = 0.0;
    while (length > 0.0f) {
        elapsed += runtime().delta_time();
        if (!text) co_return;
        if (elapsed >= static_cast<double>(length) - 1e-5) break;
        text->set_alpha(
            engine::maths::lerp(from, target, engine::maths::clamp01(static_cast<float>(elapsed / length))));
        co_await engine::next_frame();
    }
    if (text) text->set_alpha(target);
    // A fade of no length still takes a frame, or the pulse would never yield.
    if (!(length > 0.0f)) co_await engine::next_frame();
}
