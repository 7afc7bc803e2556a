// Hit mapping, ragdolls, the one-time damage volume, creep start-up, and a pooled creep that
// dies and comes back.

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/input/input_state.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/field_of_view.h"
#include "game/combat/ai/frozen_debuff.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/combat/spawn/apply_one_time_damage_to_ai_check_by_trigger.h"
#include "game/combat/spawn/auto_init.h"
#include "game/combat/spawn/contact_point_detector.h"
#include "game/combat/spawn/label.h"
#include "game/combat/spawn/ragdoll_on_off.h"
#include "game/combat/spawn/root.h"
#include "game/core/pool/object_pooler.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/player_health.h"
#include "game/progression/wallet/coin_manager.h"
#include "tests/fixtures/creep_scene.h"

using namespace engine;

namespace {
// Fifty steps a second, so the damage volume's life of 0.1 s is five steps.
constexpr double kFrame = 1.0 / 50.0;
}  // namespace

// The search starts at the detector's own object and climbs: the hand passes the hips, which carry
// no Root, and a detector on the root object finds that object itself. With no Root anywhere
// above, the reference stays empty.
TEST(ContactPoint, NamesTheNearestRootAboveTheLimb) {
    Runtime rt;
    Object& character = rt.create_object("Character");
    character.add<Root>();
    Object& hips = rt.create_object("Hips", &character);
    Object& hand = rt.create_object("Hand", &hips);
    auto& on_hand = hand.add<ContactPointDetector>();
    auto& on_root = character.add<ContactPointDetector>();
    Object& stray = rt.create_object("Stray");
    auto& on_stray = stray.add<ContactPointDetector>();
    rt.step(kFrame);
    EXPECT_EQ(on_hand.root.get(), &character);
    EXPECT_EQ(on_root.root.get(), &character);
    EXPECT_FALSE(on_stray.root);

    Label& label = character.add<Label>();
    label.lable = "Injured_hazmat_suit";
    EXPECT_EQ(label.label(), "Injured_hazmat_suit");
}

TEST(Ragdoll, LimbsAreKinematicUntilActivatedAndTheRootBodyOnlyWhenFlagged) {
    for (bool include_root : {false, true}) {
        Runtime rt;
        // The batch holds back the creation hooks until end_batch, so the manager collects its
        // parts after the limb exists and the flag is set. Without it the flag would arrive after
        // the hook had run.
        rt.begin_batch();
        Object& character = rt.create_object("Character");
        auto& own = character.add<RigidBody>();
        // Set by hand so that the root body starts kinematic in both runs, and any later change
        // must come from the manager.
        own.set_kinematic(true);
        Object& limb = rt.create_object("Limb", &character);
        limb.add<SphereCollider>();
        auto& body = limb.add<RigidBody>();
        auto& ragdoll = character.add<RagdollManager>();
        ragdoll.get_rb_include_transfrom = include_root;
        rt.end_batch();
        EXPECT_TRUE(body.is_kinematic());
        // The limb alone, or the limb and the root's own body when the flag is set. Activation and
        // reset work on this list, which is why an unlisted root body stays kinematic.
        EXPECT_EQ(ragdoll.ragdollParts.size(), include_root ? 2u : 1u);
        ragdoll.ActivateRagdoll();
        EXPECT_FALSE(body.is_kinematic());
        EXPECT_EQ(own.is_kinematic(), !include_root);
        ragdoll.reset();
        EXPECT_TRUE(body.is_kinematic());
        EXPECT_TRUE(own.is_kinematic());
    }
}

