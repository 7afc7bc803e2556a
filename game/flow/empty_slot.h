#pragma once

#include "engine/core/script.h"

// A reward slot of a result window's grid; full once an item was placed in it.
class Empty_Slot : public engine::Script {
public:
    bool slot_full = false;
};
