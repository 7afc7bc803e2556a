// The capsule mover on tiny scenes: a floor plane, a wall, 0.2 and 0.5 steps, 30° and 60°
// ramps, a low ceiling. Moves are driven from update at 60 frames a second, always asking for
// some downward motion as a player controller does.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kSkin = 0.08f;  // the mover's default
// Where the object (the capsule's middle) rests over flat ground at height 0.
constexpr float kRestHeight = 1.0f + kSkin;

// Moves its object's mover every frame by `velocity` × frame time; keeps the last frame's
// contacts and what the flags read during each contact hook.
class Walker : public Script {
public:
    Vec3 velocity{0.0f, -5.0f, 0.0f};
    MoverFlags last = MoverFlags::None;
    std::vector<MoverHit> hits;
    std::vector<MoverFlags> flags_in_hooks;
    std::function<void(const MoverHit&)> on_hit;

    void update() override {
        hits.clear();
        flags_in_hooks.clear();
        if (auto* m = get<CharacterMover>()) last = m->move(velocity * runtime().delta_time());
    }
    void on_mover_hit(const MoverHit& hit) override {
        hits.push_back(hit);
        flags_in_hooks.push_back(get<CharacterMover>()->flags());
        if (on_hit) on_hit(hit);
    }
    std::vector<std::string> hit_names() const {
        std::vector<std::string> names;
        for (const MoverHit& h : hits) names.push_back(h.object ? h.object->name() : "?");
        return names;
    }
};

struct Level {
    Runtime rt;
    CapsuleMover* m = nullptr;
    Walker* walker = nullptr;

    explicit Level(const Vec3& start = {0.0f, kRestHeight + 0.5f, 0.0f}) {
        floor_plane(rt);
        m = &mover(rt, start);
        walker = &m->object().add<Walker>();
    }
    Vec3 position() const { return m->transform().position(); }
    void run(double seconds) { rt.run_for(seconds, kFrame); }
    // Lands the mover and lets it stand.
    void settle() {
        walker->velocity = {0.0f, -5.0f, 0.0f};
        run(0.5);
    }
};

}  // namespace

