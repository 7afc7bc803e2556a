#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace engine {

class Animator;
class ClipAnimation;
class Runtime;

// Which clock an animator or clip animation runs on: game time (stops at time scale 0) or
// real time.
enum class AnimationClock { Scaled, Unscaled };

// Steps every enabled animator and clip animation once per frame, in the animation phase, in
// the order they were enabled. Components add and remove themselves as they are enabled and
// disabled; removal during the pass leaves a hole that is closed after it.
class AnimationSystem {
public:
    static constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

    explicit AnimationSystem(Runtime& runtime);
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void add(Animator& animator);
    void remove(Animator& animator);
    void add(ClipAnimation& animation);
    void remove(ClipAnimation& animation);

    std::size_t animator_count() const;
    std::size_t clip_animation_count() const;

private:
    void run();
    template <class T>
    void compact(std::vector<T*>& list);

    Runtime& runtime_;
    std::vector<Animator*> animators_;
    std::vector<ClipAnimation*> clip_animations_;
    bool holes_ = false;
};

}  // namespace engine
