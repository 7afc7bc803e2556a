/*
 * Steps a melee combo through animator bools and ends it when the current clip has played out.
 * Attack starts or advances the step, the clip's combo_detect event opens the gate for the next
 * one, and caculate runs the timer and resets each frame. Blocking goes through the same reset, so
 * a block drops any combo in progress.
 */
#include "game/player/combat_input/combo_system.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

namespace {
const std::string kCombo = "combo";
const std::string kBlock = "BLOCK";
}  // namespace

void ComboSystem::awake() {
    // Registered by name so that animation clips can reach these methods.
    expose("combo_detect", [this] { combo_detect(); });
    expose("ResetAnimator_block_Bools", [this] { ResetAnimator_block_Bools(); });
}

void ComboSystem::start() {
    anim = get<engine::Animator>();
    comboTimer = -1.0f;
}

void ComboSystem::update() {
    if (enable_debugg) {
        const engine::InputState& input = engine::InputState::of(runtime());
        if (input.pressed(engine::MouseButton::Left)) Attack();
        if (input.pressed(engine::MouseButton::Right)) Block_animation_On();
    }
    caculate();
}

std::string ComboSystem::GetCurrentAnimationBasedOnStep(int32_t step) const {
    return "hit" + std::to_string(step);
}

const std::string& ComboSystem::step_name(int32_t step) {
    // Steps count from 1, so step must be at least 1. Asking for 3 on an empty list adds hit1,
    // hit2 and hit3 and returns index 2. Growth may move the strings, so don't hold the reference
    // across a call with a higher step.
    while (step_names_.size() < static_cast<std::size_t>(step))
        step_names_.push_back(GetCurrentAnimationBasedOnStep(static_cast<int32_t>(step_names_.size()) + 1));
    return step_names_[static_cast<std::size_t>(step - 1)];
}

void ComboSystem::set_bool(const std::string& name, bool value) {
    if (anim) anim->set_bool(name, value);
}

void ComboSystem::show_step(int32_t step) {
    for (int32_t i = 1; i <= max_combo; ++i) set_bool(step_name(i), false);
    set_bool(step_name(step), true);
    set_bool(kCombo, true);
}

void ComboSystem::Attack() {
    const int32_t s = currentComboStep;
    if (s < 0) return;
    if (s == 0) {
        currentComboStep = 1;
        comboTimer = comboMaxTime;
        set_bool(step_name(1), true);
        set_bool(kCombo, true);
    } else if (s < max_combo && comboTimer > 0.0f && start_combo_detect) {
        currentComboStep = s + 1;
        // Closed again at once, so one combo_detect event allows one advance however often the
        // button is pressed.
        start_combo_detect = false;
        comboTimer = comboMaxTime;
        show_step(currentComboStep);
    } else if (s == 1) {
        set_bool(step_name(1), true);
        set_bool(kCombo, true);
    } else {
        // The last step repeats; its timer is not renewed.
        show_step(s);
    }
}

void ComboSystem::caculate() {
    // Counts down only while positive; -1 marks a stopped timer. Running out does not end the
    // combo by itself, as the clip must also have finished.
    if (comboTimer > 0.0f) {
        comboTimer -= runtime().delta_time();
        if (comboTimer <= 0.0f && currentComboStep > 0) {
            const std::string& name = step_name(currentComboStep);
            if (CheckAnimationDone(name)) {
                engine::log::info(name);
                ResetAnimator_combo_Bools();
                comboTimer = -1.0f;
            }
        }
    }
    // While idle this runs every frame, so a late combo_detect event cannot leave the gate open
    // for the next combo. The test for a positive step also keeps step_name from being called with
    // 0.
    if (currentComboStep == 0 || (currentComboStep > 0 && CheckAnimationDone(step_name(currentComboStep))))
        ResetAnimator_combo_Bools();
    if (CheckAnimationDone(kBlock)) engine::log::info("fff");
}

void ComboSystem::ResetAnimator_combo_Bools() {
    for (int32_t i = 1; i <= max_combo; ++i) set_bool(step_name(i), false);
    set_bool(kCombo, false);
    comboTimer = -1.0f;
    currentComboStep = 0;
    start_combo_detect = false;
}

void ComboSystem::Block_animation_On() {
    // Puts the step back to 0 first, so an attack after the block starts again at hit1.
    ResetAnimator_combo_Bools();
    set_bool(kBlock, true);
    if (anim) anim->play("BLOCK_ON");
    is_blocking = true;
}

void ComboSystem::Block_animation_Off() {
    is_blocking = false;
    set_bool(kBlock, false);
}

void ComboSystem::ResetAnimator_block_Bools() {
    engine::log::info("ff");
    set_bool(kBlock, false);
}

bool ComboSystem::CheckAnimationDone(const std::string& name) const {
    if (!anim) return false;
    const engine::StateView state = anim->current_state(attack_animation_layer);
    // The name test matters: while the layer is still in another state, that state's finished time
    // must not count for this step.
    return state.is_name(name) && state.normalized_time() >= 1.0f;
}
