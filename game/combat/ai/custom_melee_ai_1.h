#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/combat/ai/chaser_brain.h"

namespace engine {
class Object;
}

// The first-person game's melee chaser: follows the player on its agent, swings once each time
// it comes within reach, sometimes backs off after a swing, and answers a quick run of hits with
// hyper armour and a counter attack. The armour wears off into a recovery frame during which the
// chaser stands and does not swing. The swing's hit window is opened and closed by the clip.
class Custom_Melee_AI_1 : public chaser::ChaserBrain {
public:
    bool hyperarmor_recovery_frame = false;
    engine::Ref<engine::Object> attackPoint;

private:
    void strike_targets() override;
    bool swing_step(float dt) override;
    void on_hyperarmor() override;
    engine::Routine hyperarmor_timer();
};
