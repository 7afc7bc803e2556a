/*
 * Runs tweens frame by frame on a real Runtime and compares values, callback order and live counts
 * with results worked out by hand. A tween reads its start through a getter, writes each step
 * through a setter, and moves when the runtime steps or when it is completed by hand. The returned
 * Tween is just a handle: dropping it leaves the tween running, and keeping it allows kill, pause
 * or complete later. Tweens on the same value run in creation order within a frame, which several
 * expected numbers rely on. The later tests attach tweens to scene objects, whose destruction must
 * end them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

// Steps of a power of two keep the clocks exact, so boundaries land on frames.
constexpr double kStep = 0.125;

// Googletest builds a new fixture for each test, so neither the runtime with its tweens nor value
// carries over from one test to the next.
struct Tweens : ::testing::Test {
    Runtime rt;
    float value = 0.0f;
    std::vector<std::string> journal;

    // Getter and setter both go through this, so all tweens made here within one test drive the
    // same value. The start is not passed in; it is read from value when the tween begins.
    Tween float_tween(float to, float duration) {
        return tween_float(
            rt, [this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
    // Advances n * 0.125 s of unscaled time, so frames(8) is one second.
    void frames(int n) { rt.run_frames(n, kStep); }
};

// Linear from 0 to 10 in one second gives 2.5 after 2 of 8 frames and 5 after 4. The end is
// compared exactly, because the last step must deliver the target itself and not a nearly equal
// interpolation.
TEST_F(Tweens, FloatTweenFollowsItsEaseAndLandsOnTheTarget) {
    float_tween(10.0f, 1.0f).set_ease(Ease::Linear);
    frames(2);
    EXPECT_FLOAT_EQ(value, 2.5f);
    frames(2);
    EXPECT_FLOAT_EQ(value, 5.0f);
    frames(4);
    EXPECT_EQ(value, 10.0f);

    // Without an ease the default (out-quad) applies: three quarters of the way at half time.
    float_tween(20.0f, 1.0f);
    // This tween starts at 10, where the first one ended, so three quarters of the way to 20 is
    // 17.5.
    frames(4);
    EXPECT_FLOAT_EQ(value, 17.5f);
}

TEST_F(Tweens, CallbacksRunInOrderAndTheTweenGoesAway) {
    int updates = 0;
    Tween t = float_tween(1.0f, 0.25f)
                  .on_update([&] { ++updates; })
                  .on_complete([&] { journal.push_back("complete " + std::to_string(value)); })
                  .on_kill([&] { journal.push_back("kill"); });
    EXPECT_TRUE(t.active());
    // 0.25 s is two frames, so the third must add no update. The journal shows that on_complete
    // already sees the final value and that on_kill follows it on a natural end too.
    frames(3);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete 1.000000", "kill"}));
    EXPECT_FALSE(t.active());
    EXPECT_EQ(TweenSystem::of(rt).active_count(), 0u);
}

// From 0 to 10 the quarter points 2.5, 5, 7.5 and 10 become 2, 5, 8 and 10. From 5 to 5 there is
// no change to report, so the setter must not run at all.
TEST_F(Tweens, IntTweenSetterRunsOncePerStepAndEndsExactlyOnTarget) {
    struct Case {
        int32_t from, to;
        std::vector<int32_t> expected;
    };
    // 2.5 and 7.5 round half to even.
    const Case cases[] = {{0, 10, {2, 5, 8, 10}}, {7, 3, {6, 5, 4, 3}}, {5, 5, {}}};
    for (const Case& c : cases) {
        int32_t counter = c.from;
        std::vector<int32_t> steps;
        tween_int(
            rt, [&] { return counter; },
            [&](int32_t v) {
                counter = v;
                steps.push_back(v);
            },
            c.to, 1.0f)
            .set_ease(Ease::Linear);
        // Three seconds for a one-second tween: a setter call after the end, or a repeated one,
        // would show up as an extra entry in steps.
        rt.run_frames(12, 0.25);
        EXPECT_EQ(steps, c.expected) << c.from << " -> " << c.to;
        EXPECT_EQ(counter, c.to);
    }
}

TEST_F(Tweens, IntTweenWithTheDefaultEaseNeverRepeatsAStep) {
    int32_t coins = 0;
    std::vector<int32_t> steps;
    tween_int(
        rt, [&] { return coins; },
        [&](int32_t v) {
            coins = v;
            steps.push_back(v);
        },
        1000, 0.7f)
        .set_unscaled();
    rt.run_for(1.0, 1.0 / 60.0);
    ASSERT_FALSE(steps.empty());
    // Out-quad slows down towards the end, where one frame moves the count by only a unit or two,
    // so neighbouring frames could round to the same number. The strict comparison fails on any
    // such repeat.
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i], steps[i - 1]);
    EXPECT_EQ(steps.back(), 1000);
}

TEST_F(Tweens, UnscaledTweensRunThroughTimeScaleZeroAndScaledOnesFreeze) {
    float scaled = 0.0f, unscaled = 0.0f;
    tween_float(
        rt, [&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)
        .set_ease(Ease::Linear);
    tween_float(
        rt, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .set_ease(Ease::Linear)
        .set_unscaled();
    // Set before the first frame, so the scaled tween has not moved at all while the unscaled one
    // covers 4 * 0.125 = 0.5.
    rt.set_time_scale(0.0f);
    frames(4);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    rt.set_time_scale(2.0f);
    // One frame at double speed adds 0.25 to the scaled clock and still 0.125 to the other: 0 to
    // 0.25 and 0.5 to 0.625.
    frames(1);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.625f);
}

TEST_F(Tweens, DelayHoldsTheStartAndReadsTheValueWhenItEnds) {
    float_tween(10.0f, 0.5f).set_ease(Ease::Linear).set_delay(0.25f);
    frames(1);
    value = 6.0f;  // changed during the delay: the tween starts from here
    // The second frame uses up the 0.25 s delay exactly, leaving no time for movement, so value is
    // still 6.
    frames(1);
    EXPECT_EQ(value, 6.0f);
    // Half of the 0.5 s duration, counted from the end of the delay: 6 + (10 - 6) / 2 = 8.
    frames(2);
    EXPECT_FLOAT_EQ(value, 8.0f);
    frames(2);
    EXPECT_EQ(value, 10.0f);
}

// Each round lasts one second and is sampled twice. At a boundary the value belongs to the next
// round, so Restart shows 0 after one second and not 1, yet shows 1 after its last round. An even
// number of Yoyo rounds ends at the start value, an odd number at the target. The repeated last
// entry of the finite cases checks that nothing moves after the end.
TEST_F(Tweens, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected;  // after each half second
    };
    const Case cases[] = {
        {LoopType::Restart, 2, {0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
        {LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
        {LoopType::Yoyo, 3, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
        {LoopType::Incremental, 3, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.0f}},
        {LoopType::Yoyo, -1, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        value = 0.0f;
        bool completed = false;
        Tween t = float_tween(1.0f, 1.0f).set_ease(Ease::Linear).set_loops(c.loops, c.type).on_complete([&] {
            completed = true;
        });
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            frames(4);
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.type) << " x" << c.loops;
        // A negative loop count runs forever, so that case must still be active and must not have
        // completed.
        EXPECT_EQ(completed, c.loops > 0);
        EXPECT_EQ(t.active(), c.loops < 0);
        // Needed for the endless case: its tween would go on writing value, and its callback
        // refers to completed, which goes out of scope with this iteration.
        t.kill();
    }
}

// A plain kill leaves value where it is and runs on_kill without on_complete. Completing instead
// moves the value to the end of the round and runs on_complete.
TEST_F(Tweens, KillWithAndWithoutCompleting) {
    int completes = 0, kills = 0;
    Tween a = float_tween(10.0f, 1.0f).set_ease(Ease::Linear).on_complete([&] { ++completes; }).on_kill([&] {
        ++kills;
    });
    frames(4);
    a.kill();
    frames(4);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    a.kill(true);  // a dead handle does nothing
    EXPECT_FLOAT_EQ(value, 5.0f);

    // Starts from 5, where the killed tween left value, and is still in its first round when
    // completed, so the end of the round is the target -2.
    Tween b = float_tween(-2.0f, 1.0f).set_loops(-1, LoopType::Yoyo).on_complete([&] { ++completes; });
    frames(2);
    b.complete();  // forever-looping: jumps to the end of the round in progress
    EXPECT_EQ(value, -2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(b.active());

    // Completing a tween still in its delay plays it to the end at once.
    float_tween(3.0f, 1.0f).set_delay(5.0f).complete();
    EXPECT_EQ(value, 3.0f);
}

// Four paused frames must not count: 2 + 2 played frames give 0.5, where a clock that kept running
// would give 1.
TEST_F(Tweens, PauseStopsTheClockOfOneTween) {
    Tween t = float_tween(1.0f, 1.0f).set_ease(Ease::Linear);
    frames(2);
    t.pause();
    EXPECT_FALSE(t.playing());
    frames(4);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.play();
    frames(2);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(Tweens, RelativeAndFrom) {
    value = 2.0f;
    // Relative makes 3 an offset from the start value, so the tween ends at 2 + 3 = 5.
    float_tween(3.0f, 0.5f).set_relative();
    frames(4);
    EXPECT_EQ(value, 5.0f);

    // set_from swaps the roles: the given -1 becomes the start and the current 5 the destination.
    // After one frame that is -1 + 6 * 0.125 = -0.25.
    float_tween(-1.0f, 1.0f).set_from().set_ease(Ease::Linear);
    frames(1);
    EXPECT_FLOAT_EQ(value, -1.0f + 6.0f * 0.125f);
    frames(7);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(Tweens, ColourAndAlpha) {
    Color colour{1.0f, 0.0f, 0.0f, 1.0f};
    auto get = [&] { return colour; };
    auto set = [&](Color c) { colour = c; };
    tween_color(rt, get, set, Color{0.0f, 0.0f, 1.0f, 1.0f}, 1.0f).set_ease(Ease::Linear);
    // Creation order matters here: the colour tween writes all four channels, then this one reads
    // that result and replaces only the alpha.
    tween_alpha(rt, get, set, 0.0f, 0.5f).set_ease(Ease::Linear);
    frames(2);
    // The alpha tween runs after the colour tween and keeps its red and blue.
    EXPECT_FLOAT_EQ(colour.r, 0.75f);
    EXPECT_FLOAT_EQ(colour.b, 0.25f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    // The alpha tween ends after four frames in all, and the colour tween runs alone for the other
    // four, which brings alpha back to 1.
    frames(6);
    EXPECT_EQ(colour, (Color{0.0f, 0.0f, 1.0f, 1.0f}));
    // ...but the colour tween writes its own alpha, which the alpha tween no longer overrides.
}

TEST_F(Tweens, ExceptionInACallbackEndsOnlyThatCall) {
    LogCapture log;
    float other = 0.0f;
    // The callback throws on both frames, yet value must still reach its target and the tween
    // beside it must not be disturbed.
    float_tween(1.0f, 0.25f).on_update([] { throw std::runtime_error("bad update"); });
    tween_float(
        rt, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.25f);
    frames(2);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_TRUE(log.contains(LogLevel::Error, "bad update"));

    // A throwing setter ends its own tween instead of failing every frame.
    log.clear();
    tween_float(
        rt, [] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1.0f);
    // Four frames of a one-second tween with a single log entry show that the tween was removed at
    // the first failure.
    frames(4);
    EXPECT_EQ(log.count("bad setter"), 1u);
}

TEST_F(Tweens, RecordsArePooled) {
    auto& system = TweenSystem::of(rt);
    for (int i = 0; i < 8; ++i) float_tween(1.0f, 0.125f);
    // One frame finishes all eight, so their records are free again and pool_size() is the mark
    // that later tweens must not push up.
    frames(1);
    EXPECT_EQ(system.active_count(), 0u);
    const std::size_t pool = system.pool_size();
    Tween stale = float_tween(1.0f, 0.125f);
    frames(1);
    // Long enough to stay alive for the checks below; eight live tweens with an unchanged pool
    // size mean that finished records were reused.
    for (int i = 0; i < 8; ++i) float_tween(1.0f, 0.5f);
    EXPECT_EQ(system.pool_size(), pool);
    // The stale handle's slot now holds another tween; the handle must not reach it.
    stale.kill();
    EXPECT_FALSE(stale.active());
    EXPECT_EQ(system.active_count(), 8u);
}

// --- Targets -------------------------------------------------------------------------------

class Holder : public Script {
public:
    float level = 0.0f;
};

// Destruction is neither a completion nor a kill for the tweens: they disappear without running
// on_complete or on_kill. The position tween gets its target from the transform, while the float
// tween needs set_target, as its lambdas alone do not tell the system which component they use.
TEST_F(Tweens, DestroyedTargetStopsItsTweensSilently) {
    LogCapture log;
    Object& mover = rt.create_object("mover");
    Holder& holder = rt.create_object("holder").add<Holder>();
    int updates = 0, ends = 0;
    auto end = [&] { ++ends; };
    tween_position(mover.transform(), Vec3{4.0f, 0.0f, 0.0f}, 1.0f)
        .on_update([&] { ++updates; })
        .on_complete(end)
        .on_kill(end);
    // The setter reaches into the component; running after its destruction would be a use after free.
    tween_float(
        rt, [&holder] { return holder.level; }, [&holder](float v) { holder.level = v; }, 1.0f, 1.0f)
        .set_target(holder)
        .on_kill(end);
    frames(2);
    rt.destroy(mover);
    rt.destroy(holder.object());
    frames(1);  // destruction waits for the end of the frame: the tweens still see this one
    // Two frames before destroy() plus the one in which the destruction is carried out.
    EXPECT_EQ(updates, 3);
    frames(10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(TweenSystem::of(rt).active_count(), 0u);
    EXPECT_TRUE(log.empty());
}

TEST_F(Tweens, SeveralTweensOnOneTargetRunTogetherAndKillByTargetStopsThemAll) {
    Object& a = rt.create_object("a");
    Object& b = rt.create_object("b");
    tween_position(a.transform(), Vec3{8.0f, 0.0f, 0.0f}, 1.0f).set_ease(Ease::Linear);
    tween_scale(a.transform(), 3.0f, 1.0f).set_ease(Ease::Linear);
    tween_position(b.transform(), Vec3{0.0f, 8.0f, 0.0f}, 1.0f).set_ease(Ease::Linear);
    frames(4);
    EXPECT_EQ(a.transform().position(), (Vec3{4.0f, 0.0f, 0.0f}));
    EXPECT_EQ(a.transform().local_scale(), Vec3{2.0f});
    EXPECT_TRUE(is_tweening(a));

    // Returns how many tweens were ended, here position and scale. Completing them puts both on
    // their targets at once, without a further frame.
    EXPECT_EQ(kill_tweens(a, /*complete=*/true), 2);
    EXPECT_EQ(a.transform().position(), (Vec3{8.0f, 0.0f, 0.0f}));
    EXPECT_EQ(a.transform().local_scale(), Vec3{3.0f});
    EXPECT_FALSE(is_tweening(a));
    frames(2);
    // Proof that b was left alone: six frames in all take it to 8 * 0.75 = 6.
    EXPECT_EQ(b.transform().position(), (Vec3{0.0f, 6.0f, 0.0f}));
    EXPECT_EQ(kill_tweens(a), 0);
}

