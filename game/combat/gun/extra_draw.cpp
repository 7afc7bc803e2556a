/*
 * Counts shots towards a threshold chosen by level, then fires the extra shot through the pistol
 * manager after a delay. The K key starts the same delayed shot directly, and B calls the
 * manager's shoot-button handler.
 */
#include "game/combat/gun/extra_draw.h"

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "game/combat/gun/pistol_manager.h"

void Extra_Draw::on_shoot() {
    if (!on_off) return;
    current_shoot_count = engine::maths::saturating_add(current_shoot_count, 1);
    int32_t threshold = 0;
    switch (current_level) {
        case 3:
            threshold = extra_shoot_when_reach_current_shoot_count_level_3;
            break;
        case 2:
            threshold = extra_shoot_when_reach_current_shoot_count_level_2;
            break;
        case 1:
            threshold = extra_shoot_when_reach_current_shoot_count_level_1;
            break;
        default:
            return;
    }
    // Using >= covers a level gained mid-count: at 9 shots, going from level 1 to 3 lowers the
    // threshold from 10 to 8, and the next shot still triggers.
    if (current_shoot_count >= threshold) {
        current_shoot_count = 0;
        start_routine(DelayShoot());
    }
}

engine::Routine Extra_Draw::DelayShoot() {
    co_await engine::wait_seconds(delay_shoot);
    co_await engine::end_of_frame();
    // Checked after the waits because the manager may have gone meanwhile.
    if (pistol_Manager) pistol_Manager->extra_Shoot();
}

void Extra_Draw::update() {
    auto& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::K)) start_routine(DelayShoot());
    if (input.pressed(engine::Key::B) && pistol_Manager) pistol_Manager->OnShootButtonPressed();
}
