#pragma once

#include <string>

#include "engine/core/script.h"

// Gives its pooled object back at once, together with whatever pooled objects cling to it.
class Return_to_pooler : public engine::Script {
public:
    std::string poolTag;

    void return_now();
};
