#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "engine/core/script.h"

namespace engine {
class Button;
}

namespace scenes::quillet {

// The demo player of the hero-fight farm: once the loading overlay has gone it takes the guided
// first play on a fresh save (continue, the stat step, the monster step), then presses the
// fight button, opens the main bar's windows and switches the hero tabs once, watches the revive ad for a
// fallen hero, claims every daily slot that opens, spends free hero points, buys farm upgrades and
// evolutions, buys the coin hero and unlocks the ad hero, and presses fight again now and then to wake the
// monsters that came since. It only presses buttons a person could see, one at a time, with a pause to read
// in between.
class QuilletAutopilot : public engine::Script {
public:
    // Seconds between two presses.
    float reading_pause = 0.8f;
    // Seconds a revive window stays unanswered before the ad button is pressed.
    float revive_pause = 1.2f;
    // Seconds between two fight presses while nothing else is to be done.
    float fight_every = 4.0f;
    // Coins kept back from farm upgrades while saving for the coin hero, once the farm has
    // evolved; evolutions wait for the hero altogether.
    int32_t hero_savings = 300;

    void update() override;

private:
    bool overlay_gone() const;
    bool tutorial_running() const;
    // One press of the guided first play: continue, a step's show button, its purchase.
    bool tutorial_step();
    bool tab_bars();
    bool revive_offer();
    bool daily_claim();
    bool free_upgrade();
    bool farm_purchase();
    bool hero_purchase();
    bool hero_ad();
    // Browses the carousel toward the hero at index; true while it still had to move.
    bool browse_to(int32_t index);

    float since_press_ = 0.0f;
    float since_fight_ = 0.0f;
    float revive_open_for_ = 0.0f;
    float ad_wait_ = 0.0f;
    bool fought_ = false;
    bool tutorial_seen_ = false;
    bool tabs_done_ = false;
    std::set<std::string> opened_;
    std::size_t tab_index_ = 0;

public:
    bool took_tutorial() const { return tutorial_seen_; }
    bool switched_tabs() const { return tabs_done_; }
};

}  // namespace scenes::quillet
