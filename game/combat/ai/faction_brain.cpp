#include "game/combat/ai/faction_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/nav/nav_agent.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/brain_motion.h"
#include "game/combat/ai/custom_combo_ai_attack_type_1.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/field_of_view.h"
#include "game/combat/ai/game_type_check.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/patrol.h"
#include "game/combat/ai/player_target.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/core/shooter_player_health.h"

using combat_ai::kSpeedParameter;

namespace combat_ai {

namespace {

// The deceleration routine ends once "SPEED" is this close to 0.
constexpr float kStoppedSpeed = 0.01f;

}  // namespace

// Compares object identity, so an empty reference in the list never matches.
bool listed(const std::vector<engine::Ref<engine::Object>>& list, const engine::Object& target) {
    return std::any_of(list.begin(), list.end(),
                       [&](const engine::Ref<engine::Object>& o) { return o.get() == &target; });
}

void get_up(engine::Script& fighter) {
    if (auto* ragdoll = fighter.get<RagdollManager>()) {
        ragdoll->reset();
    } else {
        engine::log::warning(fighter.object().name() + " has no RagdollManager to get up from.");
    }
}

void forget_all_ignored(engine::Runtime& runtime) {
    for (Custom_Combo_AI_Type_1* brain : runtime.find_all<Custom_Combo_AI_Type_1>()) {
        engine::log::info(brain->object().name());
        brain->ignoreList.clear();
    }
}

// A tag missing here is looked up again by FindOpponent and revive; the two healths are not.
void FactionBrain::awake() {
    self_aI_TAG = get<Info_TAG>();
    self_aI_Health_creeps = get<AI_Health_Creep>();
    self_aI_Health = get<AI_Health>();
}

void FactionBrain::start() {
    // Taken first, so a brain without a view cone still gets its range back on reset.
    original_chase_distance = chase_distance;
    if (!fieldofview) fieldofview = object().get_in_children<FieldOfView>();
    if (fieldofview) {
        target_status_ = fieldofview->OnTargetStatusChanged.connect(*this, [this] { OnTargetChanged(); });
    } else if (enable_when_detector_found_target) {
        engine::log::warning(object().name() + " has no FieldOfView to wake it.");
    }
    FindOpponent();
}

// The signal is raised for a lost target too, so find_target() filters that case out: losing sight
// does not switch the brain off.
void FactionBrain::OnTargetChanged() {
    if (is_dead || !fieldofview || !fieldofview->find_target() || !enable_when_detector_found_target) return;
    on_off = true;
    // With an infinite range the distance check in track_target can no longer drop a locked
    // target.
    chase_distance = std::numeric_limits<float>::infinity();
}

void FactionBrain::on_get_hit() {
    if (is_dead || !enable_ai_when_get_hit) return;
    on_off = true;
    chase_distance = std::numeric_limits<float>::infinity();
}

void FactionBrain::reset_all_trigger() {
    if (animator) animator->reset_trigger(switch_to_blendtree_animation_trigger);
}

// The reset has to come first, or it would wipe the trigger just set. It is a virtual call, so an
// override's own triggers are cleared as well.
void FactionBrain::fire_blend_tree_trigger() {
    reset_all_trigger();
    if (animator) animator->set_trigger(switch_to_blendtree_animation_trigger);
}

void FactionBrain::enter_stopped() {
    // Calling this again while already stopped must not restart blend_timer.
    if (currentState == State::Stopped) return;
    currentState = State::Stopped;
    blend_timer = 0.0f;
}

void FactionBrain::reset() {
    engine::log::info("reset");
    set_enabled(true);
    lockedTarget.reset();
    target_Opponent.reset();
    foundTarget.clear();
    ignoreList.clear();
    isInChasingDistance = is_stop_move = is_dead = is_look_at = isChasing = false;
    is_in_blend_tree_stats = is_in_attack_stats = false;
    no_opponent = true;
    distanceToTarget = std::numeric_limits<float>::max();
    // A copy reset on its first hand-out has not taken its range yet; it still has it.
    if (started()) chase_distance = original_chase_distance;
    lastActionTime = 0.0f;
    if (agent) {
        agent->set_stopped(false);
        agent->clear_path();
    }
    // The locomotion state is entered directly, and triggers are cleared afterwards so that a
    // leftover one cannot pull the animator out of it.
    if (animator) animator->play(blendtree_animation_tag);
    reset_all_trigger();
}

// Fighters whose role is not Player are left untouched. The brain state is reset before health,
// attack, animator and ragdoll are restored, and on_off is set last because reset does not touch
// it.
void FactionBrain::revive() {
    if (!self_aI_TAG) self_aI_TAG = get<Info_TAG>();
    if (!self_aI_TAG || self_aI_TAG->roletype != Info_TAG::role::Player) return;
    reset();
    foundTarget.clear();
    no_opponent = true;
    target_Opponent.reset();
    isChasing = false;
    if (self_aI_Health) self_aI_Health->init();
    if (Custom_Combo_AI_Attack_Type_1* combo = revive_attack()) combo->reset();
    if (animator) animator->set_enabled(true);
    get_up(*this);
    // A scene may have no health bar, hence the check before Instance(). The bar is filled to its
    // debug maximum in debug mode, otherwise to its normal one.
    if (Health_UI_Bar_2D_ui_Slider_Manager::HasReference()) {
        Health_UI_Bar_2D_ui_Slider_Manager& bar = Health_UI_Bar_2D_ui_Slider_Manager::Instance();
        bar.currentHealth = bar.isDebugMode ? static_cast<float>(bar.debuggmaxHealth) : bar.maxHealth;
        bar.UpdateHealthBar();
    }
    if (agent) agent->set_enabled(true);
    forget_all_ignored(runtime());
    on_off = true;
}

// Clearing on_off first keeps later steps from easing "SPEED" up against the slowdown routine
// started at the end.
void FactionBrain::stop_ai() {
    if (patrol) patrol->stop_patrol();
    on_off = false;
    if (animator) {
        animator->reset_trigger(attack_trigger());
        // The blend-tree trigger is set only outside the locomotion state; inside it nothing would
        // need the switch, and the trigger could stay pending.
        if (!animator->current_state(0).has_tag(blendtree_animation_tag)) {
            animator->reset_trigger(attack_trigger());
            animator->set_trigger(switch_to_blendtree_animation_trigger);
        }
    }
    // A second stop replaces the running slowdown, so two routines never ease the same float in
    // one frame.
    stopMoveCoroutine.stop();
    stopMoveCoroutine = start_routine(decelerate());
}

void FactionBrain::enable_ai() {
    // Without this a slowdown still under way would go on pulling "SPEED" to 0 and then clear the
    // agent's path after the brain resumed.
    stopMoveCoroutine.stop();
    reset_attack_component();
    lastActionTime = 0.0f;
    on_off = true;
    if (patrol) patrol->continue_patrol();
}

// Eases once per frame and keeps the agent's path until the speed is below kStoppedSpeed, so a
// speed of 0.02 waits another frame while 0.009 clears the path and ends the routine.
engine::Routine FactionBrain::decelerate() {
    if (const char* line = stop_log_line()) engine::log::info(line);
    isChasing = false;
    is_stop_move = true;
    while (animator) {
        const float speed =
            combat_ai::ease_float(*animator, kSpeedParameter, 0.0f, stop_accleration, runtime().delta_time());
        if (std::abs(speed) < kStoppedSpeed) {
            if (agent) agent->clear_path();
            co_return;
        }
        co_await engine::next_frame();
    }
}

// One easing step towards 1 per call, so it has to be called every frame of a chase. It only
// drives the animation and sets neither a path nor isChasing.
void FactionBrain::chase() {
    if (animator)
        combat_ai::ease_float(*animator, kSpeedParameter, 1.0f, chase_accleration, runtime().delta_time());
}

// The per-frame counterpart of decelerate: each call eases one step towards 0, and the path is
// cleared only once the speed is practically 0. A missing or inactive agent leaves everything
// unchanged, flags included.
void FactionBrain::stop_move() {
    if (!agent || !agent->active_and_enabled()) return;
    isChasing = false;
    is_stop_move = true;
    if (!animator) return;
    const float speed =
        combat_ai::ease_float(*animator, kSpeedParameter, 0.0f, stop_accleration, runtime().delta_time());
    if (engine::maths::approximately(speed, 0.0f)) agent->clear_path();
}

void FactionBrain::forget_revived() {
    // A player revived by some other path than a fighter's revive is a target again.
    std::erase_if(ignoreList, [](const engine::Ref<engine::Object>& o) {
        if (!o) return true;
        const ShooterPlayerHealth* health = o->get<ShooterPlayerHealth>();
        return health && !health->isDead;
    });
}

void FactionBrain::FindOpponent() {
    if (!combat_ai::game_is(GameType::Prendak_3D_Shooting_Gun)) return;
    if (!self_aI_TAG) self_aI_TAG = get<Info_TAG>();
    if (!ignoreList.empty()) forget_revived();

    if (engine::Object* player = combat_ai::first_player(runtime())) {
        const Info_TAG* tag = player->get<Info_TAG>();
        const bool found = std::any_of(foundTarget.begin(), foundTarget.end(),
                                       [&](const DistanceInfo& d) { return d.transform.get() == player; });
        if (tag && self_aI_TAG && tag->factionID != self_aI_TAG->factionID && !listed(ignoreList, *player) &&
            !found) {
            foundTarget.push_back(
                {player, engine::maths::distance(transform().position(), player->transform().position())});
        }
    }

    target_Opponent.reset();
    float best = 0.0f;
    std::erase_if(foundTarget, [](const DistanceInfo& d) { return !d.transform; });
    for (const DistanceInfo& entry : foundTarget) {
        engine::Object& candidate = *entry.transform;
        const ShooterPlayerHealth* health = candidate.get<ShooterPlayerHealth>();
        if (!health) {
            engine::log::warning("component is missing on " + candidate.name());
            continue;
        }
        if (health->isDead) {
            if (!listed(ignoreList, candidate)) ignoreList.emplace_back(&candidate);
            continue;
        }
        if (!target_Opponent || entry.distance < best) {
            target_Opponent = &candidate;
            best = entry.distance;
        }
    }
    if (target_Opponent != lastOpponent.get()) lastOpponent = target_Opponent;
    if (lockOntoTarget && !lockedTarget) lockedTarget = target_Opponent;
}

bool FactionBrain::target_dead(const engine::Object& target) const {
    if (const auto* h = target.get<AI_Health>(); h && h->isDead) return true;
    if (const auto* h = target.get<AI_Health_Creep>(); h && h->isDead) return true;
    if (const auto* h = target.get<ShooterPlayerHealth>(); h && h->isDead) return true;
    return false;
}

void FactionBrain::update() {
    const engine::InputState& input = engine::InputState::of(runtime());
    // Read before the on_off and is_dead check, so a dead or stopped fighter can still be revived.
    if (input.pressed(engine::Key::R)) revive();
    if (enable_debugg_model) {
        if (input.pressed(engine::Key::S)) stop_ai();
        if (input.pressed(engine::Key::E)) enable_ai();
    }
    if (!on_off || is_dead) return;
    step();
}

void FactionBrain::track_target() {
    const engine::Transform& body = transform();

    if (animator) {
        const engine::StateView state = animator->current_state(0);
        is_in_blend_tree_stats = state.has_tag(blendtree_animation_tag);
        is_in_attack_stats = state.has_tag(attack_tag());
    }

    // Without lock-on the target is searched anew every step. With it, the search runs only when
    // the lock is empty or its target is dead.
    if (!lockOntoTarget) {
        FindOpponent();
    } else if (!lockedTarget || target_dead(*lockedTarget)) {
        FindOpponent();
        // FindOpponent does not overwrite an existing lock, so the dead one is replaced here, by
        // nothing if no target was found.
        lockedTarget = target_Opponent;
    } else {
        distanceToTarget = engine::maths::distance(body.position(), lockedTarget->transform().position());
        // At a chase_distance of 50, a target 60 away loses the lock, but target_Opponent still
        // serves this step; the next one searches again.
        if (distanceToTarget > chase_distance) lockedTarget.reset();
    }

    if (target_Opponent) {
        no_opponent = false;
        distanceToTarget = engine::maths::distance(body.position(), target_Opponent->transform().position());
        // A brain that halted for want of a target walks again once it has one.
        if (agent && agent->stopped()) agent->set_stopped(false);
    } else {
        no_opponent = true;
        is_look_at = false;
        distanceToTarget = std::numeric_limits<float>::max();
        // Only a fighter caught in an attack state needs the switch back to locomotion.
        if (is_in_attack_stats) {
            fire_blend_tree_trigger();
            stop_attack_component();
        }
    }
}

bool FactionBrain::stand_down_without_target() {
    // no_opponent comes from track_target, which therefore has to run earlier in the step.
    if (target_Opponent || !no_opponent) return false;
    // track_target lifts this halt as soon as there is a target again.
    if (agent) agent->set_stopped(true);
    stop_move();
    stop_attack_component();
    is_look_at = false;
    return true;
}

// A fighter with neither health never attacks. Once is_dead is set, update skips the step until a
// reset clears it.
void FactionBrain::hand_off_to_attack() {
    if (self_aI_Health) {
        if (self_aI_Health->isDead) {
            is_dead = true;
        } else {
            is_dead = false;
            act_on_target();
            no_opponent = false;
        }
    }
    if (self_aI_Health_creeps) {
        if (self_aI_Health_creeps->isDead) {
            is_dead = true;
        } else {
            is_dead = false;
            act_on_target();
            no_opponent = false;
        }
    }
}

}  // namespace combat_ai
