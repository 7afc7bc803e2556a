/*
 * Opens slots from the front of the list as intervals pass, and logs the countdown to the next
 * one. The base class runs both steps once a second; the countdown relies on the timestamp stored
 * by the latest clock read.
 */
#include "game/progression/rewards/daily_reward_type_1.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/services/online/time_manager.h"

std::string Daily_Reward_Type_1::ConvertTimestampToHumanReadable(std::int64_t timestamp) {
    return Time_Manager::ConvertTimestampToHumanReadable(timestamp);
}

// Offers every unclaimed slot the elapsed count has reached; never locks one again.
void Daily_Reward_Type_1::refresh_rewards() {
    const int32_t count = CalculateTotalRewards(interval, read_now(), first_open_timestamp);
    // A negative count has to become 0 before the cast, which would turn it into a huge unsigned
    // value. A count of 9 with 7 slots reaches 7.
    const std::size_t reached =
        count > 0 ? std::min<std::size_t>(static_cast<std::size_t>(count), items.size()) : 0;
    for (std::size_t position = 0; position < reached; ++position) {
        auto& slot = items[position];
        if (is_claimed(slot.availableIndex)) continue;
        if (slot.claim_button) slot.claim_button->set_interactable(true);
        if (slot.lock_object) slot.lock_object->set_active(false);
    }
}

void Daily_Reward_Type_1::show_time_until_next() {
    engine::log::info("Time until next reward: " +
                      GetTimeUntilNextReward(interval, current_timestamp, first_open_timestamp));
}
