/*
 * Sets the element to zero scale in start() and lets a tween grow it; the tween's completion
 * callback then plays the sound. Without a uiElement neither happens.
 */
#include "game/core/ui/ui_scale_effect.h"

#include "engine/core/object.h"
#include "engine/media/audio_source.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect_transform.h"

void UIScaleEffect::start() {
    if (!uiElement) return;
    engine::Transform& t = uiElement->transform();
    t.set_local_scale(engine::Vec3{0.0f});
    engine::tween_scale(t, 1.0f, duration)
        .set_ease(easeType)
        .set_unscaled(ignore_time_scale)
        .on_complete([self = engine::Ref<UIScaleEffect>(this)] {
            // The callback runs a whole duration later, so both the script and its audio source
            // are checked again.
            if (!self || !self->audioSource) return;
            self->audioSource->set_clip(self->ui_audio_clip);
            self->audioSource->play();
        });
}
