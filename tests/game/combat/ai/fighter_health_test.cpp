// Fighter and creep health: rounding, death once, and the death table of each game.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/canvas_group.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_melee_ai_1.h"
#include "game/combat/ai/custom_range_ai_type_1.h"
#include "game/combat/ai/field_of_view.h"
#include "game/combat/ai/handle_revive.h"
#include "game/combat/ai/health_bar_3d_space_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/patrol.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/core/util/countdown_timer.h"
#include "game/core/util/delayed_destroyer.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/level_manager_single_scene_type.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/flow/revive_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "tests/fixtures/creep_scene.h"

using namespace engine;

namespace {

// One frame is 0.02 s, so 50 frames make a second and run_frames(2, kFrame) covers 0.04 s. The
// waits below are chosen with this step in mind.
constexpr double kFrame = 1.0 / 50.0;

// The game type is written after the component has been added, so it holds from the moment this
// returns. Each test calls it before it builds a fighter, because the type decides what a death
// does.
GameManager& game(Runtime& rt, GameType type) {
    auto& gm = rt.create_object("GameManager").add<GameManager>();
    gm.gameType = type;
    return gm;
}

// A fighter with a tag, health (full), animator, agent and a two-limb ragdoll.
struct Fighter {
    Object* object = nullptr;
    AI_Health* health = nullptr;
    Info_TAG* tag = nullptr;
    Animator* animator = nullptr;
    RagdollManager* ragdoll = nullptr;
    // Body of the hips. Tests read it to tell whether the ragdoll has dropped: kinematic while the
    // animator drives the pose, non-kinematic once physics has it.
    RigidBody* limb = nullptr;

    // Puts the parts together without calling the health's init(), so references that init() would
    // cache, such as ai_tag, are still empty. A test that needs them calls init() itself after
    // adding its extra components, or sets the field by hand. The hips get their collider and body
    // before the RagdollManager is added.
    Fighter(Runtime& rt, Info_TAG::role role, const std::string& name = "Hero") {
        rt.begin_batch();
        object = &rt.create_object(name);
        tag = &object->add<Info_TAG>();
        tag->roletype = role;
        animator = &object->add<Animator>(fixtures::melee_controller());
        object->add<NavAgent>();
        Object& hips = rt.create_object("Hips", object);
        hips.transform().set_local_position(Vec3{0.0f, 1.0f, 0.0f});
        hips.add<SphereCollider>().set_radius(0.3f);
        limb = &hips.add<RigidBody>();
        ragdoll = &object->add<RagdollManager>();
        health = &object->add<AI_Health>();
        health->animator = animator;
        rt.end_batch();
        // Filled by hand because init() is not called here. The expected losses in the tests
        // assume a maximum of 100.
        health->currentHealth = health->maxHealth;
    }
};

// A creep object with its health and the brains asked for, set up as the pool would.
AI_Health_Creep& creep(Runtime& rt, bool melee, bool ranged) {
    rt.begin_batch();
    Object& o = rt.create_object("Creep");
    o.add<Info_TAG>().roletype = Info_TAG::role::Enemy;
    if (melee) o.add<Custom_Combo_AI_Type_1>();
    if (ranged) o.add<Custom_Range_AI_Type_1>();
    auto& health = o.add<AI_Health_Creep>();
    rt.end_batch();
    // Runs last because it links the health to the brains already on the object. A brain added
    // later stays unknown to the health until this is called again.
    health.init_ai_health();
    return health;
}

}  // namespace

// The same role text turns up in the missing health bar error checked at the end of these tests.
TEST(InfoTag, NamesItsRolesAsTheLogsDo) {
    EXPECT_EQ(Info_TAG::role_name(Info_TAG::role::Player), "Player");
    EXPECT_EQ(Info_TAG::role_name(Info_TAG::role::Enemy), "Enemy");
}

