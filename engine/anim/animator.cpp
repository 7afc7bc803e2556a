#include "engine/anim/animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/clip_event_delivery.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

// Behaviours that play states from their own callbacks could chase each other forever.
constexpr int kMaxNoticesPerFlush = 64;

const char* type_word(ParameterType type) {
    switch (type) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "parameter";
}

// Maps unbounded state time to a place within the clip for curve lookup. When looping, 2.25 gives
// 0.25, and -0.25 gives 0.75 because floor rounds down; otherwise they give 1 and 0.
double cycle_position(double time, bool loop) {
    if (!loop) return std::clamp(time, 0.0, 1.0);
    return time - std::floor(time);
}

}  // namespace

Animator::Animator() = default;

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {}

// The system holds a bare pointer to this object, so it must leave the list before its memory
// goes. Repeats after on_disable() or on_destroy() do nothing, as remove() ignores an animator
// without a slot.
Animator::~Animator() {
    if (system_) system_->remove(*this);
}

void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Called outright because reset() binds only if that has never been done, and values_ must
    // match the new controller before defaults are written into it.
    bind();
    reset();
}

// ---- set-up ---------------------------------------------------------------------------------

void Animator::bind() {
    bound_ = true;
    // Tells a pass in progress that its layers are gone, so its loops stop before indexing the new
    // ones.
    ++epoch_;
    // A behaviour or event handler may swap the controller mid-pass; what it runs on must
    // outlive its call.
    if (pass_depth_ > 0)
        for (Layer& l : layers_) retired_.push_back(std::move(l));
    layers_.clear();
    values_.clear();
    warned_.clear();
    if (!controller_) return;
    const AnimatorController& c = *controller_;

    // Runs parallel to the controller's parameters, so one id indexes both. Only the types are set
    // here; reset() writes the defaults.
    values_.resize(c.parameter_count());
    for (std::size_t i = 0; i < c.parameter_count(); ++i) values_[i].type = c.parameter(i).type;

    // Gives an index into values_ only for a parameter that exists and is a float, otherwise a
    // negative number, so users of the plans can touch .f without checking the type again.
    auto float_parameter = [&](const std::string& name, const char* use) -> int {
        const int id = c.parameter_index(name);
        if (id < 0) {
            warn_once("bind:" + name, fmt::format("Animator on '{}': {} '{}' is not a parameter of '{}'.",
                                                  object().name(), use, name, c.name()));
        } else if (c.parameter(static_cast<std::size_t>(id)).type != ParameterType::Float) {
            warn_once("bind:" + name,
                      fmt::format("Animator on '{}': {} '{}' is not a float.", object().name(), use, name));
            return -1;
        }
        return id;
    };

    layers_.resize(c.layer_count());
    for (std::size_t li = 0; li < c.layer_count(); ++li) {
        const ControllerLayer& def = c.layer(li);
        Layer& layer = layers_[li];
        // Plans point straight into the controller for states, transitions and curves, so they are
        // valid only while it lives. controller_ holds it between passes, and step() holds it
        // during one.
        layer.def = &def;
        layer.notices.reserve(8);
        layer.default_state = def.default_state_index();
        // Falls back to the first state when the named default is missing. A negative index left
        // on a layer without states makes reset() enter nothing.
        if (layer.default_state < 0 && def.state_count() > 0) {
            warn_once("default:" + def.name(),
                      fmt::format("Animator on '{}': default state '{}' of layer '{}' does not exist.",
                                  object().name(), def.default_state, def.name()));
            layer.default_state = 0;
        }
        // Sized before any transition is read, so states[i] is the controller's state i and
        // transitions may name states in any order.
        layer.states.resize(def.state_count());
        for (std::size_t si = 0; si < def.state_count(); ++si) {
            const ControllerState& sd = def.state(si);
            StatePlan& plan = layer.states[si];
            plan.def = &sd;
            plan.length = sd.length();
            plan.loop = sd.loop();
            if (!sd.speed_parameter.empty())
                plan.speed_parameter = float_parameter(sd.speed_parameter, "speed parameter");
            if (sd.clip)
                for (const ParameterCurve& curve : sd.clip->curves())
                    if (const int id = float_parameter(curve.parameter, "curve"); id >= 0)
                        plan.curves.push_back({id, &curve});
            // Factories are called anew for each animator and each bind(). Empty factories and
            // null results are left out, so the loops that call behaviours need no null test.
            for (const auto& make : sd.behaviour_factories)
                if (make)
                    if (auto b = make()) plan.behaviours.push_back(std::move(b));
        }
        for (const Transition& t : def.transitions()) {
            TransitionPlan plan;
            plan.def = &t;
            plan.to = def.state_index(t.to);
            if (plan.to < 0) {
                warn_once("to:" + t.to, fmt::format("Animator on '{}': transition to unknown state '{}'.",
                                                    object().name(), t.to));
                continue;
            }
            // Left in, such a transition would pass transition_ready() on every update, since
            // nothing there would refuse it.
            if (!t.has_exit_time && t.conditions.empty()) {
                warn_once(
                    "never:" + t.from + ">" + t.to,
                    fmt::format("Animator on '{}': transition '{}' -> '{}' has neither conditions nor an "
                                "exit time and never starts.",
                                object().name(), t.from.empty() ? "any state" : t.from, t.to));
                continue;
            }
            for (const Condition& cond : t.conditions) {
                const int id = c.parameter_index(cond.parameter);
                if (id < 0)
                    warn_once("bind:" + cond.parameter,
                              fmt::format("Animator on '{}': condition on unknown parameter '{}'.",
                                          object().name(), cond.parameter));
                // An unknown parameter is kept as a negative id, which transition_ready() refuses.
                // Dropping the condition would let the transition start on its remaining ones
                // alone.
                plan.conditions.push_back({id, cond.mode, cond.threshold});
            }
            // Both kinds of list keep the controller's order, which try_transitions() treats as
            // priority.
            if (t.from.empty()) {
                layer.any_state.push_back(std::move(plan));
            } else if (const int from = def.state_index(t.from); from >= 0) {
                layer.states[static_cast<std::size_t>(from)].transitions.push_back(std::move(plan));
            } else {
                warn_once("from:" + t.from,
                          fmt::format("Animator on '{}': transition from unknown state '{}'.",
                                      object().name(), t.from));
            }
        }
    }
}

