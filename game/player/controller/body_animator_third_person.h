#pragma once

#include "game/player/controller/body_animator_base.h"

namespace Brask::Player {

// The third-person twin of BodyAnimator: the body seen from behind walks backward inside the
// lower triangle of the stick, sideways outside the forward range, and forward otherwise; its
// yaw stays within the forward range going forward and within 30 degrees going backward.
class BodyAnimator_Third_Person : public BodyAnimatorBase {
public:
    // Degrees widening the forward range.
    float angleOffset = 10.0f;
    bool input_negative = false;
    bool isInLowerTriangle = false;
    bool should_walk_left = false;
    bool should_walk_right = false;
    bool isWithinBody_RotateAngleRange = false;
    float Body_rotate_ForwardminAngle = -45.0f;
    float Body_rotate_Forward_maxAngle = 45.0f;

    void awake() override;
    void start() override;
    void update() override;

    static float TriangleArea(float x1, float y1, float x2, float y2, float x3, float y3);
    // Inside the triangle (0, 1), (-1.9, -1.9), (1.9, -1.9) of the stick.
    static bool IsInLowerTriangle(float x, float y);
};

}  // namespace Brask::Player
