/*
 * Moves the object to a stored avoidance position when a collider is both near the camera and in
 * its view, and otherwise eases the target back to its starting place. Both positions are captured
 * once in start. Flags on mouseLook report the contact, and a trigger can delay the return after
 * the view has cleared.
 */
#include "game/player/camera/third_person_avoidence.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/player/camera/trigger_detection.h"
#include "game/player/controller/mouse_look.h"

engine::Vec3 Third_Person_Avoidence::in_parent_space(const engine::Vec3& world) const {
    const engine::Transform* parent = transform().parent();
    return parent ? parent->inverse_transform_point(world) : world;
}

// Both points are stored in the space of this object's parent. The easing in update uses the first
// as the target's own local position, so the two objects need a common parent.
void Third_Person_Avoidence::start() {
    if (target) inverse_original_target_LocalPosition = in_parent_space(target->transform().position());
    if (target_avoidence_point)
        inverse_avoidenceLocalPosition = in_parent_space(target_avoidence_point->transform().position());
}

void Third_Person_Avoidence::update() {
    if (camera) {
        const engine::Frustum view = camera->frustum();
        engine::PhysicsWorld::of(runtime()).overlap_sphere(nearby_, camera->transform().position(),
                                                           detectionDistance,
                                                           camera_avoidence_collider_targetLayer);
        for (engine::Collider* collider : nearby_) {
            // The sphere also finds colliders behind the camera; this leaves those outside the
            // view out.
            if (!view.overlaps(collider->bounds())) continue;
            engine::log::info("Collider detected: " + collider->object().name());
            if (mouseLook) mouseLook->start_avoidence = mouseLook->camera_touch_collider = true;
            engine::log::info(engine::text::vec_text(inverse_avoidenceLocalPosition));
            transform().set_local_position(inverse_avoidenceLocalPosition);
            // One visible collider is enough, and leaving here keeps the easing below from running
            // in the same frame.
            return;
        }
    }
    if (mouseLook) mouseLook->camera_touch_collider = false;
    // While the trigger is occupied, start_avoidence keeps its value and the target stays put,
    // though the touch flag is already cleared.
    if (trigger_Detection && trigger_Detection->isInTrigger) return;
    if (mouseLook) mouseLook->start_avoidence = false;
    if (!target) return;
    engine::Transform& moved = target->transform();
    const engine::Vec3 here = moved.local_position();
    // A speed of 4 and a frame of 0.05 s close a fifth of the gap; the clamp stops a long frame
    // from overshooting.
    moved.set_local_position(here + (inverse_original_target_LocalPosition - here) *
                                        engine::maths::clamp01(speed * runtime().delta_time()));
}