// Puts parameters, weights and states back to their defaults. States left this way get no exit
// call: pending notices are dropped and no new exit is queued.
void Animator::reset() {
    if (!bound_) bind();
    ++epoch_;
    if (controller_)
        for (std::size_t i = 0; i < values_.size(); ++i) {
            const ControllerParameter& p = controller_->parameter(i);
            values_[i] = {p.type, p.default_float, p.default_int, p.default_bool};
        }
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        Layer& layer = layers_[li];
        // The first layer starts at full weight whatever its definition says, and
        // set_layer_weight() refuses to change it.
        layer.weight = li == 0 ? 1.0f : layer.def->weight;
        layer.current = {};
        layer.next = {};
        layer.elapsed = layer.duration = 0.0f;
        layer.notices.clear();
        ++layer.generation;
        // This only queues the enter notice; on_enter runs in the layer's next step, not inside
        // reset().
        if (layer.default_state >= 0) enter(layer, layer.current, layer.default_state, 0.0);
    }
}

// Enabling again starts from the defaults; parameters and states from before the disable are not
// kept.
void Animator::on_enable() {
    // Awake and enable run inside add(), before the builder has had a chance to set anything.
    reset();
    system_ = &runtime().system<AnimationSystem>();
    system_->add(*this);
}

void Animator::on_disable() {
    if (system_) system_->remove(*this);
}

void Animator::on_destroy() {
    if (system_) system_->remove(*this);
}

// ---- parameters -----------------------------------------------------------------------------

void Animator::warn_once(std::string_view key, const std::string& text) const {
    for (const std::string& w : warned_)
        if (w == key) return;
    warned_.emplace_back(key);
    log::engine_warning(text);
}

// Stays silent on an unknown name; the negative id makes value() give the warning, which can then
// quote the name.
int Animator::parameter_id(std::string_view name) const {
    return controller_ ? controller_->parameter_index(name) : -1;
}

