#pragma once

#include <string>

#include "game/core/pool/pooled_copy_reset.h"

// Brings a copy just taken from the pool back to its first state, by the tag it was taken
// under. A tag it does not know resets nothing.
class Pooler_Object_Reset : public PooledCopyReset {
public:
    void reset_pool_object(const std::string& pooler_tag) override;

private:
    void reset_float_text();
    void reset_spear();
    // The melee creeps: with a patrol ("Troll") or with a view cone instead.
    void reset_melee_creep(bool patrol);
    void reset_range_creep();
    void reset_bullet();
    // The steps both creep kinds begin with: health, loot and the navigation agent.
    void revive_creep_body();
    // The steps both creep kinds end with: extra combo, animator, ragdoll and world bar.
    void restore_creep_frame();
    void missing(const char* component) const;
};
