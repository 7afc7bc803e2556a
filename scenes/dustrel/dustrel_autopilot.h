#pragma once

#include <cstdint>

#include "engine/core/script.h"

namespace engine {
class Button;
}

namespace scenes::dustrel {

// The demo player of the brawler levels: once a level is uncovered it presses fight, lets the
// brawlers fight it out, reads the pass window and presses continue, watches its row climb the
// leaderboard and presses continue again; when the player's heroes have all fallen short of
// the level's total, it reloads the level. While the fight is on it taps the shooting area over
// an enemy every few seconds. It only uses what a person could: the operations the buttons
// call and touches of the screen.
class DustrelAutopilot : public engine::Script {
public:
    // How long a window or a fresh level is looked at before its button is pressed, seconds.
    float reading_pause = 1.5f;
    // The climb on the leaderboard takes a moment; it is watched to the end.
    float leaderboard_pause = 3.0f;
    // Seconds between two taps that throw at the enemy line.
    float throw_interval = 3.0f;

    void update() override;

private:
    // True once the button has been looked at for `pause` seconds and the press went through.
    bool press_after(engine::Button* button, float pause);
    // A transition is covering the screen or has yet to uncover it.
    bool covered() const;
    bool heroes_standing() const;
    // A tap over the first enemy still standing, once the interval is up.
    void throw_at_enemy();

    float reading_ = 0.0f;
    // The first tap comes as soon as the fight is on.
    float since_throw_ = 1.0e6f;
    int32_t taps_ = 0;
};

}  // namespace scenes::dustrel