// Lookups by id pass no name; one is made up only when there is something to warn about.
const Animator::Value* Animator::value(int id, ParameterType wanted, std::string_view given) const {
    const auto name = [&] { return given.empty() ? fmt::format("#{}", id) : std::string(given); };
    if (id < 0 || static_cast<std::size_t>(id) >= values_.size()) {
        if (!controller_)
            warn_once("no-controller", fmt::format("Animator on '{}' has no controller.", object().name()));
        else
            warn_once(name(),
                      fmt::format("Animator on '{}' has no parameter '{}'.", object().name(), name()));
        return nullptr;
    }
    const Value& v = values_[static_cast<std::size_t>(id)];
    // A trigger may be read and written as a bool, but a bool may not be used as a trigger.
    const bool fits = v.type == wanted || (wanted == ParameterType::Bool && v.type == ParameterType::Trigger);
    if (!fits) {
        // The wanted type is part of the key, so using one parameter wrongly as a float and as an
        // int gives two warnings.
        warn_once(fmt::format("{}:{}", name(), type_word(wanted)),
                  fmt::format("Animator on '{}': parameter '{}' is not a {}.", object().name(), name(),
                              type_word(wanted)));
        return nullptr;
    }
    return &v;
}

// Borrows the const lookup so the checks exist once; the cast only takes off the const added on
// the next line.
Animator::Value* Animator::value(int id, ParameterType wanted, std::string_view name) {
    return const_cast<Value*>(static_cast<const Animator*>(this)->value(id, wanted, name));
}

// The accessors from here on share one rule: when value() finds no parameter of the right type, a
// setter changes nothing and a getter returns zero or false.
void Animator::set_float(std::string_view name, float v) {
    if (Value* p = value(parameter_id(name), ParameterType::Float, name)) p->f = v;
}
void Animator::set_float(int id, float v) {
    if (Value* p = value(id, ParameterType::Float, {})) p->f = v;
}
float Animator::get_float(std::string_view name) const {
    const Value* p = value(parameter_id(name), ParameterType::Float, name);
    return p ? p->f : 0.0f;
}
float Animator::get_float(int id) const {
    const Value* p = value(id, ParameterType::Float, {});
    return p ? p->f : 0.0f;
}
void Animator::set_int(std::string_view name, int v) {
    if (Value* p = value(parameter_id(name), ParameterType::Int, name)) p->i = v;
}
void Animator::set_int(int id, int v) {
    if (Value* p = value(id, ParameterType::Int, {})) p->i = v;
}
int Animator::get_int(std::string_view name) const {
    const Value* p = value(parameter_id(name), ParameterType::Int, name);
    return p ? p->i : 0;
}
int Animator::get_int(int id) const {
    const Value* p = value(id, ParameterType::Int, {});
    return p ? p->i : 0;
}
void Animator::set_bool(std::string_view name, bool v) {
    if (Value* p = value(parameter_id(name), ParameterType::Bool, name)) p->b = v;
}
void Animator::set_bool(int id, bool v) {
    if (Value* p = value(id, ParameterType::Bool, {})) p->b = v;
}
bool Animator::get_bool(std::string_view name) const {
    const Value* p = value(parameter_id(name), ParameterType::Bool, name);
    return p && p->b;
}
bool Animator::get_bool(int id) const {
    const Value* p = value(id, ParameterType::Bool, {});
    return p && p->b;
}
// The trigger stays set across updates until something clears it, such as reset_trigger() or a
// chosen transition that has it among its conditions.
void Animator::set_trigger(std::string_view name) {
    if (Value* p = value(parameter_id(name), ParameterType::Trigger, name)) p->b = true;
}
void Animator::set_trigger(int id) {
    if (Value* p = value(id, ParameterType::Trigger, {})) p->b = true;
}
void Animator::reset_trigger(std::string_view name) {
    if (Value* p = value(parameter_id(name), ParameterType::Trigger, name)) p->b = false;
}
void Animator::reset_trigger(int id) {
    if (Value* p = value(id, ParameterType::Trigger, {})) p->b = false;
}

// ---- states ---------------------------------------------------------------------------------

const Animator::Layer* Animator::layer_at(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < layers_.size())
        return &layers_[static_cast<std::size_t>(index)];
    // With no controller the null is returned without a warning.
    if (controller_)
        warn_once(fmt::format("layer:{}", index),
                  fmt::format("Animator on '{}' has no layer {}.", object().name(), index));
    return nullptr;
}

