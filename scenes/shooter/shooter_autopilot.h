#pragma once

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Object;
}

namespace scenes::shooter {

// The demo player of the shooter: on the menu it buys a stat level when it can afford one and
// presses play; in a level it turns toward the
// nearest live creep, fires, reloads when the magazine is out, backs off when a creep is close,
// takes the first card of a skill offer, asks for the refill ad when the ammunition runs out (and
// retries the level when no refill comes), watches the revive ad the first time it falls in a
// level, presses the loot boost at the start of every odd level, and once the level ends asks for
// the double reward (where the boost has not already spent that ad) and presses continue or retry. It only
// uses what a person could: the keyboard feed and the operations the buttons call.
class ShooterAutopilot : public engine::Script {
public:
    // A creep nearer than this is backed away from.
    float retreat_distance = 3.5f;
    // How long a result stays on screen before the button is pressed, seconds.
    float result_pause = 1.5f;
    // How long the out-of-ammunition window waits for the refill ad to pay before retrying, seconds.
    float ad_patience = 10.0f;

    void update() override;

private:
    void menu();
    void fight();
    void after_level(bool cleared);
    // Each answers its window once it has been read; true while the window is up.
    bool out_of_ammunition();
    bool revive_offer();
    // Takes the first card of an open skill offer once it has been read; true while one is open.
    bool skill_offer();
    // On the menu, buys the dearest stat level the wallet affords, once.
    void shop();
    // In the debug scene: pauses and resumes once, draws once, asks the creeps' animators, and
    // taps the kill button its ten times.
    void debug_tools();
    // Presses the HUD's boost once, at the start of an odd level.
    void boost();
    // Asks for the double reward once on a cleared level; true while its ad is still paying.
    bool double_reward();
    engine::Object* nearest_creep(float& distance) const;
    void hold_back(bool on);

    float idle_ = 0.0f;
    float reading_ = 0.0f;
    float ammo_window_for_ = 0.0f;
    float revive_offer_for_ = 0.0f;
    bool asked_refill_ = false;
    bool asked_revive_ = false;
    bool opened_offer_ = false;
    bool pressed_ = false;
    bool backing_ = false;
    bool boosted_ = false;
    bool debug_done_ = false;
    bool shopped_ = false;
    float debug_for_ = 0.0f;
    bool asked_double_ = false;
    float double_for_ = 0.0f;
};

}  // namespace scenes::shooter
