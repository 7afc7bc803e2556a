#pragma once

#include <functional>

#include "engine/core/script.h"

namespace scenes {

// Scene data's binding of a start-up operation that the scene builder must not run itself: it
// runs once, when its object first starts, after the scene-loaded notification of the scene it
// was built in.
class StartCall : public engine::Script {
public:
    std::function<void()> call;

    void start() override;
};

}  // namespace scenes
