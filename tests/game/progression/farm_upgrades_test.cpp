#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/audio_system.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "tests/fixtures/farm_panel.h"
#include "tests/fixtures/temp_save_dir.h"

using namespace engine;
using fixtures::FarmPanel;
using Item = Upgrade_And_Envolution_Manager::UpgradeItem;

namespace {

bool shown(const Ref<Object>& o) { return o->active_self(); }

// Raised values of both level events, in order.
struct EventLog {
    // Both handlers capture this, so a log has to stay where it was constructed. The tests create
    // it after init, so the lists hold what the steps under test raised and nothing from the setup
    // in init.
    explicit EventLog(Upgrade_And_Envolution_Manager& farm)
        : upgrade(farm.UpgradeStatsLevelChanged.connect([this](int32_t v) { upgrades.push_back(v); })),
          evolution(farm.EvolutionStatsLevelChanged.connect([this](int32_t v) { evolutions.push_back(v); })) {
    }
    // Declared ahead of the connections: members are built in declaration order and destroyed in
    // reverse, so the lists exist before a handler can push into them and outlive both
    // connections.
    std::vector<int32_t> upgrades, evolutions;
    Connection upgrade, evolution;
};

}  // namespace

// With nothing saved, both levels start at 1, which makes slime the current kind. Its count of 1
// against a limit of 3 gives the text 1/3.
TEST(FarmUpgrades, AFreshInstallShowsTheFirstKindAtOneMonsterAndItsBasePrice) {
    Runtime rt;
    FarmPanel p(rt);
    p.farm->init();
    EXPECT_EQ(p.farm->GetEvolutionStatsLevel(), 1);
    EXPECT_EQ(p.farm->GetUpgradeStatsLevel(), 1);
    // The status string is made of the two save keys, each followed by its current level.
    EXPECT_EQ(p.farm->GetStatus(), "_evolution_level1+_upgrade_level1");
    const Item& slime = p.item("slime");
    EXPECT_EQ(slime.total_monster_text->text(), "Total Monster: 1/3");
    EXPECT_EQ(slime.priceText->text(), "50<sprite=0>");
    EXPECT_EQ(slime.evolution_priceText->text(), "500");
    EXPECT_TRUE(slime.isAvailable);
    EXPECT_TRUE(shown(slime.uiRepresentation));
    EXPECT_FALSE(shown(slime.evolutionUiRepresentation));
    EXPECT_FALSE(p.item("goblin").isAvailable);
    EXPECT_FALSE(shown(p.item("goblin").uiRepresentation));
    // An empty wallet: no dot, nothing to press.
    EXPECT_FALSE(shown(slime.redDot));
    EXPECT_FALSE(shown(p.notification));
    EXPECT_FALSE(slime.upgradeButton->interactable());
    EXPECT_FALSE(p.farm->anyItemUpgradable);
    EXPECT_EQ(p.farm->GetCurrentPoolerTag(), "Slime");
}

