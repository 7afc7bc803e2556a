// The shooter's menu without anybody at the controls: the splash, then the loading overlay.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/flow/splash_manager.h"
#include "scenes/catalog.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void step_for(engine::Runtime& rt, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) rt.step(kFrame);
}

TEST(ShooterMenu, TheSplashPlaysOnceAndTheOverlayTakesAnIdlePlayerIntoTheSavedLevel) {
    engine::LogCapture log;
    engine::Runtime rt;
    scenes::register_game(rt, "Prendak_3D_Shooting_Gun", false);
    ASSERT_TRUE(rt.scenes().load("Main_Menu"));

    step_for(rt, 3.0);
    EXPECT_TRUE(Splash_Manager::splashPlayed());
    EXPECT_EQ(rt.find_first<Splash_Manager>(), nullptr) << "the splash hides itself when it ends";
    EXPECT_EQ(rt.scenes().active_name(), "Main_Menu");

    // Bar to 0.7, the release at 5 s, stage 2, the fades: the overlay ends at 11 s, and the
    // transition then needs its own few seconds.
    step_for(rt, 6.0);
    EXPECT_EQ(rt.scenes().active_name(), "Main_Menu");
    step_for(rt, 8.0);
    EXPECT_EQ(rt.scenes().active_name(), "Level_1");
    const auto lines = log.texts(engine::LogLevel::Info);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Loading end"), lines.end());

    // Back in the menu within the same launch, the splash only hides.
    ASSERT_TRUE(rt.scenes().load("Main_Menu"));
    step_for(rt, 0.5);
    const auto again = log.texts(engine::LogLevel::Info);
    EXPECT_NE(
        std::find(again.begin(), again.end(), "Splash has already been played during this game launch."),
        again.end());
}

}  // namespace
