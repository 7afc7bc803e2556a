/*
 * Moves an upright capsule by sweeping it through the world. move() first has
 * refresh_sweep_shape() work out the scaled sizes and the skin-widened sweep shape, which the
 * later steps read, then pushes the start out of overlaps. attempt() goes up, sideways and down
 * from there without touching the transform, collecting contacts in hits_. place() writes the end
 * position before the hits are delivered, so whoever receives them finds the mover already there.
 */
#include "engine/physics/capsule_mover.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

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

// The normal points from the surface towards the capsule, so one leaning upwards belongs to
// something underneath.
MoverFlags classify(const Vec3& normal) {
    if (normal.y > kCapLean) return MoverFlags::Below;
    if (normal.y < -kCapLean) return MoverFlags::Above;
    return MoverFlags::Sides;
}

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

void CapsuleMover::depenetrate(Vec3& centre) {
    btCollisionObject* self = standalone_object();
    PhysicsWorld* w = world();
    const LayerMask mask = w->layers().row(object().layer());
    auto at = [](const Vec3& c) { return btTransform(btQuaternion::getIdentity(), bullet::to_bt(c)); };
    // The capsule itself must come out.
    btCollisionObject probe;
    probe.setCollisionShape(self->getCollisionShape());
    // Leaving one collider can press the capsule into another, so the test repeats from the new
    // centre, for kPushRounds at most. Each push goes kGap further than needed.
    for (int round = 0; round < kPushRounds; ++round) {
        probe.setWorldTransform(at(centre));
        Vec3 push{0.0f};
        if (!w->deepest_penetration(probe, self, mask, kPenetrationTolerance, push)) break;
        centre += push + maths::normalize_safe(push) * kGap;
    }
    // The skin comes out only where that does not press it in deeper elsewhere (a tight
    // space keeps what room it has).
    if (!skin_probe_) skin_probe_ = std::make_unique<btCollisionObject>();
    skin_probe_->setCollisionShape(sweep_shape_.get());
    for (int round = 0; round < 2; ++round) {
        skin_probe_->setWorldTransform(at(centre));
        Vec3 push{0.0f};
        if (!w->deepest_penetration(*skin_probe_, self, mask, kGap, push)) break;
        const Vec3 moved = centre + push;
        skin_probe_->setWorldTransform(at(moved));
        Vec3 after{0.0f};
        // A push is kept only if what overlap remains is more than kGap smaller: after a push of
        // 0.02, a remaining 0.0195 rejects it and the centre stays where it was.
        if (w->deepest_penetration(*skin_probe_, self, mask, kGap, after) &&
            glm::length(after) >= glm::length(push) - kGap)
            break;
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
                                 bool& step_landed_badly) {
    PhysicsWorld& w = *world();
    const LayerMask mask = w.layers().row(object().layer());
    const btCollisionObject* self = standalone_object();
    const Vec3 direction = maths::normalize_safe(d);
    // The small allowance keeps a slope exactly at the limit walkable despite rounding.
    const float walkable = std::cos(slope_limit() * maths::kDeg2Rad) - 1e-6f;
    // Contacts above what a step clears are walls, whatever their slope.
    const float step_top = start.y - (cap_now_ * 0.5f + radius_now_) + step + skin_width();

    // A second attempt starts with an empty list, so contacts of a discarded one are not reported.
    hits_.clear();
    MoverFlags flags = MoverFlags::None;
    Vec3 c = start;
    float travelled = 0.0f;
    PhysicsWorld::SweepHit hit;

    auto cast = [&](const Vec3& segment) { return w.sweep(*sweep_shape_, c, c + segment, self, mask, hit); };
    // Moves to just short of the hit; returns how far that was.
    auto advance = [&](const Vec3& segment) {
        const float length = glm::length(segment);
        // A hit halfway along a length of 1 moves 0.499. The lower bound of 0 stops a very close
        // hit from moving the capsule backwards. Callers pass segments longer than kTiny, so the
        // division below is sound.
        const float moved = std::max(0.0f, length * hit.fraction - kGap);
        c += segment * (moved / length);
        travelled += moved;
        return moved;
    };
    // Call after advance(): the point and the length come from the position and distance already
    // reached.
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
            // Asked to rise 0.1 with a step of 0.3 and stopped after 0.25, the capsule keeps the
            // 0.1 and has 0.15 to give back on the way down.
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
        const float length = glm::length(rest);
        const float moved = advance(rest);
        const Vec3 touch = record();
        Vec3 left = rest * ((length - moved) / length);
        const Vec3& n = hit.normal;
        const Vec3 wall = maths::normalize_safe(Vec3{n.x, 0.0f, n.z});
        // A low walkable contact, or one with a vertical normal, slides along the true surface and
        // may climb: 1 along x against normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0). Other
        // contacts use the flattened normal, so the same slope, if too steep, stops the move
        // instead of lifting it.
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
            // Walkable ground ends the fall; going on would make the capsule creep down gentle
            // slopes.
            if (hit.normal.y >= walkable) break;
            // The first thing under a raised step is too steep to stand on, so move() tries again
            // without the step.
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
    depenetrate(start);
    const float dt = runtime().delta_time();
    // Too short a move still applies the push out of overlaps, but keeps the previous flags and
    // reports no velocity.
    if (glm::length(displacement) < min_move_distance()) {
        place(start);
        finish_move(flags(), Vec3{0.0f});
        w->refresh_mover_triggers(*this);
        return flags();
    }

    const bool sideways = displacement.x * displacement.x + displacement.z * displacement.z > kTiny * kTiny;
    // Without sideways motion there is nothing to step over, and in the air there is no ground to
    // step from.
    const float step = is_grounded() && sideways ? step_offset() : 0.0f;
    Vec3 end{0.0f};
    bool step_landed_badly = false;
    MoverFlags result = attempt(start, displacement, step, end, step_landed_badly);
    // With a step of 0 nothing is lifted beyond the request, so this attempt cannot land badly
    // again.
    if (step_landed_badly) result = attempt(start, displacement, 0.0f, end, step_landed_badly);
    place(end);

    // Delivery may end with the mover gone, so the handle is checked before any member is used
    // again; result is a local and can still be returned.
    const Ref<CapsuleMover> self(this);
    if (!deliver_hits(hits_) || !self) return result;
    // Velocity is measured from the start after the push, which therefore does not count: 0.1 in
    // 0.02 s gives 5. A zero time step gives zero.
    finish_move(result, dt > 0.0f ? (end - start) / dt : Vec3{0.0f});
    if (in_world()) w->refresh_mover_triggers(*this);
    return result;
}

}  // namespace engine
