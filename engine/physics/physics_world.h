#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/ray_hit.h"

class btCollisionObject;
struct btCollisionObjectWrapper;
class btConvexShape;
class btVector3;

namespace engine {

class CapsuleMover;
class Collider;
class Object;
class RigidBody;
class Runtime;

// The physics of one launch: a Bullet world holding every collider and body in the world,
// stepped once per fixed step, with queries and the trigger and contact hooks.
//
// Placement sync: scene changes (any transform change, re-parent, scale or shape change) are
// pushed into Bullet before every step, query and move; after each step the poses of awake
// dynamic bodies are written back to their objects. Between membership or shape changes a
// sync visits only the objects the runtime lists as moved, so a crowd of movers each moving
// once a frame costs one visit per move, not one pass over the world per move. Layers are
// read as they are at each test. A body's contacts follow its own object's layer; queries
// test each collider's own.
//
// Trigger and contact hooks run after each fixed step, on the enabled scripts of both
// colliders' objects (and of their bodies' objects when those differ):
// - a pair involving a trigger raises enter once, stay once per step while the shapes
//   overlap, then exit; only when at least one side moves by itself, that is has a rigid body
//   (a kinematic one will do) or is a capsule mover. Two pieces of static geometry raise
//   nothing, so a sensor moved by its transform needs a kinematic body. The capsule mover
//   also enters and leaves triggers inside its moves;
// - a pair of solid colliders raises contact hooks when at least one has a dynamic body; the
//   capsule mover reports its contacts through its own hook instead;
// - a collider that leaves the world (disabled, deactivated, destroyed) drops its pairs
//   without exit hooks.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The launch's world, made on first use.
    static PhysicsWorld& of(Runtime& runtime);

    Runtime& runtime() const { return *runtime_; }
    PhysicsLayers& layers() { return layers_; }
    const PhysicsLayers& layers() const { return layers_; }

    Vec3 gravity() const { return gravity_; }
    void set_gravity(const Vec3& gravity);
    // What QueryTriggers::Default means; true unless changed.
    bool triggers_hit_by_default() const { return triggers_hit_by_default_; }
    void set_triggers_hit_by_default(bool hit) { triggers_hit_by_default_ = hit; }

    // Queries. Directions need not be unit length (zero ones hit nothing); a distance of
    // kNoLimit travels kUnlimitedRayDistance. A ray or sphere cast ignores every collider it
    // starts inside (for a sphere cast, overlapping its start), and mesh faces seen from
    // behind.
    std::optional<RayHit> ray_cast(const Vec3& origin, const Vec3& direction, float max_distance = kNoLimit,
                                   LayerMask mask = kAllLayers,
                                   QueryTriggers triggers = QueryTriggers::Default);
    // One hit per collider, nearest first.
    std::vector<RayHit> ray_cast_all(const Vec3& origin, const Vec3& direction, float max_distance = kNoLimit,
                                     LayerMask mask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Default);
    // Fills a caller's buffer (cleared first) instead, for per-frame use; returns the count.
    std::size_t ray_cast_all(std::vector<RayHit>& out, const Vec3& origin, const Vec3& direction,
                             float max_distance = kNoLimit, LayerMask mask = kAllLayers,
                             QueryTriggers triggers = QueryTriggers::Default);
    // A radius of 0 or less casts a ray.
    std::optional<RayHit> sphere_cast(const Vec3& origin, float radius, const Vec3& direction,
                                      float max_distance = kNoLimit, LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Default);
    // Colliders the sphere overlaps (touching at a positive distance does not count), each
    // once. A radius of 0 tests the point: colliders whose shape contains it.
    std::vector<Collider*> overlap_sphere(const Vec3& centre, float radius, LayerMask mask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Default);
    std::size_t overlap_sphere(std::vector<Collider*>& out, const Vec3& centre, float radius,
                               LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Default);
    bool check_sphere(const Vec3& centre, float radius, LayerMask mask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Default);

