#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/core/signal.h"
#include "engine/store/save_value.h"

namespace engine {
class AudioSource;
class Button;
class Object;
class Text;
}  // namespace engine
class Time_Manager;
struct ServerTimeResponse;

// One reward period of a daily-reward panel.
struct DailyRewardInterval {
    int32_t days = 0;
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;

    // In seconds, saturating at the int32 range instead of wrapping into a negative period.
    int32_t length_seconds() const;
};

// One slot of a daily-reward panel.
struct DailyRewardItem {
    engine::Ref<engine::Object> claim_object;  // not used by code
    engine::Ref<engine::Object> lock_object;
    engine::Ref<engine::Object> already_claim_object;
    std::string itemName;
    int32_t availableIndex = 0;
    engine::Ref<engine::Button> claim_button;
};

// What both daily-reward panels share: slots that unlock as server time passes, claims kept in
// the store under "claimStatus", four one-second routines restarted by every server-time reply.
// Time comes only from the server clock, never from the device. A claim pays nothing.
class DailyRewardPanel : public engine::Script {
public:
    using RewardInterval = DailyRewardInterval;
    using RewardItem = DailyRewardItem;

    static constexpr const char* kClaimStatusKey = "claimStatus";

    engine::Ref<Time_Manager> time_Manager;
    engine::Ref<engine::Text> gmtTimeText;
    engine::Ref<engine::Text> firstDailyRewardTimeText;
    engine::Ref<engine::Text> simulatedTimeText;
    engine::Ref<engine::Text> time_different_since_firsttime;
    // Set on every reply; nothing reads it.
    bool sucess_retrive_time_from_server = false;
    std::int64_t current_timestamp = 0;
    // Nothing reads it.
    int32_t max_daily_reward_item = 7;
    engine::Ref<engine::AudioSource> sucess_claim_audio_source;
    float add_time_second = 60.0f;
    RewardInterval interval;
    engine::Ref<engine::Object> loading;
    std::vector<RewardItem> items;
    // Slot index to claimed.
    engine::IntBoolMap claimStatus;

    void HandleServerTimeUpdated(const ServerTimeResponse& response);
    void ClaimReward(const std::string& itemName, int32_t index, RewardItem& slot);
    // The test button: moves the start of the count back by add_time_second.
    void decrease_first_open_Time();

    // Whole intervals from start to current; 0 for an interval of length 0.
    static int32_t CalculateTotalRewards(const RewardInterval& interval, std::int64_t currentTimestamp,
                                         std::int64_t startTimestamp);
    // "{d}Days, {h}Hours, {m}Minutes, {s}Seconds" to the end of the running interval.
    static std::string GetTimeUntilNextReward(const RewardInterval& interval, std::int64_t currentTimestamp,
                                              std::int64_t startTimestamp);
    static std::string FormatTimeDifference(std::int64_t millisecondsDifference);
    static std::int64_t GetTimestampDifference(std::int64_t currentTimestamp, std::int64_t startTimestamp);

    void start() override;

protected:
    // The panel's start key and the start time it holds.
    virtual const char* start_key() const = 0;
    virtual std::int64_t& start_time() = 0;
    virtual engine::Ref<engine::Button>& test_button() = 0;

    // The per-second steps that differ between the panels.
    virtual void refresh_rewards() = 0;
    virtual void show_time_until_next() = 0;
    // Restarted after the time-until-next routine; none unless a panel has one.
    virtual void restart_extra_routines() {}
    virtual void after_claim() {}

    // Reads the panel's clock into current_timestamp.
    std::int64_t read_now();
    bool is_claimed(int32_t index) const;
    void restart(engine::RoutineHandle& handle, void (DailyRewardPanel::*step)());
    engine::Routine every_second(void (DailyRewardPanel::*step)());

    engine::RoutineHandle simulatedTimeCoroutine;
    engine::RoutineHandle timeDifferenceCoroutine;
    engine::RoutineHandle rewardRefreshCoroutine;
    engine::RoutineHandle timeUntilNextCoroutine;

private:
    void show_simulated_time();
    void show_time_difference();
    void reload_claim_status();
    void bind_claim_buttons();
    void show_start_time();

    bool claims_bound_ = false;
    engine::Connection updated_;
};
