#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/state_view.h"
#include "engine/core/component.h"

namespace engine {

// Plays an AnimatorController: parameter values, and per layer a current state, possibly a
// transition to a next one, clip events and state behaviours. Updated once per frame in the
// animation phase by delta time (or real delta time) times speed.
//
// Rules worth knowing:
// - Names are resolved once, when the controller is set; per-frame work uses indices.
// - A transition that starts in one update finishes at the earliest in the next, whatever its
//   blend length, so the state it leaves (say a finished non-looping one) is current for at
//   least one update after it reached its exit time.
// - Transitions are tried when no transition is running: any-state ones first, then the current
//   state's, each list in the order added. Looping states reach an exit time below 1 once per
//   loop, in the update that crosses it; non-looping states from that time on.
// - Clip events fire as normalised time crosses their marks (each once, every loop for looping
//   clips), from the current state and from the next one during a transition; none while the
//   animator is disabled, at speed 0 or running backwards, nor on layers other than 0 whose
//   weight is 0.
// - Disabling keeps everything; enabling again (or setting a controller) goes back to the
//   default states and the parameters' defaults.
// - Unknown parameter or state names are warned about once per name and animator.
class Animator : public Component {
public:
    Animator();
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    void set_controller(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    const std::shared_ptr<const AnimatorController>& shared_controller() const { return controller_; }

    // Parameters. The id of a name is its index in the controller (-1 when missing).
    int parameter_id(std::string_view name) const;
    bool has_parameter(std::string_view name) const { return parameter_id(name) >= 0; }
    void set_float(std::string_view name, float value);
    void set_float(int id, float value);
    float get_float(std::string_view name) const;
    float get_float(int id) const;
    void set_int(std::string_view name, int value);
    void set_int(int id, int value);
    int get_int(std::string_view name) const;
    int get_int(int id) const;
    // Bools; triggers read and write through these too.
    void set_bool(std::string_view name, bool value);
    void set_bool(int id, bool value);
    bool get_bool(std::string_view name) const;
    bool get_bool(int id) const;
    // A trigger stays set until a transition that reads it starts, or until it is reset.
    void set_trigger(std::string_view name);
    void set_trigger(int id);
    void reset_trigger(std::string_view name);
    void reset_trigger(int id);

    // Switches a layer to a state at once, ending any transition; layer -1 means the first
    // layer that has the state. Without a time a state already current and not leaving goes
    // on as it is; otherwise it starts at the given normalised time (0 by default).
    void play(std::string_view state, int layer = -1);
    void play(std::string_view state, int layer, float normalized_time);
    // Starts a transition to a state over a blend given as a fraction of the current state's
    // length, or in seconds. A transition already running is cut short first.
    void cross_fade(std::string_view state, float normalized_duration, int layer = -1,
                    float normalized_offset = 0.0f);
    void cross_fade_seconds(std::string_view state, float seconds, int layer = -1,
                            float normalized_offset = 0.0f);

    StateView current_state(int layer = 0) const;
    // The destination of the running transition; empty when there is none.
    StateView next_state(int layer = 0) const;
    bool in_transition(int layer = 0) const;
    // How far the running transition is, 0..1; 0 when there is none.
    float transition_progress(int layer = 0) const;
    bool has_state(int layer, std::string_view name) const;

    int layer_count() const { return static_cast<int>(layers_.size()); }
    int layer_index(std::string_view name) const;
    // Layer 0 always weighs 1.
    float layer_weight(int layer) const;
    void set_layer_weight(int layer, float weight);

    float speed() const { return speed_; }
    void set_speed(float speed);
    AnimationClock clock() const { return clock_; }
    void set_clock(AnimationClock clock) { clock_ = clock; }

    // One update of `seconds` of animator time (speed still applies), outside the frame loop:
    // for tools and tests. Does nothing while disabled.
    void advance(float seconds);
    // Back to the default states and parameter defaults.
    void reset();

    // The behaviour objects this animator made for its states.
    template <class T>
    T* behaviour() const {
        for (StateBehaviour* b : all_behaviours())
            if (auto* t = dynamic_cast<T*>(b)) return t;
        return nullptr;
    }
    std::vector<StateBehaviour*> all_behaviours() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class AnimationSystem;

    struct Value {
        ParameterType type = ParameterType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct ConditionPlan {
        int parameter = -1;
        ConditionMode mode = ConditionMode::IsTrue;
        float threshold = 0.0f;
    };
    struct TransitionPlan {
        const Transition* def = nullptr;
        int to = -1;
        std::vector<ConditionPlan> conditions;
    };
    struct CurvePlan {
        int parameter = -1;
        const ParameterCurve* curve = nullptr;
    };
    struct StatePlan {
        const ControllerState* def = nullptr;
        double length = 1.0;
        bool loop = false;
        int speed_parameter = -1;
        std::vector<TransitionPlan> transitions;
        std::vector<CurvePlan> curves;
        std::vector<std::unique_ptr<StateBehaviour>> behaviours;
    };
    struct Playhead {
        int state = -1;
        double time = 0.0;
        double previous = 0.0;
        bool fresh = true;       // not advanced yet since it was entered
        bool first_step = true;  // the last advance was its first
        bool entered = false;    // its behaviours have had their enter call
    };
    enum class NoticeKind : uint8_t { Enter, Exit };
    struct Notice {
        NoticeKind kind;
        int state;
        double time;
    };
    struct Layer {
        const ControllerLayer* def = nullptr;
        std::vector<StatePlan> states;
        std::vector<TransitionPlan> any_state;
        int default_state = -1;
        float weight = 1.0f;
        Playhead current;
        Playhead next;  // state -1 when no transition runs
        float elapsed = 0.0f;
        float duration = 0.0f;
        // Bumped whenever play or cross_fade moves the layer, so a pass in progress can tell.
        uint32_t generation = 0;
        std::vector<Notice> notices;
    };

    void bind();
    void tick();
    void step(float dt);
    void step_layer(int index, float dt);
    bool advance_playhead(int layer_index, Playhead& head, float dt);
    bool try_transitions(int layer_index);
    bool transition_ready(const Layer& layer, const TransitionPlan& plan) const;
    bool exit_time_reached(const StatePlan& state, const Playhead& head, float exit_time) const;
    void begin_transition(int layer_index, int to, float seconds, float offset);
    void finish_transition(Layer& layer);
    void switch_to(Layer& layer, int state, double time);
    void leave(Layer& layer, const Playhead& head);
    void enter(Layer& layer, Playhead& head, int state, double time);
    bool flush_notices(int layer_index);
    void tick_behaviours(int layer_index);
    void apply_curves(Layer& layer);
    float state_speed(const StatePlan& state) const;
    StateView view(const Layer& layer, const Playhead& head) const;
    StateView view_at(const Layer& layer, int state, double time) const;
    const Layer* layer_at(int index) const;
    int resolve_layer(std::string_view state, int layer) const;
    Value* value(int id, ParameterType wanted, std::string_view name_for_warning);
    const Value* value(int id, ParameterType wanted, std::string_view name_for_warning) const;
    void warn_once(std::string_view key, const std::string& text) const;
    void start_transition_to(std::string_view state, int layer, float seconds, bool seconds_are_fraction,
                             float offset);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<Layer> layers_;
    float speed_ = 1.0f;
    AnimationClock clock_ = AnimationClock::Scaled;
    // Bumped by every bind and reset; a pass in progress stops when it changes.
    uint64_t epoch_ = 0;
    bool bound_ = false;
    int pass_depth_ = 0;
    // Layers replaced while a pass ran on them; dropped when the pass ends.
    std::vector<Layer> retired_;
    AnimationSystem* system_ = nullptr;
    std::size_t slot_ = AnimationSystem::kNoSlot;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
