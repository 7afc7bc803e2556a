#include "game/progression/rewards/daily_reward_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/media/audio_source.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/services/online/time_manager.h"

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// On overflow the sign of b gives the direction: taking away a negative can only pass the top, a
// positive only the bottom. So 5 - kMin gives kMax, and kMin - 1 gives kMin.
std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_sub_overflow(a, b, &out)) return b < 0 ? kMax : kMin;
    return out;
}

// The first and last millisecond of years 1 to 9999, the times the panel can show.
constexpr std::int64_t kFirstShownMs = -62135596800LL * 1000;
constexpr std::int64_t kLastShownMs = 253402300799LL * 1000 + 999;

// A float number of milliseconds as a whole number, truncated toward zero; NaN gives 0.
std::int64_t truncate_ms(float ms) {
    if (std::isnan(ms)) return 0;
    // Casting a float outside the int64 range is undefined in C++, so both ends are cut off first.
    // The bound is 2^63 because a float cannot hold 2^63 - 1 exactly.
    if (ms >= 9.2233720368547758e18f) return kMax;
    if (ms <= -9.2233720368547758e18f) return kMin;
    return static_cast<std::int64_t>(ms);
}

}  // namespace

int32_t DailyRewardInterval::length_seconds() const {
    using engine::maths::saturating_add;
    using engine::maths::saturating_mul;
    return saturating_add(saturating_add(saturating_mul(days, 86400), saturating_mul(hours, 3600)),
                          saturating_add(saturating_mul(minutes, 60), seconds));
}

