/*
 * Keeps two lists of bare pointers, animators and clip animations, and ticks them from a hook on
 * the runtime's animation phase. A listed component's slot_ is its own index in its list, so
 * adding, removing and refusing duplicates need no search. Removal only nulls the entry; the end
 * of the next pass squeezes the nulls out and renumbers the slots.
 */
#include "engine/anim/animation_system.h"

#include "engine/anim/animator.h"
#include "engine/anim/clip_animation.h"
#include "engine/core/guard.h"
#include "engine/core/runtime.h"

namespace engine {

AnimationSystem::AnimationSystem(Runtime& runtime) : runtime_(runtime) {
    runtime_.add_phase_hook(Phase::Animation, [this] { run(); });
}

void AnimationSystem::add(Animator& animator) {
    if (animator.slot_ != kNoSlot) return;
    animator.slot_ = animators_.size();
    animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
    if (animator.slot_ == kNoSlot) return;
    // Nulled, not erased: run() may be indexing this list now, and erasing would shift later
    // entries and make their slot_ wrong.
    animators_[animator.slot_] = nullptr;
    animator.slot_ = kNoSlot;
    holes_ = true;
}

void AnimationSystem::add(ClipAnimation& animation) {
    if (animation.slot_ != kNoSlot) return;
    animation.slot_ = clip_animations_.size();
    clip_animations_.push_back(&animation);
}

void AnimationSystem::remove(ClipAnimation& animation) {
    if (animation.slot_ == kNoSlot) return;
    clip_animations_[animation.slot_] = nullptr;
    animation.slot_ = kNoSlot;
    holes_ = true;
}

std::size_t AnimationSystem::animator_count() const {
    std::size_t n = 0;
    for (const Animator* a : animators_) n += a != nullptr;
    return n;
}

std::size_t AnimationSystem::clip_animation_count() const {
    std::size_t n = 0;
    for (const ClipAnimation* a : clip_animations_) n += a != nullptr;
    return n;
}

template <class T>
void AnimationSystem::compact(std::vector<T*>& list) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        // Live entries slide down in order: [a, null, b] becomes [a, b], and b's slot_ goes from 2
        // to 1.
        list[i]->slot_ = out;
        list[out++] = list[i];
    }
    list.resize(out);
}

void AnimationSystem::run() {
    // Those enabled during the pass start with the next frame.
    const std::size_t clip_count = clip_animations_.size();
    // Walks by index because a tick may add to the list and reallocate it. Clip animations go
    // before animators.
    for (std::size_t i = 0; i < clip_count; ++i)
        if (ClipAnimation* a = clip_animations_[i]) guarded([a] { a->tick(); });
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* a = animators_[i]) guarded([a] { a->tick(); });
    if (holes_) {
        compact(animators_);
        compact(clip_animations_);
        holes_ = false;
    }
}

}  // namespace engine
