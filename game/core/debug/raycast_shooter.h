#pragma once

#include "engine/core/script.h"

class GizmoDrawer;

// Shows in the editor where its object points.
class RaycastShooter : public engine::Script {
public:
    float rayLength = 10.0f;

    void draw_gizmos(GizmoDrawer& draw) const;
};
