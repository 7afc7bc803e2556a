#include "scenes/shooter/ranged_creep.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "game/combat/ai/ai_foot_steep.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_range_ai_attack_type_1.h"
#include "game/combat/ai/custom_range_ai_type_1.h"
#include "game/combat/ai/field_of_view.h"
#include "game/combat/ai/health_bar_world_space_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/combat/spawn/auto_init.h"
#include "game/combat/spawn/contact_point_detector.h"
#include "game/combat/spawn/root.h"
#include "game/core/pool/pool_object_info.h"
#include "game/core/util/delayed_destroyer.h"
#include "game/core/util/look_at_camera.h"
#include "game/flow/loot_manager.h"
#include "scenes/shooter/shooter_scenes.h"

using namespace engine;

namespace scenes::shooter {

std::shared_ptr<AnimatorController> ranged_controller(bool footsteps) {
    auto c = std::make_shared<AnimatorController>("Ranged");
    c->add_float("SPEED");
    c->add_float("FIRE_SPEED", 1.0f);
    c->add_trigger("AIM");
    c->add_trigger("FIRE");
    c->add_trigger("SWITCH_TO_BLEND_TREE");
    AnimationClip walk("Locomotion", 1.0f, true);
    if (footsteps) walk.add_event(0.25f, "PlayFootstepSound").add_event(0.75f, "PlayFootstepSound");
    c->add_state("BLEND_TREE", walk).tag = "BLEND_TREE";
    c->add_state("Aim", AnimationClip("Aim", 1.0f, true)).tag = "AIM";
    ControllerState& fire = c->add_state("FIRE", AnimationClip("Fire", 0.5f));
    fire.tag = "FIRE";
    fire.speed_parameter = "FIRE_SPEED";
    c->add_transition("BLEND_TREE", "Aim").when("AIM");
    c->add_transition("FIRE", "Aim").exit_at(1.0f);
    c->add_any_transition("BLEND_TREE").when("SWITCH_TO_BLEND_TREE");
    return c;
}

void build_ranged_creep(Object& root, bool footsteps) {
    Runtime& rt = root.runtime();
    root.set_layer(kCreepLayer);
    auto& tag = root.add<Info_TAG>();
    tag.factionID = 1;
    tag.roletype = Info_TAG::role::Enemy;
    auto& agent = root.add<NavAgent>();
    agent.set_stopping_distance(2.0f);
    auto& animator = root.add<Animator>(ranged_controller(footsteps));
    auto& health = root.add<AI_Health_Creep>();
    health.animator = &animator;

    Object& muzzle = rt.create_object("Muzzle", &root);
    muzzle.transform().set_local_position(Vec3{0.0f, 1.0f, 0.0f});
    Object& eyes = rt.create_object("Eyes", &root);
    eyes.transform().set_local_position(Vec3{0.0f, 1.5f, 0.0f});
    auto& view = eyes.add<FieldOfView>();
    view.viewRadius = 30.0f;
    view.viewAngle = 90.0f;
    view.targetMask = 1u << kPlayerLayer;
    view.obstacleMask = 1u << kWallLayer;

    auto& brain = root.add<Custom_Range_AI_Type_1>();
    brain.agent = &agent;
    brain.animator = &animator;
    brain.fieldofview = &view;
    auto& attack = root.add<Custom_Range_AI_Attack_Type_1>();
    attack.custom_range_AI_Type_1 = &brain;
    brain.selfcustom_range_AI_Attack_Type_1 = &attack;
    attack.ray_start_point = &muzzle;
    attack.target_layerMask = 1u << kPlayerLayer;
    attack.obstacleLayerMask = 1u << kWallLayer;
    attack.impact_pool_tag = "Impact";
    attack.randomOffsetRange = 0.0f;
    attack.comboAnimations = {{"Fire", "FIRE_SPEED", 1.0f, 1.0f, {}}};
}

namespace {

// Pays about what a melee creep pays; it is harder to reach.
constexpr int32_t kRangedExperience = 40;

void level_parts(Object& root) {
    Runtime& rt = root.runtime();
    build_ranged_creep(root, true);
    root.add<Root>();
    root.add<Pool_Object_Info>().pool_object_pool_tag = "Reset_Camera_Man_Range_AI_1";
    auto* health = root.get<AI_Health_Creep>();

    // The gun's ray finds the creep through the body's contact detector.
    Object& body = rt.create_object("Body", &root);
    body.set_layer(kCreepLayer);
    body.transform().set_local_position(Vec3{0.0f, 1.0f, 0.0f});
    body.add<BoxCollider>().set_size(Vec3{0.8f, 1.8f, 0.8f});
    body.add<ContactPointDetector>();

    Object& text_point = rt.create_object("TextPoint", &root);
    text_point.transform().set_local_position(Vec3{0.0f, 2.2f, 0.0f});
    health->float_text_point = &text_point;

    auto& loot = root.add<Loot_Manager>();
    loot.coin_text_Prefab = "coin";
    loot.exp_text_Prefab = "exp";
    loot.my_exp_when_die = kRangedExperience;

    Object& bar_object = rt.create_object("HealthBar", &root);
    bar_object.transform().set_local_position(Vec3{0.0f, 2.4f, 0.0f});
    auto& bar = bar_object.add<Health_Bar_World_Space_Manager>();
    bar.aI_Health_Creep = health;
    bar.canvasGroup = &bar_object.add<CanvasGroup>();
    bar.health_bar_slider = &rt.create_object("Front", &bar_object).add<Slider>();
    bar.health_fade_bar_slider = &rt.create_object("Fade", &bar_object).add<Slider>();
    bar_object.add<Look_At_Camera>();

    auto& steps = root.add<AI_Foot_Steep>();
    steps.audioSource = &root.add<AudioSource>();
    steps.animator = root.get<Animator>();
    steps.footstepSounds = {make_audio_clip("creep_step", 0.2f)};

    health->custom_Range_AI_Type_1 = root.get<Custom_Range_AI_Type_1>();
    health->loot_Manager = &loot;
    // No limbs to throw: the fall is the animator stopping. The body is cleared away after it.
    root.add<RagdollManager>().animator = root.get<Animator>();
    root.add<DelayedDestroyer>();

    auto& setup = root.add<Auto_Init>();
    setup.auto_init = true;
    setup.aI_Health_Creep = health;
    setup.health_Bar_World_Space_Manager = &bar;
    setup.loot_Manager = &loot;
    setup.custom_Range_AI_Attack_Type_1 = root.get<Custom_Range_AI_Attack_Type_1>();
}

}  // namespace

Prefab ranged_creep_prefab() { return {"Ranged_Creep", level_parts}; }

}  // namespace scenes::shooter
