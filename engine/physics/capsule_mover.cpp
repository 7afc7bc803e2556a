#include "engine/physics/capsule_mover.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sweep_shapes.h"

namespace engine {

namespace {

// Sweeps stop this far short of what they hit, so the next one never starts inside it.
constexpr float kGap = 0.001f;
constexpr float kTiny = 1e-5f;
// How far off horizontal a contact normal must lean to count as on a cap.
constexpr float kCapLean = 1e-3f;
constexpr float kPenetrationTolerance = 1e-4f;
constexpr int kSlides = 4;
constexpr int kPushRounds = 6;

// A move gathers this much farther than it can reach, so a push out of an overlap rarely
// needs a second gathering.
constexpr float kGatherPad = 0.01f;
// Bullet's casts do not take a surface that the motion runs along within this (times its
// length) as a hit.
constexpr float kAlong = 1e-3f;

// The normal points from the surface towards the capsule, so one leaning upwards belongs to
// something underneath.
MoverFlags classify(const Vec3& normal) {
    if (normal.y > kCapLean) return MoverFlags::Below;
    if (normal.y < -kCapLean) return MoverFlags::Above;
    return MoverFlags::Sides;
}

bool apart(const Vec3& lo, const Vec3& hi, const Vec3& other_lo, const Vec3& other_hi) {
    return lo.x > other_hi.x || lo.y > other_hi.y || lo.z > other_hi.z || hi.x < other_lo.x ||
           hi.y < other_lo.y || hi.z < other_lo.z;
}

// Bullet's general cast, for the shapes the closed-form sweeps do not cover, with the same rule
// for surfaces moved along or away from.
struct GeneralCast : btCollisionWorld::ClosestConvexResultCallback {
    GeneralCast(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), direction(to - from) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        const btVector3 n = normal_in_world
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(direction) >= -kAlong * direction.length()) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }
    btVector3 direction;
};

}  // namespace

struct CapsuleMover::Obstacle {
    enum class Kind { Capsule, Box, Plane, Mesh, General };
    Kind kind = Kind::General;
    Collider* collider = nullptr;
    btCollisionObject* object = nullptr;
    const btCollisionShape* shape = nullptr;
    btTransform pose;
    Vec3 lo{0.0f};
    Vec3 hi{0.0f};
    sweep::Capsule capsule;
    sweep::Box box;
    sweep::Plane plane;
    std::size_t first = 0;  // a mesh's triangles in triangles_
    std::size_t count = 0;
};

struct CapsuleMover::MeshTriangle {
    sweep::Triangle triangle;
    Vec3 lo{0.0f};
    Vec3 hi{0.0f};
};

namespace {

// A mesh's triangles near the move, in world space.
template <class Triangle>
struct TriangleGather : btTriangleCallback {
    const btTransform* pose = nullptr;
    float rounding = 0.0f;
    std::vector<Triangle>* out = nullptr;
    void processTriangle(btVector3* corners, int, int) override {
        Triangle t;
        for (int k = 0; k < 3; ++k) t.triangle.v[k] = bullet::to_vec((*pose)(corners[k]));
        t.triangle.rounding = rounding;
        t.lo = glm::min(glm::min(t.triangle.v[0], t.triangle.v[1]), t.triangle.v[2]) - Vec3{rounding};
        t.hi = glm::max(glm::max(t.triangle.v[0], t.triangle.v[1]), t.triangle.v[2]) + Vec3{rounding};
        out->push_back(t);
    }
};

}  // namespace

CapsuleMover::CapsuleMover() = default;
CapsuleMover::~CapsuleMover() = default;

void CapsuleMover::scaled(const Vec3& scale, float& radius, float& cap_distance) const {
    // Scales by the larger horizontal factor, because the capsule's section is a circle; its axis
    // is always Y.
    radius = this->radius() * std::max(scale.x, scale.z);
    cap_distance = std::max(0.0f, height() * scale.y - 2.0f * radius);
}

