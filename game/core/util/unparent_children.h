#pragma once

#include "engine/core/script.h"

// Frees its children to the scene root where they stand, so a prefab can bring loose pieces
// into a scene; the empty holder may go afterwards.
class UnparentChildren : public engine::Script {
public:
    bool destroyParent_after_unparent = false;

    void start() override;
};
