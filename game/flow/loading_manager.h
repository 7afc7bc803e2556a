#pragma once

#include "game/core/singleton.h"

// The timed loading overlay: after its delay in game time it hands over to the game manager,
// which starts the scene transition to its preset target.
class Loading_Manager : public Singleton<Loading_Manager> {
public:
    // Game seconds the overlay stays.
    float delay = 10.0f;
    bool disable_object_when_loading_end = false;

    void loading_end();
    void disable_loading();

    void awake() override;
    void start() override;
};
