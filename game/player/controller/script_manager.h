#pragma once

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

namespace Brask::Systems {

// The player rig's hub: the cameras the body animators and the zoom work with.
class ScriptManager : public Singleton<ScriptManager> {
public:
    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::Camera> ArmsCamera;
    engine::Ref<engine::AudioSource> AmbienceSource;
    engine::Ref<engine::AudioSource> SoundEffects;
    bool ScriptEnabledGlobal = false;
    bool ScriptGlobalState = false;
    bool IsExamineRaycast = false;
    bool IsGrabRaycast = false;

    void start() override;

    // The T on this object, else the first one below it; none when absent.
    template <class T>
    T* C() const {
        return object().get_in_children<T>();
    }
};

}  // namespace Brask::Systems
