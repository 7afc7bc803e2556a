#pragma once

#include "engine/core/component.h"

// Marks a character's root object, the one hit colliders below it stand for.
class Root : public engine::Component {};
