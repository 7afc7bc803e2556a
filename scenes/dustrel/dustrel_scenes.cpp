#include "scenes/dustrel/dustrel_scenes.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/nav/nav_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/health_bar_3d_space_manager.h"
#include "game/combat/spawn/fight.h"
#include "game/core/audio/gui_sound.h"
#include "game/core/stayward.h"
#include "game/core/ui/button_juice.h"
#include "game/core/ui/ui_scale_loop.h"
#include "game/core/util/camera_shake.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/flow/splash_manager.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/services/analytics/fps_counter.h"
#include "scenes/common/stage_rig.h"
#include "scenes/common/startup_services.h"
#include "scenes/common/transition_cover.h"
#include "scenes/dustrel/dustrel_autopilot.h"
#include "scenes/dustrel/dustrel_brawler.h"
#include "scenes/dustrel/dustrel_flow.h"
#include "scenes/dustrel/dustrel_leaderboard.h"
#include "scenes/dustrel/dustrel_throws.h"
#include "scenes/common/start_call.h"

using namespace engine;

namespace scenes::dustrel {

namespace {

// Half the side of the square arena.
constexpr float kArenaHalf = 15.0f;
// The two lines face each other this far from the middle.
constexpr float kLineDistance = 6.0f;
constexpr float kLineSpacing = 2.5f;
// The loading overlay's stay, game seconds: long enough to read, short enough to play.
constexpr float kLoadingDelay = 3.0f;

struct AutopilotSwitch {
    bool on = true;
};

void damage_styles(Runtime& rt) {
    const Color red{1.0f, 0.2f, 0.1f, 1.0f};
    DamageNumbers::of(rt).define_style("damage",
                                       {0.8f, Vec3{0.0f, 1.0f, 0.0f}, 1.0f, red, 0.3f, 0, "", "", false});
}

// The floor and the camera over it, which the punches shake.
Object& arena(Runtime& rt) {
    walkable_floor(rt, 2.0f * kArenaHalf);
    Object& eye = rt.create_object("Main Camera");
    eye.set_tag("MainCamera");
    eye.transform().set_position(Vec3{0.0f, 14.0f, -16.0f});
    eye.transform().set_rotation(maths::euler(40.0f, 0.0f, 0.0f));
    eye.add<Camera>();
    eye.add<Camera_Shake>();
    return eye;
}

// Every scene from which a transition starts holds its own; it outlives the load it starts
// and ends itself once the next scene is uncovered. A reload is no transition, so the one of
// the scene before is still there, idle, and serves again.
Transition_To_Target_Scene& transition(Runtime& rt, const std::string& target) {
    for (Transition_To_Target_Scene* kept : rt.find_all<Transition_To_Target_Scene>())
        if (!transition_running(*kept)) {
            kept->target_scene_name = target;
            return *kept;
        }
    Object& cover = rt.create_object("Transition");
    cover.add<Stayward>();
    auto& t = cover.add<Transition_To_Target_Scene>();
    t.animator = &cover.add<Animator>(common::cover_controller());
    t.progressBar = &rt.create_object("Bar", &cover).add<Slider>();
    t.target_scene_name = target;
    return t;
}

// The launch's services, made by whichever scene comes first: the level loads' interstitial
// and app-open ads, analytics, and the frame rate sent 15 s into the first level.
void services(Runtime& rt) {
    StartupServices wanted;
    wanted.fps_counter = true;
    Object& root = startup_services(rt, wanted);
    auto* fps = root.get<FPSCounter>();
    if (fps && !fps->enable_frame_rate_analytics) {
        fps->enable_frame_rate_analytics = true;
        fps->delay_analytics_time = 15.0f;
    }
}

// A button of the game's own kit: it clicks audibly and swells when pressed.
Button& kit_button(Runtime& rt, const std::string& name, Object* parent) {
    Object& o = rt.create_object(name, parent);
    auto& button = o.add<Button>();
    o.add<Button_Sound>();
    o.add<ButtonJuice>();
    return button;
}

// The managers that follow every load from the first scene on, on one kept-alive object: the
// game's flow (game manager, tutorial manager, level manager and its reload button) and the
// interface click sound. Built once, by whichever scene comes first.
LevelManager_TransitionType& flow(Runtime& rt) {
    if (auto* existing = rt.find_first<LevelManager_TransitionType>()) return *existing;
    std::vector<int32_t> deaths;
    for (int32_t level = 1; level <= kLevelCount; ++level) deaths.push_back(deaths_to_pass(level));
    const FlowParts parts = build_game_flow(rt, deaths);
    LevelManager_TransitionType& levels = *parts.levels;
    levels.use_offline_leaderbord = true;
    // Five passes take the player's row from the foot of the board to its top.
    levels.level_pass_leader_board_increase_position = 10;
    // The load from the loading scene into a level shows the app-open ad and starts the
    // frame-rate report.
    levels.show_open_ad_from_loading_to_level = true;
    parts.reload->object().add<Button_Sound>();
    parts.reload->object().add<ButtonJuice>();
    auto& click = parts.keeper->add<GUI_Sound>();
    click.audioSource = &parts.keeper->add<AudioSource>();
    // Its first notification is the scene being built now; the follow-up starts with the next.
    parts.keeper->add<StartCall>().call = [&levels] { levels.init_level_manager(); };
    return levels;
}

// Each level scene brings its own pass window. Deaths after a pass complete the level again and
// re-arm the window's continue button; one kept across loads would carry that into the next
// level and pass it unfought.
void pass_window(Runtime& rt, LevelManager_TransitionType& levels) {
    Object& window = rt.create_object("Level_Complete_Window");
    auto& group = window.add<CanvasGroup>();
    group.set_alpha(0.0f);
    group.set_blocks_raycasts(false);
    rt.create_object("Title", &window).add<Text>().set_text("Level complete");
    levels.level_complete_ui = &window;
    auto& next = kit_button(rt, "Continue_Button", &window);
    next.set_interactable(false);
    auto& pulse = next.object().add<UIScaleLoop>();
    pulse.targetUI = &ensure_rect(next.object());
    pulse.endScale = Vec3{1.1f};
    next.add_listener(levels, [&levels] { levels.on_pass_level_window_continue(); });
    levels.level_continue_button = &next;
}

void autopilot(Runtime& rt) {
    if (rt.class_state<AutopilotSwitch>().on) rt.create_object("Autopilot").add<DustrelAutopilot>();
}

// The first scene: the game's flow, the splash, the loading overlay and the launch's services
// start in this order, then the overlay hands over to the saved level.
void build_loading(Runtime& rt) {
    flow(rt);
    scenes::splash(rt);
    build_loading_overlay(rt, kLoadingDelay);
    services(rt);
    transition(rt, level_scene(1));
    autopilot(rt);
}

void build_level(Runtime& rt, int32_t level) {
    LevelManager_TransitionType& levels = flow(rt);
    services(rt);
    // Loads through the level manager set this too; a level opened on its own needs it here.
    levels.currentLevelIndex = level;
    transition(rt, level_scene(level));
    pass_window(rt, levels);
    damage_styles(rt);
    Object& camera = arena(rt);
    rt.system<NavWorld>().rebuild();
    // Odd levels throw bricks at the enemy line, even ones spears into the ground before it.
    build_throws(rt, camera, level % 2 == 1 ? kBrickTag : kSpearTag);

    auto& fight = rt.create_object("Fight").add<Fight>();
    Object& hud = rt.create_object("HUD");
    rt.create_object("Level_Text", &hud).add<Text>().set_text("Level " + std::to_string(level));
    kit_button(rt, "Fight_Button", &hud).add_listener(fight, [&fight] { fight.onfight(); });
    build_leaderboard(rt, levels);

    const auto line = [&](bool hero, int32_t count) {
        const float z = hero ? -kLineDistance : kLineDistance;
        const Quat facing = maths::euler(0.0f, hero ? 0.0f : 180.0f, 0.0f);
        for (int32_t i = 0; i < count; ++i) {
            // Centred on the middle, with a little jitter so no two fights run alike.
            const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * kLineSpacing +
                            rt.random().range(-0.5f, 0.5f);
            Object& fighter = rt.instantiate(brawler_prefab(hero, &camera), Vec3{x, 0.0f, z}, facing);
            fighter.set_name((hero ? "Hero_" : "Enemy_") + std::to_string(i + 1));
            fighter.get<AI_Health>()->init();
            fighter.get<Health_Bar_3D_Space_Manager>()->init_3d_health_bar();
        }
    };
    line(true, heroes_in_level(level));
    line(false, enemies_in_level(level));
    autopilot(rt);
}

}  // namespace

std::string level_scene(int32_t level) { return "Level_" + std::to_string(level); }

int32_t heroes_in_level(int32_t) { return 3; }

int32_t enemies_in_level(int32_t level) { return 1 + level; }

int32_t deaths_to_pass(int32_t level) { return enemies_in_level(level); }

bool transition_running(const Transition_To_Target_Scene& transition) {
    if (transition.start_load_new_scene) return true;
    const Animator* animator = transition.animator.get();
    return animator && animator->current_state().name() != "Idle";
}

void set_autopilot(Runtime& runtime, bool on) { runtime.class_state<AutopilotSwitch>().on = on; }

void register_scenes(Runtime& runtime) {
    runtime.scenes().register_scene("Loading", [](Runtime& rt) { build_loading(rt); });
    for (int32_t level = 1; level <= kLevelCount; ++level)
        runtime.scenes().register_scene(level_scene(level), [level](Runtime& rt) { build_level(rt, level); });
}

}  // namespace scenes::dustrel
