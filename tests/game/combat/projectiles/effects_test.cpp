// The chain skill, the one-shot particle remover, the drop trigger and the muzzle set-up.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/particle_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/muzzle_generator.h"
#include "game/combat/projectiles/destroy_particles.h"
#include "game/combat/projectiles/drop_trigger.h"
#include "game/combat/projectiles/fall.h"
#include "game/combat/projectiles/iron_chain.h"
#include "game/combat/spawn/center_point.h"

using namespace engine;

namespace {

// Steps of 0.02 s; the waits below stop a few frames to either side of the moments they test.
constexpr double kFrame = 1.0 / 50.0;

// A fighter with the chain skill and both brains; every chain it throws is kept.
struct Chains {
    Runtime rt;
    Iron_Chain* chain = nullptr;
    Custom_Combo_AI_Type_1* melee = nullptr;
    Custom_Slender_AI_IO_Type_1* brawler = nullptr;
    Object* hand = nullptr;
    // Shared between the fixture and the prefab's setup function, so the list exists as long as
    // either does. A Ref turns false once its object is destroyed, so an entry does not keep a
    // chain alive.
    std::shared_ptr<std::vector<Ref<Object>>> made = std::make_shared<std::vector<Ref<Object>>>();

    Chains() {
        rt.begin_batch();
        Object& fighter = rt.create_object("Fighter");
        melee = &fighter.add<Custom_Combo_AI_Type_1>();
        brawler = &fighter.add<Custom_Slender_AI_IO_Type_1>();
        hand = &rt.create_object("Hand", &fighter);
        // With the fighter at the origin, chains leave from (0, 1, 0).
        hand->transform().set_local_position(Vec3{0.0f, 1.0f, 0.0f});
        chain = &fighter.add<Iron_Chain>();
        // A local copy of the pointer, because a lambda that used the member directly would
        // capture this and not the list.
        auto list = made;
        // Runs for each chain made and adds it to the list in order of throwing, so front() is the
        // first chain and back() the newest.
        chain->chainPrefab = {"Chain", [list](Object& o) { list->emplace_back(&o); }};
        chain->chain_spawn_point = hand;
        chain->custom_Combo_AI_IO_Type_1 = melee;
        chain->custom_Slender_AI_IO_Type_1 = brawler;
        rt.end_batch();
    }
};

Object& opponent(Runtime& rt, const Vec3& at) {
    Object& o = rt.create_object("Opponent");
    o.transform().set_position(at);
    // The marked child is what the chain aims at; it stands 1 unit above the opponent's own
    // position.
    Object& centre = rt.create_object("Centre", &o);
    centre.transform().set_local_position(Vec3{0.0f, 1.0f, 0.0f});
    centre.add<center_point>();
    return o;
}

}  // namespace

// One chain at start and one every 7 s of game time, until stopped.
TEST(IronChain, ThrowsAChainEverySevenSecondsUntilStopped) {
    Chains c;
    c.rt.step(kFrame);
    EXPECT_EQ(c.made->size(), 1u);
    // Covers the throws at 7 s and 14 s, which with the one at the start make 3. The last 0.05 s
    // leave room for the length of a frame.
    c.rt.run_for(14.05, kFrame);
    EXPECT_EQ(c.made->size(), 3u);
    c.chain->StartSpawningChains();
    EXPECT_EQ(c.made->size(), 3u) << "a running interval is not started twice";
    c.chain->StopSpawningChains();
    // Longer than one interval, so a timer that still ran would have thrown a fourth chain.
    c.rt.run_for(8.0, kFrame);
    EXPECT_EQ(c.made->size(), 3u);
    // These chains have nothing that moves them, so the first one still lies where it was spawned.
    EXPECT_NEAR(glm::distance(c.made->front()->transform().position(), c.hand->transform().position()), 0.0f,
                1e-5f);
}

// The melee brain's target comes first, then the brawler's opponent; the chain aims at its
// centre within the scatter.
TEST(IronChain, AimsAtTheOpponentsCentreWithinTheScatter) {
    Chains c;
    Object& melee_target = opponent(c.rt, Vec3{0.0f, 0.0f, 10.0f});
    Object& brawl_target = opponent(c.rt, Vec3{10.0f, 0.0f, 0.0f});
    // Must be set before the step, which already throws the first chain.
    c.melee->target_Opponent = &melee_target;
    c.rt.step(kFrame);
    c.brawler->closestOpponent = &brawl_target;
    ASSERT_EQ(c.made->size(), 1u);
    EXPECT_EQ(c.chain->targetPoint.get(), melee_target.find_child("Centre"));
    const Vec3 to_centre = maths::normalize_safe(Vec3{0.0f, 2.0f, 10.0f} - Vec3{0.0f, 1.0f, 0.0f});
    // 0.5 of scatter at 10 m stays within about 4 degrees.
    EXPECT_GT(glm::dot(c.made->back()->transform().forward(), to_centre), 0.997f);

    // With the melee brain's target gone, the next throw falls back to the brawler's opponent.
    c.melee->target_Opponent.reset();
    // Throws at once, without waiting for the 7 s interval.
    c.chain->spawn_chain_to_aim_on_target();
    EXPECT_EQ(c.chain->targetPoint.get(), brawl_target.find_child("Centre"));
    EXPECT_GT(c.made->back()->transform().forward().x, 0.99f);
}

