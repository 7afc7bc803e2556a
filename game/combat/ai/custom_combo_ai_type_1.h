#pragma once

#include <string>

#include "engine/core/ref.h"
#include "game/combat/ai/faction_brain.h"

class Custom_Combo_AI_Attack_Type_1;

// The melee faction brain of creeps and heroes: it picks the player of another faction as its
// target, turns and walks to it on the navigation agent, stops in reach and hands the fight to
// the attack component beside it. Locomotion is the animator float "SPEED", eased each frame.
class Custom_Combo_AI_Type_1 : public combat_ai::FactionBrain {
public:
    engine::Ref<Custom_Combo_AI_Attack_Type_1> selfcustom_Combo_AI_Attack_IO_Type_1;
    float stop_distance = 2.0f;
    bool wasEnabled = false;
    bool isInStopDistance = false;
    float blendDelay = 1.0f;

    void awake() override;

    // Pool reuse: back to a brain that has seen nothing. on_off, the state and its timer stay.
    void reset() override;
    void reset_all_trigger() override;

private:
    void step() override;
    void attack_hand_off();
    const std::string& attack_tag() const override;
    const std::string& attack_trigger() const override;
    void stop_attack_component() override;
    void reset_attack_component() override;
    void act_on_target() override;
    Custom_Combo_AI_Attack_Type_1* revive_attack() override;
};
