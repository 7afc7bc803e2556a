#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

class Block_Event_Controller;
namespace engine {
class Button;
class Object;
}  // namespace engine

namespace scenes::fpgame {

class FpArenaRound;

// The demo player of the first-person melee game: it turns toward the nearest standing chaser,
// walks up to it and cuts with the knife combo; when a chaser within reach winds up a swing it
// holds the block button until the swing is over. After an arena is cleared it reads the window
// and presses continue; after a death it waits for the death panel and presses retry. At the start
// of each arena, while the chasers are still coming, it leans left and right (keys 1 and 3), zooms
// (the right button held) and jumps (space). It only
// uses what a person could: the keyboard feed, the look, the block button's touch and the
// operations the buttons call.
class FpAutopilot : public engine::Script {
public:
    // Nearer than this the player stops walking and cuts.
    float strike_distance = 1.9f;
    // A chaser winding up within this distance is blocked.
    float threat_distance = 3.2f;
    // How long a window stays on screen before its button is pressed, seconds.
    float read_pause = 1.5f;
    // The death panel is opaque 4 s after the death; a person reads it a moment more.
    float death_pause = 5.5f;

    void start() override;
    void update() override;
    void on_disable() override;

private:
    void fight();
    void try_moves();
    void after(bool cleared);
    engine::Object* nearest_chaser(float& distance) const;
    bool threatened() const;
    void walk(bool on);
    void block(bool on);

    engine::Ref<FpArenaRound> round_;
    engine::Ref<Block_Event_Controller> block_button_;
    engine::Ref<engine::Button> attack_button_;
    float idle_ = 0.0f;
    float in_arena_ = 0.0f;
    int move_ = 0;
    bool pressed_ = false;
    bool walking_ = false;
    bool blocking_ = false;
};

}  // namespace scenes::fpgame
