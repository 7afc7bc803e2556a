#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"
#include "game/core/util/rarity_shares.h"
#include "game/progression/rewards/customizable_selection.h"
#include "game/progression/skills/customizable_selection_with_save_load.h"
#include "game/progression/skills/skill_manager.h"
#include "game/progression/skills/skill_point_manager.h"
#include "game/progression/skills/skill_ui_manager.h"
#include "tests/fixtures/temp_save_dir.h"

using namespace engine;
using Selection = Customizable_Selection_With_Save_Load;
using Names = std::vector<std::string>;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The parameters put fixed last so that it can default to false, but the aggregate wants it before
// the items; the return line swaps them back. An Item is written as name, obtained count, stock.
Selection::RarityLevel tier(const char* name, float percentage, std::vector<Selection::Item> items,
                            bool fixed = false) {
    return {name, percentage, fixed, std::move(items)};
}

// A selection built as scene data before it starts (and loads).
Selection& selection(Runtime& rt, std::vector<Selection::RarityLevel> tiers, bool keep = false) {
    // Tiers and keep flag must be in place before end_batch: assigned after the start, they would
    // overwrite whatever loading had restored. The runtime owns the object, so the returned
    // reference is good only while rt lives.
    rt.begin_batch();
    auto& s = rt.create_object("Selection").add<Selection>();
    s.rarityLevels = std::move(tiers);
    s.enable_keep_item_ = keep;
    rt.end_batch();
    rt.step(1.0 / 60.0);
    return s;
}

// Five different names, each with count 0 and stock 3. Tests lean on this: an offer of three can
// be filled, one take leaves a stock of 2, and Ricochet and Extra_Draw are also reached by index.
std::vector<Selection::RarityLevel> five_skills() {
    return {tier("Common", 60.0f, {{"Ricochet", 0, 3}, {"Careless", 0, 3}}),
            tier("Rare", 30.0f, {{"Overload", 0, 3}, {"Extra_Draw", 0, 3}}),
            tier("Epic", 10.0f, {{"Absolute_Zero", 0, 3}})};
}

// Fixed tiers keep their share and the free ones divide what is left in proportion. With 50 fixed,
// the free 10 and 30 share the other 50, giving 10 * 50 / 40 = 12.5 and 37.5. Free tiers that sum
// to zero have no proportion to follow, so the 60 left over is split evenly.
TEST(RarityShares, PercentagesAreRescaledToOneHundredAroundTheFixedTiers) {
    struct Case {
        const char* name;
        std::vector<float> in;
        std::vector<bool> fixed;
        std::vector<float> out;
    };
    // The last three cases are the edges. With no free tier the fixed ones are scaled themselves,
    // 30 and 30 becoming 50 and 50. When the fixed share already fills 100, the free 20 stays as
    // it is, so the total may exceed 100. A total of zero must not be divided by.
    const std::vector<Case> cases = {
        {"two free", {70.0f, 20.0f}, {false, false}, {77.777778f, 22.222222f}},
        {"fixed and free", {50.0f, 10.0f, 30.0f}, {true, false, false}, {50.0f, 12.5f, 37.5f}},
        {"free at nothing share evenly", {40.0f, 0.0f, 0.0f}, {true, false, false}, {40.0f, 30.0f, 30.0f}},
        {"all fixed", {30.0f, 30.0f}, {true, true}, {50.0f, 50.0f}},
        {"fixed over 100 untouched", {100.0f, 20.0f}, {true, false}, {100.0f, 20.0f}},
        {"all fixed at nothing stays, no NaN", {0.0f, 0.0f}, {true, true}, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> p = c.in;
        rarity_shares::adjust_to_total(p, c.fixed);
        ASSERT_EQ(p.size(), c.out.size());
        for (std::size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i], c.out[i], 1e-4f) << i;
    }
}

