#pragma once

#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "game/core/sibling_ports.h"

// Places the hero picked in the carousel as the player's fighter, replacing the one before.
class CharacterInstantiator : public SingletonThrough<CharacterInstantiator, PlayerCharacterPort> {
public:
    // Position and rotation of every hero created.
    engine::Ref<engine::Object> playerPoint;
    engine::Ref<engine::Object> playerObject;
    bool enable_ai_when_instantia = false;

    void InstantiatePlayerCharacter(const engine::Prefab& characterPrefab) override;
};
