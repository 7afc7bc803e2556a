#pragma once

#include <glm/mat3x3.hpp>

#include "engine/core/maths.h"

// Closed-form sweeps and separations of a capsule against the shapes a crowd is made of, for
// the capsule mover. Each answers as Bullet's convex cast and contact test would for the same
// shapes, margins included, without their iterations:
// - a sweep that starts closer than kTouching reports a hit at fraction 0 when the motion goes
//   into the obstacle (against the normal), and no hit when it goes along or away; as Bullet's
//   cast stops within that distance too, a stop there is a touch;
// - otherwise the hit is the first time the shapes touch, within the motion (fraction in
//   [0, 1)), with the normal and point of that touch;
// - when the obstacle's core (the segment, box or triangle inside its rounding) meets the
//   capsule's, there is no closest-point normal to give: the answer is Unsure and the caller
//   asks Bullet.
namespace engine::sweep {

inline constexpr float kTouching = 0.001f;

// The segment between the cap centres, rounded by the radius; a sphere has a == b.
struct Capsule {
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    float radius = 0.0f;
};

// A box about `centre` along the columns of `axes`, its core `half` wide each way and rounded by
// `rounding` (Bullet's boxes keep their margin as rounded edges and corners).
struct Box {
    Vec3 centre{0.0f};
    glm::mat3 axes{1.0f};
    Vec3 half{0.0f};
    float rounding = 0.0f;
};

// Either side touches.
struct Triangle {
    Vec3 v[3];
    float rounding = 0.0f;
};

// Solid behind: the points x with dot(normal, x) < offset. The normal is unit length.
struct Plane {
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float offset = 0.0f;
};

enum class Outcome { Miss, Hit, Unsure };

struct Contact {
    float fraction = 1.0f;
    Vec3 normal{0.0f};  // out of the obstacle, toward the capsule
    Vec3 point{0.0f};   // on the obstacle's surface
};

// The capsule moved by `motion` against a fixed obstacle.
Outcome sweep(const Capsule& mover, const Vec3& motion, const Capsule& obstacle, Contact& hit);
Outcome sweep(const Capsule& mover, const Vec3& motion, const Box& obstacle, Contact& hit);
Outcome sweep(const Capsule& mover, const Vec3& motion, const Triangle& obstacle, Contact& hit);
Outcome sweep(const Capsule& mover, const Vec3& motion, const Plane& obstacle, Contact& hit);

// Signed distance between the surfaces (negative inside), and the way out for the capsule.
Outcome separation(const Capsule& probe, const Capsule& obstacle, float& distance, Vec3& normal);
Outcome separation(const Capsule& probe, const Box& obstacle, float& distance, Vec3& normal);
Outcome separation(const Capsule& probe, const Triangle& obstacle, float& distance, Vec3& normal);
Outcome separation(const Capsule& probe, const Plane& obstacle, float& distance, Vec3& normal);

}  // namespace engine::sweep
