// The thrown spear and brick: their flight under their own gravity and what they pay on landing.

#include <gtest/gtest.h>


#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/combat/ai/health_bar_3d_space_manager.h"
#include "game/combat/projectiles/arrow_controller.h"
#include "game/combat/projectiles/brick_controller.h"
#include "game/combat/projectiles/throw_reward.h"
#include "game/progression/bars/exp_ui_bar_2d_space_manager.h"

using namespace engine;

namespace {

// 50 steps a second, so 0.3 s of flight is 15 steps and the 0.5 s wait after landing is 25.
constexpr double kFrame = 1.0 / 50.0;
constexpr int kGroundLayer = 11;
constexpr int kTargetLayer = 12;

// The box is 1 thick and centred at y = -0.5, which puts its top face at y = 0. The landing height
// below is measured against that.
Object& ground(Runtime& rt) {
    Object& g = rt.create_object("Ground");
    g.set_layer(kGroundLayer);
    auto& box = g.add<BoxCollider>();
    box.set_size(Vec3{100.0f, 1.0f, 100.0f});
    box.set_centre(Vec3{0.0f, -0.5f, 0.0f});
    return g;
}

// Builds a thrown object ready to fly. The engine's gravity is switched off on the body, so any
// fall a test measures comes from the controller itself. The collider and body are added before
// the controller, and the text prefab is named before the first step runs.
template <class Thrown>
Thrown& thrown(Runtime& rt, const Vec3& at, const Quat& facing) {
    Object& o = rt.create_object("Thrown");
    o.transform().set_position(at);
    o.transform().set_rotation(facing);
    o.add<SphereCollider>().set_radius(0.1f);
    o.add<RigidBody>().set_use_gravity(false);
    auto& t = o.add<Thrown>();
    t.damage_text_pro_Prefab = "xp";
    return t;
}

// Makes a one-point collision by hand, so a test can call on_collision_enter with an exact impact
// velocity instead of steering a body into a real hit.
Collision contact(Object& other, const Vec3& point, const Vec3& relative_velocity) {
    Collision c;
    c.object = &other;
    c.point = point;
    c.contact_count = 1;
    c.relative_velocity = relative_velocity;
    return c;
}

}  // namespace

TEST(Thrown, AmountsAreTwentyNineOrThirtyWithTheDefaults) {
    // The top bound is included and the bottom one left out: 29 to 30 is asked for.
    Runtime rt;
    RandomScript& draws = rt.random().script();
    draws.ints({29, 30});
    EXPECT_EQ(projectiles::draw_amount(rt, 30, 28), 29);
    EXPECT_EQ(projectiles::draw_amount(rt, 30, 28), 30);
    EXPECT_EQ(projectiles::draw_amount(rt, 5, 5), 5);
    EXPECT_EQ(draws.requests(), (std::vector<RandomScript::Request>{{RandomScript::Kind::Int, 29, 31},
                                                                    {RandomScript::Kind::Int, 29, 31}}))
        << "equal bounds draw nothing";
}

