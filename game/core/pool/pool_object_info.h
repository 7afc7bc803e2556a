#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "game/core/pool/pooled_object.h"

// Carried by every pooled copy: which pool it belongs to and where it lives when idle.
class Pool_Object_Info : public engine::Script {
public:
    engine::Ref<engine::Object> originalParent;
    std::string pool_object_pool_tag;

    // Bumped by the pool at every hand-out, so a holder can tell whether the copy it was given
    // is still the same lease or has been returned and handed out again since.
    uint64_t handout_generation = 0;
    bool handed_out = false;

    // The pool's note of where the copy's pooled-object hooks are, so that a hand-out does not
    // search the components for them; good while the object's components stay as they were.
    engine::Component* hooks_owner = nullptr;
    Tessaline::IPooledObject* hooks = nullptr;
    uint64_t hooks_version = UINT64_MAX;
};
