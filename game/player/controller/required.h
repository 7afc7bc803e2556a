#pragma once

#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/ref.h"

namespace Brask::Player {

// A scene reference the step cannot go on without. An empty one raises the null-reference error
// that ends the hook it was asked in; the engine logs it and the frame goes on.
template <class T>
T& required(const engine::Ref<T>& reference, std::string_view what) {
    T* target = reference.get();
    if (!target) throw engine::NullReferenceError(std::string(what) + " is not set");
    return *target;
}

template <class T>
T& required(T* target, std::string_view what) {
    if (!target) throw engine::NullReferenceError(std::string(what) + " is not set");
    return *target;
}

}  // namespace Brask::Player
