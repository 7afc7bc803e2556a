#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

class ComboSystem;

// The hold-to-block button: a press blocks until its release, and each release starts a short
// cooldown during which presses are refused.
class Block_Event_Controller : public engine::Script {
public:
    engine::Ref<ComboSystem> comboSystem;
    float blockCooldown = 0.5f;
    bool isCoolingDown = false;
    // From an accepted press to its release.
    bool is_blocking = false;
    // While off, presses are refused.
    bool block_check_on = true;

    void on_pointer_down(const engine::PointerEvent& event) override;
    void on_pointer_up(const engine::PointerEvent& event) override;

    void set_block_check_onoff(bool on) { block_check_on = on; }

private:
    engine::Routine cooldown();
};
