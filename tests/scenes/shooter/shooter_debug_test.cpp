// The shooter's debug scene: the first level with its test tools, played by the autopilot.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/combat/debug/debug_trigger.h"
#include "game/core/debug/game_pause_resume.h"
#include "game/core/debug/gizmo_trail_tracer_manager.h"
#include "game/flow/level_manager_in_game.h"
#include "scenes/catalog.h"
#include "scenes/shooter/shooter_watcher.h"
#include "tests/fixtures/play_loop.h"
#include "tests/fixtures/temp_save_dir.h"

namespace {

TEST(ShooterDebug, TheTenTapsClearTheLevelAfterAPauseWithoutAWarning) {
    engine::LogCapture log;
    fixtures::TempSaveDir dir;
    engine::Runtime rt(fixtures::play_settings(dir));
    scenes::register_game(rt, "Prendak_3D_Shooting_Gun");
    scenes::shooter::ShooterWatcher watcher;
    ASSERT_TRUE(rt.scenes().load("Shooter_Debug"));
    // Into the half second of pause.
    fixtures::play_until(rt, watcher, 2.2, [] { return false; });
    ASSERT_NE(rt.find_first<GamePauseResume>(), nullptr);
    EXPECT_TRUE(rt.find_first<GamePauseResume>()->isPaused);
    EXPECT_FALSE(rt.find_first<Gizmo_Trail_Tracer_Manager>()->trailData.empty());

    ASSERT_TRUE(fixtures::play_until(rt, watcher, 30.0, [&] {
        const auto* level = rt.find_first<Level_Manager_In_Game>();
        return level && level->level_ended();
    }));
    EXPECT_FALSE(rt.find_first<GamePauseResume>()->isPaused);
    EXPECT_TRUE(rt.find_first<Level_Manager_In_Game>()->pass_level);
    const auto infos = log.texts(engine::LogLevel::Info);
    EXPECT_NE(
        std::find(infos.begin(), infos.end(), "Debug method triggered. Applied 99999 damage to all creeps."),
        infos.end());
    EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty()) << log.texts(engine::LogLevel::Warning).front();
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << log.texts(engine::LogLevel::Error).front();
}

}  // namespace
