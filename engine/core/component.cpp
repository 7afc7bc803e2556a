/*
 * Keeps each component's table of methods callable by name, and forwards routines, delayed calls
 * and activity changes to the runtime reached through the owning object. expose() fills the table
 * with one entry per name, holding up to three call forms; call_method() looks up the form wanted
 * and runs it behind an error boundary. The forwarding methods dereference the owning object
 * without a test, so the component must be attached to one first.
 */
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/type_name.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Runtime& Component::runtime() const { return object_->runtime(); }
const std::string& Component::name() const { return object_->name(); }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an object there is no runtime to reach, so an unattached component only records the
    // flag.
    if (object_) runtime().refresh(*this);
}

bool Component::active_and_enabled() const {
    // object_ is tested before it is used, so an unattached component simply reads as inactive.
    return enabled_ && !destroying_ && object_ && object_->active_in_hierarchy() && !object_->destroying();
}

// typeid on the dereferenced object gives the most derived type, not Component.
std::string Component::type_name() const { return short_type_name(typeid(*this)); }

void Component::expose(std::string name, std::function<void()> method) {
    // Exposing the same form again replaces it and leaves the other forms alone: a plain and then
    // an int method under one name share a single entry.
    for (auto& m : methods_)
        if (m.name == name) {
            m.plain = std::move(method);
            return;
        }
    methods_.push_back({std::move(name), std::move(method), {}, {}});
}

void Component::expose(std::string name, std::function<void(int)> method) {
    for (auto& m : methods_)
        if (m.name == name) {
            m.with_int = std::move(method);
            return;
        }
    methods_.push_back({std::move(name), {}, std::move(method), {}});
}

void Component::expose(std::string name, std::function<void(const std::string&)> method) {
    for (auto& m : methods_)
        if (m.name == name) {
            m.with_text = std::move(method);
            return;
        }
    methods_.push_back({std::move(name), {}, {}, std::move(method)});
}

const Component::NamedMethod* Component::find_method(std::string_view name) const {
    for (const auto& m : methods_)
        if (m.name == name) return &m;
    return nullptr;
}

bool Component::has_method(std::string_view name) const {
    const auto* m = find_method(name);
    // An entry that holds only an int or text form is not enough here; the plain one must be set.
    return m && m->plain;
}

bool Component::has_int_method(std::string_view name) const {
    const auto* m = find_method(name);
    return m && m->with_int;
}

bool Component::has_text_method(std::string_view name) const {
    const auto* m = find_method(name);
    return m && m->with_text;
}

bool Component::call_method(std::string_view name, const std::string& argument) {
    const auto* m = find_method(name);
    if (!m || !m->with_text) return false;
    auto method = m->with_text;
    // The result of guarded() is dropped, so true means the form exists and was run, not that it
    // finished without throwing.
    guarded([&] { method(argument); });
    return true;
}

bool Component::call_method(std::string_view name) {
    const auto* m = find_method(name);
    if (!m || !m->plain) return false;
    auto method = m->plain;  // the method may re-register names and move the table
    guarded([&] { method(); });
    return true;
}

bool Component::call_method(std::string_view name, int argument) {
    const auto* m = find_method(name);
    if (!m || !m->with_int) return false;
    // Copied for the same reason as in the plain form: the entry may move or be replaced while the
    // method runs.
    auto method = m->with_int;
    guarded([&] { method(argument); });
    return true;
}

RoutineHandle Component::start_routine(Routine routine) { return runtime().routines().start(*this, std::move(routine)); }

void Component::stop_routine(RoutineHandle& handle) { handle.stop(); }

void Component::stop_all_routines() {
    // The count spares a component with no live routines the trip to the scheduler.
    if (live_routines_ > 0) runtime().routines().stop_all(*this);
}

// A single call is scheduled with a repeat rate of zero, so invoke_repeating() with rate 0 makes
// the same request.
void Component::invoke(std::string_view name, double seconds) { runtime().schedule_invoke(*this, name, seconds, 0.0); }

void Component::invoke_repeating(std::string_view name, double delay, double rate) {
    runtime().schedule_invoke(*this, name, delay, rate);
}

// The last argument chooses between matching the name and covering all of this component's delayed
// calls, where the name is left empty.
void Component::cancel_invoke(std::string_view name) { runtime().cancel_invokes(*this, name, false); }
void Component::cancel_invoke() { runtime().cancel_invokes(*this, {}, true); }
bool Component::is_invoking(std::string_view name) const { return runtime().has_invoke(*this, name, false); }
bool Component::is_invoking() const { return runtime().has_invoke(*this, {}, true); }

}  // namespace engine
