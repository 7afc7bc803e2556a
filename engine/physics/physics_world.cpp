#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/script.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/capsule_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using bullet::to_bt;
using bullet::to_vec;

namespace {

// Scrambles 64 bits so that a small change in the input spreads over the whole result. Each step
// can be undone (a sum, a shifted xor, an odd multiplier), so different inputs give different
// outputs.
uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Changes whenever the object's or an ancestor's local values change, or the chain of parents
// does: a cheap stand-in for comparing world placements.
uint64_t placement_key(const Object& object) {
    uint64_t key = 0;
    for (const Object* o = &object; o; o = o->parent()) {
        key = mix(key ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o)));
        key = mix(key ^ o->transform().version());
    }
    return key;
}

// Counts the ancestors: 0 for a root object, 1 for its child. add_body sorts by this so that
// parents are handled before their children.
int depth_of(const Object& object) {
    int depth = 0;
    for (const Object* o = object.parent(); o; o = o->parent()) ++depth;
    return depth;
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Layers are told apart by the dispatcher, which reads them live; the broadphase filters only
// bodies without colliders out.
constexpr int kAnyGroup = 1;
constexpr int kAnyMask = -1;

// The marks the world puts on the components it holds.
constexpr uint8_t kColliderMark = 1;
constexpr uint8_t kBodyMark = 2;

// How far past its bounds a kinematic body's box in the broadphase's tree reaches.
constexpr float kKinematicLeafRoom = 0.5f;

// Farther than this in one fixed step (50 m/s) a kinematic body is placed, not moved.
constexpr float kKinematicTeleport = 1.0f;

// Static geometry: neither a body nor anything that follows one or moves by itself.
bool fixed(const btCollisionObject* o) { return o->isStaticObject() && !o->isKinematicObject(); }

// Bodies answer false even when triggers follow them, since a trigger is held in a Bullet object
// of its own and never inside a compound.
bool trigger_object(const btCollisionObject* o) {
    return o->getUserIndex() == bullet::kColliderTag &&
           static_cast<const Collider*>(o->getUserPointer())->is_trigger();
}

// The Bullet user index tells what the user pointer refers to, so it must be checked before the
// cast. Objects without either tag, such as the temporary query probes, give -1. A compound has
// one layer, that of its body's object, whatever layers its child colliders are on.
int layer_of(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
        case bullet::kBodyTag:
            return static_cast<const RigidBody*>(o->getUserPointer())->object().layer();
        case bullet::kColliderTag:
            return static_cast<const Collider*>(o->getUserPointer())->object().layer();
        default:
            return -1;
    }
}

RigidBody* body_of(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
        case bullet::kBodyTag:
            return static_cast<RigidBody*>(o->getUserPointer());
        case bullet::kColliderTag:
            return static_cast<Collider*>(o->getUserPointer())->attached_body();
        default:
            return nullptr;
    }
}

// A ray, or the path of a cast: finite, with a direction, a length capped for precision.
bool path(const Vec3& origin, const Vec3& direction, float max_distance, Vec3& dir, float& distance) {
    // An infinite max_distance is accepted, because the cap below makes it finite; NaN has to be
    // refused here since it would slip through the comparisons. The direction need not be of unit
    // length.
    if (!finite(origin) || !finite(direction) || std::isnan(max_distance)) return false;
    dir = maths::normalize_safe(direction);
    if (dir == Vec3{0.0f}) return false;
    distance = std::min(max_distance, kUnlimitedRayDistance);
    // A zero or negative length makes the query miss without touching the world.
    return distance > 0.0f;
}

template <class Fn>
void for_each_script(Object& object, Fn&& fn) {
    // A hook may destroy the object or change its component list, so the Ref is tested and the
    // size read again on every pass.
    const Ref<Object> alive(&object);
    for (std::size_t i = 0; alive && i < object.components().size(); ++i) {
        auto* script = dynamic_cast<Script*>(object.components()[i].get());
        if (script && script->active_and_enabled()) guarded([&] { fn(*script); });
    }
}

// The objects whose scripts hear about a collider: its own, and its body's when that differs.
template <class Fn>
void for_each_listener(Collider& collider, Fn&& fn) {
    Object& own = collider.object();
    RigidBody* body = collider.attached_body();
    Object* body_object = body ? &body->object() : nullptr;
    for_each_script(own, fn);
    if (body_object && body_object != &own) for_each_script(*body_object, fn);
}

}  // namespace

// ---- Bullet objects --------------------------------------------------------------------------

// Keeps pairs Bullet would otherwise track for nothing: two pieces of static geometry, a body
// and a trigger that follows it, or two solids that both move only as told (static geometry,
// kinematic bodies, capsule movers): no body to push and no hook to raise, and a crowd of
// kinematic bodies would fill the pair cache every step. A body that turns dynamic is put in the
// world again, so its pairs are found then.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (fixed(o0) && fixed(o1)) return false;
        if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject() && !trigger_object(o0) &&
            !trigger_object(o1))
            return false;
        RigidBody* b0 = body_of(o0);
        return !b0 || b0 != body_of(o1);
    }
};

// Applies the layer matrix as it stands now, so a layer or matrix change takes effect in the
// next step without refiltering anything; query probes carry no layer and pass.
class LayerDispatcher : public btCollisionDispatcher {
public:
    LayerDispatcher(btCollisionConfiguration* config, const PhysicsLayers& layers)
        : btCollisionDispatcher(config), layers_(layers) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return touch(a, b) && btCollisionDispatcher::needsCollision(a, b);
    }
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        return touch(a, b) && btCollisionDispatcher::needsResponse(a, b);
    }

private:
    // A compound is judged by its body's layer and a standalone object by its collider's layer. An
    // untagged probe has layer -1 and passes, since its own query filter does the choosing.
    bool touch(const btCollisionObject* a, const btCollisionObject* b) const {
        const int la = layer_of(a);
        const int lb = layer_of(b);
        return la < 0 || lb < 0 || layers_.collides(la, lb);
    }
    const PhysicsLayers& layers_;
};

namespace {

// The step's narrow phase. Between two things that move only as told (static geometry,
// kinematic bodies, capsule movers) there is no body to push and no hook to raise, and triggers
// find their pairs with a test of their own: a crowd of movers would pay every step for
// contacts no one reads. Queries do not come this way, so they still see every pair.
void step_near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                        const btDispatcherInfo& info) {
    // A trigger that follows a body is kinematic and one without a body is static, so trigger
    // against trigger stops here too. A pair with at least one dynamic body goes on to Bullet's
    // normal handling.
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

struct PhysicsWorld::Bullet {
    explicit Bullet(const PhysicsLayers& layers) : dispatcher(&config, layers) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        dispatcher.setNearCallback(step_near_callback);
    }

    // Declaration order is construction order: the dispatcher needs the configuration, and the
    // world needs the four members above it. They are destroyed in reverse, so the world goes
    // while those four still exist.
    btDefaultCollisionConfiguration config;
    LayerDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
};

// ---- query plumbing ------------------------------------------------------------------------

namespace {

// Hands the points of one pair test to a query's callback, the probe's side first. The part and
// child numbers start as the wrappers' own; a mesh test sets its triangle's.
class ContactRelay : public btManifoldResult {
public:
    ContactRelay(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                 btCollisionWorld::ContactResultCallback& cb)
        : btManifoldResult(w0, w1), cb_(cb) {
        m_partId0 = w0->m_partId;
        m_partId1 = w1->m_partId;
        m_index0 = w0->m_index;
        m_index1 = w1->m_index;
        m_closestPointDistanceThreshold = cb.m_closestDistanceThreshold;
    }

