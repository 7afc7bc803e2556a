#include "engine/physics/plane_collider.h"

#include "engine/physics/bullet_glue.h"

namespace engine {

namespace {

// Bullet hands out a plane's stand-in triangles wound to face away from its normal, which
// would make rays that skip back faces miss the plane from the front. Rewinding them keeps
// the one-sided rule for planes too.
class Rewinder : public btTriangleCallback {
public:
    explicit Rewinder(btTriangleCallback& inner) : inner_(inner) {}
    void processTriangle(btVector3* triangle, int part, int index) override {
        btVector3 turned[3] = {triangle[0], triangle[2], triangle[1]};
        inner_.processTriangle(turned, part, index);
    }

private:
    btTriangleCallback& inner_;
};

class FacingPlaneShape : public btStaticPlaneShape {
public:
    FacingPlaneShape() : btStaticPlaneShape(btVector3(0.0f, 1.0f, 0.0f), 0.0f) {}
    void processAllTriangles(btTriangleCallback* callback, const btVector3& lo,
                             const btVector3& hi) const override {
        Rewinder rewound(*callback);
        btStaticPlaneShape::processAllTriangles(&rewound, lo, hi);
    }
};

}  // namespace

std::unique_ptr<btCollisionShape> PlaneCollider::build_shape(const Vec3& /*scale*/) const {
    return std::make_unique<FacingPlaneShape>();
}

bool PlaneCollider::frame_contains(const Vec3& p, const Vec3& /*scale*/) const { return p.y <= 0.0f; }

}  // namespace engine
