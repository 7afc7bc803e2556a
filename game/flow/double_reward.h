#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "game/core/singleton.h"

namespace engine {
class Button;
}

// The double-reward button of the shooter's result window: a watched ad doubles the level's
// coin reward, and the button stays off until the next scene load.
class Double_Reward : public Singleton<Double_Reward> {
public:
    engine::Ref<engine::Button> double_reward_button;

    void reset_double_reward();
    void OnRewarded();

    void start() override;
    void on_destroy() override;

private:
    engine::Routine grant();
    engine::Connection rewarded_;
    engine::Connection show_listener_;
};
