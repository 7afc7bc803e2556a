/*
 * Reads the name, tag, length and loop flag from the controller state a view points at, with an
 * empty or zero answer when it points at none. Time and speed are the numbers handed in at
 * construction.
 */
#include "engine/anim/state_view.h"

#include "engine/anim/animator_controller.h"

namespace engine {

namespace {
// name() and tag() return references, so their fallback must outlive the call.
const std::string kNoName;
}

StateView::StateView(std::shared_ptr<const AnimatorController> controller, const ControllerState* state,
                     float normalized_time, float speed, float speed_multiplier)
    : controller_(std::move(controller)),
      state_(state),
      normalized_time_(normalized_time),
      speed_(speed),
      speed_multiplier_(speed_multiplier) {}

const std::string& StateView::name() const { return state_ ? state_->name() : kNoName; }
const std::string& StateView::tag() const { return state_ ? state_->tag : kNoName; }
bool StateView::is_name(std::string_view name) const { return state_ && state_->name() == name; }
bool StateView::has_tag(std::string_view tag) const { return state_ && state_->tag == tag; }
float StateView::length() const { return state_ ? state_->length() : 0.0f; }
bool StateView::loop() const { return state_ && state_->loop(); }

}  // namespace engine
