/*
 * Stores a clip's length, events and parameter curves, samples the curves, and works out which
 * loop cycles a stretch of playback covers. Events and curve keys are kept sorted by time on
 * insertion, which the binary searches rely on.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/maths.h"

namespace engine {

float ParameterCurve::evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The checks above leave t strictly between the first and last key, so both neighbours exist.
    // Keys (0, 0) and (0.5, 10) at t = 0.25 give 10 * 0.5 = 5.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float value, const CurveKey& k) { return value < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    if (span <= 0.0f) return hi->value;
    return maths::lerp_unclamped(lo->value, hi->value, (t - lo->time) / span);
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), loop_(loop) {
    set_length(length);
}

void AnimationClip::set_length(float seconds) {
    length_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

AnimationClip& AnimationClip::add_event(float time, std::string name) {
    insert_event({time, std::move(name), std::nullopt, std::nullopt});
    return *this;
}

AnimationClip& AnimationClip::add_event(float time, std::string name, std::string text) {
    insert_event({time, std::move(name), std::nullopt, std::move(text)});
    return *this;
}

AnimationClip& AnimationClip::add_event(float time, std::string name, int argument) {
    insert_event({time, std::move(name), argument, std::nullopt});
    return *this;
}

void AnimationClip::insert_event(ClipEvent event) {
    // Event times are fractions of the clip from 0 to 1, not seconds.
    event.time = std::isfinite(event.time) ? maths::clamp01(event.time) : 0.0f;
    // upper_bound places an event after those with an equal time, keeping the order they were
    // added.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const ClipEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

AnimationClip& AnimationClip::add_curve(std::string parameter, std::vector<CurveKey> keys) {
    // A stable sort keeps equal-time keys in the given order, so two of them between the ends form
    // a jump to the later one's value.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    curves_.push_back({std::move(parameter), std::move(keys)});
    return *this;
}

double AnimationClip::first_cycle(double from) { return std::max(0.0, std::floor(from)); }

double AnimationClip::last_cycle(double from, double to, bool repeat) {
    const double last = repeat ? std::floor(to) : 0.0;
    // Caps the range at kMaxCyclesPerVisit cycles. Below the cap, repeating from 2.7 to 5.2 covers
    // cycles 2 to 5; without repeat the last is 0, so starting at 2.7 covers none.
    return std::min(last, first_cycle(from) + (kMaxCyclesPerVisit - 1));
}

}  // namespace engine
