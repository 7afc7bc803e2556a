#pragma once

#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine
class AI_Health;
class AI_Health_Creep;
class Custom_Combo_AI_Attack_Type_1;
class Custom_Slender_AI_Attack_IO_Type_1;
class Info_TAG;

// The brain of the AI-against-AI fights, in every game: it keeps the nearest live character
// tagged "AI" of another faction as its opponent, walks to it and punches it with the attack
// beside it. No aggro, no view cone and no patrol; the fight switch turns it on.
class Custom_Slender_AI_IO_Type_1 : public engine::Script {
public:
    // An opponent candidate and how far it was when it was listed.
    struct AIDistanceInfo {
        engine::Ref<engine::Object> transform;
        float distance = 0.0f;
    };

    // Used instead of the punch when the brawler itself has creep health.
    engine::Ref<Custom_Combo_AI_Attack_Type_1> custom_Combo_AI_Attack_IO_Type_1;
    // Keeps the opponent until it dies instead of re-picking the nearest every frame.
    bool lock_enemy_until_dead = false;
    engine::Ref<Custom_Slender_AI_Attack_IO_Type_1> custom_Slender_AI_Attack_IO_Type_1;
    // The per-frame step runs only while this is set.
    bool on_off = false;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> animator;
    float chase_distance = 999.0f;
    float stop_distance = 2.0f;
    bool lockYAxis = true;
    engine::Ref<engine::Object> target;
    std::vector<AIDistanceInfo> foundAIs;
    engine::Ref<AI_Health> aI_Health;
    engine::Ref<AI_Health_Creep> aI_Health_creeps;
    engine::Ref<Info_TAG> aI_TAG;
    engine::Ref<engine::Object> closestOpponent;
    // Degrees per second, and easing rates of "SPEED".
    float rotate_speed = 250.0f;
    float chase_accleration = 8.0f;
    float stop_accleration = 8.0f;
    // Game seconds a new chase waits after the previous chase start.
    float blendDelay = 1.0f;
    float lastActionTime = 0.0f;
    bool isChasing = false;
    bool isInStopDistance = false;
    bool wasEnabled = false;
    // Dead fighters, never picked again.
    std::vector<engine::Ref<engine::Object>> ignoreList;
    float distanceBuffer = 2.0f;
    bool no_opponent = true;
    bool is_dead = false;
    engine::Ref<Custom_Slender_AI_IO_Type_1> custom_Slender_AI_IO_Type_1;

    void awake() override;
    void start() override;
    void update() override;

    // Back to a brain without an opponent and alive; the ignore list stays.
    void reset();
    // Brings a Player-role fighter back on its feet and into the fight.
    void revive();
    void chase();
    void stop_move();
    void FindOpponent();

    // How far the current opponent is; the largest float without one.
    float distance_to_opponent() const;

private:
    void step();
    void choose_opponent();
};
