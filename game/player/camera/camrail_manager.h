#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace engine {
class Object;
class VirtualCamera;
}  // namespace engine

// The camera rig's virtual cameras: binds them all to one target and makes one of them live by
// priority.
class Camrail_Manager : public Singleton<Camrail_Manager> {
public:
    std::vector<engine::Ref<engine::VirtualCamera>> virtualCameras;

    void start() override;
    void update() override;

    // Every virtual camera follows and looks at the target.
    void bindCameraToTarget(engine::Object& target);
    // Priority 10 for the camera at index, 0 for the others.
    void SwitchCamera(std::size_t index);

private:
    // The rig's cameras among the children, when the scene lists none.
    void collect_cameras();
};
