#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/core/signal.h"

namespace engine {
class Object;
class Text;
}  // namespace engine
class CountdownTimer;
class Custom_Combo_AI_Type_1;

// The countdown over a fallen ally: when it reaches 0 the ally gets up by itself.
class Handle_Revive : public engine::Script {
public:
    engine::Ref<engine::Object> sprite;
    engine::Ref<CountdownTimer> countdownTimer;
    engine::Ref<engine::Text> timerText;
    float reviveTime = 10.0f;
    engine::Ref<Custom_Combo_AI_Type_1> custom_Combo_AI_IO_Type_1;

    void start() override;
    // Test keys: R resets the countdown, T starts it.
    void update() override;

    void StartReviveCountdown();
    void reset();
    void UpdateTimerText(float seconds);
    void OnTimerEnd();

private:
    engine::Connection update_connection_;
    engine::Connection end_connection_;
};