std::unique_ptr<btCollisionShape> CapsuleMover::build_shape(const Vec3& scale) const {
    float r = 0.0f;
    float cap = 0.0f;
    scaled(scale, r, cap);
    return std::make_unique<btCapsuleShape>(std::max(r, kTiny), cap);
}

bool CapsuleMover::frame_contains(const Vec3& point, const Vec3& scale) const {
    float r = 0.0f;
    float cap = 0.0f;
    scaled(scale, r, cap);
    return CapsuleCollider::capsule_contains(point, Axis::Y, r, cap);
}

void CapsuleMover::refresh_sweep_shape() {
    scaled(glm::abs(transform().lossy_scale()), radius_now_, cap_now_);
    // The sweeps carry the skin around the capsule, so the capsule stops the skin away.
    const float sweep_radius = std::max(radius_now_ + skin_width(), kTiny);
    // The shape is rebuilt only when marked dirty or when a size differs from the one it was built
    // with.
    if (!sweep_dirty_ && sweep_radius == sweep_radius_ && cap_now_ == sweep_cap_) return;
    sweep_shape_ = std::make_unique<btCapsuleShape>(sweep_radius, cap_now_);
    sweep_radius_ = sweep_radius;
    sweep_cap_ = cap_now_;
    sweep_dirty_ = false;
}

bool CapsuleMover::gathered_for(const Vec3& centre) const {
    return glm::length(centre - gathered_at_) <= gathered_slack_;
}

void CapsuleMover::gather(const Vec3& centre, float slack) {
    PhysicsWorld& w = *world();
    const Vec3& d = move_displacement_;
    const float step = move_step_;
    // The move's farthest reach: up by what was asked and the step, sideways by the horizontal
    // part (a slide along a slope may turn it up or down), down by the drop, which may slide
    // sideways as far.
    const float side = std::sqrt(d.x * d.x + d.z * d.z);
    const float up = std::max(d.y, 0.0f) + step;
    const float drop = std::max(-d.y, 0.0f) + step;
    const float pad = slack + kGatherPad;
    const float across = sweep_radius_ + side + drop + pad;
    const float half = cap_now_ * 0.5f + sweep_radius_;
    const Vec3 lo = centre - Vec3{across, half + drop + side + pad, across};
    const Vec3 hi = centre + Vec3{across, half + up + side + pad, across};
    w.sweep_candidates(lo, hi, standalone_object(), w.layers().row(object().layer()), candidates_);
    gathered_at_ = centre;
    gathered_slack_ = pad;
    obstacles_.clear();
    triangles_.clear();
    // The shapes live apart from their objects: asking for all of them first lets the loads
    // overlap instead of waiting on each in turn.
    for (const PhysicsWorld::SweepCandidate& c : candidates_) __builtin_prefetch(c.object->getCollisionShape());
    for (const PhysicsWorld::SweepCandidate& c : candidates_) {
        Obstacle& o = obstacles_.emplace_back();
        o.collider = c.collider;
        o.object = const_cast<btCollisionObject*>(c.object);
        if (c.child < 0) {
            o.shape = c.object->getCollisionShape();
            o.pose = c.object->getWorldTransform();
        } else {
            const auto* compound = static_cast<const btCompoundShape*>(c.object->getCollisionShape());
            o.shape = compound->getChildShape(c.child);
            o.pose = c.object->getWorldTransform() * compound->getChildTransform(c.child);
        }
        const btMatrix3x3& basis = o.pose.getBasis();
        const Vec3 origin = bullet::to_vec(o.pose.getOrigin());
        switch (o.shape->getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE: {
                o.kind = Obstacle::Kind::Capsule;
                o.capsule = {origin, origin, static_cast<const btSphereShape*>(o.shape)->getRadius()};
                break;
            }
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* capsule = static_cast<const btCapsuleShape*>(o.shape);
                const Vec3 axis =
                    bullet::to_vec(basis.getColumn(capsule->getUpAxis())) * capsule->getHalfHeight();
                o.kind = Obstacle::Kind::Capsule;
                o.capsule = {origin - axis, origin + axis, capsule->getRadius()};
                break;
            }
            case BOX_SHAPE_PROXYTYPE: {
                const auto* box = static_cast<const btBoxShape*>(o.shape);
                o.kind = Obstacle::Kind::Box;
                o.box.centre = origin;
                for (int k = 0; k < 3; ++k) o.box.axes[k] = bullet::to_vec(basis.getColumn(k));
                o.box.half = bullet::to_vec(box->getHalfExtentsWithoutMargin());
                o.box.rounding = box->getMargin();
                break;
            }
            case STATIC_PLANE_PROXYTYPE: {
                const auto* plane = static_cast<const btStaticPlaneShape*>(o.shape);
                o.kind = Obstacle::Kind::Plane;
                o.plane.normal = glm::normalize(bullet::to_vec(basis * plane->getPlaneNormal()));
                o.plane.offset = plane->getPlaneConstant() + glm::dot(o.plane.normal, origin);
                break;
            }
            case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
                const auto* mesh = static_cast<const btConcaveShape*>(o.shape);
                o.kind = Obstacle::Kind::Mesh;
                o.first = triangles_.size();
                btVector3 local_lo;
                btVector3 local_hi;
                btTransformAabb(bullet::to_bt(lo), bullet::to_bt(hi), 0.0f, o.pose.inverse(), local_lo,
                                local_hi);
                TriangleGather<MeshTriangle> into;
                into.pose = &o.pose;
                into.rounding = mesh->getMargin();
                into.out = &triangles_;
                mesh->processAllTriangles(&into, local_lo, local_hi);
                o.count = triangles_.size() - o.first;
                break;
            }
            default:
                o.kind = Obstacle::Kind::General;
                break;
        }
        if (o.kind == Obstacle::Kind::Capsule) {
            o.lo = glm::min(o.capsule.a, o.capsule.b) - Vec3{o.capsule.radius};
            o.hi = glm::max(o.capsule.a, o.capsule.b) + Vec3{o.capsule.radius};
        } else {
            btVector3 a;
            btVector3 b;
            o.shape->getAabb(o.pose, a, b);
            o.lo = bullet::to_vec(a);
            o.hi = bullet::to_vec(b);
        }
    }
}

