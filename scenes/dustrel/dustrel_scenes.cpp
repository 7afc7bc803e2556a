#include "scenes/dustrel/dustrel_scenes.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/camera.h"
#include "engine/media/particle_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_slender_ai_attack_io_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/health_bar_3d_space_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/spawn/fight.h"
#include "game/core/stayward.h"
#include "game/core/util/destroy_after_time.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/flow/loading_manager.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/flow/tutorial_manager.h"
#include "game/services/ads/pellix_interstitial_ads.h"
#include "scenes/common/stage_rig.h"
#include "scenes/dustrel/dustrel_autopilot.h"
#include "scenes/dustrel/dustrel_leaderboard.h"
#include "scenes/dustrel/start_call.h"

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

std::shared_ptr<AnimatorController> cover_controller() {
    auto controller = std::make_shared<AnimatorController>("Cover");
    controller->add_state("Idle");
    controller->add_state("SHRINK", AnimationClip("Shrink", 0.5f));
    controller->add_state("GROW", AnimationClip("Grow", 0.5f));
    return controller;
}

Prefab explosion_prefab() {
    return {"Punch_Explosion", [](Object& root) {
                root.add<ParticleSystem>();
                root.add<DestroyAfterTime>().delay = 1.0f;
            }};
}

// The bar over a fighter's head: a root, the part scaled along x, and the burst of each hit.
Health_Bar_3D_Space_Manager& head_bar(Object& fighter) {
    Runtime& rt = fighter.runtime();
    Object& root = rt.create_object("Health_Bar_3D", &fighter);
    root.transform().set_local_position(Vec3{0.0f, 2.3f, 0.0f});
    Object& fill = rt.create_object("Fill", &root);
    auto& bar = fighter.add<Health_Bar_3D_Space_Manager>();
    bar.health_bar_root = &root;
    bar.health_bar_changer = &fill;
    bar.health_lose = &rt.create_object("Health_Lose", &root).add<ParticleSystem>();
    return bar;
}

void build_brawler(Object& root, bool hero) {
    Runtime& rt = root.runtime();
    root.set_tag("AI");
    auto& tag = root.add<Info_TAG>();
    tag.factionID = hero ? kHeroFaction : kEnemyFaction;
    tag.roletype = hero ? Info_TAG::role::Player : Info_TAG::role::Enemy;
    auto& agent = root.add<NavAgent>();
    agent.set_speed(3.5f);
    agent.set_radius(0.4f);
    auto& animator = root.add<Animator>(brawler_controller());
    Object& text_point = rt.create_object("Float_Text_Point", &root);
    text_point.transform().set_local_position(Vec3{0.0f, 2.0f, 0.0f});
    Object& attack_point = rt.create_object("Attack_Point", &root);
    attack_point.transform().set_local_position(Vec3{0.0f, 1.2f, 0.8f});

    auto& health = root.add<AI_Health>();
    // Three heroes hold out against a line twice their number, though not always.
    health.maxHealth = hero ? 200.0f : 100.0f;
    health.animator = &animator;
    health.float_text_point = &text_point;
    head_bar(root).aI_Health = &health;

    auto& brain = root.add<Custom_Slender_AI_IO_Type_1>();
    brain.agent = &agent;
    brain.animator = &animator;
    auto& attack = root.add<Custom_Slender_AI_Attack_IO_Type_1>();
    attack.custom_Slender_AI_IO_Type_1 = &brain;
    attack.attack_point = &attack_point;
    attack.explosion = explosion_prefab();
    if (hero) attack.damage = 25;
    attack.damage_text_Prefab = "damage";
}

void damage_styles(Runtime& rt) {
    const Color red{1.0f, 0.2f, 0.1f, 1.0f};
    DamageNumbers::of(rt).define_style("damage",
                                       {0.8f, Vec3{0.0f, 1.0f, 0.0f}, 1.0f, red, 0.3f, 0, "", "", false});
}

