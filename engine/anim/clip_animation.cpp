#include "engine/anim/clip_animation.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/anim/clip_event_delivery.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {
// default_clip returns a reference, so the case without clips needs a string that outlives the
// call.
const std::string kNoClip;
}

ClipState::ClipState(std::string name, AnimationClip clip) : name_(std::move(name)), clip_(std::move(clip)) {}

// Not wrapped: step lets a looping clip's time grow, so 3 seconds into a 2-second clip gives 1.5.
float ClipState::normalized_time() const { return length() > 0.0f ? time / length() : 0.0f; }

// NaN and infinity are ignored, as they would stay in the time through later steps.
void ClipState::set_normalized_time(float t) {
    if (std::isfinite(t)) time = t * length();
}

// system_ is null if the component was never enabled. It is not cleared on disable, so remove can
// be called again here for the same animation.
ClipAnimation::~ClipAnimation() {
    if (system_) system_->remove(*this);
}

ClipState& ClipAnimation::add_clip(AnimationClip clip) {
    // The name is copied out first because the next line moves the clip away.
    std::string name = clip.name();
    return add_clip(std::move(clip), std::move(name));
}

ClipState& ClipAnimation::add_clip(AnimationClip clip, std::string name) {
    if (auto it = index_.find(name); it != index_.end()) return states_[static_cast<std::size_t>(it->second)];
    index_.emplace(name, static_cast<int>(states_.size()));
    return states_.emplace_back(std::move(name), std::move(clip));
}

ClipState* ClipAnimation::find(std::string_view name) {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &states_[static_cast<std::size_t>(it->second)];
}

const ClipState* ClipAnimation::find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &states_[static_cast<std::size_t>(it->second)];
}

ClipState& ClipAnimation::state(std::string_view name) {
    if (ClipState* s = find(name)) return *s;
    throw Error(fmt::format("The clip animation on '{}' has no clip '{}'.", object().name(), name));
}

ClipState* ClipAnimation::find_or_warn(std::string_view name) {
    ClipState* s = find(name);
    if (!s)
        log::engine_warning(
            fmt::format("The clip animation on '{}' has no clip '{}'.", object().name(), name));
    return s;
}

const std::string& ClipAnimation::default_clip() const {
    if (!default_clip_.empty()) return default_clip_;
    return states_.empty() ? kNoClip : states_.front().name();
}

// The state's own mode wins, then the component's, then the clip's loop flag, so the result is
// never Inherit.
WrapMode ClipAnimation::effective_wrap(const ClipState& s) const {
    if (s.wrap_mode != WrapMode::Inherit) return s.wrap_mode;
    if (wrap_mode_ != WrapMode::Inherit) return wrap_mode_;
    return s.clip().loop() ? WrapMode::Loop : WrapMode::Once;
}

void ClipAnimation::halt(ClipState& s) {
    s.playing = false;
    s.time = 0.0f;
    s.weight = 0.0f;
    s.fade_target_ = 0.0f;
    s.fade_rate_ = 0.0f;
}

bool ClipAnimation::play() { return play(default_clip()); }

// An unknown name returns before anything changes. The clip's time is left alone: one already
// playing goes on from where it is, at full weight and with its fade cancelled.
bool ClipAnimation::play(std::string_view name) {
    ClipState* s = find_or_warn(name);
    if (!s) return false;
    for (ClipState& other : states_)
        if (&other != s) halt(other);
    s->playing = true;
    s->weight = 1.0f;
    s->fade_target_ = 1.0f;
    s->fade_rate_ = 0.0f;
    return true;
}

