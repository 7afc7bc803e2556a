#include "game/progression/stats/upgrade_stats_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/progression/stats/stats_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "tests/fixtures/temp_save_dir.h"

using namespace engine;

namespace {

// Wallet, stat table and an upgrade manager with one "AttackPower" stat wired to a button.
struct UpgradeScene {
    explicit UpgradeScene(Runtime& rt, bool allow_save = true) {
        rt.create_object("GameManager").add<GameManager>().allow_save = allow_save;
        wallet = &rt.create_object("Coins").add<CoinManager>();
        table = &rt.create_object("Stats").add<Stats_Manager>();
        table->statsList = {{"AttackPower", 10.0f, 0.0f}, {"ReloadSpeed", 50.0f, 0.0f}};
        Object& m = rt.create_object("Upgrades");
        upgrades = &m.add<Upgrade_Stats_Manager>();
        upgrades->audioSource = &m.add<AudioSource>();
        upgrades->upgrade_success_clip = make_audio_clip("success", 0.5f);
        upgrades->upgrade_failed_clip = make_audio_clip("failed", 0.5f);
        button = &rt.create_object("UpgradeButton").add<Button>();
        // Level, price and bonus per level keep their defaults, and the tests count on them: level
        // 0, a first price of 10 and 0.5 per level.
        Upgrade_Stats_Manager::Stat s;
        s.statsName = "AttackPower";
        s.upgrade_stats_button = button;
        s.upgradePriceText = &rt.create_object("Price").add<Text>();
        s.statsLevelText = &rt.create_object("Level").add<Text>();
        s.totalStatsBonus = &rt.create_object("Bonus").add<Text>();
        upgrades->statsList.push_back(s);
    }
    // Refers to the element inside the manager's list, not to the local used to build it, so
    // changes made through it reach the manager.
    Upgrade_Stats_Manager::Stat& stat() { return upgrades->statsList.front(); }
    CoinManager* wallet;
    Stats_Manager* table;
    Upgrade_Stats_Manager* upgrades;
    Button* button;
};

}  // namespace

TEST(UpgradePrice, LevelTermIsASinglePrecisionProductRoundedHalfToEven) {
    Runtime rt;
    auto& m = rt.create_object("Upgrades").add<Upgrade_Stats_Manager>();
    struct Case {
        int32_t level;
        int32_t term;
    };
    // 16.5f rounds down to even, 27.5f up to even; a double product would give 17 and 28.
    for (const Case c : {Case{1, 1}, Case{4, 4}, Case{5, 6}, Case{10, 11}, Case{15, 16}, Case{25, 28}}) {
        SCOPED_TRACE(c.level);
        RandomScript& draws = rt.random().script();
        draws.ints({c.level % 5 + 1});
        EXPECT_EQ(m.CalculateUpgradePrice(100, c.level), 100 + c.level % 5 + 1 + c.term + 10);
        EXPECT_EQ(draws.requests(), (std::vector<RandomScript::Request>{{RandomScript::Kind::Int, 1, 6}}))
            << "a share of 1 to 5";
        rt.random().stop_script();
    }
    EXPECT_EQ(m.CalculateUpgradePrice(2147483640, 3), 2147483647) << "prices saturate";
}

TEST(UpgradeStat, AnExactBalanceBuysOneLevelAndTheTableGrowsByTheBonus) {
    Runtime rt;
    UpgradeScene s(rt);
    s.upgrades->init();
    s.wallet->AddCoins(10);
    LogCapture log;
    s.button->click();
    EXPECT_EQ(s.wallet->coins, 0);
    EXPECT_EQ(s.stat().statsLevel, 1);
    // The bounds are 10 + 1 + 1 + 10 and 10 + 5 + 1 + 10. They use the term for level 1, so the
    // level has to rise before the new price is calculated.
    EXPECT_GE(s.stat().statsUpgradePrice, 22);
    EXPECT_LE(s.stat().statsUpgradePrice, 26);
    EXPECT_FLOAT_EQ(s.table->getStat("AttackPower"), 10.5f);
    EXPECT_EQ(s.stat().upgradePriceText->text(), "<sprite=0>" + std::to_string(s.stat().statsUpgradePrice));
    EXPECT_EQ(s.stat().statsLevelText->text(), "Lv.1");
    // The fallback 0 differs from both expected values, so a missing key cannot pass as a stored
    // one.
    EXPECT_EQ(save_store().load("AttackPower_level", 0), 1);
    EXPECT_EQ(save_store().load("AttackPower_price", 0), s.stat().statsUpgradePrice);
    EXPECT_TRUE(log.contains("Initialized AttackPower Total Bonus: 0.5"));
    EXPECT_EQ(s.upgrades->audioSource->one_shot_count(), 1);
}