    void addContactPoint(const btVector3& normal_on_b, const btVector3& point_on_b, btScalar depth) override {
        // The algorithm may hold its manifold the other way round; the normal follows it.
        const bool swapped = m_manifoldPtr && m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
        const btCollisionObjectWrapper* w0 = swapped ? m_body1Wrap : m_body0Wrap;
        const btCollisionObjectWrapper* w1 = swapped ? m_body0Wrap : m_body1Wrap;
        const btVector3 point_on_a = point_on_b + normal_on_b * depth;
        btManifoldPoint point(w0->getCollisionObject()->getWorldTransform().invXform(point_on_a),
                              w1->getCollisionObject()->getWorldTransform().invXform(point_on_b), normal_on_b,
                              depth);
        point.m_positionWorldOnA = point_on_a;
        point.m_positionWorldOnB = point_on_b;
        point.m_partId0 = swapped ? m_partId1 : m_partId0;
        point.m_partId1 = swapped ? m_partId0 : m_partId1;
        point.m_index0 = swapped ? m_index1 : m_index0;
        point.m_index1 = swapped ? m_index0 : m_index1;
        cb_.addSingleResult(point, w0, point.m_partId0, point.m_index0, w1, point.m_partId1, point.m_index1);
    }

private:
    btCollisionWorld::ContactResultCallback& cb_;
};

bool bounds_meet(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    btVector3 a_min, a_max, b_min, b_max;
    a.getCollisionShape()->getAabb(a.getWorldTransform(), a_min, a_max);
    b.getCollisionShape()->getAabb(b.getWorldTransform(), b_min, b_max);
    return TestAabbAgainstAabb2(a_min, a_max, b_min, b_max);
}

// One closest-points test between two shapes, a compound taken child by child: Bullet's own pair
// test would build a compound algorithm, which allocates, every call.
void contact_between(btCollisionDispatcher& dispatcher, const btDispatcherInfo& info,
                     const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b,
                     btCollisionWorld::ContactResultCallback& cb) {
    for (int side = 0; side < 2; ++side) {
        const btCollisionObjectWrapper& whole = side == 0 ? a : b;
        const btCollisionObjectWrapper& other = side == 0 ? b : a;
        if (!whole.getCollisionShape()->isCompound()) continue;
        const auto* compound = static_cast<const btCompoundShape*>(whole.getCollisionShape());
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btTransform place = whole.getWorldTransform() * compound->getChildTransform(i);
            const btCollisionObjectWrapper child(&whole, compound->getChildShape(i), whole.getCollisionObject(),
                                                 place, -1, i);
            if (!bounds_meet(child, other)) continue;
            if (side == 0)
                contact_between(dispatcher, info, child, other, cb);
            else
                contact_between(dispatcher, info, other, child, cb);
        }
        return;
    }
    btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&a, &b, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return;
    ContactRelay relay(&a, &b, cb);
    algorithm->processCollision(&a, &b, info, &relay);
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
}

// Bullet's ray and sweep tests of one child of a body, reporting it by its child number, as the
// whole compound's test would.
template <class Owner>
struct ChildRay : btCollisionWorld::RayResultCallback {
    ChildRay(Owner& o, Collider& c) : owner(o), collider(c) {
        m_closestHitFraction = o.m_closestHitFraction;
        m_flags = o.m_flags;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const btScalar fraction = owner.add(&collider, r, normal_in_world);
        m_closestHitFraction = owner.m_closestHitFraction;
        return fraction;
    }
    Owner& owner;
    Collider& collider;
};

template <class Owner>
struct ChildSweep : btCollisionWorld::ConvexResultCallback {
    ChildSweep(Owner& o, Collider& c) : owner(o), collider(c) { m_closestHitFraction = o.m_closestHitFraction; }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        const btScalar fraction = owner.add(&collider, r, normal_in_world);
        m_closestHitFraction = owner.m_closestHitFraction;
        return fraction;
    }
    Owner& owner;
    Collider& collider;
};

}  // namespace

struct PhysicsWorld::QueryFilter {
    explicit QueryFilter(PhysicsWorld& w) : world(&w) {}

    PhysicsWorld* world;
    // A default filter accepts colliders on all layers, solid or trigger. The callbacks keep a
    // reference to the filter, so it has to outlive the Bullet call that uses it.
    LayerMask mask = kAllLayers;
    bool triggers = true;
    bool solids = true;
    const btCollisionObject* skip_object = nullptr;
    const std::vector<Collider*>* skip = nullptr;

    bool accepts(const Collider& c) const {
        if (!layer_in_mask(c.object().layer(), mask)) return false;
        if (c.is_trigger() ? !triggers : !solids) return false;
        return !skip || std::find(skip->begin(), skip->end(), &c) == skip->end();
    }
    // The broadphase's test of a Bullet object, before any shape test. A standalone collider the
    // filter takes goes on to Bullet's narrow phase. A body never does as a whole: each child
    // the filter takes goes to `test_child(collider, child_index, shape, world_placement)`, which
    // says whether it ran a shape test. Bodies whose children are all refused cost nothing more.
    template <class Fn>
    bool accepts_object(const btCollisionObject* o, Fn&& test_child) const {
        if (o == skip_object) return false;
        switch (o->getUserIndex()) {
            case bullet::kColliderTag:
                if (!accepts(*static_cast<const Collider*>(o->getUserPointer()))) return false;
                ++world->query_shape_tests_;
                return true;
            case bullet::kBodyTag: {
                if (!solids || !o->getCollisionShape()->isCompound()) return false;
                const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
                for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                    const btCollisionShape* shape = compound->getChildShape(i);
                    auto* c = static_cast<Collider*>(shape->getUserPointer());
                    if (!c || !accepts(*c)) continue;
                    const btTransform place = o->getWorldTransform() * compound->getChildTransform(i);
                    if (test_child(*c, i, *shape, place)) ++world->query_shape_tests_;
                }
                return false;
            }
            default:
                return false;
        }
    }
    // A contact test of a probe against one child of a body.
    bool contact_child(const btCollisionObject* probe, const btCollisionObject* body, int index,
                       const btCollisionShape& shape, const btTransform& place,
                       btCollisionWorld::ContactResultCallback& cb) const {
        const btCollisionObjectWrapper probe_wrap(nullptr, probe->getCollisionShape(), probe,
                                                  probe->getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper child(nullptr, &shape, body, place, -1, index);
        if (!bounds_meet(probe_wrap, child)) return false;
        contact_between(world->bt_->dispatcher, world->bt_->world.getDispatchInfo(), probe_wrap, child, cb);
        return true;
    }
};

struct PhysicsWorld::RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const QueryFilter& f, const Vec3& o, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), filter(f), origin(o) {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return filter.accepts_object(o, [&](Collider& c, int index, const btCollisionShape& shape,
                                            const btTransform& place) {
            const btCollisionObjectWrapper child(nullptr, &shape, o, place, -1, index);
            ChildRay<RayCallback> relay(const_cast<RayCallback&>(*this), c);
            btCollisionWorld::rayTestSingleInternal(btTransform(btMatrix3x3::getIdentity(), m_rayFromWorld),
                                                    btTransform(btMatrix3x3::getIdentity(), m_rayToWorld), &child,
                                                    relay);
            return true;
        });
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        return add(
            collider_of(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1), r,
            normal_in_world);
    }
    btScalar add(Collider* c, btCollisionWorld::LocalRayResult& r, bool normal_in_world) {
        if (!c || !filter.accepts(*c) || c->contains_point(origin)) return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
    const QueryFilter& filter;
    Vec3 origin;
    Collider* hit = nullptr;
};

// One collider's nearest hit so far, with the position as a fraction of the ray from 0 to 1.
struct PhysicsWorld::RayFound {
    Collider* collider;
    float fraction;
    Vec3 normal;
};

struct PhysicsWorld::AllRayCallback : btCollisionWorld::RayResultCallback {
    using Found = RayFound;
    AllRayCallback(const QueryFilter& f, const Vec3& o, const btVector3& ray_from, const btVector3& ray_to,
                   std::vector<Found>& out)
        : filter(f), origin(o), from(btMatrix3x3::getIdentity(), ray_from), to(btMatrix3x3::getIdentity(), ray_to),
          found(out) {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return filter.accepts_object(o, [&](Collider& c, int index, const btCollisionShape& shape,
                                            const btTransform& place) {
            const btCollisionObjectWrapper child(nullptr, &shape, o, place, -1, index);
            ChildRay<AllRayCallback> relay(const_cast<AllRayCallback&>(*this), c);
            btCollisionWorld::rayTestSingleInternal(from, to, &child, relay);
            return true;
        });
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        return add(
            collider_of(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1), r,
            normal_in_world);
    }
    btScalar add(Collider* c, btCollisionWorld::LocalRayResult& r, bool normal_in_world) {
        if (!c || !filter.accepts(*c) || c->contains_point(origin)) return m_closestHitFraction;
        const btVector3 n = normal_in_world
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        for (Found& f : found)
            if (f.collider == c) {
                if (r.m_hitFraction < f.fraction) f = {c, r.m_hitFraction, to_vec(n)};
                return m_closestHitFraction;
            }
        found.push_back({c, r.m_hitFraction, to_vec(n)});
        return m_closestHitFraction;
    }
    const QueryFilter& filter;
    Vec3 origin;
    btTransform from;
    btTransform to;
    std::vector<Found>& found;
};

