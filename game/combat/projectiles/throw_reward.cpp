/*
 * Steps a thrown body's flight, draws whole-number rewards and shows them as floating text with a
 * sound. The functions keep no state: callers pass in the body, bounds or style, and chance comes
 * from the runtime's random source.
 */
#include "game/combat/projectiles/throw_reward.h"

#include <limits>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/fx/damage_numbers.h"
#include "engine/physics/rigid_body.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"

namespace projectiles {

namespace {

constexpr float kExperienceTextScale = 0.45f;
// Slower than this the flight has no direction to face.
constexpr float kStill = 1e-10f;

}  // namespace

void fly(engine::RigidBody& body, engine::Transform& transform, float gravity, float step) {
    const engine::Vec3 velocity = body.linear_velocity() + engine::maths::kUp * (gravity * step);
    body.set_linear_velocity(velocity);
    // The limit is compared with the squared speed, so the cut-off is a speed of 0.00001; below it
    // the body keeps its last rotation.
    if (engine::maths::sqr_magnitude(velocity) >= kStill)
        transform.set_rotation(engine::maths::look_rotation(velocity));
}

// Equal bounds return at once without a draw. range leaves out its upper end, so falling bounds
// are both raised by 1: 30 and 28 become range(29, 31). A bound at the int32 maximum stays put,
// because raising it would overflow.
int32_t draw_amount(engine::Runtime& runtime, int32_t first, int32_t second) {
    engine::Random& random = runtime.random();
    if (first == second) return first;
    if (first < second) return random.range(first, second);
    // The top bound is included and the bottom one left out.
    const int32_t top = first == std::numeric_limits<int32_t>::max() ? first : first + 1;
    const int32_t bottom = second == std::numeric_limits<int32_t>::max() ? second : second + 1;
    return random.range(bottom, top);
}

void show_experience(engine::Runtime& runtime, const std::string& style, const engine::Vec3& point,
                     int32_t amount, const std::string& sound_pool_tag) {
    engine::DamageNumbers::of(runtime)
        .spawn(style, point, "+" + std::to_string(amount) + "XP")
        .set_scale(kExperienceTextScale);
    // The text does not depend on the sound manager; without one it appears silently.
    if (SimultaneousSounds_Pool_Manager::HasReference())
        SimultaneousSounds_Pool_Manager::Instance().generate_sound(sound_pool_tag);
}

}  // namespace projectiles
