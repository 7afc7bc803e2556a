#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class NavAgent;
class Object;
}  // namespace engine

// A navigation agent that keeps heading for a target.
class NavMeshAgent_Chase_Target : public engine::Script {
public:
    engine::Ref<engine::Object> target;
    float speed = 5.0f;
    engine::Ref<engine::NavAgent> agent;

    void start() override;
    void update() override;
};