TEST(CapsuleMover, StandsStillOnFlatGroundWithTheGroundAsItsContact) {
    Level s;
    s.settle();
    EXPECT_EQ(s.m->flags(), MoverFlags::Below);
    EXPECT_TRUE(s.m->is_grounded());
    EXPECT_NEAR(s.position().y, kRestHeight, 0.01f);
    const float y = s.position().y;
    s.run(1.0);
    EXPECT_NEAR(s.position().y, y, 1e-4f) << "no creep";
    EXPECT_LT(glm::length(s.m->velocity()), 1e-2f) << "what was achieved, not the asked 5 m/s down";

    ASSERT_EQ(s.walker->hit_names(), std::vector<std::string>{"floor"})
        << "the ground is a contact every frame";
    const MoverHit& ground = s.walker->hits.front();
    EXPECT_EQ(ground.mover.get(), s.m);
    EXPECT_EQ(ground.collider.get(), ground.object->get<PlaneCollider>());
    EXPECT_FALSE(ground.body);
    EXPECT_NEAR(ground.point.y, 0.0f, 0.01f);
    EXPECT_NEAR(ground.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(ground.move_direction, maths::kDown);
}

TEST(CapsuleMover, AWallStopsItAndASlantedPushSlidesAlong) {
    Level s;
    static_box(s.rt, "wall", {2.0f, 2.0f, 0.0f}, {1.0f, 4.0f, 20.0f});
    s.settle();
    s.walker->velocity = {3.0f, -5.0f, 0.0f};
    s.run(1.5);
    EXPECT_NEAR(s.position().x, 1.5f - 0.5f - kSkin, 0.01f);
    EXPECT_EQ(s.walker->last, MoverFlags::Sides | MoverFlags::Below);
    EXPECT_LT(glm::length(s.m->velocity()), 0.05f) << "pressed against the wall it does not move";
    EXPECT_EQ(s.walker->hit_names(), (std::vector<std::string>{"wall", "floor"})) << "in the order found";

    s.walker->velocity = {3.0f, -5.0f, 3.0f};
    const float z = s.position().z;
    s.run(1.0);
    EXPECT_NEAR(s.position().x, 1.5f - 0.5f - kSkin, 0.01f);
    EXPECT_NEAR(s.position().z - z, 3.0f, 0.1f) << "the push into the wall is lost, the rest slides";
    EXPECT_NEAR(s.m->velocity().z, 3.0f, 0.05f);
    EXPECT_NEAR(s.m->velocity().x, 0.0f, 0.05f);
}

TEST(CapsuleMover, ClimbsStepsUpToTheOffsetOnlyWhileGrounded) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
        Level s;
        // A block from x = 1 on, its top at the step's height.
        static_box(s.rt, "step", {6.0f, c.height * 0.5f, 0.0f}, {10.0f, c.height, 20.0f});
        s.settle();
        s.walker->velocity = {3.0f, -5.0f, 0.0f};
        s.run(1.5);
        if (c.climbs) {
            EXPECT_GT(s.position().x, 2.5f) << c.height;
            EXPECT_NEAR(s.position().y, kRestHeight + c.height, 0.01f) << c.height;
            EXPECT_EQ(s.m->flags(), MoverFlags::Below) << c.height;
        } else {
            // Held at the edge: the lower cap rests against it, 0.58 from the edge.
            EXPECT_LT(s.position().x, 1.0f - 0.4f) << c.height;
            EXPECT_NEAR(s.position().y, kRestHeight, 0.01f) << c.height;
            ASSERT_FALSE(s.walker->hits.empty());
            EXPECT_EQ(s.walker->hit_names().front(), "step");
            EXPECT_LT(s.walker->hits.front().normal.x, -0.5f) << "the edge faces back at the capsule";
            EXPECT_LT(glm::length(s.m->velocity()), 0.05f);
        }
    }

    // Not grounded (no move has touched ground yet): the low step holds it back. Its edge is
    // below the lower cap's centre, so the contact reads Below.
    Runtime rt;
    floor_plane(rt);
    static_box(rt, "step", {6.0f, 0.1f, 0.0f}, {10.0f, 0.2f, 20.0f});
    CapsuleMover& m = mover(rt, {0.4f, kRestHeight + 0.01f, 0.0f});
    rt.step(kFrame);
    EXPECT_FALSE(m.is_grounded());
    EXPECT_EQ(m.move({0.3f, 0.0f, 0.0f}), MoverFlags::Below);
    EXPECT_LT(m.transform().position().x, 0.6f);
    EXPECT_NEAR(m.transform().position().y, kRestHeight + 0.01f, 1e-3f);
    m.move({0.0f, -0.1f, 0.0f});
    ASSERT_TRUE(m.is_grounded());
    for (int i = 0; i < 4; ++i) m.move({0.3f, -0.01f, 0.0f});
    EXPECT_GT(m.transform().position().x, 1.5f);
    EXPECT_NEAR(m.transform().position().y, kRestHeight + 0.2f, 0.01f) << "grounded, it steps up";
}

TEST(CapsuleMover, WalksUpAThirtyDegreeRampAndStandsOnItWithoutCreeping) {
    Level s;
    ramp(s.rt, "ramp", 30.0f, 1.0f);
    s.settle();
    s.walker->velocity = {3.0f, -5.0f, 0.0f};
    s.run(1.5);
    const Vec3 p = s.position();
    EXPECT_GT(p.x, 3.0f);
    // Resting on the slope the capsule's middle is r / cos 30° + skin / cos 30° above it, less r.
    const float surface = (p.x - 1.0f) * std::tan(30.0f * maths::kDeg2Rad);
    const float over = (0.5f + kSkin) / std::cos(30.0f * maths::kDeg2Rad) + 0.5f;
    EXPECT_NEAR(p.y, surface + over, 0.02f);
    EXPECT_TRUE(s.m->is_grounded());

    s.walker->velocity = {0.0f, -5.0f, 0.0f};
    s.run(0.2);
    const Vec3 still = s.position();
    s.run(2.0);
    EXPECT_NEAR(glm::length(s.position() - still), 0.0f, 2e-3f) << "walkable ground stops the downward part";
    EXPECT_LT(glm::length(s.m->velocity()), 0.02f);
    EXPECT_EQ(s.walker->hit_names(), std::vector<std::string>{"ramp"});
}

