#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Object;
class Runtime;
class Transform;

// Base of every component. Its hooks follow the lifecycle rules of the Runtime:
// awake once when its object is first active in hierarchy, on_enable/on_disable whenever
// enabled-and-active changes, start once before its first update, on_destroy only if awoken.
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, on an object active in hierarchy, and not being destroyed.
    bool active_and_enabled() const;
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroying() const { return destroying_; }
    // A mark that a module puts on the components it mirrors (the physics world on its colliders
    // and bodies), so its hot paths tell them apart without a dynamic_cast. 0 for none.
    uint8_t mirror_mark() const { return mirror_mark_; }
    void set_mirror_mark(uint8_t mark) { mirror_mark_ = mark; }
    uint64_t creation_seq() const { return seq_; }

    // Short type name without namespaces ("HealthManager").
    std::string type_name() const;

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void start() {}
    virtual void on_destroy() {}

    // Methods reachable by name: delayed calls and clip events. A name may be registered with no
    // argument, an int argument and a text argument, each form on its own.
    void expose(std::string name, std::function<void()> method);
    void expose(std::string name, std::function<void(int)> method);
    void expose(std::string name, std::function<void(const std::string&)> method);
    bool has_method(std::string_view name) const;
    bool has_int_method(std::string_view name) const;
    bool has_text_method(std::string_view name) const;
    // Calls the named method inside an error boundary; false when the name is not registered.
    bool call_method(std::string_view name);
    bool call_method(std::string_view name, int argument);
    bool call_method(std::string_view name, const std::string& argument);

    // Routines owned by this component: they stop when its object is deactivated or the
    // component is destroyed, not when it is disabled.
    RoutineHandle start_routine(Routine routine);
    void stop_routine(RoutineHandle& handle);
    void stop_all_routines();

    // Delayed calls of exposed methods by name, in game time. Unknown names do nothing.
    void invoke(std::string_view name, double seconds);
    void invoke_repeating(std::string_view name, double delay, double rate);
    void cancel_invoke(std::string_view name);
    void cancel_invoke();
    bool is_invoking(std::string_view name) const;
    bool is_invoking() const;

    // Lookups relative to this component's object.
    template <class T>
    T* get() const;
    template <class T>
    T* get_in_children(bool include_inactive = false) const;
    template <class T>
    T* get_in_parent(bool include_inactive = false) const;

private:
    friend class Object;
    friend class Runtime;
    friend class RoutineScheduler;

    struct NamedMethod {
        std::string name;
        std::function<void()> plain;
        std::function<void(int)> with_int;
        std::function<void(const std::string&)> with_text;
    };
    const NamedMethod* find_method(std::string_view name) const;

    Object* object_ = nullptr;
    uint64_t seq_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool start_queued_ = false;
    bool enabled_delivered_ = false;  // whether on_enable was the last of on_enable/on_disable
    bool destroying_ = false;
    uint8_t mirror_mark_ = 0;
    bool is_script_ = false;
    int live_routines_ = 0;
    std::size_t registry_index_ = 0;
    std::size_t script_index_ = 0;
    std::vector<NamedMethod> methods_;
};

}  // namespace engine
