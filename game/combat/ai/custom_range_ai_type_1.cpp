#include "game/combat/ai/custom_range_ai_type_1.h"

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
#include "game/combat/ai/custom_range_ai_attack_type_1.h"
#include "game/combat/ai/field_of_view.h"
#include "game/combat/ai/game_type_check.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/patrol.h"
#include "game/combat/ai/player_target.h"
#include "game/combat/spawn/ragdoll_manager.h"
#include "game/core/ui/health_ui_bar_2d_ui_slider_manager.h"
#include "game/player/feedback/player_health.h"

using combat_ai::kSpeedParameter;

namespace {

// The body turns toward the agent's next corner at this rate, whatever rotate_speed says.
constexpr float kSteeringTurnRate = 180.0f;
// The deceleration routine ends once "SPEED" is this close to 0.
constexpr float kStoppedSpeed = 0.01f;
const std::string kDefaultFireTag = "FIRE";

}  // namespace

void Custom_Range_AI_Type_1::awake() {
    self_aI_TAG = get<Info_TAG>();
    self_aI_Health_creeps = get<AI_Health_Creep>();
    self_aI_Health = get<AI_Health>();
}

void Custom_Range_AI_Type_1::start() {
    original_chase_distance = chase_distance;
    if (!selfcustom_range_AI_Attack_Type_1)
        engine::log::warning(object().name() + " has no Custom_Range_AI_Attack_Type_1 to shoot with.");
    if (!fieldofview) fieldofview = object().get_in_children<FieldOfView>();
    if (fieldofview) {
        target_status_ = fieldofview->OnTargetStatusChanged.connect(*this, [this] { OnTargetChanged(); });
    } else if (enable_when_detector_found_target) {
        engine::log::warning(object().name() + " has no FieldOfView to wake it.");
    }
    FindOpponent();
}

void Custom_Range_AI_Type_1::OnTargetChanged() {
    if (is_dead || !fieldofview || !fieldofview->find_target() || !enable_when_detector_found_target) return;
    on_off = true;
    chase_distance = std::numeric_limits<float>::infinity();
}

void Custom_Range_AI_Type_1::on_get_hit() {
    if (is_dead || !enable_ai_when_get_hit) return;
    on_off = true;
    chase_distance = std::numeric_limits<float>::infinity();
}

const std::string& Custom_Range_AI_Type_1::attack_tag() const {
    return selfcustom_range_AI_Attack_Type_1 ? selfcustom_range_AI_Attack_Type_1->attack_stats_tag
                                             : kDefaultFireTag;
}

void Custom_Range_AI_Type_1::reset_all_trigger() {
    if (animator) animator->reset_trigger(switch_to_blendtree_animation_trigger);
}

void Custom_Range_AI_Type_1::fire_blend_tree_trigger() {
    reset_all_trigger();
    if (animator) animator->set_trigger(switch_to_blendtree_animation_trigger);
}

void Custom_Range_AI_Type_1::enter_stopped() {
    if (currentState == State::Stopped) return;
    currentState = State::Stopped;
    blend_timer = 0.0f;
}

void Custom_Range_AI_Type_1::reset() {
    engine::log::info("reset");
    set_enabled(true);
    lockedTarget.reset();
    target_Opponent.reset();
    foundTarget.clear();
    ignoreList.clear();
    isInChasingDistance = is_stop_move = is_dead = is_look_at = isChasing = isInShootDistance = false;
    wasblend_delay_Enabled = is_in_blend_tree_stats = is_in_attack_stats = false;
    no_opponent = true;
    distanceToTarget = std::numeric_limits<float>::max();
    // A copy reset on its first hand-out has not taken its range yet; it still has it.
    if (started()) chase_distance = original_chase_distance;
    lastActionTime = 0.0f;
    if (agent) {
        agent->set_stopped(false);
        agent->clear_path();
    }
    if (animator) animator->play(blendtree_animation_tag);
    reset_all_trigger();
    if (Custom_Range_AI_Attack_Type_1* attack = selfcustom_range_AI_Attack_Type_1.get()) {
        if (animator) animator->reset_trigger(attack->fire_animation_name);
        // An action cut short by the death is over; one still running keeps its flags.
        if (!attack->action_running()) {
            attack->clear_finished_action();
            ai_start_handle_range_action = false;
        }
    }
}

