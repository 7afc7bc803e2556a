// Ray, ray-all, sphere cast and overlap queries: what they hit and report, and the rules the
// games lean on (triggers, layer masks, starting inside, back faces, radius 0).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/capsule_collider.h"
#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

// General tolerance for distances and components. Sphere casts use a wider one where they need it.
constexpr float kTol = 1e-3f;

// Each component is checked by itself, so a failure names the axis that is off.
void expect_vec(const Vec3& actual, const Vec3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// A miss and a hit without an object both become "-", so a test can compare any result with a
// plain string and need not unwrap the optional first.
std::string name_of(const std::optional<RayHit>& hit) {
    return hit && hit->object() ? hit->object()->name() : "-";
}

// One upward-facing square of two triangles at height y, centred on the origin.
std::shared_ptr<TriangleMesh> square(float y, float half) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}};
    // The winding sets the front side. For 0, 2, 1 the cross product of the edges from vertex 0
    // points along +y, and the same holds for 0, 3, 2. Reversing either triple would turn that
    // half face down, and rays from above would pass through it.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

}  // namespace

// The crate is never stepped, so it stays where it was placed and its distance can be computed
// exactly.
TEST(Ray, ReportsTheNearestHitWithPointNormalDistanceAndColliders) {
    Runtime rt;
    floor_plane(rt);
    static_box(rt, "near", {0.0f, 0.5f, 5.0f}, Vec3{1.0f});
    static_box(rt, "far", {0.0f, 0.5f, 9.0f}, Vec3{1.0f});
    RigidBody& body = crate(rt, "crate", {3.0f, 0.5f, 0.0f});

    // The direction has length 2 on purpose. The distance must still be in world units: the near
    // box's face is at 5 - 0.5 = 4.5, where an unnormalised result would read 2.25.
    const auto wall = world(rt).ray_cast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 2.0f});
    ASSERT_TRUE(wall);
    EXPECT_EQ(name_of(wall), "near");
    EXPECT_NEAR(wall->distance, 4.5f, kTol);
    expect_vec(wall->point, {0.0f, 0.5f, 4.5f});
    expect_vec(wall->normal, {0.0f, 0.0f, -1.0f});
    EXPECT_FALSE(wall->body);
    EXPECT_EQ(wall->transform(), &wall->object()->transform());

    const auto ground = world(rt).ray_cast({0.0f, 5.0f, 0.0f}, maths::kDown);
    ASSERT_TRUE(ground);
    EXPECT_EQ(name_of(ground), "floor");
    EXPECT_NEAR(ground->distance, 5.0f, kTol);
    expect_vec(ground->normal, maths::kUp);

    // The crate's face is at x = 3 - 0.5 = 2.5. Its collider belongs to a dynamic body, so unlike
    // the wall this hit carries a body.
    const auto moving = world(rt).ray_cast({0.0f, 0.5f, 0.0f}, maths::kRight);
    ASSERT_TRUE(moving);
    EXPECT_EQ(moving->body.get(), &body);
    EXPECT_NEAR(moving->distance, 2.5f, kTol);

    // The limit of 4 ends before the face at 4.5. The next two calls have directions that cannot
    // be normalised, zero and NaN, and must come back as misses.
    EXPECT_FALSE(world(rt).ray_cast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, 4.0f)) << "short of the wall";
    EXPECT_FALSE(world(rt).ray_cast({0.0f, 0.5f, 0.0f}, Vec3{0.0f})) << "no direction";
    EXPECT_FALSE(world(rt).ray_cast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, std::nanf("")}));
}

