#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Text;
}

// Carried by a toast template: the text that shows the toast's message.
class Toast_Component : public engine::Script {
public:
    engine::Ref<engine::Text> toast_text;
};