bool CapsuleMover::cast(const Vec3& c, const Vec3& motion, Touch& hit) {
    const float half = cap_now_ * 0.5f;
    const sweep::Capsule me{c - Vec3{0.0f, half, 0.0f}, c + Vec3{0.0f, half, 0.0f}, sweep_radius_};
    const Vec3 reach{sweep_radius_ + sweep::kTouching, half + sweep_radius_ + sweep::kTouching,
                     sweep_radius_ + sweep::kTouching};
    const Vec3 lo = glm::min(c, c + motion) - reach;
    const Vec3 hi = glm::max(c, c + motion) + reach;
    const float along = -kAlong * glm::length(motion);
    float best = 1.0f;
    bool found = false;
    auto consider = [&](const sweep::Contact& k, Collider* collider) {
        if (!(k.fraction < best) || glm::dot(k.normal, motion) >= along) return;
        best = k.fraction;
        hit.fraction = k.fraction;
        hit.normal = k.normal;
        hit.point = k.point;
        hit.collider = collider;
        found = true;
    };
    for (const Obstacle& o : obstacles_) {
        if (apart(lo, hi, o.lo, o.hi)) continue;
        sweep::Contact k;
        sweep::Outcome r = sweep::Outcome::Unsure;
        switch (o.kind) {
            case Obstacle::Kind::Capsule:
                r = sweep::sweep(me, motion, o.capsule, k);
                break;
            case Obstacle::Kind::Box:
                r = sweep::sweep(me, motion, o.box, k);
                break;
            case Obstacle::Kind::Plane:
                r = sweep::sweep(me, motion, o.plane, k);
                break;
            case Obstacle::Kind::Mesh:
                r = sweep::Outcome::Miss;
                for (std::size_t i = o.first; i < o.first + o.count; ++i) {
                    const MeshTriangle& t = triangles_[i];
                    if (apart(lo, hi, t.lo, t.hi)) continue;
                    const sweep::Outcome one = sweep::sweep(me, motion, t.triangle, k);
                    if (one == sweep::Outcome::Hit) consider(k, o.collider);
                    if (one == sweep::Outcome::Unsure) {
                        r = sweep::Outcome::Unsure;
                        break;
                    }
                }
                break;
            case Obstacle::Kind::General:
                break;
        }
        if (r == sweep::Outcome::Hit) consider(k, o.collider);
        if (r != sweep::Outcome::Unsure) continue;
        const btVector3 from = bullet::to_bt(c);
        const btVector3 to = bullet::to_bt(c + motion);
        GeneralCast cb(from, to);
        cb.m_closestHitFraction = best;
        btCollisionWorld::objectQuerySingle(
            sweep_shape_.get(), btTransform(btQuaternion::getIdentity(), from),
            btTransform(btQuaternion::getIdentity(), to), o.object, o.shape, o.pose, cb, 0.0f);
        if (!cb.m_hitCollisionObject || !(cb.m_closestHitFraction < best)) continue;
        best = cb.m_closestHitFraction;
        hit.fraction = best;
        hit.normal = maths::normalize_safe(bullet::to_vec(cb.m_hitNormalWorld));
        hit.point = bullet::to_vec(cb.m_hitPointWorld);
        hit.collider = o.collider;
        found = true;
    }
    return found;
}

