#include "scenes/quillet/quillet_scenes.h"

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
#include "game/combat/spawn/character_instantiator.h"
#include "game/combat/spawn/fight.h"
#include "game/combat/spawn/monster_spawner.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_info.h"
#include "game/core/ui/ui_object_mover.h"
#include "game/core/ui/ui_slide_in_out_screen_center.h"
#include "game/core/util/countdown_timer.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/loading_manager_type2.h"
#include "game/flow/revive_manager.h"
#include "game/progression/heroes/hero_selection_manager.h"
#include "game/progression/heroes/hero_upgrade_skill_manager.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/rewards/daily_reward_type_1.h"
#include "game/progression/rewards/daily_reward_type_2.h"
#include "game/progression/rewards/sprite_look_at.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/progression/wallet/gem_manager.h"
#include "game/services/ads/pellix_revive_reward.h"
#include "game/services/ads/pellix_unlock_character_reward.h"
#include "game/services/online/get_time_example.h"
#include "game/services/online/orvane_service_manager.h"
#include "game/services/online/time_manager.h"
#include "scenes/common/stage_rig.h"
#include "scenes/quillet/farm_monster.h"
#include "scenes/quillet/hero_get_up.h"
#include "scenes/quillet/quillet_autopilot.h"

using namespace engine;

