#pragma once

#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "game/core/singleton.h"

// The loot boost: once a double-reward ad has paid, every enemy loot pays double for as long as
// this object lives.
class Boost_Manager : public Singleton<Boost_Manager> {
public:
    bool boosting = false;

    void start() override;

private:
    void OnRewarded();
    engine::Routine grant();
    engine::Connection rewarded_;
};
