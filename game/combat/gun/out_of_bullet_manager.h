#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/singleton.h"

namespace engine {
class Button;
}

// The out-of-ammunition window: it pauses play and offers a retry of the level, or one refill
// paid for by a rewarded ad.
class Out_Of_Bullet_Manager : public Singleton<Out_Of_Bullet_Manager> {
public:
    int32_t max_refill_amount = 1;
    int32_t current_refill_amount = 0;
    // Carries the slide-to-centre widget, which must ignore the time scale.
    engine::Ref<engine::Object> out_of_bullet_window;
    engine::Ref<engine::Button> retry_button;
    engine::Ref<engine::Button> refill_ad_button;

    void start() override;
    void on_destroy() override;

    void on_out_of_bullet();
    void on_out_of_bullet_button_click();
    void on_refill_button_click();
    void OnRewarded();

private:
    engine::Routine HandleReward();
    uint64_t reward_subscription_ = 0;
    bool subscribed_ = false;
};
