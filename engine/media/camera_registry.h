#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Camera;
class Runtime;

// The enabled cameras of a launch, so the main camera is found without a scan of all objects.
class CameraRegistry {
public:
    explicit CameraRegistry(Runtime& runtime);
    CameraRegistry(const CameraRegistry&) = delete;
    CameraRegistry& operator=(const CameraRegistry&) = delete;

    void add(Camera& camera);
    void remove(Camera& camera);
    const std::vector<Camera*>& cameras() const { return cameras_; }

private:
    std::vector<Camera*> cameras_;
};

}  // namespace engine
