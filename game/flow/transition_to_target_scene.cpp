#include "game/flow/transition_to_target_scene.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/ui/slider.h"
#include "game/flow/game_manager.h"

namespace {
// A held load's progress stops here until its activation is allowed.
constexpr float kHeldProgress = 0.9f;
}  // namespace

void Transition_To_Target_Scene::awake() {
    // On game time the uncovering would never end while play is paused.
    if (animator) animator->set_clock(engine::AnimationClock::Unscaled);
}

void Transition_To_Target_Scene::transition() {
    if (under_way_) return;
    engine::SceneManager& scenes = runtime().scenes();
    if (!scenes.has_scene(target_scene_name)) {
        engine::log::error("Transition refused: no scene named \"" + target_scene_name + "\" in this build.");
        return;
    }
    under_way_ = true;
    if (animator) {
        animator->set_clock(engine::AnimationClock::Unscaled);
        animator->play("SHRINK", 0);
    }
    start_load_new_scene = true;
    currentValue = 0.0f;
    targetValue = 0.0f;
    if (progressBar) progressBar->set_value(0.0f);
    loadOperation = scenes.load_async(target_scene_name);
    if (loadOperation) loadOperation->set_allow_activation(false);
}

void Transition_To_Target_Scene::reload_transition_to_current_scene() {
    target_scene_name = runtime().scenes().active_name();
    transition();
}

void Transition_To_Target_Scene::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::L)) transition();
    if (!start_load_new_scene) return;
    targetValue = loadOperation ? loadOperation->progress() / kHeldProgress : 1.0f;
    currentValue = engine::maths::move_towards(currentValue, targetValue,
                                               progressAnimationMultiplier * runtime().unscaled_delta_time());
    if (progressBar) progressBar->set_value(currentValue);
    if (!engine::maths::approximately(currentValue, 1.0f)) return;
    start_load_new_scene = false;
    if (loadOperation) loadOperation->set_allow_activation(true);
    start_routine(hold_and_uncover());
}

engine::Routine Transition_To_Target_Scene::hold_and_uncover() {
    co_await engine::wait_real_seconds(shrink_animation_stay_time);
    GameManager::Instance().on_enter_level();
    if (animator) animator->play("GROW", 0);
    while (true) {
        if (!animator) break;
        const engine::StateView state = animator->current_state(0);
        if (state.is_name("GROW") && state.normalized_time() >= 1.0f) break;
        co_await engine::next_frame();
    }
    runtime().set_time_scale(1.0f);
    runtime().destroy(object());
}
