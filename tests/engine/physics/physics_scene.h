#pragma once

// Small scenes for the physics tests: level pieces and a script that writes down every
// physics hook it hears.

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_mover.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

using engine::Vec3;

// Hooks heard, as "enter:<other object>" and the like, with the last contact record kept.
class Recorder : public engine::Script {
public:
    std::vector<std::string> log;
    std::vector<engine::Collision> collisions;
    std::vector<engine::MoverHit> mover_hits;

    void on_trigger_enter(engine::Collider& other) override { note("trigger_enter", other); }
    void on_trigger_stay(engine::Collider& other) override { note("trigger_stay", other); }
    void on_trigger_exit(engine::Collider& other) override { note("trigger_exit", other); }
    void on_collision_enter(const engine::Collision& c) override { hit("collision_enter", c); }
    void on_collision_stay(const engine::Collision& c) override { hit("collision_stay", c); }
    void on_collision_exit(const engine::Collision& c) override { hit("collision_exit", c); }
    void on_mover_hit(const engine::MoverHit& h) override {
        mover_hits.push_back(h);
        log.push_back("mover_hit:" + (h.object ? h.object->name() : std::string("?")));
    }

    int count(const std::string& entry) const;

private:
    void note(const char* what, engine::Collider& other);
    void hit(const char* what, const engine::Collision& c);
};

engine::PhysicsWorld& world(engine::Runtime& rt);

// A floor plane through y = 0 facing up.
engine::Object& floor_plane(engine::Runtime& rt, const std::string& name = "floor");
// An axis-aligned static box by centre and full size.
engine::Object& static_box(engine::Runtime& rt, const std::string& name, const Vec3& centre,
                           const Vec3& size);
// A ramp rising along +x from x = foot with the given slope, a box turned about z.
engine::Object& ramp(engine::Runtime& rt, const std::string& name, float degrees, float foot_x);
// A dynamic body with a sphere or a box collider.
engine::RigidBody& ball(engine::Runtime& rt, const std::string& name, const Vec3& at, float radius = 0.5f);
engine::RigidBody& crate(engine::Runtime& rt, const std::string& name, const Vec3& at,
                         const Vec3& size = Vec3{1.0f});
// A capsule mover of radius 0.5 and height 2 whose object sits at the capsule's middle.
engine::CapsuleMover& mover(engine::Runtime& rt, const Vec3& at, const std::string& name = "player");

// Runs fixed steps: frames of exactly one fixed step each.
void run_steps(engine::Runtime& rt, int steps);

}  // namespace physics_test
