#pragma once

#include <cstdint>

#include "game/core/singleton.h"

namespace engine {
class Text;
}

// Counts a number shown in a text from one value to another with a small pop, on real time so
// that it runs in paused result windows.
class Lerp_Text_Animation : public Singleton<Lerp_Text_Animation> {
public:
    void animatextChange(engine::Text& text, int32_t startValue, int32_t endValue, float duration);
};
