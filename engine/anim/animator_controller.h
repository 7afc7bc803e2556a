#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/name_index.h"
#include "engine/anim/state_behaviour.h"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };

struct ControllerParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float default_float = 0.0f;
    int default_int = 0;
    bool default_bool = false;
};

// How a condition reads its parameter: IsTrue/IsFalse for bools and triggers (a float or int
// counts as true when not zero), Greater/Less/Equal/NotEqual against the threshold.
enum class ConditionMode { IsTrue, IsFalse, Greater, Less, Equal, NotEqual };

struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::IsTrue;
    float threshold = 0.0f;
};

// A move from one state (or from any state) to another. It may start when all its conditions
// hold and, with an exit time, once the source reaches that normalised time. A transition with
// neither never starts. The triggers it reads are consumed when it starts.
struct Transition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<Condition> conditions;
    bool has_exit_time = false;
    float exit_time = 1.0f;
    // Blend length: seconds, or a fraction of the source state's length when not fixed.
    float duration = 0.0f;
    bool duration_in_seconds = true;
    float offset = 0.0f;  // normalised start time in the destination
    // Any-state transitions only: whether it may restart the state it leads to.
    bool can_target_self = false;

    Transition& when(std::string parameter);  // bool or trigger is true
    Transition& when_not(std::string parameter);
    Transition& when_greater(std::string parameter, float threshold);
    Transition& when_less(std::string parameter, float threshold);
    Transition& when_equal(std::string parameter, int value);
    Transition& when_not_equal(std::string parameter, int value);
    Transition& exit_at(float normalized_time);
    Transition& blend_seconds(float seconds);
    Transition& blend_fraction(float fraction_of_source);
    Transition& start_at(float normalized_time);
    Transition& allow_self(bool allow = true);
};

// One state of a layer. Without a clip (or with a zero-length one) it lasts one second.
class ControllerState {
public:
    using BehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;

    ControllerState(std::string name, std::optional<AnimationClip> clip);

    const std::string& name() const { return name_; }
    float length() const;
    bool loop() const { return clip && clip->loop(); }

    std::string tag;
    std::optional<AnimationClip> clip;
    float speed = 1.0f;
    // A float parameter that multiplies the speed; empty for none.
    std::string speed_parameter;

    // Each animator that plays this controller makes its own behaviour objects.
    template <class T, class... Args>
    ControllerState& add_behaviour(Args... args) {
        behaviour_factories.push_back(
            [args...]() -> std::unique_ptr<StateBehaviour> { return std::make_unique<T>(args...); });
        return *this;
    }
    std::vector<BehaviourFactory> behaviour_factories;

private:
    std::string name_;
};

class ControllerLayer {
public:
    explicit ControllerLayer(std::string name, float weight = 1.0f);

    const std::string& name() const { return name_; }
    float weight = 1.0f;
    // Empty: the first state added.
    std::string default_state;

    // References stay valid as more states and transitions are added. A name already used
    // replaces nothing: the earlier state is returned unchanged.
    ControllerState& add_state(std::string name, std::optional<AnimationClip> clip = std::nullopt);
    Transition& add_transition(std::string from, std::string to);
    Transition& add_any_transition(std::string to);

    std::size_t state_count() const { return states_.size(); }
    ControllerState& state(std::size_t index) { return states_[index]; }
    const ControllerState& state(std::size_t index) const { return states_[index]; }
    // -1 when the layer has no such state.
    int state_index(std::string_view name) const;
    const ControllerState* find_state(std::string_view name) const;
    int default_state_index() const;

    const std::deque<Transition>& transitions() const { return transitions_; }

private:
    std::string name_;
    std::deque<ControllerState> states_;
    std::deque<Transition> transitions_;
    NameIndex index_;
};

// An animator's state machines as data: parameters with defaults, and layers (layer 0 always
// exists) of states and transitions. Scene builders make one in code; animators share it.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller");

    const std::string& name() const { return name_; }

    // A name already used returns the existing parameter unchanged.
    const ControllerParameter& add_float(std::string name, float default_value = 0.0f);
    const ControllerParameter& add_int(std::string name, int default_value = 0);
    const ControllerParameter& add_bool(std::string name, bool default_value = false);
    const ControllerParameter& add_trigger(std::string name);
    std::size_t parameter_count() const { return parameters_.size(); }
    const ControllerParameter& parameter(std::size_t index) const { return parameters_[index]; }
    // -1 when there is no such parameter.
    int parameter_index(std::string_view name) const;

    ControllerLayer& base_layer() { return layers_.front(); }
    const ControllerLayer& base_layer() const { return layers_.front(); }
    ControllerLayer& add_layer(std::string name, float weight = 1.0f);
    std::size_t layer_count() const { return layers_.size(); }
    ControllerLayer& layer(std::size_t index) { return layers_[index]; }
    const ControllerLayer& layer(std::size_t index) const { return layers_[index]; }
    int layer_index(std::string_view name) const;

    // Shorthands for the base layer.
    ControllerState& add_state(std::string name, std::optional<AnimationClip> clip = std::nullopt);
    Transition& add_transition(std::string from, std::string to);
    Transition& add_any_transition(std::string to);

    // The clips of every state, each name once, in layer and state order.
    std::vector<const AnimationClip*> clips() const;
    const AnimationClip* find_clip(std::string_view name) const;

private:
    const ControllerParameter& add_parameter(ControllerParameter parameter);

    std::string name_;
    std::deque<ControllerParameter> parameters_;
    NameIndex parameter_index_;
    std::deque<ControllerLayer> layers_;
};

}  // namespace engine