struct PhysicsWorld::SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const QueryFilter& f, const btConvexShape& s, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), filter(f), shape(s), from_place(btMatrix3x3::getIdentity(), from),
          to_place(btMatrix3x3::getIdentity(), to), direction(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return filter.accepts_object(o, [&](Collider& c, int index, const btCollisionShape& child_shape,
                                            const btTransform& place) {
            const btCollisionObjectWrapper child(nullptr, &child_shape, o, place, -1, index);
            ChildSweep<SweepCallback> relay(const_cast<SweepCallback&>(*this), c);
            btCollisionWorld::objectQuerySingleInternal(&shape, from_place, to_place, &child, relay, 0.0f);
            return true;
        });
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        return add(collider_of(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1),
                   r, normal_in_world);
    }
    btScalar add(Collider* c, btCollisionWorld::LocalConvexResult& r, bool normal_in_world) {
        if (!c || !filter.accepts(*c)) return m_closestHitFraction;
        const btVector3 n = normal_in_world
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the shape moves away from, or along (within a few hundredths of a degree),
        // cannot stop it: starting in contact with the ground must not pin a sideways move,
        // nor a slope pin the slide along it.
        if (n.dot(direction) >= -1e-3f * direction.length()) return m_closestHitFraction;
        hit = c;
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }
    const QueryFilter& filter;
    const btConvexShape& shape;
    btTransform from_place;
    btTransform to_place;
    btVector3 direction;
    Collider* hit = nullptr;
};

// Which colliders a probe object overlaps (at zero or negative distance).
struct PhysicsWorld::ContactCollector : btCollisionWorld::ContactResultCallback {
    ContactCollector(const QueryFilter& f, const btCollisionObject* p, std::vector<Collider*>& out,
                     bool first)
        : filter(f), probe(p), found(out), first_only(first) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (done) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return filter.accepts_object(o, [&](Collider&, int index, const btCollisionShape& shape,
                                            const btTransform& place) {
            return !done && filter.contact_child(probe, o, index, shape, place,
                                                 const_cast<ContactCollector&>(*this));
        });
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (done || cp.getDistance() > 0.0f) return 0.0f;
        const bool probe_first = w0->getCollisionObject() == probe;
        Collider* c = probe_first ? collider_of(w1, index1) : collider_of(w0, index0);
        if (!c || !filter.accepts(*c)) return 0.0f;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        done = first_only;
        return 0.0f;
    }
    const QueryFilter& filter;
    const btCollisionObject* probe;
    std::vector<Collider*>& found;
    bool first_only;
    bool done = false;
};

// The deepest point where a probe sinks into solid geometry, and the way out of it.
struct PhysicsWorld::PenetrationProbe : btCollisionWorld::ContactResultCallback {
    PenetrationProbe(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return filter.accepts_object(o, [&](Collider&, int index, const btCollisionShape& shape,
                                            const btTransform& place) {
            return filter.contact_child(probe, o, index, shape, place, const_cast<PenetrationProbe&>(*this));
        });
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const float distance = cp.getDistance();
        if (distance >= deepest) return 0.0f;
        const bool probe_first = w0->getCollisionObject() == probe;
        Collider* c = probe_first ? collider_of(w1, index1) : collider_of(w0, index0);
        if (!c || !filter.accepts(*c)) return 0.0f;
        // The normal points from the second object toward the first.
        const Vec3 n = to_vec(cp.m_normalWorldOnB);
        out = probe_first ? n : -n;
        deepest = distance;
        return 0.0f;
    }
    const QueryFilter& filter;
    const btCollisionObject* probe;
    float deepest = 0.0f;
    Vec3 out{0.0f};
};

// Pairs of colliders, one of them a trigger, that truly overlap in a pair of Bullet objects.
struct PhysicsWorld::TriggerProbe : btCollisionWorld::ContactResultCallback {
    explicit TriggerProbe(std::vector<std::pair<Collider*, Collider*>>& out) : found(out) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0.0f;
        Collider* c0 = collider_of(w0, index0);
        Collider* c1 = collider_of(w1, index1);
        // Unidentified colliders, a collider against itself and two solids are of no interest. Two
        // solids can turn up when a whole compound is tested.
        if (!c0 || !c1 || c0 == c1 || (!c0->is_trigger() && !c1->is_trigger())) return 0.0f;
        // The same two colliders may be reported again with their roles exchanged, so both orders
        // are compared.
        for (const auto& [x, y] : found)
            if ((x == c0 && y == c1) || (x == c1 && y == c0)) return 0.0f;
        found.emplace_back(c0, c1);
        return 0.0f;
    }
    std::vector<std::pair<Collider*, Collider*>>& found;
};

struct PhysicsWorld::PointCollector : btBroadphaseAabbCallback {
    PointCollector(const QueryFilter& f, const Vec3& p, std::vector<Collider*>& out, bool first)
        : filter(f), point(p), found(out), first_only(first) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (done) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const bool whole = filter.accepts_object(o, [&](Collider& c, int, const btCollisionShape&, const btTransform&) {
            if (done) return false;
            consider(&c);
            return true;
        });
        if (whole) consider(static_cast<Collider*>(o->getUserPointer()));
        return !done;
    }
    void consider(Collider* c) {
        if (done || !filter.accepts(*c) || !c->contains_point(point)) return;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        done = first_only;
    }
    const QueryFilter& filter;
    Vec3 point;
    std::vector<Collider*>& found;
    bool first_only;
    bool done = false;
};

std::size_t PhysicsWorld::PairKeyHash::operator()(const PairKey& k) const {
    // The multiplication makes the two halves count differently. A plain xor would give 3 for both
    // (1, 2) and (4, 7) and put them in the same bucket.
    return static_cast<std::size_t>(mix(k.low * 0x100000001B3ull ^ k.high));
}

// ---- the world ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(&runtime), bt_(std::make_unique<Bullet>(layers_)) {
    bt_->world.setGravity(to_bt(gravity_));
    runtime.add_phase_hook(Phase::FixedStep, [this] { fixed_step(); });
    // Move tracking stays on for the life of the world, since sync() takes the list of moved
    // objects from it.
    runtime.watch_moves(true);
}

PhysicsWorld::~PhysicsWorld() {
    runtime_->watch_moves(false);
    // The Runtime tears objects down first, so nothing should be left; let go of what is.
    for (Collider* c : colliders_) {
        detach_standalone(*c);
        // The collider may outlive this world, and its destructor calls back through world_ unless
        // that is null.
        c->world_ = nullptr;
        c->body_ = nullptr;
    }
    for (RigidBody* b : bodies_) {
        // Bullet holds a raw pointer to the body, so it has to be taken out while the Bullet world
        // still exists.
        remove_body_from_world(*b);
        b->world_ = nullptr;
        b->colliders_.clear();
        b->followers_.clear();
    }
}

PhysicsWorld& PhysicsWorld::of(Runtime& runtime) { return runtime.system<PhysicsWorld>(); }

// A non-finite vector is ignored and the old gravity stays. Bullet's setGravity also writes into
// bodies it holds, so each body puts its own flags back afterwards.
void PhysicsWorld::set_gravity(const Vec3& gravity) {
    if (!finite(gravity)) return;
    gravity_ = gravity;
    bt_->world.setGravity(to_bt(gravity));
    for (RigidBody* b : bodies_) b->apply_flags();
}

bool PhysicsWorld::hits_triggers(QueryTriggers triggers) const {
    return triggers == QueryTriggers::Default ? triggers_hit_by_default_ : triggers == QueryTriggers::Hit;
}

// Maps a Bullet hit back to a collider. For a body the index selects a compound child, and
// rebuild_body adds the children in the order of colliders(), so the same index fits both. Without
// a usable index a lone child is the only candidate; with several the answer is null and callers
// drop the hit.
Collider* PhysicsWorld::collider_of(const btCollisionObject* object, int child_index) {
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
        case bullet::kColliderTag:
            return static_cast<Collider*>(object->getUserPointer());
        case bullet::kBodyTag: {
            const auto& children = static_cast<const RigidBody*>(object->getUserPointer())->colliders();
            if (child_index >= 0 && static_cast<std::size_t>(child_index) < children.size())
                return children[static_cast<std::size_t>(child_index)];
            return children.size() == 1 ? children.front() : nullptr;
        }
        default:
            return nullptr;
    }
}

Collider* PhysicsWorld::collider_of(const btCollisionObjectWrapper* wrapper, int child_index) {
    // A compound's child arrives with its own shape, which knows its collider; a mesh
    // triangle arrives as a stand-in shape inside its mesh's wrapper, or else its object tells.
    for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent)
        if (auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer())) return c;
    return collider_of(wrapper->getCollisionObject(), child_index);
}

