/*
 * Checks how sequences lay out tweens, intervals and callbacks on one timeline and play them
 * through loops, nesting, delays and early endings. Tests build a sequence from the fixture's
 * linear moves, advance the runtime by fixed frames and compare x, y and a journal of callbacks
 * stamped with game time. Layout has to be finished before the first frame, since a started
 * sequence refuses additions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

// An eighth of a second is exact in binary, so positions and times can be compared with EXPECT_EQ.
// Eight frames make one second.
constexpr double kStep = 0.125;

struct Sequences : ::testing::Test {
    Runtime rt;
    float x = 0.0f, y = 0.0f;
    std::vector<std::string> journal;

    // Linear easing makes the value proportional to elapsed time, so expected positions can be
    // worked out by hand. The setters write to the fixture's own members.
    Tween move_x(float to, float duration) {
        return tween_float(
                   rt, [this] { return x; }, [this](float v) { x = v; }, to, duration)
            .set_ease(Ease::Linear);
    }
    Tween move_y(float to, float duration) {
        return tween_float(
                   rt, [this] { return y; }, [this](float v) { y = v; }, to, duration)
            .set_ease(Ease::Linear);
    }
    // Logs "<what>@<game time>".
    std::function<void()> note(std::string what) {
        // to_string gives six decimals and the first five characters are kept, so 0.5 is logged as
        // "0.500".
        return [this, what] { journal.push_back(what + "@" + std::to_string(rt.time()).substr(0, 5)); };
    }
    void frames(int n) { rt.run_frames(n, kStep); }
};

TEST_F(Sequences, AppendJoinIntervalAndCallbacksKeepTheirTimes) {
    TweenSequence s = tween_sequence(rt);
    s.append(move_x(4.0f, 1.0f).on_complete(note("x done")))
        .join(move_y(2.0f, 0.5f).on_complete(note("y done")))
        .append_interval(0.5f)
        .append_callback(note("callback"))
        .append(move_x(0.0f, 1.0f))
        .on_complete(note("sequence done"));
    // The joined move starts together with the first and is shorter, so it adds nothing: 1.0 + 0.5
    // + 1.0 = 2.5.
    EXPECT_EQ(s.duration(), 2.5f);

    frames(4);  // 0.5
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 2.0f);
    frames(8);  // 1.5: x held at 4 through the interval
    EXPECT_EQ(x, 4.0f);
    frames(4);  // 2.0: the second move has its start value read when it starts
    EXPECT_EQ(x, 2.0f);
    frames(4);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"y done@0.500", "x done@1.000", "callback@1.500",
                                                 "sequence done@2.500"}));
    EXPECT_FALSE(s.active());
}

TEST_F(Sequences, InsertPlacesAtAnAbsoluteTimeAndOneBigStepPlaysEverythingInOrder) {
    TweenSequence s = tween_sequence(rt);
    s.insert(1.0f, move_y(1.0f, 0.5f).on_complete(note("y")))
        .insert_callback(0.25f, note("early"))
        .append(move_x(3.0f, 1.0f).on_complete(note("x")))  // after the inserted move: at 1.5
        .insert_callback(0.0f, note("first"))
        .on_complete(note("end"));
    // One step passes the whole 2.5 s timeline. Each entry is stamped 5.000, so just the order
    // shows the timeline positions: 0, 0.25, 1.5, 2.5 and then completion.
    rt.step(5.0);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first@5.000", "early@5.000", "y@5.000", "x@5.000", "end@5.000"}));
}

TEST_F(Sequences, ADelayedTweenInASequenceStartsAfterItsDelay) {
    TweenSequence s = tween_sequence(rt);
    s.append(move_x(1.0f, 0.5f)).append(move_y(1.0f, 0.5f).set_delay(0.5f));
    // The delay takes up room in the timeline: 0.5 + 0.5 + 0.5 = 1.5. At 1.0 s the delay has just
    // ended and y is still 0; two frames later it is halfway.
    EXPECT_EQ(s.duration(), 1.5f);
    frames(8);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
    frames(2);
    EXPECT_EQ(y, 0.5f);
}

TEST_F(Sequences, RestartLoopsReplayFromTheSameStartsAndRefireCallbacks) {
    TweenSequence s = tween_sequence(rt);
    s.append(move_x(1.0f, 0.5f)).append_callback(note("mid")).append(move_x(3.0f, 0.5f));
    s.set_loops(2).on_complete(note("end"));
    frames(6);  // 0.75 into round one
    // The second move runs from 1 to 3 and is halfway at 0.75 s, which gives 2. In round two the
    // first move must start from 0 again, so 0.25 s in it stands at 0.5.
    EXPECT_EQ(x, 2.0f);
    frames(4);  // 0.25 into round two: back on the first move
    EXPECT_EQ(x, 0.5f);
    frames(6);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"mid@0.500", "mid@1.500", "end@2.000"}));
}

TEST_F(Sequences, YoyoLoopsPlayTheTimelineBackwards) {
    TweenSequence s = tween_sequence(rt);
    s.append(move_x(1.0f, 0.5f)).append(move_y(1.0f, 0.5f)).append_callback(note("forward end"));
    s.set_loops(2, LoopType::Yoyo);
    frames(8);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
    frames(2);  // 0.25 back: only the second move has rewound
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.5f);
    frames(6);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    // Callbacks fire going forwards only.
    EXPECT_EQ(journal, (std::vector<std::string>{"forward end@1.000"}));
    EXPECT_FALSE(s.active());
}

TEST_F(Sequences, ALongStallReplaysOnlyTheLastRoundsOfAnEndlessSequence) {
    int calls = 0;
    TweenSequence s = tween_sequence(rt);
    s.append(move_x(1.0f, 0.125f)).append_callback([&] { ++calls; }).set_loops(-1);
    // A round lasts 0.125 s, so this step covers 8000.5 rounds and x ends halfway. Firing the
    // callback for each missed round would mean 8000 calls; the limit of 16 shows that most are
    // skipped.
    rt.step(1000.0625);
    EXPECT_EQ(x, 0.5f);
    EXPECT_GT(calls, 0);
    EXPECT_LE(calls, 16);
    EXPECT_TRUE(s.active());
}

TEST_F(Sequences, NestedSequencesPlayInsideTheirParent) {
    TweenSequence inner = tween_sequence(rt);
    inner.append(move_y(2.0f, 0.5f)).append_callback(note("inner end"));
    TweenSequence outer = tween_sequence(rt);
    outer.append(move_x(1.0f, 0.5f)).append(inner).append(move_x(0.0f, 0.5f));
    outer.set_loops(2);
    frames(6);
    // One round lasts 1.5 s. At 0.75 s the inner sequence is 0.25 s into its move from 0 to 2, so
    // y is 1.
    EXPECT_EQ(y, 1.0f);
    frames(12);  // 0.75 into round two: y is replayed from its first start, not from 2
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
    frames(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner end@1.000", "inner end@2.500"}));
    EXPECT_EQ(x, 0.0f);
}

TEST_F(Sequences, ASequenceOwnsItsTweens) {
    Tween child = move_x(4.0f, 1.0f);
    TweenSequence s = tween_sequence(rt);
    s.append_interval(0.5f).append(child).set_delay(0.5f);
    frames(4);
    EXPECT_EQ(x, 0.0f);  // no longer runs on its own
    // The child is no longer counted by itself; the sequence is the one active tween.
    EXPECT_EQ(TweenSystem::of(rt).active_count(), 1u);
    frames(8);
    // The start delay and the interval use up 1.0 s. At 1.5 s the child is halfway from 0 to 4,
    // and killing the sequence then leaves x at 2 and ends the child too.
    EXPECT_EQ(x, 2.0f);
    s.kill();
    frames(4);
    EXPECT_EQ(x, 2.0f);
    EXPECT_FALSE(child.active());
}

TEST_F(Sequences, UnscaledSequenceRunsWhilePaused) {
    TweenSequence s = tween_sequence(rt);
    s.append(move_x(1.0f, 0.5f)).set_unscaled();
    rt.set_time_scale(0.0f);
    frames(4);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(Sequences, CompletingJumpsToTheEndFiringWhatWasLeft) {
    TweenSequence s = tween_sequence(rt);
    s.append(move_x(1.0f, 1.0f)).append_callback(note("cb")).append(move_y(5.0f, 1.0f));
    frames(2);
    // Completing plays the rest at once without moving the clock, so the callback is stamped
    // 0.250. The second move, which had not begun, still reaches its end value.
    s.complete();
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 5.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"cb@0.250"}));
}

TEST_F(Sequences, LayoutIsRefusedOnceStartedOrForAStartedTween) {
    LogCapture log;
    Tween running = move_y(1.0f, 1.0f);
    TweenSequence s = tween_sequence(rt);
    s.append(move_x(1.0f, 0.5f));
    // This frame starts both the sequence and the free-standing move, so each of the two attempts
    // below comes too late.
    frames(1);
    s.append(move_x(9.0f, 0.5f));
    EXPECT_EQ(s.duration(), 0.5f);
    EXPECT_EQ(log.count("A sequence can only be laid out before it starts or joins another sequence."), 1u);

    TweenSequence other = tween_sequence(rt);
    other.append(running);
    // A refused tween adds no length, so the other sequence stays empty.
    EXPECT_EQ(other.duration(), 0.0f);
    EXPECT_TRUE(
        log.contains(LogLevel::Warning,
                     "Only a tween that has not started, and is in no other sequence, can join a sequence."));
    frames(1);
    EXPECT_EQ(y, 0.25f);  // still runs on its own
}

}  // namespace
