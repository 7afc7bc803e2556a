#pragma once

#include <memory>

namespace engine {
class AnimatorController;
}

namespace scenes::common {

// The animations of the cover that hides a scene load: "Idle" at first, then "SHRINK" and
// "GROW", half a second each and not looping, which the scene transition plays around a load.
std::shared_ptr<engine::AnimatorController> cover_controller();

}  // namespace scenes::common