bool CapsuleMover::penetration(bool skin, const Vec3& c, float tolerance, Vec3& push) {
    const float half = cap_now_ * 0.5f;
    const float radius = skin ? sweep_radius_ : std::max(radius_now_, kTiny);
    const sweep::Capsule probe{c - Vec3{0.0f, half, 0.0f}, c + Vec3{0.0f, half, 0.0f}, radius};
    const Vec3 lo = c - Vec3{radius, half + radius, radius};
    const Vec3 hi = c + Vec3{radius, half + radius, radius};
    float deepest = -tolerance;
    Vec3 out{0.0f};
    bool unsure = false;
    float distance = 0.0f;
    Vec3 normal{0.0f};
    auto consider = [&](sweep::Outcome r) {
        if (r == sweep::Outcome::Unsure) unsure = true;
        if (r != sweep::Outcome::Hit || !(distance < deepest)) return;
        deepest = distance;
        out = normal;
    };
    for (const Obstacle& o : obstacles_) {
        if (unsure) break;
        if (apart(lo, hi, o.lo, o.hi)) continue;
        switch (o.kind) {
            case Obstacle::Kind::Capsule:
                consider(sweep::separation(probe, o.capsule, distance, normal));
                break;
            case Obstacle::Kind::Box:
                consider(sweep::separation(probe, o.box, distance, normal));
                break;
            case Obstacle::Kind::Plane:
                consider(sweep::separation(probe, o.plane, distance, normal));
                break;
            case Obstacle::Kind::Mesh:
                for (std::size_t i = o.first; i < o.first + o.count && !unsure; ++i) {
                    const MeshTriangle& t = triangles_[i];
                    if (apart(lo, hi, t.lo, t.hi)) continue;
                    consider(sweep::separation(probe, t.triangle, distance, normal));
                }
                break;
            case Obstacle::Kind::General:
                unsure = true;
                break;
        }
    }
    if (unsure) {
        // Bullet's contact test over the world tells for every shape, the closed-form ones too.
        btCollisionObject* self = standalone_object();
        btCollisionObject probe_object;
        probe_object.setCollisionShape(skin ? sweep_shape_.get() : self->getCollisionShape());
        probe_object.setWorldTransform(btTransform(btQuaternion::getIdentity(), bullet::to_bt(c)));
        return world()->deepest_penetration(probe_object, self, world()->layers().row(object().layer()),
                                            tolerance, push);
    }
    if (out == Vec3{0.0f}) return false;
    push = out * -deepest;
    return true;
}

