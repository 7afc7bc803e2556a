#pragma once

#include "engine/core/component.h"

namespace engine {

class Runtime;

// Where the game hears from. The listener volume is one per launch and scales every source.
class AudioListener : public Component {
public:
    static float volume(Runtime& runtime);
    static void set_volume(Runtime& runtime, float volume);  // 0..1
};

}  // namespace engine