bool ClipAnimation::cross_fade(std::string_view name, float seconds) {
    // Written as a negation so that NaN also ends up as an immediate play.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return play(name);
    ClipState* s = find_or_warn(name);
    if (!s) return false;
    // Weight per second over the full range: 0.25 seconds gives 4, so a clip at weight 0.5 is gone
    // after 0.125 seconds.
    const float rate = 1.0f / seconds;
    for (ClipState& other : states_) {
        // A clip already fading out keeps its earlier rate.
        if (&other == s || !other.playing || (other.fade_rate_ > 0.0f && other.fade_target_ == 0.0f))
            continue;
        other.fade_target_ = 0.0f;
        other.fade_rate_ = rate;
    }
    // Asking again for a clip at full weight or on its way there changes nothing, so repeated
    // calls do not restart the fade.
    const bool settled = s->playing && s->fade_rate_ == 0.0f && s->weight >= 1.0f;
    const bool fading_in = s->playing && s->fade_rate_ > 0.0f && s->fade_target_ == 1.0f;
    if (settled || fading_in) return true;
    // The weight is not reset: a clip caught fading out at 0.4 rises from there, and with a
    // 0.5-second fade reaches 1 after 0.3 seconds.
    s->playing = true;
    s->fade_target_ = 1.0f;
    s->fade_rate_ = rate;
    return true;
}

void ClipAnimation::stop() {
    for (ClipState& s : states_) halt(s);
}

void ClipAnimation::stop(std::string_view name) {
    if (ClipState* s = find(name)) halt(*s);
}

void ClipAnimation::rewind(std::string_view name) {
    if (ClipState* s = find(name)) s->time = 0.0f;
}

bool ClipAnimation::is_playing() const {
    for (const ClipState& s : states_)
        if (s.playing) return true;
    return false;
}

bool ClipAnimation::is_playing(std::string_view name) const {
    const ClipState* s = find(name);
    return s && s->playing;
}

void ClipAnimation::on_enable() {
    system_ = &runtime().system<AnimationSystem>();
    system_->add(*this);
    // Disabling does not halt clips, so those still playing carry on and the default clip is not
    // started over them.
    if (play_on_enable && !states_.empty() && !is_playing()) play();
}

void ClipAnimation::on_disable() {
    if (system_) system_->remove(*this);
}

void ClipAnimation::on_destroy() {
    if (system_) system_->remove(*this);
}

void ClipAnimation::tick() {
    const Runtime& rt = runtime();
    step(clock == AnimationClock::Scaled ? rt.delta_time() : rt.unscaled_delta_time());
}

void ClipAnimation::advance(float seconds) {
    if (active_and_enabled() && std::isfinite(seconds)) step(seconds);
}

void ClipAnimation::step(float dt) {
    // Handlers may add clips; those wait for the next step.
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        ClipState& s = states_[i];
        if (!s.playing) continue;
        const WrapMode mode = effective_wrap(s);
        const float length = s.length();
        const float before = s.time;
        const float moved = dt * s.speed;
        // If the move is not finite the time stays put, but the fade below still runs.
        if (std::isfinite(moved)) s.time += moved;

        if (moved > 0.0f && length > 0.0f && mode != WrapMode::PingPong && !s.clip().events().empty()) {
            bool intact = true;
            // The range is normalised and unwrapped: a looping 2-second clip going from 1.9 to 2.1
            // seconds passes 0.95 to 1.05, across the loop point.
            s.clip().visit_events(before / length, s.time / length, mode == WrapMode::Loop,
                                  [&](const ClipEvent& e) {
                                      deliver_clip_event(object(), e);
                                      // A handler may stop this clip or disable the component, so
                                      // both are checked after every event.
                                      intact = s.playing && active_and_enabled();
                                      return intact;
                                  });
            // A disabled component ends the whole step; a clip that was merely stopped is skipped,
            // so its cleared state is not touched again.
            if (!active_and_enabled()) return;
            if (!intact) continue;
        }
        if (s.fade_rate_ > 0.0f) {
            // Fades follow the size of dt and ignore the clip's speed, so they also finish when
            // time runs backwards.
            s.weight = maths::move_towards(s.weight, s.fade_target_, s.fade_rate_ * std::fabs(dt));
            if (s.weight == s.fade_target_) {
                s.fade_rate_ = 0.0f;
                if (s.fade_target_ == 0.0f) {
                    halt(s);
                    continue;
                }
            }
        }
        // Tested after the events, so marks crossed in the last step are delivered before halt
        // sets the time back to 0. A zero-length clip ends in its first step.
        if (mode == WrapMode::Once && (length <= 0.0f || s.time >= length)) halt(s);
    }
}

}  // namespace engine
