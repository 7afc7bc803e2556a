#pragma once

#include "game/core/singleton.h"

// Loads the active scene again at once: no cover, no background load.
class Reload_Scene : public Singleton<Reload_Scene> {
public:
    void reload_scene();
};