void Custom_Range_AI_Type_1::revive() {
    if (!self_aI_TAG) self_aI_TAG = get<Info_TAG>();
    if (!self_aI_TAG || self_aI_TAG->roletype != Info_TAG::role::Player) return;
    reset();
    foundTarget.clear();
    no_opponent = true;
    target_Opponent.reset();
    isChasing = false;
    isInShootDistance = false;
    if (self_aI_Health) self_aI_Health->init();
    if (auto* combo = get<Custom_Combo_AI_Attack_Type_1>()) combo->reset();
    if (animator) animator->set_enabled(true);
    if (auto* ragdoll = get<RagdollManager>()) {
        ragdoll->reset();
    } else {
        engine::log::warning(object().name() + " has no RagdollManager to get up from.");
    }
    if (Health_UI_Bar_2D_ui_Slider_Manager::HasReference()) {
        Health_UI_Bar_2D_ui_Slider_Manager& bar = Health_UI_Bar_2D_ui_Slider_Manager::Instance();
        bar.currentHealth = bar.isDebugMode ? static_cast<float>(bar.debuggmaxHealth) : bar.maxHealth;
        bar.UpdateHealthBar();
    }
    if (agent) agent->set_enabled(true);
    for (Custom_Combo_AI_Type_1* brain : runtime().find_all<Custom_Combo_AI_Type_1>()) {
        engine::log::info(brain->object().name());
        brain->ignoreList.clear();
    }
    on_off = true;
}

void Custom_Range_AI_Type_1::stop_ai() {
    if (patrol) patrol->stop_patrol();
    on_off = false;
    if (animator) {
        const std::string* fire = selfcustom_range_AI_Attack_Type_1
                                      ? &selfcustom_range_AI_Attack_Type_1->fire_animation_name
                                      : &kDefaultFireTag;
        animator->reset_trigger(*fire);
        if (!animator->current_state(0).has_tag(blendtree_animation_tag)) {
            animator->reset_trigger(*fire);
            animator->set_trigger(switch_to_blendtree_animation_trigger);
        }
    }
    stopMoveCoroutine.stop();
    stopMoveCoroutine = start_routine(decelerate());
}

void Custom_Range_AI_Type_1::enable_ai() {
    stopMoveCoroutine.stop();
    if (selfcustom_range_AI_Attack_Type_1) selfcustom_range_AI_Attack_Type_1->reset();
    lastActionTime = 0.0f;
    on_off = true;
    if (patrol) patrol->continue_patrol();
}

