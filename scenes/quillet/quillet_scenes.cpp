#include "scenes/quillet/quillet_scenes.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_slender_ai_attack_io_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/handle_revive.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/combat/pooler_object_reset.h"
#include "game/combat/projectiles/iron_chain.h"
#include "game/combat/spawn/boss_spawner.h"
#include "game/combat/spawn/center_point.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/combat/spawn/fight.h"
#include "game/combat/spawn/monster_spawner.h"
#include "game/core/audio/gui_sound.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_info.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"
#include "game/core/ui/button_juice.h"
#include "game/core/ui/img_color_blender.h"
#include "game/core/ui/ui_object_mover.h"
#include "game/core/ui/ui_scale_effect.h"
#include "game/core/ui/ui_slide_in_out_screen_center.h"
#include "game/core/util/camera_shake.h"
#include "game/core/util/countdown_timer.h"
#include "game/core/util/destroy_after_time.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/loading_manager_type2.h"
#include "game/flow/revive_manager.h"
#include "game/flow/splash_manager.h"
#include "game/flow/tutorial_phase_1.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/heroes/hero_selection_manager.h"
#include "game/progression/heroes/hero_upgrade_skill_manager.h"
#include "game/progression/heroes/profit_manager.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/rewards/daily_reward_type_1.h"
#include "game/progression/rewards/sprite_look_at.h"
#include "game/progression/ui/main_tab_bar_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/progression/wallet/gem_manager.h"
#include "game/services/ads/pellix_revive_reward.h"
#include "game/services/ads/pellix_unlock_character_reward.h"
#include "game/services/online/time_manager.h"
#include "scenes/common/stage_rig.h"
#include "scenes/common/startup_services.h"
#include "scenes/quillet/daily_panel.h"
#include "scenes/quillet/farm_monster.h"
#include "scenes/quillet/farm_parts.h"
#include "scenes/quillet/farm_tutorial.h"
#include "scenes/quillet/hero_get_up.h"
#include "scenes/quillet/hero_screen.h"
#include "scenes/quillet/quillet_autopilot.h"
#include "scenes/quillet/quillet_debug.h"

using namespace engine;

