/*
 * Passes the call straight on to onComplete and keeps no state.
 */
#include "game/core/util/on_complete_event.h"

void OnCompleteEvent::onCompleteevent_method() { onComplete.emit(); }
