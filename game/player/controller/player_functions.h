#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine
class LongPressHandler;

namespace Brask::Player {

// First-person camera effects: leaning round corners while a lean key is held (stopping at
// walls), and zooming the main and weapon cameras while the zoom input is held. It lives on
// the object of the ScriptManager, whose cameras it takes.
class PlayerFunctions : public engine::Script {
public:
    enum class LeanDirections : int32_t { Normal = 0, Left = 1, Right = 2 };

    engine::LayerMask LeanMask = 0;
    float LeanRay = 0.0f;
    // Degrees of roll.
    float LeanAngle = 0.0f;
    float LeanPos = 0.0f;
    float LeanSpeed = 0.0f;
    float LeanBackSpeed = 0.0f;
    float LeanBackDistance = 0.0f;

    float ZoomSmooth = 10.0f;
    float UnzoomSmooth = 5.0f;
    // Fields of view, degrees.
    float NormalFOV = 0.0f;
    float ZoomFOV = 0.0f;

    engine::Ref<engine::Object> inventoryDropPos;
    bool zoomEnabled = true;
    bool ZoomKey = false;
    bool LeanRight = false;
    bool LeanLeft = false;

    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::Camera> WeaponCamera;
    float zoomVelCam = 0.0f;
    float zoomVelWeap = 0.0f;

    float defaultFOV = 0.0f;
    float defaultZoomFOV = 0.0f;
    float defaultZoomSmooth = 0.0f;
    float defaultUnzoomSmooth = 0.0f;

    // Nothing sets it; while true there is no zoom.
    bool wallHit = false;
    engine::Ref<engine::Object> zoomButton;
    engine::Ref<::LongPressHandler> LongPressHandler;

    void awake() override;
    void start() override;
    void update() override;

    void ResetDefaults();
    void LeanUpdate();
    void Lean(LeanDirections Direction);
};

}  // namespace Brask::Player
