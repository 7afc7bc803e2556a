#pragma once

#include <memory>

namespace engine {
class AnimatorController;
}

namespace scenes::fpgame {

// The first-person body's animator: every parameter the body animators write; standing ("Stand")
// and walking ("Walk"), each foot down of the walk raising the "Footstep" event.
std::shared_ptr<engine::AnimatorController> body_controller();

}  // namespace scenes::fpgame
