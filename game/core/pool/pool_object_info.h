#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

// Carried by every pooled copy: which pool it belongs to and where it lives when idle.
class Pool_Object_Info : public engine::Script {
public:
    engine::Ref<engine::Object> originalParent;
    std::string pool_object_pool_tag;

    // Bumped by the pool at every hand-out, so a holder can tell whether the copy it was given
    // is still the same lease or has been returned and handed out again since.
    uint64_t handout_generation = 0;
    bool handed_out = false;
};
