#pragma once

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
// Colours are linear RGBA in 0..1.
using Color = glm::vec4;

namespace maths {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

inline const Vec3 kForward{0.0f, 0.0f, 1.0f};
inline const Vec3 kBack{0.0f, 0.0f, -1.0f};
inline const Vec3 kUp{0.0f, 1.0f, 0.0f};
inline const Vec3 kDown{0.0f, -1.0f, 0.0f};
inline const Vec3 kRight{1.0f, 0.0f, 0.0f};
inline const Vec3 kLeft{-1.0f, 0.0f, 0.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

float clamp(float value, float lo, float hi);
int32_t clamp(int32_t value, int32_t lo, int32_t hi);
float clamp01(float value);
float lerp(float a, float b, float t);  // t clamped to 0..1
float lerp_unclamped(float a, float b, float t);
float inverse_lerp(float a, float b, float value);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Color lerp(const Color& a, const Color& b, float t);

float move_towards(float current, float target, float max_delta);
Vec3 move_towards(const Vec3& current, const Vec3& target, float max_distance);

// Relative tolerance 1e-6 with a floor of eight times the smallest float.
bool approximately(float a, float b);

// Half-to-even rounding to int32; NaN gives 0 and out-of-range values saturate.
int32_t round_to_int(float value);
int32_t round_to_int(double value);
int32_t floor_to_int(float value);
int32_t ceil_to_int(float value);
int32_t saturate_to_int(double value);
int32_t saturating_add(int32_t a, int32_t b);
int32_t saturating_sub(int32_t a, int32_t b);
int32_t saturating_mul(int32_t a, int32_t b);

float repeat(float t, float length);
float ping_pong(float t, float length);
float delta_angle(float current, float target);  // shortest signed difference, degrees
float lerp_angle(float a, float b, float t);
float move_towards_angle(float current, float target, float max_delta);

// Critically damped smoothing toward target; smooth_time is floored at 1e-4 so a zero step
// time (paused play) never divides by zero.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float delta_time,
                  float max_speed = std::numeric_limits<float>::infinity());
float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float delta_time,
                        float max_speed = std::numeric_limits<float>::infinity());
Vec3 smooth_damp(const Vec3& current, const Vec3& target, Vec3& velocity, float smooth_time, float delta_time,
                 float max_speed = std::numeric_limits<float>::infinity());

// Smooth 2D gradient noise in 0..1; non-finite input gives 0.5.
float perlin_noise(float x, float y);

// Unit vector, or zero when the length is 1e-5 or less.
Vec3 normalize_safe(const Vec3& v);
Vec2 normalize_safe(const Vec2& v);
float magnitude(const Vec3& v);
float sqr_magnitude(const Vec3& v);
float distance(const Vec3& a, const Vec3& b);
float angle(const Vec3& from, const Vec3& to);  // degrees, 0..180
float signed_angle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 reflect(const Vec3& direction, const Vec3& normal);
Vec3 project_on_plane(const Vec3& v, const Vec3& plane_normal);
Vec3 clamp_magnitude(const Vec3& v, float max_length);
Vec3 scale(const Vec3& a, const Vec3& b);

// Rotations. Euler angles are degrees applied Z first, then X, then Y; read back in [0, 360).
Quat euler(float x, float y, float z);
Quat euler(const Vec3& degrees);
Vec3 to_euler(const Quat& q);
Quat angle_axis(float degrees, const Vec3& axis);
// Rotation whose forward (+Z) faces forward and whose up is as close to up as possible;
// a zero forward gives identity.
Quat look_rotation(const Vec3& forward, const Vec3& up = Vec3{0.0f, 1.0f, 0.0f});
Quat from_to_rotation(const Vec3& from, const Vec3& to);
Quat slerp(const Quat& a, const Quat& b, float t);  // t clamped, shortest path
Quat nlerp(const Quat& a, const Quat& b, float t);
Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees);
float angle(const Quat& a, const Quat& b);  // degrees
Quat inverse(const Quat& q);
Vec3 rotate(const Quat& q, const Vec3& v);

}  // namespace maths
}  // namespace engine