TEST(Ray, LayerMasksAndTheTriggerRule) {
    Runtime rt;
    Object& solid = static_box(rt, "solid", {0.0f, 0.0f, 8.0f}, Vec3{1.0f});
    // The sensor stands in front of the solid box on the same line. The name that comes back
    // therefore tells whether the trigger was seen, skipped, or skipped along with the box behind
    // it.
    Object& sensor = static_box(rt, "sensor", {0.0f, 0.0f, 4.0f}, Vec3{1.0f});
    sensor.get<BoxCollider>()->set_trigger(true);
    solid.set_layer(3);
    const Vec3 origin{0.0f};
    const Vec3 ahead = maths::kForward;

    // One row holds the query's own arguments and the world's default. The default matters only
    // where the query passes QueryTriggers::Default.
    struct Case {
        const char* what;
        LayerMask mask;
        QueryTriggers triggers;
        bool world_default_hits_triggers;
        const char* expected;
    };
    // In the row without layer 3 the sensor is ignored as a trigger and the solid box is masked
    // out, so nothing is left to hit. In the last row the query asks for triggers, but the sensor
    // is not on layer 3, so the solid box answers.
    const Case cases[] = {
        {"triggers are hit by default", kAllLayers, QueryTriggers::Default, true, "sensor"},
        {"a query may ignore them", kAllLayers, QueryTriggers::Ignore, true, "solid"},
        {"the world default may ignore them", kAllLayers, QueryTriggers::Default, false, "solid"},
        {"a query may still ask for them", kAllLayers, QueryTriggers::Hit, false, "sensor"},
        {"the mask leaves out layer 3", ~(1u << 3), QueryTriggers::Ignore, true, "-"},
        {"the mask holds only layer 3", 1u << 3, QueryTriggers::Hit, true, "solid"},
    };
    for (const Case& c : cases) {
        // The default is world state that outlasts a query, so each row sets it again and does not
        // inherit the previous row's value.
        world(rt).set_triggers_hit_by_default(c.world_default_hits_triggers);
        EXPECT_EQ(name_of(world(rt).ray_cast(origin, ahead, kNoLimit, c.mask, c.triggers)), c.expected)
            << c.what;
    }
}

TEST(Ray, IgnoresCollidersItStartsInside) {
    Runtime rt;
    // A thick wall from z = 4 to z = 6, a thin one behind it, and a capsule and a sphere.
    static_box(rt, "thick", {0.0f, 0.0f, 5.0f}, {4.0f, 4.0f, 2.0f});
    static_box(rt, "thin", {0.0f, 0.0f, 8.0f}, {4.0f, 4.0f, 0.1f});
    Object& pill = rt.create_object("pill");
    pill.transform().set_position({10.0f, 0.0f, 0.0f});
    pill.add<CapsuleCollider>();
    Object& orb = rt.create_object("orb");
    orb.transform().set_position({-10.0f, 0.0f, 0.0f});
    orb.add<SphereCollider>().set_radius(1.0f);

    // The same segment both ways: from inside the thick wall it is not seen.
    EXPECT_EQ(name_of(world(rt).ray_cast({0.0f, 0.0f, 5.5f}, {0.0f, 0.0f, -1.0f}, 4.0f)), "-");
    // From outside, the same four units meet the front face at z = 4 after 2.5.
    EXPECT_EQ(name_of(world(rt).ray_cast({0.0f, 0.0f, 1.5f}, {0.0f, 0.0f, 1.0f}, 4.0f)), "thick");
    // Starting inside and leaving through the back face at z = 6 must not report the thick wall
    // either. The ray carries on to the thin wall's face at 7.95.
    EXPECT_EQ(name_of(world(rt).ray_cast({0.0f, 0.0f, 5.5f}, {0.0f, 0.0f, 1.0f}, 4.0f)), "thin");
    EXPECT_EQ(name_of(world(rt).ray_cast({10.0f, 0.5f, 0.0f}, maths::kRight, 5.0f)), "-");
    EXPECT_EQ(name_of(world(rt).ray_cast({-10.0f, 0.0f, 0.0f}, maths::kDown, 5.0f)), "-");
    // The control for the orb: from outside, the same collider is met at x = -11, three units
    // along.
    EXPECT_EQ(name_of(world(rt).ray_cast({-14.0f, 0.0f, 0.0f}, maths::kRight, 5.0f)), "orb");
}