TEST(Ragdoll, TestKeysZAndXSwitchItAndTheAnimator) {
    Runtime rt;
    rt.begin_batch();
    Object& character = rt.create_object("Character");
    auto& animator = character.add<Animator>(fixtures::melee_controller());
    Object& limb = rt.create_object("Limb", &character);
    limb.add<SphereCollider>();
    auto& body = limb.add<RigidBody>();
    // Assigned inside the batch, so the manager already has its animator when its creation hook
    // runs.
    character.add<RagdollManager>().animator = &animator;
    rt.end_batch();
    InputState::of(rt).feed().tap(Key::Z);
    rt.step(kFrame);
    EXPECT_FALSE(body.is_kinematic());
    EXPECT_FALSE(animator.enabled());
    // An empty step between the two taps keeps the Z press and the X press in separate frames.
    rt.step(kFrame);
    InputState::of(rt).feed().tap(Key::X);
    rt.step(kFrame);
    EXPECT_TRUE(body.is_kinematic());
    EXPECT_TRUE(animator.enabled());
}

TEST(Ragdoll, OnOffLeavesTheOwnColliderOppositeToTheLimbs) {
    Runtime rt;
    Object& character = rt.create_object("Character");
    auto& capsule = character.add<SphereCollider>();
    auto& animator = character.add<Animator>(fixtures::melee_controller());
    Object& limb = rt.create_object("Limb", &character);
    auto& limb_collider = limb.add<SphereCollider>();
    auto& body = limb.add<RigidBody>();
    auto& toggle = character.add<Ragdoll_On_Off>();

    // The animator goes off together with the kinematic flag, since a running animation would
    // fight physics over the limbs. The character's own collider goes off because it would
    // otherwise overlap the limb colliders that are now live.
    toggle.ToggleRagdoll(true);
    EXPECT_FALSE(body.is_kinematic());
    EXPECT_TRUE(limb_collider.enabled());
    EXPECT_FALSE(capsule.enabled());
    EXPECT_FALSE(animator.enabled());
    toggle.ToggleRagdoll(false);
    EXPECT_TRUE(body.is_kinematic());
    EXPECT_FALSE(limb_collider.enabled());
    EXPECT_TRUE(capsule.enabled());
    EXPECT_TRUE(animator.enabled());
}

namespace {

// A damage volume over a creep with two colliders, a fighter and a creep on another layer.
struct Volume {
    // The pointers below refer to components living in this runtime and are plain, so they don't
    // notice a removal. The volume removes itself during the test, which is why the test watches
    // it through a Ref.
    Runtime rt;
    AI_Health_Creep* creep = nullptr;
    AI_Health_Creep* elsewhere = nullptr;
    AI_Health* fighter = nullptr;
    Apply_One_Time_Damage_To_AI_Check_By_Trigger* volume = nullptr;

    AI_Health_Creep& creep_at(const Vec3& at, int layer, int colliders) {
        rt.begin_batch();
        Object& o = rt.create_object("Creep");
        o.set_layer(layer);
        o.transform().set_position(at);
        o.add<Custom_Combo_AI_Type_1>();
        // Stacked half a unit apart on one object, so that a single creep offers several colliders
        // to the volume.
        for (int i = 0; i < colliders; ++i) o.add<SphereCollider>().set_centre(Vec3{0.0f, 0.5f * i, 0.0f});
        auto& health = o.add<AI_Health_Creep>();
        health.float_text_point = &o;
        rt.end_batch();
        // Called by hand after the batch has run the creation hooks. Until this call a creep has 0
        // health, as the auto-init test below shows.
        health.init_ai_health();
        return health;
    }

