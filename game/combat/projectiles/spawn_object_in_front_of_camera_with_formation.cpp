#include "game/combat/projectiles/spawn_object_in_front_of_camera_with_formation.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/media/camera.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pooled_copy_reset.h"
#include "game/core/pool/pooler_object_naming.h"

namespace {

// Aim points closer to the launch centre than this give no direction.
constexpr float kCoincident = 0.00001f;

// Gives a unit vector, or zero when the points nearly coincide, which avoids dividing by a length
// of about zero.
engine::Vec3 direction_to(const engine::Vec3& from, const engine::Vec3& to) {
    const engine::Vec3 d = to - from;
    const float length = engine::maths::magnitude(d);
    return length > kCoincident ? d / length : engine::Vec3{0.0f};
}

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

void Spawn_Object_In_Front_Of_Camera_With_Formation::update() {
    if (!spawn_by_time) return;
    timer += runtime().delta_time();
    if (timer >= spawnInterval) {
        // Starting again from zero drops any time past the interval, so a long frame yields one
        // launch and not several.
        timer = 0.0f;
        spawn_single_obj_and_aim_to_center();
    }
}

float Spawn_Object_In_Front_Of_Camera_With_Formation::CalculateCircleRadius(int32_t count, float spacing) {
    if (count < 2) return 0.0f;
    // Neighbours on a ring of radius r are 2r sin(pi / n) apart, solved here for r: three objects
    // 0.2 apart need 0.2 / 1.732, about 0.115. Counts below two are handled first because the sine
    // would be near zero for one and the division invalid for none.
    return spacing / (2.0f * std::sin(std::numbers::pi_v<float> / static_cast<float>(count)));
}

// Both outputs are ready to use only on true. On false the camera is null and the centre is left
// as it was.
bool Spawn_Object_In_Front_Of_Camera_With_Formation::launch_frame(engine::Vec3& centre,
                                                                  const engine::Camera*& camera) {
    camera = engine::Camera::main_camera(runtime());
    if (!camera) {
        engine::log::warning("No main camera to launch " + object_pooler_name + " from.");
        return false;
    }
    const engine::Transform& view = camera->transform();
    centre = view.position() + view.forward() * spawn_point_forward_offsetAmount +
             view.up() * spawn_point_up_offsetAmount;
    return true;
}

engine::Quat Spawn_Object_In_Front_Of_Camera_With_Formation::with_recoil(const engine::Quat& aim) {
    if (!use_recoil) return aim;
    engine::Random& random = runtime().random();
    const float x = random.range(-maxRecoilAngle, maxRecoilAngle);
    const float y = random.range(-maxRecoilAngle, maxRecoilAngle);
    const float z = random.range(-maxRecoilAngle, maxRecoilAngle);
    // Multiplying on the right turns about the aim's own axes, so the spread is the same whichever
    // way the camera looks. Each axis draws its own angle, between -2 and 2 degrees at the
    // default.
    return aim * engine::maths::euler(x, y, z);
}

void Spawn_Object_In_Front_Of_Camera_With_Formation::set_sequentially_name(engine::Object& launched) {
    if (!sequentially_naming) return;
    Pooler_Object_Naming* naming = launched.get<Pooler_Object_Naming>();
    if (!naming) {
        engine::log::warning(launched.name() + " has no Pooler_Object_Naming to be named with.");
        return;
    }
    // A pooled object comes back many times but is named once; the flag keeps its first name and
    // saves the number for the next newcomer. With the tag Brick the names run Brick1, Brick2 and
    // so on.
    if (naming->has_naming) return;
    launched.set_name(object_pooler_name + std::to_string(nextSequentialNumber));
    // The counter stays at the largest int32_t instead of overflowing, so names from there on
    // share that number.
    if (nextSequentialNumber < std::numeric_limits<int32_t>::max()) ++nextSequentialNumber;
    naming->has_naming = true;
}

engine::Object* Spawn_Object_In_Front_Of_Camera_With_Formation::launch(const engine::Vec3& position,
                                                                       const engine::Quat& rotation) {
    engine::Object* launched =
        Tessaline::ObjectPooler::Instance().GetFromPool(object_pooler_name, position, rotation);
    if (!launched) return nullptr;
    if (auto* reset = launched->get_in_children<PooledCopyReset>(true))
        reset->reset_pool_object(object_pooler_name);
    set_sequentially_name(*launched);
    return launched;
}

void Spawn_Object_In_Front_Of_Camera_With_Formation::spawn_single_obj_and_aim_to_center() {
    engine::Vec3 centre;
    const engine::Camera* camera = nullptr;
    if (!launch_frame(centre, camera)) return;
    // Faces along the view itself, so the path runs parallel to the line of sight, even from a
    // centre raised by the up offset.
    launch(centre, with_recoil(engine::maths::look_rotation(camera->transform().forward())));
}

void Spawn_Object_In_Front_Of_Camera_With_Formation::spawn_single_obj_and_aim_to_target(
    const engine::Vec3& point) {
    engine::Vec3 centre;
    const engine::Camera* camera = nullptr;
    if (!launch_frame(centre, camera)) return;
    const engine::Vec3 aim = point + engine::maths::kUp * aim_target_point_up_offsetAmount;
    // The direction is measured from the camera and not from the launch centre, unlike in the ring
    // launches. An offset centre therefore gives a path parallel to the line from camera to point.
    launch(centre, with_recoil(engine::maths::look_rotation(aim - camera->transform().position())));
}

void Spawn_Object_In_Front_Of_Camera_With_Formation::
    spawn_multiple_obj_and_aim_to_target_arranged_in_a_hollow_circle(const engine::Vec3& point) {
    engine::Vec3 centre;
    const engine::Camera* camera = nullptr;
    if (!launch_frame(centre, camera)) return;
    const int32_t n = numberofObjects_to_spawn_each_time;
    const float radius = CalculateCircleRadius(n, hollow_circle_distance);
    const engine::Vec3 direction =
        direction_to(centre, point + engine::maths::kUp * aim_target_point_up_offsetAmount);
    // One aim serves the whole ring, so the objects head in parallel, apart from recoil, and do
    // not converge on the point.
    const engine::Quat aim = engine::maths::look_rotation(direction);
    const engine::Vec3 right = camera->transform().right();
    const engine::Vec3 up = camera->transform().up();
    for (int32_t i = 0; i < n; ++i) {
        // Angles start at the top and go toward the camera's right: three objects stand at 0, 120
        // and 240 degrees. A single object has radius 0 and sits in the centre.
        const float angle = radians(360.0f / static_cast<float>(n) * static_cast<float>(i));
        const engine::Vec3 at = centre + right * (radius * std::sin(angle)) + up * (radius * std::cos(angle));
        launch(at, with_recoil(aim));
    }
}

void Spawn_Object_In_Front_Of_Camera_With_Formation::
    spawn_multiple_obj_and_aim_to_target_arranged_in_a_solid_circle(const engine::Vec3& point) {
    const int32_t n = numberofObjects_to_spawn_each_time;
    engine::log::info(std::to_string(n));
    engine::log::info("Number of objects to spawn: ss " + std::to_string(n));
    engine::log::info("Solid circle distance: " + engine::text::float_text(solid_circle_distance));
    engine::Vec3 centre;
    const engine::Camera* camera = nullptr;
    if (!launch_frame(centre, camera)) return;
    const engine::Quat aim = engine::maths::look_rotation(direction_to(centre, point));
    const engine::Vec3 right = camera->transform().right();
    const engine::Vec3 up = camera->transform().up();
    // Ring k, counted from one, has k x k slots, so the square root rounded up gives enough rings:
    // for 10 that is 4, though 1 + 4 + 9 slots already suffice and the fourth is not reached. A
    // count of zero or less gives no rings.
    const int32_t rings = n > 0 ? static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(n)))) : 0;
    int32_t given = 0;
    for (int32_t ring = 0; ring < rings && given < n; ++ring) {
        const int32_t l = ring + 1;
        // The first ring is a single slot in the centre; its sine of pi would be almost zero, so
        // it skips the division. At a distance of 0.2 the second ring has spacing 0.1 and radius
        // 0.1, the third about 0.115 and 0.231.
        const float spacing = ring == 0
                                  ? 0.0f
                                  : solid_circle_distance /
                                        (2.0f * std::sin(std::numbers::pi_v<float> / static_cast<float>(l)));
        const float radius = spacing * static_cast<float>(ring);
        const int32_t slots = l * l;
        for (int32_t j = 0; j < slots && given < n; ++j) {
            // Slots divide the full ring even when too few objects remain to fill it. With three
            // objects, one takes the centre and the other two stand at 0 and 90 degrees of a
            // four-slot ring.
            const float angle = radians(360.0f / static_cast<float>(slots) * static_cast<float>(j));
            const engine::Vec3 at =
                centre + right * (radius * std::sin(angle)) + up * (radius * std::cos(angle));
            // Only objects the pool really gave are counted, so a failed slot stays empty and the
            // next one is tried. The slot and ring limits still end the loops when the pool gives
            // nothing.
            if (launch(at, with_recoil(aim))) ++given;
        }
    }
}