// The fighter takes whole numbers, halves to even; the creep takes the damage as given.
TEST(FighterHealth, RoundsHalfToEvenWhereTheCreepTakesTheDamageAsGiven) {
    struct Case {
        float damage;
        // Whole points the fighter should lose once the damage has been rounded.
        float fighter_loss;
    };
    // A tie goes to the even neighbour: 2.5 costs 2 but 3.5 costs 4, and 0.5 costs nothing while
    // 1.5 costs 2. A hit of 0.5 therefore leaves the fighter at 100 and the creep at 99.5. Each
    // case has its own Runtime, so health starts at 100 every time.
    for (const Case c :
         {Case{2.5f, 2.0f}, Case{3.5f, 4.0f}, Case{0.4f, 0.0f}, Case{0.5f, 0.0f}, Case{1.5f, 2.0f}}) {
        Runtime rt;
        game(rt, GameType::Useless);
        Fighter f(rt, Info_TAG::role::Enemy);
        // The melee brain is needed for the comparison, since a creep without a brain ignores
        // damage.
        AI_Health_Creep& c_health = creep(rt, true, false);
        f.health->takeDamage(c.damage);
        c_health.applyDamage(c.damage);
        EXPECT_FLOAT_EQ(f.health->currentHealth, 100.0f - c.fighter_loss) << c.damage;
        EXPECT_FLOAT_EQ(c_health.currentHealth, 100.0f - c.damage) << c.damage;
    }
}

TEST(FighterHealth, AHitToExactlyZeroKillsAndLaterHitsAreIgnored) {
    Runtime rt;
    game(rt, GameType::Useless);
    LogCapture log;
    Fighter f(rt, Info_TAG::role::Enemy, "Brute");
    // 99 leaves 1 point and a living fighter. The next hit reaches exactly 0, so death must
    // trigger at zero and not just below it. The 50 after that would give -50 if a dead fighter
    // still took damage, and a second death would log its line twice.
    f.health->takeDamage(99.0f);
    EXPECT_FALSE(f.health->isDead);
    f.health->takeDamage(1.0f);
    EXPECT_TRUE(f.health->isDead);
    EXPECT_FLOAT_EQ(f.health->currentHealth, 0.0f);
    f.health->takeDamage(50.0f);
    EXPECT_FLOAT_EQ(f.health->currentHealth, 0.0f);
    EXPECT_EQ(log.count("Brute died."), 1u);
}

TEST(CreepHealth, OnlyACreepWithABrainTakesDamage) {
    Runtime rt;
    game(rt, GameType::Prendak_3D_Shooting_Gun);
    AI_Health_Creep& scenery = creep(rt, false, false);
    // Five times the full health, so even a partly applied hit would show.
    scenery.applyDamage(500.0f);
    EXPECT_FLOAT_EQ(scenery.currentHealth, 100.0f);
    EXPECT_FALSE(scenery.isDead);
}

TEST(CreepHealth, AHitWakesTheRangedBrainWithAnEndlessChaseEvenWhenItSurvives) {
    Runtime rt;
    game(rt, GameType::Prendak_3D_Shooting_Gun);
    AI_Health_Creep& ranged = creep(rt, false, true);
    ranged.applyDamage(10.0f);
    EXPECT_FLOAT_EQ(ranged.currentHealth, 90.0f);
    // The brain is woken by the hit itself, not by death: the creep still has 90 points. The
    // infinite chase distance means no range check can make it give up on a distant target.
    EXPECT_TRUE(ranged.custom_Range_AI_Type_1->on_off);
    EXPECT_EQ(ranged.custom_Range_AI_Type_1->chase_distance, std::numeric_limits<float>::infinity());

    AI_Health_Creep& sleepy = creep(rt, false, true);
    // With this switch off the damage still goes to the creep, but the brain is left asleep.
    sleepy.custom_Range_AI_Type_1->enable_ai_when_get_hit = false;
    sleepy.applyDamage(10.0f);
    EXPECT_FALSE(sleepy.custom_Range_AI_Type_1->on_off);
}

// A creep carrying both brains is hit once per hit and dies once: one kill, one loot payment.
TEST(CreepHealth, BothBrainsTakeEachHitOnceAndDieOnce) {
    Runtime rt;
    fixtures::AiScene scene(rt, GameType::Prendak_3D_Shooting_Gun);
    fixtures::Creep c = scene.spawn(Vec3{0.0f});
    auto& ranged = c.root->add<Custom_Range_AI_Type_1>();
    // The spawned creep already has its melee brain. The ranged one was added afterwards, so the
    // links are made again before the first hit.
    c.health->init_ai_health();
    ASSERT_TRUE(c.health->custom_Range_AI_Type_1);
    c.health->applyDamage(30.0f);
    // If each brain passed the hit on by itself, two losses of 30 would leave 40 instead of 70.
    EXPECT_FLOAT_EQ(c.health->currentHealth, 70.0f);
    c.health->applyDamage(70.0f);
    // The creep is already at 0 here. Were this repeat counted, the kill total would be 2 and the
    // loot 6 coins instead of 3.
    c.health->applyDamage(70.0f);
    EXPECT_TRUE(c.health->isDead);
    EXPECT_TRUE(ranged.is_dead);
    EXPECT_EQ(scene.level->totall_kill, 1);
    EXPECT_EQ(scene.coins->coins, 3);
}

