#pragma once

#include <string>

#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/core/singleton.h"

namespace engine {
class Object;
}

// Short messages on screen, one at a time: a toast fades in on its way from the start point to
// the stay point, holds, then fades out on its way to the end point. A new toast sends the one
// on screen away early instead of queueing behind it.
class ToastEffect : public Singleton<ToastEffect> {
public:
    // A rectangle with a canvas group and, optionally, a Toast_Component.
    engine::Prefab toastPrefab;
    engine::Ref<engine::Object> canvasTransform;
    engine::Ref<engine::Object> startPoint;
    engine::Ref<engine::Object> stayPoint;
    engine::Ref<engine::Object> endPoint;
    float fadeInDuration = 0.5f;
    float moveDuration = 0.5f;
    float stayDuration = 1.0f;
    float fadeOutDuration = 0.5f;
    float moveUpDuration = 0.5f;
    // Not cleared when a toast completes: a destroyed toast simply tests empty.
    engine::Ref<engine::Object> currentToastInstance;
    engine::TweenSequence currentToastTween;

    void ShowToast(const std::string& message);

    void update() override;

private:
    void ForceEndCurrentToast();
    void InstantiateToast();
    void InitializeToast(const std::string& message);
    void CreateToastSequence();
};
