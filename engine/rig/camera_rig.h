#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Object;
class Runtime;
class VirtualCamera;

// The Runtime's virtual cameras and the camera they drive. After late update it advances every
// enabled virtual camera, picks the live one (highest priority; among equals the most recently
// enabled) and copies its world position and rotation onto the main camera: the object given to
// set_camera, or else the first active object tagged "MainCamera". A change of live camera is a
// cut; there is no blending.
class CameraRig {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    explicit CameraRig(Runtime& runtime);
    static CameraRig& of(Runtime& runtime);

    VirtualCamera* live() const;
    Object* camera() const;
    void set_camera(Object* camera) { camera_.reset(camera); }
    // How many times the live camera has changed.
    int cut_count() const { return cuts_; }

    // The AfterLate phase calls it.
    void update();

    // Virtual cameras sign in when enabled and out when disabled.
    uint64_t enlist(VirtualCamera& camera);
    void withdraw(VirtualCamera& camera);

private:
    Runtime* runtime_;
    std::vector<Ref<VirtualCamera>> cameras_;
    Ref<Object> camera_;
    Ref<VirtualCamera> last_live_;
    uint64_t next_activation_ = 1;
    int cuts_ = 0;
};

}  // namespace engine
