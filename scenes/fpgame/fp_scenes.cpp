#include "scenes/fpgame/fp_scenes.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_animation.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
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
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/attack_animation.h"
#include "game/combat/ai/custom_melee_ai_1.h"
#include "game/combat/ai/custom_melee_ai_2.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/knockback_effect.h"
#include "game/combat/debug/screenwriter.h"
#include "game/combat/melee/knife_trigger_fps.h"
#include "game/combat/projectiles/drop_trigger.h"
#include "game/combat/projectiles/fall.h"
#include "game/combat/spawn/contact_point_detector.h"
#include "game/combat/spawn/label.h"
#include "game/combat/spawn/root.h"
#include "game/core/audio/audio_manager.h"
#include "game/core/audio/ball_sound_simulator.h"
#include "game/core/stayward.h"
#include "game/core/ui/ignore_point_over.h"
#include "game/core/ui/img_color_blender.h"
#include "game/core/ui/pointer_over_ui.h"
#include "game/core/util/animation_event_handler.h"
#include "game/core/util/move_object.h"
#include "game/core/util/object_rotation_controller.h"
#include "game/core/util/translate_object.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/flow/loading_manager.h"
#include "game/flow/save_level_if_key_is_false.h"
#include "game/flow/splash_manager.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/flow/tutorial_manager.h"
#include "game/player/camera/camera_dead.h"
#include "game/player/camera/camera_shaker.h"
#include "game/player/combat_input/attack_manager.h"
#include "game/player/combat_input/block_event_controller.h"
#include "game/player/combat_input/block_manager.h"
#include "game/player/combat_input/combo_system.h"
#include "game/player/controller/animation_event.h"
#include "game/player/controller/body_animator.h"
#include "game/player/controller/finger_area_detect.h"
#include "game/player/controller/first_person_controller.h"
#include "game/player/controller/first_person_controller_manager.h"
#include "game/player/controller/footsteps_controller.h"
#include "game/player/controller/hands_controller.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/health_ui_bar_2d_space_manager.h"
#include "game/player/controller/joystick.h"
#include "game/player/controller/long_press_handler.h"
#include "game/player/controller/mouse_look.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/player_functions.h"
#include "game/player/controller/script_manager.h"
#include "game/player/controller/stabilize_kickback.h"
#include "game/player/feedback/get_hurt_screen.h"
#include "game/player/feedback/player_out_of_boundary_death_trigger.h"
#include "game/player/feedback/show_dead_ui.h"
#include "scenes/common/stage_rig.h"
#include "scenes/common/start_call.h"
#include "scenes/common/startup_services.h"
#include "scenes/fpgame/fp_autopilot.h"
#include "scenes/fpgame/fp_chaser.h"
#include "scenes/fpgame/fp_debug_pilot.h"
#include "scenes/fpgame/fp_rig.h"
#include "scenes/fpgame/fp_round.h"

using namespace engine;