TEST(CapsuleMover, ASixtyDegreeRampIsAWallSidewaysAndSlidesItDown) {
    Level s;
    ramp(s.rt, "ramp", 60.0f, 1.0f);
    s.settle();
    s.walker->velocity = {3.0f, -5.0f, 0.0f};
    s.run(2.0);
    EXPECT_LT(s.position().x, 1.0f) << "no climbing by steps or slides";
    EXPECT_NEAR(s.position().y, kRestHeight, 0.05f);

    // Dropped onto the slope, it slides down to the floor.
    Level high({3.0f, 6.0f, 0.0f});
    ramp(high.rt, "ramp", 60.0f, 1.0f);
    high.walker->velocity = {0.0f, -5.0f, 0.0f};
    high.run(0.2);
    const Vec3 on_slope = high.position();
    EXPECT_TRUE(high.m->is_grounded()) << "the contact is on the lower cap";
    high.run(0.1);
    EXPECT_LT(high.position().x, on_slope.x - 0.05f);
    EXPECT_GT(glm::length(high.m->velocity()), 1.0f);
    high.run(3.0);
    EXPECT_NEAR(high.position().y, kRestHeight, 0.02f);
    EXPECT_LT(high.position().x, 1.0f);
}

TEST(CapsuleMover, ALowCeilingStopsARiseAndReadsAbove) {
    Level s;
    static_box(s.rt, "ceiling", {0.0f, 2.8f, 0.0f}, {20.0f, 1.0f, 20.0f});  // underside at 2.3
    s.settle();
    s.walker->hits.clear();
    EXPECT_EQ(s.m->move({0.0f, 1.0f, 0.0f}), MoverFlags::Above);
    EXPECT_NEAR(s.position().y + 1.0f, 2.3f - kSkin, 0.01f);
    EXPECT_EQ(s.walker->hit_names(), std::vector<std::string>{"ceiling"});
    EXPECT_NEAR(s.walker->hits.front().normal.y, -1.0f, 1e-4f);
    // Walking under it: the step up is cut short by the ceiling without calling it a contact.
    s.walker->velocity = {2.0f, -5.0f, 0.0f};
    s.run(0.5);
    EXPECT_EQ(s.m->flags(), MoverFlags::Below);
    EXPECT_EQ(s.walker->hit_names(), std::vector<std::string>{"floor"});
}

TEST(CapsuleMover, ContactHooksSeeThePreviousFlagsAndMayPushBodies) {
    Level s({0.0f, kRestHeight + 0.05f, 0.0f});
    RigidBody& box = crate(s.rt, "crate", {1.5f, 0.5f, 0.0f});
    box.set_mass(5.0f);
    s.walker->velocity = {0.0f, -5.0f, 0.0f};
    s.rt.step(kFrame);
    EXPECT_EQ(s.walker->flags_in_hooks, std::vector<MoverFlags>{MoverFlags::None})
        << "landing: the hook still sees the fall";
    EXPECT_EQ(s.m->flags(), MoverFlags::Below);
    s.run(0.3);
    EXPECT_EQ(s.walker->flags_in_hooks, std::vector<MoverFlags>{MoverFlags::Below});

    // It walks into the crate and stops: the mover pushes nothing by itself.
    s.walker->velocity = {2.0f, -5.0f, 0.0f};
    s.run(0.6);
    EXPECT_NEAR(s.position().x, 1.0f - 0.5f - kSkin, 0.02f);
    EXPECT_LT(glm::length(box.linear_velocity()), 0.05f);
    ASSERT_EQ(s.walker->hit_names(), (std::vector<std::string>{"crate", "floor"}));
    const MoverHit& touch = s.walker->hits.front();
    EXPECT_EQ(touch.body.get(), &box);
    EXPECT_NEAR(touch.point.x, 1.0f, 0.01f);
    EXPECT_NEAR(touch.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(touch.move_direction), 1.0f, 1e-5f);
    EXPECT_GT(touch.move_direction.x, 0.3f);

    // A hook that sets the crate's velocity moves it, even after it fell asleep.
    s.walker->velocity = {0.0f, -5.0f, 0.0f};
    s.run(3.0);
    EXPECT_TRUE(box.is_sleeping());
    // The player's push rule: only while the flags are not exactly Below.
    s.walker->on_hit = [&](const MoverHit& hit) {
        if (hit.body && s.m->flags() != MoverFlags::Below) hit.body->set_linear_velocity({2.0f, 0.0f, 0.0f});
    };
    s.walker->velocity = {2.0f, -5.0f, 0.0f};
    s.run(0.5);
    EXPECT_GT(box.transform().position().x, 1.8f);
}

