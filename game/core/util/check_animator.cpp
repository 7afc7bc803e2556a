/*
 * Reads the animator's current state on demand and stores nothing.
 */
#include "game/core/util/check_animator.h"

#include "engine/anim/animator.h"

bool Check_Animator::check_animator_isPlaying(int layer, const engine::Animator* animator,
                                              const std::string& stateName) const {
    if (!animator) return false;
    const engine::StateView state = animator->current_state(layer);
    // A normalized time of 0.5 passes; 1.0 or more fails, even if the state is still current.
    return state.valid() && state.is_name(stateName) && state.normalized_time() < 1.0f;
}
