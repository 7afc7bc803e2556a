#include "scenes/shooter/melee_creep.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_combo_ai_attack_type_1.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/extra_combo.h"
#include "game/combat/ai/field_of_view.h"
#include "game/combat/ai/frozen_debuff.h"
#include "game/combat/ai/health_bar_world_space_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/patrol.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/combat/pooler_object_reset.h"
#include "game/combat/spawn/contact_point_detector.h"
#include "game/combat/spawn/root.h"
#include "game/core/pool/pool_object_info.h"
#include "game/flow/loot_manager.h"
#include "scenes/shooter/shooter_scenes.h"

using namespace engine;

namespace scenes::shooter {

// Makes a new controller on each call, so creeps share no state through it. A punch starts from
// the blend tree on "ATTACK", and both attacks fall back to the blend tree when they end.
std::shared_ptr<AnimatorController> melee_controller() {
    auto c = std::make_shared<AnimatorController>("Melee");
    c->add_float("SPEED");
    c->add_trigger("ATTACK");
    c->add_trigger("SWITCH_TO_BLEND_TREE");
    c->add_trigger("EXTRA_COMBO");
    // The speed floats start at 1, so the attacks run at their clips' own length until a script
    // writes another value.
    c->add_float("PUNCH_SPEED", 1.0f);
    c->add_float("KICK_SPEED", 1.0f);

    c->add_state("BLEND_TREE", AnimationClip("Locomotion", 1.0f, true)).tag = "BLEND_TREE";
    AnimationClip punch("Punch1", 1.0f);
    // Both events carry the combo number, 1 here and 2 on the kick, in the order of
    // comboAnimations in build_melee_creep.
    punch.add_event(0.3f, "oAttackAnimationEvent", 1).add_event(0.5f, "on_apply_damage", 1);
    ControllerState& punch_state = c->add_state("Punch1", punch);
    punch_state.tag = "ATTACK";
    punch_state.speed_parameter = "PUNCH_SPEED";
    AnimationClip kick("Kick2", 1.2f);
    kick.add_event(0.3f, "oAttackAnimationEvent", 2).add_event(0.5f, "on_apply_damage", 2);
    ControllerState& kick_state = c->add_state("Kick2", kick);
    kick_state.tag = "ATTACK";
    kick_state.speed_parameter = "KICK_SPEED";

    c->add_transition("BLEND_TREE", "Punch1").when("ATTACK");
    // No trigger is needed here: reaching the end of the clip is the condition.
    c->add_transition("Punch1", "BLEND_TREE").exit_at(1.0f);
    c->add_transition("Kick2", "BLEND_TREE").exit_at(1.0f);
    // Transitions from any state let the kick cut into a running punch, and let
    // "SWITCH_TO_BLEND_TREE" break off either attack.
    c->add_any_transition("Kick2").when("EXTRA_COMBO");
    c->add_any_transition("BLEND_TREE").when("SWITCH_TO_BLEND_TREE");
    return c;
}

namespace {

// Makes one ragdoll part under the given parent, placed relative to it. The creep layer matters:
// the gun and its bullets recognise enemies by that layer's mask.
Object& limb(Object& parent, const std::string& name, const Vec3& local) {
    Object& o = parent.runtime().create_object(name, &parent);
    o.set_layer(kCreepLayer);
    o.transform().set_local_position(local);
    o.add<SphereCollider>().set_radius(0.3f);
    o.add<RigidBody>();
    o.add<ContactPointDetector>();
    return o;
}

}  // namespace

// Expects a root that has none of these components yet. The pointers set here lead to parts of the
// same creep, so they belong to one hierarchy.
void build_melee_creep(Object& root, const MeleeCreepOptions& options) {
    Runtime& rt = root.runtime();
    root.set_layer(kCreepLayer);
    root.add<Root>();
    root.add<Pool_Object_Info>().pool_object_pool_tag = options.pool_tag;
    root.add<Pooler_Object_Reset>();
    auto& tag = root.add<Info_TAG>();
    // The default faction is 1, while the player is built with 0.
    tag.factionID = options.faction;
    tag.roletype = Info_TAG::role::Enemy;

    auto& agent = root.add<NavAgent>();
    agent.set_stopping_distance(2.0f);
    auto& animator = root.add<Animator>(melee_controller());

    Object& text_point = rt.create_object("TextPoint", &root);
    text_point.transform().set_local_position(Vec3{0.0f, 2.2f, 0.0f});
    auto& health = root.add<AI_Health_Creep>();
    health.animator = &animator;
    health.float_text_point = &text_point;

    auto& brain = root.add<Custom_Combo_AI_Type_1>();
    brain.agent = &agent;
    brain.animator = &animator;
    auto& attack = root.add<Custom_Combo_AI_Attack_Type_1>();
    attack.custom_Combo_AI_IO_Type_1 = &brain;
    // The names must match the states and floats of melee_controller() letter for letter, and the
    // order gives the combo numbers.
    attack.comboAnimations = {{"Punch1", "PUNCH_SPEED", 1.0f, 1.0f, {}},
                              {"Kick2", "KICK_SPEED", 1.0f, 1.0f, {}}};
    attack.damage_text_Prefab = "damage";
    // Without the option the pointer is left unset, though the controller still has the "Kick2"
    // state.
    if (options.extra_combo) attack.extra_Combo = &root.add<Extra_combo>();

    auto& loot = root.add<Loot_Manager>();
    loot.coin_text_Prefab = "coin";
    loot.exp_text_Prefab = "exp";
    Object& bar_object = rt.create_object("HealthBar", &root);
    bar_object.transform().set_local_position(Vec3{0.0f, 2.4f, 0.0f});
    auto& bar = bar_object.add<Health_Bar_World_Space_Manager>();
    bar.aI_Health_Creep = &health;
    bar.canvasGroup = &bar_object.add<CanvasGroup>();
    bar.health_bar_slider = &rt.create_object("Front", &bar_object).add<Slider>();
    bar.health_fade_bar_slider = &rt.create_object("Fade", &bar_object).add<Slider>();

    // The offsets add up along the chain: hips at 1.0, spine at 1.4 and head at 1.85 above the
    // root.
    Object& hips = limb(root, "Hips", Vec3{0.0f, 1.0f, 0.0f});
    Object& spine = limb(hips, "Spine", Vec3{0.0f, 0.4f, 0.0f});
    limb(spine, "Head", Vec3{0.0f, 0.45f, 0.0f}).set_tag("Head");
    root.add<RagdollManager>().animator = &animator;

    if (options.view_cone) {
        Object& eyes = rt.create_object("Eyes", &root);
        eyes.transform().set_local_position(Vec3{0.0f, 1.5f, 0.0f});
        auto& view = eyes.add<FieldOfView>();
        view.viewRadius = 20.0f;
        view.viewAngle = 90.0f;
        // The masks hold one bit per layer, so the layer number has to be shifted; the bare number
        // would select other layers.
        view.targetMask = 1u << kPlayerLayer;
        view.obstacleMask = 1u << kWallLayer;
        brain.fieldofview = &view;
        brain.enable_when_detector_found_target = true;
    }
    if (options.patrol) {
        auto& patrol = root.add<Patrol>();
        patrol.custom_Melee_Combo_AI_Type_1 = &brain;
        patrol.patrol_on_off = true;
        // Brain and patrol point at each other, so both links have to be set together.
        brain.patrol = &patrol;
    }
    root.add<Frozen_Debuff>().animator = &animator;
}

}  // namespace scenes::shooter
