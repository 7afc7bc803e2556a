/*
 * Calls keep_alive on its own object as soon as it wakes.
 */
#include "game/core/stayward.h"

#include "engine/core/object.h"

void Stayward::awake() { object().keep_alive(); }
