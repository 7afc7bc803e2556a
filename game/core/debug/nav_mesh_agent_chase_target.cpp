#include "game/core/debug/nav_mesh_agent_chase_target.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_agent.h"

void NavMeshAgent_Chase_Target::start() {
    agent = get<engine::NavAgent>();
    if (agent) agent->set_speed(speed);
}

void NavMeshAgent_Chase_Target::update() {
    if (target && agent) agent->set_destination(target->transform().position());
}