void CapsuleMover::depenetrate(Vec3& centre) {
    // The sweep capsule holds the capsule with room to spare: when nothing comes within its
    // skin, nothing is inside the capsule either, and one probe settles it.
    Vec3 push{0.0f};
    if (skin_width() >= kGap && !penetration(true, centre, kGap, push)) return;
    // The push out comes to about the depth found: one gathering that much wider serves all
    // the rounds but in a corner.
    const float slack = glm::length(push) + 4.0f * kGap;
    gather(centre, slack);
    // The capsule itself must come out.
    for (int round = 0; round < kPushRounds; ++round) {
        if (!gathered_for(centre)) gather(centre, slack);
        if (!penetration(false, centre, kPenetrationTolerance, push)) break;
        centre += push + maths::normalize_safe(push) * kGap;
    }
    // The skin comes out only where that does not press it in deeper elsewhere (a tight
    // space keeps what room it has).
    for (int round = 0; round < 2; ++round) {
        if (!gathered_for(centre)) gather(centre, slack);
        if (!penetration(true, centre, kGap, push)) break;
        const Vec3 moved = centre + push;
        Vec3 after{0.0f};
        if (penetration(true, moved, kGap, after) && glm::length(after) >= glm::length(push) - kGap) break;
        centre = moved;
    }
}

// Rebuilds the point from the geometry: start at the cap centre on the side of the contact, or at
// a height on the straight part, then go one sweep radius against the normal. Bullet's own point
// supplies no more than that height, and only when finite.
Vec3 CapsuleMover::contact_point(const Vec3& centre, const Vec3& normal, const Vec3& bullet_point,
                                 MoverFlags where) const {
    const float half = cap_now_ * 0.5f;
    Vec3 core = centre;
    if (where == MoverFlags::Below) {
        core.y -= half;
    } else if (where == MoverFlags::Above) {
        core.y += half;
    } else if (std::isfinite(bullet_point.y)) {
        // Along the straight side any height is as good; Bullet's guess keeps it plausible.
        core.y = std::clamp(bullet_point.y, centre.y - half, centre.y + half);
    }
    return core - normal * sweep_radius_;
}

MoverFlags CapsuleMover::attempt(const Vec3& start, const Vec3& d, float step, Vec3& end,
                                 bool& step_landed_badly, TryNotes& notes) {
    const Vec3 direction = maths::normalize_safe(d);
    const float walkable = std::cos(slope_limit() * maths::kDeg2Rad) - 1e-6f;
    // Contacts above what a step clears are walls, whatever their slope.
    const float step_top = start.y - (cap_now_ * 0.5f + radius_now_) + step + skin_width();

    hits_.clear();
    MoverFlags flags = MoverFlags::None;
    Vec3 c = start;
    float travelled = 0.0f;
    Touch hit;
    notes = TryNotes{};

    auto cast = [&](const Vec3& segment) { return this->cast(c, segment, hit); };
    // Moves to just short of the hit; returns how far that was.
    auto advance = [&](const Vec3& segment) {
        const float length = glm::length(segment);
        const float moved = std::max(0.0f, length * hit.fraction - kGap);
        c += segment * (moved / length);
        travelled += moved;
        return moved;
    };
    auto record = [&]() {
        const MoverFlags where = classify(hit.normal);
        flags |= where;
        MoverHit m;
        m.mover = this;
        m.collider = hit.collider;
        m.object = &hit.collider->object();
        m.body = hit.collider->attached_body();
        m.normal = hit.normal;
        m.point = contact_point(c, hit.normal, hit.point, where);
        m.move_direction = direction;
        m.move_length = travelled;
        hits_.push_back(std::move(m));
        return hits_.back().point;
    };

    // Up: what was asked, then the step.
    const float asked_up = std::max(d.y, 0.0f);
    float lifted = 0.0f;
    if (asked_up + step > kTiny) {
        const Vec3 segment{0.0f, asked_up + step, 0.0f};
        if (cast(segment)) {
            const float moved = advance(segment);
            // A ceiling that only cut the step short is nobody's business.
            if (moved < asked_up) record();
            lifted = std::max(0.0f, moved - asked_up);
        } else {
            c += segment;
            travelled += segment.y;
            lifted = step;
        }
    }

    // Side.
    Vec3 rest{d.x, 0.0f, d.z};
    for (int i = 0; i < kSlides && glm::length(rest) > kTiny; ++i) {
        if (!cast(rest)) {
            c += rest;
            travelled += glm::length(rest);
            break;
        }
        notes.side_hit = true;
        const float length = glm::length(rest);
        const float moved = advance(rest);
        const Vec3 touch = record();
        Vec3 left = rest * ((length - moved) / length);
        const Vec3& n = hit.normal;
        const Vec3 wall = maths::normalize_safe(Vec3{n.x, 0.0f, n.z});
        if ((n.y >= walkable && touch.y <= step_top) || wall == Vec3{0.0f})
            left -= n * glm::dot(left, n);
        else
            left -= wall * glm::dot(left, wall);
        rest = left;
    }

    // Down: what was asked, plus the step back down.
    step_landed_badly = false;
    const float drop = std::max(-d.y, 0.0f) + lifted;
    if (drop > kTiny) {
        Vec3 segment{0.0f, -drop, 0.0f};
        for (int i = 0; i < kSlides && glm::length(segment) > kTiny; ++i) {
            if (!cast(segment)) {
                c += segment;
                travelled += glm::length(segment);
                break;
            }
            const float length = glm::length(segment);
            const float moved = advance(segment);
            record();
            if (hit.normal.y >= walkable) break;
            if (i == 0) notes.steep_landing = true;
            if (i == 0 && lifted > 0.0f) step_landed_badly = true;
            Vec3 left = segment * ((length - moved) / length);
            left -= hit.normal * glm::dot(left, hit.normal);
            segment = left;
        }
    }
    end = c;
    return flags;
}

