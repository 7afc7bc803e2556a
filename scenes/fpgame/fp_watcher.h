#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "scenes/play_watcher.h"

class Custom_Melee_AI_1;
class FingerAreaDetect;
class PlayerController;
namespace Brask::Player {
class PlayerFunctions;
}
namespace engine {
class Animator;
class RigidBody;
}  // namespace engine

namespace scenes::fpgame {

class FpArenaRound;

// What the road through the game carried, for the summary's "exercised" line.
struct FpExercised {
    bool loading = false;
    bool lean = false;
    bool zoom = false;
    bool jump = false;
    bool crate_trap = false;
    bool screenwriter = false;
    bool touch_run = false;
    bool test_punch = false;
};

// Follows the arenas as they are fought: chasers down, knife hits dealt, blows taken and
// blocked, arenas cleared and player deaths. Each round object is one attempt at an arena.
class FpWatcher : public PlayWatcher {
public:
    void frame(engine::Runtime& runtime) override;
    std::string progress(engine::Runtime& runtime) const override;
    std::vector<std::string> summary(engine::Runtime& runtime) const override;

    int32_t arenas_cleared() const { return cleared_; }
    int32_t chasers_down() const;
    int32_t hits_dealt() const { return hits_dealt_; }
    int32_t hits_taken() const { return hits_taken_; }
    int32_t blocks() const { return blocks_; }
    int32_t deaths() const { return deaths_; }
    const FpExercised& exercised() const { return exercised_; }

private:
    void follow(FpArenaRound* round);

    engine::Ref<FpArenaRound> round_;
    // Found once per round: the parts whose state says a feature was used.
    engine::Ref<Brask::Player::PlayerFunctions> functions_;
    engine::Ref<PlayerController> controller_;
    engine::Ref<engine::RigidBody> crate_;
    engine::Ref<Custom_Melee_AI_1> first_chaser_;
    FpExercised exercised_;
    // The touch test scene, played alone: found once.
    engine::Ref<FingerAreaDetect> run_zone_;
    engine::Ref<engine::Animator> punch_arms_;
    bool looked_for_touch_test_ = false;
    // Per chaser of the current round: its health and the blows it has landed in the open window.
    std::vector<float> chaser_health_;
    std::vector<std::size_t> struck_;
    int32_t player_health_ = 0;
    bool player_dead_ = false;
    bool round_cleared_ = false;
    int32_t past_down_ = 0;
    int32_t current_down_ = 0;
    int32_t cleared_ = 0;
    int32_t hits_dealt_ = 0;
    int32_t hits_taken_ = 0;
    int32_t blocks_ = 0;
    int32_t deaths_ = 0;
};

}  // namespace scenes::fpgame
