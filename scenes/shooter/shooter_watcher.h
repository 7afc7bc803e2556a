#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "scenes/play_watcher.h"

class AI_Health_Creep;
class Level_Manager_In_Game;
class Shop_Manager_Type_1;

namespace scenes::shooter {

// Follows the shooter's levels as they are played: each level manager is one attempt, which
// ends cleared, failed, or unfinished when the run stops.
class ShooterWatcher : public PlayWatcher {
public:
    void frame(engine::Runtime& runtime) override;
    std::string progress(engine::Runtime& runtime) const override;
    std::vector<std::string> summary(engine::Runtime& runtime) const override;

    int32_t levels_cleared() const { return cleared_; }
    int32_t levels_failed() const { return failed_; }
    int32_t kills() const;

private:
    // One line naming the features the run went through.
    std::string exercised(engine::Runtime& runtime) const;

    engine::Ref<Level_Manager_In_Game> level_;
    bool ended_ = false;
    // Kills of the attempts before the current one.
    int32_t past_kills_ = 0;
    int32_t current_kills_ = 0;
    int32_t cleared_ = 0;
    int32_t failed_ = 0;
    // What the run went through, counted as it is seen.
    int32_t boosted_levels_ = 0;
    int32_t doubled_rewards_ = 0;
    int32_t ranged_kills_ = 0;
    bool boost_seen_ = false;
    bool double_seen_ = false;
    int32_t revivals_ = 0;
    engine::Ref<Shop_Manager_Type_1> shop_;
    int32_t shop_levels_ = 0;
    int32_t bought_ = 0;
    bool was_dead_ = false;
    std::vector<engine::Ref<AI_Health_Creep>> ranged_;
};

}  // namespace scenes::shooter