int Animator::resolve_layer(std::string_view state, int layer) const {
    if (!controller_) {
        warn_once("no-controller", fmt::format("Animator on '{}' has no controller.", object().name()));
        return -1;
    }
    // Layer -1 means the first layer that has the state, so a name used in layers 1 and 2 resolves
    // to 1.
    if (layer == -1) {
        for (std::size_t i = 0; i < layers_.size(); ++i)
            if (layers_[i].def->state_index(state) >= 0) return static_cast<int>(i);
    } else if (const Layer* l = layer_at(layer)) {
        if (l->def->state_index(state) >= 0) return layer;
    } else {
        // layer_at() has already warned about the index, so the state warning below is skipped.
        return -1;
    }
    warn_once(fmt::format("state:{}", state),
              fmt::format("Animator on '{}' has no state '{}'.", object().name(), state));
    return -1;
}

void Animator::enter(Layer& layer, Playhead& head, int state, double time) {
    head = Playhead{};
    head.state = state;
    // With previous equal to time, the first advance covers only what follows the entry point. The
    // notice carries the same time, so on_enter sees the entry position even when delivered later.
    head.time = head.previous = time;
    layer.notices.push_back({NoticeKind::Enter, state, time});
}

// Pairs exit calls with enter calls: head.entered tells whether the enter notice was processed,
// and so whether to queue an exit or withdraw the waiting enter.
void Animator::leave(Layer& layer, const Playhead& head) {
    if (head.state < 0) return;
    if (!head.entered) {
        // Its enter call has not gone out yet; it never began as far as behaviours know.
        for (auto it = layer.notices.rbegin(); it != layer.notices.rend(); ++it)
            if (it->kind == NoticeKind::Enter && it->state == head.state) {
                // A reverse iterator's base() is one past its element, hence the extra step before
                // converting.
                layer.notices.erase(std::next(it).base());
                return;
            }
        return;
    }
    layer.notices.push_back({NoticeKind::Exit, head.state, head.time});
}

// Cuts to a state without a blend. Both exits are queued before the enter, so behaviours hear the
// old states end before the new one begins.
void Animator::switch_to(Layer& layer, int state, double time) {
    leave(layer, layer.current);
    leave(layer, layer.next);
    layer.next = {};
    layer.elapsed = layer.duration = 0.0f;
    enter(layer, layer.current, state, time);
    // Lets a step in progress see that its playheads were replaced while a callback ran.
    ++layer.generation;
}

void Animator::play(std::string_view state, int layer) {
    const int li = resolve_layer(state, layer);
    if (li < 0) return;
    Layer& l = layers_[static_cast<std::size_t>(li)];
    const int s = l.def->state_index(state);
    // Asking again for the state that is playing does not restart it. During a blend the call
    // still cuts, even back to the current state, which then starts at 0.
    if (l.current.state == s && l.next.state < 0) return;
    switch_to(l, s, 0.0);
}

// Unlike the overload without a time, this one restarts a state that is already playing. Negative
// and non-finite times become 0; 2.5 is kept and means halfway through the third cycle.
void Animator::play(std::string_view state, int layer, float normalized_time) {
    const int li = resolve_layer(state, layer);
    if (li < 0) return;
    Layer& l = layers_[static_cast<std::size_t>(li)];
    const double t = std::isfinite(normalized_time) ? std::max(0.0f, normalized_time) : 0.0;
    switch_to(l, l.def->state_index(state), t);
}

// The duration is a fraction of the current state's length: 0.25 of a 2 second state blends for
// 0.5 seconds.
void Animator::cross_fade(std::string_view state, float normalized_duration, int layer,
                          float normalized_offset) {
    start_transition_to(state, layer, normalized_duration, true, normalized_offset);
}

void Animator::cross_fade_seconds(std::string_view state, float seconds, int layer, float normalized_offset) {
    start_transition_to(state, layer, seconds, false, normalized_offset);
}

