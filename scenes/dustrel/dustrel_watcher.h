#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "scenes/play_watcher.h"

class Camera_Shake;
class Exp_UI_Bar_2D_Space_Manager;
class Fight;
namespace Tessaline {
class ObjectPooler;
}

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
    // Thrown from the level scenes' pools, and the experience the bricks' strikes paid.
    int32_t bricks_thrown() const { return bricks_; }
    int32_t spears_thrown() const { return spears_; }
    int32_t experience_paid() const { return experience_; }
    bool camera_shaken() const { return shaken_; }
    // The features a run went through, for the closing summary.
    std::vector<std::string> exercised(engine::Runtime& runtime) const;

private:
    // The thrown of the level being played, counted from what its pool has handed out.
    void count_throws();

    engine::Ref<Fight> fight_;
    engine::Ref<Tessaline::ObjectPooler> pool_;
    engine::Ref<Exp_UI_Bar_2D_Space_Manager> experience_bar_;
    engine::Ref<Camera_Shake> shake_;
    std::string thrown_tag_;
    int32_t thrown_here_ = 0;
    int32_t last_total_exp_ = 0;
    std::string scene_;
    bool passed_this_ = false;
    bool board_shown_ = false;
    int32_t past_deaths_ = 0;
    int32_t current_deaths_ = 0;
    int32_t passed_ = 0;
    int32_t reloads_ = 0;
    int32_t climbs_ = 0;
    int32_t bricks_ = 0;
    int32_t spears_ = 0;
    int32_t experience_ = 0;
    bool shaken_ = false;
};

}  // namespace scenes::dustrel
