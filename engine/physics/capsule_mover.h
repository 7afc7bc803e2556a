#pragma once

#include <memory>
#include <vector>

#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"

class btCollisionObject;
class btConvexShape;

namespace engine {

// The character mover in the world: an upright capsule on its object's layer that queries see,
// that enters trigger volumes, and that moves by collide-and-slide on convex sweeps.
//
// A move gathers what it may touch with one broadphase query over the whole move, then sweeps
// against those: closed-form sweeps against capsules, spheres, boxes, triangles and planes,
// which a crowd is made of, and Bullet's convex cast against anything else.
//
// A move, after pushing the capsule out of anything it starts inside:
// 1. up: the upward part, plus the step offset when the last move was grounded and this one
//    goes sideways;
// 2. side: the horizontal part, up to four sweeps, each stopping short of the hit by the skin
//    and sliding the rest along it. Walkable surfaces (no steeper than the slope limit) low
//    enough to step onto are slid along as they lie, so ramps are climbed; anything steeper
//    or taller is a vertical wall;
// 3. down: the downward part plus the step taken; walkable ground stops it, steeper surfaces
//    slide it. A step that lands on steep ground is taken back and the move made without it.
// A grounded move sideways is first tried without the step; the step is taken only when that
// try meets something on its way or lands on ground too steep to stand on.
// Every sweep hit is one contact record, handed to the hooks in order once the capsule is in
// place; the velocity leaves out the push out of an overlap. The mover never pushes bodies
// itself: that is for the hooks.
class CapsuleMover : public CharacterMover {
public:
    CapsuleMover();
    ~CapsuleMover() override;

    MoverFlags move(const Vec3& displacement) override;

protected:
    std::unique_ptr<btCollisionShape> build_shape(const Vec3& scale) const override;
    bool frame_contains(const Vec3& point, const Vec3& scale) const override;
    void capsule_changed() override { sweep_dirty_ = true; }

private:
    struct Obstacle;
    struct MeshTriangle;
    struct Touch {
        float fraction = 1.0f;
        Vec3 normal{0.0f};
        Vec3 point{0.0f};
        Collider* collider = nullptr;
    };
    // What a try at a move ran into that a step might have changed.
    struct TryNotes {
        bool side_hit = false;
        bool steep_landing = false;
    };

    // Radius and distance between the cap centres at the object's scale.
    void scaled(const Vec3& scale, float& radius, float& cap_distance) const;
    void refresh_sweep_shape();
    // Collects what the move may touch from `centre`, or from anywhere within `slack` of it.
    void gather(const Vec3& centre, float slack);
    bool gathered_for(const Vec3& centre) const;
    // The first accepted hit of the sweep capsule moved from `centre` by `motion`, ignoring
    // surfaces it moves along or away from.
    bool cast(const Vec3& centre, const Vec3& motion, Touch& hit);
    // The deepest penetration beyond `tolerance` of the capsule (or, with `skin`, the sweep
    // capsule) at `centre`, as the push out of it.
    bool penetration(bool skin, const Vec3& centre, float tolerance, Vec3& push);
    // Pushes the capsule's middle out of solid geometry (a few rounds for corners), then back
    // out to the skin's width where that makes room rather than taking it elsewhere.
    void depenetrate(Vec3& centre);
    // One try at the whole move from `start`, with a given step.
    MoverFlags attempt(const Vec3& start, const Vec3& displacement, float step, Vec3& end,
                       bool& step_landed_badly, TryNotes& notes);
    // Puts the object where the capsule's middle is.
    void place(const Vec3& centre);
    // Where a sweep touched: on the surface hit, next to the part of the capsule that did.
    Vec3 contact_point(const Vec3& centre, const Vec3& normal, const Vec3& bullet_point,
                       MoverFlags where) const;

    std::unique_ptr<btConvexShape> sweep_shape_;
    float sweep_radius_ = -1.0f;
    float sweep_cap_ = -1.0f;
    float radius_now_ = 0.0f;
    float cap_now_ = 0.0f;
    bool sweep_dirty_ = true;
    std::vector<MoverHit> hits_;
    // What the current move may touch, gathered around gathered_at_.
    std::vector<Obstacle> obstacles_;
    std::vector<MeshTriangle> triangles_;
    std::vector<PhysicsWorld::SweepCandidate> candidates_;
    Vec3 gathered_at_{0.0f};
    float gathered_slack_ = 0.0f;
    Vec3 move_displacement_{0.0f};
    float move_step_ = 0.0f;
};

}  // namespace engine
