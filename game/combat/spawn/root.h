#pragma once

#include "engine/core/script.h"

// Marks a character's root object, the one hit colliders below it stand for.
class Root : public engine::Script {};
