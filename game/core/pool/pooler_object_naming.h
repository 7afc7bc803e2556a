#pragma once

#include "engine/core/script.h"

// Set once a spawner has given the copy its sequential name; a copy is named once in its life.
class Pooler_Object_Naming : public engine::Script {
public:
    bool has_naming = false;
};