    // Pushes what changed in the scene into Bullet; the queries and moves do it themselves.
    void sync();
    // Fixed steps simulated so far.
    uint64_t step_count() const { return step_; }
    std::size_t collider_count() const { return colliders_.size(); }
    std::size_t body_count() const { return bodies_.size(); }
    // Shape tests the queries have run so far: one for each standalone collider, or child of a
    // body, that passed a query's layer mask and trigger rule and met its probe's bounds.
    uint64_t query_shape_tests() const { return query_shape_tests_; }

private:
    friend class Collider;
    friend class RigidBody;
    friend class CapsuleMover;
    struct Bullet;
    struct QueryFilter;
    struct SweepHit {
        float fraction = 1.0f;
        Vec3 normal{0.0f};  // out of the surface hit, against the sweep
        Vec3 point{0.0f};   // Bullet's; rough for convex sweeps
        Collider* collider = nullptr;
    };
    struct RayCallback;
    struct AllRayCallback;
    struct RayFound;
    struct SweepCallback;
    struct ContactCollector;
    struct PenetrationProbe;
    struct PointCollector;
    struct TriggerProbe;

    // Membership, driven by the components' enable and disable.
    void add_collider(Collider& collider);
    void remove_collider(Collider& collider);
    void add_body(RigidBody& body);
    void remove_body(RigidBody& body);
    // A collider's trigger flag changed: it may have to leave or join its body's shape.
    void rejoin(Collider& collider);
    // Rebuilds the colliders under a body's object, so each joins its nearest body.
    void reattach_under(Object& object);
    void reattach_all(std::vector<Collider*>& colliders);
    RigidBody* nearest_body(const Collider& collider) const;

    // Wakes the dynamic bodies whose bounds meet a leaving object's.
    void wake_around(const btCollisionObject& gone);
    void attach_standalone(Collider& collider);
    void detach_standalone(Collider& collider);
    void rebuild_body(RigidBody& body);
    void insert_body_in_world(RigidBody& body);
    void remove_body_from_world(RigidBody& body);
    void push_body_pose(RigidBody& body);
    void sync_collider(Collider& collider);
    // Syncs the colliders and bodies on a moved object and under it.
    void sync_moved(Object& object);

    void fixed_step();
    // Continuous bodies that moved farther than their swept sphere in the step are put back
    // where that sphere first touched something solid.
    void clamp_fast_bodies();
    void pull_back();
    void gather_pairs();
    void drop_pairs_of(const Collider& collider);
    void dispatch_events();

    // For the capsule mover: a swept convex shape against solid colliders in `mask`, other
    // than `self`, ignoring surfaces the sweep moves away from.
    bool sweep(const btConvexShape& shape, const Vec3& from, const Vec3& to, const btCollisionObject* self,
               LayerMask mask, SweepHit& hit);
    // Deepest penetration of `probe` into solid colliders in `mask` other than `self`, beyond
    // `tolerance`: the push out of it.
    bool deepest_penetration(btCollisionObject& probe, const btCollisionObject* self, LayerMask mask,
                             float tolerance, Vec3& push_out);
    // For the capsule mover: what a move may touch, as the solid colliders in `mask` other than
    // `self` whose Bullet objects' bounds meet the box; `child` is the collider's index in its
    // body's compound, or -1 for a collider that is its own object.
    struct SweepCandidate {
        Collider* collider;
        const btCollisionObject* object;
        int child;
    };
    void sweep_candidates(const Vec3& lo, const Vec3& hi, const btCollisionObject* self, LayerMask mask,
                          std::vector<SweepCandidate>& out);
    // Whether any trigger may be in the world (so a mover has volumes to enter or leave).
    bool has_triggers() const { return structure_dirty_ || trigger_count_ > 0; }
    // A collider that moved itself: its Bullet object follows at once.
    void place_standalone(Collider& collider);
    void refresh_mover_triggers(CapsuleMover& mover);

