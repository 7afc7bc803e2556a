#include "game/combat/projectiles/touch_input_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_event.h"
#include "engine/media/camera.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/projectiles/spawn_object_in_front_of_camera_with_formation.h"

namespace {

// A tap on empty sky aims this far along its ray.
constexpr float kSkyAimDistance = 10.0f;

}  // namespace

bool TouchInputManager::over_area(const engine::PointerEvent& event) const {
    // Without an image or its rectangle no point counts as inside, so presses and drags leave the
    // flag alone.
    if (!shootingAreaImage) return false;
    const auto* rect = shootingAreaImage->object().get<engine::RectTransform>();
    return rect && rect->contains_screen_point(event.position);
}

void TouchInputManager::on_pointer_down(const engine::PointerEvent& event) {
    if (over_area(event)) isDragging = false;
}

void TouchInputManager::on_drag(const engine::PointerEvent& event) {
    if (over_area(event)) isDragging = true;
}

void TouchInputManager::on_pointer_up(const engine::PointerEvent& event) {
    if (!over_area(event) && !isDragging) return;
    const engine::Camera* camera = engine::Camera::main_camera(runtime());
    if (!camera) {
        engine::log::warning("No main camera to aim the throw through.");
        return;
    }
    const engine::Ray ray = camera->ray_through_screen_point(event.position);
    const auto hit = engine::PhysicsWorld::of(runtime()).ray_cast(ray.origin, ray.direction, engine::kNoLimit,
                                                                  ~ignore_ray_cast_layer);
    const engine::Vec3 point = hit ? hit->point : ray.origin + ray.direction * kSkyAimDistance;
    if (auto* spawner = Spawn_Object_In_Front_Of_Camera_With_Formation::find_or_log(
            engine::LogLevel::Warning, "No formation spawner to throw with."))
        spawner->spawn_multiple_obj_and_aim_to_target_arranged_in_a_solid_circle(point);
}
