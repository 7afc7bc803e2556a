/*
 * Holds the state machines that animators play as plain data, filled in by chained builder calls.
 * Names are mapped to positions as states and parameters are added, so a lookup by name gives a
 * position, or -1, and the position stays right because nothing here removes or reorders entries.
 * Transitions keep their end states as text and are not checked here, so they can be added before
 * the states they name. The controller's own state and transition calls go straight to layer 0.
 */
#include "engine/anim/animator_controller.h"

#include <cmath>

namespace engine {

// Conditions add up: a second call appends another one and does not replace the first.
Transition& Transition::when(std::string parameter) {
    conditions.push_back({std::move(parameter), ConditionMode::IsTrue, 0.0f});
    return *this;
}
Transition& Transition::when_not(std::string parameter) {
    conditions.push_back({std::move(parameter), ConditionMode::IsFalse, 0.0f});
    return *this;
}
Transition& Transition::when_greater(std::string parameter, float threshold) {
    conditions.push_back({std::move(parameter), ConditionMode::Greater, threshold});
    return *this;
}
Transition& Transition::when_less(std::string parameter, float threshold) {
    conditions.push_back({std::move(parameter), ConditionMode::Less, threshold});
    return *this;
}
// The value is stored in the shared float threshold, which is exact only up to 16777216; 16777217
// would be kept as 16777216.
Transition& Transition::when_equal(std::string parameter, int value) {
    conditions.push_back({std::move(parameter), ConditionMode::Equal, static_cast<float>(value)});
    return *this;
}
Transition& Transition::when_not_equal(std::string parameter, int value) {
    conditions.push_back({std::move(parameter), ConditionMode::NotEqual, static_cast<float>(value)});
    return *this;
}
// The flag is needed because exit_time already defaults to 1, which alone could not tell "at the
// end" from "no exit time".
Transition& Transition::exit_at(float normalized_time) {
    has_exit_time = true;
    exit_time = normalized_time;
    return *this;
}
Transition& Transition::blend_seconds(float seconds) {
    duration = seconds;
    duration_in_seconds = true;
    return *this;
}
// Writes the same field as blend_seconds, so the last call wins: blend_seconds(0.3f) then
// blend_fraction(0.25f) leaves a quarter of the source, 0.5 seconds for a 2-second state.
Transition& Transition::blend_fraction(float fraction_of_source) {
    duration = fraction_of_source;
    duration_in_seconds = false;
    return *this;
}
Transition& Transition::start_at(float normalized_time) {
    offset = normalized_time;
    return *this;
}
Transition& Transition::allow_self(bool allow) {
    can_target_self = allow;
    return *this;
}

ControllerState::ControllerState(std::string name, std::optional<AnimationClip> clip)
    : clip(std::move(clip)), name_(std::move(name)) {}

// The result is above zero even for a negative or NaN clip length, since the comparison fails for
// those too, so it can be used as a divisor.
float ControllerState::length() const { return clip && clip->length() > 0.0f ? clip->length() : 1.0f; }

ControllerLayer::ControllerLayer(std::string name, float weight) : weight(weight), name_(std::move(name)) {}

// A clip passed with a name already in use is dropped. The index entry is made first, while size()
// is still the new state's position and the name has not been moved from.
ControllerState& ControllerLayer::add_state(std::string name, std::optional<AnimationClip> clip) {
    if (auto it = index_.find(name); it != index_.end()) return states_[static_cast<std::size_t>(it->second)];
    index_.emplace(name, static_cast<int>(states_.size()));
    return states_.emplace_back(std::move(name), std::move(clip));
}

// Duplicates are kept, and the order of calls is the order in which an animator tries them.
Transition& ControllerLayer::add_transition(std::string from, std::string to) {
    Transition& t = transitions_.emplace_back();
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

Transition& ControllerLayer::add_any_transition(std::string to) { return add_transition({}, std::move(to)); }

int ControllerLayer::state_index(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
}

const ControllerState* ControllerLayer::find_state(std::string_view name) const {
    const int i = state_index(name);
    return i < 0 ? nullptr : &states_[static_cast<std::size_t>(i)];
}

// A default_state that names no state of this layer gives -1; it does not fall back to the first
// state.
int ControllerLayer::default_state_index() const {
    if (states_.empty()) return -1;
    if (default_state.empty()) return 0;
    return state_index(default_state);
}

// The base layer is made here because base_layer() takes front(), which is undefined on an empty
// deque.
AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {
    layers_.emplace_back("Base Layer", 1.0f);
}

// Only the name is compared, not the type: add_int("speed") after add_float("speed") returns the
// float parameter with its old default.
const ControllerParameter& AnimatorController::add_parameter(ControllerParameter parameter) {
    if (auto it = parameter_index_.find(parameter.name); it != parameter_index_.end())
        return parameters_[static_cast<std::size_t>(it->second)];
    parameter_index_.emplace(parameter.name, static_cast<int>(parameters_.size()));
    return parameters_.emplace_back(std::move(parameter));
}

const ControllerParameter& AnimatorController::add_float(std::string name, float default_value) {
    return add_parameter({std::move(name), ParameterType::Float, default_value, 0, false});
}
const ControllerParameter& AnimatorController::add_int(std::string name, int default_value) {
    return add_parameter({std::move(name), ParameterType::Int, 0.0f, default_value, false});
}
const ControllerParameter& AnimatorController::add_bool(std::string name, bool default_value) {
    return add_parameter({std::move(name), ParameterType::Bool, 0.0f, 0, default_value});
}
const ControllerParameter& AnimatorController::add_trigger(std::string name) {
    return add_parameter({std::move(name), ParameterType::Trigger, 0.0f, 0, false});
}

int AnimatorController::parameter_index(std::string_view name) const {
    auto it = parameter_index_.find(name);
    return it == parameter_index_.end() ? -1 : it->second;
}

// Layer names need not be unique; layer_index finds the first match, so a later layer of the same
// name is reached only by position.
ControllerLayer& AnimatorController::add_layer(std::string name, float weight) {
    return layers_.emplace_back(std::move(name), weight);
}

int AnimatorController::layer_index(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name() == name) return static_cast<int>(i);
    return -1;
}

ControllerState& AnimatorController::add_state(std::string name, std::optional<AnimationClip> clip) {
    return base_layer().add_state(std::move(name), std::move(clip));
}
Transition& AnimatorController::add_transition(std::string from, std::string to) {
    return base_layer().add_transition(std::move(from), std::move(to));
}
Transition& AnimatorController::add_any_transition(std::string to) {
    return base_layer().add_any_transition(std::move(to));
}

// The pointers lead into the states' own clips, so they hold only while the controller lives and
// those clips are not replaced.
std::vector<const AnimationClip*> AnimatorController::clips() const {
    std::vector<const AnimationClip*> out;
    for (const ControllerLayer& layer : layers_) {
        for (std::size_t i = 0; i < layer.state_count(); ++i) {
            const ControllerState& s = layer.state(i);
            if (!s.clip) continue;
            bool seen = false;
            // Clips are matched by name alone: if two states hold different clips both called
            // "walk", the earlier state's clip is listed.
            for (const AnimationClip* c : out) seen = seen || c->name() == s.clip->name();
            if (!seen) out.push_back(&*s.clip);
        }
    }
    return out;
}

// Takes a clip name, not a state name, and returns the same first match that clips() lists.
const AnimationClip* AnimatorController::find_clip(std::string_view name) const {
    for (const ControllerLayer& layer : layers_)
        for (std::size_t i = 0; i < layer.state_count(); ++i)
            if (const auto& clip = layer.state(i).clip; clip && clip->name() == name) return &*clip;
    return nullptr;
}

}  // namespace engine
