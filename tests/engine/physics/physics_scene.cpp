/*
 * Builds the objects the physics tests share and turns the hooks they raise into text that a test
 * can count. Each builder creates an object, places it and adds its collider, and it becomes a
 * dynamic body only where a RigidBody is added as well. Recorder writes one log line per hook, and
 * contact hooks also keep a copy of their record.
 */
#include "tests/engine/physics/physics_scene.h"

#include <algorithm>

namespace physics_test {

using namespace engine;

// Entries are compared whole, so a test must pass the hook and the other object's name, as in
// "trigger_enter:ball".
int Recorder::count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

void Recorder::note(const char* what, Collider& other) {
    log.push_back(std::string(what) + ":" + other.object().name());
}

// Trigger hooks add to the log but not to collisions, so an index in one list does not match the
// other. A record without an object is logged as "?".
void Recorder::hit(const char* what, const Collision& c) {
    collisions.push_back(c);
    log.push_back(std::string(what) + ":" + (c.object ? c.object->name() : std::string("?")));
}

PhysicsWorld& world(Runtime& rt) { return PhysicsWorld::of(rt); }

Object& floor_plane(Runtime& rt, const std::string& name) {
    Object& o = rt.create_object(name);
    o.add<PlaneCollider>();
    return o;
}

Object& static_box(Runtime& rt, const std::string& name, const Vec3& centre, const Vec3& size) {
    Object& o = rt.create_object(name);
    o.transform().set_position(centre);
    o.add<BoxCollider>().set_size(size);
    return o;
}

Object& ramp(Runtime& rt, const std::string& name, float degrees, float foot_x) {
    // A long thin slab turned about z, placed so its top face passes through (foot_x, 0, 0).
    const float length = 20.0f;
    const float thickness = 1.0f;
    // cos and sin take radians, while angle_axis below takes the degrees as given.
    const float a = degrees * maths::kDeg2Rad;
    const Vec3 along{std::cos(a), std::sin(a), 0.0f};
    const Vec3 up{-std::sin(a), std::cos(a), 0.0f};
    // From the foot, go half the length up the slope, then half the thickness down into the slab.
    // At 30 degrees with the foot at 0 that is (8.66, 5) - (-0.25, 0.43), or about (8.91, 4.57).
    const Vec3 centre = Vec3{foot_x, 0.0f, 0.0f} + along * (length * 0.5f) - up * (thickness * 0.5f);
    Object& o = rt.create_object(name);
    o.transform().set_position(centre);
    o.transform().set_rotation(maths::angle_axis(degrees, maths::kForward));
    o.add<BoxCollider>().set_size({length, thickness, 10.0f});
    return o;
}

RigidBody& ball(Runtime& rt, const std::string& name, const Vec3& at, float radius) {
    Object& o = rt.create_object(name);
    o.transform().set_position(at);
    o.add<SphereCollider>().set_radius(radius);
    return o.add<RigidBody>();
}

RigidBody& crate(Runtime& rt, const std::string& name, const Vec3& at, const Vec3& size) {
    Object& o = rt.create_object(name);
    o.transform().set_position(at);
    o.add<BoxCollider>().set_size(size);
    return o.add<RigidBody>();
}

CapsuleMover& mover(Runtime& rt, const Vec3& at, const std::string& name) {
    Object& o = rt.create_object(name);
    o.transform().set_position(at);
    return o.add<CapsuleMover>();
}

void run_steps(Runtime& rt, int steps) {
    // The fixed step is 0.02 s in double precision; its float reading is a hair short of it.
    for (int i = 0; i < steps; ++i) rt.step(0.02);
}

}  // namespace physics_test
