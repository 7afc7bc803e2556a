#include "scenes/common/transition_cover.h"

#include "engine/anim/animator_controller.h"

namespace scenes::common {

std::shared_ptr<engine::AnimatorController> cover_controller() {
    auto controller = std::make_shared<engine::AnimatorController>("Cover");
    controller->add_state("Idle");
    controller->add_state("SHRINK", engine::AnimationClip("Shrink", 0.5f));
    controller->add_state("GROW", engine::AnimationClip("Grow", 0.5f));
    return controller;
}

}  // namespace scenes::common