// The deck is a single sheet facing up at y = 1, so the two rays differ only in which side they
// come from.
TEST(Ray, MeshFacesAreHitFromTheFrontOnly) {
    Runtime rt;
    rt.create_object("deck").add<MeshCollider>().set_mesh(square(1.0f, 5.0f));
    const auto from_above = world(rt).ray_cast({0.5f, 3.0f, 0.5f}, maths::kDown);
    ASSERT_TRUE(from_above);
    EXPECT_NEAR(from_above->distance, 2.0f, kTol);
    expect_vec(from_above->normal, maths::kUp);
    EXPECT_FALSE(world(rt).ray_cast({0.5f, -3.0f, 0.5f}, maths::kUp));
    // Planes likewise: from below the floor nothing is seen.
    floor_plane(rt);
    // x = 20 is well beyond the deck's half width of 5, so only the floor plane could answer this
    // ray.
    EXPECT_EQ(name_of(world(rt).ray_cast({20.0f, -1.0f, 0.0f}, maths::kUp, 10.0f)), "-");
}

TEST(Ray, AllHitsOnePerColliderNearestFirst) {
    Runtime rt;
    // The boxes are created as c, a, b, so returning hits in creation order would fail the
    // comparison below.
    static_box(rt, "c", {0.0f, 0.0f, 9.0f}, Vec3{1.0f});
    static_box(rt, "a", {0.0f, 0.0f, 3.0f}, Vec3{1.0f});
    static_box(rt, "b", {0.0f, 0.0f, 6.0f}, Vec3{1.0f}).get<BoxCollider>()->set_trigger(true);
    // The mesh lies flat at y = -2, below the forward rays, which never meet it. The slanted ray
    // at the end falls 7 units to reach it at x = z = -0.3, right on the diagonal that both
    // triangles share.
    rt.create_object("mesh").add<MeshCollider>().set_mesh(square(-2.0f, 50.0f));

    std::vector<std::string> names;
    for (const RayHit& h : world(rt).ray_cast_all({0.0f, 0.0f, 0.0f}, maths::kForward))
        names.push_back(h.object()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));

    std::vector<RayHit> buffer;
    // The limit of 7 stops short of c, whose face is at 8.5, and b is skipped as a trigger. That
    // leaves a, at 2.5.
    EXPECT_EQ(world(rt).ray_cast_all(buffer, {0.0f, 0.0f, 0.0f}, maths::kForward, 7.0f, kAllLayers,
                                     QueryTriggers::Ignore),
              1u);
    EXPECT_NEAR(buffer.front().distance, 2.5f, kTol);
    // A slanted ray through the mesh's two triangles still reports the mesh once.
    EXPECT_EQ(world(rt).ray_cast_all(buffer, {-1.0f, 5.0f, -1.0f}, {0.1f, -1.0f, 0.1f}), 1u);
}

