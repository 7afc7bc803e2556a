/*
 * Schedules the destruction once, in start(), reading delay only then.
 */
#include "game/core/util/destroy_after_time.h"

#include "engine/core/runtime.h"

void DestroyAfterTime::start() { runtime().destroy(object(), delay); }
