#include "scenes/fpgame/fp_scenes.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_animation.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_mover.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/attack_animation.h"
#include "game/combat/ai/custom_melee_ai_1.h"
#include "game/combat/ai/custom_melee_ai_2.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/knockback_effect.h"
#include "game/combat/melee/knife_trigger_fps.h"
#include "game/combat/spawn/contact_point_detector.h"
#include "game/combat/spawn/label.h"
#include "game/combat/spawn/root.h"
#include "game/core/audio/audio_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/flow/save_level_if_key_is_false.h"
#include "game/player/camera/camera_dead.h"
#include "game/player/camera/camera_shaker.h"
#include "game/player/combat_input/block_event_controller.h"
#include "game/player/combat_input/block_manager.h"
#include "game/player/combat_input/combo_system.h"
#include "game/player/controller/animation_event.h"
#include "game/player/controller/body_animator.h"
#include "game/player/controller/first_person_controller_manager.h"
#include "game/player/controller/footsteps_controller.h"
#include "game/player/controller/hands_controller.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/health_ui_bar_2d_space_manager.h"
#include "game/player/controller/long_press_handler.h"
#include "game/player/controller/mouse_look.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/script_manager.h"
#include "game/player/feedback/get_hurt_screen.h"
#include "game/player/feedback/player_out_of_boundary_death_trigger.h"
#include "game/player/feedback/show_dead_ui.h"
#include "game/services/analytics/ondrel.h"
#include "scenes/common/stage_rig.h"
#include "scenes/fpgame/fp_autopilot.h"
#include "scenes/fpgame/fp_round.h"

using namespace engine;