TEST(CapsuleMover, StaysItsOwnColliderBesideARigidBody) {
    // A ragdoll's root carries a kinematic body next to the mover.
    Level s;
    RigidBody& root_body = s.m->object().add<RigidBody>();
    root_body.set_kinematic(true);
    s.settle();
    EXPECT_TRUE(root_body.colliders().empty());
    EXPECT_EQ(s.m->attached_body(), nullptr);
    s.walker->velocity = {2.0f, -5.0f, 0.0f};
    s.run(0.5);
    EXPECT_NEAR(s.position().x, 1.0f, 0.05f);
    EXPECT_TRUE(s.m->is_grounded());
}

TEST(CapsuleMover, RefusesNestedNonFiniteAndDisabledMoves) {
    Level s;
    s.settle();
    LogCapture log;
    const Vec3 at = s.position();

    int nested = 0;
    s.walker->on_hit = [&](const MoverHit&) {
        ++nested;
        EXPECT_EQ(s.m->move({5.0f, 0.0f, 0.0f}), MoverFlags::None);
    };
    s.rt.step(kFrame);
    s.walker->on_hit = nullptr;
    EXPECT_GT(nested, 0);
    EXPECT_NEAR(s.position().x, at.x, 1e-4f);
    EXPECT_TRUE(log.contains(
        LogLevel::Warning, "The capsule mover of 'player' refused a move from inside its own contact hook."));

    EXPECT_EQ(s.m->move({std::nanf(""), -1.0f, 0.0f}), MoverFlags::None);
    EXPECT_EQ(s.m->move({0.0f, -std::numeric_limits<float>::infinity(), 0.0f}), MoverFlags::None);
    EXPECT_TRUE(log.contains(
        LogLevel::Warning, "The capsule mover of 'player' refused a move that is not finite (nan, -1, 0)."));
    EXPECT_EQ(s.m->flags(), MoverFlags::Below) << "a refused move leaves the flags";
    EXPECT_NEAR(glm::length(s.position() - at), 0.0f, 1e-4f);

    // Disabled: the move does nothing and the capsule is gone from queries.
    EXPECT_EQ(world(s.rt).ray_cast({0.0f, at.y, -5.0f}, maths::kForward)->object(), &s.m->object());
    s.m->set_enabled(false);
    EXPECT_EQ(s.m->move({1.0f, 0.0f, 0.0f}), MoverFlags::None);
    EXPECT_TRUE(
        log.contains(LogLevel::Warning, "The capsule mover of 'player' is disabled; the move was ignored."));
    EXPECT_NEAR(glm::length(s.position() - at), 0.0f, 1e-4f);
    EXPECT_FALSE(world(s.rt).ray_cast({0.0f, at.y, -5.0f}, maths::kForward, 10.0f, kAllLayers));
    s.m->set_enabled(true);
    EXPECT_TRUE(world(s.rt).ray_cast({0.0f, at.y, -5.0f}, maths::kForward));
}

