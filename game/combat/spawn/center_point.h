#pragma once

#include "engine/core/component.h"

// Marks a character's centre, where effects that tie onto the character aim.
class center_point : public engine::Component {};
