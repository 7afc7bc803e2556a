#pragma once

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/singleton.h"

namespace engine {
class Animator;
class AsyncLoad;
class Slider;
}  // namespace engine

// Every change of scene but the direct reload: a cover shrinks over the screen, the target
// loads in the background with its activation held until a smoothed bar is full, the cover
// holds a moment in real time and grows away, and the transition's object (kept alive through
// the load) destroys itself. Everything runs on real time, so a paused game changes scene too.
class Transition_To_Target_Scene : public Singleton<Transition_To_Target_Scene> {
public:
    // Real seconds between the bar reaching full and the uncovering.
    float shrink_animation_stay_time = 3.5f;
    // Plays "SHRINK" (covering) and "GROW" (uncovering).
    engine::Ref<engine::Animator> animator;
    bool start_load_new_scene = false;
    std::string target_scene_name;
    std::shared_ptr<engine::AsyncLoad> loadOperation;
    engine::Ref<engine::Slider> progressBar;
    float currentValue = 0.0f;
    float targetValue = 0.0f;
    // How far the bar may move per real second.
    float progressAnimationMultiplier = 0.25f;

    // Goes to target_scene_name. Ignored while a transition is under way, and refused (with an
    // error) for a name that is no scene of the build.
    void transition();
    void reload_transition_to_current_scene();
    bool in_progress() const { return under_way_; }

    void awake() override;
    void update() override;

private:
    engine::Routine hold_and_uncover();
    bool under_way_ = false;
};
