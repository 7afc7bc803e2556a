#include "game/combat/pooler_object_reset.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_combo_ai_attack_type_1.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_range_ai_type_1.h"
#include "game/combat/ai/extra_combo.h"
#include "game/combat/ai/field_of_view.h"
#include "game/combat/ai/health_bar_world_space_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/patrol.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/combat/gun/pistol_bullet.h"
#include "game/combat/projectiles/arrow_controller.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_info.h"
#include "game/core/pool/return_to_pooler_after_time.h"
#include "game/core/ui/move_and_fade_text.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/loot_manager.h"
#include "tests/fixtures/creep_scene.h"

using namespace engine;
using Tessaline::ObjectPooler;

namespace {

constexpr double kFrame = 1.0 / 50.0;

struct CreepPool {
    CreepPool(Runtime& rt, fixtures::CreepOptions options = {}, bool timed_return = false)
        : scene(rt, GameType::Prendak_3D_Shooting_Gun) {
        scene.build_mesh();
        const std::string tag = options.patrol ? "Troll" : "Zombie_Speaker";
        engine::Prefab prefab = fixtures::creep_prefab(options);
        // Wraps the fixture's builder instead of replacing it: the old build function is captured
        // as inner and runs first, then the timed return is added to the finished creep. Only the
        // test that waits for a death to send the copy back asks for this.
        if (timed_return)
            prefab.build = [inner = prefab.build](Object& root) {
                inner(root);
                root.add<Return_to_pooler_after_time>();
            };
        rt.begin_batch();
        pooler = &rt.create_object("ObjectPooler").add<ObjectPooler>();
        // The list is filled inside the batch, so the pooler has it before the first frame runs.
        // With a single copy in the pool, the test that sends it back can demand the very same
        // object on the next hand-out.
        pooler->pools = {{tag, prefab, 1, false, 0}};
        rt.end_batch();
        // This frame is for the pooler. The copy is taken after it and gets no frame here, so its
        // start hooks are still pending when the constructor ends; the chase range test depends on
        // that.
        rt.step(kFrame);
        root = pooler->GetFromPool(tag, Vec3{0.0f, 0.0f, -6.0f}, maths::kIdentity);
        this->tag = tag;
    }
    fixtures::Creep creep() const { return fixtures::Creep(*root); }
    // Spawned as a spawner does, one frame of life, then killed and left lying: everything its
    // death switches off is off.
    void kill() {
        root->get<Pooler_Object_Reset>()->reset_pool_object(tag);
        root->runtime().step(kFrame);
        fixtures::Creep c = creep();
        // A non-zero hit count makes the later check for 0 meaningful. The pointer is used
        // unchecked, so kill() needs a creep that was built with the extra combo.
        c.extra->hit = 4;
        // Ten times the 100 health that a fresh creep has, so one hit is enough.
        c.health->applyDamage(1000.0f);
        // A fatal assertion returns from kill() only, and the calling test then goes on to its own
        // checks.
        ASSERT_TRUE(c.health->isDead);
    }

    fixtures::AiScene scene;
    ObjectPooler* pooler = nullptr;
    Object* root = nullptr;
    std::string tag;
};

// Uses EXPECT throughout, so one failure does not hide the others. The view cone and the patrol
// are left to the calling tests, because not every creep has them: the Troll is built without a
// cone.
void expect_fresh(const fixtures::Creep& c) {
    EXPECT_FALSE(c.health->isDead);
    EXPECT_FLOAT_EQ(c.health->currentHealth, 100.0f);
    EXPECT_TRUE(c.brain->enabled());
    EXPECT_FALSE(c.brain->is_dead);
    EXPECT_TRUE(c.agent->enabled());
    EXPECT_TRUE(c.animator->enabled());
    // Kinematic hips mean that physics no longer moves the body as a ragdoll, which leaves the
    // pose to the animator.
    EXPECT_TRUE(c.hips->get<RigidBody>()->is_kinematic());
    EXPECT_EQ(c.extra->hit, 0);
    EXPECT_FLOAT_EQ(c.bar->currentHealth, c.bar->maxHealth);
}

}  // namespace

