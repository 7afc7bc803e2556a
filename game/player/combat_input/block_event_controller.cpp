#include "game/player/combat_input/block_event_controller.h"

#include "game/player/combat_input/combo_system.h"

void Block_Event_Controller::on_pointer_down(const engine::PointerEvent& /*event*/) {
    if (!block_check_on || isCoolingDown) return;
    is_blocking = true;
    if (comboSystem) comboSystem->Block_animation_On();
}

void Block_Event_Controller::on_pointer_up(const engine::PointerEvent& /*event*/) {
    // A refused press still clears the pose, but only an accepted block earns a cooldown.
    is_blocking = false;
    if (comboSystem) comboSystem->Block_animation_Off();
    if (!isCoolingDown) start_routine(cooldown());
}

engine::Routine Block_Event_Controller::cooldown() {
    isCoolingDown = true;
    co_await engine::wait_seconds(blockCooldown);
    isCoolingDown = false;
}