TEST(UpgradeStat, TooFewCoinsPlaysTheRefusalAndChangesNothing) {
    Runtime rt;
    UpgradeScene s(rt);
    s.upgrades->init();
    // One coin short of the first price of 10.
    s.wallet->AddCoins(9);
    s.upgrades->UpgradeStat("AttackPower");
    s.upgrades->UpgradeStat("NoSuchStat");
    EXPECT_EQ(s.wallet->coins, 9);
    EXPECT_EQ(s.stat().statsLevel, 0);
    EXPECT_FLOAT_EQ(s.table->getStat("AttackPower"), 10.0f);
    // One sound for two calls: the refusal plays its clip, and the unknown name adds nothing.
    EXPECT_EQ(s.upgrades->audioSource->one_shot_count(), 1);
}

TEST(UpgradeStat, WithSavingOffThePurchaseStaysInMemory) {
    Runtime rt;
    UpgradeScene s(rt, false);
    s.upgrades->init();
    s.wallet->AddCoins(10);
    s.upgrades->UpgradeStat("AttackPower");
    EXPECT_EQ(s.stat().statsLevel, 1);
    // The keys must be absent altogether, not merely hold old values.
    EXPECT_FALSE(save_store().has("AttackPower_level"));
    EXPECT_FALSE(save_store().has("AttackPower_price"));
}

TEST(UpgradeStat, OneTapBuysOnceHoweverOftenInitRan) {
    Runtime rt;
    UpgradeScene s(rt);
    s.upgrades->init();
    s.upgrades->init();
    EXPECT_EQ(s.button->listener_count(), 1u);
    // Enough for several levels, so a second listener would show up as a second purchase instead
    // of being hidden by an empty wallet.
    s.wallet->AddCoins(1000);
    s.button->click();
    EXPECT_EQ(s.stat().statsLevel, 1);
}

TEST(UpgradeStat, BonusTextByDisplayFormat) {
    struct Case {
        int32_t level;
        Upgrade_Stats_Manager::DisplayFormat format;
        const char* text;
    };
    using F = Upgrade_Stats_Manager::DisplayFormat;
    // The bonus is 0.5 per level. The integer format rounds ties to even, so 1.5 and 2.5 both show
    // 2 while 3.5 shows 4; the float format keeps one decimal, even for zero.
    const Case cases[] = {{3, F::Integer, "Bonus: 2"},
                          {3, F::Float, "Bonus: 1.5"},
                          {5, F::Integer, "Bonus: 2"},
                          {7, F::Integer, "Bonus: 4"},
                          {0, F::Float, "Bonus: 0.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Runtime rt;
        UpgradeScene s(rt);
        s.stat().statsLevel = c.level;
        s.stat().displayFormat = c.format;
        // The level is set directly and init is not run, so the text comes from this level alone.
        s.upgrades->UpdateUI();
        EXPECT_EQ(s.stat().totalStatsBonus->text(), c.text);
    }
}

TEST(UpgradeStat, ARestartRestoresLevelPriceAndTheUpgradeLayer) {
    // Declared before both runtimes so that the directory outlives them. The inner block ends the
    // first runtime before the second one reads the same files.
    fixtures::TempSaveDir dir;
    RuntimeSettings settings;
    settings.save_dir = dir.path();
    int32_t price = 0;
    {
        Runtime rt(settings);
        UpgradeScene s(rt);
        s.upgrades->init();
        s.wallet->AddCoins(100);
        s.upgrades->UpgradeStat("AttackPower");
        s.upgrades->UpgradeStat("AttackPower");
        // Later prices contain a random draw, so the value is carried over for comparison instead
        // of being written out here.
        price = s.stat().statsUpgradePrice;
    }
    Runtime rt(settings);
    UpgradeScene s(rt);
    s.upgrades->init();
    EXPECT_EQ(s.stat().statsLevel, 2);
    EXPECT_EQ(s.stat().statsUpgradePrice, price);
    // Two levels at 0.5 on a base of 10. No purchase happens in this runtime, so init itself must
    // hand the restored bonus to the table.
    EXPECT_FLOAT_EQ(s.table->getStat("AttackPower"), 11.0f);
    EXPECT_EQ(s.upgrades->GetStatLevel("AttackPower"), 2);
    EXPECT_FLOAT_EQ(s.upgrades->GetStat_Power_level_by_stats_name("AttackPower"), 1.0f);
}
