/*
 * Moves a creep between waypoints on behalf of a melee or a ranged brain. start sets the first
 * target; update then hands the brain to patrol_for, which walks its agent there, rests, and gets
 * the next target from checked_target. Targets are worked out from where the creep stands at that
 * moment, so one list can lead to different places. partolling and current_rest_time carry the
 * walking or resting state from frame to frame, and patrol_on_off gates the whole update.
 */
#include "game/combat/ai/patrol.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "game/combat/ai/brain_motion.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_range_ai_type_1.h"

namespace {
// Scaled by the frame time before use, so a 0.02 s frame allows a turn of 3.6.
constexpr float kSteeringTurnRate = 180.0f;
}  // namespace

engine::Vec3 PatrolData::direction_from(const engine::Transform& self) const {
    const engine::Vec3 forward = self.forward();
    const engine::Vec3 right = self.right();
    switch (direction) {
        case Direction::Forward:
            return forward;
        case Direction::Backward:
            return -forward;
        case Direction::Left:
            return -right;
        case Direction::Right:
            return right;
        case Direction::ForwardLeft:
            // forward - right is about 1.41 long, so without normalizing a distance of 5 would put
            // the waypoint about 7.07 away.
            return engine::maths::normalize_safe(forward - right);
        case Direction::ForwardRight:
            return engine::maths::normalize_safe(forward + right);
        case Direction::BackwardLeft:
            return engine::maths::normalize_safe(-forward - right);
        case Direction::BackwardRight:
            return engine::maths::normalize_safe(right - forward);
    }
    return forward;
}

engine::Vec3 PatrolData::GetTargetPosition(const engine::Transform& self, const engine::NavMesh* mesh) const {
    const engine::Vec3 point = self.position() + direction_from(self) * distance;
    engine::NavSample sample;
    // The waypoint's own distance doubles as the search radius. A missing or unready mesh ends in
    // the same error and raw point as a failed search.
    if (mesh && mesh->ready() && mesh->sample_position(point, distance, sample)) return sample.position;
    engine::log::error("No valid NavMesh position found near target point!");
    return point;
}

void Patrol::awake() {
    // Taken at creation, so a pooled copy reset before its first frame still knows the scene's
    // setting.
    original_patrol_state = patrol_on_off;
}

void Patrol::start() {
    if (patrolPoints.empty()) return;
    currentTargetPosition =
        checked_target(valid_index(currentPoint), static_cast<bool>(custom_range_AI_Type_1));
    if (engine::NavAgent* agent = path_agent()) agent->set_destination(currentTargetPosition);
}

void Patrol::reset() { patrol_on_off = original_patrol_state; }

void Patrol::stop_patrol() {
    if (custom_Melee_Combo_AI_Type_1 && custom_Melee_Combo_AI_Type_1->agent)
        custom_Melee_Combo_AI_Type_1->agent->clear_path();
    partolling = false;
    patrol_on_off = false;
}

void Patrol::continue_patrol() {
    const Custom_Combo_AI_Type_1* brain = custom_Melee_Combo_AI_Type_1.get();
    // A patrol resumes only for a melee brain that is switched on and not chasing; otherwise both
    // flags stay as they are.
    if (!brain || !brain->on_off || brain->isInChasingDistance) return;
    patrol_on_off = true;
    partolling = true;
}

int32_t Patrol::valid_index(int32_t index) const {
    // An empty list also gives 0, so callers must check for waypoints before indexing with the
    // result.
    return index >= 0 && static_cast<std::size_t>(index) < patrolPoints.size() ? index : 0;
}

engine::NavAgent* Patrol::path_agent() const {
    if (custom_range_AI_Type_1 && custom_range_AI_Type_1->agent) return custom_range_AI_Type_1->agent.get();
    if (custom_Melee_Combo_AI_Type_1 && custom_Melee_Combo_AI_Type_1->agent)
        return custom_Melee_Combo_AI_Type_1->agent.get();
    return nullptr;
}

engine::Vec3 Patrol::checked_target(int32_t index, bool report_unreachable) {
    const engine::NavMesh* mesh = runtime().system<engine::NavWorld>().mesh_for(object());
    const engine::Vec3 target =
        patrolPoints[static_cast<std::size_t>(index)].GetTargetPosition(transform(), mesh);
    engine::NavAgent* agent = path_agent();
    // Without an agent there is nothing to test, so the target stands. A partial path counts as
    // unreachable.
    if (!agent || (agent->calculate_path(target, path_) && path_.complete())) return target;
    if (report_unreachable) engine::log::error("Initial target point is not reachable!");
    engine::NavSample sample;
    // The second search reaches two agent heights around the target: 4 units for an agent 2 high.
    if (mesh && mesh->ready() && mesh->sample_position(target, 2.0f * agent->height(), sample))
        return sample.position;
    // With no mesh point either, the creep targets its own position, so it stays put and rests
    // before trying the next waypoint.
    return transform().position();
}

// Runs one frame of walking or resting. It returns false while the brain chases, which also makes
// update skip the ranged brain.
template <class Brain>
bool Patrol::patrol_for(Brain& brain, bool ranged) {
    const float dt = runtime().delta_time();
    if (brain.on_off && brain.isInChasingDistance) {
        partolling = false;
        // Clearing the timer means a rest interrupted by a chase starts again from zero.
        current_rest_time = 0.0f;
        return false;
    }
    engine::NavAgent* agent = brain.agent.get();
    if (agent && agent->active_and_enabled()) {
        if (agent->remaining_distance() <= kArrivedDistance) {
            brain.stop_move();
            partolling = false;
        } else {
            if (!partolling) {
                partolling = true;
                current_rest_time = 0.0f;
            }
            combat_ai::turn_towards(transform(), agent->steering_target() - transform().position(),
                                    kSteeringTurnRate * dt);
            if (agent->remaining_distance() < agent->radius()) agent->clear_path();
            brain.chase();
            // The destination is set again on each walking frame because a chase, or the
            // clear_path above, may have left the agent without this one.
            agent->set_destination(currentTargetPosition);
        }
    }
    // Arrival above clears partolling, so the rest starts counting in the same frame. With the
    // default 3 s and frames of 0.5 s, the sixth frame moves on.
    if (!partolling && !patrolPoints.empty()) {
        current_rest_time += dt;
        const PatrolData& finished = patrolPoints[static_cast<std::size_t>(valid_index(currentPoint))];
        if (current_rest_time >= finished.arrived_waypoint_rest_time) {
            // Copied for the log line; finished keeps referring to the waypoint being left even
            // after currentPoint changes.
            const float rested = finished.arrived_waypoint_rest_time;
            current_rest_time = 0.0f;
            currentPoint = valid_index(finished.next_waypoint_index);
            currentTargetPosition = checked_target(currentPoint, false);
            if (agent) agent->set_destination(currentTargetPosition);
            partolling = true;
            if (ranged)
                engine::log::info("AI has stopped at the waypoint for " + engine::text::float_text(rested) +
                                  " seconds.");
        }
    }
    return true;
}

void Patrol::update() {
    if (!patrol_on_off) return;
    if (custom_Melee_Combo_AI_Type_1 && !patrol_for(*custom_Melee_Combo_AI_Type_1, false)) return;
    if (custom_range_AI_Type_1) patrol_for(*custom_range_AI_Type_1, true);
}