// The wallet gets exactly the first two prices, so the second purchase must succeed on an exact
// balance and leave zero.
TEST(FarmUpgrades, PurchasesCompoundInSinglePrecisionUpToTheEvolutionCount) {
    Runtime rt;
    FarmPanel p(rt);
    Item& slime = p.item("slime");
    p.farm->init();
    EventLog events(*p.farm);
    p.wallet->AddCoins(50 + 61);
    LogCapture log;

    slime.upgradeButton->click();
    EXPECT_EQ(p.wallet->coins, 61);
    EXPECT_EQ(slime.upgrade_level, 2);
    // 1.2f is slightly more than 1.2, so the single precision product lands just above 60 and
    // rounds up to 61. With an exact 1.2 the product would be 60 and need no rounding.
    EXPECT_EQ(slime.priceText->text(), "61<sprite=0>") << "50 x 1.2f rounds up to 61";
    EXPECT_EQ(slime.total_monster_text->text(), "Total Monster: 2/3");
    EXPECT_EQ(p.farm->GetStatus(), "_evolution_level1+_upgrade_level2");
    EXPECT_TRUE(log.contains(LogLevel::Info, "Upgraded item: slime to level: 2"));
    // The fallback of 0 differs from the expected 2, so a key that was never written fails here
    // too. The other loads in these tests pick their fallbacks the same way.
    EXPECT_EQ(save_store().load("_upgrade_level", int32_t{0}), 2);
    EXPECT_TRUE(shown(slime.redDot)) << "61 coins exactly cover the next price";
    EXPECT_TRUE(slime.upgradeButton->interactable());

    // The count goes from 2 to 3 and reaches slime's limit, so this click both buys a monster and
    // makes the kind ready to evolve.
    slime.upgradeButton->click();
    EXPECT_EQ(p.wallet->coins, 0);
    EXPECT_EQ(slime.upgrade_level, 3);
    EXPECT_TRUE(slime.isReadyForEvolution);
    EXPECT_EQ(slime.priceText->text(), "MAX");
    EXPECT_FALSE(slime.upgradeButton->interactable());
    EXPECT_TRUE(shown(slime.evolutionUiRepresentation));
    // The price field still moves on, 61 x 1.2f = 73.2 rounded up to 74, although the label now
    // says MAX and the button is off.
    EXPECT_EQ(slime.upgradePrice, 74);
    EXPECT_EQ(events.upgrades, (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(events.evolutions.empty());
    EXPECT_EQ(rt.system<AudioSystem>().play_count("purchase"), 2u);
}

TEST(FarmUpgrades, PricesFromBase50Run50_61_74_89_107_129) {
    Runtime rt;
    FarmPanel p(rt);
    Item& slime = p.item("slime");
    // Slime's usual limit of 3 would stop the purchases after two clicks. The five clicks cost 381
    // coins in total, so neither the limit nor the wallet interferes.
    slime.evolutionLevel = 100;
    p.farm->init();
    p.wallet->AddCoins(100000);
    std::vector<int32_t> prices{slime.upgradePrice};
    for (int i = 0; i < 5; ++i) {
        slime.upgradeButton->click();
        prices.push_back(slime.upgradePrice);
    }
    EXPECT_EQ(prices, (std::vector<int32_t>{50, 61, 74, 89, 107, 129}));
}

// Two runtimes share one save directory. The running price is not what comes back: a new start
// works it out again from the base price and the saved count, so it can differ from the price the
// player last saw.
TEST(FarmUpgrades, ARestartDerivesThePriceOnceFromTheSavedCount) {
    fixtures::TempSaveDir dir;
    RuntimeSettings settings;
    settings.save_dir = dir.path();
    {
        Runtime rt(settings);
        FarmPanel p(rt);
        // The raised limit belongs to the scene and not to the save, so both runs have to set it
        // before init.
        p.item("slime").evolutionLevel = 10;
        p.farm->init();
        p.wallet->AddCoins(1000);
        for (int i = 0; i < 3; ++i) p.item("slime").upgradeButton->click();
        // Three purchases round three times: 50, 61, 74, 89. The restart below rounds once for the
        // same count of 4 and arrives at 87.
        EXPECT_EQ(p.item("slime").upgradePrice, 89);
    }
    // The block above has destroyed its panel and runtime, so this run can know the earlier one
    // only through the save directory.
    Runtime rt(settings);
    FarmPanel p(rt);
    p.item("slime").evolutionLevel = 10;
    p.farm->init();
    EXPECT_EQ(p.farm->upgrade_stats_level, 4);
    EXPECT_EQ(p.item("slime").upgrade_level, 4);
    EXPECT_EQ(p.item("slime").upgradePrice, 87) << "one power and one rounding: 50 x 1.2f^3 = 86.4";
    EXPECT_EQ(p.item("goblin").upgrade_level, 1) << "other kinds start again from one";
    EXPECT_EQ(p.item("goblin").upgradePrice, 50);
}

// 49 coins are one short of the first price and far below the 500 of the evolution, so both
// attempts must be refused without touching balance, levels, price, events or save.
TEST(FarmUpgrades, ShortOfCoinsNothingChangesButTheLineAndTheSound) {
    Runtime rt;
    FarmPanel p(rt);
    Item& slime = p.item("slime");
    p.farm->init();
    p.wallet->AddCoins(49);
    EventLog events(*p.farm);
    LogCapture log;
    // Calls the handler directly, because with too few coins the button is not interactable.
    p.farm->OnUpgradeButtonClick(slime);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Not enough coins to upgrade item: slime"));
    // Fills the item's own count by hand so that an evolution can be attempted. The farm's
    // saved-level field is separate and still reads 1 below.
    slime.upgrade_level = 3;
    p.farm->OnEvolutionButtonClick("slime");
    EXPECT_TRUE(log.contains(LogLevel::Info, "Not enough coins to evolve item: slime"));
    EXPECT_EQ(p.wallet->coins, 49);
    EXPECT_EQ(p.farm->upgrade_stats_level, 1);
    EXPECT_EQ(p.farm->evolution_stats_Level, 1);
    EXPECT_EQ(slime.upgradePrice, 50);
    EXPECT_TRUE(events.upgrades.empty());
    EXPECT_TRUE(events.evolutions.empty());
    EXPECT_FALSE(save_store().has("_upgrade_level"));
    EXPECT_EQ(rt.system<AudioSystem>().play_count("insufficient"), 2u);
    EXPECT_EQ(rt.system<AudioSystem>().play_count("purchase"), 0u);
}

TEST(FarmEvolution, ResetsTheCountShowsTheNextKindAndRaisesOnlyTheEvolutionEvent) {
    Runtime rt;
    FarmPanel p(rt);
    Item& slime = p.item("slime");
    Item& goblin = p.item("goblin");
    // Saved before init so that slime starts with its count full and ready to evolve, without
    // buying anything.
    save_store().save("_upgrade_level", int32_t{3});
    p.farm->init();
    ASSERT_TRUE(slime.isReadyForEvolution);
    // Being ready is not enough to change the tag: until the evolution is bought, the farm is
    // still at level 1 and spawns under slime's tag.
    EXPECT_EQ(p.farm->GetCurrentPoolerTag(), "Slime");
    // One coin under the evolution price of 500, then exactly on it, to pin the boundary from both
    // sides.
    p.wallet->AddCoins(499);
    EXPECT_FALSE(slime.evolutionButton->interactable());
    EXPECT_FALSE(shown(slime.evolutionRedDot));
    p.wallet->AddCoins(1);
    EXPECT_TRUE(slime.evolutionButton->interactable()) << "an exact balance is enough";
    EXPECT_TRUE(shown(slime.evolutionRedDot));
    EXPECT_TRUE(shown(p.notification));
    EventLog events(*p.farm);
    LogCapture log;

    slime.evolutionButton->click();
    EXPECT_EQ(p.wallet->coins, 0);
    EXPECT_EQ(events.evolutions, (std::vector<int32_t>{2}));
    // The count drops from 3 to 1 here, but that reset is silent for listeners of the upgrade
    // event. They have to follow the evolution event to learn of it.
    EXPECT_TRUE(events.upgrades.empty());
    EXPECT_TRUE(log.contains(LogLevel::Info, "2"));
    EXPECT_EQ(p.farm->evolution_stats_Level, 2);
    EXPECT_EQ(p.farm->upgrade_stats_level, 1);
    EXPECT_EQ(save_store().load("_upgrade_level", int32_t{0}), 1);
    EXPECT_EQ(save_store().load("_evolution_level", int32_t{0}), 2);
    EXPECT_EQ(p.farm->GetStatus(), "_evolution_level2+_upgrade_level1");
    EXPECT_FALSE(slime.isAvailable);
    EXPECT_FALSE(shown(slime.uiRepresentation));
    EXPECT_FALSE(shown(slime.evolutionUiRepresentation));
    EXPECT_TRUE(goblin.isAvailable);
    EXPECT_TRUE(shown(goblin.uiRepresentation));
    EXPECT_EQ(goblin.upgrade_level, 1);
    // The new kind starts from its own base price; nothing of slime's price growth carries over.
    EXPECT_EQ(goblin.priceText->text(), "50<sprite=0>");
    EXPECT_EQ(p.farm->GetCurrentPoolerTag(), "Goblin");
}

// Level 3 belongs to ogre, the last kind. Evolving it takes the level to 4, which no item matches,
// so nothing is available and the tag lookup falls through to an empty string.
TEST(FarmEvolution, WithoutANextKindTheLevelStillCountsAndTheTagIsEmpty) {
    Runtime rt;
    FarmPanel p(rt);
    save_store().save("_evolution_level", int32_t{3});
    save_store().save("_upgrade_level", int32_t{3});
    p.farm->init();
    Item& ogre = p.item("ogre");
    ASSERT_TRUE(ogre.isAvailable && ogre.isReadyForEvolution);
    p.wallet->AddCoins(500);
    EventLog events(*p.farm);
    p.farm->OnEvolutionButtonClick("ogre");
    EXPECT_EQ(events.evolutions, (std::vector<int32_t>{4}));
    EXPECT_EQ(save_store().load("_evolution_level", int32_t{0}), 4);
    for (const Item& item : p.farm->upgradeItems) EXPECT_FALSE(item.isAvailable) << item.upgradeItemID;
    EXPECT_EQ(p.farm->GetCurrentPoolerTag(), "");
}

TEST(FarmEvolution, AnUnknownIdentifierDoesNothingAndADuplicateActsOnTheFirst) {
    Runtime rt;
    FarmPanel p(rt);
    p.item("goblin").upgradeItemID = "slime";
    save_store().save("_upgrade_level", int32_t{3});
    p.farm->init();
    p.wallet->AddCoins(1000);
    LogCapture log;
    p.farm->OnEvolutionButtonClick("dragon");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(p.wallet->coins, 1000);

    // The second "slime" (the goblin) evolves the first. Its evolution entry is hidden while the
    // goblins are not the farm's kind, so it is shown by hand to reach its button.
    p.farm->upgradeItems[1].evolutionUiRepresentation->set_active(true);
    ASSERT_TRUE(p.farm->upgradeItems[1].evolutionButton->click());
    EXPECT_FALSE(p.farm->upgradeItems[0].isAvailable);
    EXPECT_TRUE(p.farm->upgradeItems[1].isAvailable);
    EXPECT_EQ(p.farm->evolution_stats_Level, 2);
}

// One pass over the table decides: an item matches when its index equals the level or the level
// plus one, and the first match wins even if a later item fits the level exactly. With indices 2
// and 1 at level 1, A matches as the next level and gives A_next, although B sits on level 1.
TEST(FarmPool, TheTagComesFromTheFirstItemOfThisLevelOrTheNextInTableOrder) {
    struct Case {
        const char* name;
        std::vector<int32_t> indices;
        int32_t level;
        std::string tag;
    };
    for (const Case& c :
         {Case{"this level first", {1, 2}, 1, "A"}, Case{"next level first", {2, 1}, 1, "A_next"},
          Case{"only the next level", {3, 2}, 1, "B_next"}, Case{"neither", {5, 6}, 1, ""}}) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        // No init and no wallet are needed here, because the lookup works from the item list and
        // the level alone.
        auto& farm = rt.create_object("Farm").add<Upgrade_And_Envolution_Manager>();
        const char* names[] = {"A", "B"};
        for (std::size_t i = 0; i < c.indices.size(); ++i) {
            Item item;
            item.evolutionindex = c.indices[i];
            item.object_pooler_tag = names[i];
            item.object_pooler_tag_when_envolution = std::string(names[i]) + "_next";
            farm.upgradeItems.push_back(item);
        }
        farm.evolution_stats_Level = c.level;
        EXPECT_EQ(farm.GetCurrentPoolerTag(), c.tag);
    }
}

TEST(FarmPanelDots, TheWalletsChangesDriveDotsButtonsAndTheNotification) {
    Runtime rt;
    FarmPanel p(rt);
    Item& slime = p.item("slime");
    p.farm->init();
    // 49, then 50, then 49 again: the dot, the flag and the button must follow the balance in both
    // directions across the price of 50.
    p.wallet->AddCoins(49);
    EXPECT_FALSE(shown(slime.redDot));
    EXPECT_FALSE(shown(p.notification));
    p.wallet->AddCoins(1);
    EXPECT_TRUE(shown(slime.redDot));
    EXPECT_TRUE(shown(p.notification));
    EXPECT_TRUE(p.farm->anyItemUpgradable);
    EXPECT_TRUE(slime.upgradeButton->interactable());
    EXPECT_FALSE(slime.evolutionButton->interactable()) << "not ready: the evolution waits";
    EXPECT_FALSE(shown(slime.evolutionRedDot));
    EXPECT_FALSE(shown(p.item("goblin").redDot)) << "unavailable kinds show no dot";
    p.wallet->consumeCoins(1);
    EXPECT_FALSE(shown(slime.redDot));
    EXPECT_FALSE(p.farm->anyItemUpgradable);
}

// The listener count is compared with the one after the first init instead of a fixed number, so
// other listeners on the wallet do not matter.
TEST(FarmInit, ASecondInitKeepsOneWalletListenerAndOneClickListenerPerButton) {
    Runtime rt;
    FarmPanel p(rt);
    p.farm->init();
    const std::size_t listeners = p.wallet->OnCoinChanged.size();
    p.farm->init();
    EXPECT_EQ(p.wallet->OnCoinChanged.size(), listeners);
    EXPECT_EQ(p.item("slime").upgradeButton->listener_count(), 1u);
    EXPECT_EQ(p.item("slime").evolutionButton->listener_count(), 1u);
    // Enough for several purchases, so a click bound twice would show: it would buy at 50 and
    // again at 61 and take the level to 3.
    p.wallet->AddCoins(1000);
    p.item("slime").upgradeButton->click();
    EXPECT_EQ(p.farm->upgrade_stats_level, 2) << "one click buys once";
}

TEST(FarmInit, WithoutTheWalletItIsTheSingletonsMissingReference) {
    Runtime rt;
    auto& farm = rt.create_object("Farm").add<Upgrade_And_Envolution_Manager>();
    EXPECT_THROW(farm.init(), MissingReferenceError);
}

TEST(FarmKeys, SpaceLogsThePoolTagAndKTheUpgradeCount) {
    Runtime rt;
    FarmPanel p(rt);
    p.farm->init();
    // A frame runs before the capture starts, which keeps lines logged during that frame out of
    // the log that is checked.
    rt.run_frames(1);
    LogCapture log;
    InputState::of(rt).feed().tap(Key::Space);
    InputState::of(rt).feed().tap(Key::K);
    rt.run_frames(3);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Slime"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "1"));
}

// Coins arrive once, before the first click. Later button states therefore have to be refreshed by
// the purchase and the evolution themselves, not by another deposit.
TEST(FarmEvolution, TheEvolutionEarnedByAnUpgradeAndTheNextKindCanBeBoughtWithoutWaitingForTheWallet) {
    Runtime rt;
    FarmPanel p(rt);
    Item& slime = p.item("slime");
    Item& goblin = p.item("goblin");
    goblin.upgradeButton->set_interactable(false);  // as the scene leaves a hidden kind's button
    p.farm->init();
    p.wallet->AddCoins(10000);
    slime.upgradeButton->click();
    slime.upgradeButton->click();
    ASSERT_TRUE(slime.isReadyForEvolution);
    EXPECT_TRUE(slime.evolutionButton->interactable());
    ASSERT_TRUE(slime.evolutionButton->click());
    EXPECT_EQ(p.farm->evolution_stats_Level, 2);
    // Slime's evolution must switch this button back on. Had it stayed off as set above, the new
    // kind would be visible but could not be bought.
    EXPECT_TRUE(goblin.upgradeButton->interactable());
    EXPECT_TRUE(goblin.upgradeButton->click());
    EXPECT_EQ(goblin.upgrade_level, 2);
}

// A purchase and the coins it cost land in one frame's commit: a launch killed after it keeps both,
// never the upgrade without the payment.
TEST(FarmUpgrades, AKilledLaunchKeepsThePurchaseAndItsPaymentTogether) {
    fixtures::TempSaveDir dir;
    RuntimeSettings settings;
    settings.save_dir = dir.path();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        log::set_console(false);
        Runtime rt(settings);
        rt.create_object("GameManager").add<GameManager>().allow_save = true;
        FarmPanel p(rt);
        p.farm->init();
        p.wallet->AddCoins(120);
        rt.step(1.0 / 60.0);
        p.item("slime").upgradeButton->click();
        rt.step(1.0 / 60.0);
        _exit(save_store(rt).flush() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Runtime rt(settings);
    FarmPanel p(rt);
    p.farm->init();
    EXPECT_EQ(p.farm->upgrade_stats_level, 2);
    EXPECT_EQ(p.wallet->coins, 70) << "120 less the first price, 50";
}
