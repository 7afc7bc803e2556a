#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "game/core/singleton.h"

// An object shown while an item of that name is equipped in that slot.
class Equipment_Display : public engine::Script {
public:
    std::string slot_key;
    std::string equipment_name;
};

// The scene's equipment displays, which the equipment manager shows and hides.
class Equipment_Display_Manager : public Singleton<Equipment_Display_Manager> {
public:
    std::vector<engine::Ref<Equipment_Display>> equipment_Display;
};