void Animator::start_transition_to(std::string_view state, int layer, float amount, bool fraction,
                                   float offset) {
    const int li = resolve_layer(state, layer);
    if (li < 0) return;
    Layer& l = layers_[static_cast<std::size_t>(li)];
    const int s = l.def->state_index(state);
    // Game code often asks for the same blend every frame; that must not restart it.
    if (l.next.state == s || (l.next.state < 0 && l.current.state == s)) return;
    const double start = std::isfinite(offset) ? std::max(0.0f, offset) : 0.0;
    // There is nothing to blend from, so the layer cuts to the state.
    if (l.current.state < 0) {
        switch_to(l, s, start);
        return;
    }
    // A blend already running is completed at once and its target becomes the state to blend from.
    // This must come before the length is read below, which belongs to that new current state.
    if (l.next.state >= 0) finish_transition(l);
    float seconds = std::isfinite(amount) ? std::max(0.0f, amount) : 0.0f;
    if (fraction) seconds *= static_cast<float>(l.states[static_cast<std::size_t>(l.current.state)].length);
    begin_transition(li, s, seconds, static_cast<float>(start));
    ++l.generation;
}

// Both states run from here: only the target's enter is queued, and the old state's exit waits for
// finish_transition().
void Animator::begin_transition(int li, int to, float seconds, float offset) {
    Layer& l = layers_[static_cast<std::size_t>(li)];
    enter(l, l.next, to, offset);
    l.elapsed = 0.0f;
    l.duration = seconds;
}

void Animator::finish_transition(Layer& layer) {
    leave(layer, layer.current);
    // The whole playhead moves over, including its time and entered flag, so the target plays on
    // without a jump or a second enter call.
    layer.current = layer.next;
    layer.next = {};
    layer.elapsed = layer.duration = 0.0f;
}

// The animator's own speed_ is not included, as step() has already multiplied it into the time
// step.
float Animator::state_speed(const StatePlan& s) const {
    float speed = s.def->speed;
    if (s.speed_parameter >= 0) speed *= values_[static_cast<std::size_t>(s.speed_parameter)].f;
    return speed;
}

// Takes state and time apart from a playhead because an exit notice describes a state that the
// layer has already left.
StateView Animator::view_at(const Layer& layer, int state, double time) const {
    if (state < 0) return {};
    const StatePlan& s = layer.states[static_cast<std::size_t>(state)];
    const float multiplier =
        s.speed_parameter >= 0 ? values_[static_cast<std::size_t>(s.speed_parameter)].f : 1.0f;
    return StateView(controller_, s.def, static_cast<float>(time), state_speed(s), multiplier);
}

StateView Animator::view(const Layer& layer, const Playhead& head) const {
    return view_at(layer, head.state, head.time);
}

StateView Animator::current_state(int layer) const {
    const Layer* l = layer_at(layer);
    return l ? view(*l, l->current) : StateView{};
}

StateView Animator::next_state(int layer) const {
    const Layer* l = layer_at(layer);
    return l ? view(*l, l->next) : StateView{};
}

bool Animator::in_transition(int layer) const {
    const Layer* l = layer_at(layer);
    return l && l->next.state >= 0;
}

float Animator::transition_progress(int layer) const {
    const Layer* l = layer_at(layer);
    if (!l || l->next.state < 0) return 0.0f;
    // A zero-length blend reads as complete, which also avoids dividing by zero.
    return l->duration > 0.0f ? maths::clamp01(l->elapsed / l->duration) : 1.0f;
}

// A plain query: a bad layer index gives false without the warning that layer_at() would log.
bool Animator::has_state(int layer, std::string_view name) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return false;
    return layers_[static_cast<std::size_t>(layer)].def->state_index(name) >= 0;
}

int Animator::layer_index(std::string_view name) const {
    return controller_ ? controller_->layer_index(name) : -1;
}

float Animator::layer_weight(int layer) const {
    const Layer* l = layer_at(layer);
    return l ? l->weight : 0.0f;
}

// At weight 0 a layer keeps advancing and changing state, but advance_playhead() holds back its
// clip events.
void Animator::set_layer_weight(int layer, float weight) {
    if (layer == 0 || !layer_at(layer) || !std::isfinite(weight)) return;
    layers_[static_cast<std::size_t>(layer)].weight = maths::clamp01(weight);
}

// Negative speeds are accepted and run state time backwards.
void Animator::set_speed(float speed) {
    if (std::isfinite(speed)) speed_ = speed;
}

// The plans keep ownership, so these pointers must not be kept beyond the next bind().
std::vector<StateBehaviour*> Animator::all_behaviours() const {
    std::vector<StateBehaviour*> out;
    for (const Layer& l : layers_)
        for (const StatePlan& s : l.states)
            for (const auto& b : s.behaviours) out.push_back(b.get());
    return out;
}