    Volume() {
        fixtures::AiScene scene(rt, GameType::Prendak_3D_Shooting_Gun);
        creep = &creep_at(Vec3{0.5f, 0.0f, 0.0f}, fixtures::kCreepLayer, 2);
        // Just as close to the volume as the first creep, but on layer 0, so only the layer mask
        // can spare it.
        elsewhere = &creep_at(Vec3{-0.5f, 0.0f, 0.0f}, 0, 1);
        Object& hero = rt.create_object("Hero");
        // On the target layer on purpose: the fighter gets past the mask and is spared because it
        // carries AI_Health and not the creep's health.
        hero.set_layer(fixtures::kCreepLayer);
        hero.add<SphereCollider>();
        fighter = &hero.add<AI_Health>();
        fighter->currentHealth = 100.0f;

        rt.begin_batch();
        Object& v = rt.create_object("Blast");
        auto& trigger = v.add<SphereCollider>();
        trigger.set_radius(3.0f);
        trigger.set_trigger(true);
        v.add<RigidBody>().set_kinematic(true);
        volume = &v.add<Apply_One_Time_Damage_To_AI_Check_By_Trigger>();
        // The mask holds one bit per layer, so the layer number has to be shifted into place; the
        // bare number would select other layers.
        volume->targetLayer = 1u << fixtures::kCreepLayer;
        volume->damage_text_Prefab = "damage";
        rt.end_batch();
    }
};

}  // namespace

// Each collider once, however long it stays; a fighter remembered undamaged; other layers
// ignored; after 0.1 s nothing more.
TEST(DamageVolume, HitsEachCreepColliderOnceWhileItLasts) {
    Volume v;
    // Four frames are 0.08 s, still inside the volume's life. The creep loses 10 for each of its
    // two colliders, 100 to 80, and not again in the later frames because the colliders are
    // remembered.
    v.rt.run_frames(4, kFrame);
    EXPECT_FLOAT_EQ(v.creep->currentHealth, 80.0f);
    EXPECT_FLOAT_EQ(v.elsewhere->currentHealth, 100.0f);
    EXPECT_FLOAT_EQ(v.fighter->currentHealth, 100.0f);
    // Two creep colliders and the fighter's one. The creep on the other layer is never entered.
    EXPECT_EQ(v.volume->damagedObjects.size(), 3u);
    std::vector<std::string> texts;
    for (const auto& spawn : DamageNumbers::of(v.rt).spawns()) texts.push_back(spawn.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"-10", "-10"}));

    Ref<Apply_One_Time_Damage_To_AI_Check_By_Trigger> alive(v.volume);
    // Brings the total to eight frames, 0.16 s, past the 0.1 s limit.
    v.rt.run_frames(4, kFrame);
    EXPECT_FALSE(alive) << "the component removes itself after 0.1 s";
    // Placed within the old radius and on the target layer, so it would lose health if anything of
    // the volume were still at work.
    AI_Health_Creep& late = [&]() -> AI_Health_Creep& {
        v.rt.begin_batch();
        Object& o = v.rt.create_object("Late");
        o.set_layer(fixtures::kCreepLayer);
        o.add<Custom_Combo_AI_Type_1>();
        o.add<SphereCollider>();
        auto& h = o.add<AI_Health_Creep>();
        v.rt.end_batch();
        h.init_ai_health();
        return h;
    }();
    v.rt.run_frames(3, kFrame);
    EXPECT_FLOAT_EQ(late.currentHealth, 100.0f);
}

TEST(CreepStartUp, AutoInitActsOnlyWhenSwitchedOn) {
    for (bool on : {false, true}) {
        Runtime rt;
        rt.create_object("GameManager").add<GameManager>().gameType = GameType::Prendak_3D_Shooting_Gun;
        rt.begin_batch();
        Object& o = rt.create_object("Creep");
        o.add<Custom_Combo_AI_Type_1>();
        auto& health = o.add<AI_Health_Creep>();
        auto& init = o.add<Auto_Init>();
        // Set before the batch ends, so the component's hooks see the switch and the creep
        // reference in their final state.
        init.auto_init = on;
        init.aI_Health_Creep = &health;
        rt.end_batch();
        rt.step(kFrame);
        EXPECT_FLOAT_EQ(health.currentHealth, on ? 100.0f : 0.0f);
        // The start-up also links the creep to its brain, so with the switch off both the health
        // and the link are missing.
        EXPECT_EQ(static_cast<bool>(health.custom_Combo_AI_IO_Type_1), on);
    }
}

