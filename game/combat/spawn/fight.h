#pragma once

#include "game/core/singleton.h"

// The fight-started flag of a fighter scene and the switch that wakes every fighter brain.
class Fight : public Singleton<Fight> {
public:
    // Set by the first onfight; stays set for the scene's life.
    bool is_on_fight = false;

    void onfight();
};
