#pragma once

#include <string>

#include "engine/core/script.h"

// What the spawners and launchers call on a copy just taken from the pool: bring it back to its
// first state by the tag it was taken under. The one kind knows every pooled copy and so includes
// the spawners' own classes; they reach it through this base.
class PooledCopyReset : public engine::Script {
public:
    virtual void reset_pool_object(const std::string& pooler_tag) = 0;
};
