#include "scenes/fpgame/fp_debug_pilot.h"

#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

using namespace engine;

namespace scenes::fpgame {

namespace {

constexpr int kFinger = 0;
// Steps of the drag from the stick up into the run zone, one per frame.
constexpr int kDragSteps = 10;

}  // namespace

void FpDebugPilot::on_disable() {
    if (stage_ > 0 && stage_ <= kDragSteps + 1) InputState::of(runtime()).feed().touch_end(kFinger);
    stage_ = 0;
}

void FpDebugPilot::update() {
    InputFeed& feed = InputState::of(runtime()).feed();
    clock_ += runtime().unscaled_delta_time();
    if (stage_ == 0) {
        feed.touch_begin(kFinger, stick_centre);
        stage_ = 1;
        clock_ = 0.0f;
    } else if (stage_ <= kDragSteps) {
        const float t = static_cast<float>(stage_) / static_cast<float>(kDragSteps);
        feed.touch_move(kFinger, stick_centre + (run_zone_centre - stick_centre) * t);
        ++stage_;
        clock_ = 0.0f;
    } else if (stage_ == kDragSteps + 1) {
        if (clock_ < hold_time) return;
        feed.touch_end(kFinger);
        feed.press(MouseButton::Left);
        ++stage_;
    } else if (stage_ == kDragSteps + 2) {
        feed.release(MouseButton::Left);
        ++stage_;
        clock_ = 0.0f;
    } else if (clock_ >= rest_time) {
        stage_ = 0;
    }
}

}  // namespace scenes::fpgame
