/*
 * Exercises a stat table built in layers over its base rows. Equipment and upgrade updates each
 * take back only their own earlier contribution before adding the new one, while the rows in
 * statsList, the map read by getStat and the bound text are expected to agree afterwards. The
 * fixture replaces the rows by hand and then calls SyncStatsFromList, so that the map starts from
 * the same values as the rows.
 */
#include "game/progression/stats/stats_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

struct StatTable : ::testing::Test {
    Runtime rt;
    Stats_Manager* table = nullptr;
    Text* power_text = nullptr;

    void SetUp() override {
        Object& o = rt.create_object("Stats");
        table = &o.add<Stats_Manager>();
        power_text = &rt.create_object("AttackPowerText", &o).add<Text>();
        // A row holds the key, the starting value, the power weight per point and, for AttackPower
        // here, the text that mirrors the value. AttackPower must stay at index 1, because tests
        // read it as statsList[1].
        table->statsList = {{"Health", 100.0f, 1.0f},
                            {"AttackPower", 10.0f, 2.0f, power_text},
                            {"BulletCount_Per_Magazine", 12.0f, 0.0f},
                            {"ReloadSpeed", 50.0f, 0.0f}};
        table->SyncStatsFromList();
    }
    // Fills in only the key and the total bonus, the two fields these tests need for the upgrade
    // layer.
    static Upgrade_Stats_Manager::Stat upgrade(const std::string& key, float total) {
        Upgrade_Stats_Manager::Stat s;
        s.statsName = key;
        s.current_stast_totall_bonus = total;
        return s;
    }
};

}  // namespace

TEST_F(StatTable, EachLayerReplacesItsOwnLastContribution) {
    table->UpdateEquipStatsBonus({{"AttackPower", 10}});
    // The second call takes back the first 10 before adding its own: 10 + 10 - 10 + 10 = 20, not
    // 30.
    table->UpdateEquipStatsBonus({{"AttackPower", 10}});
    EXPECT_FLOAT_EQ(table->getStat("AttackPower"), 20.0f) << "applied twice, counted once";

    table->UpdateUpgrade_Stats({upgrade("AttackPower", 1.5f), upgrade("ReloadSpeed", 25.0f)});
    EXPECT_FLOAT_EQ(table->getStat("AttackPower"), 21.5f);
    // An empty list still removes what the equipment layer added before, so 21.5 drops by 10 to
    // 11.5 and the upgrade's 1.5 remains.
    table->UpdateEquipStatsBonus({});
    EXPECT_FLOAT_EQ(table->getStat("AttackPower"), 11.5f) << "the upgrade layer stays";
    EXPECT_FLOAT_EQ(table->getStat("ReloadSpeed"), 75.0f);
    EXPECT_FLOAT_EQ(table->statsList[1].value, 11.5f) << "rows follow the map";
    EXPECT_EQ(power_text->text(), "11.5");
    table->UpdateUpgrade_Stats({});
    EXPECT_FLOAT_EQ(table->getStat("AttackPower"), 10.0f);
}

TEST_F(StatTable, ValuesAreSinglePrecisionSums) {
    table->statsList = {{"AttackSpeed", 0.1f, 0.0f}};
    table->SyncStatsFromList();
    table->UpdateUpgrade_Stats({upgrade("AttackSpeed", 0.2f)});
    table->UpdateUpgrade_Stats({upgrade("AttackSpeed", 0.7f)});
    volatile float base = 0.1f;  // keeps the compiler from folding in another precision
    // The old 0.2 is subtracted before 0.7 is added, with single-precision rounding at each step.
    // That can differ in the last bit from 0.1f + 0.7f, so the order matters and the comparison is
    // exact.
    const float expected = ((base + 0.2f) - 0.2f) + 0.7f;
    EXPECT_EQ(table->getStat("AttackSpeed"), expected);
}

TEST_F(StatTable, AKeyListedTwiceDoesNotCreepUpOnEveryUpdate) {
    // The two entries add up to 10, and the next call must take back both. If only the last one,
    // 6, were remembered, each repeat would leave 4 behind and the value would climb to 24 and
    // then 28.
    for (int i = 0; i < 3; ++i) table->UpdateEquipStatsBonus({{"AttackPower", 4}, {"AttackPower", 6}});
    EXPECT_FLOAT_EQ(table->getStat("AttackPower"), 20.0f);
    table->UpdateEquipStatsBonus({});
    EXPECT_FLOAT_EQ(table->getStat("AttackPower"), 10.0f);
}

TEST_F(StatTable, ABonusWithoutARowLastsOnlyWhileItsLayerListsIt) {
    table->UpdateEquipStatsBonus({{"CriticalRate", 5}});
    EXPECT_FLOAT_EQ(table->getStat("CriticalRate"), 5.0f);
    // The rebuild starts from the rows, so a value without a row is not carried over, even though
    // this update belongs to the other layer.
    table->UpdateUpgrade_Stats({});
    EXPECT_FLOAT_EQ(table->getStat("CriticalRate"), 0.0f) << "dropped by the next rebuild";
    EXPECT_FLOAT_EQ(table->getStat("NoSuchStat"), 0.0f);
}

TEST_F(StatTable, ARepeatedOrEmptyRowKeyAbandonsTheUpdate) {
    for (const char* bad : {"AttackPower", ""}) {
        SCOPED_TRACE(bad);
        // Called again by hand so that each bad key meets a fresh table without the previous
        // pass's extra row.
        SetUp();
        table->statsList.push_back({bad, 99.0f, 0.0f});
        LogCapture log;
        table->UpdateEquipStatsBonus({{"AttackPower", 10}});
        EXPECT_FLOAT_EQ(table->getStat("AttackPower"), 10.0f);
        // Nothing may be remembered from an abandoned update, or the next one would subtract a
        // bonus that was never added.
        EXPECT_TRUE(table->previousBonusValues.empty());
        EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
    }
}

TEST_F(StatTable, PowerLevelTruncatesEachSinglePrecisionProduct) {
    table->statsList = {{"AttackPower", 10.7f, 2.0f}, {"ReloadSpeed", 3.0f, 0.5f}};
    table->UpdatePowerLevel();
    // Each product is cut to an integer before the sum: 21.4 gives 21 and 1.5 gives 1, so 22.
    // Rounding would give 23.
    EXPECT_EQ(table->power_level, 22);
    EXPECT_FLOAT_EQ(table->GetPowerLevelPerAttribute("ReloadSpeed"), 0.5f);
    EXPECT_FLOAT_EQ(table->GetPowerLevelPerAttribute("Health"), 0.0f);
}

TEST_F(StatTable, SetStatOnlyChangesKnownKeys) {
    table->SetStat("AttackPower", 33.0f);
    // An unknown key is ignored rather than inserted, while a known one is written to both the map
    // and its row.
    table->SetStat("Unknown", 1.0f);
    EXPECT_FLOAT_EQ(table->getStat("AttackPower"), 33.0f);
    EXPECT_FLOAT_EQ(table->statsList[1].value, 33.0f);
    EXPECT_FALSE(table->stats.contains("Unknown"));
}

TEST(StatTableDefaults, SevenKeysInDisplayOrder) {
    Runtime rt;
    auto& table = rt.create_object("Stats").add<Stats_Manager>();
    std::vector<std::string> keys;
    for (const auto& row : table.statsList) keys.push_back(row.key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"Health", "AttackPower", "BulletCount_Per_Magazine", "AttackSpeed",
                                        "ReloadSpeed", "CriticalRate", "CriticalDamageBonus"}));
    EXPECT_FLOAT_EQ(table.max_attack_speed_amount, 450.0f);
}
