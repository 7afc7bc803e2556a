#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

class OnCompleteEvent;

// Shakes a chest in place; the scene hangs the opening on the end of the shake.
class ChestShake : public engine::Script {
public:
    float duration = 0.2f;
    float strength = 0.1f;
    int vibrato = 30;
    float randomness = 90.0f;
    engine::Ref<OnCompleteEvent> onCompleteEvent;

    void ShakeChest();
    void OnShakeComplete();
};