// The running sums are 60, 90 and 100, and each bound belongs to its own tier: a draw of 60 is
// still tier 0, while 60.5 is tier 1. A draw beyond the last sum gives -1, which callers have to
// handle.
TEST(RarityShares, DrawsLandInTheFirstTierWhoseRunningSumReachesThem) {
    const std::vector<float> p{60.0f, 30.0f, 10.0f};
    EXPECT_EQ(rarity_shares::tier_for(p, 0.0f), 0);
    EXPECT_EQ(rarity_shares::tier_for(p, 60.0f), 0);
    EXPECT_EQ(rarity_shares::tier_for(p, 60.5f), 1);
    EXPECT_EQ(rarity_shares::tier_for(p, 100.0f), 2);
    EXPECT_EQ(rarity_shares::tier_for({50.0f}, 75.0f), -1);
    // A width is the part of the 0 to 100 range that can really land in a tier. After a tier of
    // 100 nothing is left for the 20, and a NaN spoils the running sum for itself and for the tier
    // behind it.
    EXPECT_EQ(rarity_shares::reachable_widths({100.0f, 20.0f}), (std::vector<float>{100.0f, 0.0f}));
    EXPECT_EQ(rarity_shares::reachable_widths({kNaN, 50.0f}), (std::vector<float>{0.0f, 0.0f}));
}

// Taking the last b frees a share of 30, which is split evenly and not by weight: 60 + 15 = 75 and
// 10 + 15 = 25. A proportional split would give about 85.7 and 14.3.
TEST(RaritySelection, ADepletedTierHandsItsShareToTheOthers) {
    Runtime rt;
    auto& s = selection(rt, {tier("A", 60.0f, {{"a", 0, 4}}), tier("B", 30.0f, {{"b", 0, 1}}),
                             tier("C", 10.0f, {{"c", 0, 4}})});
    s.ObtainItem("b");
    EXPECT_FLOAT_EQ(s.rarityLevels[0].percentage, 75.0f);
    EXPECT_FLOAT_EQ(s.rarityLevels[1].percentage, 0.0f);
    EXPECT_FLOAT_EQ(s.rarityLevels[2].percentage, 25.0f);
}

TEST(RaritySelection, OffersAreDistinctAndPaddedWhenStockRunsShort) {
    Runtime rt;
    auto& s = selection(rt, five_skills());
    // Twenty offers of three are far more than the 15 items in stock, so this also shows that
    // offering uses up nothing.
    for (int round = 0; round < 20; ++round) {
        const Names offer = s.GetRandomItemNames(3);
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_EQ(std::set<std::string>(offer.begin(), offer.end()).size(), 3u);
    }
    for (auto& t : s.rarityLevels)
        for (auto& item : t.items) item.stock = 0;
    // Two names remain for three places. They are expected in tier order, Ricochet once despite
    // its stock of 2, with an empty string filling the third place so that the offer keeps the
    // requested length.
    s.rarityLevels[1].items[1].stock = 1;
    s.rarityLevels[0].items[0].stock = 2;
    EXPECT_EQ(s.GetRandomItemNames(3), (Names{"Ricochet", "Extra_Draw", ""}));
    EXPECT_TRUE(s.GetRandomItemNames(0).empty());
}

TEST(RaritySelection, SeededDrawsFollowTheWeightsAndRepeatForTheSameSeed) {
    // Each run gets a fresh Runtime, so its random sequence starts from the seed and not from
    // where an earlier run stopped.
    auto run = [](uint64_t seed) {
        RuntimeSettings settings;
        settings.seed = seed;
        Runtime rt(settings);
        auto& s = selection(rt, {tier("A", 90.0f, {{"a", 0, 100}}), tier("B", 10.0f, {{"b", 0, 100}})});
        Names picks;
        for (int i = 0; i < 2000; ++i) picks.push_back(s.GetRandomItemNames(1).front());
        return picks;
    };
    const Names first = run(11);
    EXPECT_EQ(first, run(11));
    // At 90 percent, 2000 draws should give about 1800 a's with a standard deviation near 13. The
    // limits of 100 either way catch wrong weights without being tight.
    const auto a = std::count(first.begin(), first.end(), "a");
    EXPECT_GT(a, 1700);
    EXPECT_LT(a, 1900);
}

