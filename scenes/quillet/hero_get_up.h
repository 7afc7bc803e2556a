#pragma once

#include "engine/core/script.h"

namespace scenes::quillet {

// The heroes here fight with the brawler brain, while a hero's own revive countdown gets only
// its melee brain up. Once the hero stands again, this lets its brawler brain fight on as well;
// the revive ad gets both up by itself.
class HeroGetUp : public engine::Script {
public:
    void update() override;
};

}  // namespace scenes::quillet
