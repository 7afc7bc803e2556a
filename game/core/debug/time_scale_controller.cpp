#include "game/core/debug/time_scale_controller.h"

#include <fmt/format.h>

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/ui/text.h"

void TimeScaleController::update() {
    const float wheel = engine::InputState::of(runtime()).axis("Mouse ScrollWheel");
    const float scale = engine::maths::clamp(runtime().time_scale() + wheel * scrollSensitivity, 0.0f, 2.0f);
    runtime().set_time_scale(scale);
    if (timeScaleText) timeScaleText->set_text(fmt::format("Time Scale: {:.2f}", scale));
}
