#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/maths.h"
#include "engine/core/ref.h"

namespace engine {

class Object;

// Inverse-kinematics solver state. The games set goals and weights; the pose solving itself is
// the renderer's, which a headless build has none of, so these components hold what it would
// read and answer the questions gameplay asks of it.
class IkSolver : public Component {
public:
    // 0 leaves the animated pose alone, 1 reaches the goal fully. Clamped; NaN is ignored.
    float position_weight() const { return position_weight_; }
    void set_position_weight(float weight);

    Object* target() const { return target_.get(); }
    void set_target(Object* target) { target_.reset(target); }
    // The target's world position, or nothing without a live target.
    std::optional<Vec3> target_position() const;

private:
    float position_weight_ = 1.0f;
    Ref<Object> target_;
};

// Turns an aiming bone (its own object unless given) so that a local axis points at the target.
class AimSolver : public IkSolver {
public:
    Object* aim_bone() const;
    void set_aim_bone(Object* bone) { aim_bone_.reset(bone); }
    const Vec3& axis() const { return axis_; }
    // Zero keeps the previous axis.
    void set_axis(const Vec3& local_axis);

    // The world direction the axis should point in: turned from where it points now toward the
    // target by the position weight.
    Vec3 aim_direction() const;

private:
    Ref<Object> aim_bone_;
    Vec3 axis_{0.0f, 0.0f, 1.0f};
};

// Whole-body solver: the solver's master weight and one goal per effector.
class FullBodySolver : public IkSolver {
public:
    enum class Effector {
        Body,
        LeftHand,
        RightHand,
        LeftFoot,
        RightFoot,
        LeftShoulder,
        RightShoulder,
        LeftThigh,
        RightThigh,
        Count
    };
    struct Goal {
        Ref<Object> target;
        float position_weight = 0.0f;
        float rotation_weight = 0.0f;
    };

    void set_goal(Effector effector, Object* target, float position_weight, float rotation_weight = 0.0f);
    const Goal& goal(Effector effector) const;
    // How strongly an effector reaches its goal: its own weight times the solver's.
    float effective_weight(Effector effector) const;

private:
    std::array<Goal, static_cast<std::size_t>(Effector::Count)> goals_{};
};

}  // namespace engine
