#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/nav/nav_path.h"

namespace engine {
class NavAgent;
class NavMesh;
class Transform;
}  // namespace engine
class Custom_Combo_AI_Attack_Type_1;
class Custom_Combo_AI_Type_1;
class Custom_Range_AI_Attack_Type_1;
class Custom_Range_AI_Type_1;

// One waypoint, set relative to where the creep stands and faces when it sets off for it.
struct PatrolData {
    enum class Direction : int32_t {
        Forward = 0,
        Backward = 1,
        Left = 2,
        Right = 3,
        ForwardLeft = 4,
        ForwardRight = 5,
        BackwardLeft = 6,
        BackwardRight = 7,
    };

    Direction direction = Direction::Forward;
    float distance = 5.0f;
    float arrived_waypoint_rest_time = 3.0f;
    float current_point_distance_between_target_point = 0.0f;
    // The waypoint that follows; one outside the list means the first.
    int32_t next_waypoint_index = 0;

    // The way to walk from a facing; diagonals are unit length.
    engine::Vec3 direction_from(const engine::Transform& self) const;
    // The point on the mesh nearest the waypoint (within its distance), else the raw point.
    engine::Vec3 GetTargetPosition(const engine::Transform& self, const engine::NavMesh* mesh) const;
};

// Walks an idle creep along a chain of waypoints, resting at each. It stands aside while the
// brain it serves chases.
class Patrol : public engine::Script {
public:
    std::vector<PatrolData> patrolPoints;
    // The brain it serves; one of them is set.
    engine::Ref<Custom_Combo_AI_Type_1> custom_Melee_Combo_AI_Type_1;
    engine::Ref<Custom_Range_AI_Type_1> custom_range_AI_Type_1;
    engine::Ref<Custom_Combo_AI_Attack_Type_1> custom_melee_combo_AI_Attack_Type_1;
    engine::Ref<Custom_Range_AI_Attack_Type_1> custom_Range_AI_Attack_Type_1;
    bool isChasing = false;
    int32_t currentPoint = 0;
    bool patrol_on_off = false;
    // patrol_on_off as the scene made it; the pool reset goes back to it.
    bool original_patrol_state = false;
    engine::Vec3 currentTargetPosition{0.0f};
    // Walking toward a waypoint: false while resting or while the brain chases.
    bool partolling = false;
    float current_rest_time = 0.0f;

    void awake() override;
    void start() override;
    void update() override;

    void reset();
    void stop_patrol();
    void continue_patrol();

    // Remaining path at which a waypoint counts as reached.
    static constexpr float kArrivedDistance = 1.5f;

private:
    template <class Brain>
    bool patrol_for(Brain& brain, bool ranged);
    // The target of a waypoint, replaced when the agent cannot reach it. The ranged creep
    // reports an unreachable first waypoint.
    engine::Vec3 checked_target(int32_t index, bool report_unreachable);
    engine::NavAgent* path_agent() const;
    int32_t valid_index(int32_t index) const;

    engine::NavPath path_;
};
