/*
 * Both scripts pass their settings to turn_toward() every frame and differ only in where the
 * target comes from.
 */
#include "game/core/util/look_at_camera.h"

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/media/camera.h"

namespace {

void turn_toward(engine::Transform& self, const engine::Object* target, float rotation_speed, bool lock_y,
                 float dt) {
    // An empty target leaves the rotation as it is, which also covers a scene without a main
    // camera.
    if (!target) return;
    engine::Vec3 direction = target->transform().position() - self.position();
    if (lock_y) direction.y = 0.0f;
    // Standing on the target (or right under it with the lock on) gives no way to face.
    if (engine::maths::sqr_magnitude(direction) == 0.0f) return;
    // Covers a fraction of the remaining angle: speed 5 over a 0.02-second frame gives a tenth, so
    // the turn slows as it nears the target.
    self.set_rotation(
        engine::maths::slerp(self.rotation(), engine::maths::look_rotation(direction), dt * rotation_speed));
}

}  // namespace

void look_at_target::update() {
    turn_toward(transform(), target.get(), rotationSpeed, lockYAxis, runtime().delta_time());
}

void Look_At_Camera::start() {
    // The camera is looked up once; a target set in the scene stays if none is found.
    if (engine::Camera* camera = engine::Camera::main_camera(runtime())) target = &camera->object();
}

void Look_At_Camera::update() {
    turn_toward(transform(), target.get(), rotationSpeed, lockYAxis, runtime().delta_time());
}
