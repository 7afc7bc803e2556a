// The closed-form sweeps against Bullet's general convex cast on the same shapes, margins
// included: the same hit or miss, the same normal, and the capsule stopping within a millimetre
// of where Bullet stops it, measured across the surface. Bullet's cast stops anywhere within a
// millimetre of touching, so on a slanting approach its stop may lie farther back along the
// motion (a millimetre over the cosine of the angle of approach).

#include "engine/physics/sweep_shapes.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/physics/bullet_glue.h"

using namespace engine;
using engine::bullet::to_bt;
using engine::bullet::to_vec;

namespace {

constexpr float kMillimetre = 1e-3f;
// The mover's sweep capsule at the default size: radius 0.5 plus the 0.08 skin, caps 1 apart.
constexpr float kRadius = 0.58f;
constexpr float kCap = 1.0f;

sweep::Capsule upright(const Vec3& centre, float radius = kRadius, float cap = kCap) {
    return {centre - Vec3{0.0f, cap * 0.5f, 0.0f}, centre + Vec3{0.0f, cap * 0.5f, 0.0f}, radius};
}

struct BulletHit {
    bool hit = false;
    float fraction = 1.0f;
    Vec3 normal{0.0f};
};

// Bullet's cast of an upright capsule from `centre` along `motion` against one shape.
BulletHit bullet_cast(const Vec3& centre, const Vec3& motion, const btCollisionShape& shape,
                      const btTransform& pose, float radius = kRadius, float cap = kCap) {
    btCapsuleShape mover(radius, cap);
    btCollisionObject object;
    object.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    object.setWorldTransform(pose);
    const btVector3 from = to_bt(centre);
    const btVector3 to = to_bt(centre + motion);
    btCollisionWorld::ClosestConvexResultCallback cb(from, to);
    btCollisionWorld::objectQuerySingle(&mover, btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &object, &shape, pose,
                                        cb, 0.0f);
    BulletHit r;
    r.hit = cb.hasHit();
    r.fraction = cb.m_closestHitFraction;
    r.normal = glm::normalize(to_vec(cb.m_hitNormalWorld));
    return r;
}

// One case: a name, the start and the motion, and what both must find.
struct Case {
    std::string name;
    Vec3 start;
    Vec3 motion;
    bool hit;
};

template <class Shape>
void compare(const std::vector<Case>& cases, const Shape& exact, const btCollisionShape& shape,
             const btTransform& pose) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sweep::Contact contact;
        const sweep::Outcome outcome = sweep::sweep(upright(c.start), c.motion, exact, contact);
        const BulletHit reference = bullet_cast(c.start, c.motion, shape, pose);
        ASSERT_NE(outcome, sweep::Outcome::Unsure);
        EXPECT_EQ(reference.hit, c.hit) << "the case is what it says";
        ASSERT_EQ(outcome == sweep::Outcome::Hit, reference.hit);
        if (!reference.hit) continue;
        const float length = glm::length(c.motion);
        const float approach = std::max(std::abs(glm::dot(reference.normal, c.motion)) / length, 1e-3f);
        EXPECT_NEAR(contact.fraction * length, reference.fraction * length, kMillimetre / approach);
        EXPECT_GT(glm::dot(contact.normal, reference.normal), 0.999f)
            << contact.normal.x << " " << contact.normal.y << " " << contact.normal.z << " against "
            << reference.normal.x << " " << reference.normal.y << " " << reference.normal.z;
        // The point lies on the obstacle where the capsule touches it.
        sweep::Contact again;
        const Vec3 at = c.start + c.motion * contact.fraction;
        float distance = 0.0f;
        Vec3 normal{0.0f};
        sweep::Capsule probe = upright(at);
        if constexpr (!std::is_same_v<Shape, sweep::Plane>) {
            ASSERT_EQ(sweep::separation(probe, exact, distance, normal), sweep::Outcome::Hit);
            EXPECT_NEAR(distance, 0.0f, kMillimetre) << "touching where it stops";
        }
    }
}

}  // namespace

