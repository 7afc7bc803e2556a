#include "game/core/debug/raycast_shooter.h"

#include "engine/core/transform.h"
#include "game/core/debug/gizmo_drawer.h"

void RaycastShooter::draw_gizmos(GizmoDrawer& draw) const {
    draw.set_color({1.0f, 0.0f, 0.0f, 1.0f});
    const engine::Vec3 origin = transform().position();
    draw.draw_line(origin, origin + transform().forward() * rayLength);
}
