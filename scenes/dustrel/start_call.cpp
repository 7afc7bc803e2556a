/*
 * Runs the bound call at start, or nothing if none was bound.
 */
#include "scenes/dustrel/start_call.h"

namespace scenes::dustrel {

void StartCall::start() {
    if (call) call();
}

}  // namespace scenes::dustrel
