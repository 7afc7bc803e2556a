#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "scenes/play_watcher.h"

class Fight;

namespace scenes::dustrel {

// Follows the brawler levels as they are played: each level scene's fight is one attempt, which
// passes when the level's deaths are reached, or is reloaded or left unfinished.
class DustrelWatcher : public PlayWatcher {
public:
    void frame(engine::Runtime& runtime) override;
    std::string progress(engine::Runtime& runtime) const override;
    std::vector<std::string> summary(engine::Runtime& runtime) const override;

    int32_t levels_passed() const { return passed_; }
    int32_t reloads() const { return reloads_; }
    int32_t deaths() const;
    int32_t leaderboard_climbs() const { return climbs_; }

private:
    engine::Ref<Fight> fight_;
    std::string scene_;
    bool passed_this_ = false;
    bool board_shown_ = false;
    int32_t past_deaths_ = 0;
    int32_t current_deaths_ = 0;
    int32_t passed_ = 0;
    int32_t reloads_ = 0;
    int32_t climbs_ = 0;
};

}  // namespace scenes::dustrel