void arena(Runtime& rt) {
    walkable_floor(rt, 2.0f * kArenaHalf);
    Object& eye = rt.create_object("Main Camera");
    eye.set_tag("MainCamera");
    eye.transform().set_position(Vec3{0.0f, 14.0f, -16.0f});
    eye.transform().set_rotation(maths::euler(40.0f, 0.0f, 0.0f));
    eye.add<Camera>();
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
    t.animator = &cover.add<Animator>(cover_controller());
    t.progressBar = &rt.create_object("Bar", &cover).add<Slider>();
    t.target_scene_name = target;
    return t;
}

// The managers that follow every load from the first scene on, on one kept-alive object: the
// game manager, the level manager with its reload button, the tutorial manager every load asks
// (no level here has a tutorial) and the interstitial placement of the level-to-level loads.
// Built once, by whichever scene comes first.
LevelManager_TransitionType& flow(Runtime& rt) {
    if (auto* existing = rt.find_first<LevelManager_TransitionType>()) return *existing;
    Object& keeper = rt.create_object("Game_Flow");
    keeper.add<Stayward>();
    keeper.add<GameManager>().gameType = GameType::Velmora_Dustrel;
    keeper.add<Pellix_Interstitial_Ads>();
    keeper.add<Tutorial_Manager>();
    auto& levels = keeper.add<LevelManager_TransitionType>();
    levels.max_level = kLevelCount;
    for (int32_t level = 1; level <= kLevelCount; ++level)
        levels.totalEnemiesPerLevel.push_back(deaths_to_pass(level));
    levels.use_offline_leaderbord = true;
    // Five passes take the player's row from the foot of the board to its top.
    levels.level_pass_leader_board_increase_position = 10;

    auto& reload = rt.create_object("Reload_Button", &keeper).add<Button>();
    reload.add_listener(levels, [&levels] { levels.Reload(); });
    levels.reloadButton = &reload;
    // Its first notification is the scene being built now; the follow-up starts with the next.
    keeper.add<StartCall>().call = [&levels] { levels.init_level_manager(); };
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
    auto& next = rt.create_object("Continue_Button", &window).add<Button>();
    next.set_interactable(false);
    next.add_listener(levels, [&levels] { levels.on_pass_level_window_continue(); });
    levels.level_continue_button = &next;
}

void autopilot(Runtime& rt) {
    if (rt.class_state<AutopilotSwitch>().on) rt.create_object("Autopilot").add<DustrelAutopilot>();
}

void build_loading(Runtime& rt) {
    flow(rt);
    transition(rt, level_scene(1));
    // The level manager hides the overlay when the saved level has loaded, so it lives on.
    Object& overlay = rt.create_object("Loading_Overlay");
    overlay.add<Stayward>();
    overlay.add<Loading_Manager>().delay = kLoadingDelay;
    rt.create_object("Loading_Text", &overlay).add<Text>().set_text("Loading...");
    autopilot(rt);
}

void build_level(Runtime& rt, int32_t level) {
    LevelManager_TransitionType& levels = flow(rt);
    // Loads through the level manager set this too; a level opened on its own needs it here.
    levels.currentLevelIndex = level;
    transition(rt, level_scene(level));
    pass_window(rt, levels);
    damage_styles(rt);
    arena(rt);
    rt.system<NavWorld>().rebuild();

    auto& fight = rt.create_object("Fight").add<Fight>();
    Object& hud = rt.create_object("HUD");
    rt.create_object("Level_Text", &hud).add<Text>().set_text("Level " + std::to_string(level));
    rt.create_object("Fight_Button", &hud).add<Button>().add_listener(fight, [&fight] { fight.onfight(); });
    build_leaderboard(rt, levels);

    const auto line = [&](bool hero, int32_t count) {
        const float z = hero ? -kLineDistance : kLineDistance;
        const Quat facing = maths::euler(0.0f, hero ? 0.0f : 180.0f, 0.0f);
        for (int32_t i = 0; i < count; ++i) {
            // Centred on the middle, with a little jitter so no two fights run alike.
            const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * kLineSpacing +
                            rt.random().range(-0.5f, 0.5f);
            Object& fighter = rt.instantiate(brawler_prefab(hero), Vec3{x, 0.0f, z}, facing);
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

Prefab brawler_prefab(bool hero) {
    return {hero ? "Brawler_Hero" : "Brawler_Enemy", [hero](Object& root) { build_brawler(root, hero); }};
}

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
