#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace engine {
class Animator;
}
class Knife_Trigger_FPS;

// The player's melee combo and block pose on the animator: one bool per step ("hit1".."hitN")
// and "combo", gated by the attack clips' combo_detect event and comboMaxTime. It deals no
// damage itself; the knife does.
class ComboSystem : public Singleton<ComboSystem> {
public:
    bool is_blocking = false;
    // The layer whose current state tells when a step's clip has finished.
    int32_t attack_animation_layer = 0;
    engine::Ref<engine::Animator> anim;
    int32_t max_combo = 3;
    float comboMaxTime = 1.0f;
    float comboTimer = -1.0f;
    // 0 when idle, else 1..max_combo.
    int32_t currentComboStep = 0;
    bool enable_debugg = false;
    // The running attack clip allows the next step.
    bool start_combo_detect = false;
    engine::Ref<Knife_Trigger_FPS> knife_Trigger_FPS;

    void awake() override;
    void start() override;
    void update() override;

    // The attack button.
    void Attack();
    void combo_detect() { start_combo_detect = true; }
    void Block_animation_On();
    void Block_animation_Off();
    void ResetAnimator_combo_Bools();
    void ResetAnimator_block_Bools();
    bool CheckAnimationDone(const std::string& name) const;
    std::string GetCurrentAnimationBasedOnStep(int32_t step) const;

private:
    void caculate();
    void set_bool(const std::string& name, bool value);
    // Only the bool of `step` among the step bools is set.
    void show_step(int32_t step);
    const std::string& step_name(int32_t step);

    // "hit1".."hitN", built once per max_combo rather than every idle frame.
    std::vector<std::string> step_names_;
};