// The whole life of a pooled creep twice over: out of the pool, woken by the cone, killed, back
// in the pool, out again, and the second life looks like the first.
TEST(PooledCreep, ComesBackFromThePoolAsAFreshOne) {
    Runtime rt;
    fixtures::AiScene scene(rt, GameType::Prendak_3D_Shooting_Gun);
    scene.build_mesh();
    scene.player->transform().set_position(Vec3{0.0f, 0.0f, 6.0f});
    rt.begin_batch();
    auto& pooler = rt.create_object("ObjectPooler").add<Tessaline::ObjectPooler>();
    pooler.pools = {{"Zombie_Speaker", fixtures::creep_prefab(), 1, false, 0}};
    rt.end_batch();
    rt.step(kFrame);

    struct Life {
        // -1 means not yet. A time that is never filled in stays negative and fails the ASSERT_GT
        // checks at the end.
        double woke_at = -1.0;
        double struck_at = -1.0;
    };
    // Runs one life from reset to return. It uses EXPECT throughout because the fatal ASSERT
    // macros need a function that returns void, and this one returns the times.
    auto live = [&](Object& root) {
        // Done before both lives, so the checks that follow apply to a new copy and a used one
        // alike.
        fixtures::reset_pooled_creep(root);
        fixtures::Creep creep(root);
        EXPECT_FLOAT_EQ(creep.health->currentHealth, 100.0f);
        EXPECT_TRUE(creep.hips->get<RigidBody>()->is_kinematic());
        EXPECT_TRUE(creep.animator->enabled());
        EXPECT_FLOAT_EQ(creep.animator->speed(), 1.0f);
        const double start = rt.time();
        // Read anew for each life, because the player keeps the damage taken in the life before.
        const float health_before = scene.player_health->currentHealth;
        Life life;
        // At most 400 frames, 8 s of game time, so a creep that never reaches the player ends the
        // loop instead of hanging the test.
        for (int frame = 0; frame < 50 * 8 && life.struck_at < 0.0; ++frame) {
            rt.step(kFrame);
            if (life.woke_at < 0.0 && creep.brain->on_off) life.woke_at = rt.time() - start;
            if (scene.player_health->currentHealth < health_before) life.struck_at = rt.time() - start;
        }
        // The creep is frozen right before it dies, so it goes back to the pool with the debuff
        // on. The animator speed of 1 checked at the next start proves that the reset cleared it.
        creep.freeze->ApplyDebuff();
        creep.health->applyDamage(1000.0f);
        EXPECT_FALSE(creep.brain->enabled());
        EXPECT_FALSE(creep.view->enabled());
        EXPECT_FALSE(creep.hips->get<RigidBody>()->is_kinematic());
        rt.run_for(0.5, kFrame);
        pooler.ReturnToPool("Zombie_Speaker", root);
        return life;
    };

    Object* first = pooler.GetFromPool("Zombie_Speaker", Vec3{0.0f, 0.0f, -6.0f}, maths::kIdentity);
    ASSERT_NE(first, nullptr);
    const Life one = live(*first);
    Object* second = pooler.GetFromPool("Zombie_Speaker", Vec3{0.0f, 0.0f, -6.0f}, maths::kIdentity);
    // The very same object has to come back, otherwise the second life would say nothing about
    // leftovers from the first.
    ASSERT_EQ(second, first);
    const Life two = live(*second);

    ASSERT_GT(one.woke_at, 0.0);
    ASSERT_GT(one.struck_at, 0.0);
    EXPECT_NEAR(two.woke_at, one.woke_at, 0.05);
    // The pool's reset keeps the brain's state and hold timer, so the second life charges
    // without the first life's one-second hold; otherwise it runs the same course.
    EXPECT_NEAR(two.struck_at, one.struck_at - 1.0, 0.3);
    // Kills and coins are booked in both lives; a creep that came back still marked as dead would
    // not be counted a second time.
    EXPECT_EQ(scene.level->totall_kill, 2);
    EXPECT_EQ(scene.coins->coins, 6);
}