TEST(SweepShapes, CapsulesAndSpheresMatchBulletsCast) {
    // An upright capsule of radius 0.5 at the origin: the sweep capsule touches it 1.08 away.
    const sweep::Capsule standing{{0.0f, -0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, 0.5f};
    btCapsuleShape standing_shape(0.5f, 1.0f);
    const btTransform at_origin = btTransform::getIdentity();
    const std::vector<Case> side_by_side = {
        {"head on", {-3.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, true},
        {"too short", {-3.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}, false},
        {"wide of it", {-3.0f, 0.0f, 1.2f}, {4.0f, 0.0f, 0.0f}, false},
        {"grazing in", {-3.0f, 0.0f, 1.06f}, {4.0f, 0.0f, 0.0f}, true},
        {"grazing past", {-3.0f, 0.0f, 1.1f}, {4.0f, 0.0f, 0.0f}, false},
        {"slanting in", {-2.0f, 0.0f, -2.0f}, {2.0f, 0.0f, 2.5f}, true},
        {"half a step up", {-3.0f, 0.3f, 0.0f}, {4.0f, 0.0f, 0.0f}, true},
        {"cap on cap", {-3.0f, 1.6f, 0.0f}, {4.0f, 0.0f, 0.0f}, true},
        {"falling onto its top", {0.3f, 4.0f, 0.2f}, {0.0f, -3.0f, 0.0f}, true},
        {"touching, pressing in", {-1.0805f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true},
        {"touching, leaving", {-1.0805f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, false},
        {"touching, along", {-1.0805f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, false},
        {"moving away", {-2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, false},
    };
    compare(side_by_side, standing, standing_shape, at_origin);

    // Lying along x, and tilted, the segments cross instead of running side by side.
    const Quat tilt = glm::angleAxis(0.5f, glm::normalize(Vec3{1.0f, 0.0f, 1.0f}));
    const Vec3 tilted_axis = tilt * Vec3{0.0f, 0.5f, 0.0f};
    const sweep::Capsule tilted{-tilted_axis, tilted_axis, 0.5f};
    const btTransform tilted_pose(to_bt(tilt), btVector3(0.0f, 0.0f, 0.0f));
    const std::vector<Case> crossing = {
        {"side on", {-3.0f, 0.2f, 0.1f}, {4.0f, 0.0f, 0.0f}, true},
        {"from above", {0.2f, 3.0f, -0.1f}, {0.0f, -3.0f, 0.0f}, true},
        {"diagonal", {-2.0f, 2.0f, -2.0f}, {2.5f, -2.5f, 2.5f}, true},
        {"over it", {-3.0f, 3.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, false},
    };
    compare(crossing, tilted, standing_shape, tilted_pose);

    btSphereShape ball_shape(0.75f);
    const sweep::Capsule ball{{1.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 0.0f}, 0.75f};
    const btTransform ball_pose(btQuaternion::getIdentity(), btVector3(1.0f, 0.5f, 0.0f));
    const std::vector<Case> spheres = {
        {"head on", {-3.0f, 0.5f, 0.0f}, {4.0f, 0.0f, 0.0f}, true},
        {"falling on it", {1.2f, 4.0f, 0.1f}, {0.0f, -4.0f, 0.0f}, true},
        {"grazing in", {-3.0f, 0.5f, 1.32f}, {6.0f, 0.0f, 0.0f}, true},
        {"grazing past", {-3.0f, 0.5f, 1.35f}, {6.0f, 0.0f, 0.0f}, false},
        {"touching, pressing in", {1.0f - 1.3305f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, true},
        {"touching, along", {1.0f - 1.3305f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, false},
    };
    compare(spheres, ball, ball_shape, ball_pose);
}

TEST(SweepShapes, BoxesWithTheirRoundedMarginMatchBulletsCast) {
    // A wall and a ramp turned 30° about z, as the mover meets them.
    btBoxShape wall_shape(btVector3(0.5f, 2.0f, 10.0f));
    sweep::Box wall;
    wall.centre = {2.0f, 2.0f, 0.0f};
    wall.half = to_vec(wall_shape.getHalfExtentsWithoutMargin());
    wall.rounding = wall_shape.getMargin();
    const btTransform wall_pose(btQuaternion::getIdentity(), to_bt(wall.centre));
    const std::vector<Case> walls = {
        {"face on", {0.0f, 1.1f, 0.0f}, {2.0f, 0.0f, 0.0f}, true},
        {"slanting into the face", {0.0f, 1.1f, 0.0f}, {1.5f, 0.0f, 1.5f}, true},
        {"round the end", {0.5f, 1.1f, 10.4f}, {1.5f, 0.0f, 0.0f}, true},
        {"past the end", {1.5f, 1.1f, 11.7f}, {1.5f, 0.0f, 0.0f}, false},
        {"onto the top edge", {0.5f, 5.0f, 0.0f}, {1.5f, -1.5f, 0.0f}, true},
        {"onto a corner", {3.0f, 6.0f, 10.4f}, {-0.3f, -2.0f, 0.0f}, true},
        {"grazing the top", {-1.0f, 5.075f, 0.0f}, {6.0f, 0.0f, 0.0f}, true},
        {"clear over the top", {-1.0f, 5.2f, 0.0f}, {6.0f, 0.0f, 0.0f}, false},
        {"touching, pressing in", {1.5f - kRadius - 0.0005f, 1.1f, 0.0f}, {0.5f, 0.0f, 0.0f}, true},
        {"touching, along", {1.5f - kRadius - 0.0005f, 1.1f, 0.0f}, {0.0f, 0.0f, 0.5f}, false},
        {"standing on it, walking", {2.0f, 4.0f + 0.5f + kRadius + 0.0005f, 0.0f}, {0.0f, 0.0f, 0.5f}, false},
        {"standing on it, pressed down",
         {2.0f, 4.0f + 0.5f + kRadius + 0.0005f, 0.0f},
         {0.0f, -0.1f, 0.0f},
         true},
    };
    compare(walls, wall, wall_shape, wall_pose);

    btBoxShape ramp_shape(btVector3(3.0f, 0.5f, 3.0f));
    const Quat turn = glm::angleAxis(30.0f * maths::kDeg2Rad, Vec3{0.0f, 0.0f, 1.0f});
    sweep::Box ramp;
    ramp.centre = {3.0f, 0.5f, 0.0f};
    ramp.axes = glm::mat3_cast(turn);
    ramp.half = to_vec(ramp_shape.getHalfExtentsWithoutMargin());
    ramp.rounding = ramp_shape.getMargin();
    const btTransform ramp_pose(to_bt(turn), to_bt(ramp.centre));
    const std::vector<Case> ramps = {
        {"walking into its foot", {-2.0f, 1.1f, 0.0f}, {5.0f, 0.0f, 0.0f}, true},
        {"dropped onto the slope", {3.0f, 5.0f, 0.5f}, {0.0f, -4.0f, 0.0f}, true},
        {"into the slope from the high side", {8.0f, 3.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}, true},
        {"alongside", {3.0f, 1.0f, -4.2f}, {0.0f, 0.0f, 0.5f}, false},
    };
    compare(ramps, ramp, ramp_shape, ramp_pose);
}

TEST(SweepShapes, TrianglesFromEitherSideAndPlanesMatchBulletsCast) {
    const Vec3 corners[3] = {{-2.0f, 0.0f, -2.0f}, {3.0f, 0.5f, -1.0f}, {0.0f, 0.2f, 3.0f}};
    sweep::Triangle triangle;
    for (int k = 0; k < 3; ++k) triangle.v[k] = corners[k];
    btTriangleMesh mesh;
    mesh.addTriangle(to_bt(corners[0]), to_bt(corners[1]), to_bt(corners[2]));
    btBvhTriangleMeshShape mesh_shape(&mesh, true);
    triangle.rounding = mesh_shape.getMargin();
    const std::vector<Case> triangles = {
        {"dropped onto its face", {0.2f, 3.0f, 0.1f}, {0.0f, -4.0f, 0.0f}, true},
        {"rising into it from below", {0.2f, -3.0f, 0.1f}, {0.0f, 4.0f, 0.0f}, true},
        {"across an edge", {0.5f, 0.8f, -5.0f}, {0.0f, 0.0f, 4.0f}, true},
        {"onto a corner", {3.4f, 2.5f, -1.1f}, {0.0f, -2.0f, 0.0f}, true},
        {"beside it", {6.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 2.0f}, false},
        {"grazing an edge", {-5.0f, 0.7f, -2.5f}, {3.0f, 0.0f, 0.0f}, true},
        {"touching, pressing in", {0.0f, 1.08f + 0.5f + 0.0005f, 0.0f}, {0.0f, -0.5f, 0.0f}, true},
        {"touching, leaving", {0.0f, 1.08f + 0.5f + 0.0005f, 0.0f}, {0.0f, 0.5f, 0.0f}, false},
    };
    compare(triangles, triangle, mesh_shape, btTransform::getIdentity());

    btStaticPlaneShape plane_shape(btVector3(0.0f, 1.0f, 0.0f), 0.0f);
    const btTransform tipped(to_bt(glm::angleAxis(0.2f, Vec3{1.0f, 0.0f, 0.0f})),
                             btVector3(0.0f, -0.5f, 0.0f));
    sweep::Plane plane;
    plane.normal = to_vec(tipped.getBasis() * btVector3(0.0f, 1.0f, 0.0f));
    plane.offset = glm::dot(plane.normal, to_vec(tipped.getOrigin()));
    const std::vector<Case> planes = {
        {"falling", {0.0f, 3.0f, 0.0f}, {0.0f, -4.0f, 0.0f}, true},
        {"walking down into it", {0.0f, 1.5f, 0.0f}, {0.0f, -0.3f, -4.0f}, true},
        {"rising away", {0.0f, 3.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false},
        {"short of it", {0.0f, 3.0f, 0.0f}, {0.0f, -0.5f, 0.0f}, false},
    };
    compare(planes, plane, plane_shape, tipped);
}

TEST(SweepShapes, MeetingCoresAreLeftToBullet) {
    const sweep::Capsule standing{{0.0f, -0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, 0.5f};
    sweep::Contact contact;
    EXPECT_EQ(sweep::sweep(upright(Vec3{0.0f}), {1.0f, 0.0f, 0.0f}, standing, contact),
              sweep::Outcome::Unsure);
    sweep::Box box;
    box.half = Vec3{1.0f};
    EXPECT_EQ(sweep::sweep(upright(Vec3{0.2f}), {1.0f, 0.0f, 0.0f}, box, contact), sweep::Outcome::Unsure);
    float distance = 0.0f;
    Vec3 normal{0.0f};
    EXPECT_EQ(sweep::separation(upright(Vec3{0.2f}), box, distance, normal), sweep::Outcome::Unsure);
    // Overlapping but with the cores apart, the way out is along the closest points.
    ASSERT_EQ(sweep::separation(upright({1.4f, 0.0f, 0.0f}), box, distance, normal), sweep::Outcome::Hit);
    EXPECT_NEAR(distance, 0.4f - kRadius, 1e-5f);
    EXPECT_NEAR(normal.x, 1.0f, 1e-6f);
}