TEST(SphereCast, StartingInsideTheFloorStillMeasuresTheCeiling) {
    // The headroom check casts from the capsule's foot: the sphere starts in the floor.
    for (const bool box_floor : {false, true}) {
        // A new runtime for each floor type keeps the plane and the box from standing in the same
        // scene.
        Runtime rt;
        if (box_floor)
            static_box(rt, "floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        else
            floor_plane(rt);
        // The ceiling's underside is at 2.5 - 0.5 = 2. A sphere of radius 0.5 starting at y = 0
        // touches it after 2 - 0.5 = 1.5, provided that the floor it starts in does not end the
        // cast at distance 0.
        static_box(rt, "ceiling", {0.0f, 2.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        const auto hit = world(rt).sphere_cast({0.0f, 0.0f, 0.0f}, 0.5f, maths::kUp, 10.0f);
        ASSERT_TRUE(hit) << (box_floor ? "box floor" : "plane floor");
        EXPECT_EQ(name_of(hit), "ceiling");
        EXPECT_NEAR(hit->distance, 1.5f, 2e-3f);
        expect_vec(hit->point, {0.0f, 2.0f, 0.0f}, 2e-3f);
        expect_vec(hit->normal, maths::kDown);
    }
}

// Each target lies on its own line of approach, so a cast can meet just the shape it is meant to
// measure.
TEST(SphereCast, DistancesOnTheShapesLevelsUse) {
    Runtime rt;
    static_box(rt, "box", {0.0f, 0.0f, 10.0f}, Vec3{2.0f});
    Object& slope = static_box(rt, "turned", {10.0f, 0.0f, 10.0f}, Vec3{2.0f});
    // Turned by 45 degrees, the box points a vertical edge at the sphere. A sharp edge would be at
    // 10 - √2, about 8.586. With the radius taken off and the rounding added, the expected
    // distance is about 8.102.
    slope.transform().set_rotation(maths::angle_axis(45.0f, maths::kUp));
    Object& deck = rt.create_object("deck");
    deck.transform().set_position({-10.0f, 0.0f, 0.0f});
    deck.add<MeshCollider>().set_mesh(square(0.0f, 3.0f));
    Object& orb = rt.create_object("orb");
    orb.transform().set_position({0.0f, 0.0f, -10.0f});
    orb.add<SphereCollider>().set_radius(1.0f);

    // The tolerance is kept per row, so a shape that needs more slack can have it without
    // loosening the others.
    struct Case {
        const char* expected;
        Vec3 origin;
        Vec3 direction;
        float distance;
        float tolerance;
    };
    // A box's edges are rounded by Bullet's collision margin (0.04): met edge first, the
    // turned box gives way by 0.04 × (√2 − 1).
    const Case cases[] = {
        {"box", {0.0f, 0.0f, 0.0f}, maths::kForward, 10.0f - 1.0f - 0.5f, 2e-3f},
        {"turned", {10.0f, 0.0f, 0.0f}, maths::kForward, 10.0f - std::sqrt(2.0f) - 0.5f + 0.0166f, 2e-3f},
        {"deck", {-10.0f, 4.0f, 0.0f}, maths::kDown, 4.0f - 0.5f, 2e-3f},
        {"orb", {0.0f, 0.0f, 0.0f}, maths::kBack, 10.0f - 1.0f - 0.5f, 2e-3f},
    };
    for (const Case& c : cases) {
        const auto hit = world(rt).sphere_cast(c.origin, 0.5f, c.direction, 20.0f);
        // The assert protects the dereferences below and names the row that missed.
        ASSERT_TRUE(hit) << c.expected;
        EXPECT_EQ(name_of(hit), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, c.tolerance) << c.expected;
        // Head-on, or onto an edge square to the path: the normal faces straight back.
        EXPECT_NEAR(glm::dot(hit->normal, c.direction), -1.0f, 1e-3f) << c.expected;
    }
    // No radius: a ray.
    const auto thin = world(rt).sphere_cast({0.0f, 0.0f, 0.0f}, 0.0f, maths::kForward, 20.0f);
    ASSERT_TRUE(thin);
    // The bare distance to the box's face, 10 - 1 = 9, with no radius taken off.
    EXPECT_NEAR(thin->distance, 9.0f, kTol);
}

// The box's faces are at 1 and -1, the floor is lowered to y = -5 and the deck lies at y = 3. The
// spacing lets each query reach just the colliders it names.
TEST(Overlap, TouchingIsNotOverlappingAndRadiusZeroTestsThePoint) {
    Runtime rt;
    static_box(rt, "box", {0.0f, 0.0f, 0.0f}, Vec3{2.0f});
    floor_plane(rt).transform().set_position({0.0f, -5.0f, 0.0f});
    rt.create_object("deck").add<MeshCollider>().set_mesh(square(3.0f, 2.0f));
    Object& sensor = static_box(rt, "sensor", {10.0f, 0.0f, 0.0f}, Vec3{2.0f});
    sensor.get<BoxCollider>()->set_trigger(true);

    // The names are sorted so that the comparisons do not depend on the order in which overlaps
    // are returned.
    auto names = [&](const Vec3& centre, float radius, QueryTriggers triggers = QueryTriggers::Default) {
        std::vector<std::string> out;
        for (Collider* c : world(rt).overlap_sphere(centre, radius, kAllLayers, triggers))
            out.push_back(c->object().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names({0.0f, 0.0f, 2.05f}, 1.0f), Names{}) << "a gap of 0.05";
    // The sphere reaches z = 0.95, which is 0.05 inside the face at 1. With the line before, this
    // brackets the surface from both sides.
    EXPECT_EQ(names({0.0f, 0.0f, 1.95f}, 1.0f), Names{"box"});
    // The centre is exactly 1 from the box's top and 1 from the deck, so a radius of 1.05 overlaps
    // both by 0.05.
    EXPECT_EQ(names({0.0f, 2.0f, 0.0f}, 1.05f), (Names{"box", "deck"}));
    EXPECT_EQ(names({10.0f, 0.0f, 0.0f}, 0.5f), Names{"sensor"});
    EXPECT_EQ(names({10.0f, 0.0f, 0.0f}, 0.5f, QueryTriggers::Ignore), Names{});

    EXPECT_EQ(names({0.5f, 0.5f, 0.5f}, 0.0f), Names{"box"});
    EXPECT_EQ(names({0.0f, 1.0f, 0.0f}, 0.0f), Names{"box"}) << "faces count as inside";
    EXPECT_EQ(names({0.0f, 1.01f, 0.0f}, 0.0f), Names{});
    EXPECT_EQ(names({0.0f, 3.0f, 0.0f}, 0.0f), Names{}) << "a mesh has no inside";
    EXPECT_EQ(names({30.0f, -6.0f, 0.0f}, 0.0f), Names{"floor"}) << "behind a plane is inside";
    // A negative radius finds nothing, even with the centre in the middle of the box.
    EXPECT_EQ(names({0.0f, 0.0f, 0.0f}, -1.0f), Names{});

    EXPECT_TRUE(world(rt).check_sphere({0.0f, 0.0f, 1.95f}, 1.0f));
    EXPECT_FALSE(world(rt).check_sphere({0.0f, 0.0f, 2.05f}, 1.0f));
    // The box was given no layer and is on layer 0. The mask with bit 0 finds it, and the mask
    // with bit 4 does not.
    EXPECT_TRUE(world(rt).check_sphere({0.2f, 0.2f, 0.2f}, 0.0f, 1u << 0));
    EXPECT_FALSE(world(rt).check_sphere({0.2f, 0.2f, 0.2f}, 0.0f, 1u << 4));
}

// No step runs until the wall is destroyed, so each change before that has to reach the physics
// world through the query itself.
TEST(Queries, SeeTheSceneAsItIsNowWithoutAStep) {
    Runtime rt;
    Object& holder = rt.create_object("holder");
    Object& wall = static_box(rt, "wall", {0.0f, 0.0f, 5.0f}, Vec3{1.0f});
    wall.set_parent(&holder);
    const Vec3 origin{0.0f};
    // Casts again on each call and gives -1 for a miss, a value no real distance can take.
    auto distance = [&] {
        const auto hit = world(rt).ray_cast(origin, maths::kForward);
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 4.5f, kTol);
    wall.transform().set_position({0.0f, 0.0f, 7.0f});
    EXPECT_NEAR(distance(), 6.5f, kTol);
    holder.transform().set_position({0.0f, 0.0f, -2.0f});
    EXPECT_NEAR(distance(), 4.5f, kTol) << "a parent's move carries the wall";
    // Local z 7 under a parent at -2 scaled twice along z: the wall stands at 12, 2 deep.
    holder.transform().set_local_scale({1.0f, 1.0f, 2.0f});
    // The wall's centre is at -2 + 7 · 2 = 12 and its half depth doubles to 1, so the front face
    // is at 11.
    EXPECT_NEAR(distance(), 11.0f, kTol) << "scale moves and stretches it";
    wall.get<BoxCollider>()->set_centre({0.0f, 0.0f, -1.0f});
    // The offset of -1 is doubled by the scale, which moves the box from 12 to 10 and its face to
    // 9.
    EXPECT_NEAR(distance(), 9.0f, kTol) << "the centre is in the scaled space";

    wall.get<BoxCollider>()->set_enabled(false);
    EXPECT_EQ(distance(), -1.0f);
    wall.get<BoxCollider>()->set_enabled(true);
    EXPECT_NEAR(distance(), 9.0f, kTol);
    // The wall itself stays active. Switching off its parent is enough to take it out of queries.
    holder.set_active(false);
    EXPECT_EQ(distance(), -1.0f);
    holder.set_active(true);
    wall.set_layer(5);
    // The wall is now on layer 5, so a mask with only layer 0 must miss it although it stands in
    // the ray's path.
    EXPECT_EQ(world(rt).ray_cast(origin, maths::kForward, kNoLimit, 1u << 0), std::nullopt);
    // A step runs before the check, so the result does not depend on whether the removal happens
    // in the call or during the step.
    rt.destroy(wall);
    rt.step(0.01);
    EXPECT_EQ(distance(), -1.0f);
}

// The root has the body and no collider. Its two children supply the shapes, three units to either
// side, and a hit must name the child while its body is the root's.
TEST(Queries, NameTheChildColliderOfACompoundBody) {
    Runtime rt;
    Object& root = rt.create_object("root");
    RigidBody& body = root.add<RigidBody>();
    body.set_use_gravity(false);
    Object& left = rt.create_object("left", &root);
    left.transform().set_local_position({-3.0f, 0.0f, 0.0f});
    left.add<BoxCollider>();
    Object& right = rt.create_object("right", &root);
    right.transform().set_local_position({3.0f, 0.0f, 0.0f});
    right.add<SphereCollider>();
    EXPECT_EQ(body.colliders().size(), 2u);
    EXPECT_EQ(right.get<SphereCollider>()->attached_body(), &body);

    const auto r = world(rt).ray_cast({3.0f, 5.0f, 0.0f}, maths::kDown);
    EXPECT_EQ(name_of(r), "right");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body.get(), &body);
    EXPECT_EQ(name_of(world(rt).ray_cast({-3.0f, 5.0f, 0.0f}, maths::kDown)), "left");
    // The left box ends at z = 0.5 and the sphere reaches back to 0.4, so they overlap by 0.1. The
    // right child is six units away and must not be listed, although it shares the body.
    const auto near_left = world(rt).overlap_sphere({-3.0f, 0.0f, 0.9f}, 0.5f);
    ASSERT_EQ(near_left.size(), 1u);
    EXPECT_EQ(near_left.front()->object().name(), "left");

    // Without its body the child is static geometry where it stands.
    body.set_enabled(false);
    // Disabling the body detaches its colliders but does not remove them. The same ray still finds
    // the right child, now without a body.
    EXPECT_EQ(right.get<SphereCollider>()->attached_body(), nullptr);
    const auto still = world(rt).ray_cast({3.0f, 5.0f, 0.0f}, maths::kDown);
    EXPECT_EQ(name_of(still), "right");
    EXPECT_FALSE(still->body);
}

TEST(Collider, BoundsClosestPointAndInsideTest) {
    Runtime rt;
    Object& o = static_box(rt, "long", {1.0f, 2.0f, 3.0f}, {4.0f, 1.0f, 1.0f});
    o.transform().set_rotation(maths::angle_axis(90.0f, maths::kUp));
    const Collider& c = *o.get<BoxCollider>();
    const Bounds b = c.bounds();
    expect_vec(b.centre, {1.0f, 2.0f, 3.0f});
    // The quarter turn swings the length of 4 from x onto z, so the world bounds are half a unit
    // wide in x and reach 2 along z.
    expect_vec(b.extents, {0.5f, 0.5f, 2.0f});
    // The point is clamped axis by axis. Here x is cut from 9 to 1 + 0.5 = 1.5, while a point
    // already inside, as in the next line, comes back unchanged.
    expect_vec(c.closest_point_on_bounds({9.0f, 2.0f, 3.0f}), {1.5f, 2.0f, 3.0f});
    expect_vec(c.closest_point_on_bounds({1.2f, 2.1f, 4.0f}), {1.2f, 2.1f, 4.0f});
    EXPECT_TRUE(c.contains_point({1.0f, 2.0f, 4.9f}));
    // x = 2 would lie inside the box before its turn, which covered -1 to 3. The test must
    // therefore use the rotated shape.
    EXPECT_FALSE(c.contains_point({2.0f, 2.0f, 3.0f}));

    Object& off = rt.create_object("off");
    off.add<SphereCollider>().set_enabled(false);
    // A disabled collider still answers bounds(), with a box of zero size.
    EXPECT_EQ(off.get<SphereCollider>()->bounds().size(), Vec3{0.0f});
}

// The layer mask is applied to a body's colliders before any shape test: a body all of whose
// colliders the mask refuses costs the queries nothing, and of a body on several layers only the
// colliders in the mask are tested.
TEST(Queries, ShapeTestOnlyTheCollidersTheMaskTakes) {
    constexpr int kNear = 3;
    constexpr int kFar = 5;
    Runtime rt;
    Object& root = rt.create_object("root");
    root.set_layer(kFar);
    RigidBody& body = root.add<RigidBody>();
    body.set_use_gravity(false);
    Object& a = rt.create_object("a", &root);
    a.set_layer(kFar);
    a.transform().set_local_position({-0.6f, 0.0f, 0.0f});
    a.add<SphereCollider>();
    Object& b = rt.create_object("b", &root);
    b.set_layer(kFar);
    b.transform().set_local_position({0.6f, 0.0f, 0.0f});
    b.add<BoxCollider>();
    ASSERT_EQ(body.colliders().size(), 2u);
    PhysicsWorld& w = world(rt);
    const LayerMask near_mask = LayerMask{1} << kNear;

    struct Query {
        std::string name;
        std::function<std::size_t(LayerMask)> run;
        uint64_t tests_of_all;  // shape tests with every layer taken
    };
    const Vec3 above_a{-0.6f, 5.0f, 0.0f};
    const std::vector<Query> queries = {
        {"overlap", [&](LayerMask m) { return w.overlap_sphere(Vec3{0.0f}, 2.0f, m).size(); }, 2},
        // It stops at the first collider it finds.
        {"check", [&](LayerMask m) { return std::size_t{w.check_sphere(Vec3{0.0f}, 2.0f, m)}; }, 1},
        {"ray", [&](LayerMask m) { return std::size_t{w.ray_cast(above_a, maths::kDown, 10.0f, m).has_value()}; },
         2},
        {"ray_all", [&](LayerMask m) { return w.ray_cast_all(above_a, maths::kDown, 10.0f, m).size(); }, 2},
        {"sphere_cast",
         [&](LayerMask m) {
             return std::size_t{w.sphere_cast(above_a, 0.2f, maths::kDown, 10.0f, m).has_value()};
         },
         2},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.name);
        a.set_layer(kFar);
        uint64_t before = w.query_shape_tests();
        EXPECT_EQ(q.run(near_mask), 0u);
        EXPECT_EQ(w.query_shape_tests(), before) << "a refused body reached a shape test";

        // One collider on each layer: the mask of one tests that one only.
        a.set_layer(kNear);
        before = w.query_shape_tests();
        EXPECT_EQ(q.run(near_mask), 1u);
        EXPECT_EQ(w.query_shape_tests(), before + 1);
        before = w.query_shape_tests();
        EXPECT_GE(q.run(kAllLayers), 1u);
        EXPECT_EQ(w.query_shape_tests(), before + q.tests_of_all);
    }
    const auto both = w.overlap_sphere({0.0f, 0.0f, 0.0f}, 2.0f);
    EXPECT_EQ(both.size(), 2u);
    const auto near_only = w.overlap_sphere({0.0f, 0.0f, 0.0f}, 2.0f, near_mask);
    ASSERT_EQ(near_only.size(), 1u);
    EXPECT_EQ(near_only.front()->object().name(), "a");
}
