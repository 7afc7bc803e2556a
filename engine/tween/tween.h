#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {

class TweenSystem;
namespace detail {
struct TweenRecord;
}

// How a looping tween starts its next round.
enum class LoopType {
    Restart,      // jump back to the start value
    Yoyo,         // play backwards, then forwards again
    Incremental,  // carry on from where the last round ended (values only; rotations restart)
};

// How a rotation tween travels to its target.
enum class RotationPath {
    Shortest,  // the shortest arc between the two orientations
    Euler,     // literally from the current euler angles to the given ones; 360 spins once
};

// How a shake picks its swings.
enum class ShakeMode {
    Full,      // any direction within the randomness cone, strength fading linearly
    Harmonic,  // near back-and-forth swings with a gentler fade
};

// A handle to a running tween or sequence. Cheap to copy; every call on a handle whose tween
// has finished or been killed does nothing, so holders never need to check first.
//
// Options are read when the tween starts (after its delay): set them in the same breath as
// creating it. Callbacks run inside an error boundary; an exception ends only that call.
// on_update runs after every update that moved the tween, on_complete once it reaches its end,
// on_kill whenever it goes away (after on_complete, or when killed early). A tween whose target
// is destroyed goes away silently: none of its callbacks run.
class Tween {
public:
    Tween() = default;

    // Still running, paused or waiting for its delay.
    bool active() const;
    explicit operator bool() const { return active(); }
    bool playing() const;

    Tween& set_ease(Ease ease, float overshoot = kDefaultOvershoot);
    Tween& set_delay(float seconds);
    // loops < 0 repeats forever; 0 and 1 both play once.
    Tween& set_loops(int loops, LoopType type = LoopType::Restart);
    // Real time instead of game time: runs on through a time scale of 0.
    Tween& set_unscaled(bool unscaled = true);
    // The target value is an offset from the value at the start.
    Tween& set_relative(bool relative = true);
    // Plays from the given value to the current one instead.
    Tween& set_from(bool from = true);
    // Links the tween to a target: destroyed with it, and found by kill-by-target.
    Tween& set_target(const Tracked& target);

    Tween& on_complete(std::function<void()> callback);
    Tween& on_update(std::function<void()> callback);
    Tween& on_kill(std::function<void()> callback);

    void pause();
    void play();
    // Stops the tween; with complete it first jumps to its end (the end of the current round
    // when it loops forever) and runs on_complete.
    void kill(bool complete = false);
    void complete() { kill(true); }

    // One round, without delay or loops.
    float duration() const;
    // Time played since the delay ran out, over every round so far.
    float elapsed() const;
    int completed_loops() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.system_ == b.system_ && a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }

protected:
    friend class TweenSystem;
    Tween(TweenSystem& system, uint32_t slot, uint32_t generation);
    detail::TweenRecord* record() const;

    Ref<TweenSystem> system_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// A timeline of tweens and callbacks played as one tween. Lay it out before it starts; a tween
// put in a sequence belongs to it from then on (it no longer runs on its own, and kill-by-target
// does not reach it). Callbacks fire when the playhead passes them going forwards. Sequences
// loop with Restart or Yoyo and ignore their ease.
class TweenSequence : public Tween {
public:
    TweenSequence() = default;

    // After everything laid out so far.
    TweenSequence& append(const Tween& tween);
    // At the same start as the tween appended, joined or inserted last.
    TweenSequence& join(const Tween& tween);
    // At a time from the sequence's start.
    TweenSequence& insert(float at, const Tween& tween);
    TweenSequence& append_interval(float seconds);
    TweenSequence& append_callback(std::function<void()> callback);
    TweenSequence& insert_callback(float at, std::function<void()> callback);

private:
    friend class TweenSystem;
    TweenSequence(TweenSystem& system, uint32_t slot, uint32_t generation)
        : Tween(system, slot, generation) {}
    bool place(double at, const Tween& tween);
};

}  // namespace engine
