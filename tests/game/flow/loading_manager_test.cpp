#include "game/flow/loading_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/loading_manager_type2.h"
#include "game/flow/transition_to_target_scene.h"
#include "tests/fixtures/transition_cover.h"

using namespace engine;

namespace {

// A power of two, so game time adds up exactly and the marks fall on frame edges.
constexpr double kFrame = 1.0 / 16.0;

struct Overlay {
    Runtime& rt;
    GameManager* game = nullptr;
    Loading_Manager_Type2* overlay = nullptr;
    CanvasGroup* icon = nullptr;
    CanvasGroup* bar = nullptr;
    CanvasGroup* bg = nullptr;
    double started = 0.0;

    double frame = kFrame;

    Overlay(Runtime& runtime, GameType type) : rt(runtime) {
        rt.begin_batch();
        game = &rt.create_object("GameManager").add<GameManager>();
        game->gameType = type;
        Object& root = rt.create_object("LoadingOverlay");
        overlay = &root.add<Loading_Manager_Type2>();
        bg = &root.add<CanvasGroup>();
        Object& icon_object = rt.create_object("Icon", &root);
        icon = &icon_object.add<CanvasGroup>();
        Object& bar_object = rt.create_object("Bar", &root);
        bar = &bar_object.add<CanvasGroup>();
        overlay->slider = &bar_object.add<Slider>();
        overlay->loading_icon_canvasGroup1 = icon;
        overlay->loading_bar_canvasGroup2 = bar;
        overlay->bg_canvasGroup = bg;
        rt.end_batch();
    }
    void begin() {
        rt.step(frame);
        started = rt.time();
    }
    // Steps until `seconds` after the overlay started.
    void run_to(double seconds) {
        while (rt.time() < started + seconds - 1e-9) rt.step(frame);
    }
    float value() const { return overlay->slider->value(); }
};

TEST(LoadingOverlayType2, TheBarWaitsAtItsFirstMarkForTheReleaseThenFillsAndFadesAway) {
    // The release comes 5 s after start unless the server time comes first; an earlier release
    // still waits for the bar to reach 0.7. After it: 1 s, 1 s, 2 s of bar, 1 s and 1 s of fades,
    // each on time whatever the frame rate.
    struct Case {
        std::optional<double> release;
        double end;
    };
    for (double frame : {kFrame, 1.0 / 60.0, 1.0 / 50.0, 1.0 / 144.0}) {
        for (const Case& c : {Case{std::nullopt, 11.0}, Case{1.0, 8.0}, Case{2.0, 8.0}, Case{3.0, 9.0}}) {
            SCOPED_TRACE(testing::Message()
                         << "frame " << frame << " release " << (c.release ? *c.release : -1.0));
            Runtime rt;
            Overlay o(rt, GameType::Velmora_Quillet);
            o.frame = frame;
            LogCapture log;
            o.begin();
            o.run_to(1.0);
            EXPECT_NEAR(o.value(), 0.35f, 1e-5f);
            if (c.release) {
                o.run_to(*c.release);
                o.overlay->on_able_to_play_game();
            }
            o.run_to(2.0);
            EXPECT_FLOAT_EQ(o.value(), 0.7f);
            o.run_to(c.end - 4.0 - frame);
            EXPECT_FLOAT_EQ(o.value(), 0.7f) << "stage 2 has not begun";
            o.run_to(c.end - 3.0);
            EXPECT_NEAR(o.value(), 0.85f, 1e-5f);
            EXPECT_FLOAT_EQ(o.icon->alpha(), 0.0f) << "the icon fades during the first second of stage 2";
            o.run_to(c.end - 2.0 - frame);
            EXPECT_FALSE(log.contains("Slider reached the final value at stage 2."));
            o.run_to(c.end - 2.0);
            EXPECT_FLOAT_EQ(o.value(), 1.0f);
            EXPECT_TRUE(log.contains("Slider reached the final value at stage 2."));
            o.run_to(c.end - 1.5);
            EXPECT_NEAR(o.bar->alpha(), 0.5f, 1e-5f);
            EXPECT_FLOAT_EQ(o.bg->alpha(), 1.0f);
            o.run_to(c.end - frame);
            EXPECT_FALSE(log.contains("Loading end"));
            EXPECT_GT(o.bg->alpha(), 0.0f);
            o.run_to(c.end);
            EXPECT_EQ(log.count("Loading end"), 1u);
            EXPECT_FLOAT_EQ(o.bg->alpha(), 0.0f);
            o.overlay->on_able_to_play_game();
            o.run_to(c.end + 6.0);
            EXPECT_EQ(log.count("Loading end"), 1u) << "later releases and the 5 s one do nothing";
            EXPECT_TRUE(o.overlay->object().active_self()) << "nothing removes the faded overlay";
        }
    }
}

TEST(LoadingOverlayType2, WithoutFadesItEndsASecondAfterTheBarIsFull) {
    Runtime rt;
    Overlay o(rt, GameType::Velmora_Quillet);
    o.overlay->useDisappearForCanvasGroup = false;
    LogCapture log;
    o.begin();
    o.run_to(9.0);
    EXPECT_FLOAT_EQ(o.value(), 1.0f);
    o.run_to(10.0 - 1.0 / 16.0);
    EXPECT_FALSE(log.contains("Loading end"));
    o.run_to(10.0);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Slider reached the final value at stage 2.",
                                                     "Loading end", "CanvasGroup2 game object disabled."}));
    o.run_to(13.0);
    for (CanvasGroup* group : {o.icon, o.bar, o.bg}) EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(log.count("Loading end"), 1u);
}

