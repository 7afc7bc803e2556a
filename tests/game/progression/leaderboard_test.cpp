/*
 * Builds a leaderboard scene at several sizes and saved ranks and checks how its rows behave, from
 * the first build and its reload from disk to the player's climb and the reuse of competitor rows
 * while the list scrolls. Slots count from 0 and ranks from 1, so the row in slot 11 shows #12.
 * The player's rank lives in the save under me_spawn_index, and a test that wants another start
 * must store it before build. SwapMe moves the player's row and saves the new rank at once, while
 * the visible count runs over the frames that follow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/progression/leaderboard/leader_board_markers.h"
#include "game/progression/leaderboard/scroll_view_focus.h"
#include "tests/fixtures/leaderboard_scene.h"
#include "tests/fixtures/temp_save_dir.h"

using namespace engine;
using fixtures::LeaderboardScene;
using Slots = std::vector<int32_t>;

namespace {

// Both ends are included, so range(1, 10) holds ten slots. A to below from - 1 would turn into a
// huge size in the cast.
Slots range(int32_t from, int32_t to) {
    Slots out(static_cast<std::size_t>(to - from + 1));
    std::iota(out.begin(), out.end(), from);
    return out;
}

// Takes its argument by value, so the caller's list keeps its order. The competitors need not be
// listed in slot order, which is why their slots are sorted before a comparison.
Slots sorted(Slots v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The player's row is the first row of its slot after a build from a saved rank.
Slots competitors_around(int32_t rank, int32_t slots = 50) {
    Runtime rt;
    // The player takes slot rank - 1, so that slot is the one missing from the middle of the
    // returned list.
    save_store(rt).save("me_spawn_index", rank);
    LeaderboardScene s(rt);
    s.build(slots);
    EXPECT_TRUE(s.consistent());
    return sorted(s.competitor_slots());
}

}  // namespace

TEST(Leaderboard, TheFirstLaunchDrawsAndSavesEverySlotOnceAndALaterOneReadsThemBack) {
    fixtures::TempSaveDir dir;
    RuntimeSettings settings;
    settings.save_dir = dir.path();
    // Declared outside the block because the names must outlive the first runtime, which is gone
    // before the second one opens the same directory.
    std::vector<std::string> names;
    {
        Runtime rt(settings);
        LeaderboardScene s(rt);
        LogCapture log;
        s.build();
        const std::vector<std::string> expected_log{"Loading names completed.",
                                                    "Loading countries completed.", "Loading completed."};
        std::vector<std::string> loading;
        // Other lines may be logged during the build; the prefix filter keeps just the loading
        // steps, whose order is what counts.
        for (const auto& line : log.texts())
            if (line.rfind("Loading ", 0) == 0) loading.push_back(line);
        EXPECT_EQ(loading, expected_log);
        names = s.board->random_name_list;
        ASSERT_EQ(names.size(), 50u);
        ASSERT_EQ(s.board->random_country_list.size(), 50u);
        auto& store = save_store(rt);
        for (int slot = 0; slot < 50; ++slot) {
            EXPECT_EQ(store.load("LeaderBoard_Random_Name" + std::to_string(slot), std::string_view{}),
                      names[static_cast<std::size_t>(slot)]);
            EXPECT_TRUE(store.has("LeaderBoard_Random_Country" + std::to_string(slot)));
        }
        // The fallback 0 differs from the expected 1, so a rank that was not saved fails here too.
        EXPECT_EQ(store.load("me_spawn_index", int32_t{0}), 1);
        EXPECT_FALSE(s.cover->active_self());

        // The player at rank 1 and competitors at ranks 2 to 11 with their slot's name and flag.
        EXPECT_EQ(s.competitor_slots(), range(1, 10));
        EXPECT_EQ(s.rank_of(*s.me), "#1");
        for (const auto& row : s.board->competitorRectTransforms) {
            const auto slot = static_cast<std::size_t>(s.board->slot_of(*row));
            EXPECT_EQ(s.rank_of(*row), "#" + std::to_string(slot + 1));
            EXPECT_EQ(s.name_of(*row), names[slot]);
            // In this scene the US is the one country with a flag image, so rows from elsewhere
            // show an empty sprite.
            const bool us = s.board->random_country_list[slot] == "US";
            EXPECT_EQ(row->object().find_child("Flag")->get<Image>()->sprite(), us ? "flag_us" : "");
        }
        EXPECT_TRUE(s.consistent());
        // The player fills slot 0 and the ten competitors slots 1 to 10, which makes 11 the first
        // slot left to a placeholder.
        EXPECT_EQ(s.board->allRectTransforms[11]->object().name(), "Empty11");
        EXPECT_NE(s.board->allRectTransforms[11]->object().get<Empty>(), nullptr);
    }
    Runtime rt(settings);
    LeaderboardScene s(rt);
    s.build();
    EXPECT_EQ(s.board->random_name_list, names) << "names are drawn once and kept";
}

TEST(Leaderboard, CompetitorsAlternateAroundThePlayerAndFillFromTheOtherSideAtTheEnds) {
    // Rank 1 is slot 0 with nothing above it, so the ten competitors go below. Rank 50 is slot 49
    // with nothing below it, so they fill slots 39 to 48 above.
    EXPECT_EQ(competitors_around(1), range(1, 10));
    EXPECT_EQ(competitors_around(50), range(39, 48));
    // Rank 20 is slot 19, with room on both sides: five competitors go to slots 14 to 18 and five
    // to 20 to 24.
    Slots around_20 = range(14, 18);
    for (int32_t slot : range(20, 24)) around_20.push_back(slot);
    EXPECT_EQ(competitors_around(20), around_20);
    EXPECT_EQ(competitors_around(60), range(39, 48)) << "a saved rank past the end sits on the last row";
    EXPECT_EQ(competitors_around(1, 5), range(1, 4)) << "more competitors than free slots are limited";
}

TEST(Leaderboard, ALevelPassClimbsToTheTopCountsTheRankDownAndReleasesTheButtonAtTheEnd) {
    Runtime rt;
    save_store(rt).save("me_spawn_index", int32_t{50});
    LeaderboardScene s(rt);
    s.build();
    ASSERT_EQ(s.board->slot_of(*s.me), 49);
    LogCapture log;
    // The climb is taken off the rank: 50 - 55 = -5, which is then raised to 1.
    s.board->set_increase_position(55);
    s.board->SwapMe();
    s.board->showLeaderboard();
    EXPECT_EQ(s.board->me_object_swap_position, 1) << "targets at or below 0 become rank 1";
    EXPECT_EQ(s.board->slot_of(*s.me), 0);
    EXPECT_EQ(s.rank_of(*s.me), "#1");
    EXPECT_EQ(save_store(rt).load("me_spawn_index", int32_t{0}), 1);
    EXPECT_TRUE(log.contains("Moving me to a lower index position."));
    EXPECT_NEAR(s.board->focus_duration, 0.1f + 14.9f * 0.049f, 1e-6f);
    EXPECT_FALSE(s.continue_button->interactable());
    EXPECT_TRUE(s.consistent());
    for (const auto& row : s.board->competitorRectTransforms)
        EXPECT_EQ(s.rank_of(*row), "#" + std::to_string(s.board->slot_of(*row) + 1));

    // The copy does the counting for the viewer; the player's real row has read #1 since before
    // the first frame.
    Text* copy_rank = s.copy->object().find_child("Rank")->get<Text>();
    std::vector<int32_t> shown;
    for (int frame = 0; frame < 150; ++frame) {
        rt.step(1.0 / 60.0);
        const int32_t rank = Leader_Board_Manager::getIntFromRankString(copy_rank->text());
        // A rank is stored only when it differs from the last one, so the list holds the changes
        // and not one entry per frame.
        if (shown.empty() || shown.back() != rank) shown.push_back(rank);
    }
    ASSERT_GE(shown.size(), 10u);
    EXPECT_EQ(shown.front(), 50);
    EXPECT_EQ(shown.back(), 1);
    // Reading the list backwards and finding it sorted means that it does not rise anywhere from
    // front to back.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "the count only runs downward";
    EXPECT_EQ(copy_rank->text(), "#1");
    EXPECT_TRUE(s.continue_button->interactable());
    // When the show ends, the real row is visible again and the copy is hidden, so the two do not
    // cover each other.
    EXPECT_FLOAT_EQ(s.me->object().get<CanvasGroup>()->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(s.copy->object().get<CanvasGroup>()->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(s.board->canvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(s.board->canvasGroup->blocks_raycasts());
}

TEST(Leaderboard, AClimbInALargerBoardKeepsEveryOtherRowInOrder) {
    Runtime rt;
    save_store(rt).save("me_spawn_index", int32_t{58});
    LeaderboardScene s(rt);
    s.build(100);
    // Rows are compared by address with the player left out. Moving from slot 57 to slot 2 has to
    // shift the rows between by one; a plain exchange of two rows would break this order.
    std::vector<Object*> before;
    for (const auto& row : s.board->allRectTransforms)
        if (row.get() != s.me) before.push_back(&row->object());
    LogCapture log;
    // 58 - 55 = 3, so the row lands in slot 2 without any limit coming into play.
    s.board->set_increase_position(55);
    s.board->SwapMe();
    EXPECT_EQ(s.board->slot_of(*s.me), 2);
    EXPECT_EQ(s.rank_of(*s.me), "#3");
    std::vector<Object*> after;
    for (const auto& row : s.board->allRectTransforms)
        if (row.get() != s.me) after.push_back(&row->object());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(s.consistent());

    // A target past the last rank keeps the row on the board.
    s.board->me_object_swap_position = 500;
    s.board->SwapMe();
    // The request of 500 is held to the 100 ranks there are: slot 99, saved as rank 100.
    EXPECT_EQ(s.board->slot_of(*s.me), 99);
    EXPECT_TRUE(log.contains("Moving me to a higher index position."));
    EXPECT_EQ(save_store(rt).load("me_spawn_index", int32_t{0}), 100);
    EXPECT_TRUE(s.consistent());
}

TEST(Leaderboard, CompetitorsThatScrollOutUpwardHopIntoTheNextPlaceholderWithANewRankAndTheirName) {
    Runtime rt;
    LeaderboardScene s(rt);
    s.build();
    // The reference stays on one row object while its slot changes, which is how the test follows
    // it through the hop.
    RectTransform& first = *s.board->competitorRectTransforms[0];
    ASSERT_EQ(s.board->slot_of(first), 1);
    const std::string name = s.name_of(first);
    ASSERT_FLOAT_EQ(s.scroll->vertical_position(), 1.0f);

    bool hopped = false;
    // Position 1 is the top and 0 the bottom. A frame runs after each small move, so the rows hop
    // along the way and not in a single jump.
    for (float y = 1.0f; y > 0.0f; y -= 0.01f) {
        s.scroll->set_vertical_position(std::max(y, 0.0f));
        rt.step(1.0 / 60.0);
        if (!hopped && s.board->slot_of(first) != 1) {
            hopped = true;
            // 1 + 10 = 11. The rank is rewritten from the new slot, while the name travels with
            // the row.
            EXPECT_EQ(s.board->slot_of(first), 11) << "numberOfCompetitors slots further down";
            EXPECT_EQ(s.rank_of(first), "#12");
            EXPECT_EQ(s.name_of(first), name);
        }
        ASSERT_TRUE(s.consistent());
    }
    // Repeated steps of 0.01 need not end exactly on 0, so the bottom is set outright.
    s.scroll->set_vertical_position(0.0f);
    rt.step(1.0 / 60.0);
    EXPECT_TRUE(hopped);
    for (const auto& row : s.board->competitorRectTransforms) {
        const int32_t slot = s.board->slot_of(*row);
        EXPECT_GE(slot, 30) << "the competitors followed the list down";
        EXPECT_EQ(s.rank_of(*row), "#" + std::to_string(slot + 1));
    }
    EXPECT_EQ(s.board->slot_of(*s.me), 0);
    EXPECT_EQ(s.board->previousStatesSerialized.size(), 10u);
}

// The first run of digits counts, and text without digits gives 0 in silence. 99999999999 is above
// the int32_t maximum of 2147483647, so it gives 0 too, but with the one warning expected at the
// end.
TEST(Leaderboard, RankTextsGiveTheirFirstNumber) {
    LogCapture log;
    struct Case {
        const char* text;
        int32_t value;
    };
    for (const Case c : {Case{"#12", 12}, Case{"Rank 7 of 9", 7}, Case{"#", 0}, Case{"", 0}, Case{"#007", 7},
                         Case{"#99999999999", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Leader_Board_Manager::getIntFromRankString(c.text), c.value);
    }
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"Parsing failed for rank text #99999999999"}));
}

TEST(Leaderboard, FocusCentresARowAndTheRealTimeScrollRunsThroughAPause) {
    Runtime rt;
    LeaderboardScene s(rt);
    s.build();
    RectTransform& row = *s.board->allRectTransforms[25];
    ScrollViewFocus::FocusOnItem(row, *s.scroll);
    rt.step(1.0 / 60.0);
    const auto corners = row.world_corners();
    // The mean y of corners 0 and 1 is the row's vertical centre.
    EXPECT_NEAR((corners[0].y + corners[1].y) / 2.0f, 250.0f, 0.01f) << "the viewport's middle";

    s.scroll->set_vertical_position(1.0f);
    // With the time scale at 0 a scroll driven by scaled time would stand still, so any movement
    // below comes from real time.
    rt.set_time_scale(0.0f);
    rt.begin_batch();
    auto& focus = rt.create_object("Focus").add<ScrollViewFocus>();
    rt.end_batch();
    const float target =
        ScrollViewFocus::CalculateFocusedScrollPosition(*s.board->allRectTransforms[40], *s.scroll).y;
    focus.start_routine(
        ScrollViewFocus::FocusOnItemCoroutine(s.board->allRectTransforms[40], 2.0f, s.scroll));
    rt.run_for(0.25, 0.05);
    const float halfway = s.scroll->vertical_position();
    EXPECT_GT(halfway, target);
    EXPECT_LT(halfway, 1.0f);
    // At even speed half the way would be left at this point; an ease-out is faster early and
    // leaves less.
    EXPECT_LT(halfway - target, (1.0f - target) * 0.5f) << "an ease-out covers more than half by then";
    rt.run_for(0.3, 0.05);
    EXPECT_FLOAT_EQ(s.scroll->vertical_position(), target);
}
