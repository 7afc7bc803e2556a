#pragma once

#include <cstdint>

#include "game/progression/rewards/daily_reward_panel.h"

// Offers the first unclaimed slot once a full interval has passed since the last claim (or the
// first server time it saw); each claim restarts the wait.
class Daily_Reward_Type_2 : public DailyRewardPanel {
public:
    static constexpr const char* LastActionTimeKey = "LastActionTimeDailyReward";

    engine::Ref<engine::Text> come_back_in_text;
    std::int64_t last_action_timestamp = 0;
    engine::Ref<engine::Button> add_debugg_time_button;
    bool allRewardsClaimed = false;
    // A slot is offered right now.
    bool hasUnclaimedRewards = false;

    void CheckAllRewardsClaimed();

protected:
    const char* start_key() const override { return LastActionTimeKey; }
    std::int64_t& start_time() override { return last_action_timestamp; }
    engine::Ref<engine::Button>& test_button() override { return add_debugg_time_button; }
    void refresh_rewards() override;
    void show_time_until_next() override;
    void restart_extra_routines() override;
    void after_claim() override;

private:
    void check_all_claimed_step() { CheckAllRewardsClaimed(); }

    engine::RoutineHandle allClaimedCoroutine;
};
