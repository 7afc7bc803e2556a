#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/hit_feedback_ports.h"
#include "game/player/combat_input/block_type_timing.h"

class Block_Event_Controller;

// Mirrors the block button every frame and turns how long the block has been held into a block
// type and the share of damage it takes away; the melee chasers read it before they hit.
class Block_Manager : public SingletonThrough<Block_Manager, BlockPort> {
public:
    engine::Ref<::Block_Event_Controller> Block_Event_Controller;
    bool blocking = false;
    bool debugMode = false;
    float timeSinceBlocked = 0.0f;
    // In order; the first row whose time covers the hold wins, the last one past them all.
    std::vector<BlockTypeTiming> blockTimings{
        {"Perfect", 0.1f, 0.0f},
        {"Slow", 0.3f, 0.2f},
        {"Keep Blocking", 1.0f, 1.0f},
    };

    void update() override;

    std::string GetBlockType() const;
    // 1 means no damage at all.
    float GetDamageReductionPercentage() const override;
    bool is_blocking() const override { return blocking; }

private:
    const BlockTypeTiming* current_timing() const;
};
