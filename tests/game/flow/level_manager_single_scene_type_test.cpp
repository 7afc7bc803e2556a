#include "game/flow/level_manager_single_scene_type.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/recording_analytics.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/spawn/ui_controll_hf.h"
#include "game/core/ui/ui_slide_in_out.h"
#include "game/flow/game_manager.h"
#include "game/services/analytics/ondrel.h"

using namespace engine;
using Texts = std::vector<std::string>;

namespace {

constexpr double kFrame = 0.05;

// The fight scene: the player's fighter and the enemy fighter, the level
// manager with its two windows, and the fight panels that slide back on
// continue.
struct OneScene : ::testing::Test {
    Runtime rt;
    std::shared_ptr<RecordingAnalytics> recorder = std::make_shared<RecordingAnalytics>();
    LevelManager_Single_Scene_Type* levels = nullptr;
    AI_Health* player = nullptr;
    AI_Health* enemy = nullptr;
    Object* complete = nullptr;
    Object* failed = nullptr;
    Button* continue_button = nullptr;
    RectTransform* fight_panel = nullptr;

    void SetUp() override {
        Ondrel::use_service(recorder);
        rt.begin_batch();
        Object& scene = rt.create_object("Scene");
        scene.add<GameManager>().gameType = GameType::Harvoc_Fight;
        scene.add<Ondrel>();
        player = &fighter("PlayerFighter", Info_TAG::role::Player);
        enemy = &fighter("EnemyFighter", Info_TAG::role::Enemy);
        levels = &scene.add<LevelManager_Single_Scene_Type>();
        levels->max_level = 3;
        levels->totalEnemiesPerLevel = {1, 2, 3};
        complete = &rt.create_object("LevelComplete");
        complete->add<CanvasGroup>();
        complete->set_active(false);
        levels->level_complete_ui = complete;
        continue_button = &rt.create_object("Continue").add<Button>();
        continue_button->set_interactable(false);
        levels->level_continue_button = continue_button;
        failed = &rt.create_object("LevelFailed");
        failed->set_active(false);
        levels->level_faild_ui = failed;
        auto& panels = scene.add<UI_Controll_HF>();
        panels.fight_button_ui = fight_panel = &panel("FightButton");
        panels.character_select_button_ui = &panel("HeroChoice");
        rt.end_batch();
        rt.step(kFrame);
    }
    AI_Health& fighter(const char* name, Info_TAG::role role) {
        Object& o = rt.create_object(name);
        o.add<Info_TAG>().roletype = role;
        return o.add<AI_Health>();
    }
    RectTransform& panel(const char* name) {
        Object& o = rt.create_object(name);
        auto& rect = o.add<RectTransform>();
        o.add<UISlide_InOut>();
        return rect;
    }
    bool complete_shown() const {
        const auto* group = complete->get<CanvasGroup>();
        return complete->active_self() && group->alpha() == 1.0f && group->blocks_raycasts();
    }
    Texts analytics() const {
        Texts out;
        for (const auto& e : recorder->events(AnalyticsEventKind::Progression))
            out.push_back(std::string(to_string(*e.status)) + " " + e.name);
        return out;
    }
};

TEST_F(OneScene, StartsAtTheSavedIndexOrLevel1) {
    LogCapture log;
    levels->currentLevelIndex = 7;
    levels->init_level_manager();
    EXPECT_EQ(levels->currentLevelIndex, 1);
    EXPECT_TRUE(log.contains("No saved level data found. Defaulting to level 1."));
    save_store(rt).save("level_index", int32_t{3});
    levels->init_level_manager();
    EXPECT_EQ(levels->currentLevelIndex, 3);
    EXPECT_TRUE(log.contains("Loaded level index: 3"));
}

TEST_F(OneScene, TheFirstDeathDecidesTheLevelAndTheOtherSideIsIgnored) {
    levels->currentLevelIndex = 2;
    enemy->isDead = true;
    levels->level_complete();
    EXPECT_TRUE(complete_shown());
    EXPECT_TRUE(continue_button->interactable());
    EXPECT_TRUE(save_store(rt).load("level_completed_2", false));
    player->isDead = true;
    levels->level_failed();
    EXPECT_FALSE(failed->active_self()) << "the player's fall after the enemy's fails nothing";

    complete->set_active(false);
    enemy->isDead = false;
    levels->currentLevelIndex = 3;
    levels->level_complete();
    EXPECT_FALSE(complete->active_self()) << "the enemy's fall after the player's completes nothing";
    levels->level_failed();
    EXPECT_TRUE(failed->active_self());
    levels->on_level_lose_window_continue();
    EXPECT_FALSE(failed->active_self());

    player->isDead = false;
    levels->currentLevelIndex = 2;
    levels->level_complete();
    EXPECT_TRUE(complete_shown()) << "the window every time";
    EXPECT_EQ(analytics(), (Texts{"Complete 2", "Fail 3"})) << "the completion event once per level";
}

TEST_F(OneScene, LevelsBeyondTheListReuseItsTotalsFromTheStart) {
    struct Case {
        int32_t level;
        int deaths;  // 0: no death completes it
    };
    for (const Case& c : {Case{1, 1}, Case{3, 3}, Case{4, 1}, Case{5, 2}, Case{0, 0}, Case{-4, 0}}) {
        SCOPED_TRACE(c.level);
        levels->level_manager_resetLevel();
        levels->currentLevelIndex = c.level;
        for (int i = 1; i <= 4; ++i) {
            levels->enemyDeath();
            EXPECT_EQ(complete->active_self(), c.deaths != 0 && i >= c.deaths) << i;
        }
    }
    LogCapture log;
    EXPECT_EQ(levels->GetCurrentLevelTotalEnemies(), 0);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Current level index is out of range!"));
    levels->totalEnemiesPerLevel.clear();
    levels->currentLevelIndex = 1;
    levels->enemyDeath();
    EXPECT_EQ(levels->GetCurrentLevelTotalEnemies(), 0)
        << "an empty list counts nothing and divides by nothing";
}

TEST_F(OneScene, ContinueMovesToTheNextLevelAndAfterTheLastBackTo1) {
    fight_panel->set_anchored_position({0.0f, 900.0f});
    for (int32_t expected : {3, 1}) {
        SCOPED_TRACE(expected);
        levels->currentLevelIndex = expected == 3 ? 2 : 3;
        levels->enemyDeath();
        levels->level_complete();
        LogCapture log;
        levels->on_pass_level_window_continue();
        EXPECT_EQ(levels->currentLevelIndex, expected);
        EXPECT_EQ(save_store(rt).load("level_index", int32_t{0}), expected);
        EXPECT_TRUE(log.contains("Saved level index: " + std::to_string(expected)));
        EXPECT_EQ(levels->currentEnemiesDeathCount, 0);
        EXPECT_FALSE(complete->active_self());
        EXPECT_FALSE(continue_button->interactable());
    }
    rt.run_for(1.5, kFrame);
    EXPECT_FLOAT_EQ(fight_panel->anchored_position().y, 0.0f) << "the fight panels slide back";
}

TEST_F(OneScene, EnemyTemplatesByLevelAndTheTestKey) {
    Object& first = rt.create_object("Troll");
    levels->enemyPrefabsPerLevel = {&first};
    EXPECT_EQ(levels->getEnemyPrefabForLevel(1), &first);
    EXPECT_EQ(levels->getEnemyPrefabForLevel(2), nullptr);
    EXPECT_EQ(levels->getEnemyPrefabForLevel(0), nullptr);

    levels->currentLevelIndex = 3;
    InputState::of(rt).feed().tap(Key::P);
    rt.step(kFrame);
    EXPECT_TRUE(complete_shown());
}

}  // namespace
