#include "game/core/ui/img_color_blender.h"

#include "engine/core/runtime.h"
#include "engine/ui/image.h"

void Img_ColorBlender::awake() {
    if (!image) image = get<engine::Image>();
}

void Img_ColorBlender::on_enable() { swing_ = start_routine(swing()); }

// The colour stays wherever the swing was.
void Img_ColorBlender::on_disable() { stop_routine(swing_); }

engine::Routine Img_ColorBlender::swing() {
    bool forward = true;
    while (true) {
        // Colours and length are read afresh at every swing, so scene edits take effect.
        const engine::Color from = forward ? color1 : color2;
        const engine::Color to = forward ? color2 : color1;
        const float length = duration;
        float timer = 0.0f;
        while (timer < length) {
            timer += ignore_time_scale ? runtime().unscaled_delta_time() : runtime().delta_time();
            if (image)
                image->set_color(engine::maths::lerp(from, to, engine::maths::clamp01(timer / length)));
            co_await engine::next_frame();
        }
        if (image) image->set_color(to);
        // A swing of no length still takes a frame, or the loop would never yield.
        if (!(length > 0.0f)) co_await engine::next_frame();
        forward = !forward;
    }
}
