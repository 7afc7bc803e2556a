#include "scenes/common/start_call.h"

namespace scenes {

void StartCall::start() {
    if (call) call();
}

}  // namespace scenes