// ---- the update -----------------------------------------------------------------------------

void Animator::tick() {
    const Runtime& rt = runtime();
    step(clock_ == AnimationClock::Scaled ? rt.delta_time() : rt.unscaled_delta_time());
}

// Steps by hand with the caller's own time, using neither clock, and does nothing while the
// animator is inactive or disabled.
void Animator::advance(float seconds) {
    if (!active_and_enabled() || !std::isfinite(seconds)) return;
    step(seconds);
}

void Animator::step(float dt) {
    if (!controller_ || layers_.empty()) return;
    const auto keep = controller_;  // event handlers may replace it
    const uint64_t epoch = epoch_;
    ++pass_depth_;
    const float scaled = dt * speed_;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        step_layer(static_cast<int>(i), scaled);
        // A callback rebound, reset or disabled the animator, so the remaining layers are not
        // stepped with this time.
        if (epoch_ != epoch || !active_and_enabled()) break;
    }
    // A handler may call advance() and nest passes. Layers replaced meanwhile are freed only when
    // the outermost pass ends, because outer calls may still be running on them.
    if (--pass_depth_ == 0) retired_.clear();
}

void Animator::step_layer(int li, float dt) {
    const uint64_t epoch = epoch_;
    const auto index = static_cast<std::size_t>(li);
    // Delivers what was queued since the last update before time moves, so on_enter comes ahead of
    // the state's first clip events. False means the layers may have been replaced.
    if (!flush_notices(li)) return;
    if (layers_[index].current.state < 0) return;
    // Read after the flush, so state changes made by those callbacks count as the starting point
    // and only later ones stop this step.
    const uint32_t generation = layers_[index].generation;
    auto moved = [&] {
        // The epoch is compared first: after a rebind there may be fewer layers, and the index
        // must not be used.
        return epoch_ != epoch || layers_[index].generation != generation || !active_and_enabled();
    };

    // Time and clip events.
    if (!advance_playhead(li, layers_[index].current, dt) || moved()) return;
    if (layers_[index].next.state >= 0 && (!advance_playhead(li, layers_[index].next, dt) || moved())) return;

    Layer& l = layers_[index];
    // A transition finishes no sooner than the update after the one that started it.
    if (l.next.state >= 0) {
        // Blend time follows the animator's speed but not the states' own speeds, and grows when
        // playing backwards too. With a duration of 0.5 and steps of 0.2 it reaches 0.6 and ends
        // on the third update.
        l.elapsed += std::fabs(dt);
        if (l.elapsed >= l.duration) finish_transition(l);
    }
    // No controller transition is looked for during a blend, so only code can interrupt one. When
    // a blend has just ended, the new current state may start its own transition in the same
    // update.
    if (l.next.state < 0) try_transitions(li);
    // Curves come after the transition checks, so conditions see the values written by the
    // previous update. A curve also overwrites what code set on its parameter.
    apply_curves(l);

    // Exits and enters caused by this update go out before any on_tick, so a state is not ticked
    // ahead of its enter.
    if (!flush_notices(li)) return;
    tick_behaviours(li);
}

bool Animator::advance_playhead(int li, Playhead& head, float dt) {
    Layer& l = layers_[static_cast<std::size_t>(li)];
    const StatePlan& s = l.states[static_cast<std::size_t>(head.state)];
    // Seconds become a share of the state's length: 0.1 s at speed 2 in a 4 s state adds 0.05.
    // Time is not wrapped or clamped, so its whole part counts cycles.
    const double step = static_cast<double>(dt) * static_cast<double>(state_speed(s)) / s.length;
    head.previous = head.time;
    // The first advance clears fresh, so first_step cannot be set in later updates;
    // exit_time_reached() relies on this.
    head.first_step = head.fresh;
    head.fresh = false;
    // A step that is not finite, as division by zero gives, leaves the time where it was.
    if (std::isfinite(step)) head.time += step;
    // Events fire only when moving forward.
    if (!(step > 0.0) || !s.def->clip || s.def->clip->events().empty() || (li != 0 && l.weight <= 0.0f))
        return true;

    const uint64_t epoch = epoch_;
    const uint32_t generation = l.generation;
    bool intact = true;
    // The range includes its start but not its end, and the next update starts where this one
    // ended, so a mark on the border fires once. In a looping state, going from 0.9 to 1.2 fires
    // an event at 0.95 and then one at 0.1.
    s.def->clip->visit_events(head.previous, head.time, s.loop, [&](const ClipEvent& e) {
        deliver_clip_event(object(), e);
        // Checked after each handler: if it changed the state, the remaining events belong to a
        // playhead that is no longer in use.
        intact = epoch_ == epoch && layers_[static_cast<std::size_t>(li)].generation == generation &&
                 active_and_enabled();
        return intact;
    });
    return intact;
}

