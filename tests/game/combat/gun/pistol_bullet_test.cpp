/*
 * Fires the pistol in projectile mode down a test range and checks what each bullet does on
 * contact. A test places its targets, calls start_level, taps once and runs the runtime while the
 * bullet flies. Results are read from creep health, the damage numbers, the impacts and the pool's
 * list of active bullets, which shows whether a bullet has been returned.
 */
#include "game/combat/gun/pistol_bullet.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/gun/ammo_manager.h"
#include "game/combat/gun/pistol_manager.h"
#include "game/core/pool/object_pooler.h"
#include "tests/fixtures/gun_range.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Bullets : ::testing::Test {
    Runtime rt;
    fixtures::GunRange r{rt};

    // Runs before each test body, so the mode is already set when start_level is called.
    void SetUp() override { r.gun->detectionType = Pistol_Manager::DetectionType::Projectile; }
    std::size_t bullets_out() { return r.pooler->activeObjects["Pistol_Bullet"].size(); }
};

}  // namespace

TEST_F(Bullets, ABulletDamagesTheFirstEnemyItTouchesAndGoesBackAtOnce) {
    auto first = r.creep({0.0f, -0.5f, 5.0f});
    // Stands directly behind the first creep, so a bullet that carried on after its hit would hurt
    // this one too.
    auto second = r.creep({0.0f, -0.5f, 7.0f});
    r.start_level();
    r.tap();
    EXPECT_EQ(bullets_out(), 1u);
    EXPECT_EQ(r.ammo->ammo_Manager[0].current_magazine, 11);
    // Half a second is far less than the flight time, so an empty active list here means the
    // contact returned the bullet, not the timeout.
    rt.run_for(0.5, kFrame);
    EXPECT_FLOAT_EQ(first.health->currentHealth, 90.0f);
    EXPECT_FLOAT_EQ(second.health->currentHealth, 100.0f);
    EXPECT_EQ(bullets_out(), 0u);
    const auto& spawns = DamageNumbers::of(rt).spawns();
    ASSERT_FALSE(spawns.empty());
    EXPECT_EQ(spawns.back().text, "-10.0");
    EXPECT_EQ(spawns.back().style, "bullet");
    EXPECT_EQ(r.impacts_out(), 1u);
}

TEST_F(Bullets, ACreepWithoutAContactDetectorIsFoundThroughItsHealthNotTheTopObject) {
    auto target = r.creep({0.0f, -0.5f, 5.0f}, false, false);
    r.start_level();
    r.tap();
    rt.run_for(0.5, kFrame);
    EXPECT_FLOAT_EQ(target.health->currentHealth, 90.0f);
    EXPECT_EQ(bullets_out(), 0u);
}

TEST_F(Bullets, AnEnemyLayerHitWithoutACharacterStillReturnsTheBullet) {
    Object& stray = rt.create_object("StrayEnemyBox");
    stray.transform().set_position({0.0f, -0.5f, 5.0f});
    stray.set_layer(fixtures::GunRange::kEnemyLayer);
    // A collider on the enemy layer with no creep behind it: there is no health to damage, yet the
    // bullet must not stay out.
    stray.add<BoxCollider>();
    r.start_level();
    r.tap();
    rt.run_for(0.5, kFrame);
    EXPECT_EQ(bullets_out(), 0u);
}

TEST_F(Bullets, ContactsOutsideTheMaskAreIgnoredAndAStrayBulletComesBackAfterItsFlightTime) {
    Object& glass = rt.create_object("Glass");
    glass.transform().set_position({0.0f, -0.5f, 3.0f});
    glass.set_layer(3);
    // Wide enough to cover the line of fire, so the bullet has to meet it.
    glass.add<BoxCollider>().set_size({4.0f, 4.0f, 0.2f});
    r.start_level();
    r.tap();
    rt.run_for(1.0, kFrame);
    EXPECT_EQ(bullets_out(), 1u) << "the glass is not something the bullet reacts to";
    EXPECT_EQ(r.impacts_out(), 0u);
    // Brings the flight to 5.2 s in total, by which time the bullet must have returned without
    // hitting anything it reacts to.
    rt.run_for(4.2, kFrame);
    EXPECT_EQ(bullets_out(), 0u);
    r.tap();  // the pool may not grow: the bullet came back and can fly again
    EXPECT_EQ(bullets_out(), 1u);
}