// Orders the two creation numbers so that both argument orders give one key: colliders 7 and 3
// give {3, 7} either way.
PhysicsWorld::PairKey PhysicsWorld::key_of(const Collider& a, const Collider& b) {
    const uint64_t x = a.creation_seq();
    const uint64_t y = b.creation_seq();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

// ---- membership ----------------------------------------------------------------------------

RigidBody* PhysicsWorld::nearest_body(const Collider& collider) const {
    // The search starts on the collider's own object and ends at the first body component found.
    // If that body is not in this world, the result is null and no body further up is considered.
    for (const Object* o = &collider.object(); o; o = o->parent())
        if (RigidBody* b = o->get<RigidBody>()) return b->world_ == this ? b : nullptr;
    return nullptr;
}

void PhysicsWorld::add_collider(Collider& c) {
    if (c.world_ || !c.has_world_presence()) return;
    c.world_ = this;
    c.object().add_mirrored_components(1);
    c.set_mirror_mark(kColliderMark);
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    c.placement_key_ = 0;
    structure_dirty_ = true;
    ++membership_;
    // A mover moves itself, even beside a body (a ragdoll's root holds both).
    RigidBody* body = c.static_only() || c.self_moving() ? nullptr : nearest_body(c);
    c.body_ = body;
    if (body && !c.trigger_) {
        body->colliders_.push_back(&c);
        rebuild_body(*body);
        return;
    }
    if (body) body->followers_.push_back(&c);
    attach_standalone(c);
}

void PhysicsWorld::wake_around(const btCollisionObject& gone) {
    // The box comes from the broadphase, so this has to run before the object is removed from it.
    // An object that is not in the broadphase has nothing resting on it.
    const btBroadphaseProxy* proxy = gone.getBroadphaseHandle();
    if (!proxy) return;
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* gone;
        bool process(const btBroadphaseProxy* p) override {
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            // Static and kinematic objects have no sleep to be woken from here, so only dynamic
            // bodies are activated.
            if (o != gone && o->getUserIndex() == bullet::kBodyTag && !o->isStaticOrKinematicObject())
                o->activate(true);
            return true;
        }
    } waker;
    waker.gone = &gone;
    bt_->broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

void PhysicsWorld::remove_collider(Collider& c) {
    if (c.world_ != this) return;
    drop_pairs_of(c);
    // Bodies resting on what goes would otherwise sleep on in mid-air.
    if (c.standalone_) wake_around(*c.standalone_);
    detach_standalone(c);
    if (RigidBody* body = c.body_) {
        c.body_ = nullptr;
        auto& followers = body->followers_;
        followers.erase(std::remove(followers.begin(), followers.end(), &c), followers.end());
        auto& children = body->colliders_;
        const auto it = std::find(children.begin(), children.end(), &c);
        if (it != children.end()) {
            children.erase(it);
            // The compound still points at this collider's shape: rebuild it now, before the
            // shape can go.
            rebuild_body(*body);
        }
    }
    colliders_[c.slot_] = colliders_.back();
    colliders_[c.slot_]->slot_ = c.slot_;
    colliders_.pop_back();
    c.slot_ = static_cast<std::size_t>(-1);
    c.child_index_ = -1;
    c.world_ = nullptr;
    c.object().add_mirrored_components(-1);
    c.set_mirror_mark(0);
    structure_dirty_ = true;
    ++membership_;
}

void PhysicsWorld::rejoin(Collider& c) {
    if (c.world_ != this) return;
    // Leaving and entering chooses the body again and changes between compound child and
    // standalone object where needed. The collider's remembered pairs are lost, so contacts that
    // still exist are raised as entered again.
    remove_collider(c);
    add_collider(c);
}

void PhysicsWorld::reattach_all(std::vector<Collider*>& colliders) {
    // The list must not be one of a body's own lists, because removing and adding colliders edits
    // those while this loop runs.
    for (Collider* c : colliders) {
        remove_collider(*c);
        // A collider that is no longer active is taken out and stays out.
        if (c->active_and_enabled()) add_collider(*c);
    }
}

void PhysicsWorld::reattach_under(Object& object) {
    std::vector<Collider*> found;
    // A lambda cannot name itself, so it receives itself as an argument in order to recurse.
    // Colliders are gathered first and moved afterwards, and each looks for its nearest body
    // again, so one below a nested body stays with that body.
    auto walk = [&](auto&& self, Object& o) -> void {
        for (const auto& component : o.components())
            if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->world_ == this)
                found.push_back(c);
        for (Object* child : o.children()) self(self, *child);
    };
    walk(walk, object);
    reattach_all(found);
}

