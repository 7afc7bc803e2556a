#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "game/core/singleton.h"

namespace engine {
class Object;
}

// Which interface objects lie under the mouse, topmost first.
class PointerOverUI : public Singleton<PointerOverUI> {
public:
    bool log_object_name = false;

    std::vector<engine::Ref<engine::Object>> IsPointerOverUIObject();
};

// Logs what a left click lands on, for finding what swallows presses.
class PointerOverUILogger : public engine::Script {
public:
    bool logOnLeftClick = true;
    bool logTopUIOnly = false;

    void update() override;
};
