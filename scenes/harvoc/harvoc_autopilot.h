#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/script.h"

class Loading_Manager_Type2;
class Splash_Manager;

namespace engine {
class Button;
}

namespace scenes::harvoc {

class FightStage;

// The demo player of the monster-fight game. On the farm it lets the hero fight the monsters,
// spends the coins on more monsters and then on the stronger hero; after a while it goes to the
// challenge, presses fight, reads the result and continues until a fight is lost, which sends
// it back to the farm (the first loss of a launch is retried from a reloaded scene) until the stronger hero
// is bought or the session is over. It only presses buttons a person could see, after a moment to read what
// came up.
class HarvocAutopilot : public engine::Script {
public:
    // Seconds on the farm before each challenge.
    float farm_session = 25.0f;
    float strong_hero_session = 8.0f;
    // How long a window or a choice stays on screen before it is pressed.
    float reading_pause = 1.5f;

    void update() override;

private:
    // True while the splash or the start overlay is still on screen.
    bool starting();
    // Whether a lost fight has been retried in this launch; outlives the reload it causes.
    bool& retried_once();
    // True when a result window was open (and perhaps answered).
    bool results();
    void farming();
    void ring();
    void shop();
    // Presses once the reading pause is over; true when the press went through.
    bool press_after_reading(engine::Button* button);

    struct Retried {
        bool done = false;
    };

    engine::Ref<FightStage> stage_;
    engine::Ref<Splash_Manager> splash_;
    engine::Ref<Loading_Manager_Type2> loading_;
    bool looked_ = false;
    bool started_ = false;
    float reading_ = 0.0f;
    float farmed_ = 0.0f;
    bool fighting_ = false;
    bool back_to_farm_ = false;
};

}  // namespace scenes::harvoc
