#include "game/flow/splash_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "game/core/stayward.h"
#include "game/services/ads/pellix_open_ad.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 16.0;
constexpr const char* kAlreadyPlayed = "Splash has already been played during this game launch.";

// The splash clip as the scene data has it: a sound early in "flash", the
// switch to "disappear" near its end, and the end of the splash near the end of
// "disappear".
std::shared_ptr<AnimatorController> splash_controller() {
    auto controller = std::make_shared<AnimatorController>("Splash");
    controller->add_state("Idle");
    AnimationClip flash("Flash", 1.0f);
    flash.add_event(0.2f, "flash_sound").add_event(0.9f, "disappear");
    controller->add_state("flash", flash);
    AnimationClip gone("Disappear", 0.5f);
    gone.add_event(0.9f, "on_splash_end");
    controller->add_state("disappear", gone);
    return controller;
}

// "Title" holds the splash manager with its animator and sound, and the visible
// splash.
struct Splash : ::testing::Test {
    Runtime rt;
    void SetUp() override {
        rt.scenes().register_scene("Title", [](Runtime& r) {
            Object& manager = r.create_object("SplashManager");
            manager.add<Animator>(splash_controller());
            manager.add<AudioSource>();
            auto& splash = manager.add<Splash_Manager>();
            splash.splash_object = &r.create_object("SplashImage");
        });
    }
    Splash_Manager* open_title() {
        rt.scenes().load("Title");
        rt.step(kFrame);
        return rt.find_first<Splash_Manager>();
    }
};

TEST_F(Splash, PlaysOncePerLaunchThroughItsClipAndIsOnlyHiddenOnLaterVisits) {
    LogCapture log;
    Splash_Manager* splash = open_title();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(Splash_Manager::splashPlayed());
    EXPECT_EQ(splash->animator->current_state(0).name(), "flash");
    Ref<Object> manager = splash->object();
    Ref<Object> image = splash->splash_object;
    rt.run_for(0.5, kFrame);
    EXPECT_EQ(splash->audioSource->play_count(), 1);
    rt.run_for(0.5, kFrame);
    EXPECT_EQ(splash->animator->current_state(0).name(), "disappear");
    EXPECT_TRUE(manager->active_self());
    rt.run_for(0.5, kFrame);
    EXPECT_FALSE(manager->active_self()) << "the end of the clip ends the splash";
    EXPECT_TRUE(image->active_self()) << "the played splash leaves its image to the manager's object";

    splash = open_title();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->splash_object->active_self());
    EXPECT_TRUE(splash->object().active_self()) << "the manager's object stays as it is";
    EXPECT_EQ(splash->animator->current_state(0).name(), "Idle");
    EXPECT_EQ(log.count(kAlreadyPlayed), 1u);

    Runtime next_launch;
    next_launch.scenes().register_scene("Title", [](Runtime& r) {
        r.create_object("SplashManager").add<Splash_Manager>().splash_object =
            &r.create_object("SplashImage");
    });
    EXPECT_FALSE(Splash_Manager::splashPlayed()) << "a new launch plays the splash again";
}

TEST_F(Splash, TheDebugSkipEndsTheSplashAtOnceWithoutMarkingItPlayed) {
    Ref<Object> image;
    rt.scenes().register_scene("Skip", [&image](Runtime& r) {
        auto& splash = r.create_object("SplashManager").add<Splash_Manager>();
        splash.debugg_skip_splash = true;
        splash.splash_object = &r.create_object("SplashImage");
        image = splash.splash_object;
    });
    rt.scenes().load("Skip");
    rt.step(kFrame);
    EXPECT_EQ(rt.find_first<Splash_Manager>(), nullptr) << "its object is deactivated";
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->active_self());
    EXPECT_FALSE(Splash_Manager::splashPlayed());
    LogCapture log;
    open_title();
    EXPECT_FALSE(log.contains(kAlreadyPlayed));
}

TEST(SplashOpenAd, TheEndOfAPlayedOrSkippedSplashShowsTheAppOpenAdAndALaterVisitDoesNot) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        Runtime rt;
        auto& ads =
            install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
        const auto app_open_shows = [&ads] {
            int n = 0;
            for (const AdRecord& ad : ads.ads())
                if (ad.format == AdFormat::AppOpen) n += ad.shows;
            return n;
        };
        Object& placement = rt.create_object("OpenAd");
        placement.add<Stayward>();
        placement.add<Pellix_Open_Ad>();
        for (int i = 0; i < 3; ++i) {
            ads.run_until_idle();
            rt.step(kFrame);
        }
        rt.scenes().register_scene("Title", [skip](Runtime& r) {
            Object& manager = r.create_object("SplashManager");
            manager.add<Animator>(splash_controller());
            auto& splash = manager.add<Splash_Manager>();
            splash.show_open_ad_when_loading_end = true;
            splash.debugg_skip_splash = skip;
            splash.splash_object = &r.create_object("SplashImage");
        });
        rt.scenes().load("Title");
        rt.run_for(0.5, kFrame);
        ads.run_until_idle();
        EXPECT_EQ(app_open_shows(), skip ? 1 : 0) << "the played splash shows it only at its end";
        rt.run_for(1.5, kFrame);
        ads.run_until_idle();
        EXPECT_EQ(app_open_shows(), 1);
        if (skip) continue;
        for (int i = 0; i < 3; ++i) {
            ads.run_until_idle();
            rt.step(kFrame);
        }
        rt.scenes().load("Title");
        rt.run_for(2.0, kFrame);
        ads.run_until_idle();
        EXPECT_EQ(app_open_shows(), 1) << "a splash already played shows no ad";
    }
}

}  // namespace