// Tags are exact text: the melee view-cone row has a trailing blank, and a brick resets nothing.
TEST(PoolerObjectReset, MeleeCreepTagsResetAKilledCreepAndOtherTagsLeaveItAlone) {
    struct Case {
        const char* tag;
        bool resets;
    };
    for (const Case c : {Case{"Zombie_Speaker", true}, Case{"Camera_Man_Melee_AI_1 ", true},
                         Case{"Camera_Man_Melee_AI_1", false}, Case{"Brick", false}}) {
        SCOPED_TRACE(std::string("'") + c.tag + "'");
        // A new Runtime for each case, so every tag meets a freshly killed creep and not one that
        // an earlier case revived.
        Runtime rt;
        CreepPool pool(rt);
        ASSERT_NE(pool.root, nullptr);
        pool.kill();
        // Starts listening after the kill, so only messages from the reset itself count.
        LogCapture log;
        pool.root->get<Pooler_Object_Reset>()->reset_pool_object(c.tag);
        const fixtures::Creep creep = pool.creep();
        if (c.resets) {
            expect_fresh(creep);
            EXPECT_TRUE(creep.view->enabled());
            EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
        } else {
            EXPECT_TRUE(creep.health->isDead);
            EXPECT_FALSE(creep.view->enabled());
            EXPECT_FALSE(creep.animator->enabled());
            // A tag that matches nothing is passed over silently: no message at any level, and the
            // creep stays as its death left it.
            EXPECT_TRUE(log.empty());
        }
    }
}

TEST(PoolerObjectReset, TrollGetsItsPatrolBackAsTheSceneMadeIt) {
    Runtime rt;
    // The patrol option also makes CreepPool use the Troll tag. The assertion after the kill shows
    // that death switched the patrol off, so the last check can pass only through the reset.
    CreepPool pool(rt, {.faction = 1, .view_cone = false, .patrol = true, .extra_combo = true});
    pool.kill();
    fixtures::Creep creep = pool.creep();
    ASSERT_FALSE(creep.patrol->patrol_on_off);
    pool.root->get<Pooler_Object_Reset>()->reset_pool_object("Troll");
    expect_fresh(creep);
    EXPECT_TRUE(creep.patrol->patrol_on_off);
}

// The first hand-out is reset before the copy's start hooks have run; the brain must keep the
// range it was made with rather than take an unset copy of it.
TEST(PoolerObjectReset, AFirstHandOutKeepsTheBrainsChaseRange) {
    Runtime rt;
    CreepPool pool(rt);
    fixtures::Creep creep = pool.creep();
    // No frame has run since the hand-out. The reset therefore comes first and the step after it
    // runs the start hooks, so both distances are read after either one could have changed them.
    ASSERT_FALSE(creep.brain->started());
    pool.root->get<Pooler_Object_Reset>()->reset_pool_object("Zombie_Speaker");
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(creep.brain->chase_distance, 50.0f);
    EXPECT_FLOAT_EQ(creep.brain->original_chase_distance, 50.0f);
}

TEST(PoolerObjectReset, ACreepsDeathSendsItBackAfterTheDelayAndItComesOutWhole) {
    Runtime rt;
    CreepPool pool(rt, {}, true);
    pool.kill();
    EXPECT_TRUE(pool.root->get<Return_to_pooler_after_time>()->start_);
    // 2.9 s is still inside the 3 s delay; the next 0.2 s bring the total to 3.1 s and the copy
    // leaves play.
    rt.run_for(2.9, kFrame);
    EXPECT_TRUE(pool.root->active_self());
    rt.run_for(0.2, kFrame);
    EXPECT_FALSE(pool.root->active_self());
    Object* again = pool.pooler->GetFromPool("Zombie_Speaker", Vec3{0.0f}, maths::kIdentity);
    ASSERT_EQ(again, pool.root);
    again->get<Pooler_Object_Reset>()->reset_pool_object("Zombie_Speaker");
    expect_fresh(pool.creep());
    // The one death counts once; going back and coming out again add nothing.
    EXPECT_EQ(pool.scene.level->totall_kill, 1);
}

TEST(PoolerObjectReset, RangedCreepComesBackWithItsBrainAndConeOn) {
    Runtime rt;
    fixtures::AiScene scene(rt, GameType::Prendak_3D_Shooting_Gun);
    Object& root = rt.create_object("Ranged");
    root.add<Info_TAG>().roletype = Info_TAG::role::Enemy;
    root.add<NavAgent>();
    auto& animator = root.add<Animator>(fixtures::melee_controller());
    auto& health = root.add<AI_Health_Creep>();
    health.animator = &animator;
    auto& brain = root.add<Custom_Range_AI_Type_1>();
    root.add<Custom_Combo_AI_Attack_Type_1>();
    root.add<Loot_Manager>();
    root.add<RagdollManager>();
    auto& view = rt.create_object("Eyes", &root).add<FieldOfView>();
    auto& bar = rt.create_object("Bar", &root).add<Health_Bar_World_Space_Manager>();
    bar.aI_Health_Creep = &health;
    auto& reset = root.add<Pooler_Object_Reset>();
    rt.step(kFrame);
    health.init_ai_health();
    // Provokes the brain before the kill, so that the chase distance check after the reset has a
    // past life to detect.
    brain.on_get_hit();
    health.applyDamage(1000.0f);
    ASSERT_FALSE(brain.enabled());
    ASSERT_FALSE(view.enabled());
    reset.reset_pool_object("Reset_Camera_Man_Range_AI_1");
    EXPECT_FALSE(health.isDead);
    EXPECT_TRUE(brain.enabled());
    EXPECT_FALSE(brain.is_dead);
    EXPECT_FLOAT_EQ(brain.chase_distance, 50.0f) << "the aggro of the last life is forgotten";
    EXPECT_TRUE(view.enabled());
    EXPECT_TRUE(animator.enabled());
}

