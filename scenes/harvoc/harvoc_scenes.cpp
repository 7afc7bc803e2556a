#include "scenes/harvoc/harvoc_scenes.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/pvp_2d_health_bar.h"
#include "game/combat/spawn/boss_spawner.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/combat/spawn/fight.h"
#include "game/combat/spawn/mode_manager.h"
#include "game/combat/spawn/monster_spawner.h"
#include "game/combat/spawn/ragdoll_on_off.h"
#include "game/combat/spawn/ui_controll_hf.h"
#include "game/core/audio/audio_crossfade.h"
#include "game/core/audio/gui_sound.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/ui/button_juice.h"
#include "game/core/ui/text_fader.h"
#include "game/core/ui/ui_scale_loop.h"
#include "game/core/ui/ui_slide_in_out.h"
#include "game/core/util/unparent_children.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager_single_scene_type.h"
#include "game/flow/level_progress_dotted_linear_progress_bar_manager.h"
#include "game/flow/loading_and_disappear.h"
#include "game/flow/loading_manager_type2.h"
#include "game/flow/reload_scene.h"
#include "game/flow/splash_manager.h"
#include "game/progression/heroes/hero_selection_manager.h"
#include "game/progression/heroes/hero_upgrade_skill_manager.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/progression/wallet/gem_manager.h"
#include "game/services/ads/pellix_unlock_character_reward.h"
#include "scenes/common/stage_rig.h"
#include "scenes/common/startup_services.h"
#include "scenes/harvoc/fight_stage.h"
#include "scenes/harvoc/harvoc_autopilot.h"
#include "scenes/harvoc/harvoc_fighters.h"

using namespace engine;

