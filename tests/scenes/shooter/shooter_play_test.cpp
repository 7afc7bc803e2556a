// The shooter played end to end by its autopilot: menu, levels, result, the next launch.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/store/save_store.h"
#include "engine/store/store_service.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/player_health.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "scenes/catalog.h"
#include "scenes/shooter/shooter_scenes.h"
#include "scenes/shooter/shooter_watcher.h"
#include "tests/fixtures/play_loop.h"
#include "tests/fixtures/temp_save_dir.h"

namespace {

using fixtures::kPlayFrame;
using fixtures::play_settings;
using fixtures::play_until;

TEST(ShooterPlay, AutopilotClearsTwoLevelsAndTheNextLaunchStartsAtTheThird) {
    fixtures::TempSaveDir dir;
    int32_t coins = 0;
    {
        engine::Runtime rt(play_settings(dir));
        scenes::register_game(rt, "Prendak_3D_Shooting_Gun");
        scenes::shooter::ShooterWatcher watcher;
        ASSERT_TRUE(rt.scenes().load("Main_Menu"));
        ASSERT_TRUE(play_until(rt, watcher, 120.0, [&] { return rt.scenes().active_name() == "Level_3"; }))
            << "stuck in " << rt.scenes().active_name() << " after " << watcher.levels_cleared() << " levels";
        EXPECT_EQ(watcher.levels_cleared(), 2);
        EXPECT_EQ(watcher.levels_failed(), 0);
        // Level 1 lists three creeps, level 2 four and a gunman; every one of them had to die.
        EXPECT_GE(watcher.kills(), 8);

        engine::SaveStore& store = engine::save_store(rt);
        EXPECT_EQ(store.load("levelID", int32_t{0}), 3);
        coins = store.load("coins", int32_t{0});
        EXPECT_GT(coins, 0);
        EXPECT_EQ(coins, rt.find_first<CoinManager>()->coin());
        EXPECT_GT(rt.find_first<Exp_UI_Bar_2D_Space_Slider_Manager>()->totalExp, 0);
    }

    engine::Runtime next(play_settings(dir));
    scenes::register_game(next, "Prendak_3D_Shooting_Gun");
    scenes::shooter::ShooterWatcher watcher;
    ASSERT_TRUE(next.scenes().load("Main_Menu"));
    next.step(kPlayFrame);
    ASSERT_NE(next.find_first<CoinManager>(), nullptr);
    EXPECT_EQ(next.find_first<CoinManager>()->coin(), coins);
    ASSERT_TRUE(play_until(next, watcher, 30.0, [&] { return next.scenes().active_name() != "Main_Menu"; }));
    EXPECT_EQ(next.scenes().active_name(), "Level_3");
    EXPECT_EQ(next.find_first<Level_Manager_In_Game>()->currentLevel, 3);
    EXPECT_EQ(next.find_first<Level_Manager_In_Game>()->totalEnemies,
              scenes::shooter::creeps_in_level(3) + scenes::shooter::ranged_creeps_in_level(3));
}

TEST(ShooterPlay, ThePlayerKilledInALevelFailsItAndRetryPlaysItAgain) {
    fixtures::TempSaveDir dir;
    engine::Runtime rt(play_settings(dir));
    scenes::register_game(rt, "Prendak_3D_Shooting_Gun");
    scenes::shooter::ShooterWatcher watcher;
    ASSERT_TRUE(rt.scenes().load("Level_1"));
    rt.step(kPlayFrame);
    watcher.frame(rt);
    const engine::Ref<Level_Manager_In_Game> first = rt.find_first<Level_Manager_In_Game>();
    rt.find_first<Player_Health>()->DebugDamageAndKill();
    // The demo player watches the revive ad for the first fall of a level...
    ASSERT_TRUE(play_until(rt, watcher, 20.0, [&] { return !rt.find_first<Player_Health>()->isDead; }));
    EXPECT_EQ(watcher.levels_failed(), 0);
    rt.find_first<Player_Health>()->DebugDamageAndKill();

    // ...and lets the offer of the second count down until the level gives up.
    ASSERT_TRUE(play_until(rt, watcher, 20.0, [&] { return watcher.levels_failed() == 1; }));
    Level_Manager_In_Game* level = rt.find_first<Level_Manager_In_Game>();
    EXPECT_FALSE(level->pass_level);
    EXPECT_EQ(watcher.levels_cleared(), 0);
    const engine::RectTransform* window = level->level_failed_window->get<engine::RectTransform>();
    EXPECT_TRUE(play_until(rt, watcher, 5.0, [&] { return window->anchored_position().y > -1000.0f; }))
        << "the failed window never came in";
    EXPECT_LT(level->level_complete_stats_window->get<engine::RectTransform>()->anchored_position().y,
              -1000.0f);

    ASSERT_TRUE(
        play_until(rt, watcher, 10.0, [&] { return !first && rt.find_first<Level_Manager_In_Game>(); }));
    EXPECT_EQ(rt.scenes().active_name(), "Level_1");
    const Player_Health* player = rt.find_first<Player_Health>();
    EXPECT_FALSE(player->isDead);
    EXPECT_FALSE(rt.find_first<Level_Manager_In_Game>()->level_ended());
}

// What one launch logs in its first levels, with the progress the runner would print.
std::vector<std::string> played_log(uint64_t seed) {
    fixtures::TempSaveDir dir;
    engine::LogCapture capture;
    engine::RuntimeSettings s = play_settings(dir);
    s.seed = seed;
    engine::Runtime rt(s);
    scenes::register_game(rt, "Prendak_3D_Shooting_Gun");
    scenes::shooter::ShooterWatcher watcher;
    rt.scenes().load("Main_Menu");
    std::vector<std::string> log;
    bool placed = false;
    for (int i = 0; i < 1800; ++i) {
        rt.step(kPlayFrame);
        watcher.frame(rt);
        // The menu has no level manager, so the positions are logged once, on the first frame that
        // has one, before the creeps have had time to move far.
        if (const auto* level = rt.find_first<Level_Manager_In_Game>(); level && !placed) {
            placed = true;
            for (const auto& enemy : level->enemies) {
                const engine::Vec3 at = enemy->transform().position();
                log.push_back(fmt::format("creep at {:.3f} {:.3f}", at.x, at.z));
            }
        }
        // 1800 frames give six progress lines, the first at i = 299.
        if (i % 300 == 299) log.push_back(watcher.progress(rt));
    }
    for (const std::string& line : capture.texts()) log.push_back(line);
    return log;
}

TEST(ShooterPlay, OneSeedPlaysTheSameGameTwice) {
    const std::vector<std::string> first = played_log(77);
    EXPECT_EQ(first, played_log(77));
    // Creep placement follows the seed.
    EXPECT_NE(first, played_log(78));
}

TEST(ShooterPlay, WithoutTheAutopilotTheMenuWaitsForPlay) {
    fixtures::TempSaveDir dir;
    engine::Runtime rt(play_settings(dir));
    scenes::register_game(rt, "Prendak_3D_Shooting_Gun", false);
    scenes::shooter::ShooterWatcher watcher;
    ASSERT_TRUE(rt.scenes().load("Main_Menu"));
    // Keep this wait short: the menu test shows an idle player still in the menu after 9 s but
    // taken into the level by 17 s.
    EXPECT_FALSE(play_until(rt, watcher, 10.0, [&] { return rt.scenes().active_name() != "Main_Menu"; }));
}

}  // namespace
