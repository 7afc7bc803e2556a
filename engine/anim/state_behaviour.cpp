/*
 * Gives the behaviour base class its virtual destructor, defined out of line.
 */
#include "engine/anim/state_behaviour.h"

namespace engine {

StateBehaviour::~StateBehaviour() = default;

}  // namespace engine
