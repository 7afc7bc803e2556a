#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

// Opens the mystery chest's panel the first time the player comes within reach of the chest.
class Mystery_Chest_And_Target_Distance_Check : public engine::Script {
public:
    std::string targetTag = "Player";
    float reach = 5.0f;
    // Set once the panel was opened: it opens once per object lifetime.
    bool hasLogged = false;
    engine::Ref<engine::Object> target;

    void start() override;
    void update() override;
};
