#include "scenes/fpgame/fp_chaser.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/attack_animation.h"
#include "game/combat/ai/custom_melee_ai_1.h"
#include "game/combat/ai/custom_melee_ai_2.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/knockback_effect.h"
#include "game/combat/spawn/contact_point_detector.h"
#include "game/combat/spawn/label.h"
#include "game/combat/spawn/root.h"

using namespace engine;

namespace scenes::fpgame {

std::shared_ptr<AnimatorController> chaser_controller(const ChaserBuild& build) {
    auto c = std::make_shared<AnimatorController>("Chaser");
    c->add_bool("ATTACK1");
    c->add_bool("ATTACK2");
    c->add_bool("BACKWARD");
    c->add_float("SPEED");
    c->add_state("Locomotion", AnimationClip("Walk", 1.0f, true));
    AnimationClip swing("Swing", build.swing_seconds);
    swing.add_event(build.hit_opens, "EnableAttack").add_event(build.hit_closes, "DisableAttack");
    c->add_state("ATTACK1", swing);
    const char* after_swing = build.recover_and_back_off ? "Recover" : "Locomotion";
    if (build.recover_and_back_off) c->add_state("Recover", AnimationClip("Recover", 0.8f));
    AnimationClip counter("Counter", build.counter_seconds);
    counter.add_event(build.hit_opens, "EnableAttack").add_event(build.hit_closes, "DisableAttack");
    c->add_state("ATTACK2", counter).add_behaviour<Attack_Animation>();
    c->add_state("HIT_BACK", AnimationClip("HitBack", 0.5f));
    if (build.recover_and_back_off) c->add_state("BACKWARD", AnimationClip("WalkBack", 1.0f, true));
    c->add_transition("Locomotion", "ATTACK1").when("ATTACK1");
    c->add_transition("ATTACK1", after_swing).exit_at(1.0f);
    if (build.recover_and_back_off) c->add_transition("Recover", "Locomotion").exit_at(1.0f);
    c->add_any_transition("ATTACK2").when("ATTACK2");
    c->add_transition("ATTACK2", after_swing).exit_at(1.0f);
    c->add_transition("HIT_BACK", "Locomotion").exit_at(1.0f);
    if (build.recover_and_back_off) {
        c->add_transition("Locomotion", "BACKWARD").when("BACKWARD");
        c->add_transition("BACKWARD", "Locomotion").when_not("BACKWARD");
    }
    return c;
}

Prefab chaser_prefab(bool second_brain, const ChaserBuild& build, Object* target) {
    const Ref<Object> chased = target;
    return {second_brain ? "Hazmat_Chaser_2" : "Hazmat_Chaser_1",
            [second_brain, build, chased](Object& root) {
                Runtime& rt = root.runtime();
                root.set_layer(kChaserLayer);
                root.add<Root>();
                // The knife cuts only this suit.
                root.add<Label>().lable = "Injured_hazmat_suit";
                if (build.arena_tuning) {
                    auto& tag = root.add<Info_TAG>();
                    tag.factionID = 1;
                    tag.roletype = Info_TAG::role::Enemy;
                }
                auto& agent = root.add<NavAgent>();
                agent.set_stopping_distance(build.stopping_distance);
                if (const auto& speed = second_brain ? build.second_speed : build.first_speed)
                    agent.set_speed(*speed);
                if (build.arena_tuning) agent.set_radius(0.4f);
                auto& animator = root.add<Animator>(chaser_controller(build));
                auto& health = root.add<AI_Health>();
                health.animator = &animator;
                Object& point = rt.create_object("AttackPoint", &root);
                point.transform().set_local_position(Vec3{0.0f, 1.0f, build.reach});
                if (second_brain) {
                    auto& brain = root.add<Custom_Melee_AI_2>();
                    brain.agent = &agent;
                    brain.animator = &animator;
                    brain.target = chased.get();
                    if (build.chase_distance) brain.chase_distance = *build.chase_distance;
                    brain.targetLayer = build.target_mask;
                    if (build.arena_tuning) {
                        brain.infinite_hyperarmor = true;
                        brain.damageAmount = 25;
                    }
                    Object& side = rt.create_object("AttackPoint2", &root);
                    side.transform().set_local_position(Vec3{build.side, 1.0f, build.reach});
                    brain.attackPoints = {&point, &side};
                } else {
                    auto& brain = root.add<Custom_Melee_AI_1>();
                    brain.agent = &agent;
                    brain.animator = &animator;
                    brain.target = chased.get();
                    if (build.chase_distance) brain.chase_distance = *build.chase_distance;
                    brain.targetLayer = build.target_mask;
                    brain.attackPoint = &point;
                    if (build.arena_tuning) {
                        brain.enable_backward = true;
                        brain.enable_hyperarmor = true;
                    }
                }
                auto& knockback = root.add<KnockbackEffect>();
                knockback.agent = &agent;
                knockback.animator = &animator;

                Object& limb = rt.create_object("Body", &root);
                limb.set_layer(kChaserLayer);
                limb.transform().set_local_position(Vec3{0.0f, 1.0f, 0.0f});
                limb.add<SphereCollider>().set_radius(build.limb_radius);
                limb.add<RigidBody>().set_kinematic(true);
                limb.add<ContactPointDetector>();
            }};
}

}  // namespace scenes::fpgame
