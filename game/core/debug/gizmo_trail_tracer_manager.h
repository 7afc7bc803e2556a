#pragma once

#include <vector>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class BoxCollider;
class CapsuleCollider;
class Collider;
class SphereCollider;
}  // namespace engine

class GizmoDrawer;

// One recorded pose of the traced trigger shape.
struct BoxData {
    // World centre.
    engine::Vec3 position{0.0f};
    engine::Vec3 size{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Game time of the record.
    float timestamp = 0.0f;
    engine::Color color{1.0f};
    bool highlightFrame = false;
};

// Records a short trail of its trigger collider's shape, coloured by what the trigger touches,
// for checking hit volumes in the editor.
class Gizmo_Trail_Tracer_Manager : public engine::Script {
public:
    engine::LayerMask targetLayerMask = 0;
    engine::Color normalColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color triggerEnterColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color triggerStayColor{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Color triggerExitColor{1.0f, 0.0f, 0.0f, 1.0f};
    // Seconds of trail kept.
    float duration = 2.0f;
    std::vector<BoxData> trailData;
    engine::Ref<engine::BoxCollider> boxCollider;
    bool Trigger_has_activity = false;
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::Ref<engine::SphereCollider> sphereCollider;
    float lastUpdateTime = 0.0f;
    float updateInterval = 0.3f;
    float lastStayRecordTime = 0.0f;

    void start() override;
    void update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    // Records the shape as it stands now; without any of the three colliders, nothing.
    void RecordBoxData(const engine::Color& color, bool highlight);
    void draw_gizmos(GizmoDrawer& draw) const;

private:
    bool counts(const engine::Collider& other) const;
    float now() const;
};
