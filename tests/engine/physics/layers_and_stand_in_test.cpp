// Layer names and the collision matrix; the scripted stand-in mover.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/scripted_mover.h"
#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using namespace physics_test;

// The names are sparse: layer 0 has one from the start, and 8 and 31 get theirs here. Index 31 is
// the highest, so it also exercises the top bit of the mask.
TEST(PhysicsLayers, NamesMasksAndASymmetricMatrix) {
    PhysicsLayers layers;
    EXPECT_EQ(layers.name(0), "Default");
    EXPECT_EQ(layers.index_of("Default"), 0);
    layers.set_name(8, "Player");
    layers.set_name(31, "Enemy");
    EXPECT_EQ(layers.index_of("Enemy"), 31);
    EXPECT_EQ(layers.index_of("Nobody"), -1);
    EXPECT_EQ(layers.index_of(""), -1) << "unnamed layers are not found by an empty name";
    // "Nobody" has no index and adds no bit. The two known names give bits 8 and 31, and the
    // shifts use 1u because bit 31 is the sign bit of a signed int.
    EXPECT_EQ(layers.mask({"Player", "Enemy", "Nobody"}), (1u << 8) | (1u << 31));
    EXPECT_TRUE(layer_in_mask(31, 1u << 31));
    // Layers run from 0 to 31, so 32 is in no mask, not even the full one. It needs a range check,
    // since shifting a 32-bit value by 32 is undefined.
    EXPECT_FALSE(layer_in_mask(32, kAllLayers));

    EXPECT_TRUE(layers.collides(8, 31));
    const uint64_t before = layers.version();
    // Written as (31, 8) and read as (8, 31): one call must clear the bit in both rows.
    layers.set_collides(31, 8, false);
    EXPECT_FALSE(layers.collides(8, 31));
    EXPECT_EQ(layers.row(8), kAllLayers & ~(1u << 31));
    EXPECT_GT(layers.version(), before);
    layers.set_collides(31, 8, false);
    EXPECT_EQ(layers.version(), before + 1) << "no change, no new version";

    // The capture has to exist before the out-of-range calls for their errors to be counted.
    LogCapture log;
    layers.set_name(32, "Beyond");
    layers.set_collides(-1, 0, false);
    EXPECT_EQ(layers.name(32), "");
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 2u);
}

TEST(ScriptedMover, PlaysBackScriptedOutcomesUnderTheMoverContract) {
    Runtime rt;
    Object& o = rt.create_object("player");
    auto& m = o.add<ScriptedMover>();
    // Besides the hit, the listener stores the mover's flags as they stand inside the hook. That
    // shows the order within a move: hits are delivered before the new flags are published.
    struct Listener : Script {
        std::vector<MoverHit> hits;
        std::vector<MoverFlags> flags_during;
        void on_mover_hit(const MoverHit& h) override {
            hits.push_back(h);
            flags_during.push_back(get<ScriptedMover>()->flags());
        }
    };
    auto& listener = o.add<Listener>();
    Object& ground = rt.create_object("ground");
    ground.transform().set_position({10.0f, 0.0f, 0.0f});
    auto& ground_collider = ground.add<BoxCollider>();
    // This step sets the frame time that velocity is later divided by: 0.1 over 0.02 s gives 5.
    rt.step(0.02);

    MoverHit contact;
    contact.collider = &ground_collider;
    contact.object = &ground;
    contact.normal = maths::kUp;
    // The outcome holds the flags, the displacement achieved and the hits. The contact leaves its
    // mover and direction unset, and move() fills them in before the hook runs.
    m.script({MoverFlags::Below, Vec3{0.0f, 0.0f, 0.0f}, {contact}});
    EXPECT_EQ(m.move({0.0f, -1.0f, 0.0f}), MoverFlags::Below);
    EXPECT_EQ(o.transform().position(), Vec3{0.0f}) << "it achieved nothing";
    EXPECT_EQ(m.velocity(), Vec3{0.0f});
    ASSERT_EQ(listener.hits.size(), 1u);
    EXPECT_EQ(listener.hits[0].mover.get(), &m);
    EXPECT_EQ(listener.hits[0].move_direction, maths::kDown);
    // During the hook the flags are still None, although the same move returns Below.
    EXPECT_EQ(listener.flags_during, std::vector<MoverFlags>{MoverFlags::None});
    EXPECT_TRUE(m.is_grounded());

    // Unscripted: all of it, touching nothing; velocity over the frame time.
    EXPECT_EQ(m.move({0.1f, 0.0f, 0.0f}), MoverFlags::None);
    EXPECT_NEAR(o.transform().position().x, 0.1f, 1e-6f);
    EXPECT_NEAR(m.velocity().x, 0.1f / 0.02f, 1e-3f);
    EXPECT_EQ(m.requests().size(), 2u);

    LogCapture log;
    EXPECT_EQ(m.move({std::nanf(""), 0.0f, 0.0f}), MoverFlags::None);
    m.set_enabled(false);
    EXPECT_EQ(m.move({1.0f, 0.0f, 0.0f}), MoverFlags::None);
    // Neither the NaN move nor the move while disabled is recorded as a request. Each returns None
    // and logs one warning.
    EXPECT_EQ(m.requests().size(), 2u);
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 2u);
    // The ray drops straight through the player's position at x = 0.1, and the ground box is away
    // at x = 10, so a hit could come only from the scripted mover.
    EXPECT_FALSE(world(rt).ray_cast({0.1f, 5.0f, 0.0f}, maths::kDown)) << "not in the world";
}
