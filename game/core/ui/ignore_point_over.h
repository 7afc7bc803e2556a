#pragma once

#include "engine/core/script.h"

// Marks an interface element that must not stop the player's look when a press begins on it.
class Ignore_Point_Over : public engine::Script {};