void CapsuleMover::place(const Vec3& centre) {
    const Transform& t = transform();
    // Subtracts the scaled and rotated centre offset, so that the capsule's middle, not the
    // object's origin, lands on the given point.
    transform().set_position(centre - t.rotation() * (t.lossy_scale() * this->centre()));
    world()->place_standalone(*this);
}

MoverFlags CapsuleMover::move(const Vec3& displacement) {
    if (refuse(displacement)) return MoverFlags::None;
    PhysicsWorld* w = world();
    if (!w || !standalone_object()) return MoverFlags::None;
    w->sync();
    refresh_sweep_shape();

    Vec3 start = frame_position();
    const bool sideways = displacement.x * displacement.x + displacement.z * displacement.z > kTiny * kTiny;
    const float step = is_grounded() && sideways ? step_offset() : 0.0f;
    move_displacement_ = displacement;
    move_step_ = step;
    gather(start, 0.0f);
    depenetrate(start);
    const float dt = runtime().delta_time();
    if (glm::length(displacement) < min_move_distance()) {
        place(start);
        finish_move(flags(), Vec3{0.0f});
        if (w->has_triggers()) w->refresh_mover_triggers(*this);
        return flags();
    }
    if (!gathered_for(start)) gather(start, 0.0f);

    Vec3 end{0.0f};
    bool step_landed_badly = false;
    TryNotes notes;
    MoverFlags result = MoverFlags::None;
    // Without the step first: on open ground that is the whole move, as the step would go up
    // and come back down to the same place.
    bool done = false;
    if (step > 0.0f && displacement.y <= 0.0f) {
        result = attempt(start, displacement, 0.0f, end, step_landed_badly, notes);
        done = !notes.side_hit && !notes.steep_landing;
    }
    if (!done) {
        result = attempt(start, displacement, step, end, step_landed_badly, notes);
        if (step_landed_badly) result = attempt(start, displacement, 0.0f, end, step_landed_badly, notes);
    }
    place(end);

    const Ref<CapsuleMover> self(this);
    if (!deliver_hits(hits_) || !self) return result;
    finish_move(result, dt > 0.0f ? (end - start) / dt : Vec3{0.0f});
    if (in_world() && w->has_triggers()) w->refresh_mover_triggers(*this);
    return result;
}

}  // namespace engine
