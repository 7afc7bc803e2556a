#pragma once

#include "engine/core/script.h"

// The camera's trigger sensor: whether it sits inside any trigger volume.
class Trigger_Detection : public engine::Script {
public:
    bool isInTrigger = false;

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
};