int32_t DailyRewardPanel::CalculateTotalRewards(const RewardInterval& interval, std::int64_t currentTimestamp,
                                                std::int64_t startTimestamp) {
    const std::int64_t length = interval.length_seconds();
    if (length == 0) return 0;
    // Division truncates toward zero, so a start less than one period ahead of the clock counts as
    // 0, not -1. With a one-day interval, 200000000 ms become 200000 s, and 200000 / 86400 gives
    // 2.
    const std::int64_t elapsed = GetTimestampDifference(currentTimestamp, startTimestamp) / 1000;
    const std::int64_t count = elapsed / length;
    if (count > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (count < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(count);
}

std::string DailyRewardPanel::GetTimeUntilNextReward(const RewardInterval& interval,
                                                     std::int64_t currentTimestamp,
                                                     std::int64_t startTimestamp) {
    const std::int64_t length = interval.length_seconds();
    // Without a positive period there is nothing to count down to.
    std::int64_t remaining = 0;
    if (length > 0) {
        // With a one-day period and 100000 s elapsed, the remainder is 13600 and 72800 s are left,
        // printed as 0 days, 20 hours, 13 minutes and 20 seconds.
        const std::int64_t elapsed = GetTimestampDifference(currentTimestamp, startTimestamp) / 1000;
        // A whole number of elapsed periods leaves a full period, not 0.
        remaining = length - elapsed % length;
    }
    return fmt::format("{}Days, {}Hours, {}Minutes, {}Seconds", remaining / 86400, remaining % 86400 / 3600,
                       remaining % 3600 / 60, remaining % 60);
}

std::string DailyRewardPanel::FormatTimeDifference(std::int64_t millisecondsDifference) {
    // A year counts as 365 days, with no leap days. 31626061000 ms give 1 year and a rest of 90061
    // s, which is 1 day, 1 hour, 1 minute and 1 second.
    const std::int64_t years = millisecondsDifference / 31536000000;
    const std::int64_t rest = millisecondsDifference / 1000 - years * 31536000;
    return fmt::format("{}Year, {}Days, {}Hour, {}Mintue, {}Second", years, rest / 86400, rest % 86400 / 3600,
                       rest % 86400 % 3600 / 60, rest % 60);
}

std::int64_t DailyRewardPanel::GetTimestampDifference(std::int64_t currentTimestamp,
                                                      std::int64_t startTimestamp) {
    return saturating_sub(currentTimestamp, startTimestamp);
}

void DailyRewardPanel::start() {
    auto& store = engine::save_store(runtime());
    if (store.has(start_key())) {
        start_time() = store.load(start_key(), std::int64_t{0});
        // The game only ever saves server times; one outside the years the panel can show is
        // none, and the nearest time it can show stands in for it.
        if (start_time() < kFirstShownMs || start_time() > kLastShownMs) {
            const std::int64_t settled = std::clamp(start_time(), kFirstShownMs, kLastShownMs);
            engine::log::warning(
                fmt::format("Saved \"{}\" = {} is no time of the years 1 to 9999; {} is used.", start_key(),
                            start_time(), settled));
            start_time() = settled;
        }
        show_start_time();
    }
    if (auto& button = test_button()) button->add_listener(*this, [this] { decrease_first_open_Time(); });
    updated_ = Time_Manager::Instance().OnServerTimeUpdated.connect(
        *this, [this](const ServerTimeResponse& response) { HandleServerTimeUpdated(response); });
}

void DailyRewardPanel::show_start_time() {
    if (firstDailyRewardTimeText)
        firstDailyRewardTimeText->set_text("First Daily Reward Time: " +
                                           Time_Manager::ConvertTimestampToHumanReadable(start_time()));
}

void DailyRewardPanel::HandleServerTimeUpdated(const ServerTimeResponse& response) {
    if (loading) loading->set_active(false);
    sucess_retrive_time_from_server = true;
    if (gmtTimeText)
        gmtTimeText->set_text("GMT time when retrive from server:" +
                              Time_Manager::ConvertTimestampToHumanReadable(response.timestamp));

    auto& store = engine::save_store(runtime());
    // Only a reply that finds no saved start sets one, so later replies and restarts go on
    // counting from the same moment. This must come before the routines below, which measure from
    // it.
    if (!store.has(start_key())) {
        start_time() = response.timestamp;
        store.save(start_key(), start_time());
    }
    show_start_time();

    restart(simulatedTimeCoroutine, &DailyRewardPanel::show_simulated_time);
    restart(timeDifferenceCoroutine, &DailyRewardPanel::show_time_difference);
    // Comes before the refresh routine is restarted, since refresh_rewards() consults claimStatus
    // to decide which slots to offer.
    reload_claim_status();
    restart(rewardRefreshCoroutine, &DailyRewardPanel::refresh_rewards);
    restart(timeUntilNextCoroutine, &DailyRewardPanel::show_time_until_next);
    restart_extra_routines();

    // Once only: later replies must not stack listeners, or one click would claim twice.
    if (!claims_bound_) {
        claims_bound_ = true;
        bind_claim_buttons();
    }
}

void DailyRewardPanel::bind_claim_buttons() {
    for (std::size_t position = 0; position < items.size(); ++position) {
        auto& button = items[position].claim_button;
        if (!button) continue;
        // Captures the position and copies of the name and index, not a reference to the slot,
        // which would dangle if the vector reallocated. The bounds check at click time covers a
        // list that has shrunk.
        button->add_listener(
            *this, [this, position, name = items[position].itemName, index = items[position].availableIndex] {
                if (position < items.size()) ClaimReward(name, index, items[position]);
            });
    }
}

void DailyRewardPanel::reload_claim_status() {
    claimStatus = engine::save_store(runtime()).load(kClaimStatusKey, engine::IntBoolMap{});
    for (auto& slot : items) {
        if (!is_claimed(slot.availableIndex)) continue;
        if (slot.claim_button) slot.claim_button->set_interactable(false);
        if (slot.lock_object) slot.lock_object->set_active(false);
        if (slot.already_claim_object) slot.already_claim_object->set_active(true);
        engine::log::info(fmt::format("Index {} has already been claimed.", slot.availableIndex));
    }
}

// A missing entry and one stored as false both mean unclaimed; find() keeps the lookup from
// inserting entries.
bool DailyRewardPanel::is_claimed(int32_t index) const {
    const auto it = claimStatus.find(index);
    return it != claimStatus.end() && it->second;
}

void DailyRewardPanel::ClaimReward(const std::string& itemName, int32_t index, RewardItem& slot) {
    engine::log::info(fmt::format("Claimed reward: {} at index {}", itemName, index));
    if (slot.claim_button) slot.claim_button->set_interactable(false);
    if (slot.lock_object) slot.lock_object->set_active(false);
    if (slot.already_claim_object) slot.already_claim_object->set_active(true);
    claimStatus[index] = true;
    engine::save_store(runtime()).save(kClaimStatusKey, claimStatus);
    if (sucess_claim_audio_source) sucess_claim_audio_source->play();
    // Runs last because an override may check the claims, as Daily_Reward_Type_2 does, and has to
    // find this one already recorded.
    after_claim();
}

void DailyRewardPanel::decrease_first_open_Time() {
    // An earlier start makes the elapsed time longer, so rewards come sooner: with 60 seconds, a
    // start of 1000000 becomes 940000. The running routines pick it up on their next step.
    start_time() = saturating_sub(start_time(), truncate_ms(add_time_second * 1000.0f));
    show_start_time();
    engine::save_store(runtime()).save(start_key(), start_time());
}

// Stores the time as well as returning it, because the countdown steps and the claim handling of
// the derived panels use current_timestamp without reading the clock again.
std::int64_t DailyRewardPanel::read_now() {
    if (!time_Manager)
        throw engine::NullReferenceError(type_name() + " has no Time_Manager to read the time from.");
    current_timestamp = time_Manager->currentTimestamp;
    return current_timestamp;
}

void DailyRewardPanel::show_simulated_time() {
    const std::int64_t now = read_now();
    if (simulatedTimeText)
        simulatedTimeText->set_text("Simulated Time: " + Time_Manager::ConvertTimestampToHumanReadable(now));
}

void DailyRewardPanel::show_time_difference() {
    const std::int64_t now = read_now();
    if (time_different_since_firsttime)
        time_different_since_firsttime->set_text(
            FormatTimeDifference(GetTimestampDifference(now, start_time())));
}

// Stopping the old routine first keeps repeated server replies from leaving several loops running
// the same step.
void DailyRewardPanel::restart(engine::RoutineHandle& handle, void (DailyRewardPanel::*step)()) {
    handle.stop();
    handle = start_routine(every_second(step));
}

// The step runs before the wait, so its first result does not lag by a second. Calling through the
// member pointer still dispatches virtually, so &DailyRewardPanel::refresh_rewards reaches the
// derived override. The loop has no exit of its own; restart() ends it through the handle.
engine::Routine DailyRewardPanel::every_second(void (DailyRewardPanel::*step)()) {
    for (;;) {
        (this->*step)();
        co_await engine::wait_seconds(1.0);
    }
}