void PhysicsWorld::attach_standalone(Collider& c) {
    const Vec3 scale = glm::abs(c.transform().lossy_scale());
    // The scale is part of the shape, so a new scale needs a new shape just as changed parameters
    // do. The object must be out of Bullet at this point, because assigning shape_ destroys the
    // old shape that it points to.
    if (c.shape_dirty_ || scale != c.shape_scale_) {
        c.shape_ = c.build_shape(scale);
        if (c.shape_) c.shape_->setUserPointer(&c);
        c.shape_scale_ = scale;
        c.shape_dirty_ = false;
    }
    // Stored even when there is no shape, so sync does not try the same collider again until
    // something about it changes.
    c.placement_key_ = placement_key(c.object());
    if (!c.shape_) return;
    if (!c.standalone_) {
        c.standalone_ = std::make_unique<btCollisionObject>();
        c.standalone_->setUserIndex(bullet::kColliderTag);
        c.standalone_->setUserPointer(&c);
    }
    btCollisionObject& o = *c.standalone_;
    o.setCollisionShape(c.shape_.get());
    // The Bullet object is kept and reused, so flags from an earlier stay, perhaps as a trigger or
    // with a body, have to be cleared before the new ones are set.
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const bool moving = c.body_ || c.self_moving();
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts with a trigger can still be found, but the solver does not push anything away from
    // it.
    if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(c.friction_);
    o.setRestitution(c.bounciness_);
    // The pose is set before the object is added, so its first broadphase box is already in the
    // right place.
    o.setWorldTransform(to_bt(c.frame_position(), c.frame_rotation()));
    bt_->world.addCollisionObject(&o, kAnyGroup, kAnyMask);
    // Bullet skips narrow tests between two sleeping objects; a trigger stays awake so a body
    // that falls asleep inside it still reads as inside.
    o.forceActivationState(moving || c.trigger_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::detach_standalone(Collider& c) {
    // A null broadphase handle means that the object is not in the world, which makes repeated
    // calls harmless. The object itself is kept for the next attach.
    if (c.standalone_ && c.standalone_->getBroadphaseHandle())
        bt_->world.removeCollisionObject(c.standalone_.get());
}

void PhysicsWorld::add_body(RigidBody& b) {
    if (b.world_) return;
    b.world_ = this;
    b.object().add_mirrored_components(1);
    b.set_mirror_mark(kBodyMark);
    b.depth_ = depth_of(b.object());
    const auto at = std::upper_bound(bodies_.begin(), bodies_.end(), b.depth_,
                                     [](int depth, const RigidBody* other) { return depth < other->depth_; });
    bodies_.insert(at, &b);
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot_ = i;
    structure_dirty_ = true;
    ++membership_;
    rebuild_body(b);
    reattach_under(b.object());
}

void PhysicsWorld::remove_body(RigidBody& b) {
    if (b.world_ != this) return;
    wake_around(*b.body_);
    remove_body_from_world(b);
    bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(b.slot_));
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot_ = i;
    b.slot_ = static_cast<std::size_t>(-1);
    b.world_ = nullptr;
    b.object().add_mirrored_components(-1);
    b.set_mirror_mark(0);
    // Let go of the colliders' shapes before they can change, then let each find its place
    // again: static, or part of a body further up.
    while (b.compound_->getNumChildShapes() > 0)
        b.compound_->removeChildShapeByIndex(b.compound_->getNumChildShapes() - 1);
    b.body_->setCollisionShape(b.empty_.get());
    std::vector<Collider*> orphans = b.colliders_;
    orphans.insert(orphans.end(), b.followers_.begin(), b.followers_.end());
    b.colliders_.clear();
    b.followers_.clear();
    for (Collider* c : orphans) c->body_ = nullptr;
    reattach_all(orphans);
    structure_dirty_ = true;
    ++membership_;
}

void PhysicsWorld::remove_body_from_world(RigidBody& b) {
    if (b.body_->getBroadphaseHandle()) bt_->world.removeRigidBody(b.body_.get());
}

void PhysicsWorld::insert_body_in_world(RigidBody& b) {
    const bool shaped = !b.colliders_.empty();
    // The pair filter reads the kinematic flag as the body joins; adding it resets its activation,
    // so the flags are applied again after.
    b.apply_flags();
    bt_->world.addRigidBody(b.body_.get(), shaped ? kAnyGroup : 0, shaped ? kAnyMask : 0);
    b.apply_flags();
}

void PhysicsWorld::rebuild_body(RigidBody& b) {
    // The body leaves Bullet while its shape changes, so no cached pair or contact survives that
    // refers to an old child shape.
    remove_body_from_world(b);
    btCompoundShape& compound = *b.compound_;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    const Vec3 body_position = b.transform().position();
    const Quat to_body = glm::conjugate(b.transform().rotation());
    for (std::size_t i = 0; i < b.colliders_.size(); ++i) {
        Collider& c = *b.colliders_[i];
        const Vec3 scale = glm::abs(c.transform().lossy_scale());
        if (c.shape_dirty_ || !c.shape_ || scale != c.shape_scale_) {
            c.shape_ = c.build_shape(scale);
            c.shape_->setUserPointer(&c);
            c.shape_scale_ = scale;
            c.shape_dirty_ = false;
        }
        // Expresses the collider's frame in the body's space. With an unturned body at (10, 0, 0)
        // and a frame at (10, 2, 0), the child sits at (0, 2, 0). The body's own scale is not
        // divided out, because the shapes are built at world scale.
        const Vec3 local = to_body * (c.frame_position() - body_position);
        const Quat turn = to_body * c.frame_rotation();
        compound.addChildShape(to_bt(local, turn), c.shape_.get());
        c.child_index_ = static_cast<int>(i);
        c.placement_key_ = placement_key(c.object());
    }
    if (b.colliders_.empty()) {
        b.body_->setCollisionShape(b.empty_.get());
    } else {
        b.body_->setCollisionShape(&compound);
        // Bullet keeps one friction and one restitution per body, so the first collider in the
        // list decides for the whole compound.
        const Collider& first = *b.colliders_.front();
        b.body_->setFriction(first.friction_);
        b.body_->setRestitution(first.bounciness_);
    }
    // Mass and fast-motion settings are applied after the new shape has been set and before the
    // body goes back into the world.
    b.apply_mass();
    b.apply_ccd();
    b.shape_dirty_ = false;
    // The body is out of the world here, so push_body_pose sets both of its poses and leaves no
    // velocity from the gap.
    push_body_pose(b);
    insert_body_in_world(b);
}

void PhysicsWorld::push_body_pose(RigidBody& b) {
    const btTransform pose = to_bt(b.transform().position(), b.transform().rotation());
    const bool in_world = b.body_->getBroadphaseHandle() != nullptr;
    // A kinematic body moved by its transform keeps its last pose as the step's start, so
    // Bullet gives it the velocity of the move and what it carries or pushes feels it; a
    // jump too far for one step is a teleport.
    const float jump = (pose.getOrigin() - b.body_->getInterpolationWorldTransform().getOrigin()).length();
    b.body_->setWorldTransform(pose);
    if (!b.kinematic_ || !in_world || jump > kKinematicTeleport)
        b.body_->setInterpolationWorldTransform(pose);
    if (in_world) {
        if (b.kinematic_) {
            // A kinematic crowd walks a few centimetres a step: a box that leaves its leaf in the
            // broadphase's tree is put back with room around it, so the tree keeps it for a while
            // instead of re-inserting and re-pairing it every step.
            btVector3 low, high;
            b.body_->getCollisionShape()->getAabb(pose, low, high);
            const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
            low -= threshold;
            high += threshold;
            auto* proxy = static_cast<btDbvtProxy*>(b.body_->getBroadphaseHandle());
            const bool kept = proxy->leaf && proxy->stage != btDbvtBroadphase::STAGECOUNT &&
                              proxy->leaf->volume.Contain(btDbvtVolume::FromMM(low, high));
            const btVector3 room = kept ? btVector3(0.0f, 0.0f, 0.0f)
                                        : btVector3(kKinematicLeafRoom, kKinematicLeafRoom, kKinematicLeafRoom);
            bt_->broadphase.setAabb(proxy, low - room, high + room, &bt_->dispatcher);
        } else {
            bt_->world.updateSingleAabb(b.body_.get());
            b.body_->activate(true);
        }
    }
    b.placement_key_ = placement_key(b.object());
}

// ---- sync ------------------------------------------------------------------------------------

void PhysicsWorld::sync() {
    if (!structure_dirty_ && runtime_->transform_epoch() == synced_epoch_) return;
    runtime_->take_moved_objects(moved_);
    if (structure_dirty_) {
        // Colliders first: a body's rebuild below takes in its colliders' new shapes.
        trigger_count_ = 0;
        for (std::size_t i = 0; i < colliders_.size(); ++i) {
            sync_collider(*colliders_[i]);
            if (colliders_[i]->trigger_) ++trigger_count_;
        }
        for (RigidBody* b : bodies_) {
            if (b->shape_dirty_) {
                rebuild_body(*b);
                continue;
            }
            if (placement_key(b->object()) != b->placement_key_) push_body_pose(*b);
        }
    } else {
        moved_bodies_.clear();
        for (Object* o : moved_) sync_moved(*o);
        // A body may be listed once per collider that moved with it; the checks make the
        // repeats no-ops.
        for (RigidBody* b : moved_bodies_) {
            if (b->world_ != this) continue;
            if (b->shape_dirty_)
                rebuild_body(*b);
            else if (placement_key(b->object()) != b->placement_key_)
                push_body_pose(*b);
        }
    }
    structure_dirty_ = false;
    synced_epoch_ = runtime_->transform_epoch();
}

void PhysicsWorld::sync_moved(Object& object) {
    for (const auto& component : object.components()) {
        if (object.mirrored_components() == 0) break;
        if (component->mirror_mark() == kColliderMark) {
            auto* c = static_cast<Collider*>(component.get());
            if (c->world_ != this) continue;
            sync_collider(*c);
            // A child collider's new scale marks its body for a rebuild.
            if (c->body_) moved_bodies_.push_back(c->body_);
        } else if (component->mirror_mark() == kBodyMark) {
            auto* b = static_cast<RigidBody*>(component.get());
            if (b->world_ == this) moved_bodies_.push_back(b);
        }
    }
    for (Object* child : object.children()) sync_moved(*child);
}

void PhysicsWorld::sync_collider(Collider& c) {
    const bool child = c.body_ && !c.trigger_;
    const uint64_t key = placement_key(c.object());
    if (key != c.placement_key_ || c.shape_dirty_) {
        const Vec3 scale = glm::abs(c.transform().lossy_scale());
        if (c.shape_dirty_ || scale != c.shape_scale_) {
            if (child) {
                c.shape_dirty_ = true;
                c.body_->shape_dirty_ = true;
            } else {
                detach_standalone(c);
                c.shape_dirty_ = true;
                attach_standalone(c);
            }
            return;
        }
        c.placement_key_ = key;
        if (child) {
            RigidBody& b = *c.body_;
            // On the body's own object a collider that turns with it stays where it is in the
            // body's frame.
            if (b.shape_dirty_ || c.child_index_ < 0 || (&b.object() == &c.object() && c.turns_with_object())) return;
            const Quat to_body = glm::conjugate(b.transform().rotation());
            const btTransform local = to_bt(to_body * (c.frame_position() - b.transform().position()),
                                            to_body * c.frame_rotation());
            const btTransform& current = b.compound_->getChildTransform(c.child_index_);
            const bool same =
                (current.getOrigin() - local.getOrigin()).length2() < 1e-12f &&
                std::abs(std::abs(current.getRotation().dot(local.getRotation())) - 1.0f) < 1e-7f;
            if (!same) {
                b.compound_->updateChildTransform(c.child_index_, local, true);
                if (b.body_->getBroadphaseHandle()) bt_->world.updateSingleAabb(b.body_.get());
            }
        } else if (c.standalone_ && c.standalone_->getBroadphaseHandle()) {
            c.standalone_->setWorldTransform(to_bt(c.frame_position(), c.frame_rotation()));
            bt_->world.updateSingleAabb(c.standalone_.get());
        }
    }
}

// ---- the fixed step ------------------------------------------------------------------------

void PhysicsWorld::fixed_step() {
    // Raised first, because gather_pairs takes a pair whose seen_step differs from this number as
    // ended.
    ++step_;
    sync();
    for (RigidBody* b : bodies_) {
        // Saved after sync and before the simulation. The velocities serve the collision reports,
        // since the solver changes them, and the positions are where clamp_fast_bodies starts its
        // sweeps.
        b->step_start_velocity_ = b->linear_velocity();
        b->step_start_position_ = to_vec(b->body_->getWorldTransform().getOrigin());
    }
    const float dt = runtime_->fixed_delta_time();
    // Drag is per step length; a launch may change the length.
    if (dt != damped_step_) {
        for (RigidBody* b : bodies_) b->apply_damping();
        damped_step_ = dt;
    }
    // Zero substeps make Bullet advance once by exactly dt, with no time left over and no
    // interpolated poses.
    bt_->world.stepSimulation(dt, 0, dt);
    // The order matters: fast bodies are corrected before their poses reach the objects, and hooks
    // run last, so scripts see final transforms and a complete set of pairs.
    clamp_fast_bodies();
    pull_back();
    gather_pairs();
    dispatch_events();
}

void PhysicsWorld::clamp_fast_bodies() {
    for (RigidBody* b : bodies_) {
        if (b->ccd_radius_ <= 0.0f || b->kinematic_ || !b->body_->isActive()) continue;
        btTransform pose = b->body_->getWorldTransform();
        const Vec3 from = b->step_start_position_;
        const Vec3 to = to_vec(pose.getOrigin());
        // A body that moved no farther than its radius is left to the normal contacts. With radius
        // 0.25 and 30 m/s, a step of 0.02 s covers 0.6 and is checked.
        if (glm::length(to - from) <= b->ccd_radius_) continue;
        btSphereShape sphere(b->ccd_radius_);
        SweepHit hit;
        // Sweeps a sphere along the straight path of the step against solids on layers that the
        // body touches, leaving out the body itself.
        if (!sweep(sphere, from, to, b->body_.get(), layers_.row(b->object().layer()), hit)) continue;
        // Moves the body back to the first touch: a hit at fraction 0.5 of a path of 0.6 leaves it
        // 0.3 from its start. The rotation stays as simulated.
        pose.setOrigin(to_bt(from + (to - from) * hit.fraction));
        b->body_->setWorldTransform(pose);
        b->body_->setInterpolationWorldTransform(pose);
        bt_->world.updateSingleAabb(b->body_.get());
    }
}

void PhysicsWorld::pull_back() {
    for (RigidBody* b : bodies_) {
        // Kinematic bodies take their pose from the object, not the other way round, and a
        // sleeping body has not moved.
        if (b->kinematic_ || !b->body_->isActive()) continue;
        const btTransform& pose = b->body_->getWorldTransform();
        b->transform().set_position_and_rotation(to_vec(pose.getOrigin()),
                                                 bullet::to_quat(pose.getRotation()));
        // Writing the transform changes the placement keys. Storing the new ones for the body and
        // its colliders keeps the next sync from taking the simulation's own result for a move by
        // script, which would push it back and wake the body.
        b->placement_key_ = placement_key(b->object());
        for (Collider* c : b->colliders_) c->placement_key_ = placement_key(c->object());
    }
}

bool PhysicsWorld::pair_raises(const Collider& a, const Collider& b, bool trigger) const {
    const RigidBody* ba = a.body_;
    const RigidBody* bb = b.body_;
    // Colliders of one body do not report each other, including a trigger that follows that body.
    // The null test lets two colliders without a body go on.
    if (ba && ba == bb) return false;
    // A collider inside a body's shape touches with the body's layer, as Bullet sees it.
    auto layer = [](const Collider& c) {
        return c.body_ && !c.trigger_ ? c.body_->object().layer() : c.object().layer();
    };
    if (!layers_.collides(layer(a), layer(b))) return false;
    // A trigger needs at least one side that can move, be it a body of either kind or a mover. Two
    // pieces of static geometry raise nothing.
    if (trigger) return ba || bb || a.self_moving() || b.self_moving();
    if (a.self_moving() || b.self_moving()) return false;
    // Solids report when at least one side has a dynamic body. A kinematic door against a static
    // wall is silent, while a crate against either reports.
    return (ba && !ba->kinematic_) || (bb && !bb->kinematic_);
}

PhysicsWorld::Pair& PhysicsWorld::note_pair(Collider& c0, Collider& c1, bool trigger, bool& entered) {
    // Finds or creates the remembered pair, and entered tells whether it is new, which is how
    // callers choose between enter and stay.
    auto [it, fresh] = pairs_.try_emplace(key_of(c0, c1));
    entered = fresh;
    Pair& pair = it->second;
    // The older collider becomes a, whichever order Bullet used, so the sides keep their meaning
    // from step to step. Callers have to turn the normal and the points to match.
    const bool c0_is_a = c0.creation_seq() < c1.creation_seq();
    pair.a = c0_is_a ? &c0 : &c1;
    pair.b = c0_is_a ? &c1 : &c0;
    pair.trigger = trigger;
    return pair;
}

void PhysicsWorld::gather_pairs() {
    // Contacts between solid colliders come from the manifolds the step has just solved.
    btCollisionDispatcher& dispatcher = bt_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btManifoldPoint& contact = m->getContactPoint(0);
        Collider* c0 = collider_of(m->getBody0(), contact.m_index0);
        Collider* c1 = collider_of(m->getBody1(), contact.m_index1);
        if (!c0 || !c1 || c0 == c1 || c0->trigger_ || c1->trigger_ || !pair_raises(*c0, *c1, false)) continue;
        bool entered = false;
        Pair& pair = note_pair(*c0, *c1, false, entered);
        if (!entered && pair.seen_step == step_) continue;
        pair.seen_step = step_;
        const bool c0_is_a = pair.a.get() == c0;
        // Bullet's normal points from body 1 toward body 0.
        const Vec3 normal = to_vec(contact.m_normalWorldOnB);
        pair.normal = c0_is_a ? normal : -normal;
        pair.point_on_a = to_vec(c0_is_a ? contact.m_positionWorldOnA : contact.m_positionWorldOnB);
        pair.point_on_b = to_vec(c0_is_a ? contact.m_positionWorldOnB : contact.m_positionWorldOnA);
        const Collider& a = *pair.a;
        const Collider& b = *pair.b;
        const Vec3 va = a.body_ ? a.body_->step_start_velocity_ : Vec3{0.0f};
        const Vec3 vb = b.body_ ? b.body_->step_start_velocity_ : Vec3{0.0f};
        pair.relative_velocity = va - vb;
        pair.contact_count = n;
        events_.push_back({entered ? EventKind::Enter : EventKind::Stay, pair});
    }

    // Triggers get a fresh overlap test of every pair the broadphase holds: the points Bullet
    // keeps between steps go stale once shapes pass through each other.
    btBroadphasePairArray& candidates = bt_->world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < candidates.size(); ++i) {
        auto* o0 = static_cast<btCollisionObject*>(candidates[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(candidates[i].m_pProxy1->m_clientObject);
        if (!trigger_object(o0) && !trigger_object(o1)) continue;
        scratch_pairs_.clear();
        TriggerProbe probe(scratch_pairs_);
        const btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
        contact_between(bt_->dispatcher, bt_->world.getDispatchInfo(), w0, w1, probe);
        for (const auto& [c0, c1] : scratch_pairs_) {
            if (!pair_raises(*c0, *c1, true)) continue;
            bool entered = false;
            Pair& pair = note_pair(*c0, *c1, true, entered);
            if (!entered && pair.seen_step == step_) continue;
            pair.seen_step = step_;
            events_.push_back({entered ? EventKind::Enter : EventKind::Stay, pair});
        }
    }

    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen_step != step_) {
            events_.push_back({EventKind::Exit, it->second});
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsWorld::drop_pairs_of(const Collider& c) {
    const uint64_t seq = c.creation_seq();
    // Looks through all pairs by creation number, so no access to the other collider is needed. No
    // events are queued.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.low == seq || it->first.high == seq)
            it = pairs_.erase(it);
        else
            ++it;
    }
}

void PhysicsWorld::dispatch_events() {
    // Hooks may move the mover or change the world; what they raise waits its turn here.
    if (dispatching_) return;
    // A hook that moves a mover leads back here through refresh_mover_triggers. The nested call
    // returns at once, and the outer loop picks up its events in a later round.
    dispatching_ = true;
    while (!events_.empty()) {
        // Swapping lets hooks add to events_ while batch_ is being walked; adding to the walked
        // list could move its elements. The loop goes on until a round adds nothing.
        batch_.swap(events_);
        for (const Event& e : batch_) {
            const Pair& p = e.pair;
            for (int side = 0; side < 2; ++side) {
                Collider* self = (side == 0 ? p.a : p.b).get();
                Collider* other = (side == 0 ? p.b : p.a).get();
                // An earlier hook may have destroyed either collider, which empties its Ref.
                // Neither side can be told about the other then, so the whole event is dropped.
                if (!self || !other) break;
                if (p.trigger) {
                    for_each_listener(*self, [&](Script& s) {
                        // Checked again for each script, because the one before it may have
                        // destroyed the other collider.
                        if (!other->alive()) return;
                        switch (e.kind) {
                            case EventKind::Enter:
                                s.on_trigger_enter(*other);
                                break;
                            case EventKind::Stay:
                                s.on_trigger_stay(*other);
                                break;
                            case EventKind::Exit:
                                s.on_trigger_exit(*other);
                                break;
                        }
                    });
                    continue;
                }
                Collision hit;
                hit.collider = other;
                hit.object = &other->object();
                hit.body = other->attached_body();
                hit.own_collider = self;
                // Side 0 is a looking at b, so it gets the point on b and the normal toward a as
                // stored. Side 1 gets the point on a, with the normal and the relative velocity
                // reversed. A crate on the ground is told an upward normal, and the ground a
                // downward one.
                hit.point = side == 0 ? p.point_on_b : p.point_on_a;
                hit.normal = side == 0 ? p.normal : -p.normal;
                hit.relative_velocity = side == 0 ? p.relative_velocity : -p.relative_velocity;
                hit.contact_count = p.contact_count;
                for_each_listener(*self, [&](Script& s) {
                    switch (e.kind) {
                        case EventKind::Enter:
                            s.on_collision_enter(hit);
                            break;
                        case EventKind::Stay:
                            s.on_collision_stay(hit);
                            break;
                        case EventKind::Exit:
                            s.on_collision_exit(hit);
                            break;
                    }
                });
            }
        }
        batch_.clear();
    }
    dispatching_ = false;
}

// ---- queries ---------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::ray_cast(const Vec3& origin, const Vec3& direction, float max_distance,
                                             LayerMask mask, QueryTriggers triggers) {
    Vec3 dir;
    float distance = 0.0f;
    if (!path(origin, direction, max_distance, dir, distance)) return std::nullopt;
    sync();
    QueryFilter filter(*this);
    filter.mask = mask;
    filter.triggers = hits_triggers(triggers);
    const btVector3 from = to_bt(origin);
    const btVector3 to = to_bt(origin + dir * distance);
    RayCallback cb(filter, origin, from, to);
    ray_test(from, to, filter, cb);
    if (!cb.hit) return std::nullopt;
    RayHit hit;
    hit.distance = cb.m_closestHitFraction * distance;
    hit.point = origin + dir * hit.distance;
    hit.normal = maths::normalize_safe(to_vec(cb.m_hitNormalWorld));
    hit.collider = cb.hit;
    hit.body = cb.hit->attached_body();
    return hit;
}

