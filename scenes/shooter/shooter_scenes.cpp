#include "scenes/shooter/shooter_scenes.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/particle_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_mover.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/rig/ik_solver.h"
#include "engine/rig/recoil.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_combo_ai_attack_type_1.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/extra_combo.h"
#include "game/combat/ai/field_of_view.h"
#include "game/combat/ai/frozen_debuff.h"
#include "game/combat/ai/health_bar_world_space_manager.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/muzzle_generator.h"
#include "game/combat/ai/patrol.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/combat/debug/debug_trigger.h"
#include "game/combat/gun/absolute_zero.h"
#include "game/combat/gun/ammo_manager.h"
#include "game/combat/gun/careless.h"
#include "game/combat/gun/extra_draw.h"
#include "game/combat/gun/out_of_bullet_manager.h"
#include "game/combat/gun/pistol_bullet.h"
#include "game/combat/gun/pistol_manager.h"
#include "game/combat/spawn/auto_init.h"
#include "game/combat/spawn/contact_point_detector.h"
#include "game/combat/spawn/root.h"
#include "game/core/audio/gui_sound.h"
#include "game/core/debug/camera_controller.h"
#include "game/core/debug/game_pause_resume.h"
#include "game/core/debug/gizmo_trail_tracer_manager.h"
#include "game/core/debug/nav_mesh_agent_chase_target.h"
#include "game/core/debug/raycast_shooter.h"
#include "game/core/debug/self_rotate.h"
#include "game/core/debug/time_scale_controller.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_attach_handler.h"
#include "game/core/pool/pool_object_info.h"
#include "game/core/pool/return_to_pooler_after_time.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"
#include "game/core/stayward.h"
#include "game/core/ui/button_juice.h"
#include "game/core/ui/img_color_blender.h"
#include "game/core/ui/lerp_text_animation.h"
#include "game/core/ui/move_and_fade_text.h"
#include "game/core/ui/text_fader.h"
#include "game/core/ui/ui_slide_in_out_screen_center.h"
#include "game/core/util/check_animator.h"
#include "game/core/util/continuous_rotation.h"
#include "game/core/util/delayed_destroyer.h"
#include "game/core/util/look_at_camera.h"
#include "game/core/util/ping_pong_float.h"
#include "game/flow/double_reward.h"
#include "game/flow/empty_slot.h"
#include "game/flow/game_manager.h"
#include "game/flow/item_detail.h"
#include "game/flow/item_keys.h"
#include "game/flow/item_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/loading_manager_type2.h"
#include "game/flow/loot_manager.h"
#include "game/flow/on_scene_load_manager.h"
#include "game/flow/player_health.h"
#include "game/flow/revive_manager.h"
#include "game/flow/splash_manager.h"
#include "game/flow/time_caculation.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/player/camera/aim_screen_center.h"
#include "game/player/camera/reachkit_aim_mnagaer.h"
#include "game/player/controller/first_person_controller_manager.h"
#include "game/player/controller/mouse_look.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/script_manager.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/bars/progress_stage_manager.h"
#include "game/progression/equipment/equipment_manager.h"
#include "game/progression/equipment/equipment_stats.h"
#include "game/progression/rewards/boost_manager.h"
#include "game/progression/rewards/customizable_selection.h"
#include "game/progression/shop/shop_manager_type_1.h"
#include "game/progression/skills/customizable_selection_with_save_load.h"
#include "game/progression/skills/skill_manager.h"
#include "game/progression/skills/skill_point_manager.h"
#include "game/progression/stats/stats_manager.h"
#include "game/progression/stats/upgrade_stats_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/services/ads/pellix_double_reward.h"
#include "game/services/ads/pellix_outofbullet_reward.h"
#include "game/services/ads/pellix_refresh_skill_reward.h"
#include "game/services/ads/pellix_revive_reward.h"
#include "scenes/common/stage_rig.h"
#include "scenes/common/startup_services.h"
#include "scenes/common/transition_cover.h"
#include "scenes/shooter/melee_creep.h"
#include "scenes/shooter/ranged_creep.h"
#include "scenes/shooter/shooter_autopilot.h"
#include "scenes/shooter/shooter_pool.h"
#include "scenes/shooter/skill_offer.h"

