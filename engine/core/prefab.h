#pragma once

#include <functional>
#include <string>

namespace engine {

class Object;

// A named builder of a fresh hierarchy. Instantiating runs the builder on a new root object;
// live objects are never copied.
struct Prefab {
    std::string name;
    std::function<void(Object& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