std::vector<RayHit> PhysicsWorld::ray_cast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                                               LayerMask mask, QueryTriggers triggers) {
    std::vector<RayHit> out;
    ray_cast_all(out, origin, direction, max_distance, mask, triggers);
    return out;
}

std::size_t PhysicsWorld::ray_cast_all(std::vector<RayHit>& out, const Vec3& origin, const Vec3& direction,
                                       float max_distance, LayerMask mask, QueryTriggers triggers) {
    out.clear();
    Vec3 dir;
    float distance = 0.0f;
    if (!path(origin, direction, max_distance, dir, distance)) return 0;
    sync();
    QueryFilter filter(*this);
    filter.mask = mask;
    filter.triggers = hits_triggers(triggers);
    std::vector<RayFound>& found = scratch_found_;
    found.clear();
    const btVector3 from = to_bt(origin);
    const btVector3 to = to_bt(origin + dir * distance);
    AllRayCallback cb(filter, origin, from, to, found);
    ray_test(from, to, filter, cb);
    std::sort(found.begin(), found.end(),
              [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
    for (const auto& f : found) {
        RayHit hit;
        hit.distance = f.fraction * distance;
        hit.point = origin + dir * hit.distance;
        hit.normal = maths::normalize_safe(f.normal);
        hit.collider = f.collider;
        hit.body = f.collider->attached_body();
        out.push_back(std::move(hit));
    }
    return out.size();
}

std::optional<RayHit> PhysicsWorld::sphere_cast(const Vec3& origin, float radius, const Vec3& direction,
                                                float max_distance, LayerMask mask, QueryTriggers triggers) {
    if (!(radius > 0.0f))
        return std::isnan(radius) ? std::nullopt : ray_cast(origin, direction, max_distance, mask, triggers);
    Vec3 dir;
    float distance = 0.0f;
    if (!path(origin, direction, max_distance, dir, distance) || !std::isfinite(radius)) return std::nullopt;
    sync();
    QueryFilter filter(*this);
    filter.mask = mask;
    filter.triggers = hits_triggers(triggers);

    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(to_bt(origin, maths::kIdentity));
    // What the sphere starts in is no obstacle to it.
    scratch_colliders_.clear();
    collect_overlaps(probe, filter, scratch_colliders_, false);
    filter.skip = &scratch_colliders_;

    const btVector3 from = to_bt(origin);
    const btVector3 to = to_bt(origin + dir * distance);
    SweepCallback cb(filter, sphere, from, to);
    bt_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb, 0.0f);
    if (!cb.hit) return std::nullopt;
    RayHit hit;
    hit.distance = cb.m_closestHitFraction * distance;
    hit.normal = maths::normalize_safe(to_vec(cb.m_hitNormalWorld));
    if (glm::dot(hit.normal, dir) > 0.0f) hit.normal = -hit.normal;
    // Bullet's own hit point is unreliable for convex sweeps; the touch point follows from
    // where the centre stopped.
    hit.point = origin + dir * hit.distance - hit.normal * radius;
    hit.collider = cb.hit;
    hit.body = cb.hit->attached_body();
    return hit;
}

void PhysicsWorld::refresh_layer_index() {
    const uint64_t layer_changes = Object::layer_changes();
    if (indexed_membership_ == membership_ && indexed_layer_changes_ == layer_changes) return;
    for (auto& list : by_layer_) list.clear();
    for (Collider* c : colliders_) {
        if (!c->standalone_) continue;
        const int layer = c->object().layer();
        by_layer_[static_cast<std::size_t>(layer)].push_back({c, nullptr, LayerMask{1} << layer});
    }
    for (RigidBody* b : bodies_) {
        LayerMask layers = 0;
        for (const Collider* c : b->colliders_) layers |= LayerMask{1} << c->object().layer();
        for (int layer = 0; layer < PhysicsLayers::kCount; ++layer)
            if (layers & (LayerMask{1} << layer)) by_layer_[static_cast<std::size_t>(layer)].push_back({nullptr, b, layers});
    }
    indexed_membership_ = membership_;
    indexed_layer_changes_ = layer_changes;
}

namespace {
// Beyond this many objects on the mask's layers the broadphase's tree is the cheaper walk.
constexpr std::size_t kListedObjects = 64;
}  // namespace

std::size_t PhysicsWorld::listed_on(LayerMask mask) const {
    std::size_t listed = 0;
    for (int layer = 0; layer < PhysicsLayers::kCount; ++layer)
        if (mask & (LayerMask{1} << layer)) listed += by_layer_[static_cast<std::size_t>(layer)].size();
    return listed;
}

template <class Fn>
void PhysicsWorld::for_each_listed(LayerMask mask, const btVector3& low, const btVector3& high, Fn&& fn) {
    for (int layer = 0; layer < PhysicsLayers::kCount; ++layer) {
        const LayerMask bit = LayerMask{1} << layer;
        if (!(mask & bit)) continue;
        for (const LayerEntry& e : by_layer_[static_cast<std::size_t>(layer)]) {
            const LayerMask taken = e.layers & mask;
            if ((taken & (~taken + 1)) != bit) continue;
            btCollisionObject* o = e.collider ? e.collider->standalone_.get() : e.body->body_.get();
            btBroadphaseProxy* proxy = o ? o->getBroadphaseHandle() : nullptr;
            if (!proxy || !TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
            fn(*o, proxy);
        }
    }
}

template <class Callback>
void PhysicsWorld::ray_test(const btVector3& from, const btVector3& to, const QueryFilter& filter, Callback& cb) {
    refresh_layer_index();
    if (listed_on(filter.mask) > kListedObjects) {
        bt_->world.rayTest(from, to, cb);
        return;
    }
    const btTransform from_place(btMatrix3x3::getIdentity(), from);
    const btTransform to_place(btMatrix3x3::getIdentity(), to);
    // The ray's own bounds: a coarse cut, the shape tests decide.
    btVector3 low = from;
    btVector3 high = from;
    low.setMin(to);
    high.setMax(to);
    for_each_listed(filter.mask, low, high, [&](btCollisionObject& o, btBroadphaseProxy* proxy) {
        if (!cb.needsCollision(proxy)) return;
        const btCollisionObjectWrapper wrap(nullptr, o.getCollisionShape(), &o, o.getWorldTransform(), -1, -1);
        btCollisionWorld::rayTestSingleInternal(from_place, to_place, &wrap, cb);
    });
}

template <class Callback>
void PhysicsWorld::contact_test(btCollisionObject& probe, const QueryFilter& filter, Callback& cb) {
    refresh_layer_index();
    if (listed_on(filter.mask) > kListedObjects) {
        bt_->world.contactTest(&probe, cb);
        return;
    }
    btVector3 low, high;
    probe.getCollisionShape()->getAabb(probe.getWorldTransform(), low, high);
    const btCollisionObjectWrapper probe_wrap(nullptr, probe.getCollisionShape(), &probe, probe.getWorldTransform(),
                                              -1, -1);
    for_each_listed(filter.mask, low, high, [&](btCollisionObject& o, btBroadphaseProxy* proxy) {
        if (&o == &probe || !cb.needsCollision(proxy)) return;
        const btCollisionObjectWrapper wrap(nullptr, o.getCollisionShape(), &o, o.getWorldTransform(), -1, -1);
        contact_between(bt_->dispatcher, bt_->world.getDispatchInfo(), probe_wrap, wrap, cb);
    });
}

void PhysicsWorld::collect_overlaps(btCollisionObject& probe, const QueryFilter& filter,
                                    std::vector<Collider*>& out, bool first_only) {
    ContactCollector cb(filter, &probe, out, first_only);
    contact_test(probe, filter, cb);
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const Vec3& centre, float radius, LayerMask mask,
                                                    QueryTriggers triggers) {
    std::vector<Collider*> out;
    overlap_sphere(out, centre, radius, mask, triggers);
    return out;
}

std::size_t PhysicsWorld::overlap_sphere(std::vector<Collider*>& out, const Vec3& centre, float radius,
                                         LayerMask mask, QueryTriggers triggers) {
    out.clear();
    if (!finite(centre) || !(radius >= 0.0f) || !std::isfinite(radius)) return 0;
    sync();
    QueryFilter filter(*this);
    filter.mask = mask;
    filter.triggers = hits_triggers(triggers);
    if (radius == 0.0f) {
        PointCollector cb(filter, centre, out, false);
        bt_->broadphase.aabbTest(to_bt(centre), to_bt(centre), cb);
        return out.size();
    }
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(to_bt(centre, maths::kIdentity));
    collect_overlaps(probe, filter, out, false);
    return out.size();
}

bool PhysicsWorld::check_sphere(const Vec3& centre, float radius, LayerMask mask, QueryTriggers triggers) {
    scratch_colliders_.clear();
    if (!finite(centre) || !(radius >= 0.0f) || !std::isfinite(radius)) return false;
    sync();
    QueryFilter filter(*this);
    filter.mask = mask;
    filter.triggers = hits_triggers(triggers);
    if (radius == 0.0f) {
        PointCollector cb(filter, centre, scratch_colliders_, true);
        bt_->broadphase.aabbTest(to_bt(centre), to_bt(centre), cb);
    } else {
        btSphereShape sphere(radius);
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(to_bt(centre, maths::kIdentity));
        collect_overlaps(probe, filter, scratch_colliders_, true);
    }
    return !scratch_colliders_.empty();
}

// ---- for the capsule mover --------------------------------------------------------------

bool PhysicsWorld::sweep(const btConvexShape& shape, const Vec3& from, const Vec3& to,
                         const btCollisionObject* self, LayerMask mask, SweepHit& hit) {
    QueryFilter filter(*this);
    filter.mask = mask;
    filter.triggers = false;
    filter.skip_object = self;
    const btVector3 a = to_bt(from);
    const btVector3 b = to_bt(to);
    SweepCallback cb(filter, shape, a, b);
    bt_->world.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), a),
                               btTransform(btQuaternion::getIdentity(), b), cb, 0.0f);
    if (!cb.hit) return false;
    hit.fraction = cb.m_closestHitFraction;
    hit.normal = maths::normalize_safe(to_vec(cb.m_hitNormalWorld));
    hit.point = to_vec(cb.m_hitPointWorld);
    hit.collider = cb.hit;
    return true;
}

