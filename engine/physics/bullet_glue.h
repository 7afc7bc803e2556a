#pragma once

// Conversions between the engine's maths and Bullet's, and the tags the world puts on Bullet
// objects. Included by the module's sources only.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/maths.h"

namespace engine::bullet {

inline btVector3 to_bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 to_vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat to_quat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform to_bt(const Vec3& position, const Quat& rotation) {
    return btTransform(to_bt(rotation), to_bt(position));
}

// What a Bullet object's user pointer holds, told apart by its user index.
enum Tag : int { kUntagged = 0, kColliderTag = 1, kBodyTag = 2 };

}  // namespace engine::bullet