// Both tweens write each frame and the later write stays. In the first update the older puts x at
// 1, the newer then starts from 1, and at half time it is at 1 - 9 * 0.5 = -3.5.
TEST_F(Tweens, TheNewerOfTwoTweensOnOneValueWins) {
    Object& a = rt.create_object("a");
    tween_position(a.transform(), Vec3{8.0f, 0.0f, 0.0f}, 1.0f).set_ease(Ease::Linear);
    Tween later = tween_position(a.transform(), Vec3{-8.0f, 0.0f, 0.0f}, 1.0f).set_ease(Ease::Linear);
    frames(4);
    // The newer one started from where the older had put it in the same update (1).
    EXPECT_EQ(a.transform().position().x, -3.5f);
    later.kill();
    frames(2);
    // The older tween kept its own start and clock throughout, so it shows through again at 8 *
    // 0.75 = 6.
    EXPECT_EQ(a.transform().position().x, 6.0f);
}

TEST_F(Tweens, TransformMovesInWorldAndLocalSpace) {
    Object& parent = rt.create_object("parent");
    parent.transform().set_position(Vec3{10.0f, 0.0f, 0.0f});
    Object& child = rt.create_object("child", &parent);
    // The target is a world position: under a parent at x = 10, world 12 must come out as local 2.
    tween_position(child.transform(), Vec3{12.0f, 0.0f, 0.0f}, 0.5f);
    frames(4);
    EXPECT_NEAR(child.transform().position().x, 12.0f, 1e-5f);
    EXPECT_NEAR(child.transform().local_position().x, 2.0f, 1e-5f);
    tween_local_position(child.transform(), Vec3{0.0f, 1.0f, 0.0f}, 0.5f);
    frames(4);
    EXPECT_EQ(child.transform().local_position(), (Vec3{0.0f, 1.0f, 0.0f}));
}

