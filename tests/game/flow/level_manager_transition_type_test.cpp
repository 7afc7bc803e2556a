#include "game/flow/level_manager_transition_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/simulated_ad_service.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/flow/loading_manager.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/progression/leaderboard/leader_board_manager.h"
#include "tests/fixtures/leaderboard_scene.h"
#include "tests/fixtures/one_scene_per_level.h"

using namespace engine;
using Texts = std::vector<std::string>;

namespace {

constexpr double kFrame = 0.05;

struct PerLevel : ::testing::Test {
    Runtime rt;
    fixtures::OneScenePerLevel s{rt};
    SaveStore& store() { return save_store(rt); }
    // The loading scene with the level manager bound, as the scene data does.
    void boot(bool open_ad = false) {
        s.levels->show_open_ad_from_loading_to_level = open_ad;
        s.open("Loading");
        s.levels->init_level_manager();
    }
    bool window_shown() const {
        return s.complete_window->active_self() && s.complete_group->alpha() == 1.0f &&
               s.complete_group->blocks_raycasts();
    }
    void die(int times) {
        for (int i = 0; i < times; ++i) s.levels->enemyDeath();
    }
};

TEST_F(PerLevel, ARestartedGameGoesThroughTheLoadingOverlayToTheSavedLevel) {
    struct Case {
        const char* saved;
        const char* scene;
        const char* line;
    };
    for (const Case& c : {Case{nullptr, "Level_1", "No saved level data found."},
                          Case{"Level_4", "Level_4", "Loaded level: Level_4"}}) {
        SCOPED_TRACE(c.scene);
        Runtime runtime;
        fixtures::OneScenePerLevel game(runtime);
        if (c.saved)
            save_store(runtime).save(LevelManager_TransitionType::current_level, std::string(c.saved));
        game.loading->delay = 1.0f;
        LogCapture log;
        game.open("Loading");
        game.levels->init_level_manager();
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(Transition_To_Target_Scene::Instance().target_scene_name, c.scene);
        runtime.run_for(10.0, kFrame);
        EXPECT_EQ(runtime.scenes().active_name(), c.scene);
        EXPECT_FALSE(game.loading->object().active_self()) << "the level's load hid the overlay";
        EXPECT_EQ(game.analytics(), (Texts{std::string("Start ") + c.scene}));
    }
}

TEST_F(PerLevel, TheLoadFromLoadingShowsTheAppOpenAdAndEveryOtherLoadAnInterstitial) {
    for (bool open_ad : {true, false}) {
        SCOPED_TRACE(open_ad);
        Runtime runtime;
        fixtures::OneScenePerLevel game(runtime);
        game.levels->show_open_ad_from_loading_to_level = open_ad;
        game.open("Loading");
        game.levels->init_level_manager();
        game.reload_button->set_interactable(false);
        game.complete_window->set_active(false);
        LogCapture log;
        game.open("Level_2");
        EXPECT_EQ(game.shows(AdFormat::AppOpen), open_ad ? 1 : 0);
        EXPECT_EQ(game.shows(AdFormat::Interstitial), 0);
        EXPECT_FALSE(game.loading->object().active_self());
        EXPECT_EQ(game.levels->currentLevelIndex, 2);
        EXPECT_TRUE(game.reload_button->interactable());
        EXPECT_TRUE(game.complete_window->active_self()) << "the window is placed, invisible";
        EXPECT_FLOAT_EQ(game.complete_group->alpha(), 0.0f);
        EXPECT_FALSE(game.complete_group->blocks_raycasts());
        EXPECT_TRUE(game.dot->object().active_self()) << "the level's hint dot";
        runtime.run_for(15.5, kFrame);
        bool reported = false;
        for (const std::string& line : log.texts()) reported = reported || line.starts_with("Average FPS: ");
        EXPECT_EQ(reported, open_ad) << "the frame-rate report starts with the app-open ad";

        game.open("Level_3");
        game.open("Menu");
        EXPECT_EQ(game.shows(AdFormat::Interstitial), 2);
        EXPECT_EQ(game.shows(AdFormat::AppOpen), open_ad ? 1 : 0);
        EXPECT_TRUE(log.contains(LogLevel::Error, "Failed to extract level index from level name: Menu"));
        EXPECT_EQ(game.levels->currentLevelIndex, 3) << "a name without a number keeps the index";
        EXPECT_EQ(game.analytics(), (Texts{"Start Level_2", "Start Level_3", "Start Menu"}));
    }
}

TEST_F(PerLevel, EnoughDeathsCompleteTheLevelAndSaveTheNextLevelOrLevel1AfterTheLast) {
    struct Case {
        const char* scene;
        int deaths;
        const char* next;
    };
    boot();
    for (const Case& c : {Case{"Level_3", 3, "Level_4"}, Case{"Level_5", 2, "Level_1"}}) {
        SCOPED_TRACE(c.scene);
        s.open(c.scene);
        s.continue_button->set_interactable(false);
        LogCapture log;
        die(c.deaths - 1);
        EXPECT_FALSE(window_shown());
        die(1);
        EXPECT_TRUE(window_shown());
        EXPECT_TRUE(s.continue_button->interactable());
        EXPECT_TRUE(log.contains("pass level" + std::string(c.scene).substr(6)));
        EXPECT_EQ(store().load(LevelManager_TransitionType::current_level, ""), c.next);
        EXPECT_TRUE(log.contains(std::string("Saved level: ") + c.next));
        EXPECT_TRUE(store().load(c.scene, false)) << "the scene's first completion is recorded";
    }

    s.open("Level_3");
    EXPECT_EQ(s.levels->currentEnemiesDeathCount, 0) << "each level counts its own deaths";
    die(3);
    EXPECT_TRUE(window_shown()) << "the window shows on every completion";
    EXPECT_EQ(s.analytics(), (Texts{"Start Level_3", "Complete Level_3", "Start Level_5", "Complete Level_5",
                                    "Start Level_3"}))
        << "the completion event only the first time";
}

TEST_F(PerLevel, ContinueGoesToTheNextLevelOrBackToLevel1) {
    boot();
    for (const char* next : {"Level_3", "Level_1"}) {
        SCOPED_TRACE(next);
        s.open(std::string(next) == "Level_3" ? "Level_2" : "Level_5");
        s.levels->level_complete();
        s.levels->on_pass_level_window_continue();
        EXPECT_FALSE(s.continue_button->interactable());
        Transition_To_Target_Scene& transition = Transition_To_Target_Scene::Instance();
        EXPECT_EQ(transition.target_scene_name, next);
        EXPECT_TRUE(transition.start_load_new_scene);
        rt.run_for(9.0, kFrame);
        EXPECT_EQ(rt.scenes().active_name(), next);
    }
}

TEST_F(PerLevel, WithTheOfflineLeaderboardContinueClimbsTheBoardFirstAndItsContinueMovesOn) {
    boot();
    s.open("Level_2");
    save_store(rt).save("me_spawn_index", int32_t{30});
    fixtures::LeaderboardScene board(rt);
    board.build();
    board.continue_button->set_interactable(false);
    s.levels->use_offline_leaderbord = true;
    s.levels->level_pass_leader_board_increase_position = 10;
    s.levels->level_complete();

    s.levels->on_pass_level_window_continue();
    EXPECT_FALSE(s.continue_button->interactable());
    EXPECT_TRUE(board.continue_button->interactable()) << "usable while the row climbs";
    EXPECT_FALSE(Transition_To_Target_Scene::Instance().start_load_new_scene) << "the board comes first";
    rt.run_for(3.0, kFrame);
    EXPECT_EQ(save_store(rt).load("me_spawn_index", int32_t{0}), 20);
    EXPECT_FLOAT_EQ(board.board->canvasGroup->alpha(), 1.0f);

    s.levels->on_leaderboard_continue();
    EXPECT_FALSE(board.continue_button->interactable());
    EXPECT_EQ(Transition_To_Target_Scene::Instance().target_scene_name, "Level_3");
    EXPECT_TRUE(Transition_To_Target_Scene::Instance().start_load_new_scene);
}

TEST_F(PerLevel, TheTestKeyPassesTheLevelAndAMissingTotalReadsZero) {
    boot();
    s.open("Level_4");
    InputState::of(rt).feed().tap(Key::P);
    rt.step(kFrame);
    EXPECT_TRUE(window_shown());
    EXPECT_EQ(store().load(LevelManager_TransitionType::current_level, ""), "Level_5");

    s.levels->setCurrentLevel_index(9);
    LogCapture log;
    EXPECT_EQ(s.levels->GetCurrentLevelTotalEnemies(), 0);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Current level index is out of range!"));
    s.levels->enemyDeath();
    EXPECT_FALSE(log.contains("pass level9"));
}

TEST_F(PerLevel, ReloadLoadsTheSceneOnceAndTheNextLoadArmsItAgain) {
    boot();
    s.open("Level_2");
    const int handle = rt.scenes().active_scene()->handle;
    const int interstitials = s.shows(AdFormat::Interstitial);
    s.levels->Reload();
    s.levels->Reload();
    EXPECT_FALSE(s.reload_button->interactable());
    rt.step(kFrame);
    EXPECT_EQ(rt.scenes().active_name(), "Level_2");
    EXPECT_NE(rt.scenes().active_scene()->handle, handle);
    EXPECT_TRUE(s.reload_button->interactable());
    s.settle();
    EXPECT_EQ(s.shows(AdFormat::Interstitial), interstitials + 1) << "one reload, one load hook";
}

}  // namespace
