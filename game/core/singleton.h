#pragma once

#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/type_name.h"

// Base of every manager: one lazily found scene instance per manager type. The cache lives in
// the launch (a new Runtime starts empty) and empties itself when its object is destroyed.
template <class T>
class Singleton : public engine::Script {
public:
    static T& Instance() {
        engine::Ref<T>& reference = Reference();
        if (!reference) reference = engine::Runtime::current().find_first<T>();
        if (!reference)
            throw engine::MissingReferenceError("The singleton reference to a " + T::singleton_name() +
                                                " does not found!");
        return *reference;
    }

    static bool HasReference() {
        engine::Ref<T>& reference = Reference();
        if (reference) return true;
        reference = engine::Runtime::current().find_first<T>();
        return static_cast<bool>(reference);
    }

    // For callers that go on without the manager: the scene's manager, or null once the line
    // saying it is missing has been logged.
    static T* find_or_log(engine::LogLevel level, std::string_view missing) {
        if (HasReference()) return &Instance();
        engine::log::write(level, missing);
        return nullptr;
    }

    // The name the missing-reference error gives; a base that stands for another class says so.
    static std::string singleton_name() { return engine::short_type_name<T>(); }

protected:
    struct Slot {
        engine::Ref<T> reference;
    };
    static engine::Ref<T>& Reference() { return engine::Runtime::current().class_state<Slot>().reference; }
};

// Base of a manager that lower layers reach through Port, a Singleton<Port> declaring what they
// may call: the manager and the port share one cached reference, so both find the same object.
template <class T, class Port>
class SingletonThrough : public Port {
public:
    static T& Instance() { return static_cast<T&>(Port::Instance()); }
    static T* find_or_log(engine::LogLevel level, std::string_view missing) {
        return static_cast<T*>(Port::find_or_log(level, missing));
    }
};
