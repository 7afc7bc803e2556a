#include "scenes/fpgame/fp_autopilot.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/button.h"
#include "game/combat/ai/ai_health.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/player/combat_input/block_event_controller.h"
#include "game/player/combat_input/combo_system.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/mouse_look.h"
#include "scenes/fpgame/fp_round.h"

using namespace engine;

namespace scenes::fpgame {

namespace {

// Chasers are cut about the chest.
constexpr float kAimHeight = 1.0f;
// The share of a chaser's swing from which the block goes up (held long enough to stop the whole
// blow when it lands) and after which the blow is spent.
constexpr float kRaiseBlock = 0.15f;
constexpr float kSwingSpent = 0.5f;

// False for a missing button as well as for a refused click, so after() can try again on the next
// frame.
bool press(Button* button) { return button && button->click(); }

bool standing(const AI_Health& health) { return !health.isDead && health.object().active_in_hierarchy(); }

}  // namespace

void FpAutopilot::start() {
    round_ = runtime().find_first<FpArenaRound>();
    block_button_ = runtime().find_first<Block_Event_Controller>();
    if (Object* attack = runtime().find_object("Attack_Button")) attack_button_ = attack->get<Button>();
}

// Both inputs are held until released; without this the walk key would stay down after the script
// stops.
void FpAutopilot::on_disable() {
    walk(false);
    block(false);
}

void FpAutopilot::update() {
    if (pressed_ || !round_ || !Brask::Player::HealthManager::HasReference()) return;
    if (Brask::Player::HealthManager::Instance().isDead) {
        after(false);
        return;
    }
    if (round_->cleared()) {
        after(true);
        return;
    }
    try_moves();
    fight();
}

void FpAutopilot::try_moves() {
    // Each step: from when (seconds into the arena) it starts; the input goes down then and up
    // at the next step's start.
    struct Step {
        float at;
        bool key;
        Key k;
        MouseButton button;
    };
    // The jump comes first, while the chasers are far: landing on one's head would stand the
    // player on it.
    static constexpr Step kSteps[] = {{0.2f, true, Key::Space, MouseButton::Left},
                                      {0.3f, true, Key::Digit1, MouseButton::Left},
                                      {1.1f, true, Key::Digit3, MouseButton::Left},
                                      {1.9f, false, Key::Space, MouseButton::Right},
                                      {2.9f, false, Key::Space, MouseButton::Right}};
    constexpr int kCount = static_cast<int>(std::size(kSteps));
    if (move_ >= kCount) return;
    in_arena_ += runtime().delta_time();
    auto& feed = InputState::of(runtime()).feed();
    while (move_ < kCount && in_arena_ >= kSteps[move_].at) {
        if (move_ > 0) {
            const Step& done = kSteps[move_ - 1];
            if (done.key)
                feed.release(done.k);
            else
                feed.release(done.button);
        }
        const Step& next = kSteps[move_];
        // The last entry only lets go of the zoom.
        if (move_ + 1 < kCount) {
            if (next.key)
                feed.press(next.k);
            else
                feed.press(next.button);
        }
        ++move_;
    }
}

void FpAutopilot::after(bool cleared) {
    walk(false);
    block(false);
    // Unscaled time keeps the wait running even when game time is slowed or stopped. fight()
    // resets the sum, so it covers just the time since the last fighting frame.
    idle_ += runtime().unscaled_delta_time();
    if (idle_ < (cleared ? read_pause : death_pause)) return;
    if (cleared) {
        pressed_ = press(round_->continue_button.get());
    } else if (LevelManager_TransitionType::HasReference()) {
        pressed_ = press(LevelManager_TransitionType::Instance().reloadButton.get());
    }
}

// Measures on the ground plane, ignoring height. With nobody standing it returns null and leaves
// distance at the largest float; on a tie the earlier chaser wins. The caller must know that the
// round and the HealthManager exist, as update() checks.
Object* FpAutopilot::nearest_chaser(float& distance) const {
    distance = std::numeric_limits<float>::max();
    Object* best = nullptr;
    const Vec3 from = Brask::Player::HealthManager::Instance().transform().position();
    for (const Ref<Object>& chaser : round_->chasers) {
        const AI_Health* health = chaser ? chaser->get<AI_Health>() : nullptr;
        if (!health || !standing(*health)) continue;
        const Vec3 to = chaser->transform().position();
        const float d = std::hypot(to.x - from.x, to.z - from.z);
        if (d < distance) {
            distance = d;
            best = chaser.get();
        }
    }
    return best;
}

// Looks at all the chasers, not just the current target, so a blow from the side is blocked too.
// With a 2 second swing the answer is true from 0.3 s up to, but not including, 1.0 s.
bool FpAutopilot::threatened() const {
    const Vec3 from = Brask::Player::HealthManager::Instance().transform().position();
    for (const Ref<Object>& chaser : round_->chasers) {
        const AI_Health* health = chaser ? chaser->get<AI_Health>() : nullptr;
        if (!health || !standing(*health)) continue;
        const Vec3 to = chaser->transform().position();
        if (std::hypot(to.x - from.x, to.z - from.z) > threat_distance) continue;
        const Animator* animator = chaser->get<Animator>();
        if (!animator) continue;
        const StateView state = animator->current_state();
        const float t = state.normalized_time();
        if ((state.is_name("ATTACK1") || state.is_name("ATTACK2")) && t >= kRaiseBlock && t < kSwingSpent)
            return true;
    }
    return false;
}

void FpAutopilot::walk(bool on) {
    if (on == walking_) return;
    walking_ = on;
    auto& feed = InputState::of(runtime()).feed();
    if (on)
        feed.press(Key::W);
    else
        feed.release(Key::W);
}

void FpAutopilot::block(bool on) {
    Block_Event_Controller* button = block_button_.get();
    if (!button) return;
    // blocking_ stays false while the button cools down, and fight() asks again each frame, so the
    // press goes through on the first free frame if the threat still lasts.
    if (on && !blocking_) {
        // A press during the button's cooldown would be refused; the finger waits for it.
        if (button->isCoolingDown) return;
        blocking_ = true;
        button->on_pointer_down(PointerEvent{});
    } else if (!on && blocking_) {
        blocking_ = false;
        button->on_pointer_up(PointerEvent{});
    }
}

void FpAutopilot::fight() {
    idle_ = 0.0f;
    if (!Brask::Player::MouseLook::HasReference()) return;
    float distance = 0.0f;
    Object* target = nearest_chaser(distance);
    if (!target) {
        walk(false);
        block(false);
        return;
    }
    auto& look = Brask::Player::MouseLook::Instance();
    const Vec3 eye = look.transform().position();
    const Vec3 to = target->transform().position() + Vec3{0.0f, kAimHeight, 0.0f} - eye;
    // Yaw is 0 along +z and 90 along +x. Pitch is positive upward: a point 1 below the eye and 1
    // away gives -45.
    look.rotationX = std::atan2(to.x, to.z) * maths::kRad2Deg;
    look.rotationY = std::atan2(to.y, std::hypot(to.x, to.z)) * maths::kRad2Deg;

    const bool threat = threatened();
    block(threat);
    walk(!threat && distance > strike_distance);
    // Cutting begins half a unit before walking ends: at 2.2 the player does both, at 1.9 it
    // stands and cuts. The test is on blocking_, not threat, so while the block cools down the
    // player still cuts.
    if (blocking_ || distance > strike_distance + 0.5f) return;

    if (!ComboSystem::HasReference()) return;
    const ComboSystem& combo = ComboSystem::Instance();
    // The first cut may start at once; a later step is pressed only while the combo system is
    // listening for it.
    if (combo.currentComboStep != 0 && !combo.start_combo_detect) return;
    press(attack_button_.get());
}

}  // namespace scenes::fpgame
