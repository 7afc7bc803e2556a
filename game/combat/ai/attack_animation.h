#pragma once

#include "engine/anim/state_behaviour.h"

// On the chasers' counter-attack state: clears the request as the counter attack starts, so it
// plays once.
class Attack_Animation : public engine::StateBehaviour {
public:
    void on_enter(engine::Animator& animator, const engine::StateView& state, int layer) override;
};