// In these setups a loop that redraws until it finds a new name would not end. The offer must
// still come back at full length, with empty strings for the places that cannot be filled.
TEST(RaritySelection, DrawsThatCannotEndGiveNothingAndSayWhy) {
    struct Case {
        const char* name;
        std::vector<Selection::RarityLevel> tiers;
        int32_t count;
        Names offer;
    };
    // The zero and NaN shares are marked fixed so that rescaling does not replace them before the
    // draw. In the third case Full takes the whole range, so y is in stock but out of reach. In
    // the fourth, the second x counts as a repeat of the first.
    const std::vector<Case> cases = {
        {"every share zero",
         {tier("A", 0.0f, {{"a", 0, 1}}, true), tier("B", 0.0f, {{"b", 0, 1}}, true)},
         1,
         {""}},
        {"NaN share", {tier("A", kNaN, {{"a", 0, 1}}, true)}, 1, {""}},
        {"tier after a full running sum",
         {tier("Full", 100.0f, {{"x", 0, 1}}, true), tier("Late", 20.0f, {{"y", 0, 1}})},
         2,
         {"x", ""}},
        {"one name in two tiers",
         {tier("A", 50.0f, {{"x", 0, 1}}), tier("B", 50.0f, {{"x", 0, 1}})},
         2,
         {"x", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        auto& s = selection(rt, c.tiers);
        LogCapture log;
        EXPECT_EQ(s.GetRandomItemNames(c.count), c.offer);
        // The case with one name in two tiers is checked by its offer alone; the warning is
        // asserted for the other three.
        if (std::string(c.name) != "one name in two tiers") {
            EXPECT_TRUE(log.contains(
                LogLevel::Warning,
                "No item can be drawn: no tier with a share holds an item in stock that is not taken."));
        }
    }
}

TEST(RaritySelection, AKeptOfferComesBackUntilATakeAlsoAfterARestart) {
    fixtures::TempSaveDir dir;
    RuntimeSettings settings;
    settings.save_dir = dir.path();
    Names kept;
    {
        Runtime rt(settings);
        auto& s = selection(rt, five_skills(), true);
        LogCapture log;
        kept = s.GetRandomItemNames(3);
        EXPECT_TRUE(log.contains("Saved selected items due to locking mechanism."));
        EXPECT_EQ(s.GetRandomItemNames(3), kept);
    }
    {
        Runtime rt(settings);
        auto& s = selection(rt, five_skills(), true);
        const RandomScript& draws = rt.random().script();
        EXPECT_EQ(s.GetRandomItemNames(3), kept);
        EXPECT_TRUE(draws.requests().empty()) << "the kept offer is read back, not drawn";
        s.ObtainItem(kept[0]);
        EXPECT_FALSE(save_store(rt).has("LastItemNames"));
        EXPECT_FALSE(save_store(rt).load("lock_last_time_random_skill", true));
        EXPECT_EQ(s.GetItemStatusByName(kept[0]).obtainedCount, 1);
    }
    {
        Runtime rt(settings);
        auto& s = selection(rt, five_skills(), true);
        const auto status = s.GetItemStatusByName(kept[0]);
        EXPECT_EQ(status.obtainedCount, 1) << "counts and stock come back";
        EXPECT_EQ(status.stock, 2);
    }
}

// The stored value goes in before the selection starts, because loading happens then. Stock and
// count fall back differently: a missing stock leaves the scene's number, while a missing count
// replaces the scene's 7 and 4 with 0.
TEST(RaritySelection, LoadingTakesTheStoredStockAndAMissingCountIsZero) {
    Runtime rt;
    save_store(rt).save("Ricochet_stock", int32_t{1});
    auto& s = selection(rt, {tier("A", 100.0f, {{"Ricochet", 7, 3}, {"Careless", 4, 3}})});
    EXPECT_EQ(s.rarityLevels[0].items[0].stock, 1);
    EXPECT_EQ(s.rarityLevels[0].items[0].obtainedCount, 0);
    EXPECT_EQ(s.rarityLevels[0].items[1].stock, 3) << "no stored stock: the scene's stays";
    EXPECT_EQ(s.rarityLevels[0].items[1].obtainedCount, 0);

    LogCapture log;
    // An unknown name yields a zeroed, depleted status and a warning, so a caller can read the
    // result without a separate check.
    const auto unknown = s.GetItemStatusByName("Nothing");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Item not found: Nothing"));
    EXPECT_EQ(unknown.stock, 0);
    EXPECT_TRUE(unknown.depleted);
    // Clearing removes the stored keys and also resets the stock in memory, to 5 here, which is
    // neither the stored 1 nor the scene's 3.
    s.Clear_ItemData();
    EXPECT_FALSE(save_store(rt).has("Ricochet_stock"));
    EXPECT_EQ(s.rarityLevels[0].items[0].stock, 5);
}

TEST(RaritySelection, ATakeSpendsAPointClosesTheWindowResumesPlayAndSavesEverything) {
    Runtime rt;
    rt.create_object("Points").add<SkillPointManager>().AddSkillPoints(2);
    auto& skills = rt.create_object("Skills").add<Skill_Manager>();
    Object& window = rt.create_object("Window");
    auto& ui = rt.create_object("SkillUI").add<Skill_UI_Manager>();
    ui.skill_window = &window;
    auto& s = selection(rt, five_skills());
    // Stopped time stands for the open skill window; the take below has to set it back to 1.
    rt.set_time_scale(0.0f);

    LogCapture log;
    s.ObtainItem("Overload");
    EXPECT_TRUE(log.contains(
        "Obtained Item: Overload from Rarity: Rare. Stock left: 2. ObtainedCount: 1. Depleted: False"));
    EXPECT_FLOAT_EQ(rt.time_scale(), 1.0f);
    EXPECT_EQ(SkillPointManager::Instance().skillPoints, 1);
    EXPECT_FALSE(window.active_self());
    EXPECT_EQ(skills.getSkillLevel("Overload"), 1);
    auto& store = save_store(rt);
    // The default of -1 tells a key that was never written from a stored zero.
    EXPECT_EQ(store.load("Overload_stock", int32_t{-1}), 2);
    EXPECT_EQ(store.load("Overload_obtainedCount", int32_t{-1}), 1);
    EXPECT_EQ(store.load("Ricochet_stock", int32_t{-1}), 3) << "every item is written";

    s.ObtainItem("Unknown");
    EXPECT_EQ(SkillPointManager::Instance().skillPoints, 0) << "a name no tier holds still costs the point";
}

// A take drops the kept offer, as the restart test shows. The chest works under its own prefix, so
// its take must not release the offer of the skills. The prefix is set inside the batch because
// loading already depends on it.
TEST(RaritySelection, AnInstanceWithItsOwnPrefixLeavesTheSharedLockAlone) {
    Runtime rt;
    auto& skills = selection(rt, five_skills(), true);
    rt.begin_batch();
    auto& chest = rt.create_object("Chest").add<Selection>();
    chest.rarityLevels = {tier("Chest", 100.0f, {{"Helmet", 0, 2}})};
    chest.save_key_prefix = "Chest_";
    rt.end_batch();
    rt.step(1.0 / 60.0);
    const Names kept = skills.GetRandomItemNames(3);
    chest.ObtainItem("Helmet");
    EXPECT_EQ(skills.GetRandomItemNames(3), kept);
}

}  // namespace

namespace {

TEST(PlainSelection, OneDrawTakesOneItemOrSaysWhyNot) {
    Runtime rt;
    auto& plain = rt.create_object("Plain").add<Customizable_Selection>();
    plain.rarityLevels = {{"Only", 50.0f, false, {{"a", 0, 1}}}, {"Empty", 50.0f, true, {}}};
    LogCapture log;
    // The tier by a draw in 0..100 against the running sum of shares, then the item in the tier.
    // Once nothing is in stock anywhere the free tier takes the whole 100 again.
    RandomScript& draws = rt.random().script();
    draws.floats({75.0f, 25.0f}).ints({0}).floats({75.0f});
    for (int i = 0; i < 3; ++i) plain.GetRandomItem();
    EXPECT_EQ(plain.rarityLevels[0].items[0].obtainedCount, 1) << "taken once, then out of stock";
    EXPECT_EQ(plain.rarityLevels[0].items[0].stock, 0);
    EXPECT_EQ(log.texts(LogLevel::Info),
              (std::vector<std::string>{
                  "No available items left in Rarity: Empty",
                  "Obtained Item: a from Rarity: Only. Stock left: 0. ObtainedCount: 1 . Depleted: True",
                  "No available items left in Rarity: Only"}));
    using Kind = RandomScript::Kind;
    EXPECT_EQ(draws.requests(),
              (std::vector<RandomScript::Request>{
                  {Kind::Float, 0, 100}, {Kind::Float, 0, 100}, {Kind::Int, 0, 1}, {Kind::Float, 0, 100}}));
}

}  // namespace
