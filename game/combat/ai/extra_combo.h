#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
}
class Custom_Combo_AI_Attack_Type_1;

// Counts an attacker's hits and fires a special combo on every seventh counted one.
class Extra_combo : public engine::Script {
public:
    std::string extrea_combo_trigger = "EXTRA_COMBO";
    int32_t extra_combo_index = 2;
    int32_t extra_combo_damage_multipler = 2;
    int32_t trigger_kick_amount = 7;
    // Hits since the last special combo; the pool resets clear it.
    int32_t hit = 0;
    engine::Ref<engine::Animator> animator;
    engine::Ref<Custom_Combo_AI_Attack_Type_1> combo_AI_Attack_IO_Type_1;

    void start() override;

    bool check_is_in_extra_combo(int32_t index) const;
    void on_combo_Event_except_extra_combo();
};