namespace scenes::fpgame {

namespace {

// Half the side of the square arena; walls stand just outside it.
constexpr float kArenaHalf = 14.0f;
// Where the player object rests over the floor (capsule half height + skin).
constexpr float kPlayerRest = 1.0f + 0.08f;
// The first-person player's health: a full bar from the start.
constexpr int32_t kPlayerHealth = 200;

// The eye's field of view, degrees, when not zoomed.
constexpr float kNormalFov = 60.0f;
// Game seconds the loading overlay stays before the transition into the saved arena.
constexpr float kLoadingDelay = 4.0f;

// Seconds a blood splash stays on a cut chaser.
constexpr double kBloodTime = 1.0;

// Held by the runtime rather than by a scene. It starts as on, so a runtime that never hears from
// set_autopilot builds its arenas with the autopilot.
struct AutopilotSwitch {
    bool on = true;
};

// Layers are numbers and masks are bits: layer 8 becomes 256, layer 9 becomes 512 and layer 12
// becomes 4096. set_layer takes the number, the mask fields take the bit.
constexpr LayerMask kFloorMask = 1u << kFloorLayer;
constexpr LayerMask kPlayerMask = 1u << kPlayerLayer;
constexpr LayerMask kChaserMask = 1u << kChaserLayer;

void arena(Runtime& rt) {
    walled_arena(rt, kArenaHalf, kFloorLayer, kFloorLayer);

    // Whatever falls through the floor dies there.
    Object& pit = rt.create_object("OutOfBounds");
    pit.transform().set_position(Vec3{0.0f, -20.0f, 0.0f});
    // Centred at y = -20 and 10 high, the volume spans y from -25 to -15. Its 200 by 200 base
    // reaches far past the 28 by 28 arena, so a body that drifts sideways while falling still
    // meets it.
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
            .add_event(0.1f, "HandleAnimationEvent", 0)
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

ClipAnimation& head_bob(Object& o, std::initializer_list<const char*> names) {
    auto& anim = o.add<ClipAnimation>();
    for (const char* name : names) anim.add_clip(AnimationClip(name, 1.0f, true));
    return anim;
}

// The launch's services and the managers that follow every load from the first scene on, on
// kept-alive objects built by whichever scene comes first: the game manager, the tutorial manager
// every load asks (no arena has a tutorial) and the level manager, which starts each arena's
// analytics, hides the loading overlay and shows the app-open ad on the way in from "Loading",
// and an interstitial on every other load.
LevelManager_TransitionType& flow(Runtime& rt) {
    StartupServices services;
    // The level manager starts the frame-rate report on the way into the first arena.
    services.fps_counter = true;
    startup_services(rt, services);
    if (auto* existing = rt.find_first<LevelManager_TransitionType>()) return *existing;
    Object& keeper = rt.create_object("Game_Flow");
    keeper.add<Stayward>();
    auto& game = keeper.add<GameManager>();
    game.gameType = GameType::Useless;
    game.allow_save = true;
    keeper.add<Tutorial_Manager>();
    auto& levels = keeper.add<LevelManager_TransitionType>();
    levels.max_level = kArenaCount;
    levels.show_open_ad_from_loading_to_level = true;
    for (int32_t arena = 1; arena <= kArenaCount; ++arena)
        levels.totalEnemiesPerLevel.push_back(chasers_in_arena(arena));
    // Its first notification is the scene being built now; the follow-up starts with the next.
    keeper.add<StartCall>().call = [&levels] { levels.init_level_manager(); };
    return levels;
}

std::shared_ptr<AnimatorController> cover_controller() {
    auto controller = std::make_shared<AnimatorController>("Cover");
    controller->add_state("Idle");
    controller->add_state("SHRINK", AnimationClip("Shrink", 0.5f));
    controller->add_state("GROW", AnimationClip("Grow", 0.5f));
    return controller;
}

bool transition_running(const Transition_To_Target_Scene& transition) {
    if (transition.start_load_new_scene || transition.in_progress()) return true;
    const Animator* animator = transition.animator.get();
    return animator && animator->current_state().name() != "Idle";
}

// Every scene a transition starts from holds one; it outlives the load it starts and ends itself
// once the next scene is uncovered. A reload is no transition, so an idle one serves again.
Transition_To_Target_Scene& transition(Runtime& rt, const std::string& target) {
    for (Transition_To_Target_Scene* kept : rt.find_all<Transition_To_Target_Scene>())
        if (!transition_running(*kept)) {
            kept->target_scene_name = target;
            return *kept;
        }
    Object& cover = rt.create_object("Transition");
    cover.add<Stayward>();
    auto& t = cover.add<Transition_To_Target_Scene>();
    t.animator = &cover.add<Animator>(cover_controller());
    t.progressBar = &rt.create_object("Bar", &cover).add<Slider>();
    t.target_scene_name = target;
    return t;
}

void managers(Runtime& rt) { rt.create_object("AudioManager").add<AudioManager>(); }

struct PlayerParts {
    Object* body = nullptr;
    Brask::Player::HealthManager* health = nullptr;
    ComboSystem* combo = nullptr;
    Brask::Player::BodyAnimator* body_animation = nullptr;
    Brask::Player::PlayerFunctions* functions = nullptr;
    PlayerController* controller = nullptr;
};

// The device type is the launch's: the arenas are played on PC, the touch test on Mobile.
PlayerParts player(Runtime& rt, First_Person_Controller_Manager::DeviceType device_type) {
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
    parts.controller = &controller;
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
    // The landing kick tips this link of the camera chain and springs it back.
    Object& chain = rt.create_object("CameraChain", &holder);
    controller.baseKickback = &chain.add<Brask::Player::StabilizeKickback>();
    Object& eye = rt.create_object("Main Camera", &chain);
    eye.set_tag("MainCamera");
    auto& camera = eye.add<Camera>();
    camera.set_field_of_view(kNormalFov);
    scripts.MainCamera = &camera;
    // Leaning round a corner (keys 1 and 3) and the zoom, held on the right mouse button.
    auto& functions = body.add<Brask::Player::PlayerFunctions>();
    functions.LeanMask = kFloorMask;
    functions.LeanRay = 1.0f;
    functions.LeanAngle = 12.0f;
    functions.LeanPos = 0.35f;
    functions.LeanSpeed = 6.0f;
    functions.LeanBackSpeed = 6.0f;
    functions.LeanBackDistance = 0.6f;
    functions.NormalFOV = kNormalFov;
    functions.ZoomFOV = 40.0f;
    parts.functions = &functions;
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
    controller.weaponKickback = &arms.add<Brask::Player::StabilizeKickback>();
    controller.armsHeadBob.armsAnimations =
        &head_bob(arms, {"ArmsIdle", "ArmsBreath", "ArmsWalk", "ArmsRun"});
    Object& hands = rt.create_object("Hands", &arms);
    hands.transform().set_local_position(Vec3{0.0f, -0.4f, 0.9f});
    auto& hands_animator = hands.add<Animator>(hands_controller());
    // The swing clips' first relayed event: the swish of the blade.
    auto& swish = hands.add<AudioSource>();
    swish.set_clip(make_audio_clip("Knife_Swish", 0.2f));
    auto& relay = hands.add<AnimationEventHandler>();
    relay.animationEvents.emplace_back().add(relay, [&swish] { swish.play(); });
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
    device.currentDeviceType = device_type;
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
    // The look goes on while a finger holds the block.
    block.add<Ignore_Point_Over>();
    auto& block_button = block.add<Block_Event_Controller>();
    block_button.comboSystem = combo;
    rt.create_object("PointerOverUI").add<PointerOverUI>();
    auto& manager = rt.create_object("Block_Manager").add<Block_Manager>();
    manager.Block_Event_Controller = &block_button;
}

// The HUD bar, the hurt overlay and the death screen with its retry button.
Health_UI_Bar_2D_Space_Manager& screens(Runtime& rt, LevelManager_TransitionType& levels) {
    const FpScreens made = fp_screens(rt);
    Button& retry = *made.retry;
    levels.reloadButton = &retry;
    LevelManager_TransitionType* manager = &levels;
    retry.add_listener(levels, [manager] { manager->Reload(); });
    return *made.bar;
}

void autopilot(Runtime& rt) {
    if (rt.class_state<AutopilotSwitch>().on) rt.create_object("Autopilot").add<FpAutopilot>();
}

// The first scene: the splash over the timed loading overlay, which hands over to the saved
// arena. The level manager hides the overlay once that arena has loaded, so it lives on.
void build_loading(Runtime& rt) {
    flow(rt);
    transition(rt, arena_scene(1));
    Object& overlay = rt.create_object("Loading_Overlay");
    overlay.add<Stayward>();
    overlay.add<Loading_Manager>().delay = kLoadingDelay;
    rt.create_object("Loading_Text", &overlay).add<Text>().set_text("Loading...");
    scenes::splash(rt, {.sound = "Splash_Sound", .sound_seconds = 0.5f, .image = true});
    autopilot(rt);
}

// A hanging crate over the way across the second arena: whoever walks under it lets it drop.
void crate_trap(Runtime& rt) {
    Object& crate = rt.create_object("Hanging_Crate");
    crate.transform().set_position(Vec3{0.0f, 6.0f, -2.0f});
    crate.add<BoxCollider>().set_size(Vec3{1.0f, 1.0f, 1.0f});
    auto& body = crate.add<RigidBody>();
    body.set_kinematic(true);
    auto& fall = crate.add<Fall>();
    fall.rb = &body;

    Object& zone = rt.create_object("Crate_Trigger");
    zone.transform().set_position(Vec3{0.0f, 1.0f, -2.0f});
    auto& volume = zone.add<BoxCollider>();
    volume.set_size(Vec3{2.0f * kArenaHalf, 2.0f, 2.0f});
    volume.set_trigger(true);
    auto& trigger = zone.add<Drop_Trigger>();
    trigger.rb = &body;
    trigger.fall = &fall;
    trigger.targetLayer = kPlayerMask | kChaserMask;
}

// The third arena's recording moment: a while into the fight the first chaser is told to chase
// from anywhere, with a laugh. Chasers already cross the whole arena, so play is no different.
void screenwriter(Runtime& rt) {
    Object& o = rt.create_object("Screenwriter");
    auto& writer = o.add<Screenwriter>();
    writer.audio = &o.add<AudioSource>();
    writer.laught_clip = make_audio_clip("Laugh", 1.2f);
}

RectTransform& rect_at(Object& o, Vec2 centre, Vec2 size) {
    RectTransform& r = ensure_rect(o);
    r.set_anchors({0.0f, 0.0f}, {0.0f, 0.0f});
    r.set_size(size);
    r.set_anchored_position(centre);
    return r;
}

// The arms of the touch test: a punch on its own layer over the idle pose.
std::shared_ptr<AnimatorController> punch_controller() {
    auto c = std::make_shared<AnimatorController>("Punch_Test");
    c->add_state("Idle", AnimationClip("Arms_Idle", 1.0f, true));
    ControllerLayer& punch = c->add_layer("Punch");
    punch.add_state("Rest");
    punch.add_state("PUNCH", AnimationClip("Punch", 0.4f));
    punch.add_transition("PUNCH", "Rest").exit_at(1.0f);
    return c;
}

// The touch-control test scene, played on its own: the device type is Mobile for the whole
// launch. The leftover diagnostic mover walks on the on-screen stick and runs in its run zone;
// the left button throws the test punch; the pointer logger names what lies under a click; a
// turntable, a bobbing crate, a drifting crate and a bouncing ball try the prop tools.
void build_debug(Runtime& rt) {
    managers(rt);
    walled_arena(rt, kArenaHalf, kFloorLayer, kFloorLayer);
    PlayerParts parts = player(rt, First_Person_Controller_Manager::DeviceType::Mobile);
    controls(rt, parts);
    Object& body = *parts.body;
    // The leftover diagnostic mover reads the same stick and reports what it would move.
    auto& walker = body.add<First_Person_Controller>();
    walker.m_characterControl = body.get<CapsuleMover>();
    Object& arms =
        rt.create_object("Punch_Arms", &body.get<Brask::Systems::ScriptManager>()->MainCamera->object());
    arms.add<Attack_Manager>().animator = &arms.add<Animator>(punch_controller());

    const FpTouchControls touch = touch_controls(rt);
    walker.joystick = touch.stick;
    parts.controller->joystick = touch.stick;
    parts.controller->runAreaDetect = touch.run_zone;
    Object& canvas = *touch.canvas;
    // The zoom on touch: held down on its button.
    Object& zoom = rt.create_object("Zoom_Button", &canvas);
    rect_at(zoom, {1700.0f, 300.0f}, {120.0f, 120.0f});
    zoom.add<Image>();
    zoom.add<LongPressHandler>();
    parts.functions->zoomButton = &zoom;

    rt.create_object("PointerLogger").add<PointerOverUILogger>();

    Object& model = rt.create_object("Turntable_Model");
    model.transform().set_position(Vec3{-3.0f, 1.0f, 0.0f});
    model.add<Object_RotationController>();
    Object& bob = rt.create_object("Bobbing_Crate");
    bob.transform().set_position(Vec3{3.0f, 1.0f, 0.0f});
    bob.add<TranslateObject>().distance = 1.0f;
    Object& drift = rt.create_object("Drifting_Crate");
    drift.transform().set_position(Vec3{0.0f, 3.0f, 4.0f});
    drift.add<MoveObject>().speed = 0.2f;

    Object& ball = rt.create_object("Bouncing_Ball");
    ball.transform().set_position(Vec3{1.5f, 4.0f, -6.0f});
    ball.add<SphereCollider>().set_radius(0.3f);
    ball.add<RigidBody>();
    auto& bounce = ball.add<ballSoundSimulator>();
    bounce.audioSource = &ball.add<AudioSource>();
    bounce.audioClips = {make_audio_clip("Ball_Bounce_1", 0.2f), make_audio_clip("Ball_Bounce_2", 0.2f)};

    if (rt.class_state<AutopilotSwitch>().on) rt.create_object("Autopilot").add<FpDebugPilot>();
}

void build_arena(Runtime& rt, int32_t number) {
    LevelManager_TransitionType& levels = flow(rt);
    // Loads through the level manager set this too; an arena opened on its own needs it here.
    levels.currentLevelIndex = number;
    const std::string next = arena_scene(number % kArenaCount + 1);
    auto& cover = transition(rt, next);
    managers(rt);
    arena(rt);
    if (number == 2) crate_trap(rt);
    if (number == kArenaCount) screenwriter(rt);
    PlayerParts parts = player(rt, First_Person_Controller_Manager::DeviceType::PC);
    controls(rt, parts);
    auto& bar = screens(rt, levels);
    rt.system<NavWorld>().rebuild();

    Object& round_object = rt.create_object("Arena_Round");
    auto& round = round_object.add<FpArenaRound>();
    round.level_record = &round_object.add<Save_Level_If_Key_Is_False>();
    round.record_key = record_key(number);
    round.levels = &levels;
    round.transition = &cover;
    round.health_bar = &bar;
    round.next_scene = next;
    Object& clear = rt.create_object("Arena_Clear_Window");
    rt.create_object("Title", &clear).add<Text>().set_text("Arena " + std::to_string(number) + " cleared");
    round.clear_window = &clear;
    round.continue_button = &button(rt, "Continue_Button", clear);

    ChaserBuild arena_chaser;
    arena_chaser.target_mask = kPlayerMask;
    const int32_t count = chasers_in_arena(number);
    for (int32_t i = 0; i < count; ++i) {
        // A line across the far half, every other one a step further back, so they come in turns.
        const float x = -kArenaHalf + 3.0f + rt.random().range(0.0f, 2.0f * kArenaHalf - 6.0f);
        const float z = 2.0f + static_cast<float>(i) * 2.5f;
        Object& chaser =
            rt.instantiate(chaser_prefab(i % 2 == 1, arena_chaser, parts.body),
                           Vec3{x, 0.0f, std::min(z, kArenaHalf - 2.0f)}, maths::euler(0.0f, 180.0f, 0.0f));
        chaser.get<AI_Health>()->init();
        round.chasers.emplace_back(&chaser);
    }

    autopilot(rt);
}

}  // namespace

std::string arena_scene(int32_t arena) { return "Level_" + std::to_string(arena); }

std::string record_key(int32_t arena) { return "FP_Arena_" + std::to_string(arena); }

// Gives 3, 4 and 5 chasers for arenas 1 to 3.
int32_t chasers_in_arena(int32_t arena) { return 2 + arena; }

// Changes only what later builds do; an arena that already stands stays as it is.
void set_autopilot(Runtime& runtime, bool on) { runtime.class_state<AutopilotSwitch>().on = on; }

void register_scenes(Runtime& runtime) {
    runtime.scenes().register_scene(kLoadingScene, [](Runtime& rt) { build_loading(rt); });
    runtime.scenes().register_scene(kDebugScene, [](Runtime& rt) { build_debug(rt); });
    for (int32_t number = 1; number <= kArenaCount; ++number)
        runtime.scenes().register_scene(arena_scene(number),
                                        [number](Runtime& rt) { build_arena(rt, number); });
}

}  // namespace scenes::fpgame