namespace scenes::quillet {

namespace {

// Doubled for the floor, which makes it 30 across; the spawn points at 5.6 on each axis lie well
// inside.
constexpr float kFieldHalf = 15.0f;

// A hero also carries the melee brain (its own revive countdown acts through it): the punch gets
// a tag of its own so the brain never takes it for one of its combos, and the brain's trigger
// back to locomotion exists.
const BrawlerControllerOptions kHeroBrawlerAnimator{"PUNCH", true};
// Monsters come in on a ring this far from the hero's point.
constexpr float kSpawnRing = 8.0f;

// Kept in the runtime's class state rather than in the scene, so it can be set before the scene
// exists. It starts on, so the demo player joins unless it is switched off.
struct AutopilotSwitch {
    bool on = true;
};

// The parts every brawler shares: the "AI" tag the brawlers look for, side, health, agent,
// animator, brain and punch, a body that falls (no limbs) and the point its numbers rise from.
struct Brawl {
    AI_Health* health = nullptr;
    Custom_Slender_AI_IO_Type_1* brain = nullptr;
    Animator* animator = nullptr;
};

Brawl brawler(Object& root, int32_t faction, float health, int32_t damage, float interval) {
    Runtime& rt = root.runtime();
    root.set_tag("AI");
    Info_TAG* existing = root.get<Info_TAG>();
    auto& tag = existing ? *existing : root.add<Info_TAG>();
    tag.factionID = faction;
    tag.roletype = faction == 0 ? Info_TAG::role::Player : Info_TAG::role::Enemy;
    auto& agent = root.add<NavAgent>();
    agent.set_speed(3.5f);
    Brawl b;
    b.animator = &root.add<Animator>(brawler_controller(kHeroBrawlerAnimator));
    Object& text_point = rt.create_object("TextPoint", &root);
    text_point.transform().set_local_position(Vec3{0.0f, 2.0f, 0.0f});
    b.health = &root.add<AI_Health>();
    b.health->maxHealth = health;
    b.health->currentHealth = health;
    b.health->animator = b.animator;
    b.health->float_text_point = &text_point;
    b.brain = &root.add<Custom_Slender_AI_IO_Type_1>();
    b.brain->agent = &agent;
    b.brain->animator = b.animator;
    auto& punch = root.add<Custom_Slender_AI_Attack_IO_Type_1>();
    punch.custom_Slender_AI_IO_Type_1 = b.brain;
    punch.damage = damage;
    punch.attackInterval = interval;
    punch.damage_text_Prefab = "damage";
    Object& point = rt.create_object("AttackPoint", &root);
    point.transform().set_local_position(Vec3{0.0f, 1.0f, 1.0f});
    punch.attack_point = &point;
    root.add<RagdollManager>().animator = b.animator;
    return b;
}

// This helper and the two after it make a child object with a single component and return that
// component, whose address the callers store in a manager's field.
Text& text(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<Text>();
}
Button& button(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<Button>();
}
CanvasGroup& group(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<CanvasGroup>();
}

// Defines the style under the name that brawler() gives to each punch.
void damage_styles(Runtime& rt) {
    DamageNumberStyle style;
    style.color = Color{1.0f, 0.2f, 0.1f, 1.0f};
    DamageNumbers::of(rt).define_style("damage", style);
}

// Each wallet has an object of its own under one parent, and its text hangs below the wallet it
// belongs to.
void wallets(Runtime& rt) {
    Object& hud = rt.create_object("Wallets");
    auto& coins = rt.create_object("CoinManager", &hud).add<CoinManager>();
    coins.coinText = &text(rt, "CoinText", coins.object());
    auto& gems = rt.create_object("GemManager", &hud).add<GemManager>();
    gems.gemText = &text(rt, "GemText", gems.object());
}

void loading_overlay(Runtime& rt) {
    Object& overlay = rt.create_object("Loading_Overlay");
    auto& loading = overlay.add<Loading_Manager_Type2>();
    loading.slider = &rt.create_object("Bar", &overlay).add<Slider>();
    loading.loading_icon_canvasGroup1 = &group(rt, "Icon", overlay);
    loading.loading_bar_canvasGroup2 = &group(rt, "BarGroup", overlay);
    // This group sits on the overlay object itself, while the icon and the bar are children with
    // their own groups. The autopilot reads this one's alpha to tell when the overlay has gone.
    loading.bg_canvasGroup = &overlay.add<CanvasGroup>();
}

HeroSelectionManager::MonsterData hero(const std::string& name, bool unlocked, int32_t price,
                                       HeroSelectionManager::UnlockMethod method, float health,
                                       int32_t damage) {
    HeroSelectionManager::MonsterData m;
    m.name = name;
    m.defaulkt_unlocked = unlocked;
    m.image = name + "_Portrait";
    m.coin_price = price;
    m.unlockMethod = method;
    m.monsterPrefab = hero_prefab(name, health, damage, name == "Samurai");
    return m;
}

void heroes(Runtime& rt) {
    // A hero placed before the first fight waits for it; the fight switch wakes it.
    hero_placer(rt, "CharacterInstantiator").enable_ai_when_instantia = false;

    auto& unlock_ad = rt.create_object("Unlock_Character_Ad").add<Pellix_Unlock_Character_Reward>();
    auto& carousel = hero_carousel(rt, rt.create_object("HeroSelection"), &unlock_ad);
    // The carousel binds its other buttons itself; this one is the scene's.
    carousel.watch_ad_unlock_button->add_listener(carousel,
                                                  [&carousel] { carousel.OnWatchAdButtonClicked(); });
    using Method = HeroSelectionManager::UnlockMethod;
    carousel.monsters = {hero("Knight", true, -1, Method::unlock_with_coin, 260.0f, 30),
                         hero("Viking", false, 300, Method::unlock_with_coin, 340.0f, 40),
                         hero("Samurai", false, -1, Method::unlock_with_watch_ad, 300.0f, 50)};

    auto& upgrades = hero_upgrades(rt, rt.create_object("HeroUpgrades"));
    hero_upgrade_panel(rt, upgrades, "Knight", "Shield_Bash", 2);
    hero_upgrade_panel(rt, upgrades, "Viking", "Axe_Spin", 3);
    hero_upgrade_panel(rt, upgrades, "Samurai", "Iaido", 3);
}

// Slimes, then goblins, then ogres; the ogre is the last kind and does not evolve further.
constexpr const char* kBossTag = "Boss_Ogre";
// Farmed monsters between two bosses.
constexpr int32_t kBossEvery = 12;
constexpr const char* kChainSound = "Chain_Sound";
constexpr const char* kGemSound = "Gem_Sound";

// Slimes, then goblins, then ogres; the ogre is the last kind and does not evolve further.
constexpr FarmKind kFarmKinds[] = {{"slime", "Slime", "Goblin", 1, 3, 40, 150},
                                   {"goblin", "Goblin", "Ogre", 2, 3, 70, 300},
                                   {"ogre", "Ogre", "Ogre", 3, 5, 120, 1000000}};

void farm(Runtime& rt) {
    auto& manager = farm_panel(rt, rt.create_object("Farm_Upgrades"), kFarmKinds);
    // Only the current kind's entry shows; init makes it available.
    for (auto& item : manager.upgradeItems) {
        item.uiRepresentation->set_active(false);
        item.evolutionUiRepresentation->set_active(false);
    }

    auto& spawner = rt.create_object("MonsterSpawner").add<MonsterSpawner>();
    spawner.spawnInterval = 2.0f;
    for (int i = 0; i < 4; ++i) {
        Object& point = rt.create_object("SpawnPoint_" + std::to_string(i + 1), &spawner.object());
        const float sx = (i % 2 == 0) ? 1.0f : -1.0f;
        const float sz = (i < 2) ? 1.0f : -1.0f;
        point.transform().set_position(Vec3{sx * kSpawnRing * 0.7f, 0.0f, sz * kSpawnRing * 0.7f});
        spawner.spawnPoints.emplace_back(&point);
    }

    // Every few farmed monsters a troll comes in as the farm's boss, one at a time.
    auto& bosses = rt.create_object("Boss_Spawner").add<Boss_Spawner>();
    bosses.objectPoolerName = kBossTag;
    bosses.spawnPoints = spawner.spawnPoints;
    rt.create_object("Profit_Manager").add<Profit_Manager>();
}

// A one-shot sound the pool hands out, played by SimultaneousSounds_Pool_Manager.
Prefab sound_prefab(const std::string& tag, const std::string& clip) {
    return {tag, [tag, clip](Object& root) {
                root.add<Pool_Object_Info>().pool_object_pool_tag = tag;
                root.add<AudioSource>().set_clip(make_audio_clip(clip, 0.4f));
            }};
}

void pooler(Runtime& rt) {
    Object& pool_object = rt.create_object("ObjectPooler");
    auto& pools = pool_object.add<Tessaline::ObjectPooler>();
    auto& sounds = pool_object.add<SimultaneousSounds_Pool_Manager>();
    sounds.maxSimultaneousSoundsByTag = {{kChainSound, 3}, {kGemSound, 5}};
    pools.pools = {{"Slime", monster_prefab("Slime", 60.0f, 8, 25), 6, true, 0},
                   {"Goblin", monster_prefab("Goblin", 110.0f, 14, 45), 6, true, 0},
                   {"Ogre", monster_prefab("Ogre", 200.0f, 24, 80), 6, true, 0},
                   {kBossTag, monster_prefab(kBossTag, 420.0f, 30, 200, true), 1, false, 0},
                   {kChainSound, sound_prefab(kChainSound, "chain_throw"), 3, false, 0},
                   {kGemSound, sound_prefab(kGemSound, "gem_collect"), 5, false, 0},
                   {"Gem_Icon",
                    {"Gem_Icon",
                     [](Object& root) {
                         root.add<Pool_Object_Info>().pool_object_pool_tag = "Gem_Icon";
                         root.add<RectTransform>();
                         root.add<Image>();
                     }},
                    5,
                    true,
                    0}};
}

// A window parked below the screen that slides to the centre when shown.
Object& window(Runtime& rt, const std::string& name) {
    // The object needs its RectTransform, parked at -2000, as well as the slide component.
    // Ignoring the time scale lets the window move even when game time is slowed or stopped.
    Object& w = rt.create_object(name);
    w.add<RectTransform>().set_anchored_position({0.0f, -2000.0f});
    w.add<UISlide_InOut_Screen_Center>().ignoreTimeScale = true;
    return w;
}

void revive(Runtime& rt) {
    rt.create_object("Revive_Ad").add<Pellix_Revive_Reward>();
    auto& manager = rt.create_object("Revive_Manager").add<Revive_Manager>();
    Object& w = window(rt, "Revive_Window");
    manager.revive_window = &w;
    manager.revive_time_slider = &rt.create_object("Countdown", &w).add<Slider>();
    manager.revive_reward_ad_avaliable_time_text = &text(rt, "CountdownText", w);
    manager.revive_reward_ad_button = &button(rt, "Revive_Ad_Button", w);
    // The ad button glows to draw the eye while the countdown runs.
    Object& glow = rt.create_object("Glow", &manager.revive_reward_ad_button->object());
    glow.add<Image>();
    glow.add<Img_ColorBlender>().color2 = Color{1.0f, 0.9f, 0.2f, 1.0f};
    Object& fly_object = rt.create_object("Gem_Fly");
    auto& fly = fly_object.add<UIObjectMover>();
    fly.startTransform = &rt.create_object("Gem_Fly_Start", &fly_object);
    fly.endTransform = &rt.create_object("Gem_Fly_End", &fly_object);
    fly.uiPoolerTag = "Gem_Icon";
    fly.soundPoolerTag = kGemSound;
    fly.numOfObjects = 5;
    manager.gem_ui_mover = &fly;
}

// Makes two sliders, a front and a fade, and one text. The bar learns its maximum only in
// FarmStart::start(), from the hero who was placed.
void health_bar(Runtime& rt) {
    Object& bar_object = rt.create_object("Hero_Health_Bar");
    auto& bar = bar_object.add<Health_UI_Bar_2D_ui_Slider_Manager>();
    bar.health_bar_slider = &rt.create_object("Front", &bar_object).add<Slider>();
    bar.health_fade_bar_slider = &rt.create_object("Fade", &bar_object).add<Slider>();
    bar.health_bar_Text = &text(rt, "HealthText", bar_object);
}

Exp_UI_Bar_2D_Space_Slider_Manager& exp_bar(Runtime& rt) {
    Object& bar_object = rt.create_object("Exp_Bar");
    auto& bar = bar_object.add<Exp_UI_Bar_2D_Space_Slider_Manager>();
    // Short first levels, so the guided first play reaches its steps within a few fights.
    bar.initialMaxExp = 100;
    bar.expBarSlider = &rt.create_object("Bar", &bar_object).add<Slider>();
    bar.expBarText = &text(rt, "ExpText", bar_object);
    bar.levelText = &text(rt, "LevelText", bar_object);
    bar.level_up_audio = &bar_object.add<AudioSource>();
    bar.level_up_audio->set_clip(make_audio_clip("level_up", 0.5f));
    return bar;
}

void camera(Runtime& rt) {
    Object& eye = rt.create_object("Main_Camera");
    // Above and behind the farm, looking down at its middle.
    const Vec3 position{0.0f, 14.0f, -14.0f};
    eye.transform().set_position(position);
    eye.transform().set_rotation(maths::look_rotation(-position));
    eye.add<Camera>();
    auto& shake = eye.add<Camera_Shake>();
    shake.defaultShakeMagnitude = 0.1f;
}

// The interface kit of the farm's main buttons: the click sound and the click punch.
void button_kit(Runtime& rt) {
    Object& sound = rt.create_object("GUI_Sound");
    auto& gui = sound.add<GUI_Sound>();
    gui.audioSource = &sound.add<AudioSource>();
    gui.clickSound = make_audio_clip("click", 0.1f);
    auto kit = [](const Ref<Button>& button) {
        if (!button) return;
        button->object().add<Button_Sound>().button = button;
        button->object().add<ButtonJuice>();
    };
    const auto& carousel = *rt.find_first<HeroSelectionManager>();
    for (const Ref<Button>& b : {carousel.previousButton, carousel.nextButton, carousel.selectButton,
                                 carousel.coin_purchaseButton, carousel.watch_ad_unlock_button})
        kit(b);
    for (const ButtonPair& pair : rt.find_first<Main_Tab_Bar_Manager>()->buttonPair) {
        kit(pair.mainButton);
        kit(pair.closeMainButton);
    }
    kit(rt.find_first<Tutorial_Phase_1>()->continueButton);
    kit(rt.find_first<Revive_Manager>()->revive_reward_ad_button);
    kit(rt.find_first<FarmStart>()->fight_button);
}

void build_farm(Runtime& rt) {
    // The wallets save as they go and only while the game manager allows it; made first, they
    // also go first when the launch ends, while the game manager is still there to ask.
    wallets(rt);
    auto& game = rt.create_object("GameManager").add<GameManager>();
    game.gameType = GameType::Velmora_Quillet;
    // Saving stays off until the guided first play has ended (or ended in an earlier launch).
    auto& exp = exp_bar(rt);
    Object& services = startup_services(rt);
    walkable_floor(rt, 2.0f * kFieldHalf);
    camera(rt);
    damage_styles(rt);
    scenes::splash(rt, {.sound = "splash_flash", .sound_seconds = 0.6f});
    loading_overlay(rt);
    // The two daily panels keep their claims under one key, so the farm carries only the first.
    // Seven slots 20 s apart; none can be claimed until the server time says so.
    daily_panel_slots(rt, rt.create_object("Daily_Reward").add<Daily_Reward_Type_1>(), *services.get<Time_Manager>(),
                      20, 0);
    pooler(rt);
    heroes(rt);
    farm(rt);
    revive(rt);
    health_bar(rt);
    toast_stage(rt);
    rt.create_object("Fight").add<Fight>();
    Main_Tab_Bar_Manager& tabs = main_tab_bar(rt, exp);
    Tutorial_Phase_1& guided = tutorial(rt, tabs.object());
    // The revive window hands an unanswered countdown to the in-level manager, which in this game
    // only notes it: the fallen hero gets up by itself at about the same moment.
    rt.create_object("Level_Manager_In_Game").add<Level_Manager_In_Game>();
    rt.system<NavWorld>().rebuild();

    Object& start_object = rt.create_object("Farm_Start");
    auto& start = start_object.add<FarmStart>();
    start.tutorial = &guided;
    Button& fight = button(rt, "Fight_Button", start_object);
    fight.add_listener([] { Fight::Instance().onfight(); });
    start.fight_button = &fight;

    button_kit(rt);

    if (rt.class_state<AutopilotSwitch>().on) rt.create_object("Autopilot").add<QuilletAutopilot>();
}

}  // namespace

void FarmStart::update() {
    if (tutorial_started_) return;
    const Loading_Manager_Type2* loading = runtime().find_first<Loading_Manager_Type2>();
    if (loading && (!loading->is_able_to_play_game ||
                    (loading->bg_canvasGroup && loading->bg_canvasGroup->alpha() > 0.0f)))
        return;
    tutorial_started_ = true;
    // The guided first play begins once the loading overlay has gone; after it has been
    // completed once, it removes itself and turns saving on.
    if (Tutorial_Phase_1* guided = tutorial.get())
        guided->init_tutorial();
    else if (GameManager::HasReference())
        GameManager::Instance().allow_save = true;
}

// The order is the point here: the farm and spawner are initialised, then the listener is added,
// then the carousel is initialised and the hero placed, and only then do monsters start to come.
// The managers are used without a check because build_farm() makes them all.
void FarmStart::start() {
    auto& farm = Upgrade_And_Envolution_Manager::Instance();
    farm.init();
    MonsterSpawner::Instance().init();
    // Added after init(), so level changes raised during init() hand out no points. The new level
    // itself is ignored: each change asks for free points once. The manager is checked for because
    // the event can come at any later time.
    farm.EvolutionStatsLevelChanged.add(*this, [](int32_t) {
        if (Hero_Upgrade_Skill_Manager::HasReference())
            Hero_Upgrade_Skill_Manager::Instance().IncreaseFreeUpgradePoints();
    });
    auto& carousel = HeroSelectionManager::Instance();
    carousel.init();
    // Comes after the carousel's init(), which has to settle the selected hero first.
    Hero_Upgrade_Skill_Manager::Instance().update_SelectedHeroData();
    // The hero chosen last time takes the field again.
    carousel.OnSelectButtonClicked();
    // With no hero placed, or one without health, the bar is left as it is. A Knight as built
    // gives it a maximum of 260.
    if (auto* placed = CharacterInstantiator::Instance().playerObject.get())
        if (auto* health = placed->get<AI_Health>())
            Health_UI_Bar_2D_ui_Slider_Manager::Instance().init(health->maxHealth);
    // Last, so the hero is already on the field when the first monster is sent out.
    MonsterSpawner::Instance().StartSpawningEnemies();
}

Prefab hero_prefab(const std::string& name, float health, int32_t damage, bool chain) {
    return {name, [health, damage, chain](Object& root) {
                Runtime& rt = root.runtime();
                Brawl b = brawler(root, 0, health, damage, 1.0f);
                // The melee brain only carries the revive: this game gives it no targets.
                auto& melee = root.add<Custom_Combo_AI_Type_1>();
                melee.animator = b.animator;
                b.health->custom_Combo_AI_IO_ = &melee;
                Object& sprite = rt.create_object("Revive_Sprite", &root);
                sprite.transform().set_local_position(Vec3{0.0f, 2.6f, 0.0f});
                sprite.set_active(false);
                sprite.add<SpriteLookAt>();
                auto& timer = root.add<CountdownTimer>();
                auto& handle = root.add<Handle_Revive>();
                handle.sprite = &sprite;
                handle.countdownTimer = &timer;
                handle.timerText = &sprite.add<Text>();
                handle.custom_Combo_AI_IO_Type_1 = &melee;
                b.health->handle_revive = &handle;
                root.add<HeroGetUp>();
                if (chain) {
                    // The third hero's skill: iron chains thrown at its opponent.
                    auto& skill = root.add<Iron_Chain>();
                    skill.custom_Combo_AI_IO_Type_1 = &melee;
                    skill.custom_Slender_AI_IO_Type_1 = b.brain;
                    skill.chain_sound_tag = kChainSound;
                    Object& hand = rt.create_object("Chain_Point", &root);
                    hand.transform().set_local_position(Vec3{0.4f, 1.4f, 0.5f});
                    skill.chain_spawn_point = &hand;
                    skill.chainPrefab = {"Iron_Chain",
                                         [](Object& link) { link.add<DestroyAfterTime>().delay = 1.0f; }};
                }
            }};
}

Prefab monster_prefab(const std::string& tag, float health, int32_t damage, int32_t profit, bool boss) {
    return {tag, [tag, health, damage, profit, boss](Object& root) {
                Runtime& rt = root.runtime();
                farm_monster_base(root, tag);
                root.add<Pooler_Object_Reset>();
                brawler(root, 1, health, damage, 1.5f);
                // Where thrown chains aim.
                Object& chest = rt.create_object("Chest", &root);
                chest.transform().set_local_position(Vec3{0.0f, 1.2f, 0.0f});
                chest.add<center_point>();
                auto& cycle = root.add<FarmMonster>();
                cycle.pool_tag = tag;
                cycle.profit = profit;
                cycle.exp = boss ? 60 : 20;
                cycle.boss = boss;
                cycle.boss_every = boss ? 0 : kBossEvery;
            }};
}

void set_autopilot(Runtime& runtime, bool on) {
    runtime.class_state<AutopilotSwitch>().on = on;
    set_debug_autopilot(runtime, on);
}

void register_scenes(Runtime& runtime) {
    runtime.scenes().register_scene(kFarmScene, [](Runtime& rt) { build_farm(rt); });
    runtime.scenes().register_scene(kDebugScene, [](Runtime& rt) { build_debug(rt); });
}

}  // namespace scenes::quillet