namespace scenes::harvoc {

namespace {

// Half the side of the square field; the floor is built with twice this, 30 units. The spawn
// points and fighters' places all lie well inside it.
constexpr float kFieldHalf = 15.0f;

// Kept as runtime state rather than in the scene, so that it can be set before any scene exists.
struct AutopilotSwitch {
    bool on = true;
};

// Names need not be unique: "Price" and "Health_Text" are used under several parents, and callers
// keep the returned reference instead of searching by name.
Text& text(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<Text>();
}
Button& button(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<Button>();
}
// Yaw turns the point about the upright axis. With 0 it faces along positive z, as the hero does;
// with 180 it faces back toward the hero, as the monsters and the rival do.
Object& point(Runtime& rt, const std::string& name, const Vec3& at, float yaw = 0.0f) {
    Object& o = rt.create_object(name);
    o.transform().set_position(at);
    o.transform().set_rotation(maths::euler(0.0f, yaw, 0.0f));
    return o;
}

// A panel that slides off the screen toward one side and back.
RectTransform& panel(Runtime& rt, const std::string& name, Object& parent,
                     UISlide_InOut::SlideDirection side) {
    Object& o = rt.create_object(name, &parent);
    auto& rect = o.add<RectTransform>();
    // The slider must sit on the same object as the RectTransform. FightStage and the autopilot
    // are handed the rect and look the slider up from it.
    auto& slide = o.add<UISlide_InOut>();
    slide.direction = side;
    slide.moveDistance = 600.0f;
    slide.duration = 0.3f;
    return rect;
}

// Must define the same name that fighter_prefab gives its punches, or their damage numbers have no
// style to go by.
void damage_styles(Runtime& rt) {
    const Color red{1.0f, 0.2f, 0.1f, 1.0f};
    DamageNumbers::of(rt).define_style("damage",
                                       {0.8f, Vec3{0.0f, 1.0f, 0.0f}, 1.0f, red, 0.3f, 0, "", "", false});
}

// Rivals grow harder with each level; the first hero takes the first two, the bought one more.
std::vector<FighterStats> rivals() {
    std::vector<FighterStats> list;
    // One rival per level, in level order, since FightStage picks by level minus one. Level 1 gets
    // 60 health and 10 damage; level 3 gets 60 + 30 * 2 = 120 health and 10 + 4 * 2 = 18 damage.
    for (int32_t level = 1; level <= kLevelCount; ++level)
        list.push_back({"Rival_" + std::to_string(level), 60.0f + 30.0f * static_cast<float>(level - 1),
                        10 + 4 * (level - 1)});
    return list;
}

// The name does triple duty: it labels the carousel entry, forms the portrait's name, as in
// "Brute_Portrait", and is the key by which the unlocked heroes are looked up. A negative price
// marks a hero that the autopilot will not try to buy.
HeroSelectionManager::MonsterData hero(const FighterStats& stats, bool unlocked, int32_t price) {
    HeroSelectionManager::MonsterData m;
    m.monsterPrefab = fighter_prefab(stats);
    m.name = stats.name;
    m.defaulkt_unlocked = unlocked;
    m.image = stats.name + "_Portrait";
    m.coin_price = price;
    m.unlockMethod = HeroSelectionManager::UnlockMethod::unlock_with_coin;
    return m;
}

void managers(Runtime& rt) {
    auto& game = rt.create_object("GameManager").add<GameManager>();
    game.gameType = GameType::Harvoc_Fight;
    // No first-play tutorial in this scene to switch saving on.
    game.allow_save = true;
    // Sign-in, server time, analytics, the banner, interstitial and app-open placements, the
    // internet check, screen sleep and frame rate: made by the first build of the launch and kept
    // through a reload.
    startup_services(rt);
    rt.create_object("Fight").add<Fight>();

    Object& wallet = rt.create_object("Wallets");
    wallet.add<CoinManager>().coinText = &text(rt, "CoinText", wallet);
    wallet.add<GemManager>().gemText = &text(rt, "GemText", wallet);
    damage_styles(rt);
}

void pools(Runtime& rt) {
    auto& pooler = rt.create_object("ObjectPooler").add<Tessaline::ObjectPooler>();
    // Each tag is written twice, once for the pool and once as the monster's own name, and the two
    // must match for a monster to find its way back. The farm entries refer to "Slime" and
    // "Goblin", the boss spawner to "Ogre". The last value in the Ogre's stats marks it as a boss,
    // so it is counted off the boss spawner.
    pooler.pools = {{"Slime", monster_prefab({"Slime", 40.0f, kSlimeCoins, false}), 4, false, 0},
                    {"Goblin", monster_prefab({"Goblin", 60.0f, 35, false}), 4, false, 0},
                    {"Ogre", monster_prefab({"Ogre", 200.0f, 100, true}), 1, false, 0}};
}

void spawners(Runtime& rt) {
    auto& monsters = rt.create_object("MonsterSpawner").add<MonsterSpawner>();
    monsters.spawnInterval = 2.0f;
    // Laid out under one holder at the origin and let loose where they stand on start.
    Object& holder = rt.create_object("Spawn_Points");
    holder.add<UnparentChildren>();
    for (int i = 0; i < 4; ++i) {
        const float x = -6.0f + 4.0f * static_cast<float>(i);
        Object& at = point(rt, "Monster_Point_" + std::to_string(i + 1),
                           Vec3{x, 0.0f, 5.0f + static_cast<float>(i % 2)}, 180.0f);
        at.set_parent(&holder);
        monsters.spawnPoints.emplace_back(&at);
    }
    auto& bosses = rt.create_object("Boss_Spawner").add<Boss_Spawner>();
    bosses.objectPoolerName = "Ogre";
    bosses.spawnPoints.emplace_back(&point(rt, "Boss_Point", Vec3{0.0f, 0.0f, 9.0f}, 180.0f));
}

// The farm panel: one entry per monster kind, each with its upgrade and its evolution.
void farm(Runtime& rt) {
    Object& holder = rt.create_object("Farm_Panel");
    auto& upgrades = holder.add<Upgrade_And_Envolution_Manager>();
    upgrades.upgrade_notification = &rt.create_object("Farm_Notification", &holder);
    struct Kind {
        const char* id;
        const char* tag;
        const char* next_tag;
        int32_t index;
        int32_t price;
        int32_t evolution_price;
    };
    // Evolving a slime leads to the goblin's pool. The goblin is the last kind, so its next tag is
    // its own and it stays a goblin. A further kind needs a pool under its tag as well as a line
    // here.
    for (const Kind k :
         {Kind{"slime", "Slime", "Goblin", 1, 40, 150}, Kind{"goblin", "Goblin", "Goblin", 2, 80, 400}}) {
        const std::string id = k.id;
        Object& entry = rt.create_object(id + "_entry", &holder);
        Upgrade_And_Envolution_Manager::UpgradeItem item;
        item.upgradeItemID = id;
        item.object_pooler_tag = k.tag;
        item.object_pooler_tag_when_envolution = k.next_tag;
        item.evolutionindex = k.index;
        item.evolutionLevel = 3;
        item.upgradePrice = k.price;
        item.evolution_price = k.evolution_price;
        item.uiRepresentation = &entry;
        // Both "Price" texts are kept apart by their parents: this one belongs to the upgrade
        // entry, the later one to the evolution entry.
        item.priceText = &text(rt, "Price", entry);
        item.total_monster_text = &text(rt, "Count", entry);
        item.upgradeButton = &button(rt, "Upgrade_Button", entry);
        item.redDot = &rt.create_object("Dot", &entry);
        Object& evolution = rt.create_object(id + "_evolution", &holder);
        item.evolutionUiRepresentation = &evolution;
        item.evolutionButton = &button(rt, "Evolve_Button", evolution);
        item.evolution_priceText = &text(rt, "Price", evolution);
        item.evolutionRedDot = &rt.create_object("Dot", &evolution);
        // The list takes a copy, so the item has to be complete by now; later changes to the local
        // one would not reach the manager.
        upgrades.upgradeItems.push_back(item);
    }
}

// The hero carousel with the hero-upgrade panel beside it; the stronger hero is bought with
// coins from the farm.
void heroes(Runtime& rt, Object& select_panel) {
    // The hero stands at z -4 facing positive z, and the rival's point is at z 4 turned around, so
    // the two start 8 units apart and face to face.
    auto& placer = rt.create_object("CharacterInstantiator").add<CharacterInstantiator>();
    placer.playerPoint = &point(rt, "Player_Point", Vec3{0.0f, 0.0f, -4.0f});
    placer.enable_ai_when_instantia = true;

    auto& carousel = select_panel.add<HeroSelectionManager>();
    carousel.unlock_character_reward = &select_panel.add<Pellix_Unlock_Character_Reward>();
    carousel.previousButton = &button(rt, "Previous_Button", select_panel);
    carousel.nextButton = &button(rt, "Next_Button", select_panel);
    carousel.selectButton = &button(rt, "Select_Button", select_panel);
    carousel.coin_purchaseButton = &button(rt, "Purchase_Button", select_panel);
    carousel.watch_ad_unlock_button = &button(rt, "Watch_Ad_Button", select_panel);
    carousel.watch_ad_des_text = &text(rt, "Watch_Ad_Text", select_panel);
    carousel.watch_ad_button_des_text =
        &text(rt, "Watch_Ad_Button_Text", carousel.watch_ad_unlock_button->object());
    carousel.purchaseCoin_price_Text = &text(rt, "Price_Text", select_panel);
    carousel.characterNameText = &text(rt, "Name_Text", select_panel);
    carousel.selectionMark = &rt.create_object("Selection_Mark", &select_panel);
    // The slots are created here and fetched by name just below, so the two sets of names have to
    // stay the same.
    for (const char* slot : {"Left_Slot", "Middle_Slot", "Right_Slot"}) {
        Object& o = rt.create_object(slot, &select_panel);
        o.add<Image>();
    }
    carousel.leftSlotObject = select_panel.find_child("Left_Slot");
    carousel.middleSlotObject = select_panel.find_child("Middle_Slot");
    carousel.rightSlotObject = select_panel.find_child("Right_Slot");
    // The order matters. FightStage uses the selected index to pick the prefab from this list, and
    // the autopilot expects the hero worth saving for at index 1. Brute is unlocked from the
    // start; Titan has to be paid for.
    carousel.monsters = {hero({"Brute", 100.0f, 20}, true, -1),
                         hero({"Titan", 170.0f, 28}, false, kTitanPrice)};

    Object& panels = rt.create_object("Hero_Upgrades", &select_panel);
    auto& upgrades = panels.add<Hero_Upgrade_Skill_Manager>();
    // Runs after the carousel has been filled, because the panels are made from its list: one per
    // hero, under the same name, so a hero added above gets a panel without further work.
    for (const auto& m : carousel.monsters) {
        Object& content = rt.create_object(m.name + "_Upgrade_Panel", &panels);
        Hero_Upgrade_Skill_Manager::HeroUpgradeContent c;
        c.heroUpgradeContent = &content;
        c.heroName = m.name;
        c.heroLevel_text = {&text(rt, "Level_Text", content)};
        c.upgrade_hero_button = &button(rt, "Upgrade_Button", content);
        c.upgrade_hero_free_button = &button(rt, "Free_Upgrade_Button", content);
        c.upgrade_hero_locked_button = &button(rt, "Locked_Button", content);
        upgrades.heroUpgradeContents.push_back(c);
    }
}

// Both fight bars are built alike and even share an object name; the role and the parent panel are
// what tell the player's bar from the rival's.
PVP_2D_Health_Bar& fight_bar(Runtime& rt, Object& parent, Info_TAG::role role) {
    Object& o = rt.create_object("Fight_Health_Bar", &parent);
    auto& bar = o.add<PVP_2D_Health_Bar>();
    bar.roletype = role;
    bar.health_bar_slider = &rt.create_object("Front", &o).add<Slider>();
    bar.health_fade_bar_slider = &rt.create_object("Fade", &o).add<Slider>();
    bar.health_bar_Text = &text(rt, "Health_Text", o);
    return bar;
}

// SHOW brings the cover in and BACK takes it away. Cover_In has no way out except BACK, so the
// cover stays closed until the mode switch is ready. Cover_Out returns to Idle by itself when its
// clip ends, ready for the next SHOW.
std::shared_ptr<AnimatorController> cover_controller() {
    auto c = std::make_shared<AnimatorController>("Mode_Cover");
    c->add_trigger("SHOW");
    c->add_trigger("BACK");
    c->add_state("Idle");
    AnimationClip in("Cover_In", 0.4f);
    // Raised when the cover is full, so fighters can be swapped out of sight. FightStage exposes a
    // method under exactly this name.
    in.add_event(1.0f, "on_loading_cover");
    c->add_state("Cover_In", in);
    c->add_state("Cover_Out", AnimationClip("Cover_Out", 0.4f));
    c->add_transition("Idle", "Cover_In").when("SHOW");
    c->add_transition("Cover_In", "Cover_Out").when("BACK");
    c->add_transition("Cover_Out", "Idle").exit_at(1.0f);
    return c;
}

// The click every main button makes.
void click_sound(Runtime& rt) {
    Object& root = rt.create_object("GUI_Sound");
    root.add<AudioSource>();
    root.add<GUI_Sound>().clickSound = make_audio_clip("Click", 0.1f);
}

// A main button: it clicks and, unless something else already scales it, punches when pressed.
void main_button(Button& button, bool punch = true) {
    button.object().add<Button_Sound>();
    if (punch) button.object().add<ButtonJuice>();
}

// The start overlay: the farm already plays under it while its bar fills and it fades away.
void loading_overlay(Runtime& rt) {
    Object& root = rt.create_object("Loading");
    auto& loading = root.add<Loading_Manager_Type2>();
    loading.bg_canvasGroup = &root.add<CanvasGroup>();
    Object& icon = rt.create_object("Loading_Icon", &root);
    loading.loading_icon_canvasGroup1 = &icon.add<CanvasGroup>();
    Object& bar = rt.create_object("Loading_Bar", &root);
    loading.loading_bar_canvasGroup2 = &bar.add<CanvasGroup>();
    loading.slider = &bar.add<Slider>();
}

// The farm's music and the challenge's, faded into each other on the mode switch.
AudioCrossfade& music(Runtime& rt) {
    Object& root = rt.create_object("Music");
    auto& fader = root.add<AudioCrossfade>();
    for (const char* description : {"BG", "Challenge"}) {
        auto& source = rt.create_object(std::string(description) + "_Music", &root).add<AudioSource>();
        source.set_loop(true);
        fader.audioClipDataArray.emplace_back(description, &source, 0.8f);
    }
    fader.audioSource1 = fader.audioClipDataArray.front().audioSource;
    return fader;
}

// A dot per level over the HUD; the current one pulses.
LevelProgress_Dotted_Linear_Progress_Bar_Manager& level_dots(Runtime& rt, Object& hud) {
    auto pulse = std::make_shared<AnimatorController>("Dot_Pulse");
    pulse->add_state("Pulse", AnimationClip("Dot_Pulse", 0.8f, true));
    Object& row = rt.create_object("Level_Dots", &hud);
    auto& dots = row.add<LevelProgress_Dotted_Linear_Progress_Bar_Manager>();
    dots.levelText = &text(rt, "Level_Text", row);
    for (int32_t i = 0; i < kLevelCount; ++i) {
        Object& dot = rt.create_object("Dot_" + std::to_string(i + 1), &row);
        dots.progressCircles.emplace_back(&dot.add<Image>());
        dots.circleAnimators.emplace_back(&dot.add<Animator>(pulse));
    }
    return dots;
}

void build_fight_scene(Runtime& rt) {
    // The splash and the start overlay belong to the launch, not to a reload after a lost fight.
    const bool launch = !Splash_Manager::splashPlayed();
    managers(rt);
    walkable_floor(rt, 2.0f * kFieldHalf);
    rt.system<NavWorld>().rebuild();
    pools(rt);
    spawners(rt);
    farm(rt);

    Object& hud = rt.create_object("HUD");
    using Side = UISlide_InOut::SlideDirection;
    auto& panels = rt.create_object("UI_Controll_HF").add<UI_Controll_HF>();
    panels.fight_button_ui = &panel(rt, "Fight_Button_Panel", hud, Side::Bottom);
    panels.player_info_ui = &panel(rt, "Player_Info_Panel", hud, Side::Left);
    panels.enemy_info_ui = &panel(rt, "Enemy_Info_Panel", hud, Side::Right);
    panels.character_select_button_ui = &panel(rt, "Character_Select_Panel", hud, Side::Bottom);
    fight_bar(rt, panels.player_info_ui->object(), Info_TAG::role::Player);
    fight_bar(rt, panels.enemy_info_ui->object(), Info_TAG::role::Enemy);
    heroes(rt, panels.character_select_button_ui->object());
    Text& tap = text(rt, "Tap_To_Fight", panels.fight_button_ui->object());
    tap.set_text("Tap to fight");
    tap.object().add<TextFader>();

    Object& hud_bar = rt.create_object("Player_Health_Bar", &hud);
    auto& slider_bar = hud_bar.add<Health_UI_Bar_2D_ui_Slider_Manager>();
    slider_bar.health_bar_slider = &rt.create_object("Front", &hud_bar).add<Slider>();
    slider_bar.health_fade_bar_slider = &rt.create_object("Fade", &hud_bar).add<Slider>();
    slider_bar.health_bar_Text = &text(rt, "Health_Text", hud_bar);

    auto& levels = rt.create_object("LevelManager").add<LevelManager_Single_Scene_Type>();
    levels.max_level = kLevelCount;
    levels.totalEnemiesPerLevel = {1};
    Object& complete = rt.create_object("Level_Complete_Window", &hud);
    complete.add<CanvasGroup>();
    levels.level_complete_ui = &complete;
    levels.level_continue_button = &button(rt, "Continue_Button", complete);
    complete.set_active(false);
    Object& failed = rt.create_object("Level_Failed_Window", &hud);
    levels.level_faild_ui = &failed;
    Button& lose_continue = button(rt, "Continue_Button", failed);
    auto& reload = failed.add<Reload_Scene>();
    Button& retry = button(rt, "Retry_Button", failed);
    failed.set_active(false);
    auto& dots = level_dots(rt, hud);

    auto& modes = rt.create_object("Mode_Manager").add<Mode_Manager>();
    modes.switch_challenge_mode_button = &button(rt, "Challenge_Button", hud);
    {
        auto& pulse = modes.switch_challenge_mode_button->object().add<UIScaleLoop>();
        pulse.targetUI = &modes.switch_challenge_mode_button->object().add<RectTransform>();
        pulse.endScale = Vec3{1.15f, 1.15f, 1.15f};
    }
    modes.switch_traning_mode_button = &button(rt, "Training_Button", hud);
    modes.switch_traning_mode_button->object().set_active(false);
    modes.switch_challenge_mode_ui = &rt.create_object("Challenge_Mode_Panel", &hud).add<RectTransform>();
    modes.switch_traning_mode_ui = &rt.create_object("Training_Mode_Panel", &hud).add<RectTransform>();

    Object& cover = rt.create_object("Mode_Cover");
    auto& loading = cover.add<Loading_And_Disappear>();
    loading.animator = &cover.add<Animator>(cover_controller());
    auto& stage = cover.add<FightStage>();
    stage.rivalPoint = &point(rt, "Rival_Point", Vec3{0.0f, 0.0f, 4.0f}, 180.0f);
    stage.rivals = rivals();

    AudioCrossfade& tunes = music(rt);
    Button& fight_button = button(rt, "Fight_Button", panels.fight_button_ui->object());
    if (launch) {
        scenes::splash(rt, {.flash_seconds = 2.5f});
        loading_overlay(rt);
    }

    click_sound(rt);
    main_button(*modes.switch_challenge_mode_button, false);
    for (Button* b : {modes.switch_traning_mode_button.get(), &fight_button,
                      levels.level_continue_button.get(), &lose_continue, &retry})
        main_button(*b);

    // The buttons' bindings.
    Ref<AudioCrossfade> tunes_ref = &tunes;
    Ref<LevelProgress_Dotted_Linear_Progress_Bar_Manager> dots_ref = &dots;
    Ref<Reload_Scene> reload_ref = &reload;
    Ref<Mode_Manager> mode_ref = &modes;
    Ref<FightStage> stage_ref = &stage;
    Ref<LevelManager_Single_Scene_Type> level_ref = &levels;
    Ref<UI_Controll_HF> panels_ref = &panels;
    modes.switch_challenge_mode_button->add_listener(modes, [mode_ref, tunes_ref] {
        mode_ref->switch_to_challenge_mode();
        if (tunes_ref) tunes_ref->StartCrossfade("Challenge");
    });
    modes.switch_traning_mode_button->add_listener(modes, [mode_ref, tunes_ref] {
        mode_ref->switch_to_training_mode();
        if (tunes_ref) tunes_ref->StartCrossfade("BG");
    });
    fight_button.add_listener(panels, [panels_ref] {
        Fight::Instance().onfight();
        panels_ref->set_on_fight_ui();
    });
    levels.level_continue_button->add_listener(levels, [level_ref, stage_ref, dots_ref] {
        level_ref->on_pass_level_window_continue();
        if (dots_ref) dots_ref->PassLevel();
        if (stage_ref) stage_ref->next_fight();
    });
    lose_continue.add_listener(levels, [level_ref, panels_ref, stage_ref] {
        level_ref->on_level_lose_window_continue();
        panels_ref->set_on_level_lose_continue_ui();
        if (stage_ref) stage_ref->next_fight();
    });

    retry.add_listener(reload, [reload_ref] {
        if (reload_ref) reload_ref->reload_scene();
    });

    if (rt.class_state<AutopilotSwitch>().on) rt.create_object("Autopilot").add<HarvocAutopilot>();
}

}  // namespace

// Takes effect the next time the scene is built; a scene already standing keeps the autopilot it
// has or goes on without one.
void set_autopilot(Runtime& runtime, bool on) { runtime.class_state<AutopilotSwitch>().on = on; }

// Registers the builder under the scene's name; nothing is created until the scene is loaded, and
// the runtime to build in is handed over then.
void register_scenes(Runtime& runtime) {
    runtime.scenes().register_scene(kFightScene, [](Runtime& rt) { build_fight_scene(rt); });
}

}  // namespace scenes::harvoc
