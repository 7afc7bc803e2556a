/*
 * Keeps a hold timer in step with the block button, so the getters can work out type and damage
 * share on demand from blockTimings. They read the timer as the last update left it.
 */
#include "game/player/combat_input/block_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "game/player/combat_input/block_event_controller.h"

void Block_Manager::update() {
    if (debugMode && engine::InputState::of(runtime()).pressed(engine::Key::B))
        engine::log::info("Current block type: " + GetBlockType());
    if (Block_Event_Controller && Block_Event_Controller->is_blocking) {
        if (!blocking) timeSinceBlocked = 0.0f;
        blocking = true;
        timeSinceBlocked += runtime().delta_time();
    } else {
        blocking = false;
        timeSinceBlocked = 0.0f;
    }
}

const BlockTypeTiming* Block_Manager::current_timing() const {
    // With the default rows, 0.2 s fails 0.1 and stops at 0.3, giving Slow; 1.5 s passes every row
    // and takes the last.
    for (const BlockTypeTiming& timing : blockTimings)
        if (timing.time >= timeSinceBlocked) return &timing;
    return blockTimings.empty() ? nullptr : &blockTimings.back();
}

std::string Block_Manager::GetBlockType() const {
    const BlockTypeTiming* timing = current_timing();
    return timing ? timing->typeName : std::string();
}

float Block_Manager::GetDamageReductionPercentage() const {
    // Matched by name, so among rows sharing a typeName the first one's share counts.
    const std::string type = GetBlockType();
    for (const BlockTypeTiming& timing : blockTimings)
        if (timing.typeName == type) return timing.damageReductionPercentage;
    return 0.0f;
}