void PhysicsWorld::sweep_candidates(const Vec3& lo, const Vec3& hi, const btCollisionObject* self,
                                    LayerMask mask, std::vector<SweepCandidate>& out) {
    struct Gather : btBroadphaseAabbCallback {
        explicit Gather(PhysicsWorld& w) : filter(w) {}
        QueryFilter filter;
        std::vector<SweepCandidate>* out = nullptr;
        // The filter's layer and trigger rule, collider by collider: the mover runs its own
        // shape tests on what is gathered.
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == filter.skip_object) return true;
            switch (o->getUserIndex()) {
                case bullet::kColliderTag: {
                    auto* c = static_cast<Collider*>(o->getUserPointer());
                    if (filter.accepts(*c)) out->push_back({c, o, -1});
                    return true;
                }
                case bullet::kBodyTag: {
                    if (!filter.solids) return true;
                    const auto& children = static_cast<const RigidBody*>(o->getUserPointer())->colliders();
                    for (std::size_t i = 0; i < children.size(); ++i)
                        if (filter.accepts(*children[i])) out->push_back({children[i], o, static_cast<int>(i)});
                    return true;
                }
                default:
                    return true;
            }
        }
    } gather(*this);
    gather.filter.mask = mask;
    gather.filter.triggers = false;
    gather.filter.skip_object = self;
    gather.out = &out;
    out.clear();
    bt_->broadphase.aabbTest(to_bt(lo), to_bt(hi), gather);
}