TEST(CapsuleMover, PushesOutOfOverlapsBeforeMovingAndKeepsTheHeightAsSet) {
    Level s;
    s.settle();
    // Prone: a height below 2 × radius is kept as set, and the sphere that remains reaches
    // 0.2 below the standing capsule's foot, into the floor.
    s.m->set_height(0.6f);
    s.m->set_centre({0.0f, -0.7f, 0.0f});
    EXPECT_EQ(s.m->height(), 0.6f);
    s.rt.step(kFrame);
    const float foot = s.m->world_centre().y - 0.5f;
    EXPECT_NEAR(foot, kSkin, 0.01f) << "lifted out of the floor, then grounded again";
    EXPECT_TRUE(s.m->is_grounded());
    EXPECT_LT(glm::length(s.m->velocity()), 0.05f) << "the push out is not motion";

    // Standing up under a low ceiling pushes the capsule down out of it, into the room the
    // skin under it leaves.
    Level low;
    static_box(low.rt, "ceiling", {0.0f, 2.55f, 0.0f}, {20.0f, 1.0f, 20.0f});  // underside at 2.05
    low.m->set_height(1.4f);
    low.m->set_centre({0.0f, -0.3f, 0.0f});
    low.walker->velocity = {0.0f, -5.0f, 0.0f};
    low.run(0.3);
    low.m->set_height(2.0f);
    low.m->set_centre(Vec3{0.0f});
    low.rt.step(kFrame);
    EXPECT_LE(low.m->world_centre().y + 1.0f, 2.05f);
    EXPECT_GE(low.m->world_centre().y - 1.0f, 0.0f);
}

TEST(CapsuleMover, EntersAndLeavesTriggerVolumesAsTheCapsule) {
    Level s;
    Object& zone = static_box(s.rt, "zone", {3.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 4.0f});
    zone.get<BoxCollider>()->set_trigger(true);
    auto& heard_by_zone = zone.add<Recorder>();
    auto& heard_by_player = s.m->object().add<Recorder>();
    s.settle();
    s.walker->velocity = {2.0f, -5.0f, 0.0f};
    s.run(4.0);  // through the zone and out of it, at 2 m/s: inside for about 1.5 s
    EXPECT_EQ(heard_by_zone.count("trigger_enter:player"), 1);
    EXPECT_EQ(heard_by_zone.count("trigger_exit:player"), 1);
    EXPECT_EQ(heard_by_player.count("trigger_enter:zone"), 1);
    EXPECT_EQ(heard_by_player.count("trigger_exit:zone"), 1);
    const int stays = heard_by_zone.count("trigger_stay:player");
    EXPECT_NEAR(stays, (2.0f + 2.0f * (0.5f + kSkin)) / 2.0f / 0.02f, 6.0f) << "one per fixed step inside";
    EXPECT_EQ(heard_by_player.count("trigger_stay:zone"), stays);
    EXPECT_EQ(heard_by_zone.log.front(), "trigger_enter:player");
    EXPECT_EQ(heard_by_zone.log.back(), "trigger_exit:player");
    // Trigger volumes never stop it.
    EXPECT_GT(s.position().x, 6.0f);
}

TEST(CapsuleMover, ComesOutOfABoxItsMiddleStartsInAndWalksOnOverIt) {
    // The lower cap's centre starts inside the block, where the closed-form sweeps have no
    // normal to give and Bullet's tests decide.
    Level s({0.0f, 1.2f, 0.0f});
    static_box(s.rt, "block", {0.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    s.walker->velocity = {0.0f, -5.0f, 0.0f};
    s.run(0.3);
    EXPECT_NEAR(s.m->world_centre().y - 1.0f, 1.0f + kSkin, 0.02f) << "standing on the block";
    EXPECT_TRUE(s.m->is_grounded());
    s.walker->velocity = {2.0f, -5.0f, 0.0f};
    s.run(0.5);
    EXPECT_GT(s.position().x, 0.8f);
    EXPECT_EQ(s.walker->hit_names(), std::vector<std::string>{"block"});
}