using namespace engine;

namespace scenes::shooter {

namespace {

// Half the side of the square arena; walls stand just outside it.
constexpr float kArenaHalf = 20.0f;
// Where the player object rests over the floor (capsule half height + skin).
constexpr float kPlayerRest = 1.0f + 0.08f;

// Five creeps take the player from experience level 1 to 2; later levels need 1.2 times more.
constexpr int32_t kCreepExperience = 40;
constexpr int32_t kFirstLevelExperience = 200;

// Kept once per runtime, not per scene. It starts on, so a runner that never calls set_autopilot
// gets the demo player.
struct AutopilotSwitch {
    bool on = true;
};

void sound_parts(Object& root, const char* clip, float length) {
    root.add<AudioSource>().set_clip(make_audio_clip(clip, length));
}

void float_text_parts(Object& root) {
    root.add<Text>();
    root.add<MoveAndFadeText>();
}

// The name serves as object name and equipment name alike, and the ammunition records in player()
// repeat it, so a renamed gun has to change in both places. The guns differ in attack power alone:
// 0, 8 and 4.
Equipment_Stats& gun_item(Runtime& rt, const char* name, int32_t power) {
    auto& item = rt.create_object(name).add<Equipment_Stats>();
    item.equipmentName = name;
    item.slot_key = "Weapon";
    item.stats = {{"AttackPower", power, 1}, {"BulletCount_Per_Magazine", 0, 0}, {"Health", 50, 5}};
    return item;
}

// A window parked below the screen that slides to the centre when shown.
Object& window(Runtime& rt, const std::string& name) {
    Object& w = rt.create_object(name);
    w.add<RectTransform>().set_anchored_position({0.0f, -2000.0f});
    // Result and revive windows may have to appear while game time is stopped, so the slide does
    // not follow the time scale.
    w.add<UISlide_InOut_Screen_Center>().ignoreTimeScale = true;
    return w;
}

// The coin reward placed in a result window's slot.
Prefab cash_item() {
    // The amount text is a child made inside the callback, so each reward placed in a slot has a
    // label of its own.
    return {Item_Keys::Cash_keys, [](Object& root) {
                auto& detail = root.add<Item_Detail>();
                detail.amount_text = &root.runtime().create_object("Amount", &root).add<Text>();
            }};
}

// The keys are what the gun, the bullet, the creep's attack and its loot hold in their text prefab
// fields. Renaming one here means renaming it there too.
void damage_styles(Runtime& rt) {
    auto& numbers = DamageNumbers::of(rt);
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const Color red{1.0f, 0.2f, 0.1f, 1.0f};
    const Color gold{1.0f, 0.85f, 0.2f, 1.0f};
    const Color blue{0.3f, 0.7f, 1.0f, 1.0f};
    numbers.define_style("normal", {0.8f, Vec3{0.0f, 1.5f, 0.0f}, 1.0f, white, 0.3f, 0, "", "", false});
    numbers.define_style("crit", {1.0f, Vec3{0.0f, 2.0f, 0.0f}, 1.4f, red, 0.3f, 0, "", "!", false});
    numbers.define_style("bullet", {0.8f, Vec3{0.0f, 1.5f, 0.0f}, 1.0f, white, 0.3f, 0, "", "", false});
    numbers.define_style("damage", {0.8f, Vec3{0.0f, 1.0f, 0.0f}, 1.0f, red, 0.3f, 0, "-", "", false});
    numbers.define_style("coin", {1.2f, Vec3{0.0f, 1.0f, 0.0f}, 1.0f, gold, 0.4f, -1, "", "", false});
    numbers.define_style("exp", {1.2f, Vec3{0.0f, 1.2f, 0.0f}, 1.0f, blue, 0.4f, -1, "", "", false});
}

// The shooter's managers of every scene: game manager (whose start-up chain needs the
// equipment, the stat table and the ammunition), level counter, wallet, experience and the
// scene transition.
void managers(Runtime& rt) {
    auto& game = rt.create_object("GameManager").add<GameManager>();
    game.gameType = GameType::Prendak_3D_Shooting_Gun;
    game.allow_save = true;
    // The progression chain runs as the manager is made, then again on every scene load.
    game.init_when_awake = true;
    rt.create_object("Level_Manager").add<Level_Manager>().max_level = kLevelCount;

    Object& wallet = rt.create_object("CoinManager");
    auto& coins = wallet.add<CoinManager>();
    coins.coinText = &rt.create_object("CoinText", &wallet).add<Text>();

    Object& exp_object = rt.create_object("ExpBar");
    auto& exp = exp_object.add<Exp_UI_Bar_2D_Space_Slider_Manager>();
    exp.initialMaxExp = kFirstLevelExperience;
    exp.maxExp = kFirstLevelExperience;
    exp.expBarSlider = &rt.create_object("Slider", &exp_object).add<Slider>();
    exp.expBarText = &rt.create_object("ExpText", &exp_object).add<Text>();
    exp.levelText = &rt.create_object("LevelText", &exp_object).add<Text>();

    auto& stats = rt.create_object("Stats_Manager").add<Stats_Manager>();
    stats.statsList = {{"Health", 100.0f, 0.0f},
                       {"AttackPower", 10.0f, 0.0f},
                       {"BulletCount_Per_Magazine", 12.0f, 0.0f},
                       {"AttackSpeed", 300.0f, 0.0f},
                       {"ReloadSpeed", 175.0f, 0.0f}};
    stats.SyncStatsFromList();
    auto& upgrades = rt.create_object("Upgrade_Stats_Manager").add<Upgrade_Stats_Manager>();
    for (const char* name : {"Health", "AttackPower", "ReloadSpeed"}) {
        Upgrade_Stats_Manager::Stat stat;
        stat.statsName = name;
        upgrades.statsList.push_back(stat);
    }
    auto& desert_eagle = gun_item(rt, "Desert_Eagle", 0);
    auto& revolver = gun_item(rt, "Revolver", 8);
    auto& pb = gun_item(rt, "PB", 4);
    auto& equipment = rt.create_object("Equipment_Manager").add<Equipment_Manager>();
    equipment.totall_equipment_stats_bonus = {{"AttackPower", 0}, {"BulletCount_Per_Magazine", 0}};
    equipment.definedEquipment = {&desert_eagle, &revolver, &pb};
    equipment.currenttEquipment = {&desert_eagle};
    auto& points = rt.create_object("SkillPointManager").add<SkillPointManager>();
    build_skill_offer(rt, points);
    rt.create_object("Lerp_Text_Animation").add<Lerp_Text_Animation>();
    rt.create_object("Item_Manager").add<Item_Manager>().items = {{Item_Keys::Cash_keys, cash_item()}};
    damage_styles(rt);

    Object& gui = rt.create_object("GUI_Sound");
    gui.add<AudioSource>();
    gui.add<GUI_Sound>().clickSound = make_audio_clip("click", 0.1f);

    // The stage bar loads its saved progress with the other bars.
    Object& stage_object = rt.create_object("Stage_Progress");
    stage_object.add<Progress_Stage_Manager>().progress_bar_Slider = &stage_object.add<Slider>();

    Object& cover = rt.create_object("Transition");
    cover.add<Stayward>();
    auto& transition = cover.add<Transition_To_Target_Scene>();
    transition.animator = &cover.add<Animator>(common::cover_controller());
    transition.progressBar = &rt.create_object("Bar", &cover).add<Slider>();
}

// Separate from player() because the menu needs the object too, for the game manager's start-up,
// although no player stands there. In the menu it therefore stays without gun records.
Ammo_Manager& ammunition(Runtime& rt) {
    Object& ammo_object = rt.create_object("Ammo_Manager");
    auto& ammo = ammo_object.add<Ammo_Manager>();
    ammo.ammoText = &rt.create_object("AmmoText", &ammo_object).add<Text>();
    return ammo;
}

void player(Runtime& rt, Ammo_Manager& ammo) {
    auto& scripts = rt.create_object("ScriptManager").add<Brask::Systems::ScriptManager>();

    Object& body = rt.create_object("Player");
    body.set_tag("Player");
    body.set_layer(kPlayerLayer);
    body.transform().set_position(Vec3{0.0f, kPlayerRest, -kArenaHalf + 3.0f});
    auto& mover = body.add<CapsuleMover>();
    body.add<Info_TAG>().factionID = 0;
    auto& controller = body.add<PlayerController>();
    controller.m_characterControl = &mover;
    controller.scriptManager = &scripts;
    Object& hud_canvas = rt.create_object("HUD");
    Object& stamina = rt.create_object("StaminaBar", &hud_canvas);
    stamina.add<CanvasGroup>();
    controller.StaminaSlider = &stamina.add<Slider>();
    auto& health = body.add<Player_Health>();
    auto& solver = body.add<FullBodySolver>();
    health.fullBodySolver = &solver;
    health.ragdollManager = &body.add<RagdollManager>();
    auto& hud = rt.create_object("HUD_Health_Bar").add<Health_UI_Bar_2D_ui_Slider_Manager>();
    health.health_UI_Bar_2D_Ui_Slider_Manager = &hud;

    Object& holder = rt.create_object("CameraHolder", &body);
    holder.transform().set_local_position(Vec3{0.0f, 0.6f, 0.0f});
    Object& eye = rt.create_object("Main Camera", &holder);
    eye.set_tag("MainCamera");
    auto& camera = eye.add<Camera>();
    scripts.MainCamera = &camera;
    controller.mouseLook = &holder;
    auto& look = holder.add<Brask::Player::MouseLook>();
    look.player = &body;
    look.mainCamera = &camera;
    // The whole turn, so a creep behind the player can be faced.
    look.minimumX = -360.0f;
    look.maximumX = 360.0f;
    Object& muzzle = rt.create_object("Muzzle", &eye);
    muzzle.transform().set_local_position(Vec3{0.2f, -0.2f, 0.5f});
    // The flash replays at the muzzle with a pooled shot sound on every shot.
    rt.create_object("Muzzle_Flash", &muzzle).add<ParticleSystem>();
    auto& flash = muzzle.add<Muzzle_Generator>();
    flash.generate_point = &muzzle;
    flash.muzzle_sound_pool_tag = "Shot";

    // Where the screen centre meets the world: a marker the aim follows, and the body's aim
    // target kept clear of the gun hand.
    Object& marker = rt.create_object("Aim_Marker");
    auto& centre = eye.add<Aim_Screen_Center>();
    centre.playerCamera = &camera;
    centre.targetLayer = ~(1u << kPlayerLayer);
    centre.hitPointSphere = &marker;
    Object& model = rt.create_object("Body_Model", &body);
    Object& hand = rt.create_object("Gun_Hand", &model);
    hand.transform().set_local_position(Vec3{0.25f, 0.4f, 0.3f});
    Object& aim_target = rt.create_object("Aim_Target", &model);
    aim_target.transform().set_local_position(Vec3{0.25f, 0.4f, 5.0f});
    auto& aim = model.add<AimSolver>();
    aim.set_aim_bone(&hand);
    aim.set_target(&aim_target);
    auto& reach = body.add<Reachkit_Aim_Mnagaer>();
    reach.aimTarget = &aim_target;
    reach.aimTransform = &hand;
    reach.playerCamera = &camera;
    reach.targetLayer = ~(1u << kPlayerLayer);
    reach.hitPointSphere = &aim_target;

    auto& device = rt.create_object("DeviceManager").add<First_Person_Controller_Manager>();
    device.currentDeviceType = First_Person_Controller_Manager::DeviceType::PC;
    device.m_PlayerObj = &body;

    auto& gun = body.add<Pistol_Manager>();
    gun.player_Health = &health;
    gun.shootPosition = &muzzle;
    gun.recoil = &body.add<Recoil>();
    gun.target_layerMask = ~(1u << kPlayerLayer);
    gun.enemy_layerMask = 1u << kCreepLayer;
    gun.normal_damage_text_Prefab = "normal";
    gun.crit_damage_text_Prefab = "crit";
    gun.ricochet_count = 0;
    Pistol_Manager::Weapon_effect effect;
    effect.weapon_mame = "Desert_Eagle";
    effect.impact_pool_tag = "Impact";
    effect.impact_sound_pool_tag = "Hit";
    effect.muzzle_Generator = &flash;
    gun.weapon_Effects.push_back(effect);
    health.pistol_Manager = &gun;
    health.aimSolver = &aim;
    // The gun's skills, idle until a learned level switches them on.
    body.add<Extra_Draw>().pistol_Manager = &gun;
    body.add<Absolute_Zero>().impact_pool_tag = "Impact";
    body.add<Careless>();

    ammo.player_Health = &health;
    ammo.fullBodySolver = &solver;
    for (const char* name : {"Desert_Eagle", "Revolver", "PB"}) {
        Ammo_Manager::AmmoData record;
        record.slot_key = "Weapon";
        record.equipment_name = name;
        record.totalAmmoCapacity = 120;
        record.weapon_image = &rt.create_object(std::string(name) + "_Image", &ammo.object());
        ammo.ammo_Manager.push_back(record);
    }

    auto& revive = rt.create_object("Revive_Manager").add<Revive_Manager>();
    revive.revive_window = &window(rt, "Revive_Window");
    revive.revive_time_slider = &rt.create_object("Countdown", revive.revive_window.get()).add<Slider>();
    revive.revive_reward_ad_avaliable_time_text =
        &rt.create_object("CountdownText", revive.revive_window.get()).add<Text>();
    rt.create_object("Out_Of_Bullet_Manager").add<Out_Of_Bullet_Manager>().out_of_bullet_window =
        &window(rt, "Out_Of_Bullet_Window");
}

void pooler(Runtime& rt) {
    auto& pools = rt.create_object("ObjectPooler").add<Tessaline::ObjectPooler>();
    pools.pools = {
        {"Impact",
         pooled("Impact", [](Object& root) { root.add<Return_to_pooler_after_time>().delay = 1.0f; }), 8,
         true, 0},
        {"Pistol_Bullet",
         pooled("Pistol_Bullet",
                [](Object& root) { bullet_parts(root, ~(1u << kPlayerLayer), 1u << kCreepLayer); }),
         4, true, 0},
        {"UI_Float_Text", pooled("UI_Float_Text", float_text_parts), 8, true, 0},
        {"Shot", pooled("Shot", [](Object& root) { sound_parts(root, "shot", 0.3f); }), 4, true, 0},
        {"Hit", pooled("Hit", [](Object& root) { sound_parts(root, "hit", 0.2f); }), 4, true, 0}};
    // Shots and hits overlap; the oldest of a tag stops when too many play at once.
    rt.create_object("Sound_Pool").add<SimultaneousSounds_Pool_Manager>();
}

// A reward grid of two slots under a result window.
Object& reward_grid(Runtime& rt, Object& parent) {
    Object& grid = rt.create_object("Reward_Grid", &parent);
    rt.create_object("Slot1", &grid).add<Empty_Slot>();
    rt.create_object("Slot2", &grid).add<Empty_Slot>();
    return grid;
}

Text& text(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<Text>();
}
Button& button(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<Button>();
}

// A main button clicks and bounces when pressed.
Button& juiced(Button& target) {
    target.object().add<Button_Sound>();
    target.object().add<ButtonJuice>().targetButton = &target;
    return target;
}

void result_windows(Runtime& rt, Level_Manager_In_Game& manager) {
    Object& hud = rt.create_object("HUD_Level");
    manager.level_info = &text(rt, "LevelInfo", hud);
    manager.time_Caculation = &rt.create_object("Time_Caculation").add<Time_Caculation>();

    Object& complete = window(rt, "Level_Complete_Window");
    manager.level_complete_stats_window = &complete;
    manager.pass_level_reward_gridLayoutGroup = &reward_grid(rt, complete);
    manager.pass_level_level_text = &text(rt, "Title", complete);
    manager.time_text = &text(rt, "Time", complete);
    manager.kill_text = &text(rt, "Kills", complete);
    manager.on_continue_button = &juiced(button(rt, "Continue_Button", complete));
    // The coin reward's icon turns and shifts colour while the window is up.
    Object& icon = rt.create_object("Reward", &complete);
    auto& blend = icon.add<Img_ColorBlender>();
    blend.image = &icon.add<Image>();
    icon.add<ContinuousRotation>();
    manager.on_double_reward_button = &juiced(button(rt, "Double_Reward_Button", complete));
    // The button shows the double-reward ad; its payout doubles the level's coins.
    manager.on_double_reward_button->object().add<Double_Reward>().double_reward_button =
        manager.on_double_reward_button.get();

    Object& failed = window(rt, "Level_Failed_Window");
    manager.level_failed_window = &failed;
    manager.level_failed_reward_gridLayoutGroup = &reward_grid(rt, failed);
    manager.level_failed_time_text = &text(rt, "Time", failed);
    manager.level_failed_kill_text = &text(rt, "Kills", failed);
    manager.level_failed_retry_level_button = &juiced(button(rt, "Retry_Button", failed));
    manager.back_to_menu_button = &juiced(button(rt, "Menu_Button", failed));

    Object& blocker = rt.create_object("Blocker");
    manager.blocker = &blocker.add<Image>();
    blocker.add<CanvasGroup>();
    blocker.set_active(false);
}

// The level's rewarded placements: revive, double reward, ammunition refill and new skill cards.
void ad_placements(Runtime& rt) {
    Object& ads = rt.create_object("Ads");
    ads.add<Pellix_Revive_Reward>();
    ads.add<Pellix_Double_Reward>();
    ads.add<Pellix_Outofbullet_Reward>();
    ads.add<Pellix_Refresh_Skill_Reward>();

    // The loot boost rides on the same double-reward ad, offered from the HUD while the level
    // plays.
    auto& boost = rt.create_object("Boost").add<Boost_Manager>();
    Object& hud = rt.create_object("Boost_HUD");
    hud.add<RectTransform>();
    rt.create_object("Boost_Button", &hud).add<Button>().add_listener(boost, [] {
        if (Pellix_Double_Reward::HasReference()) Pellix_Double_Reward::Instance().ShowRewardedAd();
    });
}

void build_level(Runtime& rt, int32_t level) {
    managers(rt);
    // A level opened first (a test, a debug run) still has the launch's services.
    startup_services(rt);
    walled_arena(rt, kArenaHalf, 0, kWallLayer);
    player(rt, ammunition(rt));
    pooler(rt);
    ad_placements(rt);
    toast_stage(rt);
    rt.system<NavWorld>().rebuild();

    auto& manager = rt.create_object("Level_Manager_In_Game").add<Level_Manager_In_Game>();
    manager.currentLevel = level;
    // Points earned by the levels before are spent on the way into this one.
    manager.show_skill_window_when_start = true;
    result_windows(rt, manager);
    const int32_t count = creeps_in_level(level);
    for (int32_t i = 0; i < count; ++i) {
        // Spread over the far half, facing the player's corner; every third one patrols.
        const float x = -kArenaHalf + 4.0f + rt.random().range(0.0f, 2.0f * kArenaHalf - 8.0f);
        const float z = rt.random().range(0.0f, kArenaHalf - 4.0f);
        Object& creep =
            rt.instantiate(creep_prefab(i % 3 == 2), Vec3{x, 0.0f, z}, maths::euler(0.0f, 180.0f, 0.0f));
        manager.enemies.emplace_back(&creep);
    }
    // From the second level on, gunmen that stop at range and shoot back; they set themselves up.
    const int32_t ranged = ranged_creeps_in_level(level);
    for (int32_t i = 0; i < ranged; ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * rt.random().range(2.0f, kArenaHalf - 6.0f);
        const float z = rt.random().range(kArenaHalf - 8.0f, kArenaHalf - 3.0f);
        manager.enemies.emplace_back(
            &rt.instantiate(ranged_creep_prefab(), Vec3{x, 0.0f, z}, maths::euler(0.0f, 180.0f, 0.0f)));
    }
    manager.totalEnemies = count + ranged;
    manager.UpdateEnemyClearStatus();

    if (rt.class_state<AutopilotSwitch>().on) rt.create_object("Autopilot").add<ShooterAutopilot>();
}

// A first level with the test tools beside it: a ten-tap kill button, pause, time scale, a
// free camera, a gizmo ray, a spinning crate, a chaser, a trail tracer on a trigger zone, a
// plain draw and an animator query.
void build_debug(Runtime& rt) {
    build_level(rt, 1);
    Object& tools = rt.create_object("Debug_Tools");
    auto& trigger = tools.add<DebugTrigger>();
    trigger.debugButton = &button(rt, "Debug_Button", tools);
    tools.add<GamePauseResume>();
    tools.add<TimeScaleController>().timeScaleText = &text(rt, "Time_Scale", tools);
    tools.add<Check_Animator>();
    auto& draw = tools.add<Customizable_Selection>();
    draw.rarityLevels = {{"Common", 80.0f, false, {{"Crate_Coin", 0, 5}}},
                         {"Rare", 20.0f, false, {{"Crate_Gem", 0, 1}}}};

    rt.create_object("Debug_Camera").add<CameraController>();
    if (Camera* eye = Camera::main_camera(rt)) eye->object().add<RaycastShooter>();

    Object& crate = rt.create_object("Crate");
    crate.transform().set_position(Vec3{4.0f, 0.5f, -kArenaHalf + 4.0f});
    crate.add<SelfRotate>();

    Object& chaser = rt.create_object("Chaser");
    chaser.transform().set_position(Vec3{-6.0f, 0.0f, 0.0f});
    chaser.add<NavAgent>();
    chaser.add<NavMeshAgent_Chase_Target>().target = rt.find_object("Player");

    // The player starts inside it, so its trail records from the first frame.
    Object& zone = rt.create_object("Trail_Zone");
    zone.transform().set_position(Vec3{0.0f, 1.0f, -kArenaHalf + 3.0f});
    auto& box = zone.add<BoxCollider>();
    box.set_size(Vec3{4.0f, 2.0f, 4.0f});
    box.set_trigger(true);
    zone.add<Gizmo_Trail_Tracer_Manager>().targetLayerMask = 1u << kPlayerLayer;
}

// The loading overlay over the menu: when nobody presses play it takes the player into the
// saved level once its bar has filled and faded.
void loading_overlay(Runtime& rt) {
    Object& root = rt.create_object("Loading");
    auto& loading = root.add<Loading_Manager_Type2>();
    loading.bg_canvasGroup = &root.add<CanvasGroup>();
    Object& icon = rt.create_object("Loading_Icon", &root);
    loading.loading_icon_canvasGroup1 = &icon.add<CanvasGroup>();
    Object& bar = rt.create_object("Loading_Bar", &root);
    loading.loading_bar_canvasGroup2 = &bar.add<CanvasGroup>();
    loading.slider = &bar.add<Slider>();
    Object& hint = rt.create_object("Tap_To_Play", &root);
    hint.add<TextFader>().text = &hint.add<Text>();
    hint.get<Text>()->set_text("Tap to play");
    hint.add<PingPongFloat>();
}

void build_menu(Runtime& rt) {
    managers(rt);
    ammunition(rt);
    startup_services(rt);
    // It compares each load with the one before, so one copy lives through every scene.
    if (!rt.find_first<On_Scene_Load_Manager>()) {
        Object& hook = rt.create_object("On_Scene_Load_Manager");
        hook.add<Stayward>();
        auto& loads = hook.add<On_Scene_Load_Manager>();
        // From the second level on, a load from the menu or from the level before offers an
        // interstitial; the first level is reached without one.
        loads.loading_scene_name = "Main_Menu";
        for (int32_t level = 1; level <= kLevelCount; ++level)
            loads.targetScenesInfo.push_back({level_scene(level), level > 1});
    }
    scenes::splash(rt);
    loading_overlay(rt);
    Object& menu = rt.create_object("Menu");
    // The shop sells stat levels under the stat upgrades' own keys, so a level bought here is
    // the one the next scene's start-up chain applies.
    Object& shop_panel = rt.create_object("Shop", &menu);
    auto& shop = shop_panel.add<Shop_Manager_Type_1>();
    shop.audioSource = &shop_panel.add<AudioSource>();
    shop.purchasedClip = make_audio_clip("purchased", 0.5f);
    shop.notEnoughCoinsClip = make_audio_clip("not_enough", 0.5f);
    for (const char* stat : {"AttackPower", "Health"}) {
        ItemDisplay item;
        item.itemName = stat;
        item.itemPrice = 10;
        item.levelText = &text(rt, std::string(stat) + "_Level", shop_panel);
        item.priceText = &text(rt, std::string(stat) + "_Price", shop_panel);
        shop.itemsToPurchase.push_back(item);
        juiced(button(rt, std::string("Buy_") + stat, shop_panel))
            .add_listener(shop, [&shop, name = std::string(stat)] { shop.PurchaseItemByName(name); });
    }
    Object& play = rt.create_object("Play_Button", &menu);
    juiced(play.add<Button>());
    play.add<On_Play>();
    if (rt.class_state<AutopilotSwitch>().on) rt.create_object("Autopilot").add<ShooterAutopilot>();
}

}  // namespace

// The single source of level names, used for registration and for the load hook's list; 3 gives
// "Level_3". The number is not range-checked.
std::string level_scene(int32_t level) { return "Level_" + std::to_string(level); }

// Level 1 has three creeps and level 5 has seven. Levels 1 to 5 add up to 25 creeps, or 1000 base
// experience, enough for the first three steps of 200, 240 and 288.
int32_t creeps_in_level(int32_t level) { return 2 + level; }

int32_t ranged_creeps_in_level(int32_t level) { return level < 2 ? 0 : (level < 4 ? 1 : 2); }

Prefab creep_prefab(bool patrol) {
    MeleeCreepOptions options;
    options.view_cone = !patrol;
    options.patrol = patrol;
    return {"Troll", [options](Object& root) {
                build_melee_creep(root, options);
                // Enough for a few experience levels over a run of the five levels.
                auto* loot = root.get<Loot_Manager>();
                loot->my_exp_when_die = kCreepExperience;
                // Freeze effects stuck to it go back with it; its body is cleared a while
                // after its fall; its bar turns to the camera.
                root.add<Pool_Object_Attach_Handler>();
                root.add<DelayedDestroyer>();
                auto* bar = root.get_in_children<Health_Bar_World_Space_Manager>();
                if (bar) bar->object().add<Look_At_Camera>();
                // Placed straight in the level, it sets itself up on its first frame.
                auto& setup = root.add<Auto_Init>();
                setup.auto_init = true;
                setup.aI_Health_Creep = root.get<AI_Health_Creep>();
                setup.health_Bar_World_Space_Manager = bar;
                setup.loot_Manager = loot;
                setup.custom_Combo_AI_Attack_IO_Type_1 = root.get<Custom_Combo_AI_Attack_Type_1>();
            }};
}

// Call it before the scene is built; a scene already standing keeps the autopilot it has, or goes
// on without one.
void set_autopilot(Runtime& runtime, bool on) { runtime.class_state<AutopilotSwitch>().on = on; }

void register_scenes(Runtime& runtime) {
    runtime.scenes().register_scene("Main_Menu", [](Runtime& rt) { build_menu(rt); });
    for (int32_t level = 1; level <= kLevelCount; ++level)
        runtime.scenes().register_scene(level_scene(level), [level](Runtime& rt) { build_level(rt, level); });
    runtime.scenes().register_scene("Shooter_Debug", [](Runtime& rt) { build_debug(rt); });
}

}  // namespace scenes::shooter