TEST(LoadingOverlayType2, APausedGameHoldsTheOverlayStill) {
    Runtime rt;
    Overlay o(rt, GameType::Velmora_Quillet);
    o.begin();
    o.run_to(1.0);
    rt.set_time_scale(0.0f);
    rt.run_for(20.0, kFrame);
    EXPECT_NEAR(o.value(), 0.35f, 1e-5f);
    EXPECT_FALSE(o.overlay->is_able_to_play_game) << "the 5 s release is on game time too";
}

// The saved shooter level the overlay's end goes to, the play counter and a transition.
Transition_To_Target_Scene& add_shooter_flow(Runtime& rt) {
    rt.scenes().register_scene("Level_3", [](Runtime&) {});
    save_store(rt).save("levelID", int32_t{3});
    rt.create_object("Levels").add<Level_Manager>();
    return fixtures::add_transition(rt, "Main_Menu");
}

TEST(LoadingOverlayType2, ItsEndGoesToTheSavedLevelOnlyInTheShooter) {
    for (GameType type : {GameType::Prendak_3D_Shooting_Gun, GameType::Harvoc_Fight}) {
        Runtime rt;
        Overlay o(rt, type);
        Transition_To_Target_Scene& transition = add_shooter_flow(rt);
        o.begin();
        o.run_to(11.0);
        const bool shooter = type == GameType::Prendak_3D_Shooting_Gun;
        EXPECT_EQ(transition.start_load_new_scene, shooter);
        EXPECT_EQ(transition.target_scene_name, shooter ? "Level_3" : "Main_Menu");
    }
}

TEST(LoadingOverlayType2, TheDebugSkipEndsTheOverlayAtOnce) {
    Runtime rt;
    // The play counter starts first here, so it has read the saved level when the skip ends the
    // overlay in its own start.
    Transition_To_Target_Scene& transition = add_shooter_flow(rt);
    Overlay o(rt, GameType::Prendak_3D_Shooting_Gun);
    o.overlay->debugg_skip_loading_and_play = true;
    LogCapture log;
    o.begin();
    EXPECT_TRUE(log.contains("Loading end"));
    EXPECT_EQ(transition.target_scene_name, "Level_3");
    o.run_to(3.0);
    EXPECT_EQ(log.count("Loading end"), 1u);
    EXPECT_FLOAT_EQ(o.value(), 0.0f) << "no stage runs";
    EXPECT_FALSE(o.overlay->is_able_to_play_game);
}

TEST(TimedLoadingOverlay, AfterItsDelayInGameTimeItStartsTheTransitionAndHidesItself) {
    for (bool with_transition : {true, false}) {
        SCOPED_TRACE(with_transition);
        Runtime rt;
        rt.scenes().register_scene("Level_2", [](Runtime&) {});
        rt.begin_batch();
        rt.create_object("GameManager").add<GameManager>().gameType = GameType::Velmora_Dustrel;
        auto& loading = rt.create_object("Overlay").add<Loading_Manager>();
        loading.disable_object_when_loading_end = true;
        Transition_To_Target_Scene* transition =
            with_transition ? &fixtures::add_transition(rt, "Level_2") : nullptr;
        rt.end_batch();
        LogCapture log;
        rt.step(kFrame);
        rt.set_time_scale(0.0f);
        rt.run_for(30.0, kFrame);
        EXPECT_TRUE(loading.object().active_self()) << "the delay is game time";
        rt.set_time_scale(1.0f);
        rt.run_for(10.0 - 2.0 / 16.0, kFrame);
        EXPECT_TRUE(loading.object().active_self());
        rt.run_for(2.0 / 16.0, kFrame);
        EXPECT_FALSE(loading.object().active_self());
        if (transition) {
            EXPECT_TRUE(transition->start_load_new_scene);
        } else {
            EXPECT_TRUE(log.contains(LogLevel::Error, "Missing reference Transition_To_Target_Scene"));
        }
    }
}

}  // namespace
