#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Runtime;
class TrailRenderer;

// Samples every enabled trail once per frame, after late update, in the order they were enabled.
class TrailSystem {
public:
    explicit TrailSystem(Runtime& runtime);
    TrailSystem(const TrailSystem&) = delete;
    TrailSystem& operator=(const TrailSystem&) = delete;

    void add(TrailRenderer& trail);
    void remove(TrailRenderer& trail);

private:
    void run();

    Runtime& runtime_;
    std::vector<TrailRenderer*> trails_;
    bool holes_ = false;
};

}  // namespace engine
