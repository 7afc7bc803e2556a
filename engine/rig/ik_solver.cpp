/*
 * Holds solver goals and weights, and works out the aim direction and effector strength from them.
 * The base weight scales both results: it sets how far an aim turns and multiplies each effector's
 * own weight. Targets are held as references and looked up on use, so one that is gone reads as no
 * target.
 */
#include "engine/rig/ik_solver.h"

#include <cmath>

#include "engine/core/object.h"

namespace engine {

namespace {
// NaN is tested before clamping so that a bad input leaves the stored weight as it was.
float clean_weight(float weight, float fallback) {
    return std::isnan(weight) ? fallback : maths::clamp01(weight);
}
}  // namespace

void IkSolver::set_position_weight(float weight) {
    position_weight_ = clean_weight(weight, position_weight_);
}

std::optional<Vec3> IkSolver::target_position() const {
    if (const Object* t = target_.get()) return t->transform().position();
    return std::nullopt;
}

Object* AimSolver::aim_bone() const {
    if (Object* bone = aim_bone_.get()) return bone;
    return &object();
}

void AimSolver::set_axis(const Vec3& local_axis) {
    const Vec3 axis = maths::normalize_safe(local_axis);
    if (axis != Vec3{0.0f}) axis_ = axis;
}

Vec3 AimSolver::aim_direction() const {
    const Transform& bone = aim_bone()->transform();
    const Vec3 current = maths::normalize_safe(bone.transform_direction(axis_));
    const auto goal = target_position();
    if (!goal) return current;
    const Vec3 wanted = maths::normalize_safe(*goal - bone.position());
    // A target at the bone's own position gives no direction, so the current one stands.
    if (wanted == Vec3{0.0f}) return current;
    const Quat full = maths::from_to_rotation(current, wanted);
    // Slerping from identity takes a share of the full turn: a target 90 degrees away at weight
    // 0.5 turns the axis by 45.
    return maths::rotate(maths::slerp(maths::kIdentity, full, position_weight()), current);
}

void FullBodySolver::set_goal(Effector effector, Object* target, float position_weight,
                              float rotation_weight) {
    // Count would index one past the end of the goals.
    if (effector == Effector::Count) return;
    Goal& g = goals_[static_cast<std::size_t>(effector)];
    g.target.reset(target);
    g.position_weight = clean_weight(position_weight, g.position_weight);
    g.rotation_weight = clean_weight(rotation_weight, g.rotation_weight);
}

const FullBodySolver::Goal& FullBodySolver::goal(Effector effector) const {
    static const Goal none{};
    return effector == Effector::Count ? none : goals_[static_cast<std::size_t>(effector)];
}

float FullBodySolver::effective_weight(Effector effector) const {
    const Goal& g = goal(effector);
    return g.target ? g.position_weight * position_weight() : 0.0f;
}

}  // namespace engine