namespace scenes::quillet {

namespace {

constexpr float kFieldHalf = 15.0f;

// A hero also carries the melee brain (its own revive countdown acts through it): the punch gets
// a tag of its own so the brain never takes it for one of its combos, and the brain's trigger
// back to locomotion exists.
const BrawlerControllerOptions kHeroBrawlerAnimator{"PUNCH", true};
// Monsters come in on a ring this far from the hero's point.
constexpr float kSpawnRing = 8.0f;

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
    auto& tag = root.add<Info_TAG>();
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

Text& text(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<Text>();
}
Button& button(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<Button>();
}
CanvasGroup& group(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<CanvasGroup>();
}

void damage_styles(Runtime& rt) {
    DamageNumberStyle style;
    style.color = Color{1.0f, 0.2f, 0.1f, 1.0f};
    DamageNumbers::of(rt).define_style("damage", style);
}

void wallets(Runtime& rt) {
    Object& hud = rt.create_object("Wallets");
    auto& coins = rt.create_object("CoinManager", &hud).add<CoinManager>();
    coins.coinText = &text(rt, "CoinText", coins.object());
    auto& gems = rt.create_object("GemManager", &hud).add<GemManager>();
    gems.gemText = &text(rt, "GemText", gems.object());
}

// Sign-in, the server time and the clock that passes it on; the clock shows its own waiting
// screen until the first reply.
Time_Manager& online(Runtime& rt) {
    Object& services = rt.create_object("Online");
    services.add<OrvaneServiceManager>();
    services.add<Get_Time_Example>();
    auto& clock = services.add<Time_Manager>();
    clock.gmtTimeText = &text(rt, "GmtTime", services);
    clock.simulatedTimeText = &text(rt, "SimulatedTime", services);
    Object& waiting = rt.create_object("Waiting_Screen", &services);
    waiting.set_active(false);
    clock.loading_screen = &waiting;
    return clock;
}

void loading_overlay(Runtime& rt) {
    Object& overlay = rt.create_object("Loading_Overlay");
    auto& loading = overlay.add<Loading_Manager_Type2>();
    loading.slider = &rt.create_object("Bar", &overlay).add<Slider>();
    loading.loading_icon_canvasGroup1 = &group(rt, "Icon", overlay);
    loading.loading_bar_canvasGroup2 = &group(rt, "BarGroup", overlay);
    loading.bg_canvasGroup = &overlay.add<CanvasGroup>();
}

// Seven slots a period apart; none can be claimed until the server time says so.
template <class Panel>
Panel& daily_panel(Runtime& rt, const std::string& name, Time_Manager& clock, int32_t period_seconds,
                   int32_t first_index) {
    Object& root = rt.create_object(name);
    auto& panel = root.add<Panel>();
    panel.time_Manager = &clock;
    panel.gmtTimeText = &text(rt, "GmtTime", root);
    panel.firstDailyRewardTimeText = &text(rt, "FirstTime", root);
    panel.simulatedTimeText = &text(rt, "SimulatedTime", root);
    panel.time_different_since_firsttime = &text(rt, "SinceFirst", root);
    panel.interval.seconds = period_seconds;
    for (int32_t i = 0; i < 7; ++i) {
        const std::string slot_name = "Day_" + std::to_string(i + 1);
        Object& slot = rt.create_object(slot_name, &root);
        DailyRewardItem item;
        item.itemName = slot_name;
        item.availableIndex = first_index + i;
        item.claim_object = &slot;
        item.lock_object = &rt.create_object("Lock", &slot);
        Object& claimed = rt.create_object("Claimed", &slot);
        claimed.set_active(false);
        item.already_claim_object = &claimed;
        auto& claim = button(rt, "Claim", slot);
        claim.set_interactable(false);
        item.claim_button = &claim;
        panel.items.push_back(item);
    }
    return panel;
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
    m.monsterPrefab = hero_prefab(name, health, damage);
    return m;
}

void hero_upgrade_panel(Runtime& rt, Hero_Upgrade_Skill_Manager& upgrades, const std::string& name,
                        const std::string& skill, int32_t skill_level) {
    Object& root = rt.create_object(name + "_Panel", &upgrades.object());
    Hero_Upgrade_Skill_Manager::HeroUpgradeContent c;
    c.heroUpgradeContent = &root;
    c.heroName = name;
    c.heroLevel_text = {&text(rt, "Level", root)};
    c.upgrade_hero_button = &button(rt, "Upgrade", root);
    c.upgrade_hero_free_button = &button(rt, "FreeUpgrade", root);
    c.upgrade_hero_locked_button = &button(rt, "LockedUpgrade", root);
    Hero_Upgrade_Skill_Manager::Hero_Skill s;
    s.hero_skill_name = skill;
    s.skill_unlockLevel = skill_level;
    s.Skill_Lock = &rt.create_object("Lock", &root);
    s.unlockLevel_text = &text(rt, "UnlockLevel", root);
    s.Skill_Lock_details = {&rt.create_object("LockDetail", &root)};
    s.skill_button = &button(rt, skill, root);
    Object& detail = rt.create_object(skill + "_Detail", &root);
    detail.set_active(false);
    s.upgrade_detail_content = &detail;
    s.skill_detail_upgrade_button = &button(rt, "Upgrade", detail);
    c.hero_skills.push_back(s);
    upgrades.heroUpgradeContents.push_back(c);
}

void heroes(Runtime& rt) {
    Object& placer_object = rt.create_object("CharacterInstantiator");
    auto& placer = placer_object.add<CharacterInstantiator>();
    placer.playerPoint = &rt.create_object("PlayerPoint", &placer_object);
    placer.enable_ai_when_instantia = true;

    auto& unlock_ad = rt.create_object("Unlock_Character_Ad").add<Pellix_Unlock_Character_Reward>();
    Object& screen = rt.create_object("HeroSelection");
    auto& carousel = screen.add<HeroSelectionManager>();
    carousel.unlock_character_reward = &unlock_ad;
    carousel.previousButton = &button(rt, "Previous", screen);
    carousel.nextButton = &button(rt, "Next", screen);
    carousel.selectButton = &button(rt, "Select", screen);
    carousel.coin_purchaseButton = &button(rt, "Purchase", screen);
    carousel.watch_ad_unlock_button = &button(rt, "WatchAd", screen);
    // The carousel binds its other buttons itself; this one is the scene's.
    carousel.watch_ad_unlock_button->add_listener(carousel,
                                                  [&carousel] { carousel.OnWatchAdButtonClicked(); });
    carousel.watch_ad_des_text = &text(rt, "AdText", screen);
    carousel.watch_ad_button_des_text = &text(rt, "AdButtonText", carousel.watch_ad_unlock_button->object());
    for (auto [slot, slot_name] :
         {std::pair{&carousel.leftSlotObject, "Left"}, std::pair{&carousel.middleSlotObject, "Middle"},
          std::pair{&carousel.rightSlotObject, "Right"}}) {
        Object& o = rt.create_object(slot_name, &screen);
        o.add<Image>();
        *slot = &o;
    }
    carousel.purchaseCoin_price_Text = &text(rt, "Price", screen);
    carousel.selectionMark = &rt.create_object("SelectionMark", &screen);
    carousel.characterNameText = &text(rt, "Name", screen);
    using Method = HeroSelectionManager::UnlockMethod;
    carousel.monsters = {hero("Knight", true, -1, Method::unlock_with_coin, 260.0f, 30),
                         hero("Viking", false, 300, Method::unlock_with_coin, 340.0f, 40),
                         hero("Samurai", false, -1, Method::unlock_with_watch_ad, 300.0f, 50)};

    Object& u = rt.create_object("HeroUpgrades");
    auto& upgrades = u.add<Hero_Upgrade_Skill_Manager>();
    upgrades.audioSource = &u.add<AudioSource>();
    upgrades.hero_level_up_clip = make_audio_clip("hero_level_up", 0.6f);
    hero_upgrade_panel(rt, upgrades, "Knight", "Shield_Bash", 2);
    hero_upgrade_panel(rt, upgrades, "Viking", "Axe_Spin", 3);
    hero_upgrade_panel(rt, upgrades, "Samurai", "Iaido", 3);
}

struct FarmKind {
    const char* id;
    const char* tag;
    const char* next_tag;
    int32_t index;
    int32_t evolve_at;
    int32_t price;
    int32_t evolution_price;
};

// Slimes, then goblins, then ogres; the ogre is the last kind and does not evolve further.
constexpr FarmKind kFarmKinds[] = {{"slime", "Slime", "Goblin", 1, 3, 40, 150},
                                   {"goblin", "Goblin", "Ogre", 2, 3, 70, 300},
                                   {"ogre", "Ogre", "Ogre", 3, 5, 120, 1000000}};

void farm(Runtime& rt) {
    Object& panel = rt.create_object("Farm_Upgrades");
    auto& manager = panel.add<Upgrade_And_Envolution_Manager>();
    manager.audio = &panel.add<AudioSource>();
    manager.insufficient_clip = make_audio_clip("insufficient", 0.2f);
    manager.purchase_clip = make_audio_clip("purchase", 0.3f);
    manager.upgrade_notification = &rt.create_object("Upgrade_Notification", &panel);
    for (const FarmKind& k : kFarmKinds) {
        const std::string id = k.id;
        Object& entry = rt.create_object(id + "_Entry", &panel);
        Upgrade_And_Envolution_Manager::UpgradeItem item;
        item.upgradeItemID = id;
        item.object_pooler_tag = k.tag;
        item.object_pooler_tag_when_envolution = k.next_tag;
        item.evolutionindex = k.index;
        item.evolutionLevel = k.evolve_at;
        item.upgradePrice = k.price;
        item.evolution_price = k.evolution_price;
        item.uiRepresentation = &entry;
        item.priceText = &text(rt, "Price", entry);
        item.total_monster_text = &text(rt, "Count", entry);
        item.upgradeButton = &button(rt, "Upgrade", entry);
        item.redDot = &rt.create_object("RedDot", &entry);
        Object& evolution = rt.create_object(id + "_Evolution", &panel);
        item.evolutionUiRepresentation = &evolution;
        item.evolutionButton = &button(rt, "Evolve", evolution);
        item.evolution_priceText = &text(rt, "Price", evolution);
        item.evolutionRedDot = &rt.create_object("RedDot", &evolution);
        // Only the current kind's entry shows; init makes it available.
        entry.set_active(false);
        evolution.set_active(false);
        manager.upgradeItems.push_back(item);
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
}

void pooler(Runtime& rt) {
    auto& pools = rt.create_object("ObjectPooler").add<Tessaline::ObjectPooler>();
    pools.pools = {{"Slime", monster_prefab("Slime", 60.0f, 8, 25), 6, true, 0},
                   {"Goblin", monster_prefab("Goblin", 110.0f, 14, 45), 6, true, 0},
                   {"Ogre", monster_prefab("Ogre", 200.0f, 24, 80), 6, true, 0},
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
    Object& fly_object = rt.create_object("Gem_Fly");
    auto& fly = fly_object.add<UIObjectMover>();
    fly.startTransform = &rt.create_object("Gem_Fly_Start", &fly_object);
    fly.endTransform = &rt.create_object("Gem_Fly_End", &fly_object);
    fly.uiPoolerTag = "Gem_Icon";
    fly.numOfObjects = 5;
    manager.gem_ui_mover = &fly;
}

void health_bar(Runtime& rt) {
    Object& bar_object = rt.create_object("Hero_Health_Bar");
    auto& bar = bar_object.add<Health_UI_Bar_2D_ui_Slider_Manager>();
    bar.health_bar_slider = &rt.create_object("Front", &bar_object).add<Slider>();
    bar.health_fade_bar_slider = &rt.create_object("Fade", &bar_object).add<Slider>();
    bar.health_bar_Text = &text(rt, "HealthText", bar_object);
}

void build_farm(Runtime& rt) {
    // The wallets save as they go and only while the game manager allows it; made first, they
    // also go first when the launch ends, while the game manager is still there to ask.
    wallets(rt);
    auto& game = rt.create_object("GameManager").add<GameManager>();
    game.gameType = GameType::Velmora_Quillet;
    game.allow_save = true;
    walkable_floor(rt, 2.0f * kFieldHalf);
    damage_styles(rt);
    Time_Manager& clock = online(rt);
    loading_overlay(rt);
    daily_panel<Daily_Reward_Type_1>(rt, "Daily_Reward", clock, 20, 0);
    daily_panel<Daily_Reward_Type_2>(rt, "Comeback_Reward", clock, 45, 100);
    pooler(rt);
    heroes(rt);
    farm(rt);
    revive(rt);
    health_bar(rt);
    rt.create_object("Fight").add<Fight>();
    // The revive window hands an unanswered countdown to the in-level manager, which in this game
    // only notes it: the fallen hero gets up by itself at about the same moment.
    rt.create_object("Level_Manager_In_Game").add<Level_Manager_In_Game>();
    rt.system<NavWorld>().rebuild();

    Object& start_object = rt.create_object("Farm_Start");
    auto& start = start_object.add<FarmStart>();
    Button& fight = button(rt, "Fight_Button", start_object);
    fight.add_listener([] { Fight::Instance().onfight(); });
    start.fight_button = &fight;

    if (rt.class_state<AutopilotSwitch>().on) rt.create_object("Autopilot").add<QuilletAutopilot>();
}

}  // namespace

void FarmStart::start() {
    auto& farm = Upgrade_And_Envolution_Manager::Instance();
    farm.init();
    MonsterSpawner::Instance().init();
    farm.EvolutionStatsLevelChanged.add(*this, [](int32_t) {
        if (Hero_Upgrade_Skill_Manager::HasReference())
            Hero_Upgrade_Skill_Manager::Instance().IncreaseFreeUpgradePoints();
    });
    auto& carousel = HeroSelectionManager::Instance();
    carousel.init();
    Hero_Upgrade_Skill_Manager::Instance().update_SelectedHeroData();
    // The hero chosen last time takes the field again.
    carousel.OnSelectButtonClicked();
    if (auto* placed = CharacterInstantiator::Instance().playerObject.get())
        if (auto* health = placed->get<AI_Health>())
            Health_UI_Bar_2D_ui_Slider_Manager::Instance().init(health->maxHealth);
    MonsterSpawner::Instance().StartSpawningEnemies();
}

Prefab hero_prefab(const std::string& name, float health, int32_t damage) {
    return {name, [health, damage](Object& root) {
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
            }};
}

Prefab monster_prefab(const std::string& tag, float health, int32_t damage, int32_t profit) {
    return {tag, [tag, health, damage, profit](Object& root) {
                root.add<Pool_Object_Info>().pool_object_pool_tag = tag;
                root.add<Pooler_Object_Reset>();
                brawler(root, 1, health, damage, 1.5f);
                auto& cycle = root.add<FarmMonster>();
                cycle.pool_tag = tag;
                cycle.profit = profit;
            }};
}

void set_autopilot(Runtime& runtime, bool on) { runtime.class_state<AutopilotSwitch>().on = on; }

void register_scenes(Runtime& runtime) {
    runtime.scenes().register_scene(kFarmScene, [](Runtime& rt) { build_farm(rt); });
}

}  // namespace scenes::quillet