// The creep's death acts only in the shooter; there every role stands down and is counted, and
// only an enemy pays loot.
TEST(CreepDeath, FollowsTheTableByGameAndRole) {
    struct Case {
        GameType type;
        Info_TAG::role role;
        // Whether death switches off the brain, patrol, view, animator and agent and releases the
        // ragdoll.
        bool stands_down;
        int32_t coins;
    };
    const Case cases[] = {
        {GameType::Prendak_3D_Shooting_Gun, Info_TAG::role::Enemy, true, 3},
        {GameType::Prendak_3D_Shooting_Gun, Info_TAG::role::Player, true, 0},
        {GameType::Velmora_Quillet, Info_TAG::role::Enemy, false, 0},
        {GameType::Harvoc_Fight, Info_TAG::role::Enemy, false, 0},
        {GameType::Velmora_Dustrel, Info_TAG::role::Enemy, false, 0},
        {GameType::Useless, Info_TAG::role::Enemy, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Runtime rt;
        fixtures::AiScene scene(rt, c.type);
        scene.build_mesh();
        fixtures::Creep creep = scene.spawn(Vec3{0.0f}, maths::kIdentity, {.patrol = true});
        creep.tag->roletype = c.role;
        auto& destroyer = creep.root->add<DelayedDestroyer>();
        destroyer.delay = 1.0f;
        creep.brain->on_off = true;
        rt.run_frames(2, kFrame);
        const bool shooter = c.type == GameType::Prendak_3D_Shooting_Gun;
        // Entered in the level's enemy list by hand, so that in the shooter its death can also set
        // pass_level.
        scene.level->enemies.emplace_back(creep.root);

        creep.health->applyDamage(100.0f);
        // The health marks itself dead in every game. What differs by game is the rest: outside
        // the shooter the brain, patrol and agent carry on as before, although isDead is true.
        EXPECT_TRUE(creep.health->isDead);
        EXPECT_EQ(creep.brain->on_off, !c.stands_down);
        EXPECT_EQ(creep.brain->enabled(), !c.stands_down);
        EXPECT_EQ(creep.brain->is_dead, c.stands_down);
        EXPECT_EQ(creep.patrol->patrol_on_off, !c.stands_down);
        EXPECT_EQ(creep.view->enabled(), !c.stands_down);
        EXPECT_EQ(creep.animator->enabled(), !c.stands_down);
        EXPECT_EQ(creep.agent->enabled(), !c.stands_down);
        // Reads the opposite way to the stand-down: a released ragdoll is non-kinematic, while an
        // untouched one stays kinematic.
        EXPECT_EQ(creep.hips->get<RigidBody>()->is_kinematic(), !c.stands_down);
        EXPECT_EQ(scene.coins->coins, c.coins);
        EXPECT_EQ(scene.level->totall_kill, shooter ? 1 : 0);
        EXPECT_EQ(scene.level->pass_level, shooter);

        // A Ref turns false once its object is destroyed, which a plain pointer cannot show. The
        // wait of 1.2 s outlasts the destroyer's delay of 1 s.
        Ref<Object> body(creep.root);
        rt.run_for(1.2, kFrame);
        EXPECT_EQ(static_cast<bool>(body), !shooter) << "the delayed destroy runs only after a shooter death";
    }
}

TEST(FighterDeath, OneScenePerLevelGameSwitchesTheChaserOffAndCountsTheDeath) {
    Runtime rt;
    game(rt, GameType::Velmora_Dustrel);
    auto& levels = rt.create_object("Levels").add<LevelManager_TransitionType>();
    levels.currentLevelIndex = 1;
    // Two enemies against the single death in this test, so the count can be read at 1 without the
    // level being filled.
    levels.totalEnemiesPerLevel = {2};
    Fighter f(rt, Info_TAG::role::Enemy);
    auto& chaser = f.object->add<Custom_Melee_AI_1>();
    auto& bar = f.object->add<Health_Bar_3D_Space_Manager>();
    // Called after the chaser and the bar are added, because it is what finds and caches them. The
    // two assertions below confirm that before any damage is dealt.
    f.health->init();
    ASSERT_TRUE(f.health->custom_Melee_AI);
    ASSERT_TRUE(f.health->health_Bar_3D_Space_Manager);

    // Each hit counts toward the chaser's armour and lowers the 3D bar before the health.
    f.health->takeDamage(2.5f);
    EXPECT_FLOAT_EQ(chaser.current_Combo_Hits_Taken_count, 1.0f);
    // The bar receives the rounded damage. A hit of 2.5 takes 2 from both, so the bar and the
    // health agree at 98.
    EXPECT_FLOAT_EQ(bar.health, 98.0f);
    EXPECT_FLOAT_EQ(f.health->currentHealth, 98.0f);

    f.health->takeDamage(200.0f);
    auto* agent = f.object->get<NavAgent>();
    EXPECT_FALSE(chaser.enabled());
    EXPECT_FALSE(agent->enabled());
    EXPECT_TRUE(agent->stopped());
    EXPECT_FALSE(f.limb->is_kinematic());
    EXPECT_FALSE(f.animator->enabled());
    EXPECT_EQ(levels.currentEnemiesDeathCount, 1);
}

TEST(FighterDeath, AllLevelsInOneSceneGameFailsOnThePlayerAndCompletesOnTheEnemy) {
    for (Info_TAG::role role : {Info_TAG::role::Player, Info_TAG::role::Enemy}) {
        Runtime rt;
        LogCapture log;
        game(rt, GameType::Harvoc_Fight);
        auto& levels = rt.create_object("Levels").add<LevelManager_Single_Scene_Type>();
        levels.level_complete_ui = &rt.create_object("Complete");
        levels.level_complete_ui->add<CanvasGroup>().set_alpha(0.0f);
        levels.level_complete_ui->set_active(false);
        levels.level_faild_ui = &rt.create_object("Failed");
        // Both panels start hidden, so whichever is active after the death was opened by it.
        levels.level_faild_ui->set_active(false);
        Fighter f(rt, role, "Champion");

        f.health->takeDamage(100.0f);
        const bool player = role == Info_TAG::role::Player;
        EXPECT_EQ(levels.level_faild_ui->active_self(), player);
        EXPECT_EQ(levels.level_complete_ui->active_self(), !player);
        EXPECT_FALSE(f.animator->enabled());
        // The push lands on a body made physical first.
        rt.run_frames(2, kFrame);
        EXPECT_GT(glm::length(f.limb->linear_velocity()), 1.0f);

        // The delayed revive asked for here has no fighter to run it; the log says so.
        rt.run_for(10.1, kFrame);
        // The request is made for the player role alone, so the enemy pass must not log this line.
        // Either way the fighter is still dead after the wait.
        EXPECT_EQ(log.contains("Champion has no delayed revive; it stays down."), player);
        EXPECT_TRUE(f.health->isDead);
    }
}

// Shared set-up for the revive offer. GoogleTest builds a new fixture for each test, so no offer
// or timer carries over between them.
struct ReviveOffer : ::testing::Test {
    Runtime rt;
    Revive_Manager* revive = nullptr;
    Handle_Revive* handle = nullptr;
    CountdownTimer* timer = nullptr;

    // Returns the fighter by value, which copies pointers to objects that live in rt. It takes an
    // enemy role too, giving that fighter the same revive parts so that the role is the one
    // difference between the tests.
    Fighter ally(Info_TAG::role role) {
        game(rt, GameType::Velmora_Quillet);
        revive = &rt.create_object("Revive").add<Revive_Manager>();
        Fighter f(rt, role, "Ally");
        auto& brain = f.object->add<Custom_Combo_AI_Type_1>();
        brain.on_off = true;
        timer = &f.object->add<CountdownTimer>();
        handle = &f.object->add<Handle_Revive>();
        handle->countdownTimer = timer;
        // Linked by hand because init() is not called on this fighter.
        f.health->handle_revive = handle;
        return f;
    }
};

TEST_F(ReviveOffer, OpensTwoSecondsOfGameTimeAfterAnAllyFalls) {
    Fighter f = ally(Info_TAG::role::Player);
    rt.run_frames(1, kFrame);
    f.health->takeDamage(100.0f);
    EXPECT_FALSE(f.object->get<Custom_Combo_AI_Type_1>()->on_off);
    EXPECT_FALSE(f.animator->enabled());
    EXPECT_FALSE(f.limb->is_kinematic());

    // Paused play holds the offer back.
    rt.set_time_scale(0.0f);
    // Three seconds would be enough for the two-second wait if it ran on real time. At scale 0
    // none of it counts, so the 1.9 s that follow still fall short and the next 0.2 s bring the
    // total to 2.1 s.
    rt.run_for(3.0, kFrame);
    EXPECT_FALSE(revive->revivve_object);
    rt.set_time_scale(1.0f);
    rt.run_for(1.9, kFrame);
    EXPECT_FALSE(revive->revivve_object);
    rt.run_for(0.2, kFrame);
    EXPECT_EQ(revive->revivve_object.get(), f.object);
    EXPECT_TRUE(revive->countdownCoroutine.running());
    EXPECT_TRUE(timer->countdownCoroutine.running());
    // At most about 0.1 s has passed since the offer opened, and the countdown still shows its
    // full 10.
    EXPECT_FLOAT_EQ(timer->timer, 10.0f);
}

TEST_F(ReviveOffer, AnEnemyFighterGetsNoOffer) {
    Fighter f = ally(Info_TAG::role::Enemy);
    f.health->takeDamage(100.0f);
    // Longer than the two-second wait, so an offer that was merely late would have opened by now.
    rt.run_for(3.0, kFrame);
    EXPECT_FALSE(revive->revivve_object);
    EXPECT_FALSE(timer->countdownCoroutine.running());
}

// A fighter placed by the scene and never set up reads its role from its own tag at death.
TEST(FighterDeath, ATagNeverCachedIsLookedUpAtDeath) {
    Runtime rt;
    game(rt, GameType::Harvoc_Fight);
    auto& levels = rt.create_object("Levels").add<LevelManager_Single_Scene_Type>();
    levels.level_faild_ui = &rt.create_object("Failed");
    levels.level_faild_ui->set_active(false);
    Fighter f(rt, Info_TAG::role::Player);
    // Guards the premise: with a cached tag, the lookup at death would not be tested. The failed
    // panel opening afterwards shows that the role was read as Player.
    ASSERT_FALSE(f.health->ai_tag);
    f.health->takeDamage(100.0f);
    EXPECT_TRUE(levels.level_faild_ui->active_self());
}

// D is also the keyboard's move-right: it kills only with its switch on. V drops the ragdoll.
TEST(FighterHealth, TestKeys) {
    Runtime rt;
    game(rt, GameType::Useless);
    Fighter f(rt, Info_TAG::role::Enemy);
    InputState::of(rt).feed().tap(Key::D);
    rt.run_frames(2, kFrame);
    EXPECT_FALSE(f.health->isDead);
    f.health->enable_kill_test_key = true;
    // The same tap as before, now with the switch on, so the switch alone accounts for the
    // different result.
    InputState::of(rt).feed().tap(Key::D);
    rt.run_frames(2, kFrame);
    EXPECT_TRUE(f.health->isDead);

    InputState::of(rt).feed().tap(Key::V);
    rt.run_frames(1, kFrame);
    EXPECT_FALSE(f.limb->is_kinematic());
    EXPECT_FALSE(f.animator->enabled());
}

// Parts the scene may lack: no HUD bar to bind, no ragdoll to fall with. Each is logged, and
// the rest of the death still happens.
TEST(FighterHealth, MissingPartsAreLoggedAndSkipped) {
    Runtime rt;
    LogCapture log;
    game(rt, GameType::Harvoc_Fight);
    auto& levels = rt.create_object("Levels").add<LevelManager_Single_Scene_Type>();
    levels.level_faild_ui = &rt.create_object("Failed");
    levels.level_faild_ui->set_active(false);
    Fighter f(rt, Info_TAG::role::Player, "Bare");
    // From here on f.limb and f.ragdoll point at destroyed parts and must not be used. The step
    // that follows gives the removal a frame to finish before init() looks for its components.
    rt.destroy_now(*rt.find_object("Hips"));
    rt.destroy(*f.ragdoll);
    rt.step(kFrame);
    f.health->init();
    EXPECT_TRUE(log.contains(LogLevel::Error, "No matching health bar found for type: Player"));
    f.health->Bind_2d_ui_pvp_HealthBar();
    // One error comes from init(), which tries the binding itself, and the second from the direct
    // call.
    EXPECT_EQ(log.count("No matching health bar found for type: Player"), 2u);
    f.health->takeDamage(100.0f);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Bare has no RagdollManager to fall with."));
    EXPECT_FALSE(f.animator->enabled());
    EXPECT_TRUE(levels.level_faild_ui->active_self());
}