TEST(IronChain, WithoutAnOpponentTheChainFliesAnywhere) {
    Chains c;
    c.rt.step(kFrame);
    c.chain->spawn_chain_to_aim_on_target();
    ASSERT_EQ(c.made->size(), 2u);
    EXPECT_FALSE(c.chain->targetPoint);
    const Quat a = (*c.made)[0]->transform().rotation();
    const Quat b = (*c.made)[1]->transform().rotation();
    // A quaternion and its negative describe the same turn, so the absolute value is compared; a
    // result near 1 would mean equal rotations.
    EXPECT_LT(std::abs(glm::dot(a, b)), 0.9999f) << "two random turns";
    // Adds three to the chain from the start and the one thrown by hand, which makes five.
    c.chain->SpawnChainsInRandomDirections(3);
    EXPECT_EQ(c.made->size(), 5u);
}

TEST(DestroyParticles, TheEffectEndsAfterItsDuration) {
    Runtime rt;
    Object& fx = rt.create_object("Burst");
    fx.add<ParticleSystem>().main_module().duration = 0.5f;
    fx.add<DestroyParticles>();
    Ref<Object> alive(&fx);
    // Stops 0.1 s before the 0.5 s duration ends; the next run goes 0.1 s past it.
    rt.run_for(0.4, kFrame);
    EXPECT_TRUE(alive);
    rt.run_for(0.2, kFrame);
    EXPECT_FALSE(alive);
}

TEST(DropTrigger, OnlyTheTargetLayersReleaseTheBodyDownward) {
    Runtime rt;
    Object& held = rt.create_object("Held");
    auto& body = held.add<RigidBody>();
    // Kinematic and without gravity, so the body hangs still until it is released.
    body.set_kinematic(true);
    body.set_use_gravity(false);
    held.add<SphereCollider>().set_radius(0.5f);
    Object& zone = rt.create_object("Zone");
    auto& drop = zone.add<Drop_Trigger>();
    auto& fall = zone.add<Fall>();
    fall.rb = &body;
    drop.rb = &body;
    drop.fall = &fall;
    // A bit mask, not a layer number: layer 8 is bit 8.
    drop.targetLayer = 1u << 8;
    Object& other = rt.create_object("Other");
    auto& other_collider = other.add<SphereCollider>();
    rt.step(kFrame);

    // The callback is called directly, so the colliders need not overlap. The other object is not
    // on layer 8 yet, so this entry must change nothing.
    drop.on_trigger_enter(other_collider);
    EXPECT_TRUE(body.is_kinematic());
    other.set_layer(8);
    drop.on_trigger_enter(other_collider);
    EXPECT_FALSE(body.is_kinematic());
    rt.step(kFrame);
    // Gravity alone would reach only about -0.2 in one step of 0.02 s, so a speed beyond -1 shows
    // that the release also pushes the body down.
    EXPECT_LT(body.linear_velocity().y, -1.0f);
}

TEST(MuzzleGenerator, WarnsWithoutParticlesAndStartsWithTheFlashOff) {
    Runtime rt;
    {
        LogCapture log;
        rt.create_object("Bare").add<Muzzle_Generator>();
        rt.step(kFrame);
        EXPECT_TRUE(
            log.contains(LogLevel::Warning, "No Particle Systems found in this object or its children."));
    }
    Object& gun = rt.create_object("Gun");
    // The particles sit on a child of the gun, so the generator has to search below its own
    // object.
    auto& flash = rt.create_object("Flash", &gun).add<ParticleSystem>();
    // Started on purpose: the check after the step would prove nothing if the flash had never
    // played.
    flash.play();
    ASSERT_TRUE(flash.is_playing());
    auto& muzzle = gun.add<Muzzle_Generator>();
    rt.step(kFrame);
    EXPECT_FALSE(flash.is_playing());
    muzzle.generate_muzzle();
    EXPECT_TRUE(flash.is_playing());
}