namespace scenes::fpgame {

namespace {

// Half the side of the square arena; walls stand just outside it.
constexpr float kArenaHalf = 14.0f;
// Where the player object rests over the floor (capsule half height + skin).
constexpr float kPlayerRest = 1.0f + 0.08f;
// The chasers cross the whole arena to reach the player.
constexpr float kChaseDistance = 60.0f;
// The first-person player's health: a full bar from the start.
constexpr int32_t kPlayerHealth = 200;

// Seconds a blood splash stays on a cut chaser.
constexpr double kBloodTime = 1.0;

struct AutopilotSwitch {
    bool on = true;
};

constexpr LayerMask kFloorMask = 1u << kFloorLayer;
constexpr LayerMask kPlayerMask = 1u << kPlayerLayer;
constexpr LayerMask kChaserMask = 1u << kChaserLayer;

void arena(Runtime& rt) {
    walled_arena(rt, kArenaHalf, kFloorLayer, kFloorLayer);

    // Whatever falls through the floor dies there.
    Object& pit = rt.create_object("OutOfBounds");
    pit.transform().set_position(Vec3{0.0f, -20.0f, 0.0f});
    auto& volume = pit.add<BoxCollider>();
    volume.set_size(Vec3{200.0f, 10.0f, 200.0f});
    volume.set_trigger(true);
    pit.add<Brask::Systems::Player_OutOfBoundary_Death_Trigger>().triggerLayerMask = kPlayerMask;
}

// The hands: idle, three knife swings (each opens the blade's window, then allows the next step)
// and the block pose. A swing holds its last pose until the combo lets go of it.
std::shared_ptr<AnimatorController> hands_controller() {
    auto c = std::make_shared<AnimatorController>("Hands");
    c->add_float("SPEED");
    c->add_bool("ATTACK");
    c->add_bool("combo");
    c->add_bool("BLOCK");
    c->add_state("Idle", AnimationClip("HandsIdle", 1.0f, true));
    for (int step = 1; step <= 3; ++step) {
        const std::string name = "hit" + std::to_string(step);
        c->add_bool(name);
        AnimationClip swing("Knife_" + name, 0.5f);
        swing.add_event(0.05f, "Reset_damagedignore_list")
            .add_event(0.3f, "EnableTrigger")
            .add_event(0.6f, "DisableTrigger")
            .add_event(0.65f, "combo_detect")
            .add_event(0.95f, "reset_attack");
        c->add_state(name, swing);
    }
    c->add_state("BLOCK_ON", AnimationClip("Block", 0.3f));
    c->add_transition("Idle", "hit1").when("hit1");
    c->add_transition("hit1", "hit2").when("hit2");
    c->add_transition("hit2", "hit3").when("hit3");
    for (const char* from : {"hit1", "hit2", "hit3"}) c->add_transition(from, "Idle").when_not("combo");
    c->add_transition("BLOCK_ON", "Idle").when_not("BLOCK");
    return c;
}

// The first-person body: every parameter its animator writes; standing and walking, each foot
// down of the walk raising the footstep event.
std::shared_ptr<AnimatorController> body_controller() {
    auto c = std::make_shared<AnimatorController>("Body");
    for (const char* name : {"Idle", "Crouch", "ClimbLadder", "TurningRight", "TurningLeft", "Jump", "Run",
                             "BACKWARD", "WALK_LEFT", "WALK_RIGHT", "RUN"})
        c->add_bool(name);
    for (const char* name : {"Movement", "ClimbSpeed", "AnimationSpeed", "X", "Y", "SPEED", "Footstep"})
        c->add_float(name);
    c->add_state("Stand", AnimationClip("Stand", 1.0f, true));
    AnimationClip walk("Walk", 0.8f, true);
    walk.add_event(0.1f, "SendEvent", std::string("Footstep"))
        .add_event(0.6f, "SendEvent", std::string("Footstep"));
    c->add_state("Walk", walk);
    c->add_transition("Stand", "Walk").when_not("Idle");
    c->add_transition("Walk", "Stand").when("Idle");
    return c;
}

// The chaser: a long wind-up before the blow lands, so a block raised when the swing starts is
// held long enough to stop it.
std::shared_ptr<AnimatorController> chaser_controller() {
    auto c = std::make_shared<AnimatorController>("Chaser");
    c->add_bool("ATTACK1");
    c->add_bool("ATTACK2");
    c->add_bool("BACKWARD");
    c->add_float("SPEED");
    c->add_state("Locomotion", AnimationClip("Walk", 1.0f, true));
    AnimationClip swing("Swing", 1.4f);
    swing.add_event(0.45f, "EnableAttack").add_event(0.6f, "DisableAttack");
    c->add_state("ATTACK1", swing);
    // A breath after each swing before the next one can start.
    c->add_state("Recover", AnimationClip("Recover", 0.8f));
    AnimationClip counter("Counter", 1.6f);
    counter.add_event(0.45f, "EnableAttack").add_event(0.6f, "DisableAttack");
    c->add_state("ATTACK2", counter).add_behaviour<Attack_Animation>();
    c->add_state("HIT_BACK", AnimationClip("HitBack", 0.5f));
    c->add_state("BACKWARD", AnimationClip("WalkBack", 1.0f, true));
    c->add_transition("Locomotion", "ATTACK1").when("ATTACK1");
    c->add_transition("ATTACK1", "Recover").exit_at(1.0f);
    c->add_transition("Recover", "Locomotion").exit_at(1.0f);
    c->add_any_transition("ATTACK2").when("ATTACK2");
    c->add_transition("ATTACK2", "Recover").exit_at(1.0f);
    c->add_transition("HIT_BACK", "Locomotion").exit_at(1.0f);
    c->add_transition("Locomotion", "BACKWARD").when("BACKWARD");
    c->add_transition("BACKWARD", "Locomotion").when_not("BACKWARD");
    return c;
}

ClipAnimation& head_bob(Object& o, std::initializer_list<const char*> names) {
    auto& anim = o.add<ClipAnimation>();
    for (const char* name : names) anim.add_clip(AnimationClip(name, 1.0f, true));
    return anim;
}

void managers(Runtime& rt) {
    auto& game = rt.create_object("GameManager").add<GameManager>();
    game.gameType = GameType::Useless;
    game.allow_save = true;
    rt.create_object("Ondrel").add<Ondrel>();
    rt.create_object("AudioManager").add<AudioManager>();
}

struct PlayerParts {
    Object* body = nullptr;
    Brask::Player::HealthManager* health = nullptr;
    ComboSystem* combo = nullptr;
    Brask::Player::BodyAnimator* body_animation = nullptr;
};

PlayerParts player(Runtime& rt) {
    PlayerParts parts;
    Object& body = rt.create_object("Player");
    parts.body = &body;
    body.set_tag("Player");
    body.set_layer(kPlayerLayer);
    body.transform().set_position(Vec3{0.0f, kPlayerRest, -kArenaHalf + 3.0f});
    auto& scripts = body.add<Brask::Systems::ScriptManager>();
    auto& mover = body.add<CapsuleMover>();
    body.add<Info_TAG>().factionID = 0;

    auto& steps_audio = body.add<AudioSource>();
    auto& footsteps = body.add<Brask::Player::FootstepsController>();
    footsteps.footstepsAudio = &steps_audio;
    footsteps.footstepsMask = kFloorMask;
    footsteps.allowDefaultFootsteps = true;
    footsteps.eventBasedFootsteps = true;
    footsteps.defaultFootsteps = {make_audio_clip("Step_1", 0.3f), make_audio_clip("Step_2", 0.3f)};

    auto& controller = body.add<PlayerController>();
    controller.m_characterControl = &mover;
    controller.scriptManager = &scripts;
    controller.slidingMask = kFloorMask;
    controller.surfaceCheckMask = kFloorMask;
    Object& hud = rt.create_object("Stamina_HUD");
    Object& stamina = rt.create_object("StaminaBar", &hud);
    stamina.add<CanvasGroup>();
    controller.StaminaSlider = &stamina.add<Slider>();
    auto& health = body.add<Brask::Player::HealthManager>();
    health.maximumHealth = kPlayerHealth;
    health.health = kPlayerHealth;
    parts.health = &health;

    Object& holder = rt.create_object("CameraHolder", &body);
    holder.transform().set_local_position(Vec3{0.0f, 0.6f, 0.0f});
    Object& eye = rt.create_object("Main Camera", &holder);
    eye.set_tag("MainCamera");
    auto& camera = eye.add<Camera>();
    scripts.MainCamera = &camera;
    controller.mouseLook = &holder;
    controller.cameraHeadBob.cameraAnimations = &head_bob(eye, {"CameraIdle", "CameraWalk", "CameraRun"});
    auto& look = holder.add<Brask::Player::MouseLook>();
    look.player = &body;
    look.mainCamera = &camera;
    // The whole turn, so a chaser behind the player can be faced.
    look.minimumX = -360.0f;
    look.maximumX = 360.0f;
    auto& shaker = eye.add<Brask::Player::CameraShaker>();
    shaker.magnitude = 2.0f;
    shaker.roughness = 4.0f;
    shaker.startTime = 0.1f;
    shaker.durationTime = 0.6f;
    eye.add<Camera_Dead>();

    Object& arms = rt.create_object("Arms", &eye);
    controller.armsHeadBob.armsAnimations =
        &head_bob(arms, {"ArmsIdle", "ArmsBreath", "ArmsWalk", "ArmsRun"});
    Object& hands = rt.create_object("Hands", &arms);
    hands.transform().set_local_position(Vec3{0.0f, -0.4f, 0.9f});
    auto& hands_animator = hands.add<Animator>(hands_controller());
    hands.add<Hands_Controller>().hands_animator = &hands_animator;
    auto& blade = hands.add<SphereCollider>();
    blade.set_trigger(true);
    blade.set_radius(0.8f);
    hands.add<RigidBody>().set_kinematic(true);
    auto& knife_audio = hands.add<AudioSource>();
    auto& knife = hands.add<Knife_Trigger_FPS>();
    knife.enemyLayer = kChaserMask;
    knife.audioSource = &knife_audio;
    knife.knife_hit_clip = make_audio_clip("Knife_Hit", 0.3f);
    // A splash that dries up after a moment rather than piling up on the chaser.
    knife.bloodVFXPrefab = {"Blood", [](Object& root) { root.runtime().destroy(root, kBloodTime); }};
    auto& combo = hands.add<ComboSystem>();
    combo.knife_Trigger_FPS = &knife;
    parts.combo = &combo;
    health.hands = &hands;

    // The seen body below the camera, turned and bent by the first-person body animation.
    Object& model_root = rt.create_object("Body", &body);
    model_root.transform().set_local_position(Vec3{0.0f, -1.0f, 0.0f});
    Object& model = rt.create_object("Model", &model_root);
    model.add<Animator>(body_controller());
    Ref<Brask::Player::FootstepsController> steps = &footsteps;
    model.add<Brask::Systems::AnimationEvent>().AnimationEvents = {
        Brask::Systems::AnimationEvent::AnimEvents{"Footstep", {[steps] {
                                                       if (steps) steps->PlayFootstep();
                                                   }}}};
    Object& spine1 = rt.create_object("Spine1", &model);
    Object& spine2 = rt.create_object("Spine2", &spine1);
    auto& body_animation = model_root.add<Brask::Player::BodyAnimator>();
    body_animation.SpineBones = {{&spine1, 0.2f, 0.6f}, {&spine2, 0.4f, 1.0f}};
    // The body turns with the look; the clamped upright body logs its angle every frame.
    body_animation.angledBody = true;
    parts.body_animation = &body_animation;

    auto& device = rt.create_object("DeviceManager").add<First_Person_Controller_Manager>();
    device.currentDeviceType = First_Person_Controller_Manager::DeviceType::PC;
    device.m_PlayerObj = &body;
    return parts;
}

Button& button(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<Button>();
}

// The on-screen fight controls: the attack button (knife combo, also held as the body's
// attack press) and the hold-to-block button.
void controls(Runtime& rt, PlayerParts& parts) {
    Object& canvas = rt.create_object("Controls");
    Object& attack = rt.create_object("Attack_Button", &canvas);
    parts.body_animation->shoot_longPressHandler = &attack.add<LongPressHandler>();
    auto& press = attack.add<Button>();
    ComboSystem* combo = parts.combo;
    auto* hands = combo->get<Hands_Controller>();
    press.add_listener(*combo, [combo, hands] {
        combo->Attack();
        hands->attack();
    });

    Object& block = rt.create_object("Block_Button", &canvas);
    auto& block_button = block.add<Block_Event_Controller>();
    block_button.comboSystem = combo;
    auto& manager = rt.create_object("Block_Manager").add<Block_Manager>();
    manager.Block_Event_Controller = &block_button;
}

// The HUD bar, the hurt overlay and the death screen with its retry button.
Health_UI_Bar_2D_Space_Manager& screens(Runtime& rt, LevelManager_TransitionType& levels) {
    Object& hud = rt.create_object("HUD");
    auto& bar = hud.add<Health_UI_Bar_2D_Space_Manager>();
    bar.health_bar_image = &rt.create_object("Health_Front", &hud).add<Image>();
    bar.health_fade_bar_image = &rt.create_object("Health_Fade", &hud).add<Image>();
    bar.health_bar_Text = &rt.create_object("Health_Text", &hud).add<Text>();

    Object& overlay_root = rt.create_object("Hurt_Screen");
    auto& hurt = overlay_root.add<Get_Hurt_Screen>();
    auto& overlay = rt.create_object("Hurt_Overlay", &overlay_root).add<Image>();
    overlay.set_color({0.8f, 0.0f, 0.0f, 0.0f});
    hurt.screen_get_hurt_image = &overlay;

    Object& dead_root = rt.create_object("Dead_Screen");
    auto& dead = dead_root.add<Show_Dead_UI>();
    Object& canvas = rt.create_object("Dead_Canvas", &dead_root);
    auto& dark = rt.create_object("Dark", &canvas).add<CanvasGroup>();
    Object& panel_object = rt.create_object("Dead_Panel", &canvas);
    auto& panel = panel_object.add<CanvasGroup>();
    dark.set_alpha(0.0f);
    panel.set_alpha(0.0f);
    panel.set_blocks_raycasts(false);
    rt.create_object("Title", &panel_object).add<Text>().set_text("You died");
    auto& retry = button(rt, "Retry_Button", panel_object);
    levels.reloadButton = &retry;
    LevelManager_TransitionType* manager = &levels;
    retry.add_listener(levels, [manager] { manager->Reload(); });
    dead.dead_ui_canvas = &canvas;
    dead.darkCanvasGroup = &dark;
    dead.deadPanelCanvasGroup = &panel;
    canvas.set_active(false);
    return bar;
}

void build_arena(Runtime& rt, int32_t number) {
    managers(rt);
    arena(rt);
    auto& levels = rt.create_object("LevelManager").add<LevelManager_TransitionType>();
    levels.max_level = kArenaCount;
    PlayerParts parts = player(rt);
    controls(rt, parts);
    auto& bar = screens(rt, levels);
    rt.system<NavWorld>().rebuild();

    Object& round_object = rt.create_object("Arena_Round");
    auto& round = round_object.add<FpArenaRound>();
    round.level_record = &round_object.add<Save_Level_If_Key_Is_False>();
    round.health_bar = &bar;
    round.next_scene = arena_scene(number % kArenaCount + 1);
    Object& clear = rt.create_object("Arena_Clear_Window");
    rt.create_object("Title", &clear).add<Text>().set_text("Arena " + std::to_string(number) + " cleared");
    round.clear_window = &clear;
    round.continue_button = &button(rt, "Continue_Button", clear);

    const int32_t count = chasers_in_arena(number);
    for (int32_t i = 0; i < count; ++i) {
        // A line across the far half, every other one a step further back, so they come in turns.
        const float x = -kArenaHalf + 3.0f + rt.random().range(0.0f, 2.0f * kArenaHalf - 6.0f);
        const float z = 2.0f + static_cast<float>(i) * 2.5f;
        Object& chaser =
            rt.instantiate(chaser_prefab(i % 2 == 1), Vec3{x, 0.0f, std::min(z, kArenaHalf - 2.0f)},
                           maths::euler(0.0f, 180.0f, 0.0f));
        if (auto* brain = chaser.get<Custom_Melee_AI_1>()) brain->target = parts.body;
        if (auto* brain = chaser.get<Custom_Melee_AI_2>()) brain->target = parts.body;
        chaser.get<AI_Health>()->init();
        round.chasers.emplace_back(&chaser);
    }

    if (rt.class_state<AutopilotSwitch>().on) rt.create_object("Autopilot").add<FpAutopilot>();
}

}  // namespace

std::string arena_scene(int32_t arena) { return "FP_Arena_" + std::to_string(arena); }

int32_t chasers_in_arena(int32_t arena) { return 2 + arena; }

Prefab chaser_prefab(bool second_brain) {
    return {second_brain ? "Hazmat_Chaser_2" : "Hazmat_Chaser_1", [second_brain](Object& root) {
                Runtime& rt = root.runtime();
                root.set_layer(kChaserLayer);
                root.add<Root>();
                // The knife cuts only this suit.
                root.add<Label>().lable = "Injured_hazmat_suit";
                auto& tag = root.add<Info_TAG>();
                tag.factionID = 1;
                tag.roletype = Info_TAG::role::Enemy;
                auto& agent = root.add<NavAgent>();
                agent.set_stopping_distance(1.4f);
                agent.set_speed(second_brain ? 2.6f : 3.2f);
                agent.set_radius(0.4f);
                auto& animator = root.add<Animator>(chaser_controller());
                auto& health = root.add<AI_Health>();
                health.animator = &animator;
                Object& point = rt.create_object("AttackPoint", &root);
                point.transform().set_local_position(Vec3{0.0f, 1.0f, 0.9f});
                if (second_brain) {
                    auto& brain = root.add<Custom_Melee_AI_2>();
                    brain.agent = &agent;
                    brain.animator = &animator;
                    brain.chase_distance = kChaseDistance;
                    brain.targetLayer = kPlayerMask;
                    brain.infinite_hyperarmor = true;
                    brain.damageAmount = 25;
                    Object& side = rt.create_object("AttackPoint2", &root);
                    side.transform().set_local_position(Vec3{0.4f, 1.0f, 0.9f});
                    brain.attackPoints = {&point, &side};
                } else {
                    auto& brain = root.add<Custom_Melee_AI_1>();
                    brain.agent = &agent;
                    brain.animator = &animator;
                    brain.chase_distance = kChaseDistance;
                    brain.targetLayer = kPlayerMask;
                    brain.attackPoint = &point;
                    brain.enable_backward = true;
                    brain.enable_hyperarmor = true;
                }
                auto& knockback = root.add<KnockbackEffect>();
                knockback.agent = &agent;
                knockback.animator = &animator;

                Object& limb = rt.create_object("Body", &root);
                limb.set_layer(kChaserLayer);
                limb.transform().set_local_position(Vec3{0.0f, 1.0f, 0.0f});
                limb.add<SphereCollider>().set_radius(0.45f);
                limb.add<RigidBody>().set_kinematic(true);
                limb.add<ContactPointDetector>();
            }};
}

void set_autopilot(Runtime& runtime, bool on) { runtime.class_state<AutopilotSwitch>().on = on; }

void register_scenes(Runtime& runtime) {
    for (int32_t number = 1; number <= kArenaCount; ++number)
        runtime.scenes().register_scene(arena_scene(number),
                                        [number](Runtime& rt) { build_arena(rt, number); });
}

}  // namespace scenes::fpgame
