#include "game/player/feedback/get_hurt_screen.h"

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "game/player/controller/health_manager.h"

float Get_Hurt_Screen::alpha() const { return screen_get_hurt_image ? screen_get_hurt_image->alpha() : 0.0f; }

void Get_Hurt_Screen::set_alpha(float value) {
    if (screen_get_hurt_image) screen_get_hurt_image->set_alpha(value);
}

void Get_Hurt_Screen::screen_flash() {
    if (!Brask::Player::HealthManager::HasReference()) return;
    const float target = 1.0f - Brask::Player::HealthManager::Instance().GetHealthPercentage();
    float rise = transitionToMaxDuration;
    if (currentState == FlashState::TransitionToMin) {
        currentTransition.stop();
        const float from = alpha();
        // Nothing left to rise through (a peak of 0, or one already reached) means at once;
        // the share below would divide by zero or run backwards.
        rise = target <= 0.0f || target <= from ? 0.0f : rise * (target - from) / target;
    }
    currentTransition = start_routine(flash(target, rise));
}

engine::Routine Get_Hurt_Screen::flash(float target, float rise) {
    // The moves are written out here rather than awaited as routines of their own, so that
    // stopping the flash stops its fade too.
    struct Move {
        float from, to, duration, elapsed;
    };
    Move moves[2] = {{alpha(), target, rise, 0.0f}, {target, 0.0f, transitionToMinDuration, 0.0f}};
    for (int i = 0; i < 2; ++i) {
        Move& m = moves[i];
        currentState = i == 0 ? FlashState::TransitionToMax : FlashState::TransitionToMin;
        if (m.duration > 0.0f) {
            while (m.elapsed < m.duration) {
                m.elapsed += runtime().delta_time();
                set_alpha(m.from + (m.to - m.from) * engine::maths::clamp01(m.elapsed / m.duration));
                co_await engine::next_frame();
            }
        }
        set_alpha(m.to);
        if (i == 0) {
            currentState = FlashState::HoldAtMax;
            co_await engine::wait_seconds(holdDuration);
        }
    }
    currentState = FlashState::None;
}
