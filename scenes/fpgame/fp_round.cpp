#include "scenes/fpgame/fp_round.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_melee_ai_1.h"
#include "game/combat/ai/custom_melee_ai_2.h"
#include "game/combat/ai/knockback_effect.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/flow/save_level_if_key_is_false.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/player/controller/health_ui_bar_2d_space_manager.h"

using namespace engine;

namespace scenes::fpgame {

namespace {

// Marks a chaser that has not fallen. Game time is not negative, so no real fall time can equal
// it.
constexpr float kStanding = -1.0f;

template <typename T>
void switch_off(Object& o) {
    if (auto* c = o.get<T>()) c->set_enabled(false);
}

}  // namespace

void FpArenaRound::start() {
    fell_at_.assign(chasers.size(), kStanding);
    if (health_bar) health_bar->init_health_bar_2d();
    if (clear_window) clear_window->set_active(false);
    if (continue_button)
        continue_button->add_listener(*this, [this] {
            if (next_scene.empty()) return;
            if (Transition_To_Target_Scene* cover = transition.get()) {
                cover->target_scene_name = next_scene;
                cover->transition();
            } else {
                runtime().scenes().load(next_scene);
            }
        });
}

// Switches off components instead of the object, so the body stays in the scene until update()
// hides it. The agent is stopped while it is still enabled.
void FpArenaRound::fall(Object& chaser) {
    switch_off<Custom_Melee_AI_1>(chaser);
    switch_off<Custom_Melee_AI_2>(chaser);
    switch_off<KnockbackEffect>(chaser);
    if (auto* agent = chaser.get<NavAgent>()) {
        agent->set_stopped(true);
        agent->set_enabled(false);
    }
    switch_off<Animator>(chaser);
    for (Collider* limb : chaser.get_all_in_children<Collider>()) limb->set_enabled(false);
}

void FpArenaRound::update() {
    const float now = runtime().time();
    for (std::size_t i = 0; i < chasers.size(); ++i) {
        Object* chaser = chasers[i].get();
        if (!chaser) continue;
        if (fell_at_[i] == kStanding) {
            const AI_Health* health = chaser->get<AI_Health>();
            if (!health || !health->isDead) continue;
            fell_at_[i] = now;
            ++fallen_;
            fall(*chaser);
        } else if (chaser->active_self() && now - fell_at_[i] >= corpse_time) {
            chaser->set_active(false);
        }
    }
    if (cleared_ || fallen_ < total()) return;
    cleared_ = true;
    if (levels) levels->level_complete();
    if (level_record)
        level_record->Save_LevelStatus(record_key.empty() ? runtime().scenes().active_name() : record_key);
    if (clear_window) clear_window->set_active(true);
}

}  // namespace scenes::fpgame
