#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analytics/recording_analytics.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/item_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/time_caculation.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/progression/skills/customizable_selection_with_save_load.h"
#include "game/progression/skills/skill_point_manager.h"
#include "game/progression/skills/skill_ui_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "tests/fixtures/shooter_level_scene.h"
#include "tests/fixtures/transition_cover.h"

using namespace engine;
using Texts = std::vector<std::string>;

namespace {

constexpr double kFrame = 0.05;

struct LevelFlow : ::testing::Test {
    Runtime rt;
    std::unique_ptr<fixtures::ShooterLevelScene> s;

    void build(int level, bool quiet = false) {
        s = std::make_unique<fixtures::ShooterLevelScene>(rt, level);
        if (quiet) save_store(rt).save("levelID_" + std::to_string(level), int32_t{1});
        s->start();
    }
    void kill_all() {
        for (Object* enemy : s->enemies) s->level->OnEnemyDeath(*enemy);
    }
    int32_t saved_level() { return save_store(rt).load("levelID", int32_t{-1}); }
};

TEST_F(LevelFlow, KillsCountOnTheHudAndTheLastListedKillClearsTheLevel) {
    build(3);
    EXPECT_EQ(s->analytics(), (Texts{"Start 3"}));
    EXPECT_EQ(s->level_info->text(), "Clear enemies;0/5");
    Object& stray = rt.create_object("Stray");
    s->level->OnEnemyDeath(stray);
    s->level->OnEnemyDeath(*s->enemies[0]);
    EXPECT_EQ(s->level_info->text(), "Clear enemies;2/5") << "a stray kill counts but clears nothing";
    for (std::size_t i = 1; i + 1 < s->enemies.size(); ++i) s->level->OnEnemyDeath(*s->enemies[i]);
    EXPECT_FALSE(s->level->pass_level);

    s->level->on_level_coin_increased(35);
    s->coins->AddCoins(35);
    LogCapture log;
    s->level->OnEnemyDeath(*s->enemies.back());
    EXPECT_TRUE(s->level->pass_level);
    EXPECT_TRUE(log.contains("Level 3 cleared!"));
    EXPECT_EQ(s->title->text(), "Level3");
    EXPECT_EQ(s->analytics(), (Texts{"Start 3", "Complete 3"}));
    EXPECT_EQ(s->points->skillPoints, 1);
    EXPECT_EQ(saved_level(), 4);
    EXPECT_EQ(s->levels->levelID, 4);
    EXPECT_EQ(save_store(rt).load("coins", int32_t{0}), 35) << "the wallet saved at the clear";
    EXPECT_TRUE(save_store(rt).has("Player_exptotalExp"));
    EXPECT_TRUE(s->blocker->active_self());

    rt.run_for(1.0, kFrame);
    EXPECT_NEAR(s->blocker_group->alpha(), 0.6f, 1e-5f);
    rt.run_for(1.9, kFrame);
    EXPECT_FLOAT_EQ(s->window_y(s->complete_window), -2000.0f) << "the window waits 3 s";
    rt.run_for(0.7, kFrame);
    EXPECT_FLOAT_EQ(s->window_y(s->complete_window), 0.0f);
    EXPECT_EQ(s->kill_text->text(), "6");
    EXPECT_EQ(s->time_text->text(), "00:00:03");
    rt.run_for(1.0, kFrame);
    EXPECT_EQ(s->rewards(s->complete_grid), (Texts{"35"})) << "counted up in the nested first slot";
    EXPECT_FALSE(s->watch->isRunning) << "the stopwatch stops with the window";

    // The level has ended: nothing later changes anything.
    s->level->on_level_failed();
    s->pass_button->click();
    s->level->LevelCleared();
    s->level->OnEnemyDeath(stray);
    rt.run_for(4.0, kFrame);
    EXPECT_EQ(s->analytics(), (Texts{"Start 3", "Complete 3"}));
    EXPECT_EQ(s->points->skillPoints, 1);
    EXPECT_EQ(saved_level(), 4);
    EXPECT_EQ(s->levels->levelID, 4);
    EXPECT_EQ(s->rewards(s->complete_grid).size(), 1u);
    EXPECT_TRUE(s->rewards(s->failed_grid).empty());
    EXPECT_FLOAT_EQ(s->window_y(s->failed_window), -2000.0f);
    EXPECT_EQ(s->kill_text->text(), "6");
}

TEST_F(LevelFlow, AFailureShowsItsWindowAfterASecondAndWinsOverALaterClear) {
    build(2);
    s->level->on_level_coin_increased(12);
    s->level->OnEnemyDeath(*s->enemies[0]);
    rt.run_for(2.0, kFrame);
    s->level->on_level_failed();
    EXPECT_EQ(s->failed_kill_text->text(), "1");
    EXPECT_EQ(s->failed_time_text->text(), "00:00:02");
    rt.run_for(0.9, kFrame);
    EXPECT_FLOAT_EQ(s->window_y(s->failed_window), -2000.0f);
    rt.run_for(0.7, kFrame);
    EXPECT_FLOAT_EQ(s->window_y(s->failed_window), 0.0f);
    EXPECT_NEAR(s->blocker_group->alpha(), 0.6f, 1e-5f);
    EXPECT_EQ(s->rewards(s->failed_grid), (Texts{"12"}));
    EXPECT_TRUE(s->watch->isRunning) << "a failure leaves the stopwatch running";

    kill_all();
    s->pass_button->click();
    s->level->on_level_failed();
    rt.run_for(4.0, kFrame);
    EXPECT_FALSE(s->level->pass_level);
    EXPECT_EQ(s->analytics(), (Texts{"Start 2", "Fail 2"}));
    EXPECT_EQ(s->points->skillPoints, 0);
    EXPECT_FALSE(save_store(rt).has("levelID"));
    EXPECT_FLOAT_EQ(s->window_y(s->complete_window), -2000.0f);
    EXPECT_EQ(s->rewards(s->failed_grid).size(), 1u);
}

TEST_F(LevelFlow, AQuietLevelReportsNothingAndPaysNoPointButStillAdvances) {
    build(3, true);
    kill_all();
    EXPECT_TRUE(s->analytics().empty());
    EXPECT_EQ(s->points->skillPoints, 0);
    EXPECT_EQ(saved_level(), 4);
}

TEST_F(LevelFlow, TheLastLevelWrapsToTheFirstAndContinueFollowsTheAdvancedLevel) {
    struct Case {
        int level;
        int saved;
        const char* next;
    };
    for (const Case c : {Case{10, 1, "Level_1"}, Case{3, 4, "Level_4"}}) {
        SCOPED_TRACE(c.level);
        Runtime runtime;
        fixtures::ShooterLevelScene scene(runtime, c.level);
        scene.start();
        scene.level->LevelCleared();
        EXPECT_EQ(save_store(runtime).load("levelID", int32_t{-1}), c.saved);
        scene.continue_button->click();
        EXPECT_EQ(scene.transition->target_scene_name, c.next);
        EXPECT_TRUE(scene.transition->start_load_new_scene);
    }
}

TEST_F(LevelFlow, AnEmptyListNeverClearsByKillsAndOnlyAPassButtonClearsIt) {
    s = std::make_unique<fixtures::ShooterLevelScene>(rt, 1);
    s->level->enemies.clear();
    s->start();
    Object& creep = rt.create_object("Creep");
    s->level->OnEnemyDeath(creep);
    EXPECT_FALSE(s->level->pass_level);
    s->pass_button->click();
    EXPECT_TRUE(s->level->pass_level);
}

TEST_F(LevelFlow, RewardsGoToTheFirstFreeSlotOrNowhereAndAMissingCashItemIsReported) {
    build(1);
    auto& items = Item_Manager::Instance();
    items.items.erase(items.items.begin() + 1);
    LogCapture log;
    s->level->on_level_failed();
    EXPECT_TRUE(log.contains(LogLevel::Error, "Item prefab not found!"));
    EXPECT_FALSE(s->level->instantiated_coin_item);
    EXPECT_TRUE(s->rewards(s->failed_grid).empty());
}

TEST_F(LevelFlow, OutsideTheShooterAFailureOnlyReportsIt) {
    s = std::make_unique<fixtures::ShooterLevelScene>(rt, 5);
    s->game->gameType = GameType::Velmora_Dustrel;
    s->start();
    s->level->on_level_failed();
    rt.run_for(2.0, kFrame);
    EXPECT_EQ(s->analytics(), (Texts{"Fail 5"}));
    EXPECT_FALSE(s->blocker->active_self());
    EXPECT_FLOAT_EQ(s->window_y(s->failed_window), -2000.0f);
    EXPECT_FALSE(s->level->instantiated_coin_item);
}

TEST_F(LevelFlow, RetryAndMenuLeaveOnceThroughTheTransition) {
    rt.scenes().register_scene("Level_4", [](Runtime&) {});
    rt.scenes().load("Level_4");
    rt.step(kFrame);
    build(4);
    LogCapture log;
    s->retry_button->click();
    EXPECT_TRUE(log.contains("Retry Scene Name: Level_4"));
    EXPECT_EQ(s->transition->target_scene_name, "Level_4");
    EXPECT_TRUE(s->transition->start_load_new_scene);
    s->retry_button->click();
    s->menu_button->click();
    EXPECT_EQ(s->transition->target_scene_name, "Level_4");
    EXPECT_EQ(s->analytics(), (Texts{"Start 4", "Fail 4"})) << "giving up fails the level once";
}

TEST_F(LevelFlow, TheButtonsAreBoundOnceAndLetGoWhenTheManagerGoes) {
    build(1);
    EXPECT_EQ(s->retry_button->listener_count(), 1u);
    s->level->set_enabled(false);
    s->level->set_enabled(true);
    EXPECT_EQ(s->retry_button->listener_count(), 1u);
    EXPECT_EQ(s->pass_button->listener_count(), 1u);
    EXPECT_EQ(s->continue_button->listener_count(), 1u) << "bound at the start, kept through a disable";
    rt.destroy(s->level->object());
    rt.step(kFrame);
    EXPECT_EQ(s->retry_button->listener_count(), 0u);
    EXPECT_EQ(s->pass_button->listener_count(), 0u);
    EXPECT_EQ(s->continue_button->listener_count(), 0u);
}

TEST_F(LevelFlow, WithPointsToSpendTheLevelCanOpenWithTheSkillWindow) {
    for (bool points : {false, true}) {
        SCOPED_TRACE(points);
        Runtime runtime;
        fixtures::ShooterLevelScene scene(runtime, 1);
        scene.level->show_skill_window_when_start = true;
        Object& window = runtime.create_object("SkillWindow");
        window.set_active(false);
        auto& ui = runtime.create_object("SkillUI").add<Skill_UI_Manager>();
        ui.skill_window = &window;
        Object& cards = runtime.create_object("Cards");
        ui.item_container = &cards;
        auto& selection = *runtime.find_first<Customizable_Selection_With_Save_Load>();
        selection.rarityLevels = {{"All", 100.0f, false, {{"Careless", 0, 3}}}};
        ui.customizable_Selection_With_Save_Load_skill_item = &selection;
        ui.Items = {{"Careless", {{Prefab{"Careless_L1", [](Object&) {}}, 1}}}};
        if (points) save_store(runtime).save("SkillPoints", int32_t{1});
        scene.start();
        EXPECT_EQ(window.active_self(), points);
        EXPECT_EQ(cards.child_count(), points ? 1u : 0u);
        EXPECT_FLOAT_EQ(runtime.time_scale(), 1.0f) << "opened at the start, play is not paused";
    }
}

TEST(Stopwatch, CountsUnpausedGameTimeAndResumesWhereItStopped) {
    Runtime rt;
    auto& watch = rt.create_object("Watch").add<Time_Caculation>();
    rt.run_for(65.25, 0.25);  // it starts in the first frame, a quarter second in
    EXPECT_EQ(watch.GetTimeHMS(), "00:01:05");
    EXPECT_EQ(watch.TimeHMS, "00:01:05");
    EXPECT_EQ(watch.current_time_in_second, 65);
    rt.set_time_scale(0.0f);
    rt.run_for(10.0, 0.25);
    rt.set_time_scale(1.0f);
    EXPECT_EQ(watch.GetTimeS(), "65") << "paused time does not count";
    watch.StopTimer();
    rt.run_for(5.0, 0.25);
    watch.StartTimer();
    rt.run_for(3660.0, 0.5);
    EXPECT_EQ(watch.GetTimeMS(), "62:05");
    EXPECT_EQ(watch.GetTimeHMS(), "01:02:05");
}

TEST(LevelCounter, TheSavedLevelStartsThePlayButtonsLevel) {
    Runtime rt;
    rt.scenes().register_scene("Level_7", [](Runtime&) {});
    save_store(rt).save("levelID", int32_t{7});
    save_store(rt).save("levelID_2", int32_t{0});
    rt.begin_batch();
    auto& levels = rt.create_object("Levels").add<Level_Manager>();
    auto& transition = fixtures::add_transition(rt, "Menu");
    Object& play = rt.create_object("Play");
    Button& button = play.add<Button>();
    play.add<On_Play>();
    rt.end_batch();
    rt.step(kFrame);
    EXPECT_EQ(levels.levelID, 7);
    EXPECT_TRUE(levels.checkLevelDataExist(2));
    EXPECT_FALSE(levels.checkLevelDataExist(7));
    button.click();
    EXPECT_EQ(transition.target_scene_name, "Level_7");
    EXPECT_TRUE(transition.start_load_new_scene);
}

}  // namespace
