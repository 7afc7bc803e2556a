#pragma once

#include <string>

#include "engine/core/ref.h"
#include "game/combat/ai/faction_brain.h"

class Custom_Range_AI_Attack_Type_1;

// The brain of a shooting creep: the melee brain's target search, aggro and locomotion, but it
// stands once the player is within shooting distance and in sight, and hands each range action
// (aim, burst, wait) to the attack beside it.
class Custom_Range_AI_Type_1 : public combat_ai::FactionBrain {
public:
    Custom_Range_AI_Type_1() { enable_when_detector_found_target = true; }

    engine::Ref<Custom_Range_AI_Attack_Type_1> selfcustom_range_AI_Attack_Type_1;
    float vaild_shooting_distance = 20.0f;
    float aim_time = 2.0f;
    // Degrees per second while a range action faces the target along a path.
    float aim_rotate_speed = 50.0f;
    bool isInShootDistance = false;
    bool wasblend_delay_Enabled = false;
    // A range action is under way: the brain stands and faces its target until it ends.
    bool ai_start_handle_range_action = false;

    void start() override;

    // Pool reuse: back to a brain that has seen nothing and is alive; on_off stays.
    void reset() override;

private:
    void step() override;
    void action_hand_off();
    const std::string& attack_tag() const override;
    const std::string& attack_trigger() const override;
    void stop_attack_component() override;
    void reset_attack_component() override;
    void act_on_target() override;
    Custom_Combo_AI_Attack_Type_1* revive_attack() override;
    const char* stop_log_line() const override { return "chase2"; }
};
