/*
 * Offers one slot per waiting period and shows either a ready message or a countdown.
 * refresh_rewards() sets hasUnclaimedRewards, which the countdown step reads to choose its text. A
 * claim moves the start time to the present, so the next refresh counts zero periods and withdraws
 * the offer.
 */
#include "game/progression/rewards/daily_reward_type_2.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

// At most one slot, the first unclaimed one, is offered at a time.
void Daily_Reward_Type_2::refresh_rewards() {
    hasUnclaimedRewards = false;
    const int32_t count = CalculateTotalRewards(interval, read_now(), last_action_timestamp);
    for (auto& slot : items) {
        if (count >= 1 && !claimStatus.contains(slot.availableIndex)) {
            if (slot.claim_button) slot.claim_button->set_interactable(true);
            if (slot.lock_object) slot.lock_object->set_active(false);
            hasUnclaimedRewards = true;
            engine::log::info("有未领取的奖励");
            return;
        }
        // Reached for claimed slots, and for all slots while the wait is still running. With slots
        // 0 and 1 claimed and a period elapsed, both are switched off here before slot 2 is
        // offered.
        if (slot.claim_button) slot.claim_button->set_interactable(false);
    }
    engine::log::info("没有未领取的奖励");
}

void Daily_Reward_Type_2::show_time_until_next() {
    if (!come_back_in_text) return;
    come_back_in_text->set_text(
        hasUnclaimedRewards
            ? std::string("Reward is ready!")
            : "Come back in: " + GetTimeUntilNextReward(interval, current_timestamp, last_action_timestamp));
}

// After the time-until-next routine, so that its empty text wins within a second.
void Daily_Reward_Type_2::restart_extra_routines() {
    // The cast to a base member pointer is valid because the routine calls it on this same object,
    // which is a Daily_Reward_Type_2.
    restart(allClaimedCoroutine,
            static_cast<void (DailyRewardPanel::*)()>(&Daily_Reward_Type_2::check_all_claimed_step));
}

void Daily_Reward_Type_2::after_claim() {
    // This is the field behind start_time(), saved under the same key as start_key(), so the new
    // wait also survives a restart.
    last_action_timestamp = current_timestamp;
    engine::save_store(runtime()).save(LastActionTimeKey, last_action_timestamp);
    CheckAllRewardsClaimed();
}

void Daily_Reward_Type_2::CheckAllRewardsClaimed() {
    // Assumes success until an unclaimed slot turns up, so an empty list counts as all claimed.
    allRewardsClaimed = true;
    for (const auto& slot : items)
        if (!is_claimed(slot.availableIndex)) {
            allRewardsClaimed = false;
            break;
        }
    if (!allRewardsClaimed) return;
    if (come_back_in_text) come_back_in_text->set_text("");
    engine::log::info("All rewards have been claimed.");
}