    static Collider* collider_of(const btCollisionObject* object, int child_index);
    static Collider* collider_of(const btCollisionObjectWrapper* wrapper, int child_index);
    bool hits_triggers(QueryTriggers triggers) const;
    void collect_overlaps(btCollisionObject& probe, const QueryFilter& filter, std::vector<Collider*>& out,
                          bool first_only);
    // A contact test of a probe against what the filter takes. When the mask's layers hold
    // few objects they are tested straight from the layer index, without a broadphase walk
    // over a crowd on other layers.
    template <class Callback>
    void contact_test(btCollisionObject& probe, const QueryFilter& filter, Callback& cb);
    // The same for a ray from `from` to `to`.
    template <class Callback>
    void ray_test(const btVector3& from, const btVector3& to, const QueryFilter& filter, Callback& cb);
    void refresh_layer_index();
    // Objects the layer index holds on the mask's layers, a body once per layer.
    std::size_t listed_on(LayerMask mask) const;
    // Calls fn(object, proxy) for each object the layer index holds on the mask's layers whose
    // box meets low..high, once each: a body on several of the mask's layers is met under the
    // lowest of them only.
    template <class Fn>
    void for_each_listed(LayerMask mask, const btVector3& low, const btVector3& high, Fn&& fn);

    struct PairKey {
        uint64_t low;
        uint64_t high;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        std::size_t operator()(const PairKey& k) const;
    };
    struct Pair {
        Ref<Collider> a;  // the lower creation number
        Ref<Collider> b;
        bool trigger = false;
        uint64_t seen_step = 0;
        // The last contact as a sees it: points on each surface, normal toward a, a's
        // velocity minus b's.
        Vec3 point_on_a{0.0f};
        Vec3 point_on_b{0.0f};
        Vec3 normal{0.0f};
        Vec3 relative_velocity{0.0f};
        int contact_count = 0;
    };
    enum class EventKind { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        Pair pair;
    };
    static PairKey key_of(const Collider& a, const Collider& b);
    // The pair's entry, made if new (entered), with a and b in order.
    Pair& note_pair(Collider& c0, Collider& c1, bool trigger, bool& entered);
    bool pair_raises(const Collider& a, const Collider& b, bool trigger) const;

    Runtime* runtime_;
    PhysicsLayers layers_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool triggers_hit_by_default_ = true;
    std::unique_ptr<Bullet> bt_;

    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;  // parents before children, for writing poses back
    uint64_t synced_epoch_ = 0;
    bool structure_dirty_ = true;
    std::size_t trigger_count_ = 0;  // counted at each full sync
    uint64_t step_ = 0;
    uint64_t query_shape_tests_ = 0;
    float damped_step_ = 0.0f;

    std::unordered_map<PairKey, Pair, PairKeyHash> pairs_;
    std::vector<Event> events_;
    std::vector<Event> batch_;
    bool dispatching_ = false;
    // Scratch buffers reused by queries, so a query in a frame does not allocate.
    std::vector<Collider*> scratch_colliders_;
    std::vector<RayFound> scratch_found_;
    std::vector<std::pair<Collider*, Collider*>> scratch_pairs_;
    std::vector<Object*> moved_;
    std::vector<RigidBody*> moved_bodies_;

    // Bullet objects by the layers of their colliders: a standalone collider under its layer, a
    // body under each of its colliders' layers. Rebuilt when membership or any layer changed.
    struct LayerEntry {
        Collider* collider;  // a standalone collider, or
        RigidBody* body;     // a body
        LayerMask layers;
    };
    std::array<std::vector<LayerEntry>, 32> by_layer_;
    uint64_t membership_ = 0;
    uint64_t indexed_membership_ = ~uint64_t{0};
    uint64_t indexed_layer_changes_ = ~uint64_t{0};
};

}  // namespace engine
