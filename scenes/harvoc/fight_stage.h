#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "scenes/harvoc/harvoc_fighters.h"

namespace scenes::harvoc {

// The fight scene's wiring that no manager owns: the start-up calls in the order the managers
// need them, the hero chosen last standing on the field from the start, the rival of the
// current level in the ring whenever a challenge is on, the monster stream following the mode,
// and the fight bars bound to whoever stands in the ring. It sits beside the mode-switch cover
// and acts on the same "cover is full" moment.
class FightStage : public engine::Script {
public:
    // Where the rival stands, facing the hero.
    engine::Ref<engine::Object> rivalPoint;
    // The rival of each level, the first for level 1; levels beyond the list reuse its last.
    std::vector<FighterStats> rivals;

    void awake() override;
    void start() override;
    void update() override;

    // Behind the cover: the field of the mode now set.
    void on_loading_cover();
    // A result has been read: a fresh hero and the current level's rival, both waiting for the
    // fight button.
    void next_fight();

    engine::Object* rival() const { return rival_.get(); }
    // Rivals of this scene let go limp when they fell.
    int32_t rivals_fallen() const { return rivals_fallen_; }

private:
    void place_hero();
    void place_rival();
    void remove_rival();
    void bind_bars();

    engine::Ref<engine::Object> rival_;
    // Whether the fallen rival has been let go limp.
    bool rival_limp_ = false;
    int32_t rivals_fallen_ = 0;
    // Who the bars show; bound a frame after a change, once the fighters replaced are gone.
    engine::Ref<engine::Object> bound_hero_;
    engine::Ref<engine::Object> bound_rival_;
    bool settling_ = false;
};

}  // namespace scenes::harvoc
