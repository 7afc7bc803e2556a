// The brawler levels played end to end by their autopilot: the loading overlay, fights, passes,
// the leaderboard climb, the saved level in the next launch, and a reload when the heroes fall.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/store/save_store.h"
#include "engine/store/store_service.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/spawn/fight.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/progression/leaderboard/leader_board_manager.h"
#include "scenes/catalog.h"
#include "scenes/dustrel/dustrel_scenes.h"
#include "scenes/dustrel/dustrel_watcher.h"
#include "tests/fixtures/play_loop.h"
#include "tests/fixtures/temp_save_dir.h"

namespace {

using fixtures::kPlayFrame;
using fixtures::play_settings;
using fixtures::play_until;

int heroes_alive(engine::Runtime& rt) {
    int n = 0;
    for (const AI_Health* f : rt.find_all<AI_Health>())
        if (!f->isDead && f->get<Info_TAG>()->roletype == Info_TAG::role::Player) ++n;
    return n;
}

TEST(DustrelPlay, AutopilotPassesTwoLevelsClimbingTheBoardAndTheNextLaunchResumesAtTheThird) {
    fixtures::TempSaveDir dir;
    {
        engine::LogCapture log;
        engine::Runtime rt(play_settings(dir));
        scenes::register_game(rt, "Velmora_Dustrel");
        scenes::dustrel::DustrelWatcher watcher;
        ASSERT_TRUE(rt.scenes().load("Loading"));
        ASSERT_TRUE(play_until(rt, watcher, 150.0, [&] { return rt.scenes().active_name() == "Level_3"; }))
            << "stuck in " << rt.scenes().active_name() << " after " << watcher.levels_passed() << " passes";
        EXPECT_TRUE(log.contains("No saved level data found."));
        EXPECT_TRUE(log.contains("pass level1"));
        EXPECT_TRUE(log.contains("pass level2"));
        EXPECT_EQ(watcher.levels_passed(), 2);
        EXPECT_EQ(watcher.reloads(), 0);
        EXPECT_EQ(watcher.leaderboard_climbs(), 2);
        // Level 1 needs two deaths and level 2 three; the fight may claim more before the cover.
        EXPECT_GE(watcher.deaths(), 5);
        EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty())
            << log.texts(engine::LogLevel::Warning).front();
        EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << log.texts(engine::LogLevel::Error).front();

        engine::SaveStore& store = engine::save_store(rt);
        EXPECT_EQ(store.load(LevelManager_TransitionType::current_level, "none"), "Level_3");
        EXPECT_TRUE(store.load("Level_1", false));
        EXPECT_TRUE(store.load("Level_2", false));
        EXPECT_FALSE(store.load("Level_3", false));
        // From the foot of the 50 rows, ten ranks a pass.
        EXPECT_EQ(store.load(Leader_Board_Manager::me_spawn_index_tag, int32_t{0}), 30);
        EXPECT_TRUE(store.has("LeaderBoard_Random_Name49"));
    }

    engine::LogCapture log;
    engine::Runtime next(play_settings(dir));
    scenes::register_game(next, "Velmora_Dustrel");
    scenes::dustrel::DustrelWatcher watcher;
    ASSERT_TRUE(next.scenes().load("Loading"));
    ASSERT_TRUE(play_until(next, watcher, 20.0, [&] { return next.scenes().active_name() != "Loading"; }));
    EXPECT_TRUE(log.contains("Loaded level: Level_3"));
    EXPECT_EQ(next.scenes().active_name(), "Level_3");
    EXPECT_EQ(next.find_first<LevelManager_TransitionType>()->currentLevelIndex, 3);
    // The board is built again from the saves, the player's row where the last launch left it.
    ASSERT_TRUE(play_until(next, watcher, 2.0, [&] {
        return Leader_Board_Manager::HasReference() &&
               !Leader_Board_Manager::Instance().random_country_list.empty() &&
               Leader_Board_Manager::Instance().meRankText;
    }));
    next.step(kPlayFrame);
    EXPECT_EQ(Leader_Board_Manager::Instance().meRankText->text(), "#30");
}

TEST(DustrelPlay, WhenTheHeroesFallShortOfTheLevelsDeathsTheAutopilotReloadsTheLevel) {
    fixtures::TempSaveDir dir;
    engine::Runtime rt(play_settings(dir));
    scenes::register_game(rt, "Velmora_Dustrel");
    scenes::dustrel::DustrelWatcher watcher;
    ASSERT_TRUE(rt.scenes().load("Level_4"));
    rt.step(kPlayFrame);
    watcher.frame(rt);
    auto& levels = *rt.find_first<LevelManager_TransitionType>();
    ASSERT_EQ(levels.GetCurrentLevelTotalEnemies(), 5);
    // The three heroes fall before the fight: three deaths of the five, and no one left to win.
    for (AI_Health* f : rt.find_all<AI_Health>())
        if (f->get<Info_TAG>()->roletype == Info_TAG::role::Player) f->takeDamage(1000.0f);
    EXPECT_EQ(levels.currentEnemiesDeathCount, 3);
    EXPECT_EQ(heroes_alive(rt), 0);

    ASSERT_TRUE(play_until(rt, watcher, 10.0, [&] { return watcher.reloads() == 1; }));
    EXPECT_EQ(rt.scenes().active_name(), "Level_4");
    EXPECT_EQ(levels.currentEnemiesDeathCount, 0);
    EXPECT_EQ(heroes_alive(rt), 3);
    EXPECT_EQ(watcher.levels_passed(), 0);
    EXPECT_FALSE(engine::save_store(rt).has(LevelManager_TransitionType::current_level));
    // The reload brings no second cover, and the fight starts again under the one there is.
    EXPECT_EQ(rt.find_all<Transition_To_Target_Scene>().size(), 1u);
    EXPECT_TRUE(play_until(rt, watcher, 5.0, [&] { return Fight::Instance().is_on_fight; }));
}

}  // namespace
