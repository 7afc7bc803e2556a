#include "game/progression/wallet/balance_animation.h"

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"

void play_balance_animation(engine::Component& owner, engine::Text* text, int32_t& displayed, int32_t target,
                            bool unscaled, std::function<void()> refresh) {
    engine::Runtime& runtime = owner.runtime();
    // The owner outlives its tweens (they are linked to it), so the displayed value stays valid.
    int32_t* shown = &displayed;
    engine::tween_int(
        runtime, [shown] { return *shown; },
        [shown, refresh](int32_t v) {
            *shown = v;
            refresh();
        },
        target, 1.0f)
        .set_unscaled(unscaled)
        .set_target(owner);
    if (!text) return;
    engine::Transform& t = text->transform();
    engine::Object& text_object = text->object();
    engine::tween_scale(t, 1.2f, 0.1f).set_unscaled(unscaled).on_complete([&text_object, unscaled] {
        // The scale tween is linked to the text's object, so it is alive when this runs.
        engine::tween_scale(text_object.transform(), 1.0f, 0.1f).set_unscaled(unscaled);
    });
}
