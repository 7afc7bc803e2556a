#pragma once

#include <cstdint>
#include <string>

#include "game/progression/rewards/daily_reward_panel.h"

// Unlocks as many slots, from the start of its list, as whole intervals have passed since the
// first server time it ever saw. An unlocked slot stays offered until it is claimed.
class Daily_Reward_Type_1 : public DailyRewardPanel {
public:
    static constexpr const char* FirstTimeKey = "FirstTimeOpenDailyReward";

    std::int64_t first_open_timestamp = 0;
    engine::Ref<engine::Button> change_first_open_time_button;

    static std::string ConvertTimestampToHumanReadable(std::int64_t timestamp);

protected:
    const char* start_key() const override { return FirstTimeKey; }
    std::int64_t& start_time() override { return first_open_timestamp; }
    engine::Ref<engine::Button>& test_button() override { return change_first_open_time_button; }
    void refresh_rewards() override;
    void show_time_until_next() override;
};