TEST(PoolerObjectReset, FloatingTextIsOpaqueAtItsParentAndUnfaded) {
    Runtime rt;
    Object& parent = rt.create_object("Canvas");
    Object& o = rt.create_object("Float", &parent);
    auto& text = o.add<Text>();
    auto& fade = o.add<MoveAndFadeText>();
    auto& reset = o.add<Pooler_Object_Reset>();
    // Alpha, elapsed time and position all start away from their expected values of 1, 0 and the
    // origin, so a reset that skips one of them fails.
    text.set_alpha(0.2f);
    fade.elapsedTime = 0.7f;
    o.transform().set_local_position(Vec3{1.0f, 2.0f, 3.0f});
    reset.reset_pool_object("UI_Float_Text");
    EXPECT_FLOAT_EQ(text.alpha(), 1.0f);
    EXPECT_FLOAT_EQ(fade.elapsedTime, 0.0f);
    // The position is local, so zero means exactly on the parent, wherever the canvas stands.
    EXPECT_EQ(o.transform().local_position(), Vec3{0.0f});
}

// A spear thrown for the first time is reset before its own start has taken its body.
TEST(PoolerObjectReset, SpearIsLaunchedAgainEvenBeforeItsStart) {
    Runtime rt;
    Object& spear = rt.create_object("Spear");
    // Turned a quarter about the y axis, so a launch along a fixed world z would not match the
    // shaft's forward direction.
    spear.transform().set_rotation(maths::euler(0.0f, 90.0f, 0.0f));
    Object& shaft = rt.create_object("Shaft", &spear);
    auto& body = shaft.add<RigidBody>();
    body.set_use_gravity(false);
    body.set_kinematic(true);  // stuck in the ground in its last life
    auto& arrow = shaft.add<ArrowController>();
    arrow.hasCollided = true;
    ASSERT_FALSE(arrow.rb);
    // The reset sits on the root while the arrow and its body sit on the child, so it has to
    // search below its own object, and it must also fill in arrow.rb, which is still empty here.
    spear.add<Pooler_Object_Reset>().reset_pool_object("Spear");
    EXPECT_EQ(arrow.rb.get(), &body);
    EXPECT_FALSE(arrow.hasCollided);
    EXPECT_FALSE(body.is_kinematic());
    const Vec3 expected = shaft.transform().forward() * arrow.shootForce;
    EXPECT_NEAR(body.linear_velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(body.linear_velocity().z, expected.z, 1e-4f);
}

TEST(PoolerObjectReset, BulletIsStillAndReadyToHitAgain) {
    Runtime rt;
    Object& o = rt.create_object("Bullet");
    o.add<RigidBody>().set_use_gravity(false);
    auto& bullet = o.add<Pistol_Bullet>();
    auto& reset = o.add<Pooler_Object_Reset>();
    // bullet.rb is usable with no frame run, unlike the arrow's rb in the spear test.
    bullet.rb->set_linear_velocity(Vec3{0.0f, 0.0f, 20.0f});
    bullet.hasCollided = true;
    reset.reset_pool_object("Pistol_Bullet");
    EXPECT_FALSE(bullet.hasCollided);
    EXPECT_EQ(bullet.rb->linear_velocity(), Vec3{0.0f});
}

TEST(PoolerObjectReset, ACreepMissingPartsStillGetsTheRestAndSaysWhatIsMissing) {
    LogCapture log;
    Runtime rt;
    rt.create_object("GameManager").add<GameManager>().gameType = GameType::Prendak_3D_Shooting_Gun;
    Object& root = rt.create_object("Bare");
    auto& health = root.add<AI_Health_Creep>();
    health.isDead = true;
    root.add<Pooler_Object_Reset>().reset_pool_object("Troll");
    // One absent part costs a warning that names the object and the part, but does not stop the
    // rest of the reset.
    EXPECT_FALSE(health.isDead);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Bare has no Patrol to reset."));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Bare has no RagdollManager to reset."));
    EXPECT_FALSE(log.contains(LogLevel::Warning, "Extra_combo")) << "the extra combo is optional";
}