// Launched level at 10 m/s from 2 m up, the spear arcs under its own gravity, faces along its
// flight, and sticks where it meets the ground showing its experience.
TEST(Thrown, ASpearArcsAlongItsFlightAndSticksInTheGround) {
    Runtime rt;
    ground(rt);
    auto& spear = thrown<ArrowController>(rt, Vec3{0.0f, 2.0f, 0.0f}, maths::kIdentity);
    spear.groundLayer = 1u << kGroundLayer;
    // The body reference and launch velocity are read only after one step, by which time the
    // controller has set them. Identity facing looks along +z, hence the check on z.
    rt.step(kFrame);
    ASSERT_TRUE(spear.rb);
    EXPECT_NEAR(spear.initialVelocity.z, 10.0f, 1e-5f);
    rt.run_for(0.3, kFrame);
    const Vec3 v = spear.rb->linear_velocity();
    // Falling faster than 2 m/s after about 0.3 s takes a downward pull of more than 6 m/s², while
    // the forward 10 m/s must stay untouched.
    EXPECT_LT(v.y, -2.0f);
    EXPECT_NEAR(v.z, 10.0f, 1e-3f);
    // A dot product above 0.999 keeps the nose within about 2.6 degrees of the flight direction.
    EXPECT_GT(glm::dot(spear.transform().forward(), maths::normalize_safe(v)), 0.999f);

    // Stops at the first contact. The limit of 100 steps, or 2 s, keeps a spear that never lands
    // from hanging the test.
    for (int i = 0; i < 100 && !spear.hasCollided; ++i) rt.step(kFrame);
    ASSERT_TRUE(spear.hasCollided);
    EXPECT_TRUE(spear.rb->is_kinematic());
    const auto& spawns = DamageNumbers::of(rt).spawns();
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_TRUE(spawns.back().text == "+29XP" || spawns.back().text == "+30XP") << spawns.back().text;
    EXPECT_NEAR(spawns.back().position.y, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(DamageNumbers::of(rt).live().front().scale().x, 0.45f);
    const Vec3 stuck = spear.transform().position();
    // A kinematic body ignores forces, so half a second later the spear must be where it stuck.
    rt.run_for(0.5, kFrame);
    EXPECT_NEAR(glm::distance(spear.transform().position(), stuck), 0.0f, 1e-5f);
}

TEST(Thrown, ASpearTouchingAnythingButTheGroundFliesOn) {
    Runtime rt;
    Object& wall = rt.create_object("Wall");
    auto& spear = thrown<ArrowController>(rt, Vec3{0.0f, 2.0f, 0.0f}, maths::kIdentity);
    spear.groundLayer = 1u << kGroundLayer;
    // The wall keeps its default layer, which is not the one in the groundLayer mask, so even a 10
    // m/s contact is ignored.
    spear.on_collision_enter(contact(wall, Vec3{0.0f}, Vec3{0.0f, 0.0f, 10.0f}));
    EXPECT_FALSE(spear.hasCollided);
    EXPECT_TRUE(DamageNumbers::of(rt).spawns().empty());
}

// A strike on a target pays experience, shows it, lowers the target's 3D bar and makes the
// impact; a brick rolling on below 0.1 pays nothing. Either way its own gravity stops.
TEST(Thrown, ABrickStrikingATargetPaysExperienceUnlessItOnlyRolls) {
    struct Case {
        float speed;
        bool pays;
    };
    for (const Case c : {Case{5.0f, true}, Case{0.05f, false}}) {
        SCOPED_TRACE(c.speed);
        Runtime rt;
        auto& exp = rt.create_object("ExpBar").add<Exp_UI_Bar_2D_Space_Manager>();
        Object& target = rt.create_object("Target");
        target.set_layer(kTargetLayer);
        // The bar sits on a child object, while the contact names only its parent, the target.
        auto& bar = rt.create_object("Bar", &target).add<Health_Bar_3D_Space_Manager>();
        auto& brick = thrown<BrickController>(rt, Vec3{0.0f, 1.0f, 0.0f}, maths::kIdentity);
        brick.target_layer = 1u << kTargetLayer;
        int impacts = 0;
        // The prefab's build function runs for each copy made, so counting its calls counts the
        // impacts.
        brick.impact_fx = {"Impact", [&](Object&) { ++impacts; }};
        rt.step(kFrame);

        brick.on_collision_enter(contact(target, Vec3{0.0f, 1.0f, 3.0f}, Vec3{0.0f, 0.0f, c.speed}));
        EXPECT_TRUE(brick.hasCollided);
        EXPECT_FALSE(brick.hashit_target);
        EXPECT_EQ(impacts, c.pays ? 1 : 0);
        const auto& spawns = DamageNumbers::of(rt).spawns();
        ASSERT_EQ(spawns.size(), c.pays ? 1u : 0u);
        if (!c.pays) {
            EXPECT_EQ(exp.totalExp, 0);
            EXPECT_FLOAT_EQ(bar.health, 100.0f);
            continue;
        }
        // Dropping the plus sign leaves "29XP", and stoi stops at the first letter, giving 29. The
        // same number must then appear in the experience total and in the health lost, for example
        // 100 - 29 = 71.
        const int32_t amount = std::stoi(spawns.back().text.substr(1));
        EXPECT_TRUE(amount == 29 || amount == 30);
        EXPECT_EQ(spawns.back().text, "+" + std::to_string(amount) + "XP");
        EXPECT_EQ(exp.totalExp, amount);
        EXPECT_FLOAT_EQ(bar.health, 100.0f - static_cast<float>(amount));
        // Every further strike counts again.
        brick.on_collision_enter(contact(target, Vec3{0.0f, 1.0f, 3.0f}, Vec3{0.0f, 0.0f, c.speed}));
        // hasCollided is already true from the first strike and must not block the second.
        EXPECT_EQ(impacts, 2);
    }
}

TEST(Thrown, ABrickTouchingAnythingStopsItsOwnGravity) {
    Runtime rt;
    Object& floor = ground(rt);
    auto& brick = thrown<BrickController>(rt, Vec3{0.0f, 1.0f, 0.0f}, maths::kIdentity);
    // With no launch force the brick has no throw of its own to blur the velocity check.
    brick.shootForce = 0.0f;
    rt.step(kFrame);
    brick.on_collision_enter(contact(floor, Vec3{0.0f}, Vec3{0.0f, -1.0f, 0.0f}));
    ASSERT_TRUE(brick.hasCollided);
    // Clears what the brick gained before the contact. Had its own gravity gone on, the ten steps
    // that follow would show up as a downward speed.
    brick.rb->set_linear_velocity(Vec3{0.0f});
    rt.run_for(0.2, kFrame);
    EXPECT_NEAR(brick.rb->linear_velocity().y, 0.0f, 1e-5f);
    EXPECT_TRUE(DamageNumbers::of(rt).spawns().empty());
}
