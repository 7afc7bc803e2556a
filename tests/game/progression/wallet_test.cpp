#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/progression/wallet/gem_manager.h"
#include "tests/fixtures/temp_save_dir.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A scene with a game manager and both wallets, each showing its balance in a text.
struct WalletScene {
    // Without a game manager there is no save switch at all, so allow_save has no effect in that
    // case.
    explicit WalletScene(Runtime& rt, bool allow_save = true, bool with_game_manager = true) {
        if (with_game_manager) rt.create_object("GameManager").add<GameManager>().allow_save = allow_save;
        Object& c = rt.create_object("Coins");
        coin_text = &rt.create_object("CoinText", &c).add<Text>();
        rt.begin_batch();  // the text reference is scene data, set before the wallet wakes
        coins = &c.add<CoinManager>();
        coins->coinText = coin_text;
        Object& g = rt.create_object("Gems");
        gem_text = &rt.create_object("GemText", &g).add<Text>();
        gems = &g.add<GemManager>();
        gems->gemText = gem_text;
        rt.end_batch();
    }
    CoinManager* coins;
    GemManager* gems;
    Text* coin_text;
    Text* gem_text;
};

}  // namespace

TEST(Wallet, ConsumeAndEnoughFollowTheBalanceAndARefusalChangesNothing) {
    Runtime rt;
    WalletScene s(rt);
    std::vector<int32_t> events;
    auto c = s.coins->OnCoinChanged.connect([&](int32_t v) { events.push_back(v); });
    s.coins->AddCoins(40);
    EXPECT_TRUE(s.coins->hasEnoughCoins(40));
    EXPECT_FALSE(s.coins->hasEnoughCoins(41));

    // Lets the count-up from the first 40 coins finish. Otherwise the animation check below would
    // find that one and could not tell whether the refusal started another.
    rt.run_for(1.5);
    LogCapture log;
    s.coins->consumeCoins(41);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Not enough coins to consume."));
    EXPECT_EQ(s.coins->coins, 40);
    EXPECT_FALSE(is_tweening(s.coin_text->object())) << "a refusal starts no animation";

    // Spending the exact balance is allowed. The event list then holds 40 and 0, with no entry for
    // the refused 41.
    s.coins->consumeCoins(40);
    EXPECT_EQ(s.coins->coins, 0);
    EXPECT_EQ(events, (std::vector<int32_t>{40, 0}));

    s.gems->AddGems(3);
    s.gems->ConsumeGems(4);
    EXPECT_EQ(s.gems->gems, 3);
    // Despite its name, this compares with the gem balance: 3 gems are left here while the coins
    // are at 0.
    EXPECT_TRUE(s.gems->HasEnoughCoins(3));
}

TEST(Wallet, QuickChangesRaiseRunningTotalsAndTheTextEndsOnTheLastBalance) {
    Runtime rt;
    WalletScene s(rt);
    std::vector<int32_t> events;
    auto c = s.coins->OnCoinChanged.connect([&](int32_t v) { events.push_back(v); });
    s.coins->AddCoins(100);
    rt.run_frames(3);
    // A negative amount lowers the balance while the first count is still running. The event
    // carries the new balance, 70, at once and not the number the text has reached.
    s.coins->AddCoins(-30);
    EXPECT_EQ(events, (std::vector<int32_t>{100, 70}));
    rt.run_frames(6);
    EXPECT_GT(s.coin_text->transform().local_scale().x, 1.0f) << "the text pops while counting";
    rt.run_for(1.2);
    EXPECT_EQ(s.coin_text->text(), "70");
    EXPECT_FLOAT_EQ(s.coin_text->transform().local_scale().x, 1.0f);
}

TEST(Wallet, CoinsCountOnWhilePausedAndGemsWait) {
    Runtime rt;
    WalletScene s(rt);
    // At time scale 0 game time stands still. The coin text runs on real time and still arrives,
    // while displayGems, the number shown rather than the balance, stays at 0 until the scale is
    // back at 1.
    rt.set_time_scale(0.0f);
    s.coins->AddCoins(150);
    s.gems->AddGems(150);
    rt.run_for(1.2);
    EXPECT_EQ(s.coin_text->text(), "150");
    EXPECT_EQ(s.gems->displayGems, 0);
    rt.set_time_scale(1.0f);
    rt.run_for(1.2);
    EXPECT_EQ(s.gem_text->text(), "150");
}

TEST(Wallet, BalancesSaturateAtTheInt32Range) {
    Runtime rt;
    WalletScene s(rt);
    const int32_t max = std::numeric_limits<int32_t>::max();
    s.coins->AddCoins(max);
    // The plain sum would overflow a signed 32-bit integer, so the balance has to stop at the
    // limit. The gems check the same at the lower end.
    s.coins->AddCoins(max);
    EXPECT_EQ(s.coins->coins, max);
    s.gems->AddGems(std::numeric_limits<int32_t>::min());
    s.gems->AddGems(-1);
    EXPECT_EQ(s.gems->gems, std::numeric_limits<int32_t>::min());
    s.gems->ConsumeGems(1);  // refused: the balance is short
    EXPECT_EQ(s.gems->gems, std::numeric_limits<int32_t>::min());
}