void PhysicsWorld::place_standalone(Collider& c) {
    // Does nothing for a collider that is not in the broadphase, for example one without a shape.
    if (!c.standalone_ || !c.standalone_->getBroadphaseHandle()) return;
    c.standalone_->setWorldTransform(to_bt(c.frame_position(), c.frame_rotation()));
    bt_->world.updateSingleAabb(c.standalone_.get());
    // The frame is read from the object's transform, so the object has to be moved first. Storing
    // the key tells the next sync that this placement is already in Bullet.
    c.placement_key_ = placement_key(c.object());
}

bool PhysicsWorld::deepest_penetration(btCollisionObject& probe, const btCollisionObject* self,
                                       LayerMask mask, float tolerance, Vec3& push_out) {
    QueryFilter filter(*this);
    filter.mask = mask;
    filter.triggers = false;
    filter.skip_object = self;
    PenetrationProbe cb(filter, &probe);
    cb.deepest = -tolerance;
    contact_test(probe, filter, cb);
    if (cb.out == Vec3{0.0f}) return false;
    push_out = cb.out * -cb.deepest;
    return true;
}

void PhysicsWorld::refresh_mover_triggers(CapsuleMover& mover) {
    btCollisionObject* probe = mover.standalone_object();
    if (!probe || !probe->getBroadphaseHandle()) return;
    QueryFilter filter(*this);
    filter.mask = layers_.row(mover.object().layer());
    filter.solids = false;
    filter.triggers = true;
    scratch_colliders_.clear();
    collect_overlaps(*probe, filter, scratch_colliders_, false);
    for (Collider* other : scratch_colliders_) {
        if (!pair_raises(mover, *other, true)) continue;
        bool entered = false;
        Pair& pair = note_pair(mover, *other, true, entered);
        if (!entered) continue;
        pair.seen_step = step_;
        events_.push_back({EventKind::Enter, pair});
    }
    const uint64_t seq = mover.creation_seq();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const Pair& pair = it->second;
        const bool mine = it->first.low == seq || it->first.high == seq;
        Collider* other = mine ? (pair.a.get() == &mover ? pair.b.get() : pair.a.get()) : nullptr;
        if (mine && pair.trigger && other && other->is_trigger() &&
            std::find(scratch_colliders_.begin(), scratch_colliders_.end(), other) ==
                scratch_colliders_.end()) {
            events_.push_back({EventKind::Exit, pair});
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    dispatch_events();
}

}  // namespace engine
