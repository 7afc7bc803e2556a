#pragma once

#include "engine/core/script.h"

// Pushes a melee chaser back when the knife hits it. A dead chaser has it switched off, so a
// corpse is never pushed.
class KnockbackEffect : public engine::Script {};