bool Animator::exit_time_reached(const StatePlan& s, const Playhead& head, float exit_time) const {
    if (!std::isfinite(exit_time)) return false;
    const double e = exit_time;
    // Without looping, a passed exit time stays reached, so the transition can wait for its
    // conditions.
    if (!s.loop) return head.time >= e;
    // Looping: the update that crosses the mark, once per loop below 1, once in all above.
    const double mark = e < 1.0 ? std::floor(head.time - e) + e : e;
    // With exit time 0.75 and time going from 1.7 to 1.8, the mark is 1.75 and counts; going on to
    // 1.9 gives 1.75 again, now behind. At time 0.3 the mark is -0.25, so the first cycle has not
    // reached it.
    if (mark < 0.0 || mark > head.time) return false;
    // A mark exactly at previous was counted by the update before. The first update has none
    // before it, so entering at 0.5 with exit time 0.5 must count here.
    return mark > head.previous || (head.first_step && mark >= head.previous);
}

bool Animator::transition_ready(const Layer& l, const TransitionPlan& plan) const {
    const Transition& t = *plan.def;
    // Exit time and conditions must hold in the same update. A looping state whose conditions fail
    // at the mark waits for the next loop, or misses its chance if the exit time is 1 or more.
    if (t.has_exit_time &&
        !exit_time_reached(l.states[static_cast<std::size_t>(l.current.state)], l.current, t.exit_time))
        return false;
    for (const ConditionPlan& c : plan.conditions) {
        // This parameter was not found when binding, so the condition can never be met.
        if (c.parameter < 0) return false;
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        float x = 0.0f;
        switch (v.type) {
            case ParameterType::Float:
                x = v.f;
                break;
            case ParameterType::Int:
                // All types are compared as floats, so integers beyond 16777216 may lose their
                // last digits.
                x = static_cast<float>(v.i);
                break;
            case ParameterType::Bool:
            case ParameterType::Trigger:
                x = v.b ? 1.0f : 0.0f;
                break;
        }
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::IsTrue:
                holds = x != 0.0f;
                break;
            case ConditionMode::IsFalse:
                holds = x == 0.0f;
                break;
            case ConditionMode::Greater:
                holds = x > c.threshold;
                break;
            case ConditionMode::Less:
                holds = x < c.threshold;
                break;
            case ConditionMode::Equal:
                // An exact comparison with no tolerance, which suits whole numbers better than
                // computed floats.
                holds = x == c.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = x != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Starts at most one transition. Any-state transitions are tried before the current state's own,
// and the first ready one wins, so listing order decides between several.
bool Animator::try_transitions(int li) {
    Layer& l = layers_[static_cast<std::size_t>(li)];
    const TransitionPlan* chosen = nullptr;
    for (const TransitionPlan& t : l.any_state) {
        // Without this, an any-state transition whose condition stays true would keep blending the
        // state into itself.
        if (t.to == l.current.state && !t.def->can_target_self) continue;
        if (transition_ready(l, t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen)
        for (const TransitionPlan& t : l.states[static_cast<std::size_t>(l.current.state)].transitions)
            if (transition_ready(l, t)) {
                chosen = &t;
                break;
            }
    if (!chosen) return false;

    // Only the chosen transition uses up its triggers; those tested by refused ones stay set for
    // later updates. Ids are valid here, because a negative one would have been refused.
    for (const ConditionPlan& c : chosen->conditions) {
        Value& v = values_[static_cast<std::size_t>(c.parameter)];
        if (v.type == ParameterType::Trigger) v.b = false;
    }
    const Transition& t = *chosen->def;
    float seconds = std::isfinite(t.duration) ? std::max(0.0f, t.duration) : 0.0f;
    // Here t.duration is a fraction of the state being left: 0.25 of a 2 second state is 0.5
    // seconds.
    if (!t.duration_in_seconds)
        seconds *= static_cast<float>(l.states[static_cast<std::size_t>(l.current.state)].length);
    const float offset = std::isfinite(t.offset) ? std::max(0.0f, t.offset) : 0.0f;
    begin_transition(li, chosen->to, seconds, offset);
    return true;
}

// The current state's curves are written in full first, and the next state's are then blended over
// them, so the order of the two loops matters.
void Animator::apply_curves(Layer& l) {
    if (l.current.state < 0) return;
    const StatePlan& cur = l.states[static_cast<std::size_t>(l.current.state)];
    for (const CurvePlan& c : cur.curves)
        values_[static_cast<std::size_t>(c.parameter)].f =
            c.curve->evaluate(static_cast<float>(cycle_position(l.current.time, cur.loop)));
    if (l.next.state < 0) return;
    const StatePlan& nxt = l.states[static_cast<std::size_t>(l.next.state)];
    const float w = l.duration > 0.0f ? maths::clamp01(l.elapsed / l.duration) : 1.0f;
    for (const CurvePlan& c : nxt.curves) {
        float& v = values_[static_cast<std::size_t>(c.parameter)].f;
        // Blends from what the parameter holds now, which is the current state's curve value if it
        // drives the same one. With 0 there, 1 from the next state and 0.1 of 0.4 seconds elapsed,
        // the result is 0.25.
        v = maths::lerp(v, c.curve->evaluate(static_cast<float>(cycle_position(l.next.time, nxt.loop))), w);
    }
}

bool Animator::flush_notices(int li) {
    const uint64_t epoch = epoch_;
    const auto index = static_cast<std::size_t>(li);
    // Callbacks may queue more notices, which this loop also takes in order. Past the limit the
    // rest stay queued for the next flush.
    for (int n = 0; n < kMaxNoticesPerFlush && !layers_[index].notices.empty(); ++n) {
        Layer& l = layers_[index];
        // Copied and removed before any callback, since a callback can add to or erase from this
        // list.
        const Notice notice = l.notices.front();
        l.notices.erase(l.notices.begin());
        if (notice.kind == NoticeKind::Enter) {
            // Marked before on_enter runs, so a behaviour that leaves the state from inside
            // on_enter still causes an exit notice.
            if (l.current.state == notice.state && !l.current.entered)
                l.current.entered = true;
            else if (l.next.state == notice.state && !l.next.entered)
                l.next.entered = true;
        }
        const StatePlan& s = l.states[static_cast<std::size_t>(notice.state)];
        if (s.behaviours.empty()) continue;
        const StateView v = view_at(l, notice.state, notice.time);
        // A behaviour that changes the state does not cut this loop short: the state's other
        // behaviours still get the same notice. Only a rebind or reset stops it.
        for (std::size_t b = 0; b < s.behaviours.size(); ++b) {
            StateBehaviour* behaviour = s.behaviours[b].get();
            guarded([&] {
                if (notice.kind == NoticeKind::Enter)
                    behaviour->on_enter(*this, v, li);
                else
                    behaviour->on_exit(*this, v, li);
            });
            if (epoch_ != epoch) return false;
        }
    }
    return true;
}

void Animator::tick_behaviours(int li) {
    const uint64_t epoch = epoch_;
    const auto index = static_cast<std::size_t>(li);
    const uint32_t generation = layers_[index].generation;
    for (int which = 0; which < 2; ++which) {
        const Layer& l = layers_[index];
        const Playhead& head = which == 0 ? l.current : l.next;
        // During a blend both states are ticked. One whose enter is still queued, as after a flush
        // that hit its limit, is passed over until that has gone out.
        if (head.state < 0 || !head.entered) continue;
        const StatePlan& s = l.states[static_cast<std::size_t>(head.state)];
        if (s.behaviours.empty()) continue;
        const StateView v = view(l, head);
        for (std::size_t b = 0; b < s.behaviours.size(); ++b) {
            StateBehaviour* behaviour = s.behaviours[b].get();
            guarded([&] { behaviour->on_tick(*this, v, li); });
            // Unlike notices, ticks stop as soon as code changes the state, since the playhead
            // they describe has been replaced.
            if (epoch_ != epoch || layers_[index].generation != generation) return;
        }
    }
}

}  // namespace engine
