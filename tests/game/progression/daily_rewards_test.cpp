/*
 * Drives the daily-reward panels with hand-made server replies and checks which slots open, what a
 * claim saves and what the labels say. Stage builds one launch for either panel type; a test then
 * sends replies, lets simulated time run and reads the buttons back. The first type counts whole
 * intervals from a fixed start, while the second measures one interval from the latest claim.
 * Replies are chosen around the second that the clock adds to them, so many sit 1000 or 2000 ms
 * before a boundary. The last test checks the shared arithmetic without a scene.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/online/online_host.h"
#include "engine/online/simulated_backend.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/progression/rewards/daily_reward_type_1.h"
#include "game/progression/rewards/daily_reward_type_2.h"
#include "game/services/online/get_time_example.h"
#include "game/services/online/orvane_service_manager.h"
#include "game/services/online/time_manager.h"
#include "tests/fixtures/temp_save_dir.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// One day in milliseconds, the unit of every timestamp here: 24 * 60 * 60 * 1000.
constexpr std::int64_t kDay = 86400000;
constexpr std::int64_t kT0 = 1735689600000;  // 2025-01-01T00:00:00Z

// Two stages given the same directory share their saves, which is how a test plays a second
// launch. A null pointer keeps the default settings.
RuntimeSettings in_dir(const fixtures::TempSaveDir* dir) {
    RuntimeSettings settings;
    if (dir) settings.save_dir = dir->path();
    return settings;
}

// A launch with the server clock and one daily-reward panel of four slots whose indices are not
// their list positions. The backend is never run: replies are handed to the clock directly.
template <class Panel>
struct Stage {
    // Declared first because the backend is installed into it and the objects below are created
    // from it.
    Runtime rt;
    SimulatedBackend& backend = install_online_backend(rt, std::make_unique<SimulatedBackend>());
    Time_Manager* clock = nullptr;
    Panel* panel = nullptr;
    Object* loading = nullptr;
    AudioSource* sound = nullptr;
    Text* gmt = nullptr;
    Text* first = nullptr;
    Text* simulated = nullptr;
    Text* since = nullptr;
    Button* test_button = nullptr;
    // These three lists run parallel to the panel's items: entry i belongs to the slot with
    // availableIndex 10 + i.
    std::vector<Button*> buttons;
    std::vector<Object*> locks;
    std::vector<Object*> claimed;

    // The interval is given as days, hours, minutes and seconds, so the default is one day.
    explicit Stage(const fixtures::TempSaveDir* dir = nullptr, DailyRewardInterval interval = {1, 0, 0, 0})
        : rt(in_dir(dir)) {
        Object& online = rt.create_object("Online");
        online.add<OrvaneServiceManager>();
        online.add<Get_Time_Example>();
        clock = &online.add<Time_Manager>();

        Object& root = rt.create_object("DailyReward");
        panel = &root.add<Panel>();
        // The panel gets its clock and widgets before the first step at the end of the
        // constructor, so they are in place when it runs.
        panel->time_Manager = *clock;
        panel->interval = interval;
        loading = &rt.create_object("Loading", &root);
        panel->loading = *loading;
        sound = &root.add<AudioSource>();
        panel->sucess_claim_audio_source = *sound;
        gmt = &rt.create_object("Gmt", &root).add<Text>();
        first = &rt.create_object("First", &root).add<Text>();
        simulated = &rt.create_object("Simulated", &root).add<Text>();
        since = &rt.create_object("Since", &root).add<Text>();
        panel->gmtTimeText = *gmt;
        panel->firstDailyRewardTimeText = *first;
        panel->simulatedTimeText = *simulated;
        panel->time_different_since_firsttime = *since;
        test_button = &rt.create_object("AddTime", &root).add<Button>();
        // The two panel types name this field differently. The choice is made at compile time, so
        // the branch naming a field the panel lacks is never compiled.
        if constexpr (std::is_same_v<Panel, Daily_Reward_Type_1>)
            panel->change_first_open_time_button = *test_button;
        else
            panel->add_debugg_time_button = *test_button;
        const char* names[] = {"Coins", "Gems", "Chest", "Hero"};
        for (int i = 0; i < 4; ++i) {
            Object& slot = rt.create_object(names[i], &root);
            Object& lock = rt.create_object("Lock", &slot);
            Object& done = rt.create_object("Claimed", &slot);
            done.set_active(false);
            Button& button = slot.add<Button>();
            // Every button starts disabled, so one that offered() reports as clickable was enabled
            // by the panel.
            button.set_interactable(false);
            DailyRewardItem item;
            item.lock_object = lock;
            item.already_claim_object = done;
            item.itemName = names[i];
            // Claims are saved under this index and not under the list position; Gems, at position
            // 1, is stored as 11.
            item.availableIndex = 10 + i;
            item.claim_button = button;
            panel->items.push_back(item);
            buttons.push_back(&button);
            locks.push_back(&lock);
            claimed.push_back(&done);
        }
        rt.step(kFrame);
    }

    // Stands in for an answer from the server. The labels are expected to show dates worked out
    // from the timestamp, not the text passed along with it.
    void reply(std::int64_t timestamp) { clock->HandleServerTimeFetched({timestamp, "formatted"}); }
    // Which slots a player could click now.
    std::vector<bool> offered() const {
        std::vector<bool> out;
        for (auto* b : buttons) out.push_back(b->interactable());
        return out;
    }
    // Reads the saved claims, or an empty map if none were saved.
    IntBoolMap stored_claims() { return save_store(rt).load("claimStatus", IntBoolMap{}); }
};

using Offered = std::vector<bool>;

TEST(DailyRewardType1, SlotsUnlockWithWholeIntervalsSinceTheFirstReplyAndStayClaimedAcrossLaunches) {
    fixtures::TempSaveDir dir;
    {
        // The inner block ends this launch before the second one opens the same directory.
        Stage<Daily_Reward_Type_1> s(&dir);
        EXPECT_TRUE(s.loading->active_self()) << "nothing before the first reply";
        // The first reply becomes the start of the count and is saved at once. The clock then
        // stands one second after it, which explains the simulated time and the one-second
        // difference below.
        s.reply(kT0);
        EXPECT_FALSE(s.loading->active_self());
        EXPECT_EQ(s.offered(), (Offered{false, false, false, false})) << "day 0 offers nothing";
        EXPECT_EQ(save_store(s.rt).load("FirstTimeOpenDailyReward", std::int64_t{0}), kT0);
        EXPECT_EQ(s.gmt->text(), "GMT time when retrive from server:2025-01-01 00:00:00 UTC");
        EXPECT_EQ(s.first->text(), "First Daily Reward Time: 2025-01-01 00:00:00 UTC");
        EXPECT_EQ(s.simulated->text(), "Simulated Time: 2025-01-01 00:00:01 UTC");
        EXPECT_EQ(s.since->text(), "0Year, 0Days, 0Hour, 0Mintue, 1Second");

        // The clock runs one second ahead of each reply.
        s.reply(kT0 + kDay - 2000);
        // The clock is at one day minus 1000 ms, so no whole interval has passed. The next second
        // of simulated time completes it without another reply.
        EXPECT_EQ(s.offered(), (Offered{false, false, false, false}));
        s.rt.run_for(1.0, 0.25);
        EXPECT_EQ(s.offered(), (Offered{true, false, false, false})) << "the running clock unlocks slot 0";
        EXPECT_FALSE(s.locks[0]->active_self());
        EXPECT_TRUE(s.locks[1]->active_self());

        // Three days and one second have passed, which makes three whole intervals and opens three
        // slots.
        s.reply(kT0 + 3 * kDay);
        EXPECT_EQ(s.offered(), (Offered{true, true, true, false}));
        EXPECT_EQ(s.first->text(), "First Daily Reward Time: 2025-01-01 00:00:00 UTC")
            << "later replies keep the start";

        LogCapture log;
        // Three replies have arrived by now; binding the button again on each of them would log
        // the claim three times.
        ASSERT_TRUE(s.buttons[1]->click());
        EXPECT_EQ(log.count("Claimed reward: Gems at index 11"), 1u)
            << "one click claims once after several replies";
        EXPECT_EQ(s.sound->play_count(), 1);
        EXPECT_FALSE(s.buttons[1]->interactable());
        EXPECT_TRUE(s.claimed[1]->active_self());
        EXPECT_EQ(s.stored_claims(), (IntBoolMap{{11, true}}));
        // A disabled button refuses the click, so the claim cannot be repeated.
        EXPECT_FALSE(s.buttons[1]->click());
        s.rt.run_for(2.0, 0.25);
        EXPECT_FALSE(s.buttons[1]->interactable()) << "the refresh never offers a claimed slot again";
    }
    {
        Stage<Daily_Reward_Type_1> s(&dir);
        EXPECT_EQ(s.first->text(), "First Daily Reward Time: 2025-01-01 00:00:00 UTC") << "loaded at start";
        EXPECT_FALSE(s.claimed[1]->active_self()) << "the claim shows after the first reply";
        LogCapture log;
        // One day after the saved start opens slot 0. Had this launch taken its own start from the
        // reply, no interval would have passed and nothing would be offered.
        s.reply(kT0 + kDay);
        EXPECT_TRUE(log.contains("Index 11 has already been claimed."));
        EXPECT_TRUE(s.claimed[1]->active_self());
        // A claimed slot loses its lock even though only one interval has passed and slot 1 would
        // need two.
        EXPECT_FALSE(s.locks[1]->active_self());
        EXPECT_EQ(s.offered(), (Offered{true, false, false, false})) << "counted from the saved start";
        EXPECT_EQ(save_store(s.rt).load("FirstTimeOpenDailyReward", std::int64_t{0}), kT0);
    }
}

TEST(DailyRewardType2, EachClaimRestartsTheWaitAndTheNextUnclaimedSlotFollows) {
    Stage<Daily_Reward_Type_2> s;
    Text& come_back = s.rt.create_object("ComeBack").add<Text>();
    // Stage does not wire this label, so the test adds it before the first reply.
    s.panel->come_back_in_text = come_back;

    LogCapture log;
    s.reply(kT0);
    EXPECT_EQ(s.offered(), (Offered{false, false, false, false}));
    // The clock is already one second past the start, so one second is missing from the full day.
    EXPECT_EQ(come_back.text(), "Come back in: 0Days, 23Hours, 59Minutes, 59Seconds");
    // The message says that there are no unclaimed rewards.
    EXPECT_TRUE(log.contains("没有未领取的奖励"));

    // Together with the clock's extra second this is exactly one day, and a full interval is
    // enough.
    s.reply(kT0 + kDay - 1000);
    EXPECT_EQ(s.offered(), (Offered{true, false, false, false}));
    EXPECT_TRUE(s.panel->hasUnclaimedRewards);
    EXPECT_EQ(come_back.text(), "Reward is ready!");
    EXPECT_TRUE(log.contains("有未领取的奖励"));

    ASSERT_TRUE(s.buttons[0]->click());
    // The claim saves the clock's time, kT0 + kDay, and not the timestamp of the reply, which was
    // 1000 ms earlier.
    EXPECT_EQ(save_store(s.rt).load("LastActionTimeDailyReward", std::int64_t{0}), kT0 + kDay);
    s.rt.run_for(1.0, 0.25);
    EXPECT_EQ(s.offered(), (Offered{false, false, false, false})) << "the claim restarts the wait";
    EXPECT_EQ(come_back.text(), "Come back in: 0Days, 23Hours, 59Minutes, 59Seconds");

    s.reply(kT0 + 2 * kDay - 2000);
    EXPECT_EQ(s.offered(), (Offered{false, false, false, false})) << "one second short of a full interval";
    s.reply(kT0 + 2 * kDay - 1000);
    EXPECT_EQ(s.offered(), (Offered{false, true, false, false}));

    for (int slot = 1; slot < 4; ++slot) {
        ASSERT_TRUE(s.buttons[slot]->click()) << slot;
        // Each reply moves the clock at least one full day past the claim just made, so the next
        // slot is ready when the loop clicks it. The last reply comes after the final claim and
        // finds nothing left.
        s.reply(kT0 + (2 + slot) * kDay);
    }
    EXPECT_TRUE(s.panel->allRewardsClaimed);
    EXPECT_EQ(s.stored_claims(), (IntBoolMap{{10, true}, {11, true}, {12, true}, {13, true}}));
    s.rt.run_for(1.0, 0.25);
    EXPECT_EQ(come_back.text(), "") << "the all-claimed check runs after the countdown";
    EXPECT_TRUE(log.contains("All rewards have been claimed."));
    EXPECT_EQ(s.offered(), (Offered{false, false, false, false}));
}

TEST(DailyRewardPanels, WithoutAReplyNothingIsBoundAndNothingCanBeClaimed) {
    Stage<Daily_Reward_Type_1> s;
    // Enabled by hand so that the click goes through; without this a disabled button would hide
    // whether a claim handler was bound.
    for (auto* b : s.buttons) b->set_interactable(true);
    LogCapture log;
    s.buttons[0]->click();
    s.rt.run_for(3.0, 0.25);
    EXPECT_TRUE(s.loading->active_self());
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(save_store(s.rt).has("claimStatus"));
    EXPECT_FALSE(save_store(s.rt).has("FirstTimeOpenDailyReward"));
}

TEST(DailyRewardPanels, TheTestButtonMovesTheStartBackAndSavesIt) {
    Stage<Daily_Reward_Type_1> s;
    s.reply(kT0);
    ASSERT_TRUE(s.test_button->click());
    // The panel's preset step is 60 seconds, so the start moves back by 60000 ms and more time
    // seems to have passed.
    EXPECT_EQ(s.panel->first_open_timestamp, kT0 - 60000);
    EXPECT_EQ(s.first->text(), "First Daily Reward Time: 2024-12-31 23:59:00 UTC");
    EXPECT_EQ(save_store(s.rt).load("FirstTimeOpenDailyReward", std::int64_t{0}), kT0 - 60000);

    // Far beyond the range the start saturates instead of wrapping round.
    s.panel->add_time_second = 1e30f;
    // The step becomes the largest 64-bit value. Subtracting it once from a positive start still
    // stays just above the minimum, so a second click is needed to reach the limit.
    s.test_button->click();
    s.test_button->click();
    EXPECT_EQ(s.panel->first_open_timestamp, std::numeric_limits<std::int64_t>::min());
    s.panel->add_time_second = -1e30f;
    s.test_button->click();
    EXPECT_EQ(s.panel->first_open_timestamp, 0)
        << "the product saturates at the lowest 64-bit value, and min minus min is 0";
}

TEST(DailyRewardFormulas, CountsCountdownsAndDifferences) {
    using P = DailyRewardPanel;
    const DailyRewardInterval hour{0, 1, 0, 0};
    struct Countdown {
        DailyRewardInterval interval;
        std::int64_t elapsed_ms;
        std::int32_t count;
        const char* text;
    };
    // Each row gives the interval, the time since the start, the expected count and the expected
    // countdown. On an exact boundary the countdown shows a whole new interval; 25 s at 10 s per
    // reward gives 2 rewards with 5 s to go. An interval of zero gives 0 and no division. The last
    // row holds ten times more intervals than a 32-bit count can take, so the count stops at its
    // maximum.
    const Countdown countdowns[] = {
        {hour, 3600000, 1, "0Days, 1Hours, 0Minutes, 0Seconds"},
        {hour, 3599000, 0, "0Days, 0Hours, 0Minutes, 1Seconds"},
        {hour, 3599999, 0, "0Days, 0Hours, 0Minutes, 1Seconds"},  // milliseconds truncate
        {{1, 2, 3, 4}, 0, 0, "1Days, 2Hours, 3Minutes, 4Seconds"},
        {{0, 0, 0, 10}, 25000, 2, "0Days, 0Hours, 0Minutes, 5Seconds"},
        {{0, 0, 0, 10}, -5000, 0, "0Days, 0Hours, 0Minutes, 15Seconds"},  // a start in the future
        {{0, 0, 0, 0}, 5000, 0, "0Days, 0Hours, 0Minutes, 0Seconds"},
        {{0, 0, 0, 1}, std::int64_t{10000} * INT32_MAX, INT32_MAX, "0Days, 0Hours, 0Minutes, 1Seconds"},
    };
    for (const auto& c : countdowns) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(P::CalculateTotalRewards(c.interval, kT0 + c.elapsed_ms, kT0), c.count);
        EXPECT_EQ(P::GetTimeUntilNextReward(c.interval, kT0 + c.elapsed_ms, kT0), c.text);
    }

    // A period too long for 32 bits saturates instead of wrapping into a negative one.
    const DailyRewardInterval huge{30000, 0, 0, 0};
    // 30000 days are 2,592,000,000 seconds, above the 32-bit maximum of 2,147,483,647.
    EXPECT_EQ(huge.length_seconds(), INT32_MAX);
    EXPECT_EQ(P::CalculateTotalRewards(huge, std::int64_t{INT32_MAX} * 1000, 0), 1);
    // The true difference is one more than the type can hold.
    EXPECT_EQ(P::GetTimestampDifference(std::numeric_limits<std::int64_t>::max(), -1),
              std::numeric_limits<std::int64_t>::max());

    // The argument is 25 hours, 1 minute and 1 second, which carries over into one day and one
    // hour.
    EXPECT_EQ(P::FormatTimeDifference(((24 + 1) * 60 + 1) * 60000 + 1000),
              "0Year, 1Days, 1Hour, 1Mintue, 1Second");
    // A year counts as 365 days, so one day remains, and the 59999 ms are cut to 59 seconds.
    EXPECT_EQ(P::FormatTimeDifference(366 * kDay + 59999), "1Year, 1Days, 0Hour, 0Mintue, 59Second");
    // A negative difference puts the sign on each part that is not zero.
    EXPECT_EQ(P::FormatTimeDifference(-(kDay + 1000)), "0Year, -1Days, 0Hour, 0Mintue, -1Second");
}

}  // namespace