TEST_F(Tweens, RotationsTakeTheShortArcOrTheLiteralEulerPath) {
    Object& o = rt.create_object("spinner");
    tween_rotation(o.transform(), Vec3{0.0f, 90.0f, 0.0f}, 1.0f).set_ease(Ease::Linear);
    frames(4);
    EXPECT_NEAR(maths::angle(o.transform().rotation(), maths::euler(0.0f, 45.0f, 0.0f)), 0.0f, 0.01f);
    frames(4);
    EXPECT_NEAR(maths::angle(o.transform().rotation(), maths::euler(0.0f, 90.0f, 0.0f)), 0.0f, 0.01f);

    // A full turn by the shortest arc goes nowhere; the euler path spins once through 180.
    o.transform().set_rotation(maths::kIdentity);
    tween_local_rotation(o.transform(), Vec3{0.0f, 360.0f, 0.0f}, 1.0f, RotationPath::Euler)
        .set_ease(Ease::Linear);
    frames(4);
    EXPECT_NEAR(o.transform().euler_angles().y, 180.0f, 0.01f);
    frames(4);
    EXPECT_NEAR(maths::angle(o.transform().rotation(), maths::kIdentity), 0.0f, 0.01f);

    // Takes a quaternion instead of euler angles. The relative turn is applied to the current
    // rotation, which is identity again after the full spin.
    tween_rotation(o.transform(), maths::euler(0.0f, 0.0f, 90.0f), 0.5f).set_relative();
    frames(4);
    EXPECT_NEAR(maths::angle(o.transform().rotation(), maths::euler(0.0f, 0.0f, 90.0f)), 0.0f, 0.01f);
}

}  // namespace
