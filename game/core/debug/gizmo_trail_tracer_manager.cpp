#include "game/core/debug/gizmo_trail_tracer_manager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/core/debug/gizmo_drawer.h"

namespace {

int axis_index(engine::Axis axis) {
    switch (axis) {
        case engine::Axis::X:
            return 0;
        case engine::Axis::Y:
            return 1;
        case engine::Axis::Z:
            return 2;
    }
    return 1;
}

}  // namespace

void Gizmo_Trail_Tracer_Manager::start() {
    sphereCollider = get<engine::SphereCollider>();
    capsuleCollider = get<engine::CapsuleCollider>();
    boxCollider = get<engine::BoxCollider>();
}

float Gizmo_Trail_Tracer_Manager::now() const { return static_cast<float>(runtime().time()); }

bool Gizmo_Trail_Tracer_Manager::counts(const engine::Collider& other) const {
    return engine::layer_in_mask(other.object().layer(), targetLayerMask);
}

void Gizmo_Trail_Tracer_Manager::update() {
    const float t = now();
    if (t - lastUpdateTime >= updateInterval) {
        if (!Trigger_has_activity) RecordBoxData(normalColor, false);
        lastUpdateTime = t;
    }
    const float oldest = t - duration;
    std::erase_if(trailData, [oldest](const BoxData& box) { return box.timestamp < oldest; });
}

void Gizmo_Trail_Tracer_Manager::on_trigger_enter(engine::Collider& other) {
    if (!counts(other)) return;
    Trigger_has_activity = true;
    RecordBoxData(triggerEnterColor, true);
}

void Gizmo_Trail_Tracer_Manager::on_trigger_stay(engine::Collider& other) {
    if (!counts(other)) return;
    const float t = now();
    if (t - lastUpdateTime >= updateInterval && !Trigger_has_activity) {
        RecordBoxData(triggerStayColor, false);
        lastUpdateTime = t;
    }
    if (t - lastStayRecordTime >= updateInterval) {
        RecordBoxData(triggerStayColor, false);
        lastStayRecordTime = t;
    }
    Trigger_has_activity = true;
}

void Gizmo_Trail_Tracer_Manager::on_trigger_exit(engine::Collider& other) {
    if (!counts(other)) return;
    RecordBoxData(triggerExitColor, true);
    Trigger_has_activity = false;
}

void Gizmo_Trail_Tracer_Manager::RecordBoxData(const engine::Color& color, bool highlight) {
    const engine::Transform& self = transform();
    const engine::Vec3 scale = self.lossy_scale();
    BoxData box;
    if (capsuleCollider) {
        box.position = self.transform_point(capsuleCollider->centre());
        const float across = std::max(scale.x, scale.z) * capsuleCollider->radius() * 2.0f;
        box.size = {across, scale.y * capsuleCollider->height(), across};
    } else if (boxCollider) {
        box.position = self.transform_point(boxCollider->centre());
        box.size = boxCollider->size() * scale;
    } else if (sphereCollider) {
        box.position = self.transform_point(sphereCollider->centre());
        const float across = sphereCollider->radius() * 2.0f * std::max({scale.x, scale.y, scale.z});
        box.size = engine::Vec3{across};
    } else {
        return;
    }
    box.rotation = self.rotation();
    box.timestamp = now();
    box.color = color;
    box.highlightFrame = highlight;
    trailData.push_back(box);
}

void Gizmo_Trail_Tracer_Manager::draw_gizmos(GizmoDrawer& draw) const {
    for (const BoxData& box : trailData) {
        draw.set_color(box.color);
        const engine::Mat4 saved = draw.matrix();
        draw.set_matrix(glm::translate(engine::Mat4(1.0f), box.position) * glm::mat4_cast(box.rotation));
        const bool solid = box.highlightFrame;
        if (sphereCollider) {
            draw.draw_sphere(engine::Vec3{0.0f}, box.size.x / 2.0f, solid);
        } else if (capsuleCollider) {
            const int axis = axis_index(capsuleCollider->direction());
            const float radius = box.size.x / 2.0f;
            engine::Vec3 along{0.0f};
            along[axis] = box.size.y / 2.0f - radius;
            draw.draw_sphere(along, radius, solid);
            draw.draw_sphere(-along, radius, solid);
            // The two axes across the capsule, in order, so the ring turns the same way on every axis.
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            for (int i = 0; i < 12; ++i) {
                const float angle = static_cast<float>(i) * 30.0f * engine::maths::kDeg2Rad;
                engine::Vec3 rim{0.0f};
                rim[u] = std::cos(angle) * radius;
                rim[v] = std::sin(angle) * radius;
                draw.draw_line(along + rim, -along + rim);
            }
        } else if (boxCollider) {
            draw.draw_cube(engine::Vec3{0.0f}, box.size, solid);
        }
        draw.set_matrix(saved);
    }
}
