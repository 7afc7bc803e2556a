/*
 * Keeps a list of virtual cameras, points them all at a target on request, and selects one by
 * raising its priority above the rest. The number keys 1 and 2 select the first two. The list may
 * be filled by start or by an earlier bind, whichever comes first.
 */
#include "game/player/camera/camrail_manager.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/rig/virtual_camera.h"

namespace {
constexpr int kLivePriority = 10;
}

void Camrail_Manager::start() { collect_cameras(); }

void Camrail_Manager::collect_cameras() {
    // A list that already has entries is left alone, so repeated calls add no duplicates.
    if (!virtualCameras.empty()) return;
    for (engine::VirtualCamera* camera : object().get_all_in_children<engine::VirtualCamera>())
        virtualCameras.emplace_back(camera);
}

void Camrail_Manager::update() {
    const engine::InputState& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::Digit1) && !virtualCameras.empty()) SwitchCamera(0);
    if (input.pressed(engine::Key::Digit2) && virtualCameras.size() > 1) SwitchCamera(1);
}

void Camrail_Manager::bindCameraToTarget(engine::Object& target) {
    // A binder enabled in the same scene build asks before this manager has started.
    collect_cameras();
    for (engine::Ref<engine::VirtualCamera>& camera : virtualCameras) {
        if (!camera) continue;
        camera->set_look_at(&target);
        camera->set_follow(&target);
    }
}

void Camrail_Manager::SwitchCamera(std::size_t index) {
    // An index past the end would set every camera to 0, which is why update checks the size
    // before calling.
    for (std::size_t i = 0; i < virtualCameras.size(); ++i)
        if (virtualCameras[i]) virtualCameras[i]->set_priority(i == index ? kLivePriority : 0);
}
