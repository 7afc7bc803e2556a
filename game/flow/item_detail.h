#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Text;
}

// On a reward item of the result windows: the text that shows its amount.
class Item_Detail : public engine::Script {
public:
    engine::Ref<engine::Text> amount_text;
};
