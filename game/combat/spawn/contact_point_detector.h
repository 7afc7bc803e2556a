#pragma once

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

// Sits on each hit collider of a character and names the character it belongs to, so a hit on
// a limb damages the character and not the limb.
class ContactPointDetector : public engine::Script {
public:
    // The nearest ancestor (or this object) carrying Root; empty when there is none.
    engine::Ref<engine::Object> root;

    void start() override;
};
