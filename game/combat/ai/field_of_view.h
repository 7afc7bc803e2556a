#pragma once

#include <vector>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/core/signal.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class Collider;
}

// A view cone on a creep's child object. Every 0.2 s it lists what it can see, and raises
// OnTargetStatusChanged whenever its seen-a-target state flips, which wakes the brains. The scan
// runs while the component is enabled, so a creep reused from the pool looks again.
class FieldOfView : public engine::Script {
public:
    bool see_target = false;
    float viewRadius = 0.0f;
    // Degrees, the whole cone.
    float viewAngle = 0.0f;
    engine::LayerMask targetMask = 0;
    engine::LayerMask obstacleMask = 0;
    std::vector<engine::Ref<engine::Object>> visibleTargets;
    // The cone looks backwards.
    bool opposite_direction = false;
    bool _findTarget = false;
    // Where sight lines were blocked in the last scan.
    std::vector<engine::Vec3> obstacleHits;
    engine::Signal<> OnTargetStatusChanged;

    void on_enable() override;
    void on_disable() override;

    bool find_target() const { return _findTarget; }
    // Raises OnTargetStatusChanged when the value changes.
    void set_find_target(bool value);
    // The horizontal unit vector of an angle in degrees; the object's yaw is added unless global.
    engine::Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;
    // One scan, as the routine runs it.
    void FindVisibleTargets();

    static constexpr double kScanInterval = 0.2;

private:
    engine::Routine scan();

    engine::RoutineHandle scan_;
    // Scratch for the overlap query, emptied after each scan.
    std::vector<engine::Collider*> overlaps_;
};
