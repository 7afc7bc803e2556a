#include "scenes/dustrel/dustrel_autopilot.h"

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_event.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_state.h"
#include "engine/media/camera.h"
#include "engine/nav/nav_agent.h"
#include "engine/ui/button.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/spawn/fight.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/progression/leaderboard/leader_board_manager.h"
#include "scenes/dustrel/dustrel_scenes.h"

using namespace engine;

namespace scenes::dustrel {

namespace {

// About the time a throw takes from the camera to the enemy line, seconds.
constexpr float kFlightLead = 0.5f;

}  // namespace

void DustrelAutopilot::update() {
    if (covered() || !Fight::HasReference() || !LevelManager_TransitionType::HasReference()) {
        reading_ = 0.0f;
        return;
    }
    auto& levels = LevelManager_TransitionType::Instance();
    Fight& fight = Fight::Instance();
    Button* fight_button = nullptr;
    if (Object* hud = runtime().find_object("Fight_Button")) fight_button = hud->get<Button>();

    Button* board_next = Leader_Board_Manager::HasReference()
                             ? Leader_Board_Manager::Instance().leader_board_continue_button.get()
                             : nullptr;
    if (board_next && board_next->is_interactable()) {
        press_after(board_next, leaderboard_pause);
        return;
    }
    Button* pass_next = levels.level_continue_button.get();
    if (pass_next && pass_next->is_interactable()) {
        press_after(pass_next, reading_pause);
        return;
    }
    if (!fight.is_on_fight) {
        press_after(fight_button, reading_pause);
        return;
    }
    const bool passed = levels.currentEnemiesDeathCount >= levels.GetCurrentLevelTotalEnemies();
    if (!passed) throw_at_enemy();
    if (!passed && !heroes_standing()) {
        press_after(levels.reloadButton.get(), reading_pause);
        return;
    }
    reading_ = 0.0f;
}

bool DustrelAutopilot::press_after(Button* button, float pause) {
    // Unscaled time keeps the pause running when the game's time scale is 0.
    reading_ += runtime().unscaled_delta_time();
    // A missing button or a refused click leaves the timer as it is, so the press is tried again
    // on the next frame without a new pause.
    if (reading_ < pause || !button || !button->click()) return false;
    reading_ = 0.0f;
    return true;
}

void DustrelAutopilot::throw_at_enemy() {
    since_throw_ += runtime().unscaled_delta_time();
    if (since_throw_ < throw_interval) return;
    const Camera* camera = Camera::main_camera(runtime());
    if (!camera) return;
    for (const AI_Health* fighter : runtime().find_all<AI_Health>()) {
        const Info_TAG* tag = fighter->get<Info_TAG>();
        if (fighter->isDead || !tag || tag->roletype != Info_TAG::role::Enemy) continue;
        // Ahead of a walking target by the throw's flight, and at the head, so the throw's drop
        // brings it down onto the body.
        Vec3 aim = fighter->transform().position() + Vec3{0.0f, 1.8f, 0.0f};
        if (const NavAgent* agent = fighter->get<NavAgent>()) aim += agent->velocity() * kFlightLead;
        const Vec3 on_screen = camera->world_to_screen(aim);
        if (on_screen.z <= 0.0f) continue;
        // A finger of its own each time, lifted two frames later: a tap.
        const int finger = taps_ % 4;
        taps_ = maths::saturating_add(taps_, 1);
        InputFeed& feed = InputState::of(runtime()).feed();
        feed.touch_begin(finger, Vec2{on_screen.x, on_screen.y});
        feed.push(InputEvent::touch_end(finger), 2);
        since_throw_ = 0.0f;
        return;
    }
}

bool DustrelAutopilot::covered() const {
    for (const Transition_To_Target_Scene* t : runtime().find_all<Transition_To_Target_Scene>())
        if (transition_running(*t)) return true;
    return false;
}

// Fighters without a tag are skipped, and a scene with no fighters counts as no hero standing.
bool DustrelAutopilot::heroes_standing() const {
    for (const AI_Health* fighter : runtime().find_all<AI_Health>()) {
        const Info_TAG* tag = fighter->get<Info_TAG>();
        if (!fighter->isDead && tag && tag->roletype == Info_TAG::role::Player) return true;
    }
    return false;
}

}  // namespace scenes::dustrel
