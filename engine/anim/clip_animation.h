#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/name_index.h"
#include "engine/core/component.h"

namespace engine {

// What a clip does at its end. Inherit defers to the component's mode, and then to the clip's
// own loop flag (Loop when it loops, Once otherwise).
enum class WrapMode { Inherit, Once, Loop, PingPong, HoldLast };

// One clip of a clip animation and how it plays there.
class ClipState {
public:
    ClipState(std::string name, AnimationClip clip);

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return clip_; }
    float length() const { return clip_.length(); }
    // Seconds since it started (loops included); normalised time is that over the length.
    float normalized_time() const;
    void set_normalized_time(float t);

    WrapMode wrap_mode = WrapMode::Inherit;
    float speed = 1.0f;
    float time = 0.0f;
    float weight = 0.0f;
    bool playing = false;

private:
    friend class ClipAnimation;
    std::string name_;
    AnimationClip clip_;
    float fade_target_ = 0.0f;
    float fade_rate_ = 0.0f;  // weight per second; 0 when not fading
};

// Plays named clips directly, without a state machine: play one, stop, cross-fade to another.
// Steps in the animation phase while enabled; disabling pauses every clip where it is.
// Clip events fire as with the animator, forward only, and not for ping-pong clips.
class ClipAnimation : public Component {
public:
    ClipAnimation() = default;
    ~ClipAnimation() override;

    // Adds a clip under its own name or another; a name already used keeps its clip.
    ClipState& add_clip(AnimationClip clip);
    ClipState& add_clip(AnimationClip clip, std::string name);
    std::size_t clip_count() const { return states_.size(); }
    bool has_clip(std::string_view name) const { return find(name) != nullptr; }
    ClipState* find(std::string_view name);
    const ClipState* find(std::string_view name) const;
    // Throws engine::Error when the clip is missing, so a scene that lacks it fails at the
    // hook that asked.
    ClipState& state(std::string_view name);

    // The clip play() starts; the first added unless set.
    const std::string& default_clip() const;
    void set_default_clip(std::string name) { default_clip_ = std::move(name); }
    // Starts the default clip each time the component is enabled.
    bool play_on_enable = true;

    WrapMode wrap_mode() const { return wrap_mode_; }
    void set_wrap_mode(WrapMode mode) { wrap_mode_ = mode; }
    AnimationClock clock = AnimationClock::Scaled;

    // Plays one clip at full weight and stops the others. A clip already playing goes on
    // from where it is. False (with a warning) when there is no such clip.
    bool play();
    bool play(std::string_view name);
    // Fades the clip in and the others out over `seconds`; the faded-out ones then stop.
    // A clip already playing, or fading in, goes on from where it is.
    bool cross_fade(std::string_view name, float seconds = 0.3f);
    // Stopping rewinds.
    void stop();
    void stop(std::string_view name);
    void rewind(std::string_view name);
    bool is_playing() const;
    bool is_playing(std::string_view name) const;

    // One step of `seconds` outside the frame loop, for tools and tests.
    void advance(float seconds);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class AnimationSystem;

    void tick();
    void step(float dt);
    WrapMode effective_wrap(const ClipState& s) const;
    void halt(ClipState& s);
    ClipState* find_or_warn(std::string_view name);

    std::deque<ClipState> states_;
    NameIndex index_;
    std::string default_clip_;
    WrapMode wrap_mode_ = WrapMode::Inherit;
    AnimationSystem* system_ = nullptr;
    std::size_t slot_ = AnimationSystem::kNoSlot;
};

}  // namespace engine
