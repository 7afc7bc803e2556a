#pragma once

#include "engine/core/script.h"
#include "engine/core/signal.h"

// Relays the end of a tween or sequence to whatever the scene bound to it.
class OnCompleteEvent : public engine::Script {
public:
    engine::Signal<> onComplete;

    void onCompleteevent_method();
};
