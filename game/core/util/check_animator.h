#pragma once

#include <string>

#include "game/core/singleton.h"

namespace engine {
class Animator;
}

// Asks whether an animator is still inside a given state.
class Check_Animator : public Singleton<Check_Animator> {
public:
    // True while the layer's current state is stateName and has not reached its end.
    bool check_animator_isPlaying(int layer, const engine::Animator* animator,
                                  const std::string& stateName) const;
};