engine::Routine Custom_Range_AI_Type_1::decelerate() {
    engine::log::info("chase2");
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

void Custom_Range_AI_Type_1::chase() {
    if (animator)
        combat_ai::ease_float(*animator, kSpeedParameter, 1.0f, chase_accleration, runtime().delta_time());
}

void Custom_Range_AI_Type_1::stop_move() {
    if (!agent || !agent->active_and_enabled()) return;
    isChasing = false;
    is_stop_move = true;
    if (!animator) return;
    const float speed =
        combat_ai::ease_float(*animator, kSpeedParameter, 0.0f, stop_accleration, runtime().delta_time());
    if (engine::maths::approximately(speed, 0.0f)) agent->clear_path();
}

bool Custom_Range_AI_Type_1::ignored(const engine::Object& target) const {
    return std::any_of(ignoreList.begin(), ignoreList.end(),
                       [&](const engine::Ref<engine::Object>& o) { return o.get() == &target; });
}

void Custom_Range_AI_Type_1::forget_revived() {
    // A player revived by some other path than a fighter's revive is a target again.
    std::erase_if(ignoreList, [](const engine::Ref<engine::Object>& o) {
        if (!o) return true;
        const Player_Health* health = o->get<Player_Health>();
        return health && !health->isDead;
    });
}

void Custom_Range_AI_Type_1::FindOpponent() {
    if (!combat_ai::game_is(GameType::Prendak_3D_Shooting_Gun)) return;
    if (!self_aI_TAG) self_aI_TAG = get<Info_TAG>();
    if (!ignoreList.empty()) forget_revived();

    if (engine::Object* player = combat_ai::first_player(runtime())) {
        const Info_TAG* tag = player->get<Info_TAG>();
        const bool listed = std::any_of(foundTarget.begin(), foundTarget.end(),
                                        [&](const DistanceInfo& d) { return d.transform.get() == player; });
        if (tag && self_aI_TAG && tag->factionID != self_aI_TAG->factionID && !ignored(*player) && !listed) {
            foundTarget.push_back(
                {player, engine::maths::distance(transform().position(), player->transform().position())});
        }
    }

    target_Opponent.reset();
    float best = 0.0f;
    std::erase_if(foundTarget, [](const DistanceInfo& d) { return !d.transform; });
    for (const DistanceInfo& entry : foundTarget) {
        engine::Object& candidate = *entry.transform;
        const Player_Health* health = candidate.get<Player_Health>();
        if (!health) {
            engine::log::warning("component is missing on " + candidate.name());
            continue;
        }
        if (health->isDead) {
            if (!ignored(candidate)) ignoreList.emplace_back(&candidate);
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

bool Custom_Range_AI_Type_1::target_dead(const engine::Object& target) const {
    if (const auto* h = target.get<AI_Health>(); h && h->isDead) return true;
    if (const auto* h = target.get<AI_Health_Creep>(); h && h->isDead) return true;
    if (const auto* h = target.get<Player_Health>(); h && h->isDead) return true;
    return false;
}

void Custom_Range_AI_Type_1::update() {
    const engine::InputState& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::R)) revive();
    if (enable_debugg_model) {
        if (input.pressed(engine::Key::S)) stop_ai();
        if (input.pressed(engine::Key::E)) enable_ai();
    }
    if (!on_off || is_dead) return;
    step();
}

void Custom_Range_AI_Type_1::step() {
    const float dt = runtime().delta_time();
    engine::Transform& body = transform();
    Custom_Range_AI_Attack_Type_1* attack = selfcustom_range_AI_Attack_Type_1.get();

    // Where the animator stands.
    if (animator) {
        const engine::StateView state = animator->current_state(0);
        is_in_blend_tree_stats = state.has_tag(blendtree_animation_tag);
        is_in_attack_stats = state.has_tag(attack_tag());
    }

    // The target, with or without lock-on.
    if (!lockOntoTarget) {
        FindOpponent();
    } else if (!lockedTarget || target_dead(*lockedTarget)) {
        FindOpponent();
        lockedTarget = target_Opponent;
    } else {
        distanceToTarget = engine::maths::distance(body.position(), lockedTarget->transform().position());
        if (distanceToTarget > chase_distance) lockedTarget.reset();
    }

    // Distance to it, or letting go of the fight.
    if (target_Opponent) {
        no_opponent = false;
        distanceToTarget = engine::maths::distance(body.position(), target_Opponent->transform().position());
        // A brain that halted for want of a target walks again once it has one.
        if (agent && agent->stopped()) agent->set_stopped(false);
    } else {
        no_opponent = true;
        is_look_at = false;
        distanceToTarget = std::numeric_limits<float>::max();
        if (is_in_attack_stats) {
            fire_blend_tree_trigger();
            if (attack) attack->stop_attack();
        }
    }

    // Shooting distance and chase range.
    isInShootDistance = distanceToTarget <= vaild_shooting_distance + stop_distanceBuffer;
    isInChasingDistance = distanceToTarget <= chase_distance;
    if (isInChasingDistance) {
        is_look_at = true;
    } else {
        is_look_at = false;
        if (!patrol) stop_move();
        if (is_in_attack_stats) fire_blend_tree_trigger();
    }

    // Nothing to fight.
    if (!target_Opponent && no_opponent) {
        if (agent) agent->set_stopped(true);
        stop_move();
        if (attack) attack->stop_attack();
        is_look_at = false;
        return;
    }

    // Face the target, or follow the agent's corners while chasing.
    if (target_Opponent && isInChasingDistance) {
        if (!wasblend_delay_Enabled) {
            wasblend_delay_Enabled = true;
            lastActionTime = 0.0f;
        }
        engine::Vec3 to_target = target_Opponent->transform().position() - body.position();
        if (lockYAxis) to_target = combat_ai::flattened(to_target);
        if (!agent || !agent->has_path()) {
            combat_ai::turn_towards(body, to_target, rotate_speed * dt);
        } else if (ai_start_handle_range_action) {
            combat_ai::turn_towards(body, to_target, aim_rotate_speed * dt);
        } else if (isChasing) {
            combat_ai::turn_towards(body, agent->steering_target() - body.position(), kSteeringTurnRate * dt);
            if (engine::maths::distance(body.position(), agent->destination()) < agent->radius())
                agent->clear_path();
        }
    }

    if (ai_start_handle_range_action) {
        // Stand and shoot until the action and the wait after it are over.
        isChasing = false;
        stop_move();
        enter_stopped();
        if (enable_attack) action_hand_off();
        return;
    }

    if (!isInChasingDistance) return;
    if (isInShootDistance && fieldofview && fieldofview->find_target()) {
        engine::log::info("find aa a");
        ai_start_handle_range_action = true;
    } else if (enable_chase) {
        if (currentState != State::Chasing) {
            currentState = State::Chasing;
            if (!is_in_blend_tree_stats) fire_blend_tree_trigger();
        }
        chase();
        isChasing = true;
        if (agent && agent->active_and_enabled() && target_Opponent)
            agent->set_destination(target_Opponent->transform().position());
    }
}

void Custom_Range_AI_Type_1::action_hand_off() {
    Custom_Range_AI_Attack_Type_1* attack = selfcustom_range_AI_Attack_Type_1.get();
    if (is_in_blend_tree_stats) reset_all_trigger();
    // A fighter with both healths asks once: the first call marks the action under way.
    const auto act = [attack] {
        if (attack && !attack->is_on_action && !attack->waiting_next_action) attack->on_range_action();
    };
    if (self_aI_Health) {
        if (self_aI_Health->isDead) {
            is_dead = true;
        } else {
            is_dead = false;
            act();
            no_opponent = false;
        }
    }
    if (self_aI_Health_creeps) {
        if (self_aI_Health_creeps->isDead) {
            is_dead = true;
        } else {
            is_dead = false;
            act();
            no_opponent = false;
        }
    }
}
