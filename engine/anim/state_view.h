#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AnimatorController;
class ControllerState;

// What a layer is playing, read at one moment. Normalised time counts loops in its whole
// part and never wraps: a non-looping state past its end reads 1 or more. An empty view
// (no controller, no such layer, no transition) has no name and reads zero.
class StateView {
public:
    StateView() = default;
    StateView(std::shared_ptr<const AnimatorController> controller, const ControllerState* state,
              float normalized_time, float speed, float speed_multiplier);

    bool valid() const { return state_ != nullptr; }
    const std::string& name() const;
    const std::string& tag() const;
    bool is_name(std::string_view name) const;
    bool has_tag(std::string_view tag) const;

    float normalized_time() const { return normalized_time_; }
    // The clip's length in seconds at speed 1.
    float length() const;
    bool loop() const;
    // The state's speed with its speed parameter applied, and that parameter's value alone.
    float speed() const { return speed_; }
    float speed_multiplier() const { return speed_multiplier_; }

private:
    // Keeps the state's names alive however long the view is held.
    std::shared_ptr<const AnimatorController> controller_;
    const ControllerState* state_ = nullptr;
    float normalized_time_ = 0.0f;
    float speed_ = 0.0f;
    float speed_multiplier_ = 1.0f;
};

}  // namespace engine
