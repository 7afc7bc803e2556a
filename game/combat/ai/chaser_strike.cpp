#include "game/combat/ai/chaser_strike.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/combat/ai/brain_motion.h"
#include "game/core/hit_feedback_ports.h"
#include "game/core/sibling_ports.h"

namespace chaser {

bool StruckSet::contains(const PlayerHealthPort& target) const {
    return std::any_of(struck_.begin(), struck_.end(),
                       [&target](const auto& ref) { return ref.get() == &target; });
}

void StruckSet::add(PlayerHealthPort& target) {
    if (!contains(target)) struck_.emplace_back(target);
}

void strike_around(engine::Runtime& runtime, const engine::Vec3& point, float range, engine::LayerMask mask,
                   int32_t damage, StruckSet& struck, std::vector<engine::Collider*>& scratch) {
    engine::PhysicsWorld::of(runtime).overlap_sphere(scratch, point, range, mask);
    for (engine::Collider* collider : scratch) {
        auto* target = collider->object().get<PlayerHealthPort>();
        if (!target || struck.contains(*target)) continue;
        struck.add(*target);
        strike_player(*target, damage);
    }
}

namespace {

void wound(PlayerHealthPort& target, int32_t damage) {
    target.takeDamage(damage);
    if (SpaceHealthBarPort::HasReference())
        SpaceHealthBarPort::Instance().Apply_Damage_to_2d_health_bar(damage);
    if (HurtScreenPort::HasReference()) HurtScreenPort::Instance().screen_flash();
}

void shake_camera() {
    if (CameraShakerPort* shaker = CameraShakerPort::current()) shaker->shake_once();
}

}  // namespace

void strike_player(PlayerHealthPort& target, int32_t damage) {
    // A scene without the block button cannot block.
    const bool blocking = BlockPort::HasReference() && BlockPort::Instance().is_blocking();
    if (!blocking) {
        wound(target, damage);
        shake_camera();
        return;
    }
    shake_camera();
    const float reduction = BlockPort::Instance().GetDamageReductionPercentage();
    // A reduction past 1 would turn the blow into healing; it blocks everything instead.
    if (reduction >= 1.0f) return;
    engine::log::info(engine::text::float_text(reduction));
    wound(target, engine::maths::round_to_int((1.0f - reduction) * static_cast<float>(damage)));
}

void walk(engine::NavAgent& agent, engine::Animator* animator, engine::Transform& body, Walk w, float now,
          float dt) {
    if (!agent.has_path()) return;
    const engine::Vec3 direction =
        engine::maths::normalize_safe(combat_ai::flattened(agent.steering_target() - body.position()));
    const float stopping = agent.stopping_distance();
    // Stopping goes by the distance to the target, resuming by the length left on the path. With a
    // stopping distance of 2, a buffer of 0.5 and a delay of 1, the chaser stops at 2 and walks
    // again only past 2.5 and more than one second after the stop.
    if (!w.stop_chase) {
        if (!agent.path_pending() && w.distanceTotarget <= stopping) {
            w.stop_chase = true;
            w.lastStateChangeTime = now;
        }
    } else if (agent.remaining_distance() > stopping + w.stoppingBuffer &&
               now - w.lastStateChangeTime > w.stateChangeDelay) {
        w.stop_chase = false;
        w.lastStateChangeTime = now;
    }
    if (animator) {
        if (w.stop_chase) {
            const float speed =
                combat_ai::ease_float(*animator, combat_ai::kSpeedParameter, 0.0f, w.stop_accleration, dt);
            // Without a path the next call returns at the top, so a halted chaser neither eases
            // nor turns until the agent has a path again.
            if (engine::maths::approximately(speed, 0.0f)) agent.clear_path();
        } else {
            combat_ai::ease_float(*animator, combat_ai::kSpeedParameter, 1.0f, w.start_accleration, dt);
        }
    }
    if (direction != engine::Vec3{0.0f}) combat_ai::turn_towards(body, direction, w.rotate_speed * dt);
}

void set_flag(engine::Animator* animator, const char* name, bool value) {
    if (animator && animator->get_bool(name) != value) animator->set_bool(name, value);
}

}  // namespace chaser
