#include "game/core/ui/move_and_fade_text.h"

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/core/pool/return_to_pooler.h"

void MoveAndFadeText::on_enable() { Initialize(); }

void MoveAndFadeText::Initialize() {
    text_ = get<engine::Text>();
    if (!text_) {
        engine::log::error(object().name() + " has no text component to fade.");
        return;
    }
    text_->set_alpha(1.0f);
    elapsedTime = 0.0f;
}

void MoveAndFadeText::update() {
    if (!text_) return;
    const float dt = runtime().delta_time();
    transform().translate(engine::maths::kUp * (moveSpeed * dt), engine::Space::Self);
    elapsedTime += dt;
    // A zero fade length means gone at once, not a division by zero.
    const float alpha =
        fadeDuration > 0.0f ? engine::maths::clamp01(1.0f - elapsedTime / fadeDuration) : 0.0f;
    text_->set_alpha(alpha);
    if (alpha > 0.0f) return;
    if (auto* back = get<Return_to_pooler>())
        back->return_now();
    else
        // Not a pooled copy: it has nothing to go back to, so it just leaves the screen.
        object().set_active(false);
}