TEST(Wallet, TestKeysActOnBothWallets) {
    Runtime rt;
    WalletScene s(rt);
    // One tap of A adds 150 to both wallets and one tap of S takes 5 from each, which leaves 145.
    // The frames after each tap let the input be handled before the balances are read.
    InputState::of(rt).feed().tap(Key::A);
    rt.run_frames(2);
    EXPECT_EQ(s.coins->coins, 150);
    EXPECT_EQ(s.gems->gems, 150);
    InputState::of(rt).feed().tap(Key::S);
    rt.run_frames(2);
    EXPECT_EQ(s.coins->coins, 145);
    EXPECT_EQ(s.gems->gems, 145);
}

// Saves follow the save switch: each change is written at once, and pause, focus loss and quit
// write the balance again.
TEST(WalletSave, WrittenOnEachChangeAndOnPauseFocusLossAndQuitWhileAllowed) {
    struct Case {
        const char* name;
        bool allow;
        void (*event)(Application&);
        bool written;
    };
    const Case cases[] = {
        {"pause", true, [](Application& a) { a.pause(true); }, true},
        {"resume", true, [](Application& a) { a.pause(false); }, false},
        {"focus lost", true, [](Application& a) { a.focus(false); }, true},
        {"focus gained", true, [](Application& a) { a.focus(true); }, false},
        {"quit", true, [](Application& a) { a.quit(); }, true},
        {"pause, saving off", false, [](Application& a) { a.pause(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        WalletScene s(rt, c.allow);
        rt.step(kFrame);
        s.coins->AddCoins(12);
        s.gems->AddGems(7);
        EXPECT_EQ(save_store().load("coins", -1), c.allow ? 12 : -1) << "written with the change";
        EXPECT_EQ(save_store().load("gems", -1), c.allow ? 7 : -1);
        // Balances set without a change: only the event writes them.
        s.coins->coins = 20;
        s.gems->gems = 9;
        c.event(rt.app());
        EXPECT_EQ(save_store().load("coins", -1), c.written ? 20 : (c.allow ? 12 : -1));
        EXPECT_EQ(save_store().load("gems", -1), c.written ? 9 : (c.allow ? 7 : -1));
    }
}

TEST(WalletSave, WithoutAGameManagerNothingIsWrittenAndNothingFails) {
    Runtime rt;
    WalletScene s(rt, true, false);
    rt.step(kFrame);
    s.coins->AddCoins(5);
    s.gems->AddGems(5);
    // Starts after the setup, so only errors from the pause and the following frame count.
    LogCapture log;
    rt.app().pause(true);
    rt.step(kFrame);
    EXPECT_FALSE(save_store().has("coins"));
    EXPECT_FALSE(save_store().has("gems"));
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

TEST(WalletSave, ARestartLoadsBothBalancesBeforeAnyEarlySave) {
    fixtures::TempSaveDir dir;
    RuntimeSettings settings;
    settings.save_dir = dir.path();
    {
        Runtime rt(settings);
        WalletScene s(rt);
        s.coins->AddCoins(321);
        s.gems->AddGems(45);
        rt.app().quit();
    }
    Runtime rt(settings);
    WalletScene s(rt);
    // No frame has run since the wallets were created, so balance and text must both be in place
    // on waking, without a count-up from zero.
    EXPECT_EQ(s.coins->coins, 321);
    EXPECT_EQ(s.coin_text->text(), "321");
    EXPECT_EQ(s.gems->gems, 45) << "gems load at creation, like coins";
    EXPECT_EQ(s.gem_text->text(), "45");
    rt.app().pause(true);  // before any scene-bound init: the stored gems must survive
    EXPECT_EQ(save_store().load("gems", 0), 45);
}

TEST(WalletSave, CoinsPaidAfterTheLastSaveSurviveTheSceneGoing) {
    Runtime rt;
    Object& gm = rt.create_object("GameManager");
    gm.add<GameManager>().allow_save = true;
    // The game manager has to outlive Level_1, because the save switch is still needed when the
    // coin wallet goes with that scene.
    gm.keep_alive();
    // The helper struct ends with the lambda, but the objects it created belong to the runtime.
    // That is why the test reaches the wallet through Instance() below.
    rt.scenes().register_scene("Level_1", [](Runtime& r) { WalletScene s(r, true, false); });
    rt.scenes().register_scene("Main_Menu", [](Runtime&) {});
    rt.scenes().load("Level_1");
    rt.step(kFrame);
    CoinManager::Instance().AddCoins(80);
    // No pause, focus loss or quit comes between the payment and this change of scene, so the 80
    // coins can only be stored as the wallet goes.
    rt.scenes().load("Main_Menu");
    rt.step(kFrame);
    EXPECT_FALSE(CoinManager::HasReference());
    EXPECT_EQ(save_store().load("coins", 0), 80);
}

// A crash loses no coin and no gem: each change is in the commit of its own frame, with no pause
// or quit to save the wallets.
TEST(WalletSave, AKilledLaunchKeepsTheBalancesOfItsCommittedFrames) {
    fixtures::TempSaveDir dir;
    RuntimeSettings settings;
    settings.save_dir = dir.path();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        log::set_console(false);
        Runtime rt(settings);
        WalletScene s(rt);
        rt.step(kFrame);
        s.coins->AddCoins(100);
        s.coins->consumeCoins(30);
        s.gems->AddGems(4);
        rt.step(kFrame);
        // The frame's commit is on disk; then the launch dies without quitting or closing.
        _exit(save_store(rt).flush() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Runtime rt(settings);
    WalletScene s(rt);
    EXPECT_EQ(s.coins->coins, 70);
    EXPECT_EQ(s.gems->gems, 4);
}
