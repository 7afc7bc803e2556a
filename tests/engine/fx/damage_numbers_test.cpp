/*
 * Checks floating damage numbers: spawning by style name, changing them through handles, and their
 * fading and expiry as the runtime steps. Two records are kept apart. Live numbers change, age and
 * vanish, while the spawn history keeps what was first shown. Handles may outlast their number and
 * must then do nothing.
 */
#include "engine/fx/damage_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

// A power of two is exact in binary, so summed steps carry no rounding error and times and
// positions can be compared with EXPECT_EQ.
constexpr double kStep = 1.0 / 64.0;

struct Numbers : ::testing::Test {
    Runtime rt;
    DamageNumbers& numbers = DamageNumbers::of(rt);

    Numbers() {
        DamageNumberStyle crit;
        crit.lifetime = 0.5f;
        crit.velocity = Vec3{0.0f, 2.0f, 0.0f};
        crit.scale = 1.5f;
        crit.color = Color{1.0f, 0.0f, 0.0f, 1.0f};
        // Fading takes the last 0.25 s of the 0.5 s lifetime, so the first half is fully opaque.
        crit.fade_time = 0.25f;
        crit.decimals = 1;
        crit.prefix = "-";
        numbers.define_style("Crit", crit);
        DamageNumberStyle whole;
        whole.decimals = 0;
        whole.prefix = "-";
        numbers.define_style("Whole", whole);
    }
};

TEST_F(Numbers, SpawnRecordsTextStylePositionAndTime) {
    // One step first, so the recorded frame and time are not just their zero defaults.
    rt.step(kStep);
    DamageNumber n = numbers.spawn("Crit", Vec3{1.0f, 2.0f, 3.0f}, 20.0f);
    numbers.spawn("Whole", Vec3{0.0f}, 60.4f);
    // Ready-made text is shown as it is: the style's "-" prefix applies only to numeric amounts.
    numbers.spawn("Crit", Vec3{0.0f}, std::string("MISS"));
    EXPECT_EQ(n.text(), "-20.0");
    EXPECT_EQ(n.scale(), Vec3{1.5f});
    ASSERT_EQ(numbers.spawns().size(), 3u);
    const DamageNumberSpawn& first = numbers.spawns()[0];
    EXPECT_EQ(first.style, "Crit");
    EXPECT_EQ(first.text, "-20.0");
    EXPECT_EQ(first.position, (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(first.frame, 1u);
    EXPECT_EQ(first.time, kStep);
    // Zero decimals rounds 60.4 to 60, and the prefix is put in front.
    EXPECT_EQ(numbers.spawns()[1].text, "-60");
    EXPECT_EQ(numbers.spawns()[2].text, "MISS");
    EXPECT_EQ(numbers.live_count(), 3u);
}

TEST_F(Numbers, HandleSetsScaleTextAndColourOfItsNumber) {
    DamageNumber n = numbers.spawn("Whole", Vec3{0.0f}, 10.0f);
    n.set_scale(2.0f);
    n.set_text("-10!");
    n.set_color(Color{0.0f, 1.0f, 0.0f, 0.5f});
    EXPECT_EQ(n.scale(), Vec3{2.0f});
    EXPECT_EQ(n.text(), "-10!");
    EXPECT_EQ(n.color(), (Color{0.0f, 1.0f, 0.0f, 0.5f}));
    // The record keeps what was spawned.
    EXPECT_EQ(numbers.spawns().back().text, "-10");
}

TEST_F(Numbers, NumbersFloatFadeAndExpireOnTheirOwn) {
    DamageNumber n = numbers.spawn("Crit", Vec3{0.0f}, 5.0f);
    rt.run_frames(16, kStep);  // 0.25 s
    // 16 steps are 0.25 s, and 2 units per second gives a rise of 0.5. Exactly 0.25 s of life is
    // left, so the fade is only about to start.
    EXPECT_EQ(n.position(), (Vec3{0.0f, 0.5f, 0.0f}));
    EXPECT_EQ(n.alpha(), 1.0f);
    rt.run_frames(8, kStep);
    // Age is 24 / 64 = 0.375 s, leaving 0.125 s of the 0.25 s fade: alpha 0.5.
    EXPECT_FLOAT_EQ(n.alpha(), 0.5f);
    rt.run_frames(8, kStep);
    // At 32 steps the age equals the lifetime, and that already counts as expired.
    EXPECT_FALSE(n.alive());
    EXPECT_EQ(numbers.live_count(), 0u);
    // A handle of an expired number is inert, even once its slot is reused.
    DamageNumber next = numbers.spawn("Crit", Vec3{0.0f}, 1.0f);
    n.set_text("stale");
    EXPECT_EQ(next.text(), "-1.0");
    EXPECT_EQ(n.text(), "");
}

TEST_F(Numbers, GameTimeStylesFreezeAtTimeScaleZeroAndUnscaledOnesDoNot) {
    DamageNumberStyle ui;
    // Makes the style age in real time, so it goes on while the game is paused.
    ui.unscaled = true;
    ui.lifetime = 0.25f;
    numbers.define_style("Ui", ui);
    DamageNumber frozen = numbers.spawn("Crit", Vec3{0.0f}, 1.0f);
    DamageNumber running = numbers.spawn("Ui", Vec3{0.0f}, 1.0f);
    rt.set_time_scale(0.0f);
    // Half a second of real time: twice the Ui lifetime, but no game time for the Crit number.
    rt.run_frames(32, kStep);
    EXPECT_TRUE(frozen.alive());
    EXPECT_EQ(frozen.age(), 0.0f);
    EXPECT_FALSE(running.alive());
}

TEST_F(Numbers, AnUnknownStyleWarnsAndStillShows) {
    LogCapture log;
    DamageNumber n = numbers.spawn("Nope", Vec3{0.0f}, 87.5f);
    EXPECT_TRUE(n.alive());
    // The fallback style adds no prefix and keeps the decimal as needed.
    EXPECT_EQ(n.text(), "87.5");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "No damage number style named \"Nope\"; using the default."));
}

TEST_F(Numbers, RemoveAndClear) {
    DamageNumber a = numbers.spawn("Whole", Vec3{0.0f}, 1.0f);
    DamageNumber b = numbers.spawn("Whole", Vec3{0.0f}, 2.0f);
    a.remove();
    // A second remove through the same handle has no effect; the count below drops by one only.
    a.remove();
    EXPECT_FALSE(a.alive());
    EXPECT_EQ(numbers.live_count(), 1u);
    numbers.clear();
    EXPECT_FALSE(b.alive());
    // Clearing takes away the live numbers but not the history of spawns.
    EXPECT_EQ(numbers.spawns().size(), 2u);
    EXPECT_EQ(numbers.live().size(), 0u);
}

}  // namespace
