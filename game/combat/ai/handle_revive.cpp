#include "game/combat/ai/handle_revive.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/input/input_state.h"
#include "engine/ui/text.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/core/util/countdown_timer.h"

void Handle_Revive::start() {
    if (!countdownTimer) return;
    update_connection_ =
        countdownTimer->onTimerUpdate.connect(*this, [this](float t) { UpdateTimerText(t); });
    end_connection_ = countdownTimer->onTimerEnd.connect(*this, [this] { OnTimerEnd(); });
}

void Handle_Revive::StartReviveCountdown() {
    if (sprite) sprite->set_active(true);
    if (!countdownTimer) return;
    UpdateTimerText(reviveTime);
    countdownTimer->StartTimer(reviveTime);
}

void Handle_Revive::reset() {
    if (countdownTimer) countdownTimer->ResetTimer(reviveTime);
}

void Handle_Revive::UpdateTimerText(float seconds) {
    if (timerText) timerText->set_text(engine::text::fixed(seconds, 0));
}

void Handle_Revive::OnTimerEnd() {
    if (sprite) sprite->set_active(false);
    engine::log::info("Revive timer reached 0!");
    if (custom_Combo_AI_IO_Type_1) custom_Combo_AI_IO_Type_1->revive();
    reset();
}

void Handle_Revive::update() {
    const auto& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::R)) reset();
    if (input.pressed(engine::Key::T)) StartReviveCountdown();
}
