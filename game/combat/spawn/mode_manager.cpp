#include "game/combat/spawn/mode_manager.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/ai/game_type_check.h"
#include "game/combat/spawn/cover_loading_port.h"
#include "game/combat/spawn/monster_spawner.h"
#include "game/combat/spawn/spawn_steps.h"
#include "game/combat/spawn/ui_controll_hf.h"
#include "game/core/ui/ui_slide_in_out.h"

namespace {

// Gives the object behind a UI reference, or throws with the field's name so that an unassigned
// one can be found in the scene.
template <class T>
engine::Object& object_of(const engine::Ref<T>& part, const char* field) {
    if (!part) throw engine::NullReferenceError(std::string("Mode_Manager has no ") + field + ".");
    return part->object();
}

}  // namespace

// The first spawn attempt comes at once, so MonsterSpawner::init has to run earlier for it to use
// the farm's tag and limit.
void Mode_Manager::init() {
    if (currentMode != Mode::Farming) return;
    if (combat_ai::game_is(GameType::Harvoc_Fight)) MonsterSpawner::Instance().StartSpawningEnemies();
}

void Mode_Manager::switch_to_training_mode() {
    currentMode = Mode::Farming;
    start_cover();
    engine::log::info("Switched to training mode");
}

void Mode_Manager::switch_to_challenge_mode() {
    currentMode = Mode::Challenge;
    start_cover();
    engine::log::info("Switched to challenge mode");
}

// The field is cleared first, so an unassigned button or panel that throws further down leaves it
// already empty.
void Mode_Manager::handle_switch_model_when_loading() {
    MonsterSpawner::Instance().disableAllEnemies();
    UI_Controll_HF& panels = UI_Controll_HF::Instance();
    if (currentMode == Mode::Challenge) {
        // The button shown is the one leading to the other mode: in a challenge the training
        // button is visible and the challenge button hidden.
        object_of(switch_challenge_mode_button, "switch_challenge_mode_button").set_active(false);
        object_of(switch_traning_mode_button, "switch_traning_mode_button").set_active(true);
        spawn_steps::panel_slider(panels.enemy_info_ui, "enemy_info_ui").SlideBack();
    } else {
        object_of(switch_challenge_mode_button, "switch_challenge_mode_button").set_active(true);
        object_of(switch_traning_mode_button, "switch_traning_mode_button").set_active(false);
        spawn_steps::panel_slider(panels.fight_button_ui, "fight_button_ui").SlideTo();
        spawn_steps::panel_slider(panels.enemy_info_ui, "enemy_info_ui").SlideTo();
    }
    // Both mode-switch panels close whichever mode was chosen.
    object_of(switch_challenge_mode_ui, "switch_challenge_mode_ui").set_active(false);
    object_of(switch_traning_mode_ui, "switch_traning_mode_ui").set_active(false);
}

void Mode_Manager::start_cover() { CoverLoadingPort::Instance().start_loading(); }
