#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/combat/spawn/cover_loading_port.h"

namespace engine {
class Animator;
}

// The short cover behind which the farming and challenge modes are swapped: it
// comes in, stays for its delay in game time and goes away. Requests while it
// is up are ignored.
class Loading_And_Disappear : public SingletonThrough<Loading_And_Disappear, CoverLoadingPort> {
public:
    float delay = 1.0f;
    engine::Ref<engine::Animator> animator;
    std::string showTriggerName = "SHOW";
    std::string backTriggerName = "BACK";
    bool isCoroutineRunning = false;

    void start_loading() override;
    // Animation event: the cover is full.
    void on_loading_cover();

    void awake() override;

private:
    engine::Routine cover();
    engine::RoutineHandle cover_;
};
