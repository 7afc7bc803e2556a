#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/combat/ai/pvp_2d_health_bar.h"
#include "game/core/stayward.h"
#include "game/flow/double_reward.h"
#include "game/flow/game_manager.h"
#include "game/flow/on_scene_load_manager.h"
#include "game/flow/reload_scene.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/services/ads/pellix_interstitial_ads.h"
#include "tests/fixtures/transition_cover.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.05;
// Logged by the fight bar each time the game manager's on_enter_level sets it up.
constexpr const char* kEnterLevel = "Player health is null, using debug maxHealth instead";

// "Menu" holds a fight-game manager and the transition aimed at "Arena"; "Arena" holds a
// manager and a fight bar, whose set-up marks on_enter_level; "Bare" holds no manager.
struct Transitions : ::testing::Test {
    Runtime rt;
    void SetUp() override {
        rt.scenes().register_scene("Menu", [](Runtime& r) {
            r.create_object("GameManager").add<GameManager>().gameType = GameType::Harvoc_Fight;
            fixtures::add_transition(r, "Arena");
        });
        rt.scenes().register_scene("Arena", [](Runtime& r) {
            r.create_object("GameManager").add<GameManager>().gameType = GameType::Harvoc_Fight;
            r.create_object("FightBar").add<PVP_2D_Health_Bar>();
        });
        rt.scenes().register_scene("Bare", [](Runtime&) {});
        rt.scenes().load("Menu");
        rt.step(kFrame);
    }
    Transition_To_Target_Scene& cover() { return Transition_To_Target_Scene::Instance(); }
    std::string state(Transition_To_Target_Scene& t) { return t.animator->current_state(0).name(); }
};

TEST_F(Transitions, ACoverFillsItsBarForFourSecondsHoldsThreeAndAHalfThenGrowsAwayAtAnyTimeScale) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Runtime& r = rt;
        if (scale == 0.0f) {
            r.scenes().load("Menu");
            r.step(kFrame);
        }
        Transition_To_Target_Scene& t = cover();
        Ref<Object> cover_object = t.object();
        r.set_time_scale(scale);
        LogCapture log;
        t.transition();
        EXPECT_EQ(state(t), "SHRINK");
        r.run_for(1.0, kFrame);
        EXPECT_NEAR(t.progressBar->value(), 0.25f, 1e-4f);
        EXPECT_LE(t.currentValue, t.targetValue);
        EXPECT_EQ(r.scenes().active_name(), "Menu") << "held until the bar is full";
        r.run_for(2.9, kFrame);
        EXPECT_LT(t.progressBar->value(), 1.0f);
        r.run_for(0.2, kFrame);
        EXPECT_NEAR(t.progressBar->value(), 1.0f, 1e-6f) << "full within the tolerance of \"approximately\"";
        EXPECT_EQ(r.scenes().active_name(), "Arena");
        ASSERT_TRUE(cover_object) << "kept alive through the load";
        r.run_for(3.2, kFrame);
        EXPECT_EQ(log.count(kEnterLevel), 0u);
        EXPECT_EQ(state(t), "SHRINK");
        r.run_for(0.4, kFrame);
        EXPECT_EQ(log.count(kEnterLevel), 1u) << "once, after the hold";
        EXPECT_EQ(state(t), "GROW");
        r.run_for(0.6, kFrame);
        EXPECT_FALSE(cover_object) << "gone once GROW has played";
        EXPECT_FLOAT_EQ(r.time_scale(), 1.0f);
        EXPECT_EQ(log.count(kEnterLevel), 1u);
    }
}

TEST_F(Transitions, ASecondRequestWhileUnderWayOrAnUnknownSceneChangesNothing) {
    Transition_To_Target_Scene& t = cover();
    t.target_scene_name = "../saves/evil";
    LogCapture log;
    t.transition();
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "Transition refused: no scene named \"../saves/evil\" in this build."));
    EXPECT_FALSE(t.start_load_new_scene);
    EXPECT_EQ(state(t), "Idle");

    t.target_scene_name = "Arena";
    t.transition();
    t.target_scene_name = "Bare";
    t.transition();
    rt.run_for(4.5, kFrame);
    EXPECT_EQ(rt.scenes().active_name(), "Arena");
}

TEST_F(Transitions, ASceneWithoutAGameManagerStopsTheCoverBeforeItGrows) {
    Transition_To_Target_Scene& t = cover();
    Ref<Object> cover_object = t.object();
    t.target_scene_name = "Bare";
    LogCapture log;
    t.transition();
    rt.run_for(8.0, kFrame);
    EXPECT_TRUE(log.contains(LogLevel::Error, "The singleton reference to a GameManager does not found!"));
    EXPECT_TRUE(cover_object);
    EXPECT_EQ(state(t), "SHRINK");
}

TEST_F(Transitions, TheReloadsGoBackToTheActiveScene) {
    cover().reload_transition_to_current_scene();
    rt.run_for(8.5, kFrame);
    EXPECT_EQ(rt.scenes().active_name(), "Menu");
    EXPECT_FALSE(cover().start_load_new_scene) << "the reloaded scene brought its own transition";

    rt.create_object("Reload").add<Reload_Scene>().reload_scene();
    const auto* before = rt.scenes().active_scene();
    const int handle = before->handle;
    rt.step(kFrame);
    EXPECT_NE(rt.scenes().active_scene()->handle, handle);
    EXPECT_EQ(rt.scenes().active_name(), "Menu");
}

// Which loads show an interstitial and which log the listed-to-listed line.
TEST(SceneLoadHook, OffersAnInterstitialOnlyFromTheLoadingSceneOrAnotherListedScene) {
    Runtime rt;
    auto& ads = install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
    for (const char* name : {"Loading", "Level_1", "Level_2", "Level_3", "Menu"})
        rt.scenes().register_scene(name, [](Runtime&) {});
    Object& keeper = rt.create_object("Hooks");
    keeper.add<Stayward>();
    rt.begin_batch();
    auto& hook = keeper.add<On_Scene_Load_Manager>();
    hook.loading_scene_name = "Loading";
    hook.targetScenesInfo = {{"Level_1", true}, {"Level_2", true}, {"Level_3", false}};
    keeper.add<Pellix_Interstitial_Ads>();
    auto& doubler = keeper.add<Double_Reward>();
    Button& button = rt.create_object("DoubleButton", &keeper).add<Button>();
    doubler.double_reward_button = &button;
    rt.end_batch();

    struct Case {
        const char* scene;
        bool ad;
        bool line;
    };
    const std::vector<Case> cases = {
        {"Level_1", false, false},  // the first load has no scene before it
        {"Loading", false, false}, {"Level_1", true, false},
        {"Level_2", true, true},   {"Level_2", true, true},
        {"Menu", false, false},    {"Level_1", false, false},
        {"Loading", false, false}, {"Level_3", false, false},
        {"Level_2", true, true},  // from a listed scene, whether or not that one shows ads
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(i) + " " + c.scene);
        for (int settle = 0; settle < 2; ++settle) {  // the last ad closes, then the next one loads
            ads.run_until_idle();
            rt.step(kFrame);
        }
        button.set_interactable(false);
        const int shows = ads.show_count();
        LogCapture log;
        rt.scenes().load(c.scene);
        rt.step(kFrame);
        EXPECT_EQ(ads.show_count() - shows, c.ad ? 1 : 0);
        EXPECT_EQ(log.contains("try to show the chaye"), c.line);
        EXPECT_TRUE(button.interactable()) << "every load re-arms the double reward";
        EXPECT_EQ(hook.currentSceneName, c.scene);
    }
}

}  // namespace
